/*
 * Turns typed special prices into their stored text forms, builds the rows that list 5757 shows,
 * and reads and writes the Sonderpreislisten table on the given connection. The reads pass their
 * query's outcome into the result through db::TakeOutcome. The insert looks for an existing row of
 * list and article and writes inside one transaction. The update leaves the comparison with the
 * row the window showed to SaveShownRecord, and copies its outcome into a SpecialPriceWrite.
 */
#include "app/masterdata/special_price_list_store.h"

#include "app/base/field_rules.h"
#include "app/masterdata/code_table_rules.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/db/sql_keys.h"

namespace vendrana::masterdata {

namespace db = platform::db;

SpecialPriceValues StoredSpecialPrice(const QString& price, const QString& discount, const QString& minQty,
                                      int amountDecimals, int qtyDecimals)
{
    // The discount in its column's one stored form ("5" and "5,0" as "5.00"),
    // as the import stores it; an empty one stays empty.
    const QString storedDiscount =
        discount.trimmed().isEmpty()
            ? QString()
            : platform::NormalisedAmountText(WithDecimalPoint(discount),
                                             DecimalsOf(RuleOf("Sonderpreislisten", "Rabatt"), FieldDecimals{}));
    return {platform::NormalisedAmountText(price, amountDecimals), storedDiscount,
            platform::NormalisedAmountText(minQty, qtyDecimals)};
}

QString DiscountCell(const QString& discount)
{
    // An empty discount stays empty, so DiscountFromCell gives it back unchanged: "5.00" becomes
    // "5.00 %" and then "5.00" again.
    return discount.isEmpty() ? discount : discount + QStringLiteral(" %");
}

QString DiscountFromCell(const QString& cell)
{
    // Only a trailing blank plus percent sign is cut, exactly two characters: "5.00 %" gives
    // "5.00", but "5%" stays "5%".
    return cell.endsWith(QStringLiteral(" %")) ? cell.left(cell.size() - 2) : cell;
}

QStringList SpecialPriceListRow(const QString& articleNo, const QString& description,
                                const SpecialPriceValues& values, int qtyDecimals)
{
    QString shownDescription = description;
    // CR and LF each become a blank, so CRLF leaves two blanks and the cell stays on one line.
    shownDescription.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shownDescription.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The price is shown as stored; only the minimum quantity is brought to qtyDecimals here.
    return {articleNo, shownDescription, values.Preis, DiscountCell(values.Rabatt),
            platform::NormalisedAmountText(values.Mindestmenge, qtyDecimals)};
}

SpecialPriceListRows ReadSpecialPriceListRows(const QString& name, int qtyDecimals, int connection)
{
    SpecialPriceListRows result;
    // A left join keeps the special prices of articles deleted since, so
    // that they can still be seen and deleted.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT s.ArtNr, a.Artikelbezeichnung, s.Preis, s.Rabatt, s.Mindestmenge, s.Preisliste "
                       "FROM Sonderpreislisten s LEFT JOIN Artikel a ON a.Artikelnummer = s.ArtNr "
                       "WHERE ") + db::SameKeySql(QStringLiteral("s.Preisliste")) + QStringLiteral(" ORDER BY s.rowid"),
        {name});
    while (q.NextRow()) {
        // The stored name comes from the first row only, and it can differ in form from `name` as
        // far as SameKeySql lets the two match; with no rows it stays empty.
        if (result.rows.empty())
            result.storedName = q.ColumnText(5);
        result.rows.push_back(SpecialPriceListRow(q.ColumnText(0), q.ColumnText(1),
                                                  {q.ColumnText(2), q.ColumnText(3), q.ColumnText(4)}, qtyDecimals));
    }
    db::TakeOutcome(q, result);
    return result;
}

SpecialPriceFind FindSpecialPrice(const QString& name, const QString& articleNo, int connection)
{
    SpecialPriceFind result;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT Preis, Rabatt, Mindestmenge FROM Sonderpreislisten WHERE ")
                                        + db::SameKeySql(QStringLiteral("Preisliste"))
                                        + QStringLiteral(" AND ArtNr = ? ORDER BY rowid LIMIT 1"),
                                    {name, articleNo});
    // ORDER BY rowid LIMIT 1 returns the earliest row if a list holds several for one article.
    if (q.NextRow())
        result.values = SpecialPriceValues{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)};
    // A failed read drops any values, so a caller never sees values with ok false.
    if (!db::TakeOutcome(q, result))
        result.values.reset();
    return result;
}

SpecialPriceWrite InsertSpecialPrice(const QString& name, const QString& articleNo, const SpecialPriceValues& v,
                                     int connection)
{
    SpecialPriceWrite result;
    result.sql = QStringLiteral(
        "INSERT INTO Sonderpreislisten (Preisliste, ArtNr, Preis, Rabatt, Mindestmenge) VALUES (?, ?, ?, ?, ?)");
    // One row per list and article: looked for under the write lock, so that
    // two workstations entering the same price never make two rows.
    const bool committed = db::RunInTransaction(connection, [&] {
        const SpecialPriceFind found = FindSpecialPrice(name, articleNo, connection);
        if (!found.ok) {
            result.error = found.error;
            return false;
        }
        // An existing row is not overwritten; its values go back as savedElsewhere for the window
        // to show.
        if (found.values) {
            result.savedElsewhere = found.values;
            return false;
        }
        if (!db::ExecuteUpdate(connection, result.sql, {name, articleNo, v.Preis, v.Rabatt, v.Mindestmenge})) {
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        return true;
    });
    db::TakeCommit(committed, connection, result);
    // When the row was found, the error TakeCommit may set for the uncommitted transaction is
    // cleared, so the result reports the stored row and no database error.
    if (result.savedElsewhere)
        result.error.clear();
    return result;
}

RecordValues SpecialPriceRecord(const SpecialPriceValues& values)
{
    return {{QStringLiteral("Preis"), values.Preis},
            {QStringLiteral("Rabatt"), values.Rabatt},
            {QStringLiteral("Mindestmenge"), values.Mindestmenge}};
}

SpecialPriceWrite UpdateSpecialPrice(const QString& name, const QString& articleNo, const ShownRecord& shown,
                                     const SpecialPriceValues& v, int connection)
{
    SpecialPriceWrite result;
    // The third member names Preisliste, the column matched by the key rule; ArtNr is compared by
    // its stored number.
    const RecordKey key{{QStringLiteral("Preisliste"), QStringLiteral("ArtNr")}, {name, articleNo},
                        {QStringLiteral("Preisliste")}};
    const ShownRecordWrite write =
        SaveShownRecord(connection, QStringLiteral("Sonderpreislisten"), key, shown, SpecialPriceRecord(v));
    // ok is true only for Written; with Clashing or Gone the stored row and the changed and
    // clashing columns are still passed on.
    result.ok = write.outcome == ShownRecordOutcome::Written;
    result.error = write.error;
    result.sql = write.sql;
    result.shownOutcome = write.outcome;
    result.now = write.now;
    result.changed = write.changed;
    result.clashing = write.clashing;
    return result;
}

} // namespace vendrana::masterdata
