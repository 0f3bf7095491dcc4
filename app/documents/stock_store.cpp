/*
 * Books stock movements for documents: BookStockMovement moves one article's figure, its
 * storage-place row and its journal row, and BookPositionStock, ReverseBookedRows and
 * KeepSaleRowsToOwnBooking apply such movements, or their results, to the rows of a document.
 * BookStockMovement, BookPositionStock and ReverseBookedRows run their steps in a lambda handed to
 * db::RunInTransaction. A failed step goes through Fail and returns false from that lambda, and
 * db::TakeCommit then folds the outcome into the result. Documents linked to delivery notes are
 * handled apart: the notes named by the head's Lieferschein link already booked their articles,
 * and the journal rows carrying the document's short code limit what a deletion may give back.
 * Every write goes through detail::Execute or ExecuteOne, which count successful statements for
 * the test hook.
 */
#include "app/documents/stock_store.h"

#include "app/base/keys.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/store_statements.h"
#include "app/masterdata/stock/stock_store.h"

#include <algorithm>
#include <map>

namespace vendrana::documents {

namespace db = platform::db;

namespace {

// A function-local static, so the hook exists on first use whatever the static initialisation
// order; it stays empty until SetStoreStatementHook sets one.
std::function<void(int)>& StatementHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// The running count passed to the hook; SetStoreStatementHook resets it to zero, so the first
// statement after that call reports 1.
int& StatementCount()
{
    static int count = 0;
    return count;
}

// The count advances only while a hook is set: with no hook, statements are not counted at all.
void AfterStatement()
{
    if (StatementHook())
        StatementHook()(++StatementCount());
}

} // namespace

namespace detail {

// The statement is counted for the hook only when it succeeded, so a failing statement is never
// reported as one that ran.
bool Execute(int connection, const QString& sql, const db::Params& params)
{
    const bool ok = db::ExecuteUpdate(connection, sql, params);
    if (ok)
        AfterStatement();
    return ok;
}

// Only a statement that came back Changed is counted; one that changed no row or failed is not
// reported to the hook.
db::RowUpdate ExecuteOne(int connection, const QString& sql, const db::Params& params)
{
    const db::RowUpdate result = db::ExecuteUpdateOfOneRow(connection, sql, params);
    if (result == db::RowUpdate::Changed)
        AfterStatement();
    return result;
}

QString ErrorOf(int connection)
{
    const QString error = db::LastDatabaseError(connection);
    return error.isEmpty() ? QString::fromLatin1(db::kNoRowChanged) : error;
}

// Builds one "?" per column, joined the same way as the column names, so the params must be given
// in column order.
QString InsertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace detail

// Setting a hook, or clearing it with an empty function, restarts the count, so a test's numbers
// begin at 1 after the call.
void SetStoreStatementHook(std::function<void(int)> hook)
{
    StatementHook() = std::move(hook);
    StatementCount() = 0;
}

namespace {

// The one failure path for both result types: it records the step and the connection's error
// (kNoRowChanged when there is none) and returns false, so a transaction lambda can return it
// directly.
template <typename Result>
bool Fail(Result& result, StockStep step, int connection)
{
    result.ok = false;
    result.failedStep = step;
    result.error = db::LastDatabaseError(connection);
    if (result.error.isEmpty())
        result.error = QString::fromLatin1(db::kNoRowChanged);
    return false;
}

// True only for a statement that changed a row; an update matching no row counts as a failure of
// its step.
bool WriteOne(int connection, const QString& sql, const db::Params& params)
{
    return detail::ExecuteOne(connection, sql, params) == db::RowUpdate::Changed;
}

// The head's `Lieferschein` when the kind can be linked to a delivery note.
bool ReadLinkedDeliveryNote(DocumentKind kind, const QString& number, int connection, QString* linked)
{
    // Cleared first, so no return path leaves a stale link behind.
    linked->clear();
    // Kinds whose head has no Lieferschein column, and incoming invoices, have no link; this is
    // success with an empty link, not a failure.
    if (!HeadHasColumn(kind, u"Lieferschein") || kind == DocumentKind::IncomingInvoice)
        return true;
    bool ok = true;
    const QString value = db::QueryValue(
        connection, QStringLiteral("SELECT Lieferschein FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(kind).HeadTable()),
        {number}, QString(), &ok);
    // A read error returns false; a value that IsLinkedToDeliveryNote rejects leaves the link
    // empty but still returns true.
    if (ok && IsLinkedToDeliveryNote(kind, value))
        *linked = value;
    return ok;
}

// The articles on the positions of the delivery notes a document's
// `Lieferschein` link names (those still stored): their goods went out with
// the delivery note, which booked them.
bool ReadDeliveredArticles(const QString& linked, int connection, QStringList* articles)
{
    // A link may name several notes; the articles of all of them are gathered as UpperKey keys for
    // later comparison, and duplicates are kept.
    for (const QString& note : DeliveryNotesOfLink(linked)) {
        db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT ArtNr FROM Lieferschein_Pos WHERE BelegNr = ?"),
                                        {note});
        while (q.NextRow())
            *articles << UpperKey(q.ColumnText(0));
        // The query's state is checked only after its rows are drained, so an error during the
        // read still fails the whole call.
        if (!q.ok())
            return false;
    }
    return true;
}

// What document `number` of an issuing `kind` booked out of `article`'s
// stock itself, by its rows in the stock journal ("RE 12 (Meier)" out,
// "Storno RE 12" back): the quantity its deletion may give back.
bool ReadOwnIssued(DocumentKind kind, const QString& number, const QString& article, int connection,
                   platform::Money* issued)
{
    // With the trailing space, the LIKE patterns match "RE 12 ..." but not a text whose first word
    // only begins with the code.
    const QString code = KindInfo(kind).ShortCode() + QLatin1Char(' ');
    // ?1 and ?2 are numbered so that the code is bound once and used in both patterns; the LIKEs
    // only narrow the rows, and the exact document number is compared below.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT Zugang, Abgang, Buchungstext FROM Lager WHERE ArtNr = ?2 AND (Buchungstext LIKE ?1 || '%' "
                       "OR Buchungstext LIKE 'Storno ' || ?1 || '%')"),
        {code, article});
    *issued = platform::Money();
    // Each matching row adds Abgang minus Zugang; for example, an issue of 5 and a Storno giving
    // back 2 leave 3 issued. Rows of another number sharing the prefix, such as RE 120 for RE 12,
    // fail the comparison with `number`.
    while (q.NextRow())
        if (JournalDocumentNumber(q.ColumnText(2), code) == number)
            *issued += platform::Money::ReadStored(q.ColumnText(1)) - platform::Money::ReadStored(q.ColumnText(0));
    // The sum stays zero when no row matches; the result is false only on a query error.
    return q.ok();
}

// The part of `booked` (a row's booked quantity) that a document linked to
// a delivery note gives back: no more than it issued itself of the article
// (`issued`, lowered by what is given back), never across the sign.
platform::Money OwnPartOf(const platform::Money& booked, platform::Money& issued)
{
    // There is no part for a zero row, or for a row whose sign differs from what is still issued,
    // such as a negative row against a net issue.
    if (booked.Sign() == 0 || booked.Sign() != issued.Sign())
        return platform::Money();
    // Positive rows take min(booked, issued) and negative ones max, that is, the smaller
    // magnitude: booked 5 with 3 left gives 3 and leaves 0, so a second row of 5 then gives 0.
    const platform::Money part = booked.Sign() > 0 ? std::min(booked, issued) : std::max(booked, issued);
    // `issued` is lowered in place, so successive rows of one article share a single budget.
    issued -= part;
    return part;
}

QString FigureStatusText(DocumentKind kind, const QString& articleNo)
{
    // OnOrder and Reserve report the ordered or reserved quantity; every other effect reports the
    // stock figure.
    switch (KindInfo(kind).stockEffect) {
    case StockEffect::OnOrder:
        return QStringLiteral("Bestellte Menge für Art. ") + articleNo + QStringLiteral(" aktualisiert");
    case StockEffect::Reserve:
        return QStringLiteral("Reservierte Menge für Art. ") + articleNo + QStringLiteral(" aktualisiert");
    default:
        return QStringLiteral("Lagerbestand ") + articleNo + QStringLiteral(" aktualisiert");
    }
}

void NoteBooking(DocumentKind kind, const QString& articleNo, const StockMovementResult& moved,
                 PositionStockResult& result)
{
    // A movement that wrote nothing adds no text.
    if (!moved.booking.moves)
        return;
    result.statusTexts << FigureStatusText(kind, articleNo);
    // A place update or insert adds a second text, naming the place the journal row names.
    if (moved.booking.place != StockBooking::PlaceWrite::None)
        result.statusTexts << QStringLiteral("Lagerbestand für Lagerplatz ") + moved.booking.Lagerplatz_UL
                                  + QStringLiteral(" aktualisiert");
    // Articles below their minimum are collected for a warning; an article booked on several rows
    // can appear more than once.
    if (moved.booking.minimumUndercut)
        result.minimumUndercut << articleNo;
}

} // namespace

ArticleFiguresRead ReadArticleFigures(const QString& articleNo, StockEffect effect, int connection)
{
    ArticleFiguresRead read;
    ArticleFigures& f = read.figures;
    f.column = StockFigureColumn(effect);
    // Only the effect's own figure column is read, together with the minimum and the preferred
    // place.
    read.sql = QStringLiteral("SELECT %1, Mindestbestand, Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1")
                   .arg(f.column);
    db::Query q = db::QueryDatabase(connection, read.sql, {articleNo});
    // At most one row is read; when none matches, `found` stays false and `ok` still becomes true,
    // since a missing article is not a read error.
    if (q.NextRow()) {
        f.found = true;
        f.figure = q.ColumnText(0);
        f.minimum = q.ColumnText(1);
        f.preferredPlace = q.ColumnText(2);
    }
    // The error text is taken only when the query failed, and `read.ok` then stays false.
    if (!q.ok()) {
        read.error = db::LastDatabaseError(connection);
        return read;
    }
    read.ok = true;
    return read;
}

namespace {

// The movement's place by the one rule (PlaceOfMovement) over the article's
// places as stored inside the transaction: `m.place` becomes the place it
// lands on, named as the article keeps it.
bool LandOnPlace(StockMovement& m, const QString& preferred, StockBefore& before, StockMovementResult& result,
                 int connection)
{
    // The article's places are read inside the running transaction, so the choice sees the stored
    // state.
    const stock::PlacesRead places = stock::ReadArticlePlaces(m.articleNo, connection);
    if (!places.ok)
        return Fail(result, StockStep::PlaceRead, connection);
    const QStringList names = places.Names();
    // PlaceOfMovement decides from the named place, the stored names and the preferred place, and
    // it may ask instead of choosing.
    const MovementPlace where = PlaceOfMovement(m.place, names, preferred, m.createMissingPlace, m.mayAskForPlace);
    // Asking is a failure of step PlaceNeeded that carries the place names, so the caller can
    // offer them and book again with one of them chosen.
    if (where.ask) {
        result.ok = false;
        result.failedStep = StockStep::PlaceNeeded;
        result.places = names;
        result.error = QStringLiteral("Artikel ") + m.articleNo
                       + QStringLiteral(" wird auf Lagerplätzen geführt: kein Lagerplatz angegeben");
        return false;
    }
    m.place = where.place;
    // When a stored name matches by SameKey, its stored spelling replaces the chosen one, so later
    // writes name the existing row.
    for (const QString& name : names)
        if (SameKey(name, m.place)) {
            m.place = name;
            break;
        }
    // A place the rule chose moves: made when it has no row.
    if (!m.place.isEmpty())
        m.createMissingPlace = true;
    // firstPlace from the rule reaches PlanStockBooking through `before`.
    before.firstPlace = where.firstPlace;
    return true;
}

} // namespace

StockMovementResult BookStockMovement(const StockMovement& given, int connection)
{
    // A copy, because the place may be renamed and createMissingPlace set during the booking.
    StockMovement m = given;
    StockMovementResult result;
    // With no article or no effect nothing is booked, and the result is ok with articleFound
    // false.
    if (m.articleNo.isEmpty() || m.effect == StockEffect::None) {
        result.ok = true; // nothing to book
        return result;
    }
    // Computed once, to compare with the column of any figures the caller handed in.
    const QString figureColumn = StockFigureColumn(m.effect);
    const bool committed = db::RunInTransaction(connection, [&]() {
        // A named place is first replaced by the article's stored name for it; an empty optional
        // is treated as a failed place read.
        if (MovesStock(m.effect) && !m.place.isEmpty()) {
            const std::optional<QString> place = stock::ArticlePlaceName(m.articleNo, m.place, connection);
            if (!place)
                return Fail(result, StockStep::PlaceRead, connection);
            m.place = *place;
        }
        ArticleFiguresRead figures;
        // The caller's figures are reused only when they were read for the same column; otherwise
        // they are read here, inside the transaction.
        if (m.figuresRead && m.figuresRead->column == figureColumn) {
            figures.ok = true;
            figures.figures = *m.figuresRead;
        } else {
            figures = ReadArticleFigures(m.articleNo, m.effect, connection);
        }
        result.articleFound = figures.figures.found;
        if (!figures.ok)
            return Fail(result, StockStep::ArticleRead, connection);
        // A missing article returns true with nothing written.
        if (!result.articleFound)
            return true;
        StockBefore before;
        before.figure = figures.figures.figure;
        before.minimum = figures.figures.minimum;
        // The place choice is skipped when the caller set the places itself, or when the article
        // keeps no stock (its minimum equals NoStockKeeping).
        if (MovesStock(m.effect) && !m.placesSetByCaller && figures.figures.minimum != QLatin1String(NoStockKeeping)
            && !LandOnPlace(m, figures.figures.preferredPlace, before, result, connection))
            return false;
        // One row per article and place: rows an older database holds twice
        // are made one first, and the booking goes to that row.
        QString placeRowid;
        // MergePlaceRows leaves one row for the article and place; an empty rowid means no row
        // exists yet, which PlanStockBooking may turn into an insert.
        if (MovesStock(m.effect) && !m.place.isEmpty()) {
            const stock::MergedPlace place =
                stock::MergePlaceRows(m.articleNo, m.place, m.qtyDecimals, connection);
            if (!place.ok)
                return Fail(result, StockStep::PlaceRead, connection);
            placeRowid = place.rowid;
            before.placeExists = !place.rowid.isEmpty();
            before.placeStock = place.stock;
        }
        // All new values come from PlanStockBooking; the writes below only store what it planned.
        result.booking = PlanStockBooking(m.effect, m.quantity, before, m.place, m.createMissingPlace, m.qtyDecimals);
        const StockBooking& b = result.booking;
        if (!b.moves)
            return true;
        // A figure out of range fails before any write, with its own message instead of a database
        // error.
        if (!b.inRange) {
            result.ok = false;
            result.failedStep = StockStep::FigureWrite;
            result.error = QStringLiteral("Der Lagerstand von Artikel ") + m.articleNo
                           + QStringLiteral(" liegt außerhalb des Zahlenbereichs");
            return false;
        }
        // The writes go in order (figure, place row, journal row), and any failure returns false
        // from the transaction, so the others are not committed without it.
        if (!WriteOne(connection, QStringLiteral("UPDATE Artikel SET %1 = ? WHERE Artikelnummer = ?").arg(figureColumn),
                      {b.newFigure, m.articleNo}))
            return Fail(result, StockStep::FigureWrite, connection);
        // The rowid is carried as text and cast back, so the update hits exactly the merged row.
        if (b.place == StockBooking::PlaceWrite::Update
            && !WriteOne(connection, QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)"),
                         {b.newPlaceStock, placeRowid}))
            return Fail(result, StockStep::PlaceWrite, connection);
        if (b.place == StockBooking::PlaceWrite::Insert
            && !detail::Execute(connection,
                                QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                               "VALUES (?, ?, ?)"),
                                {m.place, m.articleNo, b.newPlaceStock}))
            return Fail(result, StockStep::PlaceWrite, connection);
        // A journal row needs both the plan's journal flag and the movement's writeJournal.
        if (b.journal && m.writeJournal
            && !detail::Execute(connection,
                                QStringLiteral("INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, "
                                               "Lagerplatz_UL, Lagerstand_UL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                {m.articleNo, m.journalDate, b.Zugang, b.Abgang, m.journalText, b.Lagerstand_A,
                                 b.Lagerplatz_UL, b.Lagerstand_UL}))
            return Fail(result, StockStep::JournalWrite, connection);
        return true;
    });
    db::TakeCommit(committed, connection, result);
    return result;
}

namespace {

// Books one row's movement in the running transaction and notes it in
// `result`; a failure hands its step and error to `result`.
bool BookRow(DocumentKind kind, const StockMovement& m, int connection, PositionStockResult& result)
{
    // BookStockMovement runs inside the transaction that is already open here.
    const StockMovementResult moved = BookStockMovement(m, connection);
    if (!moved.ok) {
        result.ok = false;
        result.failedStep = moved.failedStep;
        result.error = moved.error;
        return false;
    }
    NoteBooking(kind, m.articleNo, moved, result);
    return true;
}

} // namespace

PositionStockResult BookPositionStock(const PositionStockContext& c, const QString& posNr, int connection)
{
    PositionStockResult result;
    const DocumentKindInfo& info = KindInfo(c.kind);
    // Kinds whose effect books no positions return ok without reading any row.
    if (!BooksPositions(info.stockEffect)) {
        result.ok = true; // nothing to book
        return result;
    }
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString linked;
        if (!ReadLinkedDeliveryNote(c.kind, c.number, connection, &linked))
            return Fail(result, StockStep::HeadRead, connection);
        // A document made from delivery notes books only the articles that
        // are on none of them; the others went out with the delivery note.
        QStringList delivered;
        // Delivered articles are read only when the head is linked.
        if (!linked.isEmpty() && !ReadDeliveredArticles(linked, connection, &delivered))
            return Fail(result, StockStep::HeadRead, connection);
        struct Row {
            QString PosNr, ArtNr, Menge, Lager, Unterlager;
        };
        std::vector<Row> rows;
        {
            // `posNr` matches the main row and `posNr.%` its components: 3 selects 3, 3.1 and 3.2,
            // and the LIKE also matches deeper levels such as 3.1.1.
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT PosNr, ArtNr, Menge, Lager, Unterlager FROM %1 "
                               "WHERE BelegNr = ? AND (PosNr = ? OR PosNr LIKE ?)")
                    .arg(info.PositionTable()),
                {c.number, posNr, posNr + QStringLiteral(".%")});
            while (q.NextRow())
                rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4)});
            if (!q.ok())
                return Fail(result, StockStep::PositionRead, connection);
        }
        // Main row first, then the components in their order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return ComponentIndex(a.PosNr) < ComponentIndex(b.PosNr); });
        const QString setLager =
            QStringLiteral("UPDATE %1 SET Lager = ? WHERE BelegNr = ? AND PosNr = ?").arg(info.PositionTable());
        for (const Row& row : rows) {
            // QuantityToBook gives what is left to book from Menge and Lager; for example, Menge 5
            // with Lager 3 moves 2.
            const platform::Money quantity = QuantityToBook(row.Menge, row.Lager);
            const bool deliveredByNote = !linked.isEmpty() && delivered.contains(UpperKey(row.ArtNr));
            // Rows with no article, or nothing to book, skip the movement but still get their
            // Lager set below.
            if (!quantity.IsZero() && !row.ArtNr.isEmpty()) {
                // A delivered article skips both the movement and the Lager write, and the link is
                // reported.
                if (deliveredByNote) {
                    result.linkedDeliveryNote = linked;
                    // Lager keeps what was booked for the row: nothing here.
                    continue;
                } else {
                    StockMovement m;
                    m.articleNo = row.ArtNr;
                    m.effect = info.stockEffect;
                    m.quantity = quantity;
                    m.place = row.Unterlager;
                    m.journalDate = c.journalDate;
                    m.journalText = c.journalText;
                    m.qtyDecimals = c.qtyDecimals;
                    // A failed row ends the whole transaction with that row's step and error.
                    if (!BookRow(c.kind, m, connection, result))
                        return false;
                }
            }
            // Lager follows the figures it stands for, in the same transaction.
            if (row.Lager != row.Menge && !WriteOne(connection, setLager, {row.Menge, c.number, row.PosNr}))
                return Fail(result, StockStep::BookedWrite, connection);
        }
        return true;
    });
    db::TakeCommit(committed, connection, result);
    return result;
}

PositionStockResult ReverseBookedRows(DocumentKind kind, const QString& number, const std::vector<BookedRow>& rows,
                                      const QString& journalDate, const QString& journalText, int qtyDecimals,
                                      int connection)
{
    PositionStockResult result;
    const DocumentKindInfo& info = KindInfo(kind);
    if (!BooksPositions(info.stockEffect)) {
        result.ok = true; // nothing to book
        return result;
    }
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString linked;
        if (!ReadLinkedDeliveryNote(kind, number, connection, &linked))
            return Fail(result, StockStep::HeadRead, connection);
        // A document made from delivery notes gives back only what it
        // booked itself (a line on none of them), by its journal rows.
        std::map<QString, platform::Money> issued;
        // `issued` holds, per UpperKey article, what is still left to give back; it is read from
        // the journal the first time the article appears and lowered row by row.
        for (const BookedRow& row : rows) {
            platform::Money booked = platform::Money::ReadStored(row.Lager);
            if (row.ArtNr.isEmpty())
                continue;
            // With a link, a row that booked nothing is one of the delivery note's goods: it is
            // reported and skipped.
            if (!linked.isEmpty() && booked.IsZero()) {
                result.linkedDeliveryNote = linked; // a row of the delivery note's goods
                continue;
            }
            if (booked.IsZero())
                continue;
            if (!linked.isEmpty()) {
                const QString article = UpperKey(row.ArtNr);
                // issued[article] inserts a zero before ReadOwnIssued fills it, so a later row of
                // the same article reuses the budget instead of reading again.
                if (!issued.contains(article)
                    && !ReadOwnIssued(kind, number, row.ArtNr, connection, &issued[article]))
                    return Fail(result, StockStep::PositionRead, connection);
                const platform::Money own = OwnPartOf(booked, issued[article]);
                // Giving back less than the row booked, or nothing at all, reports the link.
                if (own != booked)
                    result.linkedDeliveryNote = linked;
                if (own.IsZero())
                    continue;
                booked = own;
            }
            StockMovement m;
            m.articleNo = row.ArtNr;
            m.effect = info.stockEffect;
            // The negated quantity undoes the row's booking; for example, Lager 4 moves -4.
            m.quantity = -booked;
            m.place = row.Unterlager;
            // A reversal never inserts a place row that does not exist yet.
            m.createMissingPlace = false;
            m.journalDate = journalDate;
            m.journalText = journalText;
            m.qtyDecimals = qtyDecimals;
            if (!BookRow(kind, m, connection, result))
                return false;
        }
        return true;
    });
    db::TakeCommit(committed, connection, result);
    return result;
}

// Opens no transaction of its own; for each listed article it lowers the Lager of that article's
// sale rows, newest first, so that together they hold no more than the sale's own journal issue.
bool KeepSaleRowsToOwnBooking(DocumentKind saleKind, const QString& saleNumber, const QStringList& articles,
                              int connection)
{
    QString linked;
    if (!ReadLinkedDeliveryNote(saleKind, saleNumber, connection, &linked))
        return false;
    // With no link, every row booked its own stock and nothing is lowered.
    if (linked.isEmpty())
        return true;
    QStringList delivered;
    if (!ReadDeliveredArticles(linked, connection, &delivered))
        return false;
    const QString table = KindInfo(saleKind).PositionTable();
    QStringList done;
    for (const QString& article : articles) {
        const QString key = UpperKey(article);
        // Empty keys, articles the notes delivered and repeats are skipped; `done` holds the keys
        // already handled.
        if (key.isEmpty() || delivered.contains(key) || done.contains(key))
            continue;
        done << key;
        platform::Money issued;
        // One issue budget per article, shared by all of that article's rows.
        if (!ReadOwnIssued(saleKind, saleNumber, article, connection, &issued))
            return false;
        // The latest rows first: a line the desk added keeps what it booked
        // before a row taken over from a note does.
        struct Row {
            QString PosNr, Lager;
        };
        std::vector<Row> rows;
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT PosNr, Lager FROM %1 WHERE BelegNr = ? AND ArtNr = ? ORDER BY rowid DESC").arg(table),
            {saleNumber, article});
        while (q.NextRow())
            rows.push_back({q.ColumnText(0), q.ColumnText(1)});
        if (!q.ok())
            return false;
        // Each row keeps OwnPartOf its Lager: with 3 issued and rows of 2 and 4, newest first, the
        // first keeps 2 and the second is lowered to 1.
        for (const Row& row : rows) {
            const platform::Money booked = platform::Money::ReadStored(row.Lager);
            const platform::Money own = OwnPartOf(booked, issued);
            // Only rows whose kept part differs are written, with ToPlainText as the new stored
            // Lager.
            if (own != booked
                && !detail::Execute(connection,
                                    QStringLiteral("UPDATE %1 SET Lager = ? WHERE BelegNr = ? AND PosNr = ?").arg(table),
                                    {own.ToPlainText(), saleNumber, row.PosNr}))
                return false;
        }
    }
    return true;
}

} // namespace vendrana::documents
