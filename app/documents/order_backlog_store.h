#pragma once
// An order's backlog (`Auftrag_Pos.Rueckstand`) after what its delivery
// notes and cash sales delivered changed: the one rule every road takes
// that changes a delivery of an order (a delivery-note or cash-sale
// position changed or deleted at the desk, such a document deleted).
//
// The backlog is decided per article, over all rows of the order that name
// it: its main rows and the components of its sets alike, each quantity with
// its sign, so that a set of -1 takes its components back from the article
// ordered beside it (an order of 4 A2 and a set of -1 holding 2 A2 orders 2
// A2). What was delivered is netted the same way over the rows of its
// delivery notes and of its cash sales not made from a delivery note. The
// backlog is ordered less delivered, moved toward 0 with the ordered
// quantity's sign and never past what was ordered (OrderBackorder); the
// whole backlog of an article stands on one row (its first main row, else
// its first component row), which a conversion carries with that quantity.
// The order is "teilgeliefert" while an article owes anything (either sign),
// "erledigt" once none does; `Reserviert` moves by what the order holds
// under its status before and after (OpenBookedQuantity).
#include "platform/text/money.h"

#include <QString>
#include <map>

namespace vendrana::documents {

struct OrderBacklogChange {
    QString order;
    // The articles whose deliveries changed, each with how far its backlog
    // may rise above the stored one (with the ordered quantity's sign): the
    // goods a deleted row brought back. Ignored when `wholeRise`.
    std::map<QString, platform::Money> mayRise;
    // The user kept a reduced delivery as backlog: it may rise to all the
    // rule gives. Otherwise a rest written off stays written off.
    bool wholeRise = false;
    // Row an article's backlog stands on when the order holds it there
    // (the order row under the delivery row's number), by article.
    std::map<QString, QString> preferredRow;
    // An order of which nothing is delivered any more, article by article,
    // is "offen" again as a whole (a deleted delivery).
    bool reopenWhenNothingDelivered = false;
    // Only an order part delivered or done is touched (a deleted delivery);
    // otherwise the status is set from the backlog whatever it was.
    bool onlyDeliveredOrders = false;
    int qtyDecimals = 0;
};

struct [[nodiscard]] OrderBacklogResult {
    bool ok = false;
    QString error;
    bool orderFound = false;   // the order is stored and holds one of the articles
    bool changed = false;      // a backlog or the status was written
};

// Inside the caller's transaction, after the delivery rows were written.
OrderBacklogResult SettleOrderBacklog(const OrderBacklogChange& change, int connection);

} // namespace vendrana::documents
