/*
 * Works out, in one read transaction, how much a proposed change to a cash sale moves the till's
 * cash level. It checks the head the window shows, then sums the stored position grosses with one
 * position left out and one amount added. It reads the payment rows, the drawer level and the
 * head's payment kind, then derives the change in one of three ways. Any failed read stores its
 * error in the result and ends the transaction by returning false.
 */
#include "app/documents/cash_sale_change_store.h"

#include "app/base/cash_rows.h"
#include "app/documents/position_rules.h"
#include "app/documents/shown_cash_level.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"

#include <vector>

namespace vendrana::documents {

namespace db = platform::db;
using platform::Money;

CashLevelChangeRead ReadCashLevelChange(const QString& number, const std::optional<HeadFingerprint>& shown,
                                        const QString& removedPosNr, const Money& addedBrutto,
                                        const std::optional<QString>& newPaymentKind,
                                        int connection)
{
    CashLevelChangeRead read;
    // The head's check, positions, payment rows and level of one state of the file.
    const db::ReadTransaction transaction = db::ReadInTransaction(connection, [&] {
        // A ReadFailed answer fails the transaction. Any other answer except Same ends it with
        // nothing else read, so change and level keep their defaults.
        read.head = CheckShownHead(DocumentKind::CashSale, number, shown, &read.error, connection);
        if (read.head == ShownHeadCheck::ReadFailed)
            return false;
        if (read.head != ShownHeadCheck::Same)
            return true;
        // The added gross starts the sum, and an empty removedPosNr keeps every stored position.
        // Example: stored positions 60 and 30, removing the 30 and adding 20, gives a total of 80.
        Money total = addedBrutto;
        {
            db::Query q = db::QueryDatabase(connection,
                                            QStringLiteral("SELECT PosNr, Brutto FROM Barverkauf_Pos WHERE BelegNr = ?"),
                                            {number});
            while (q.NextRow())
                if (removedPosNr.isEmpty() || q.ColumnText(0) != removedPosNr)
                    total += Money::ReadStored(q.ColumnText(1));
            if (!q.ok()) {
                read.error = q.error();
                return false;
            }
        }
        struct PaymentRow {
            QString kind;
            Money amount;
        };
        std::vector<PaymentRow> rows;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart FROM Barzahlung WHERE ") + DocumentPaymentRowsWhere()
                    + QStringLiteral(" ORDER BY rowid"),
                {number});
            while (q.NextRow())
                rows.push_back({q.ColumnText(1), Money::ReadStored(q.ColumnText(0))});
            if (!q.ok()) {
                read.error = q.error();
                return false;
            }
        }
        bool ok = true;
        read.level = ReadDrawerLevel(&ok, connection);
        if (!ok) {
            read.error = db::LastDatabaseError(connection);
            return false;
        }
        const QString kind = db::QueryValue(
            connection, QStringLiteral("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ? LIMIT 1"), {number},
            QString(), &ok);
        if (!ok) {
            read.error = db::LastDatabaseError(connection);
            return false;
        }
        // This branch is taken only when a new kind is given, the stored kind is non-empty and the
        // two differ. Example: total 110, rows card 50 and cash 40, new kind card: change is 0 −
        // 40 = −40; with a new kind of cash it is 110 − 40 = 70.
        if (newPaymentKind && !kind.isEmpty() && *newPaymentKind != kind) {
            Money cashPaid;
            for (const PaymentRow& row : rows)
                if (IsCashPayment(row.kind))
                    cashPaid += row.amount;
            read.change = (IsCashPayment(*newPaymentKind) ? total : Money()) - cashPaid;
            return true;
        }
        if (rows.empty()) {
            read.change = IsCashPayment(kind) ? total : Money();
            return true;
        }
        Money paid;
        const PaymentRow* target = nullptr;
        // Every row counts as paid, cash or not, but the difference reaches the level only when at
        // least one row is cash. Example: total 110, rows card 50 and cash 40: paid 90, change 20;
        // with both rows card, the change is zero.
        for (const PaymentRow& row : rows) {
            paid += row.amount;
            if (!target && IsCashPayment(row.kind))
                target = &row;
        }
        read.change = target ? total - paid : Money();
        return true;
    });
    // A transaction that never began carries its error in the transaction itself, so it is copied
    // into read.error here; ok mirrors the transaction's result.
    if (!transaction.began)
        read.error = transaction.error;
    read.ok = transaction.ok;
    return read;
}

}  // namespace vendrana::documents
