#pragma once
// The goods a paid cash sale sold, kept by their day: the goods sections of
// the cash reports (product groups, VAT rates, operators) read these rows by
// their date, as the cash sections read the payment rows. A sale's positions
// have no day of their own: a quantity raised or a sale deleted on a later
// day would otherwise change the goods already reported for the sale's day.
//
// Every write that changes a paid sale's positions, makes a sale paid, or
// deletes one books the difference between the sale's positions now and the
// goods rows booked for it so far, dated the day of the change and naming
// who changed it. A row of that same day, user and goods takes a further
// change; rows of past days stay as booked. A sale without any goods row
// (written by the previous release) is reported from its positions at its
// head's date, as before.
#include <QString>

namespace vendrana {

inline const QString SaleGoodsTable = QStringLiteral("Barverkauf_Waren");
// `Art` of a goods row: the kind of the positions (0 sale, 1 "STORNO",
// 2 "RETOUR", as the reports tell them by the position's text), or a row
// that only counts the receipt (`Belege` +1 when the sale is first paid,
// -1 when it is deleted).
inline const QString SaleGoodsReceiptOnly = QStringLiteral("3");
// The kind of a position by its text, spelled in SQL over `textColumn`.
inline QString PositionKindSql(const QString& textColumn)
{
    return QStringLiteral("CASE substr(%1, 1, 6) WHEN 'STORNO' THEN '1' WHEN 'RETOUR' THEN '2' ELSE '0' END")
        .arg(textColumn);
}

// Books the goods of cash sale `number` as they stand now against its goods
// rows, dated `datum`, by `user`, inside the caller's transaction. A sale
// that is not stored (deleted) or not paid stands with no goods. False when
// a read or write failed.
bool BookSaleGoods(const QString& number, const QString& datum, const QString& user, int connection);

} // namespace vendrana
