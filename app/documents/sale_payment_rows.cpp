/*
 * Reads, sums and books the Barzahlung rows of one cash sale. ReadSalePaymentRows gives the rows
 * in rowid order; SalePaymentsByKind sums them per kind, and BookSalePayment looks at the last
 * one. The rows passed to BookSalePayment must come from that read, because its update targets the
 * last row's rowid. Deleting a sale only relabels the kind column of its rows and leaves their
 * amounts and days in place.
 */
#include "app/documents/sale_payment_rows.h"

#include "app/base/cash_rows.h"
#include "app/base/keys.h"
#include "app/documents/shown_cash_level.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"

#include <algorithm>

namespace vendrana::documents {

namespace db = platform::db;
using platform::Money;

SalePaymentRowsRead ReadSalePaymentRows(const QString& number, int connection)
{
    SalePaymentRowsRead read;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT rowid, Zahlungsbetrag, Zahlungsart, Datum, Benutzer FROM "
                                                   "Barzahlung WHERE ")
                                        + DocumentPaymentRowsWhere() + QStringLiteral(" ORDER BY rowid"),
                                    {number});
    while (q.NextRow()) {
        const QString amount = q.ColumnText(1);
        // A blank amount is flagged apart from its value, so BookSalePayment can fill a row that
        // was written without an amount.
        read.rows.push_back({q.ColumnText(0), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                             amount.trimmed().isEmpty(), Money::ReadStored(amount)});
    }
    read.ok = q.ok();
    return read;
}

std::vector<KindSum> SalePaymentsByKind(const std::vector<SalePaymentRow>& rows)
{
    std::vector<KindSum> sums;
    for (const SalePaymentRow& row : rows) {
        // Kinds are matched by the key rule, so each sum keeps the spelling of its kind's first
        // row. For example, cash 10, card 5, cash -10 leaves only card 5 once the zero cash sum is
        // erased.
        auto sum = std::find_if(sums.begin(), sums.end(), [&](const KindSum& s) { return SameKey(s.kind, row.kind); });
        if (sum == sums.end())
            sums.push_back({row.kind, row.amount});
        else
            sum->amount += row.amount;
    }
    std::erase_if(sums, [](const KindSum& s) { return s.amount.IsZero(); });
    return sums;
}

bool BookSalePayment(const QString& number, const std::vector<SalePaymentRow>& rows, const QString& kind,
                     const Money& amount, const QString& user, const QString& level, int decimals, int connection,
                     bool ownRow)
{
    const QString today = platform::TodayText();
    // Only the last row may take the booking; an earlier row of the same kind stays as booked.
    if (!rows.empty() && !ownRow) {
        const SalePaymentRow& last = rows.back();
        if (last.amountEmpty
            || (SameKey(last.kind, kind) && last.datum.trimmed() == today && last.user == user))
            return db::ExecuteUpdate(connection, QStringLiteral("UPDATE Barzahlung SET Zahlungsbetrag = ? WHERE rowid = ?"),
                                     {BookedFigureText(last.amount + amount, decimals), last.rowid});
    }
    return db::ExecuteUpdate(connection,
                             QStringLiteral("INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, "
                                            "Benutzer, Kassastand, %1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                 .arg(CashRowKindColumn),
                             {number, today, BookedFigureText(amount, decimals), kind, user, level, CashRowKindDocument});
}

bool SetSalePaymentRowsDeleted(const QString& number, int connection)
{
    // The kind value binds first, so the number is named ?2 for the where clause.
    return db::ExecuteUpdate(connection,
                             QStringLiteral("UPDATE Barzahlung SET %1 = ? WHERE ").arg(CashRowKindColumn)
                                 + DocumentPaymentRowsWhere(QStringLiteral("?2")),
                             {CashRowKindDeletedDocument, number});
}

}  // namespace vendrana::documents
