/*
 * Reads and writes document heads: the lookup lists a head window offers, the number counter, a
 * head's presence and totals, and a head's fingerprint (partner, address, date and `Aenderung`),
 * which guards a window's writes against a head changed or deleted elsewhere. SaveNewHead and
 * SaveChangedHead each run in one transaction whose lambda sets the outcome and returns false on
 * any failed step, so every write before that step is rolled back. Both end by reading the head's
 * fingerprint as stored and returning it, for the window's next MayWriteShownHead or
 * CheckShownHead. A cash sale also gets its `Barzahlung` rows and the till's `Kassastand` handled
 * inside the same transaction.
 */
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"

#include "platform/text/money.h"

#include "app/base/cash_rows.h"
#include "app/base/list_sort_keys.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/sale_payment_rows.h"
#include "platform/time/datetime.h"
#include "app/shell/number_counter_store.h"
#include "platform/db/database.h"
#include "platform/db/stored_text.h"
#include "platform/db/sql_keys.h"

namespace vendrana::documents {

namespace db = platform::db;

namespace {

// Collects `column` of every row `sql` returns, in the order the query yields them; TakeOutcome
// carries the query's outcome into the result.
TextListRead ReadColumn(int connection, const QString& sql, const QString& column, const db::Params& params = {})
{
    TextListRead result;
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        result.values << q.ColumnText(column);
    db::TakeOutcome(q, result);
    return result;
}

// Purchase kinds choose their staff by a character of `Berechtigungen` in ReadStaffNames, the
// others by `VK`.
bool IsPurchaseKind(DocumentKind kind)
{
    return kind == DocumentKind::PurchaseOrder || kind == DocumentKind::IncomingInvoice
        || kind == DocumentKind::Inquiry;
}

// The till's level: `Kassastand` of the table's first row; nullopt when the
// table has no row (or the read failed, then `ok` is false).
std::optional<QString> ReadCashLevel(int connection, bool* ok)
{
    *ok = true;
    db::Query q = db::QueryDatabase(connection, CashLevelReadSql());
    if (q.NextRow())
        return q.ColumnText(0);
    *ok = q.ok();
    return std::nullopt;
}

// `cashOperator`: who took the cash, never the head's salesperson; dated
// the day the money is taken.
bool InsertPayment(int connection, const QString& number, const HeadValues& values, const QString& level,
                   const QString& cashOperator)
{
    // `Zahlungsart` is the head's ZK and `Kassastand` is the level text as given (empty when no
    // till level was read); the row is tagged with CashRowKindDocument as `Buchungsart`.
    return db::ExecuteUpdate(connection,
                             QStringLiteral("INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsart, Benutzer, Kassastand, "
                                            "Buchungsart) VALUES (?, ?, ?, ?, ?, ?)"),
                             {number, platform::TodayText(), values.ZK, cashOperator, level, CashRowKindDocument});
}

} // namespace

TextListRead ReadPaymentTermKeys(int connection)
{
    return ReadColumn(connection, QStringLiteral("SELECT ZK FROM Zahlungskonditionen"), QStringLiteral("ZK"));
}

TextListRead ReadDeliveryTermKeys(int connection)
{
    return ReadColumn(connection, QStringLiteral("SELECT LK FROM Lieferkonditionen"), QStringLiteral("LK"));
}

// For a purchase kind a user is listed when the second character of `Berechtigungen` is "1" (for
// example "01"); a text shorter than two characters lists nobody. For every other kind `VK` must
// be exactly "1".
TextListRead ReadStaffNames(DocumentKind kind, int connection)
{
    TextListRead result;
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT Name, VK, Berechtigungen FROM Benutzer"));
    while (q.NextRow()) {
        const bool listed = IsPurchaseKind(kind) ? q.ColumnText(2).mid(1, 1) == QLatin1String("1")
                                                 : q.ColumnText(1) == QLatin1String("1");
        if (listed)
            result.values << q.ColumnText(0);
    }
    db::TakeOutcome(q, result);
    return result;
}

// The kind's counter column from the first `Einstellungen` row; with no row the value stays empty
// while the read still counts as done.
TextRead ReadNumberCounter(DocumentKind kind, int connection)
{
    TextRead result;
    const QString column = KindInfo(kind).CounterColumn();
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(column));
    if (q.NextRow())
        result.value = q.ColumnText(0);
    db::TakeOutcome(q, result);
    return result;
}

// `found` only when a head with exactly this `BelegNr` exists; its ZK comes along, so a caller can
// tell a cash sale with a payment kind from one without.
HeadPresence ReadHeadPresence(DocumentKind kind, const QString& number, int connection)
{
    HeadPresence result;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT ZK FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(kind).HeadTable()), {number});
    if (q.NextRow()) {
        result.found = true;
        result.ZK = q.ColumnText(0);
    }
    db::TakeOutcome(q, result);
    return result;
}

// Betrag and Inklusive as stored text, both left empty when no head has this number.
HeadTotalsRead ReadHeadTotals(DocumentKind kind, const QString& number, int connection)
{
    HeadTotalsRead result;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT Betrag, Inklusive FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(kind).HeadTable()),
        {number});
    if (q.NextRow()) {
        result.Betrag = q.ColumnText(0);
        result.Inklusive = q.ColumnText(1);
    }
    db::TakeOutcome(q, result);
    return result;
}

// The fingerprint a head written with these values will read back as: each text passes through
// StoredText so that it compares equal to ReadHeadFingerprint's; the `Aenderung` part stays at its
// default.
HeadFingerprint WrittenHeadFingerprint(const QString& partnerNo, const QString& address, const QString& date)
{
    return {db::StoredText(partnerNo), db::StoredText(address), db::StoredText(date)};
}

// A NULL `Aenderung` reads as 0. No row leaves no fingerprint with the read still ok; a failed
// read also clears any fingerprint, so a caller never compares against half a read.
FingerprintRead ReadHeadFingerprint(DocumentKind kind, const QString& number, int connection)
{
    const DocumentKindInfo& info = KindInfo(kind);
    FingerprintRead result;
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT %1, Adresse, Datum, coalesce(Aenderung, 0) FROM %2 WHERE BelegNr = ? LIMIT 1")
            .arg(info.PartnerColumn(), info.HeadTable()),
        {number});
    if (q.NextRow())
        result.fingerprint =
            HeadFingerprint{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3).toLongLong()};
    if (!db::TakeOutcome(q, result))
        result.fingerprint.reset();
    return result;
}

// When neither a shown fingerprint nor `stored` is given, nothing is read and the answer is Same.
// `stored` receives the head as read even when nothing was shown. With a shown fingerprint the
// result is Missing (no head now), Same (equal), Changed (the same document edited since) or Other
// (a different document under this number).
ShownHeadCheck CheckShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                              QString* error, int connection, std::optional<HeadFingerprint>* stored)
{
    if (!shown && !stored)
        return ShownHeadCheck::Same;
    const FingerprintRead read = ReadHeadFingerprint(kind, number, connection);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return ShownHeadCheck::ReadFailed;
    }
    if (stored)
        *stored = read.fingerprint;
    if (!shown)
        return ShownHeadCheck::Same;
    if (!read.fingerprint)
        return ShownHeadCheck::Missing;
    if (*read.fingerprint == *shown)
        return ShownHeadCheck::Same;
    const HeadFingerprint& now = *read.fingerprint;
    // Another identity is another document. Heads of an older release share
    // identity 0: for them partner, address and date tell it.
    const bool sameFields = now.partnerNo == shown->partnerNo && now.Adresse == shown->Adresse && now.Datum == shown->Datum;
    // Worked case: shown and stored identity both 0, shown partner "K1", stored partner "K2":
    // sameFields is false, so this is Other, not Changed. With a non-zero identity equal on both
    // sides, it is Changed whatever the fields say.
    if (now.Identity() == shown->Identity() && (now.Identity() != 0 || sameFields))
        return ShownHeadCheck::Changed;
    // Said as the database layer says a row that is gone.
    if (error)
        *error = QString::fromLatin1(db::kNoRowChanged);
    return ShownHeadCheck::Other;
}

// Folds CheckShownHead into the write decision: Missing and Other both become Gone. For Other,
// CheckShownHead has already set the error; for Missing it is set here.
ShownHeadWrite MayWriteShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                                 QString* error, int connection)
{
    switch (CheckShownHead(kind, number, shown, error, connection)) {
    case ShownHeadCheck::Same:
        return ShownHeadWrite::Write;
    case ShownHeadCheck::Missing:
        // The head the window shows was deleted since: nothing of the
        // window's is booked on a document that is no more.
        if (error)
            *error = QString::fromLatin1(db::kNoRowChanged);
        return ShownHeadWrite::Gone;
    case ShownHeadCheck::Changed:
        return ShownHeadWrite::Changed;
    case ShownHeadCheck::Other:
        return ShownHeadWrite::Gone;
    case ShownHeadCheck::ReadFailed:
        // ReadFailed falls out of the switch to the single return below.
        break;
    }
    return ShownHeadWrite::ReadFailed;
}

// Raises the kind's counter to the leading integer of `number` in its own transaction. The error
// is RaiseNumberCounter's own text, or the database's last error when that text is empty.
bool KeepNumberUsed(DocumentKind kind, const QString& number, QString* error, int connection)
{
    QString failure;
    const bool committed = db::RunInTransaction(
        connection, [&]() { return RaiseNumberCounter(connection, kind, LeadingInteger(number), &failure); });
    if (!committed && error)
        *error = failure.isEmpty() ? db::LastDatabaseError(connection) : failure;
    return committed;
}

// The column and parameter lists are built before the transaction; parameter 0 is a placeholder
// for the number, which is only decided inside the transaction against the counter and the highest
// number issued, as both stand now.
HeadSave SaveNewHead(DocumentKind kind, const QString& typedNumber, const QString& windowCounter,
                     const HeadValues& values, int connection)
{
    const DocumentKindInfo& info = KindInfo(kind);
    const QString table = info.HeadTable();
    const QString counter = info.CounterColumn();
    QStringList columns{QStringLiteral("BelegNr"), QStringLiteral("Datum"), info.PartnerColumn(),
                        QStringLiteral("Adresse"), QStringLiteral("LK"), QStringLiteral("ZK"),
                        QStringLiteral("Status"), QStringLiteral("Lieferadresse"), QStringLiteral("Benutzer")};
    QStringList params{QString(), values.Datum, values.partnerNo, values.Adresse, values.LK, values.ZK,
                       DocumentStatusText(DocumentStatus::Open), values.Lieferadresse, values.Benutzer};
    // Only an incoming invoice carries the supplier's delivery note and invoice references on its
    // head.
    if (kind == DocumentKind::IncomingInvoice) {
        columns << QStringLiteral("Lieferschein") << QStringLiteral("Rechnung");
        params << values.Lieferschein << values.Rechnung;
    }
    if (HeadHasColumn(kind, u"Projekt")) {
        columns << QStringLiteral("Projekt");
        params << values.Projekt;
    }
    // A cash sale names its till only when one was given; otherwise the column is left to the
    // table.
    if (kind == DocumentKind::CashSale && !values.till.isEmpty()) {
        columns << QStringLiteral("Kasse");
        params << values.till;
    }
    // One placeholder per column, so the marks always match `params` in count and order.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    HeadSave result;
    const bool committed = db::RunInTransaction(connection, [&]() {
        bool ok = true;
        const QString stored = db::QueryValue(
            connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(counter), {}, QString(), &ok);
        if (!ok) {
            result.outcome = HeadSaveOutcome::ReadFailed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        // HighestIssuedNumber fills `result.error` itself; nullopt ends the save as a failed read.
        const std::optional<qint64> issued = HighestIssuedNumber(connection, kind, &result.error);
        if (!issued) {
            result.outcome = HeadSaveOutcome::ReadFailed;
            return false;
        }
        const NumberDecision decision = DecideDocumentNumber(typedNumber, windowCounter, stored, *issued);
        if (decision.outcome == NumberDecision::Outcome::NoNumber) {
            result.outcome = HeadSaveOutcome::NoNumber;
            return false;
        }
        result.number = decision.number;
        // The counter's own next number may stand past the highest counter;
        // a number typed (or numbering by hand) may not.
        const bool byCounter =
            decision.writeCounter && decision.number == QString::number(NextCounterNumber(stored, *issued));
        const std::optional<NumberRefusal> refused =
            RefusedNumber(connection, kind, decision.number, *issued, byCounter, &ok, &result.error);
        if (!ok) {
            result.outcome = HeadSaveOutcome::ReadFailed;
            return false;
        }
        if (refused) {
            result.outcome = HeadSaveOutcome::NumberTaken;
            result.refusal = *refused;
            return false;
        }
        // The counter only ever rises: a number typed below it (after a
        // "taken" refusal, or a gap filled by hand) leaves it where it
        // stands, so that the numbers above stay given.
        const std::optional<QString> raised
            = decision.writeCounter ? CounterRaisedTo(stored, LeadingInteger(decision.number)) : std::nullopt;
        // With a typed number at or below the counter, CounterRaisedTo gives nullopt and the
        // counter is not written at all.
        if (raised) {
            // A settings table without its row would never count on.
            if (!db::ExecuteUpdate(connection, QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(counter),
                                   {*raised})
                || db::ChangedRows(connection) == 0) {
                result.outcome = HeadSaveOutcome::CounterFailed;
                result.error = db::LastDatabaseError(connection);
                // An update that changed no row reports no database error, so kNoRowChanged stands
                // in as the message.
                if (result.error.isEmpty())
                    result.error = QString::fromLatin1(db::kNoRowChanged);
                return false;
            }
        }
        // The decided number replaces the placeholder at parameter 0, matching `BelegNr`, the
        // first column.
        params[0] = decision.number;
        if (!db::ExecuteUpdate(connection, insertSql, params)) {
            result.outcome = HeadSaveOutcome::InsertFailed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        // Sort keys are filled in the same transaction as the insert, so a failure there rolls the
        // new head back too.
        if (!FillListSortKeys(connection, table, &result.error)) {
            result.outcome = HeadSaveOutcome::InsertFailed;
            return false;
        }
        // A new cash sale gets a payment row at the till's present level; a missing till row gives
        // an empty `Kassastand` rather than a failure, while a failed level read does fail.
        if (kind == DocumentKind::CashSale) {
            bool levelOk = true;
            const std::optional<QString> level = ReadCashLevel(connection, &levelOk);
            if (!levelOk || !InsertPayment(connection, decision.number, values, level.value_or(QString()), values.cashOperator)) {
                result.outcome = HeadSaveOutcome::PaymentFailed;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
        }
        // The head as stored, for the window's later writes.
        const FingerprintRead written = ReadHeadFingerprint(kind, decision.number, connection);
        if (!written.ok) {
            result.outcome = HeadSaveOutcome::InsertFailed;
            result.error = written.error;
            return false;
        }
        result.fingerprint = written.fingerprint;
        result.outcome = HeadSaveOutcome::Saved;
        return true;
    });
    // The lambda returned true but the commit failed: the outcome is still Saved here, so it
    // becomes InsertFailed with the commit's error.
    if (!committed && result.outcome == HeadSaveOutcome::Saved) {
        result.outcome = HeadSaveOutcome::InsertFailed;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

// The order of steps matters. The shown head and the shown cash level are checked first, then the
// head is updated. A changed payment kind rebooks the sale's payments, RetotalDocument puts the
// amounts and the till level back, and the payout right is judged last. Any refusal rolls back all
// of it.
HeadChange SaveChangedHead(DocumentKind kind, const QString& number, const HeadValues& values, int amountDecimals,
                           const std::optional<HeadFingerprint>& shown,
                           const std::optional<platform::Money>& shownCashLevel, int connection)
{
    const DocumentKindInfo& info = KindInfo(kind);
    QStringList sets{QStringLiteral("Datum = ?"), info.PartnerColumn() + QStringLiteral(" = ?"),
                     QStringLiteral("Adresse = ?"), QStringLiteral("LK = ?"), QStringLiteral("ZK = ?"),
                     QStringLiteral("Benutzer = ?")};
    QStringList params{values.Datum, values.partnerNo, values.Adresse, values.LK, values.ZK, values.Benutzer};
    if (kind == DocumentKind::IncomingInvoice) {
        sets << QStringLiteral("Lieferschein = ?") << QStringLiteral("Rechnung = ?");
        params << values.Lieferschein << values.Rechnung;
    }
    if (HeadHasColumn(kind, u"Projekt")) {
        sets << QStringLiteral("Projekt = ?");
        params << values.Projekt;
    }
    // The number is appended last, to match the WHERE placeholder after the SET list.
    params << number;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE BelegNr = ?")
                            .arg(info.HeadTable(), sets.join(QStringLiteral(", ")));

    HeadChange result;
    const bool committed = db::RunInTransaction(connection, [&]() {
        switch (MayWriteShownHead(kind, number, shown, &result.error, connection)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            result.outcome = HeadChangeOutcome::HeadChanged;
            return false;
        case ShownHeadWrite::Gone:
            result.outcome = HeadChangeOutcome::HeadMissing;
            return false;
        case ShownHeadWrite::ReadFailed:
            result.outcome = HeadChangeOutcome::ReadFailed;
            return false;
        }
        const ShownCashLevel level = CheckShownCashLevel(shownCashLevel, amountDecimals, connection);
        switch (level.check) {
        case ShownCashLevelCheck::Same:
            break;
        case ShownCashLevelCheck::Moved:
            result.outcome = HeadChangeOutcome::CashLevelMoved;
            return false;
        case ShownCashLevelCheck::ReadFailed:
            result.outcome = HeadChangeOutcome::PaymentReadFailed;
            result.error = level.error;
            return false;
        }
        // A receipt the till settled in two payment kinds keeps its rows
        // while its payment kind stays: only a new kind replaces them by one.
        bool paymentKindKept = false;
        if (kind == DocumentKind::CashSale) {
            bool read = true;
            const QString storedKind = db::QueryValue(
                connection, QStringLiteral("SELECT ZK FROM %1 WHERE BelegNr = ?").arg(info.HeadTable()), {number},
                QString(), &read);
            if (!read) {
                result.outcome = HeadChangeOutcome::PaymentReadFailed;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            // Worked case: stored ZK "A", new ZK "A": kept, no rows touched. Stored "A", new "B":
            // every payment is paid back and taken anew. Stored empty: kept, whatever ZK the desk
            // chose.
            paymentKindKept = !storedKind.isEmpty() && storedKind == values.ZK;
            // A receipt the till has not settled (no payment kind yet) stays
            // unpaid whatever the desk does: only the till's payment takes
            // its money, so neither a kind nor a payment row comes from here.
            if (storedKind.isEmpty()) {
                // Parameter 4 is the ZK value, so the update writes an empty payment kind again
                // instead of the one the desk chose.
                params[4] = QString();
                paymentKindKept = true;
                result.paymentKindNotTaken = true;
            }
        }
        // Exactly one row must change; none means the head went missing after the check above.
        switch (db::ExecuteUpdateOfOneRow(connection, sql, params)) {
        case db::RowUpdate::Changed:
            break;
        case db::RowUpdate::NoRowChanged:
            result.outcome = HeadChangeOutcome::HeadMissing;
            result.error = db::LastDatabaseError(connection);
            return false;
        case db::RowUpdate::Failed:
            result.outcome = HeadChangeOutcome::UpdateFailed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        if (!FillListSortKeys(connection, info.HeadTable(), &result.error)) {
            result.outcome = HeadChangeOutcome::UpdateFailed;
            return false;
        }
        // The cash rows keep who took their money and the day they took it:
        // a new salesperson or date on the head changes nobody's takings and
        // no day's cash. A new payment kind pays the sale's payments back by
        // kind and takes them anew in the new kind, each a row of its own on
        // the day of the change (BookSalePayment), so that a day already
        // reported stays as it was.
        if (kind == DocumentKind::CashSale && !paymentKindKept) {
            // Sets the outcome and returns false, so `return paymentFailed()` rolls the
            // transaction back.
            const auto paymentFailed = [&] {
                result.outcome = HeadChangeOutcome::PaymentFailed;
                result.error = db::LastDatabaseError(connection);
                return false;
            };
            SalePaymentRowsRead rows = ReadSalePaymentRows(number, connection);
            bool levelOk = rows.ok;
            const std::optional<QString> level = levelOk ? ReadCashLevel(connection, &levelOk) : std::nullopt;
            if (!levelOk) {
                result.outcome = HeadChangeOutcome::PaymentReadFailed;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            platform::Money newLevel = platform::Money::ReadStored(level.value_or(QString()));
            // Worked case: paid 30 in cash and 20 by card, till at 500. The cash kind lowers the
            // level to 470 and books -30 with level text 470; the card kind leaves 470 and books
            // -20. The rows are read again after each booking, so the next one sees it.
            for (const KindSum& paid : SalePaymentsByKind(rows.rows)) {
                if (IsCashPayment(paid.kind))
                    newLevel -= paid.amount;
                if (!BookSalePayment(number, rows.rows, paid.kind, -paid.amount, values.cashOperator,
                                     BookedFigureText(newLevel, amountDecimals), amountDecimals, connection))
                    return paymentFailed();
                rows = ReadSalePaymentRows(number, connection);
                if (!rows.ok)
                    return paymentFailed();
            }
            // The level is written only when a till row exists; without one there is nothing to
            // update.
            if (level && !db::ExecuteUpdate(connection, CashLevelWriteSql(), {BookedFigureText(newLevel, amountDecimals)}))
                return paymentFailed();
            // The new payment row in the new kind carries the lowered level, or no level when the
            // till has no row.
            if (!InsertPayment(connection, number, values, level ? BookedFigureText(newLevel, amountDecimals) : QString(),
                               values.cashOperator))
                return paymentFailed();
        }
        // The payment row written anew has no amount yet and the level lost
        // the sale's cash part: the totals put both back in the same
        // transaction, so a failure between them cannot leave the till short.
        const RetotalResult totals = RetotalDocument(kind, number, amountDecimals, connection, values.cashOperator);
        if (!totals.ok()) {
            result.outcome = totals.outcome == RetotalOutcome::TotalOutOfRange ? HeadChangeOutcome::FiguresRefused
                             : totals.outcome == RetotalOutcome::HeadFailed || totals.outcome == RetotalOutcome::ReadFailed
                                 ? HeadChangeOutcome::UpdateFailed
                                 : HeadChangeOutcome::PaymentFailed;
            result.error = totals.error;
            return false;
        }
        // Cash paid out of a paid sale (another payment kind than cash) needs
        // the right to void as stored now.
        const PayoutRight payout = CheckPayoutRight(shownCashLevel, amountDecimals, connection);
        if (payout.check != PayoutRightCheck::Allowed) {
            result.outcome = payout.check == PayoutRightCheck::Refused ? HeadChangeOutcome::VoidRefused
                                                                       : HeadChangeOutcome::PaymentReadFailed;
            result.error = payout.error;
            return false;
        }
        // Totals and fingerprint are returned as now stored, for the window's display and its next
        // write.
        result.Betrag = totals.totals.Betrag;
        result.Inklusive = totals.totals.Inklusive;
        const FingerprintRead stored = ReadHeadFingerprint(kind, number, connection);
        if (!stored.ok) {
            result.outcome = HeadChangeOutcome::UpdateFailed;
            result.error = stored.error;
            return false;
        }
        result.fingerprint = stored.fingerprint;
        result.outcome = HeadChangeOutcome::Saved;
        return true;
    });
    // As in SaveNewHead: a lambda that succeeded but a commit that failed is reported as
    // UpdateFailed.
    if (!committed && result.outcome == HeadChangeOutcome::Saved) {
        result.outcome = HeadChangeOutcome::UpdateFailed;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

// Each stored `PosNr` of the document's positions, in the order the query returns them.
TextListRead ReadPositionNumbers(DocumentKind kind, const QString& number, int connection)
{
    return ReadColumn(connection,
                      QStringLiteral("SELECT PosNr FROM %1 WHERE BelegNr = ?").arg(KindInfo(kind).PositionTable()),
                      QStringLiteral("PosNr"), {number});
}

// Among the rows SameKeySql matches, `LK <> ?` sorts a row equal to `lk` exactly before the
// others, and rowid breaks ties. No match leaves the amount and VAT rate empty.
DeliveryCharge ReadDeliveryCharge(const QString& lk, int connection)
{
    DeliveryCharge result;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT Lieferpauschale, Mwst FROM Lieferkonditionen WHERE ") + db::SameKeySql(QStringLiteral("LK"))
                        + QStringLiteral(" ORDER BY LK <> ?, rowid LIMIT 1"),
        {lk, lk});
    if (q.NextRow()) {
        result.amount = q.ColumnText(0);
        result.vatRate = q.ColumnText(1);
    }
    db::TakeOutcome(q, result);
    return result;
}

// Every place named for the article, each with its `Lagerstand_U` as stored text; an article with
// no places gives an empty list.
StoragePlaceRead ReadStoragePlaces(const QString& articleNo, int connection)
{
    StoragePlaceRead result;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ?"),
        {articleNo});
    while (q.NextRow())
        result.places.push_back({q.ColumnText(0), q.ColumnText(1)});
    db::TakeOutcome(q, result);
    return result;
}

} // namespace vendrana::documents
