#pragma once
// Booking a goods receipt: the ticked order positions become positions of a
// new incoming invoice (numbered by the counter `ER_BelegNr`) or of an open
// one; the order positions' delivered quantities, the orders' status, the
// articles' supplier, purchase price, stock and ordered figure, the storage
// places and the stock journal follow. Everything runs in one BEGIN
// IMMEDIATE transaction: a receipt is booked whole or not at all.
//
// The open quantity of every order position is read again inside the
// transaction: when another workstation delivered the position meanwhile
// (its open quantity is no longer what the window listed), or the order was
// deleted and made anew under its number (another identity in the head's
// change mark, or another article in the position), nothing is booked. A row without an article (the supplier's delivery charge) is a
// cost position: no price question, no stock, but it goes into the incoming
// invoice and counts as delivered.
#include "app/shell/user_rights.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::loop::receipt {

// One ticked row of the goods-receipt list.
// A receipt row's figures by the one rule of a position's amounts
// (documents::ComputePositionAmounts, as the desk and every conversion
// compute them): the price as it is booked, with `amountDecimals`
// decimals; net = that price less both discounts x the quantity as listed,
// VAT of the net, each rounded once half away from zero; gross their sum.
struct RowAmounts {
    QString price, net, vat, gross;
};
RowAmounts ReceiptRowAmounts(const QString& price, const QString& discount1, const QString& discount2,
                             const QString& quantity, const QString& vatRate, int amountDecimals);

struct ReceiptLine {
    QString order, posNr, article, description, outstanding, delivered, price, discount1, discount2, amount,
        backorder, vatRate, gross, vatAmount, unit, place;
    // The order head's change mark as the window listed the position (empty:
    // not known, the order's identity is not compared).
    QString orderMark;
};

struct ReceiptRequest {
    QString supplier, deliveryNote, invoiceNo, date;
    QString existingInvoice; // append to this incoming invoice when not empty
    QString typedNumber;     // the number given under manual numbering
    QString windowCounter;   // `ER_BelegNr` as read before the booking
    std::vector<ReceiptLine> lines;
    QStringList newPurchasePrice; // articles whose `EK` becomes their line's price
    QString userName;
    int qtyDecimals = 0;
    int amountDecimals = 2;
};

// InvoiceNotOpen: the incoming invoice to append to is no longer open
// (settled or deleted at another workstation); nothing is booked.
// ArticleGone: the article of a ticked row (`goneArticle`) was deleted
// meanwhile; nothing is booked. RightWithdrawn: the booking's rights are read
// as stored first under the write lock (`withdrawnRight`).
enum class ReceiptOutcome {
    Booked,
    NumberTaken,
    NoNumber,
    CounterFailed,
    HeadFailed,
    PositionChanged,
    InvoiceNotOpen,
    ArticleGone,
    RightWithdrawn,
    Failed
};
struct [[nodiscard]] ReceiptResult {
    ReceiptOutcome outcome = ReceiptOutcome::Failed;
    QString number;
    QString failedText; // the action that failed (German)
    int place = 0;      // its place number
    QString error;
    QString sql;
    // PositionChanged: the order position whose open quantity is no longer
    // what the window listed, and what is open now (with the quantity decimals).
    QString changedOrder, changedPosNr, openNow;
    // PositionChanged because the order was deleted at another workstation
    // meanwhile (both set; a position no longer open is not told apart).
    bool positionGone = false, orderGone = false;
    QString goneArticle; // ArticleGone
    // RightWithdrawn: the right the acting user no longer holds as stored
    // ("Bestellwesen", or "Kalkulation (EK-Preise)" for a purchase price to
    // take into the article); nothing is booked.
    UserRight withdrawnRight = UserRight::None;
};

// What an order position takes off the article's ordered figure: never
// more than it had open; all of it when the delivery closes the position.
platform::Money OrderedDecrease(const platform::Money& delivered, const platform::Money& outstanding, bool closes);

ReceiptResult BookGoodsReceipt(const ReceiptRequest& request, int connection = 0);

// Whether every order position of the request is still open as the window
// listed it, read before anything is asked: a position delivered or deleted
// at another workstation meanwhile is refused (PositionChanged) before the
// user is asked about its purchase price. The booking checks it again
// inside its transaction. Outcome Booked: all still open.
ReceiptResult CheckPositionsStillOpen(const ReceiptRequest& request, int connection = 0);

// True when `openNow` (a PositionChanged result's open quantity) is nothing.
bool NothingOpen(const QString& openNow);

} // namespace vendrana::loop::receipt
