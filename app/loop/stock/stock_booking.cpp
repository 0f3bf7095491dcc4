#include "app/loop/stock/stock_booking.h"

#include "app/documents/stock_store.h"
#include "app/masterdata/stock/stock_rules.h"
#include "app/masterdata/stock/stock_store.h"
#include "platform/db/database.h"

#include <QHash>
#include <cmath>

namespace vendrana::loop::stockbooking {

namespace db = platform::db;
using stock::FormatQuantity;
using stock::ReadFigure;

namespace {
MovementResult Fail(MovementResult r, BookingStep step, const QString& sql, int connection)
{
    r.ok = false;
    r.failedStep = step;
    r.sql = sql;
    r.error = db::LastDatabaseError(connection);
    if (r.error.isEmpty())
        r.error = QString::fromLatin1(db::kNoRowChanged);
    return r;
}

// Stock of a place after adding `quantity`, or setting it to `value`; a
// missing row is created. Returns the stock stored.
bool MovePlace(MovementResult& r, const QString& article, const QString& place, const QString& value, bool set,
               int decimals, int connection, const QString& rowid = QString())
{
    const QString d = QString::number(decimals);
    const QString update =
        set ? (rowid.isEmpty()
                   ? QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)) "
                                    "WHERE Artikelnummer = ? AND Lagerbezeichnung = ?")
                   : QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)) "
                                    "WHERE rowid = CAST(? AS INTEGER) AND Artikelnummer = ? AND Lagerbezeichnung = ?"))
            : QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), "
                             "CAST(replace(COALESCE(Lagerstand_U, ''), ',', '.') AS REAL) + CAST(? AS REAL)) "
                             "WHERE Artikelnummer = ? AND Lagerbezeichnung = ?");
    QStringList params{d, value};
    if (set && !rowid.isEmpty())
        params << rowid;
    params << article << place;
    const db::RowUpdate u = db::ExecuteUpdateOfOneRow(connection, update, params);
    if (u == db::RowUpdate::Failed) {
        r = Fail(r, BookingStep::Place, update, connection);
        return false;
    }
    if (u == db::RowUpdate::NoRowChanged) {
        const QString insert = QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                              "VALUES (?, ?, printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)))");
        if (!db::ExecuteUpdate(connection, insert, {place, article, d, value})) {
            r = Fail(r, BookingStep::NewPlace, insert, connection);
            return false;
        }
        r.placeCreated = true;
    }
    if (set) {
        r.newPlaceStock = FormatQuantity(ReadFigure(value), decimals);
        r.ok = true;
        return true;
    }
    bool ok = true;
    r.newPlaceStock = db::QueryValue(
        connection, QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? AND Lagerbezeichnung = ? "
                                   "ORDER BY rowid LIMIT 1"),
        {article, place}, QString(), &ok);
    if (!ok) {
        r = Fail(r, BookingStep::Place, QString(), connection);
        return false;
    }
    r.ok = true;
    return true;
}

bool SameCountList(const std::vector<stock::CountRow>& a, const std::vector<stock::CountRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const stock::CountRow& x = a[i];
        const stock::CountRow& y = b[i];
        if (x.article != y.article || x.place != y.place || x.target != y.target || x.counted != y.counted
            || x.difference != y.difference)
            return false;
    }
    return true;
}

BookingStep StepOf(documents::StockStep step, const documents::StockBooking& booking)
{
    switch (step) {
    case documents::StockStep::ArticleRead:
        return BookingStep::ReadArticle;
    case documents::StockStep::FigureWrite:
        return BookingStep::Stock;
    case documents::StockStep::PlaceRead:
        return BookingStep::Place;
    case documents::StockStep::PlaceWrite:
        return booking.place == documents::StockBooking::PlaceWrite::Insert ? BookingStep::NewPlace : BookingStep::Place;
    default:
        return BookingStep::Journal;
    }
}

// One movement of the article's stock figure by the shared stock rule.
bool MoveByRule(MovementResult& r, StockEffect effect, double quantity, const QString& article,
                const QString& place, bool writeJournal, const QString& date, const QString& text, int decimals,
                int connection)
{
    documents::StockMovement m;
    m.articleNo = article;
    m.effect = effect;
    m.quantity = quantity;
    m.place = place;
    m.createMissingPlace = true;
    m.writeJournal = writeJournal;
    m.journalDate = date;
    m.journalText = text;
    m.qtyDecimals = decimals;
    const documents::StockMovementResult moved = documents::BookStockMovement(m, connection);
    if (!moved.ok) {
        r.ok = false;
        r.failedStep = StepOf(moved.failedStep, moved.booking);
        r.error = moved.error;
        return false;
    }
    if (!moved.articleFound) {
        r.ok = false;
        r.failedStep = BookingStep::ReadArticle;
        r.error = QStringLiteral("Artikel ") + article + QStringLiteral(" nicht vorhanden");
        return false;
    }
    if (effect == StockEffect::Issue || effect == StockEffect::Receive) {
        r.moved = moved.booking.moves;
        r.newStock = moved.booking.newFigure;
        r.newPlaceStock = moved.booking.newPlaceStock;
        r.minimumUndercut = moved.booking.minimumUndercut;
        r.placeCreated = moved.booking.place == documents::StockBooking::PlaceWrite::Insert;
    }
    r.ok = true;
    return true;
}
} // namespace

MovementResult BookStockMovement(const StockMovement& m, int connection)
{
    MovementResult r;
    // An issue lowers the stock (and may fall below the minimum); every
    // other movement is a receipt of its signed quantity.
    const bool issue = m.quantity < 0;
    const bool zero = ReadFigure(FormatQuantity(m.quantity, m.qtyDecimals)) == 0;
    if (!MoveByRule(r, issue ? StockEffect::Issue : StockEffect::Receive,
                    issue ? -m.quantity : m.quantity, m.article, m.place, !zero || m.journalWhenZero, m.date, m.text,
                    m.qtyDecimals, connection))
        return r;
    if (m.orderedChange != 0 && r.moved) {
        MovementResult ordered;
        if (!MoveByRule(ordered, StockEffect::OnOrder, m.orderedChange, m.article, QString(), false,
                        m.date, m.text, m.qtyDecimals, connection)) {
            ordered.failedStep = BookingStep::Stock;
            return ordered;
        }
    }
    return r;
}

MovementResult BookStocktaking(const QString& article, const std::vector<CountedPlace>& places, double difference,
                               const QString& date, int qtyDecimals, int connection)
{
    MovementResult r;
    for (const CountedPlace& p : places)
        if (!MovePlace(r, article, p.place, p.counted, true, qtyDecimals, connection, p.rowid))
            return r;
    // The article's stock moves by the counted difference; its journal row
    // names no place (an unchanged article gets a receipt of 0).
    MovementResult moved;
    const bool issue = difference < 0;
    if (!MoveByRule(moved, issue ? StockEffect::Issue : StockEffect::Receive,
                    issue ? -difference : difference, article, QString(), true, date, QStringLiteral("Inventur"),
                    qtyDecimals, connection))
        return moved;
    return moved;
}

StocktakingResult BookStocktakingPlan(const std::vector<stock::CountRow>& countList,
                                      const std::vector<stock::ArticleStocktaking>& plan, const QString& date,
                                      int qtyDecimals, const std::function<void(int)>& progress, int connection)
{
    StocktakingResult result;
    const bool committed = db::RunInTransaction(connection, [&] {
        // The count list as stored now must be the one the plan was made
        // from: a list booked at another workstation is gone, one that was
        // replaced or counted there differs.
        {
            const stock::CountListRead stored = stock::ReadCountList(connection);
            if (!stored.ok) {
                result.failure = Fail(result.failure, BookingStep::ReadArticle, stored.sql, connection);
                result.failure.error = stored.error;
                return false;
            }
            if (!SameCountList(stored.rows, countList)) {
                result.listChanged = true;
                return false;
            }
        }
        // The place rows are found once by their rowid instead of one search each.
        QHash<QString, QString> rowids;
        {
            db::Query q = db::QueryDatabase(connection,
                                            QStringLiteral("SELECT rowid, Artikelnummer, Lagerbezeichnung FROM Lagerplatz"));
            while (q.NextRow()) {
                const QString key = q.ColumnText(1) + QChar(0x1F) + q.ColumnText(2);
                if (!rowids.contains(key))
                    rowids.insert(key, q.ColumnText(0));
            }
            if (!q.ok()) {
                result.failure = Fail(result.failure, BookingStep::Place, QString(), connection);
                return false;
            }
        }
        for (const stock::ArticleStocktaking& a : plan) {
            std::vector<CountedPlace> places;
            for (const stock::PlaceCount& p : a.countedPlaces)
                places.push_back({p.place, p.counted, rowids.value(a.article + QChar(0x1F) + p.place)});
            const MovementResult r = BookStocktaking(a.article, places, a.difference, date, qtyDecimals, connection);
            if (!r.ok) {
                result.failure = r;
                result.failedArticle = a.article;
                return false;
            }
            ++result.booked;
            if (progress)
                progress(result.booked);
        }
        // The count list goes with the booking: never booked twice.
        const QString remove = QStringLiteral("DELETE FROM Zaehlliste");
        if (!db::ExecuteUpdate(connection, remove)) {
            result.failure = Fail(result.failure, BookingStep::None, remove, connection);
            return false;
        }
        return true;
    });
    result.ok = committed;
    // No step failed, yet nothing was committed: the transaction itself failed.
    if (!committed && result.failure.error.isEmpty()) {
        result.failure.ok = false;
        result.failure.error = db::LastDatabaseError(connection);
    }
    return result;
}

} // namespace vendrana::loop::stockbooking
