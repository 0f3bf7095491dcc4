#include "app/loop/stock/stock_booking.h"

#include "app/documents/stock_store.h"
#include "app/masterdata/stock/stock_rules.h"
#include "app/masterdata/stock/stock_store.h"
#include "platform/db/database.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// Stocktaking: the place's stock becomes the counted quantity (a missing
// row is created, further rows of the place go).
bool SetPlace(MovementResult& r, const QString& article, const CountedPlace& p, int decimals, int connection)
{
    const QString value = FormatQuantity(ReadFigure(p.counted), decimals);
    const stock::PlaceStockWrite written = stock::SetPlaceStock(article, p.place, value, p.rowids, connection);
    if (!written.ok) {
        r = Fail(r, written.insertFailed ? BookingStep::NewPlace : BookingStep::Place, written.sql, connection);
        r.error = written.error;
        return false;
    }
    r.placeCreated = r.placeCreated || written.created;
    r.newPlaceStock = value;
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
    case documents::StockStep::PlaceNeeded:
        return BookingStep::PlaceNeeded;
    case documents::StockStep::PlaceWrite:
        return booking.place == documents::StockBooking::PlaceWrite::Insert ? BookingStep::NewPlace : BookingStep::Place;
    default:
        return BookingStep::Journal;
    }
}

// One movement of the article's stock figure by the shared stock rule.
struct MoveOptions {
    bool mayAskForPlace = false;    // see documents::StockMovement
    bool placesSetByCaller = false; // likewise
};

bool MoveByRule(MovementResult& r, StockEffect effect, const Money& quantity, const QString& article,
                const QString& place, bool writeJournal, const QString& date, const QString& text, int decimals,
                int connection, const std::optional<documents::ArticleFigures>& figuresRead = std::nullopt,
                MoveOptions options = {})
{
    // A place held in several rows (older databases) is made one first, so
    // the movement counts its whole stock once.
    if (!place.isEmpty()) {
        const stock::MergedPlace merged = stock::MergePlaceRows(article, place, decimals, connection);
        if (!merged.ok) {
            r.ok = false;
            r.failedStep = BookingStep::Place;
            r.error = merged.error;
            r.sql = merged.sql;
            return false;
        }
    }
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
    m.figuresRead = figuresRead;
    m.mayAskForPlace = options.mayAskForPlace;
    m.placesSetByCaller = options.placesSetByCaller;
    const documents::StockMovementResult moved = documents::BookStockMovement(m, connection);
    if (!moved.ok) {
        r.ok = false;
        r.failedStep = StepOf(moved.failedStep, moved.booking);
        r.error = moved.error;
        r.places = moved.places;
        return false;
    }
    if (!moved.articleFound) {
        r.ok = false;
        r.failedStep = BookingStep::ReadArticle;
        r.articleGone = true;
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
// The result of a booking's transaction: a transaction that did not commit
// although no step named its failure (the commit itself failed) carries the
// database's error.
template <typename R>
R Finished(R result, bool committed, int connection)
{
    result.ok = committed;
    if (!committed) {
        result.failure.ok = false;
        if (result.failure.error.isEmpty())
            result.failure.error = db::LastDatabaseError(connection);
    }
    return result;
}
} // namespace

MovementResult BookStockMovement(const StockMovement& m, int connection)
{
    MovementResult r;
    // An issue lowers the stock (and may fall below the minimum); every
    // other movement is a receipt of its signed quantity.
    const bool issue = m.quantity.Sign() < 0;
    const bool zero = m.quantity.Round(m.qtyDecimals, platform::Rounding::HalfAwayFromZero).IsZero();
    if (!MoveByRule(r, issue ? StockEffect::Issue : StockEffect::Receive,
                    issue ? -m.quantity : m.quantity, m.article, m.place, !zero || m.journalWhenZero, m.date, m.text,
                    m.qtyDecimals, connection, std::nullopt, {m.mayAskForPlace, false}))
        return r;
    if (!m.orderedChange.IsZero() && r.moved) {
        MovementResult ordered;
        if (!MoveByRule(ordered, StockEffect::OnOrder, m.orderedChange, m.article, QString(), false,
                        m.date, m.text, m.qtyDecimals, connection)) {
            ordered.failedStep = BookingStep::Stock;
            return ordered;
        }
    }
    return r;
}

ManualBookingResult BookManualMovement(const QString& article, const Money& quantity, const QString& place,
                                       const QString& date, const QString& text, int qtyDecimals, int connection)
{
    ManualBookingResult result;
    const auto rounded = [qtyDecimals](const Money& q) { return q.Round(qtyDecimals, platform::Rounding::HalfAwayFromZero); };
    const Money q = rounded(quantity);
    const auto book = [&](const QString& which, const Money& amount, const QString& where, bool component) {
        // The window asks for the place of the article it books; a component
        // lands on its preferred or first place.
        const MovementResult r = BookStockMovement(
            {which, amount, where, date, text, qtyDecimals, Money(), false, !component}, connection);
        if (!r.ok) {
            result.failure = r;
            result.componentFailed = component;
            result.failedArticle = which;
            result.failedPlace = where;
            return false;
        }
        // The window books only an article that keeps stock: one whose
        // stock keeping ended meanwhile moves nothing, and neither do the
        // components of its set.
        if (!component && !r.moved) {
            result.keepsNoStock = true;
            result.failedArticle = which;
            return false;
        }
        if (r.minimumUndercut)
            result.minimumUndercut << which;
        return true;
    };
    const bool committed = db::RunInTransaction(connection, [&] {
        if (!book(article, q, place, false))
            return false;
        // The components of a set article move with it, each on its own
        // preferred place; components that keep no stock are left alone.
        const stock::SetComponentsRead components = stock::ReadSetComponents(article, connection);
        if (!components.ok) {
            result.failure = Fail(MovementResult(), BookingStep::ReadArticle, components.sql, connection);
            result.failure.error = components.error;
            result.componentFailed = true;
            return false;
        }
        for (const stock::SetComponent& c : components.components) {
            if (stock::KeepsNoStock(c.minimum))
                continue;
            if (!book(c.article, rounded(ReadFigure(c.quantity) * q), c.place, true))
                return false;
        }
        return true;
    });
    return Finished(std::move(result), committed, connection);
}

namespace {
// A stocktaking of one article (see BookStocktaking); the article's figures
// when the caller read them in this transaction.
MovementResult BookCounted(const QString& article, const std::vector<CountedPlace>& places, const Money& difference,
                           const QString& date, int qtyDecimals, int connection,
                           const std::optional<documents::ArticleFigures>& figuresRead)
{
    MovementResult r;
    for (const CountedPlace& p : places)
        if (!SetPlace(r, article, p, qtyDecimals, connection))
            return r;
    // The article's stock moves by the difference; its journal row names no
    // place (an unchanged article gets a receipt of 0).
    // Counted places were set above; a difference of an article counted
    // without places lands on its places by the one rule.
    MovementResult moved;
    const bool issue = difference.Sign() < 0;
    MoveByRule(moved, issue ? StockEffect::Issue : StockEffect::Receive, issue ? -difference : difference, article,
               QString(), true, date, QStringLiteral("Inventur"), qtyDecimals, connection, figuresRead,
               {false, !places.empty() || difference.IsZero()});
    return moved;
}
} // namespace

MovementResult BookStocktaking(const QString& article, const std::vector<CountedPlace>& places,
                               const Money& difference, const QString& date, int qtyDecimals, int connection)
{
    return BookCounted(article, places, difference, date, qtyDecimals, connection, std::nullopt);
}

namespace {
// One article of a stocktaking, booked to its counted figures as they meet
// the stock stored now (a sale or receipt since the list was made is not
// undone): counted places get their count; an article counted on places
// then holds the sum of its places, one counted without places its count,
// an uncounted one keeps its stock. `stockAfter` gets the booked stock.
MovementResult BookArticleToCounts(const stock::ArticleStocktaking& a, const stock::StoredPlacesRead& stored,
                                   const QString& date, int qtyDecimals, int connection, Money& stockAfter)
{
    // The stock and minimum are read once: the movement starts from them
    // (the place writes below leave the article row alone).
    const documents::ArticleFiguresRead read = documents::ReadArticleFigures(a.article, StockEffect::Receive, connection);
    if (!read.ok) {
        MovementResult r = Fail(MovementResult(), BookingStep::ReadArticle, read.sql, connection);
        r.error = read.error;
        return r;
    }
    // A counted article deleted meanwhile: nothing of it is booked, its
    // places are not made again.
    if (!read.figures.found) {
        MovementResult r;
        r.failedStep = BookingStep::ReadArticle;
        r.articleGone = true;
        r.sql = read.sql;
        r.error = QStringLiteral("Artikel ") + a.article + QStringLiteral(" nicht vorhanden");
        return r;
    }
    const Money before = ReadFigure(read.figures.figure);
    Money after = before;
    // An article whose stock keeping ended since the list was made (the
    // user was told so) books nothing: neither its places nor its stock.
    if (stock::KeepsNoStock(read.figures.minimum)) {
        stockAfter = before;
        MovementResult unmoved;
        unmoved.ok = true;
        return unmoved;
    }
    // A count is taken with the decimals set (a place as it is written); what
    // was not counted keeps its stock as stored, to its last decimal: the
    // article's stock becomes the sum of what its rows then hold, and moves
    // by exactly the difference its journal row names.
    const auto asCounted = [qtyDecimals](const Money& counted) {
        return counted.Round(std::clamp(qtyDecimals, 0, 10), platform::Rounding::HalfAwayFromZero);
    };
    std::vector<CountedPlace> places;
    if (a.anyCounted && a.withPlaces) {
        after = Money();
        const std::vector<stock::StoredPlace>& storedPlaces = stored.PlacesOf(a.article);
        places.reserve(a.countedPlaces.size());
        for (const stock::PlaceCount& p : a.countedPlaces) {
            const stock::StoredPlace* found = stock::FindPlace(storedPlaces, p.place);
            const Money counted = asCounted(ReadFigure(p.counted));
            places.push_back({p.place, FormatQuantity(counted, qtyDecimals), found ? found->rowids : QStringList()});
            after += counted;
        }
        for (const stock::StoredPlace& s : storedPlaces)
            if (std::none_of(a.countedPlaces.begin(), a.countedPlaces.end(),
                             [&s](const stock::PlaceCount& p) { return p.place == s.place; }))
                after += s.stock;
    } else if (a.anyCounted) {
        after = asCounted(a.countedSum);
    }
    stockAfter = after;
    return BookCounted(a.article, places, after - before, date, qtyDecimals, connection, read.figures);
}
} // namespace

StocktakingResult BookStocktakingPlan(const std::vector<stock::CountRow>& countList,
                                      const std::vector<stock::ArticleStocktaking>& plan, const QString& date,
                                      int qtyDecimals, const std::vector<stock::MovedCount>& confirmedMoves,
                                      const std::function<void(int)>& progress, int connection)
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
        // The differences the user was shown must still be the ones booked:
        // a sale or receipt since the question moves them again.
        {
            const stock::CountTargetsRead now = stock::ReadCountTargetsNow(qtyDecimals, connection);
            if (!now.ok) {
                result.failure = Fail(result.failure, BookingStep::ReadArticle, now.sql, connection);
                result.failure.error = now.error;
                return false;
            }
            result.moves = stock::StockMovedSinceList(countList, now.rows, qtyDecimals, now.keepingNoStock);
            if (result.moves != confirmedMoves) {
                result.stockMoved = true;
                return false;
            }
        }
        // The places as stored now, read once instead of one search each.
        const stock::StoredPlacesRead stored = stock::ReadStoredPlaces(connection);
        if (!stored.ok) {
            result.failure = Fail(result.failure, BookingStep::Place, stored.sql, connection);
            result.failure.error = stored.error;
            return false;
        }
        result.stockAfter.reserve(plan.size());
        for (const stock::ArticleStocktaking& a : plan) {
            Money after;
            const MovementResult r = BookArticleToCounts(a, stored, date, qtyDecimals, connection, after);
            result.stockAfter.push_back(after);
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
        const stock::StoreResult removed = stock::DeleteCountList(connection);
        if (!removed.ok) {
            result.failure = Fail(result.failure, BookingStep::None, removed.sql, connection);
            result.failure.error = removed.error;
            return false;
        }
        return true;
    });
    return Finished(std::move(result), committed, connection);
}

} // namespace vendrana::loop::stockbooking
