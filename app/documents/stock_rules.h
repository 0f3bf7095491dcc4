#pragma once
// The system's stock rule as plain functions: which article figure a
// document kind moves, storage places, articles without stock keeping, the
// minimum-stock warning and the stock journal row. Position save and
// deletion, document deletion, conversions, goods receipt, manual bookings
// and stocktaking all book through PlanStockBooking.
#include "app/base/document_kinds.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::documents {

// `Mindestbestand` of an article without stock keeping: nothing moves.
inline constexpr char NoStockKeeping[] = "kein Bestand";

// The `Artikel` column a kind's positions move: "Lagerstand" (Issue,
// Receive), "Reserviert" (Reserve), "Bestellt" (OnOrder), "" (None).
QString StockFigureColumn(StockEffect effect);
// Issue and Receive move a storage place and write a journal row.
bool MovesStock(StockEffect effect);
// The kind's position table has the booked-quantity column `Lager`.
bool BooksPositions(StockEffect effect);

// The quantity a position books: `Menge` - `Lager` (what is booked already),
// both read as exact decimals, an empty `Lager` counting 0.
platform::Money QuantityToBook(const QString& menge, const QString& lager);

// An invoice or cash sale made from a delivery note (its head's
// `Lieferschein` names one) moves no stock: the delivery note did.
bool IsLinkedToDeliveryNote(DocumentKind kind, const QString& headLieferschein);

// What a position of a stored document still holds in its article's
// figure, the quantity its deletion takes back: an order "erledigt" holds
// nothing (its goods went out with its follow-up, or the rest was booked
// out), a part-delivered one its backorder (`Rueckstand`); a purchase order
// "erledigt" holds nothing, any other what was ordered and is not yet
// delivered (`Lager` - `Liefermenge`, toward 0 with the sign of `Lager`: never past 0); every other kind its
// booked quantity (`Lager`).
platform::Money OpenBookedQuantity(DocumentKind kind, const QString& headStatus, const DocumentPosition& row);

// The backorder of one article of an order after what was delivered of it
// changed: what it ordered less what its delivery notes and cash sales
// delivered in total (`delivered`), both netted with sign over all rows
// naming the article, never below 0 and never above what was ordered, to
// the last decimal the rows hold (whatever decimals are set now). It rises above the stored backorder (`owedBefore`)
// by at most `mayRise`: the goods a deleted delivery note or cash sale
// brought back, or the whole rise when the user kept a reduced delivery as
// backorder, nothing when he did not; so a rest written off stays written
// off. An article ordered with a negative quantity owes the mirror image:
// between that quantity and 0, moving toward 0 as its return is delivered.
platform::Money OrderBackorder(const platform::Money& ordered, const platform::Money& delivered,
                               const platform::Money& owedBefore, const platform::Money& mayRise);

// A position of an incoming invoice that a goods receipt booked against a
// purchase order: it carries the quantity it delivered (`Liefermenge`),
// which the order counts as received. Nothing names the order position, so
// deleting the position would lose the goods from the order for good: such
// a position and its invoice are not deleted.
bool DeliveredAgainstPurchaseOrder(DocumentKind kind, const DocumentPosition& row);
// The numbers of such positions among `rows`, in their order.
QStringList PositionsDeliveredAgainstPurchaseOrders(DocumentKind kind, const std::vector<DocumentPosition>& rows);

// Where a movement of an article's stock lands. An article that keeps
// storage places (it has place rows) holds its whole stock on them, so that
// its stock is always the sum of its places: every movement of its stock
// moves one of its places by the same quantity.
struct MovementPlace {
    QString place;           // empty: no place moves (the article keeps none)
    bool ask = false;        // no place named and none preferred: the window asks; nothing is booked
    bool firstPlace = false; // the article keeps no place yet: the place made takes its whole stock
};
// `named`: the place the movement names (as the article keeps it, empty
// when none); `places`: the article's places as stored; `preferred`: its
// preferred place (`Artikel.Lagerplatz`). A named place is taken when it is
// stored or may be made (`createMissingPlace`); the first place an article
// gets takes its whole stock. A movement of an article that keeps places
// without a place it may book on lands on the preferred place (made when it
// has no row); without a preferred place the window asks for one
// (`mayAsk`), any other road takes the article's first place.
MovementPlace PlaceOfMovement(const QString& named, const QStringList& places, const QString& preferred,
                              bool createMissingPlace, bool mayAsk);

// The article's figures before a booking.
struct StockBefore {
    QString figure;       // the kind's figure (StockFigureColumn)
    QString minimum;      // `Mindestbestand`
    bool placeExists = false;
    QString placeStock;   // `Lagerstand_U` of the place row
    bool firstPlace = false; // the place made is the article's first: it takes the whole stock
};

// What a booking writes.
struct [[nodiscard]] StockBooking {
    enum class PlaceWrite { None, Update, Insert };
    bool moves = false;          // false: nothing to write (no stock keeping, no effect)
    QString newFigure;           // the figure after the booking (quantity decimals)
    PlaceWrite place = PlaceWrite::None;
    QString newPlaceStock;       // when place != None
    bool journal = false;        // Issue and Receive write a journal row
    QString Zugang, Abgang;      // one of them set (a movement of 0 counts as incoming)
    QString Lagerstand_A;        // journal: the stock after the movement
    QString Lagerplatz_UL;       // journal: the place, empty when no place was moved
    QString Lagerstand_UL;       // journal: the place stock after, empty when no place was moved
    bool minimumUndercut = false; // Issue: at or above the minimum before, below it after
    // False when a figure after the booking left the number range: nothing
    // may be written.
    bool inRange = true;
};

// Plans the booking of `quantity` (positive in the kind's own direction:
// issued for Issue, received for Receive, reserved for Reserve, ordered for
// OnOrder; negative takes a booking back) for an article with `before` at
// storage place `place` (empty: no place). A missing place row is inserted
// with the movement when `createMissingPlace`, else no place moves.
// Every figure moves by exactly `quantity`, which the journal row names: the
// figures are written with `qtyDecimals` decimals, and more where they hold
// more (a quantity or figure stored while more decimals were set); the road
// that books a typed quantity rounds it where it is typed.
StockBooking PlanStockBooking(StockEffect effect, const platform::Money& quantity, const StockBefore& before, const QString& place,
                              bool createMissingPlace, int qtyDecimals);

} // namespace vendrana::documents
