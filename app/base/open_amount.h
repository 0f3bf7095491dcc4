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

// A column expression that reads the discounts granted on the invoice whose
// number is `invoiceNumberColumn`, qualified by its table ("h.BelegNr",
// "Rechnung_Head.BelegNr": `Zahlungseingang` has a `BelegNr` of its own, the
// payment voucher): their stored texts
// joined by "|" (NULL without any), summed exactly by DiscountsGranted.
QString DiscountsGrantedSql(const QString& invoiceNumberColumn);
platform::Money DiscountsGranted(const QString& discountTexts);

}  // namespace vendrana
