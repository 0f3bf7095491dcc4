/*
 * Reads and writes the stock data of articles over a numbered database connection: storage places,
 * the stock journal, the Reserviert and Bestellt figures, the count list in Zaehlliste, and order
 * and invoice data. Most reads go through ReadEach, which gathers rows into a result record and
 * fills ok, error and sql. Writes report through the same fields. An article may hold several
 * Lagerplatz rows under one place name. OnePerPlace and ReadStoredPlaces fold these rows in
 * memory. MergePlaceRows folds them in the database into the row with the lowest rowid before
 * TransferStock changes stock. UpdateArticleFigure, TransferStock and StoreCount reread the stored
 * values inside their transaction and refuse to write when these differ from what the caller
 * showed.
 */
#include "app/masterdata/stock/stock_store.h"
#include "app/base/keys.h"

#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/db/sql_keys.h"

#include <algorithm>
#include <utility>

namespace vendrana::stock {

namespace db = platform::db;

namespace {
// Marks `result` failed with the connection's last error and the given statement. It serves calls
// that return only a status, with no query object to ask.
template <typename R>
R Failed(R result, int connection, const QString& sql = {})
{
    result.ok = false;
    result.error = db::LastDatabaseError(connection);
    result.sql = sql;
    return result;
}

// Like Failed, but the error comes from the query itself, so the message belongs to the read that
// failed.
template <typename R>
R FailedQuery(R result, const db::Query& q, const QString& sql)
{
    result.ok = false;
    result.error = q.error();
    result.sql = sql;
    return result;
}

// Runs `sql` and hands every row to `take(result, query)`; a failed read
// fails `result` with the query's error and the statement.
template <typename R, typename Take>
R ReadEach(int connection, const QString& sql, const QStringList& params, Take take)
{
    // Rows taken before a failure stay in the result, but ok is false then, because the query's
    // state is checked only after the loop.
    R result;
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        take(result, q);
    if (!q.ok())
        return FailedQuery(std::move(result), q, sql);
    result.ok = true;
    return result;
}

// A row record whose first N text members are the query's first N columns
// in order, followed by `rest`.
template <typename Row, std::size_t N, typename... Rest>
Row RowOf(const db::Query& q, Rest... rest)
{
    // An immediately invoked lambda expands the index sequence into ColumnText(0) through
    // ColumnText(N-1) in one aggregate initialiser. For example, RowOf<PlaceStock, 3> yields {col
    // 0, col 1, col 2}. Member order must therefore match column order.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return Row{q.ColumnText(static_cast<int>(I))..., std::move(rest)...};
    }(std::make_index_sequence<N>{});
}

// An invalid `from` or `to` leaves that side open. A Datum that ReadJournalDate cannot read is
// never in range, even with both sides open.
bool InRange(const QString& datum, const QDate& from, const QDate& to)
{
    const QDate d = ReadJournalDate(datum);
    return d.isValid() && (!from.isValid() || d >= from) && (!to.isValid() || d <= to);
}

// Reads columns by name, so both SELECT * and l.* plus extra columns work whatever their order.
// The braced values must follow JournalRow's member order.
JournalRow JournalOf(const db::Query& q)
{
    return {q.ColumnText(QStringLiteral("ArtNr")),         q.ColumnText(QStringLiteral("Datum")),
            q.ColumnText(QStringLiteral("Zugang")),        q.ColumnText(QStringLiteral("Abgang")),
            q.ColumnText(QStringLiteral("Buchungstext")),  q.ColumnText(QStringLiteral("Lagerstand_A")),
            q.ColumnText(QStringLiteral("Lagerplatz_UL")), q.ColumnText(QStringLiteral("Lagerstand_UL"))};
}

// Thirteen columns, matching RowOf<OrderPosition, 13>. The last is the Aenderung of the first
// Bestellung_Head row with the position's BelegNr, or empty when there is none.
const QString kPositionColumns = QStringLiteral(
    "p.BelegNr, p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Liefermenge, p.Preis, p.Rabatt, p.Rabatt2, "
    "p.Mwst, p.ME, p.Unterlager, "
    "(SELECT o.Aenderung FROM Bestellung_Head o WHERE o.BelegNr = p.BelegNr LIMIT 1)");

// Both position reads bind exactly one parameter, the supplier or the order number.
OrderPositionsRead ReadPositions(const QString& sql, const QString& key, int connection)
{
    return ReadEach<OrderPositionsRead>(connection, sql, {key}, [](OrderPositionsRead& r, const db::Query& q) {
        r.positions.push_back(RowOf<OrderPosition, 13>(q));
    });
}

// Collects the first column of each row as text, in query order.
TextsRead ReadTexts(const QString& sql, const QStringList& params, int connection)
{
    return ReadEach<TextsRead>(connection, sql, params,
                               [](TextsRead& r, const db::Query& q) { r.values << q.ColumnText(0); });
}
} // namespace

// Place names in the order of `places`, duplicates kept.
QStringList PlacesRead::Names() const
{
    QStringList names;
    for (const PlaceStock& p : places)
        names << p.place;
    return names;
}

// The query does not select the article, so `article` is set as the first member of every row.
// OnePerPlace then folds rows whose names are exactly equal.
PlacesRead ReadArticlePlaces(const QString& article, int connection)
{
    const QString sql = QStringLiteral(
        "SELECT Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? ORDER BY rowid");
    PlacesRead read = ReadEach<PlacesRead>(connection, sql, {article}, [&article](PlacesRead& r, const db::Query& q) {
        r.places.push_back({article, q.ColumnText(0), q.ColumnText(1)});
    });
    read.places = OnePerPlace(read.places);
    return read;
}

// An empty typed key is returned as is, without a read. nullopt means only that the read failed.
// An exact match wins over a SameKey match. A SameKey match returns the stored spelling; for
// example, typed "regal 1" with stored "Regal 1" gives "Regal 1". A name the article lacks comes
// back as typed.
std::optional<QString> ArticlePlaceName(const QString& article, const QString& typed, int connection)
{
    const QString name = TypedKey(typed);
    if (name.isEmpty())
        return name;
    const PlacesRead read = ReadArticlePlaces(article, connection);
    if (!read.ok)
        return std::nullopt;
    for (const PlaceStock& place : read.places)
        if (place.place == name)
            return name;
    for (const PlaceStock& place : read.places)
        if (SameKey(place.place, name))
            return place.place;
    return name;
}

// Every journal row of the article is read, and dates are filtered here because InRange parses the
// Datum text.
JournalRead ReadArticleJournal(const QString& article, const QDate& from, const QDate& to, int connection)
{
    const QString sql = QStringLiteral("SELECT * FROM Lager WHERE ArtNr = ? ORDER BY rowid");
    return ReadEach<JournalRead>(connection, sql, {article}, [&](JournalRead& r, const db::Query& q) {
        JournalRow row = JournalOf(q);
        if (InRange(row.Datum, from, to))
            r.rows.push_back(std::move(row));
    });
}

// Inside one transaction, it reads the current value and Mindestbestand, then refuses in this
// order: on a read error; when the article is gone (error kNoRowChanged); when KeepsNoStock holds
// for the minimum; and when the current figure differs from `shown`. Only then is `value` written,
// which must change one row. TakeCommit folds the commit state into the result.
FigureWrite UpdateArticleFigure(const QString& article, ArticleFigure figure, const QString& value,
                                const QString& shown, int connection)
{
    FigureWrite result;
    // Any figure other than Reserved writes Bestellt.
    const QString column = figure == ArticleFigure::Reserved ? QStringLiteral("Reserviert") : QStringLiteral("Bestellt");
    const bool committed = db::RunInTransaction(connection, [&] {
        result.sql = QStringLiteral("SELECT %1, Mindestbestand FROM Artikel WHERE Artikelnummer = ?").arg(column);
        db::Query q = db::QueryDatabase(connection, result.sql, {article});
        const bool found = q.NextRow();
        const QString now = found ? q.ColumnText(0) : QString();
        // Taken before the q.ok() check, but used only after it passes.
        const bool keepsNoStock = found && KeepsNoStock(q.ColumnText(1));
        if (!q.ok()) {
            result.error = q.error();
            return false;
        }
        if (!found) {
            result.articleGone = true;
            result.error = QString::fromLatin1(db::kNoRowChanged);
            return false;
        }
        if (keepsNoStock) {
            result.keepsNoStock = true;
            return false;
        }
        // Compared as ReadFigure values, not as text.
        if (ReadFigure(now) != ReadFigure(shown)) {
            result.moved = true;
            result.now = now;
            return false;
        }
        result.sql = QStringLiteral("UPDATE Artikel SET %1 = ? WHERE Artikelnummer = ?").arg(column);
        return db::TakeOutcome(db::ExecuteUpdateOfOneRow(connection, result.sql, {value, article}), connection, result);
    });
    db::TakeCommit(committed, connection, result);
    return result;
}

// Gathers rowid and stock of every row of the article whose name matches `place` by SameKey. With
// no row, it returns ok with an empty rowid. With one row, it returns that row's stock and writes
// nothing. With several, it writes their sum at qtyDecimals into the lowest rowid and deletes the
// others. For example, rows 4 with "2" and 9 with "3" leave row 4 with 5 and delete row 9.
MergedPlace MergePlaceRows(const QString& article, const QString& place, int qtyDecimals, int connection)
{
    MergedPlace result;
    // The place by the key rule: rows of "regal 1" and "Regal 1" are one place.
    const QString sql = QStringLiteral("SELECT rowid, Lagerstand_U, Lagerbezeichnung FROM Lagerplatz "
                                       "WHERE Artikelnummer = ? ORDER BY rowid");
    // Pairs of rowid text and stock text, in rowid order.
    std::vector<std::pair<QString, QString>> rows;
    {
        // Scoped so the query has ended before the update and deletes run on the same connection.
        db::Query q = db::QueryDatabase(connection, sql, {article});
        while (q.NextRow())
            if (SameKey(q.ColumnText(2), place))
                rows.emplace_back(q.ColumnText(0), q.ColumnText(1));
        if (!q.ok())
            return FailedQuery(std::move(result), q, sql);
    }
    result.ok = true;
    if (rows.empty())
        return result;
    result.rowid = rows.front().first;
    result.stock = rows.front().second;
    if (rows.size() == 1)
        return result;
    // Older databases may hold a place twice: its rows are one stock.
    Money sum;
    for (const auto& row : rows)
        sum += ReadFigure(row.second);
    result.stock = StoredFigureText(sum, qtyDecimals);
    // The update must report exactly one changed row. Anything else fails the merge, with the
    // deletes not yet done.
    if (db::ExecuteUpdateOfOneRow(connection, QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? "
                                                             "WHERE rowid = CAST(? AS INTEGER)"),
                                  {result.stock, result.rowid})
        != db::RowUpdate::Changed)
        return Failed(std::move(result), connection, sql);
    // Starts at index 1, because the first row now holds the sum.
    for (size_t i = 1; i < rows.size(); ++i)
        if (!db::ExecuteUpdate(connection, QStringLiteral("DELETE FROM Lagerplatz WHERE rowid = CAST(? AS INTEGER)"),
                               {rows[i].first}))
            return Failed(std::move(result), connection, sql);
    result.merged = true;
    return result;
}

// Keeps the first row of each article and exact place name, in first-seen order. A name seen once
// keeps its stock text untouched. Repeated names are summed and formatted with the most decimals
// among their texts. For example, "2.5" and "1.25" give 3.75 shown with 2 decimals.
std::vector<PlaceStock> OnePerPlace(const std::vector<PlaceStock>& rows)
{
    // The decimals of a stored figure ("2.50": 2), so a sum reads as its rows do.
    const auto decimalsOf = [](const QString& text) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        // "2.50": the point is at index 1 and the size is 4, so 4 - 1 - 1 = 2. Text without a
        // point counts as 0, and the count is capped at 10.
        return point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(text.size() - point - 1, 10));
    };
    // Only a place met again is summed.
    struct Fold {
        Money sum;
        int decimals = 0;
        bool several = false;
    };
    std::vector<PlaceStock> places;
    std::vector<Fold> folds;
    places.reserve(rows.size());
    folds.reserve(rows.size());
    // The places met so far of each article (their index in `places`).
    QHash<QString, std::vector<size_t>> ofArticle;
    ofArticle.reserve(static_cast<qsizetype>(rows.size()));
    ArticleRuns placesOf(ofArticle);
    for (const PlaceStock& row : rows) {
        // The list of places already met for this row's article, kept per article in `ofArticle`.
        std::vector<size_t>& met = placesOf(row.article);
        // Names are compared exactly here, unlike the SameKey rule of MergePlaceRows.
        const auto found = std::find_if(met.begin(), met.end(), [&](size_t i) { return places[i].place == row.place; });
        if (found == met.end()) {
            met.push_back(places.size());
            places.push_back(row);
            folds.emplace_back();
            continue;
        }
        Fold& f = folds[*found];
        // The first repeat seeds the fold with the stock and decimals of the row met first, so
        // that row is counted once.
        if (!f.several) {
            const QString& first = places[*found].stock;
            f = {ReadFigure(first), decimalsOf(first), true};
        }
        f.sum += ReadFigure(row.stock);
        f.decimals = std::max(f.decimals, decimalsOf(row.stock));
    }
    // Only folded places are reformatted; the others keep their original text.
    for (size_t i = 0; i < places.size(); ++i)
        if (folds[i].several)
            places[i].stock = FormatQuantity(folds[i].sum, folds[i].decimals);
    return places;
}

namespace {

// Moved: the change was written. Missing: the article has no row for the place. Failed: a read or
// write failed, or the new stock was not a valid Money.
enum class PlaceMove { Moved, Missing, Failed };

// The same update that MergePlaceRows uses; TransferStock reports it as its statement.
const QString kSetPlaceStockByRowid = QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)");
const QString kInsertPlace =
    QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) VALUES (?, ?, ?)");

// Adds `change` to the place, as read now (its rows merged into one first).
PlaceMove MovePlaceRows(const QString& article, const QString& place, const Money& change, int qtyDecimals,
                        int connection)
{
    // Merging first lets the change land on one row that holds the whole place.
    const MergedPlace merged = MergePlaceRows(article, place, qtyDecimals, connection);
    if (!merged.ok)
        return PlaceMove::Failed;
    if (merged.rowid.isEmpty())
        return PlaceMove::Missing;
    // An invalid sum fails before any write of this place.
    const Money after = ReadFigure(merged.stock) + change;
    if (!after.IsValid()
        || db::ExecuteUpdateOfOneRow(connection, kSetPlaceStockByRowid, {StoredFigureText(after, qtyDecimals), merged.rowid})
               != db::RowUpdate::Changed)
        return PlaceMove::Failed;
    return PlaceMove::Moved;
}

} // namespace

// Equal places, as IsSamePlace judges them, return SamePlace before any database work. In one
// transaction it then checks that the article exists and, when given, that the source still shows
// `shownSource`. It then takes `quantity` from the source and adds it to the target. A missing
// target gets a new row holding `quantity`. Any false return leaves the transaction uncommitted,
// and the outcome is settled afterwards.
TransferResult TransferStock(const QString& article, const QString& source, const QString& target,
                             const Money& quantity, int qtyDecimals, int connection, std::optional<Money> shownSource)
{
    TransferResult result;
    if (IsSamePlace(source, target)) {
        result.outcome = TransferOutcome::SamePlace;
        return result;
    }
    const bool committed = db::RunInTransaction(connection, [&] {
        // An article deleted meanwhile moves nothing: its places would be
        // written (or made) for an article no longer stored.
        const ArticlePresence presence = ReadArticlePresence(article, connection);
        if (!presence.ok) {
            result.sql = presence.sql;
            result.error = presence.error;
            return false;
        }
        if (!presence.found) {
            result.outcome = TransferOutcome::ArticleGone;
            return false;
        }
        // The statement reported unless a later step sets another.
        result.sql = kSetPlaceStockByRowid;
        if (shownSource) {
            // What the dialog showed of the source, checked in this transaction.
            const MergedPlace now = MergePlaceRows(article, source, qtyDecimals, connection);
            if (!now.ok) {
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            // A source without rows skips this check; the move below then reports SourceMissing.
            if (!now.rowid.isEmpty() && ReadFigure(now.stock) != *shownSource) {
                result.outcome = TransferOutcome::SourceMoved;
                result.sourceNow = ReadFigure(now.stock);
                return false;
            }
        }
        const PlaceMove from = MovePlaceRows(article, source, -quantity, qtyDecimals, connection);
        if (from == PlaceMove::Missing) {
            result.outcome = TransferOutcome::SourceMissing;
            return false;
        }
        if (from == PlaceMove::Failed) {
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        // Runs only after the source was changed, so a target failure sets targetFailed.
        const PlaceMove to = MovePlaceRows(article, target, quantity, qtyDecimals, connection);
        if (to == PlaceMove::Failed) {
            result.targetFailed = true;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        // The new target row gets the moved quantity, formatted at qtyDecimals.
        if (to == PlaceMove::Missing) {
            result.sql = kInsertPlace;
            if (!db::ExecuteUpdate(connection, kInsertPlace, {target, article, StoredFigureText(quantity, qtyDecimals)})) {
                result.targetFailed = true;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            result.targetCreated = true;
        }
        return true;
    });
    if (committed) {
        result.ok = true;
        result.outcome = TransferOutcome::Moved;
        return result;
    }
    result.ok = false;
    // SourceMissing, SourceMoved and ArticleGone are kept as they are. Any other refusal becomes
    // Failed. Its error falls back to the connection's last error, and then to a fixed message for
    // an invalid Money sum, which leaves no database error.
    if (result.outcome != TransferOutcome::SourceMissing && result.outcome != TransferOutcome::SourceMoved
        && result.outcome != TransferOutcome::ArticleGone) {
        result.outcome = TransferOutcome::Failed;
        if (result.error.isEmpty())
            result.error = db::LastDatabaseError(connection);
        if (result.error.isEmpty())
            result.error = QStringLiteral("Lagerstand außerhalb des Zahlenbereichs");
    }
    return result;
}

// found holds only when the count succeeded and is above zero; a failed count gives found false
// with ok false.
ArticlePresence ReadArticlePresence(const QString& article, int connection)
{
    ArticlePresence result;
    result.sql = QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = ?");
    const db::CountRead count = db::CountRows(connection, result.sql, {article});
    result.ok = count.ok;
    result.error = count.error;
    result.found = count.ok && count.count > 0;
    return result;
}

// The join drops every component whose ArtNr has no Artikel row. Rows come in Stueckliste rowid
// order.
SetComponentsRead ReadSetComponents(const QString& set, int connection)
{
    const QString sql = QStringLiteral(
        "SELECT s.ArtNr, s.Menge, a.Mindestbestand, a.Lagerplatz FROM Stueckliste s "
        "JOIN Artikel a ON a.Artikelnummer = s.ArtNr WHERE s.Setartikel = ? ORDER BY s.rowid");
    return ReadEach<SetComponentsRead>(connection, sql, {set}, [](SetComponentsRead& r, const db::Query& q) {
        r.components.push_back(RowOf<SetComponent, 4>(q));
    });
}

// Product groups in stored order.
TextsRead ReadProductGroups(int connection)
{
    return ReadTexts(QStringLiteral("SELECT WG FROM Warengruppen ORDER BY rowid"), {}, connection);
}

// An empty group lists every article. Otherwise ArtWG is compared to the bound group through
// SameKeySql.
CountArticlesRead ReadCountArticles(const QString& group, int connection)
{
    const QString columns =
        QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, Lagerplatz, Lagerstand, EK, Mindestbestand FROM Artikel");
    const QString sql = group.isEmpty() ? columns + QStringLiteral(" ORDER BY Artikelnummer")
                                        : columns + QStringLiteral(" WHERE ") + db::SameKeySql(QStringLiteral("ArtWG"))
                                              + QStringLiteral(" ORDER BY Artikelnummer");
    // The parameter list must match the placeholder, which exists only when a group is given.
    return ReadEach<CountArticlesRead>(connection, sql, group.isEmpty() ? QStringList{} : QStringList{group},
                                       [](CountArticlesRead& r, const db::Query& q) {
                                           r.articles.push_back(RowOf<CountArticle, 6>(q));
                                       });
}

// The places of every article, folded per article and exact name by OnePerPlace.
PlaceStocksRead ReadAllPlaces(int connection)
{
    const QString sql =
        QStringLiteral("SELECT Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid");
    PlaceStocksRead read = ReadEach<PlaceStocksRead>(connection, sql, {}, [](PlaceStocksRead& r, const db::Query& q) {
        r.places.push_back(RowOf<PlaceStock, 3>(q));
    });
    read.places = OnePerPlace(read.places);
    return read;
}

// Seven columns in CountRow member order, Inventurbestand and Differenz included.
CountListRead ReadCountList(int connection)
{
    const QString sql = QStringLiteral("SELECT ArtNr, Artikelbezeichnung, Lagerplatz_I, Sollbestand, Inventurbestand, "
                                       "Differenz, Wert FROM Zaehlliste ORDER BY rowid");
    return ReadEach<CountListRead>(connection, sql, {}, [](CountListRead& r, const db::Query& q) {
        r.rows.push_back(RowOf<CountRow, 7>(q));
    });
}

// Builds fresh count targets from every article and every folded place. It stops at the first
// failed read and copies that read's error and statement. It also collects the numbers of articles
// whose minimum makes KeepsNoStock true.
CountTargetsRead ReadCountTargetsNow(int qtyDecimals, int connection)
{
    CountTargetsRead read;
    const CountArticlesRead articles = ReadCountArticles(QString(), connection);
    if (!articles.ok) {
        read.error = articles.error;
        read.sql = articles.sql;
        return read;
    }
    const PlaceStocksRead places = ReadAllPlaces(connection);
    if (!places.ok) {
        read.error = places.error;
        read.sql = places.sql;
        return read;
    }
    // The values play no part in the targets.
    read.rows = BuildCountList(articles.articles, places.places, qtyDecimals, 0);
    for (const CountArticle& a : articles.articles)
        if (KeepsNoStock(a.minimum))
            read.keepingNoStock.insert(a.number);
    read.ok = true;
    return read;
}

// Inside one transaction, it empties Zaehlliste and inserts each row, leaving Inventurbestand and
// Differenz unset. Before each insert, `progress` gets the row index, and a false return cancels.
// Finally it refuses when any inserted ArtNr has no Artikel row and records the first such one.
CountListResult ReplaceCountList(const std::vector<CountRow>& rows, const std::function<bool(int)>& progress,
                                 int connection)
{
    CountListResult result;
    const QString remove = QStringLiteral("DELETE FROM Zaehlliste");
    const QString insert = QStringLiteral(
        "INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) VALUES (?, ?, ?, ?, ?)");
    bool cancelled = false;
    const bool committed = db::RunInTransaction(connection, [&] {
        result.sql = remove;
        if (!db::ExecuteUpdate(connection, remove))
            return false;
        result.sql = insert;
        for (size_t i = 0; i < rows.size(); ++i) {
            // An empty `progress` never cancels.
            if (progress && !progress(static_cast<int>(i))) {
                cancelled = true;
                return false;
            }
            const CountRow& r = rows[i];
            if (!db::ExecuteUpdate(connection, insert, {r.article, r.description, r.target, r.value, r.place}))
                return false;
        }
        // Every counted article must still be stored, checked under the
        // write lock (a delete refuses an article of the stored list).
        result.sql = QStringLiteral("SELECT z.ArtNr FROM Zaehlliste z WHERE NOT EXISTS (SELECT 1 FROM Artikel a "
                                    "WHERE a.Artikelnummer = z.ArtNr) ORDER BY z.rowid LIMIT 1");
        db::Query gone = db::QueryDatabase(connection, result.sql);
        if (gone.NextRow())
            result.goneArticle = gone.ColumnText(0);
        if (!gone.ok())
            return false;
        // A gone article refuses the commit even though every insert succeeded.
        return result.goneArticle.isEmpty();
    });
    if (committed) {
        result.ok = true;
        result.outcome = CountListWrite::Written;
        return result;
    }
    result.ok = false;
    // Cancellation outranks a gone article; only the remaining case reads the connection's error.
    result.outcome = cancelled                        ? CountListWrite::Cancelled
                     : !result.goneArticle.isEmpty() ? CountListWrite::ArticleGone
                                                      : CountListWrite::Failed;
    if (result.outcome == CountListWrite::Failed)
        result.error = db::LastDatabaseError(connection);
    return result;
}

// Inside one transaction, it rereads the whole count list and refuses with listChanged when
// SameCounts finds it differs from `shown`. Otherwise it writes the count and difference to the
// row of `article` and `place`. A NULL Lagerplatz_I matches an empty `place`. The update must
// change exactly one row.
CountStoreResult StoreCount(const std::vector<CountRow>& shown, const QString& article, const QString& place,
                            const QString& counted, const QString& difference, int connection)
{
    CountStoreResult result;
    const QString update = QStringLiteral("UPDATE Zaehlliste SET Inventurbestand = ?, Differenz = ? "
                                          "WHERE ArtNr = ? AND COALESCE(Lagerplatz_I, '') = ?");
    const bool committed = db::RunInTransaction(connection, [&] {
        const CountListRead stored = ReadCountList(connection);
        if (!stored.ok) {
            result.sql = stored.sql;
            result.error = stored.error;
            return false;
        }
        if (!SameCounts(shown, stored.rows)) {
            result.listChanged = true;
            return false;
        }
        result.sql = update;
        const db::RowUpdate changed = db::ExecuteUpdateOfOneRow(connection, update, {counted, difference, article, place});
        if (changed != db::RowUpdate::Changed) {
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        return true;
    });
    db::TakeCommit(committed, connection, result);
    // A changed list is reported through listChanged alone, with no error text.
    if (result.listChanged)
        result.error.clear();
    return result;
}

// Groups every Lagerplatz row by article and exact place name in first-seen order. It keeps all
// rowids of a place in ascending rowid order and sums their stock as Money. The rows are first
// collected so the query has ended before grouping.
StoredPlacesRead ReadStoredPlaces(int connection)
{
    const QString sql =
        QStringLiteral("SELECT rowid, Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid");
    struct Row {
        QString rowid, article, place, stock;
    };
    std::vector<Row> rows;
    {
        db::Query q = db::QueryDatabase(connection, sql);
        while (q.NextRow())
            rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3)});
        if (!q.ok())
            return FailedQuery(StoredPlacesRead(), q, sql);
    }
    StoredPlacesRead result;
    result.ok = true;
    result.byArticle.reserve(static_cast<qsizetype>(rows.size()));
    ArticleRuns placesOf(result.byArticle);
    for (Row& row : rows) {
        std::vector<StoredPlace>& places = placesOf(row.article);
        auto p = std::find_if(places.begin(), places.end(), [&row](const StoredPlace& s) { return s.place == row.place; });
        // A new place starts with no rowids and a default Money, which the loop then adds to.
        if (p == places.end())
            p = places.insert(places.end(), StoredPlace{std::move(row.place), {}, Money()});
        p->rowids << std::move(row.rowid);
        p->stock += ReadFigure(row.stock);
    }
    return result;
}

// A static empty vector lets an unknown article get a reference that stays valid.
const std::vector<StoredPlace>& StoredPlacesRead::PlacesOf(const QString& article) const
{
    static const std::vector<StoredPlace> none;
    const auto found = byArticle.constFind(article);
    return found == byArticle.constEnd() ? none : *found;
}

// Exact name comparison. The pointer refers into `places` and is null when no name matches.
const StoredPlace* FindPlace(const std::vector<StoredPlace>& places, const QString& place)
{
    for (const StoredPlace& p : places)
        if (p.place == place)
            return &p;
    return nullptr;
}

// No rowids means the place is new, and a row is inserted. Otherwise the first rowid gets `stock`,
// but only while that row still carries this article and place name. Any change to those refuses
// the write, since exactly one row must change. The further rowids are then deleted.
PlaceStockWrite SetPlaceStock(const QString& article, const QString& place, const QString& stock,
                              const QStringList& rowids, int connection)
{
    PlaceStockWrite result;
    if (rowids.isEmpty()) {
        result.sql = kInsertPlace;
        if (!db::ExecuteUpdate(connection, kInsertPlace, {place, article, stock})) {
            result.insertFailed = true;
            return Failed(result, connection, kInsertPlace);
        }
        result.created = true;
        result.ok = true;
        return result;
    }
    result.sql = QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER) "
                                "AND Artikelnummer = ? AND Lagerbezeichnung = ?");
    if (db::ExecuteUpdateOfOneRow(connection, result.sql, {stock, rowids.first(), article, place})
        != db::RowUpdate::Changed)
        return Failed(result, connection, result.sql);
    // The count is the stock of the whole place: further rows of it (older
    // databases) go.
    for (qsizetype i = 1; i < rowids.size(); ++i) {
        result.sql = QStringLiteral("DELETE FROM Lagerplatz WHERE rowid = CAST(? AS INTEGER)");
        if (!db::ExecuteUpdate(connection, result.sql, {rowids.at(i)}))
            return Failed(result, connection, result.sql);
    }
    result.ok = true;
    return result;
}

// Empties the whole count list.
StoreResult DeleteCountList(int connection)
{
    StoreResult result;
    result.sql = QStringLiteral("DELETE FROM Zaehlliste");
    if (!db::ExecuteUpdate(connection, result.sql))
        return Failed(result, connection, result.sql);
    result.ok = true;
    return result;
}

// Positions of every order of the supplier whose head is not 'erledigt'; a NULL Status counts as
// open through COALESCE.
OrderPositionsRead ReadSupplierOrderPositions(const QString& supplier, int connection)
{
    const QString sql = QStringLiteral("SELECT ") + kPositionColumns
                        + QStringLiteral(" FROM Bestellung_Head h JOIN Bestellung_Pos p ON p.BelegNr = h.BelegNr "
                                         "WHERE h.LiefNr = ? AND COALESCE(h.Status, '') <> 'erledigt' "
                                         "ORDER BY h.rowid, p.rowid");
    return ReadPositions(sql, supplier, connection);
}

// Positions of one order in numeric PosNr order, for example 2 before 10. An order whose head has
// Status 'erledigt' yields no rows.
OrderPositionsRead ReadOrderPositions(const QString& order, int connection)
{
    const QString sql = QStringLiteral("SELECT ") + kPositionColumns
                        + QStringLiteral(" FROM Bestellung_Pos p WHERE p.BelegNr = ? AND NOT EXISTS (SELECT 1 "
                                         "FROM Bestellung_Head h WHERE h.BelegNr = p.BelegNr AND h.Status = "
                                         "'erledigt') ORDER BY CAST(p.PosNr AS INTEGER), p.rowid");
    return ReadPositions(sql, order, connection);
}

// Only the first head with this BelegNr is read. When there is none, found stays false while ok is
// true.
OrderHeadRead ReadOrderHead(const QString& order, int connection)
{
    OrderHeadRead result;
    const QString sql = QStringLiteral("SELECT LiefNr, Adresse, Status FROM Bestellung_Head WHERE BelegNr = ? LIMIT 1");
    db::Query q = db::QueryDatabase(connection, sql, {order});
    if (q.NextRow()) {
        result.found = true;
        result.LiefNr = q.ColumnText(0);
        result.Adresse = q.ColumnText(1);
        result.Status = q.ColumnText(2);
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    result.ok = true;
    return result;
}

// BelegNr of the supplier's incoming invoices with Status 'offen', in stored order.
TextsRead ReadOpenIncomingInvoices(const QString& supplier, int connection)
{
    return ReadTexts(QStringLiteral("SELECT BelegNr FROM ER_Head WHERE LiefNr = ? AND Status = 'offen' ORDER BY rowid"),
                     {supplier}, connection);
}

// An empty article prints the journal of all articles, grouped by ArtNr. The join drops journal
// rows whose article no longer exists, and dates are filtered after reading.
JournalPrintRead ReadJournalForPrint(const QString& article, const QDate& from, const QDate& to, int connection)
{
    const QString base = QStringLiteral("SELECT l.*, a.Artikelbezeichnung AS Beschreibung FROM Lager l "
                                        "JOIN Artikel a ON a.Artikelnummer = l.ArtNr");
    const QString sql = article.isEmpty() ? base + QStringLiteral(" ORDER BY l.ArtNr, l.rowid")
                                          : base + QStringLiteral(" WHERE l.ArtNr = ? ORDER BY l.rowid");
    return ReadEach<JournalPrintRead>(connection, sql, article.isEmpty() ? QStringList{} : QStringList{article},
                                      [&](JournalPrintRead& r, const db::Query& q) {
                                          JournalPrintRow row{JournalOf(q),
                                                              q.ColumnText(QStringLiteral("Beschreibung"))};
                                          if (InRange(row.journal.Datum, from, to))
                                              r.rows.push_back(std::move(row));
                                      });
}

// Only heads with Status 'offen' or 'teilgeliefert' are read. A given supplier is bound through
// UpperKey. BelegNr and PosNr sort numerically first, with their text and rowid breaking ties.
OutstandingOrdersRead ReadOutstandingOrders(const QString& supplier, int connection)
{
    QString sql = QStringLiteral(
        "SELECT h.LiefNr, h.Adresse, h.BelegNr, h.Datum, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Liefermenge "
        "FROM Bestellung_Head h JOIN Bestellung_Pos p ON p.BelegNr = h.BelegNr "
        "WHERE h.Status IN ('offen', 'teilgeliefert')");
    QStringList params;
    if (!supplier.isEmpty()) {
        sql += QStringLiteral(" AND h.LiefNr = ?");
        params << UpperKey(supplier);
    }
    sql += QStringLiteral(" ORDER BY h.LiefNr, CAST(h.BelegNr AS INTEGER), h.BelegNr, CAST(p.PosNr AS INTEGER), "
                          "p.PosNr, p.rowid");
    return ReadEach<OutstandingOrdersRead>(connection, sql, params, [](OutstandingOrdersRead& r, const db::Query& q) {
        r.rows.push_back(RowOf<OutstandingOrderRow, 8>(q));
    });
}

// Both queries return twelve columns. Without the supplier join, five empty texts fill columns 7
// to 11, and the supplier line then reads " |  | - ". With the join, articles without a matching
// Lieferanten row are left out. The first seven columns fill the record, and the supplier line
// follows as its eighth member.
ProposalRead ReadProposalArticles(bool bySupplier, const QString& supplier, int connection)
{
    QString sql;
    QStringList params;
    if (!bySupplier) {
        sql = QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, Lagerstand, Mindestbestand, Bestellt, Reserviert, "
                             "Lieferant, '', '', '', '', '' FROM Artikel ORDER BY Artikelnummer");
    } else {
        sql = QStringLiteral("SELECT a.Artikelnummer, a.Artikelbezeichnung, a.Lagerstand, a.Mindestbestand, a.Bestellt, "
                             "a.Reserviert, a.Lieferant, l.Name1, l.Name2, l.Land, l.PLZ, l.Ort FROM Artikel a "
                             "JOIN Lieferanten l ON l.LiefNr = a.Lieferant");
        if (!supplier.isEmpty()) {
            sql += QStringLiteral(" WHERE a.Lieferant = ?");
            params << UpperKey(supplier);
        }
        sql += QStringLiteral(" ORDER BY a.Lieferant, a.Artikelnummer");
    }
    return ReadEach<ProposalRead>(connection, sql, params, [](ProposalRead& r, const db::Query& q) {
        const QString supplierLine = q.ColumnText(7) + QStringLiteral(" | ") + q.ColumnText(8) + QStringLiteral(" | ")
                                     + q.ColumnText(9) + QLatin1Char('-') + q.ColumnText(10) + QLatin1Char(' ')
                                     + q.ColumnText(11);
        r.articles.push_back(RowOf<ProposalArticle, 7>(q, supplierLine));
    });
}

} // namespace vendrana::stock
