// The one routine that re-totals a document's head from its positions:
// the totals, an invoice's settlement after a changed total, and at the
// till the sale's payments, the cash level and the goods that follow them.
#include "app/documents/position_store.h"

#include "app/base/cash_rows.h"
#include "app/base/sale_goods_rows.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_status_rules.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/sale_payment_rows.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/store_statements.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vendrana::documents {

namespace db = platform::db;
using detail::ErrorOf;
using detail::InsertSql;

namespace {

// A changed total of an invoice on which something was paid or granted
// settles it or opens it again, and takes back what was granted on a total
// it no longer bills (SettlementAfterTotalChange): a payment keeps what it
// paid and grants less, a write-off granting nothing more goes. Its status
// and grants are written before the new total, so that open items and
// dunning see the difference, and the caller says it is open again or
// over-settled. Every road that changes an invoice's total passes here
// (RetotalDocument). False when the head or its payments cannot be read.
bool SettleChangedInvoice(const QString& number, RetotalResult& result, int amountDecimals, int connection)
{
    namespace oi = openitems;
    QString status, paidText, totalText;
    {
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Status, Zahlung, Inklusive FROM Rechnung_Head WHERE BelegNr = ? LIMIT 1"),
            {number});
        if (q.NextRow()) {
            status = q.ColumnText(0);
            paidText = q.ColumnText(1);
            totalText = q.ColumnText(2);
        }
        if (!q.ok())
            return false;
    }
    const oi::StoredSettlementRows stored = oi::ReadSettlementRows(connection, number);
    if (!stored.ok)
        return false;
    const oi::SettlementAfterChange change =
        oi::SettlementAfterTotalChange(status, oi::StoredNumber(totalText), oi::StoredNumber(result.totals.Inklusive),
                                       oi::StoredNumber(paidText), stored.rows, amountDecimals);
    if (!oi::WriteGrants(connection, stored, change.granted, amountDecimals))
        return false;
    if (!change.status.isEmpty()
        && detail::ExecuteOne(connection, QStringLiteral("UPDATE Rechnung_Head SET Status = ? WHERE BelegNr = ?"),
                              {change.status, number})
               != db::RowUpdate::Changed)
        return false;
    result.reopenedWithOpen = change.reopenedOpen;
    result.overSettledBy = change.overSettledBy;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Totals

RetotalResult RetotalDocument(DocumentKind kind, const QString& number, int amountDecimals, int connection,
                              const QString& cashOperator)
{
    const DocumentKindInfo& info = KindInfo(kind);
    RetotalResult result;
    const auto fail = [&](RetotalOutcome outcome) {
        result.outcome = outcome;
        result.error = ErrorOf(connection);
        return false;
    };
    const bool committed = db::RunInTransaction(connection, [&]() {
        std::vector<std::pair<QString, QString>> amounts;
        {
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT Gesamt, Brutto FROM %1 WHERE BelegNr = ?").arg(info.PositionTable()),
                {number});
            while (q.NextRow())
                amounts.emplace_back(q.ColumnText(0), q.ColumnText(1));
            if (!q.ok())
                return fail(RetotalOutcome::ReadFailed);
        }
        result.totals = SumPositionTotals(amounts, amountDecimals);
        // A document beyond the range (stored before the rule) may still
        // shrink towards it: only a change that leaves it beyond and larger
        // than it was is refused.
        if (const std::optional<QString> refusal = DocumentTotalsError(result.totals)) {
            const HeadTotalsRead stored = ReadHeadTotals(kind, number, connection);
            if (!stored.ok)
                return fail(RetotalOutcome::ReadFailed);
            const auto grew = [](const QString& now, const QString& before) {
                const platform::Money was = platform::Money::ReadStored(before);
                return !was.IsValid() || platform::Money::ReadStored(now).Abs() > was.Abs();
            };
            if (DocumentTotalsError({stored.Betrag, stored.Inklusive}) == std::nullopt
                || grew(result.totals.Betrag, stored.Betrag) || grew(result.totals.Inklusive, stored.Inklusive)) {
                result.outcome = RetotalOutcome::TotalOutOfRange;
                result.error = *refusal;
                return false;
            }
        }
        if (kind == DocumentKind::Invoice && !SettleChangedInvoice(number, result, amountDecimals, connection))
            return fail(RetotalOutcome::HeadFailed);
        if (detail::ExecuteOne(connection,
                               QStringLiteral("UPDATE %1 SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?").arg(info.HeadTable()),
                               {result.totals.Betrag, result.totals.Inklusive, number})
            != db::RowUpdate::Changed)
            return fail(RetotalOutcome::HeadFailed);
        // The head as it stands after the writes of this transaction (its
        // change mark moved with them): what the window shows from now on.
        const FingerprintRead head = ReadHeadFingerprint(kind, number, connection);
        if (!head.ok)
            return fail(RetotalOutcome::ReadFailed);
        result.head = head.fingerprint;
        if (kind != DocumentKind::CashSale) {
            result.outcome = RetotalOutcome::Saved;
            return true;
        }

        // The till: the sale's payments follow the gross total, the level
        // the sale's cash part.
        bool ok = true;
        QString paymentKind, user;
        {
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT ZK, Benutzer FROM Barverkauf_Head WHERE BelegNr = ? LIMIT 1"),
                {number});
            if (q.NextRow()) {
                paymentKind = q.ColumnText(0);
                user = cashOperator.isEmpty() ? q.ColumnText(1) : cashOperator;
            }
            if (!q.ok())
                return fail(RetotalOutcome::PaymentReadFailed);
        }
        const QString level = db::QueryValue(
            connection, CashLevelReadSql(), {}, QString(), &ok);
        if (!ok)
            return fail(RetotalOutcome::PaymentReadFailed);
        // A sale paid in parts (cash and card at the till) keeps its rows:
        // the change of the total goes to its cash part, or to its first
        // kind when it has none (a row a head save just wrote for a new
        // payment kind takes it), so the rows sum to the new total and only
        // the cash part moves the level. The rows of past days stay as
        // booked: the change is a row of its own (BookSalePayment).
        const SalePaymentRowsRead rows = ReadSalePaymentRows(number, connection);
        if (!rows.ok)
            return fail(RetotalOutcome::PaymentReadFailed);
        QString newLevel;
        bool paymentWritten = true;
        if (rows.rows.empty()) {
            newLevel = CashLevelAfterRetotal(level, platform::Money(), result.totals.Inklusive, paymentKind, amountDecimals);
            paymentWritten = detail::Execute(connection,
                                             InsertSql(QStringLiteral("Barzahlung"),
                                                       {QStringLiteral("BelegNr"), QStringLiteral("Datum"),
                                                        QStringLiteral("Zahlungsbetrag"), QStringLiteral("Zahlungsart"),
                                                        QStringLiteral("Kassastand"), QStringLiteral("Benutzer"),
                                                        CashRowKindColumn}),
                                             {number, platform::TodayText(), result.totals.Inklusive, paymentKind,
                                              newLevel, user,
                                              CashRowKindDocument});
        } else {
            platform::Money paid;
            for (const SalePaymentRow& row : rows.rows)
                paid += row.amount;
            const auto fresh = std::find_if(rows.rows.begin(), rows.rows.end(),
                                            [](const SalePaymentRow& row) { return row.amountEmpty; });
            const auto cashRow = std::find_if(rows.rows.begin(), rows.rows.end(), [](const SalePaymentRow& row) {
                return IsCashPayment(row.kind);
            });
            const SalePaymentRow& target =
                fresh != rows.rows.end() ? *fresh : cashRow != rows.rows.end() ? *cashRow : rows.rows.front();
            const platform::Money change = platform::Money::ReadStored(result.totals.Inklusive) - paid;
            const platform::Money cashChange = IsCashPayment(target.kind) ? change : platform::Money();
            newLevel = BookedFigureText(platform::Money::ReadStored(level) + cashChange, amountDecimals);
            if (!change.IsZero() || fresh != rows.rows.end())
                paymentWritten = BookSalePayment(number, rows.rows, target.kind, change, user, newLevel, amountDecimals,
                                                 connection);
        }
        if (!paymentWritten)
            return fail(RetotalOutcome::PaymentFailed);
        // A level that does not move is not written: an empty table keeps its
        // empty level instead of a made-up 0. One that would leave the money
        // range is refused as a total beyond it is.
        const bool levelMoves = platform::Money::ReadStored(newLevel) != platform::Money::ReadStored(level);
        if (levelMoves && !DrawerLevelInRange(platform::Money::ReadStored(newLevel))) {
            result.outcome = RetotalOutcome::TotalOutOfRange;
            result.error = LevelOutOfRangeText + QStringLiteral(" Die Änderung wurde nicht gespeichert.");
            return false;
        }
        if (levelMoves && !detail::Execute(connection, CashLevelWriteSql(), {newLevel}))
            return fail(RetotalOutcome::PaymentFailed);
        // The goods follow the payments: what changed is booked today.
        if (!BookSaleGoods(number, platform::TodayText(), user, connection))
            return fail(RetotalOutcome::PaymentFailed);
        result.outcome = RetotalOutcome::Saved;
        return true;
    });
    if (!committed && result.outcome == RetotalOutcome::Saved) {
        result.outcome = RetotalOutcome::HeadFailed;
        result.error = ErrorOf(connection);
    }
    return result;
}

} // namespace vendrana::documents
