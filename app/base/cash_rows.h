#pragma once
// The two kinds of rows that share the payment table `Barzahlung`: the
// payment rows of a cash sale (found by its number in `BelegNr`) and the
// movements of the cash book (a payment in or out, whose booking text is
// kept in `BelegNr`, and a counted cash level). `Buchungsart` tells them
// apart, so that a booking text that equals a receipt number is never taken
// for that receipt's payment.
//
// Rows without a kind (written before the column existed and not yet
// brought up to date by Setup, or imported without it) count as payment
// rows, as they always did; Setup's update gives every old row its kind.
#include <QString>

namespace vendrana {

inline const QString CashRowKindColumn = QStringLiteral("Buchungsart");
// A payment row of a document (the till, the desk's cash sale).
inline const QString CashRowKindDocument = QStringLiteral("Beleg");
// A payment in or out, or a counted cash level, of the cash book.
inline const QString CashRowKindCashBook = QStringLiteral("Kassenbuch");
// A counted cash level: the difference between the counted and the booked
// level. Only this kind is reported and printed as a counted difference; a
// payment in or out whose typed text happens to begin "Kassastand:" stays a
// payment ("Kassenbuch").
inline const QString CashRowKindCountedLevel = QStringLiteral("Kassenzählung");
// A payment row of a cash sale deleted since: it stays in the drawer's
// history on its day (the deletion booked its money out as a row of the
// same kind, on the day of the deletion), and is nobody's payment any more,
// also not of a sale stored later under the same number.
inline const QString CashRowKindDeletedDocument = QStringLiteral("Storno");

// The condition that picks the payment rows of the document whose number is
// bound at `?` (or the numbered parameter `numberParam`, e.g. "?3").
inline QString DocumentPaymentRowsWhere(const QString& numberParam = QStringLiteral("?"))
{
    return QStringLiteral("BelegNr = %1 AND coalesce(%2, '') NOT IN ('%3', '%4', '%5')")
        .arg(numberParam, CashRowKindColumn, CashRowKindCashBook, CashRowKindDeletedDocument, CashRowKindCountedLevel);
}

// A cash sale is paid once it has its payment kind (`ZK` of its head): a
// till receipt keeps it empty until its payment key settles it, so a receipt
// a till left unpaid (a till that went down) is told from every paid sale by
// this condition on the head, the one the desk's list, the till's offer of
// its open receipts and the delete's question share. The till that rings a
// receipt up is kept in the head's `Kasse`.
// `alias` names the head's table in the statement ("h."), empty for none.
inline QString CashSalePaidSql(const QString& alias = QString())
{
    return QStringLiteral("trim(coalesce(%1ZK, '')) <> ''").arg(alias);
}
inline const QString CashSaleTillColumn = QStringLiteral("Kasse");
} // namespace vendrana
