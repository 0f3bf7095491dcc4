#pragma once
// What an invoice still owes, read one way wherever it is shown or booked:
// the open-items list, the booking of a payment, the message when a changed
// invoice is open again or over-settled, the dunning list and letters, the
// open-items printout and the start-up note of overdue invoices.
//
// open = total (`Inklusive`) - paid (`Zahlung`) - the cash discounts granted
// on it (the `Skonto` of its `Zahlungseingang` rows). A credit note keeps its
// sign: its total, its refunds and its open amount are below 0.
#include "platform/text/money.h"

#include <QString>

namespace vendrana {

// total - paid - discounts, rounded half away from zero to `decimals`.
platform::Money InvoiceOpenAmount(const platform::Money& total, const platform::Money& paid,
                                  const platform::Money& discounts, int decimals);

// The same from the stored texts (a comma read as the decimal point; empty
// or unreadable text is 0); `discountTexts` as DiscountsGrantedSql reads them.
platform::Money InvoiceOpenAmount(const QString& total, const QString& paid, const QString& discountTexts,
                                  int decimals);

// True when an invoice with `rest` still open is settled: nothing is open,
// the rest is 0 at `decimals`. An invoice paid beyond its amount (a rest
// below 0; for a credit note, refunded beyond it, a rest above 0) stays
// open: its rest is the customer's credit (or what he owes back), and the
// open items list it until it is paid back or set off.
bool IsSettledRest(const platform::Money& rest, int decimals);

// True when an invoice of `total` with `rest` still open was paid and
// written off beyond its amount: the rest is not 0 and runs against the
// total's sign (below 0 for an invoice, above 0 for a credit note).
bool IsOverSettled(const platform::Money& total, const platform::Money& rest, int decimals);

// True when `payment` runs against the sign of the `open` amount it goes
// against: a payment on an invoice still owed is above 0, a refund on a
// credit note (or of an invoice's credit) below 0. Such a payment is refused
// wherever it could be booked: the fields of the open-items window, the
// frame's OK and the booking's store.
bool PaysAgainstOpen(const platform::Money& payment, const platform::Money& open, int decimals);

// True when a cash `discount` on an invoice with `open` still open is more
// than that open amount (rounded to `decimals`): no discount exceeds what is
// owed, so the payment left would run against the open amount's sign.
bool DiscountBeyondOpen(const platform::Money& discount, const platform::Money& open, int decimals);

// What one payment does to an invoice that has `open` still open before it:
// the discount it records, what stays open after it and whether that
// settles the invoice (nothing left open). A payment that leaves a rest
// records no discount: the proposed discount stays open with the rest still
// owed, and a payment beyond the open amount needs none (the rest is the
// customer's credit), so the rest named is the open amount after the
// payment. Every payment is booked and
// shown by this rule: the invoice frame, the question about a rest, the plan
// of a booking and its store.
struct [[nodiscard]] PaymentSettlement {
    platform::Money discount;
    platform::Money rest;
    bool settled = false;
};
PaymentSettlement SettlePayment(const platform::Money& open,
                                const platform::Money& payment, const platform::Money& discount, int decimals);

// A column expression that reads the discounts granted on the invoice whose
// number is `invoiceNumberColumn`, qualified by its table ("h.BelegNr",
// "Rechnung_Head.BelegNr": `Zahlungseingang` has a `BelegNr` of its own, the
// payment voucher): their stored texts
// joined by "|" (NULL without any), summed exactly by DiscountsGranted.
QString DiscountsGrantedSql(const QString& invoiceNumberColumn);
platform::Money DiscountsGranted(const QString& discountTexts);

}  // namespace vendrana
