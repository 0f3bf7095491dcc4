/*
 * Reads invoices with their payment terms and granted discounts, books payments and dunning
 * levels, and reads the dunning settings, an invoice address, print labels and company data.
 * ReadRows turns each row of kInvoiceSelect into an InvoiceWithTerms. StorePayments books all
 * payments in one transaction: it reads each head again, refuses it when it no longer matches what
 * the window showed, settles it with SettleBookedPayment, rewrites the earlier grants, then
 * updates the head and adds a payment row. FailedFor and Settle fill the outcome that payments and
 * dunning levels share. RecheckDunningRows reads each ticked invoice again before a letter is
 * printed.
 */
#include "app/documents/openitems/open_items_store.h"

#include "app/base/open_amount.h"
#include "app/documents/document_status_rules.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/store_statements.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

#include <algorithm>

namespace vendrana::documents::openitems {

namespace db = platform::db;

namespace {

// The terms row is found by its key; with a file whose `ZK` index is not
// unique the first row counts, so an invoice is never listed twice.
// The discounts granted on each invoice come along (InvoiceOpenAmount).
const QString kInvoiceSelect =
    QStringLiteral("SELECT h.BelegNr, h.Kundennummer, h.Datum, h.Adresse, h.Status, h.Inklusive, h.Zahlung, h.Mahnstufe, "
                   "h.ZK, z.Skontotage, z.Skonto, z.Nettotage, ")
    + DiscountsGrantedSql(QStringLiteral("h.BelegNr"))
    + QStringLiteral(" FROM Rechnung_Head h LEFT JOIN Zahlungskonditionen z "
                     "ON z.rowid = (SELECT rowid FROM Zahlungskonditionen WHERE ")
    + platform::db::KeyRuleSql(QStringLiteral("ZK")) + QStringLiteral(" = ") + platform::db::KeyRuleSql(QStringLiteral("h.ZK"))
    + QStringLiteral(" ORDER BY rowid LIMIT 1) ");

// A statement of a booking run failed: the outcome names the invoice, the
// database's error and the statement. (Payments and dunning levels share it.)
template <class Outcome>
bool FailedFor(Outcome& outcome, int conn, const QString& invoice, const QString& sql)
{
    // Records the invoice, the connection's error and the statement, then returns false so a
    // caller can end the transaction's lambda with `return FailedFor(...)`.
    outcome.failedInvoice = invoice;
    outcome.error = db::LastDatabaseError(conn);
    outcome.sql = sql;
    return false;
}

// After the transaction: a run whose statements all went through but whose
// COMMIT failed names the COMMIT.
template <class Outcome>
void Settle(Outcome& outcome, int conn, bool committed)
{
    // Only a run with no statement error gets the COMMIT named; a failed statement keeps its own
    // sql in the outcome.
    if (!committed && outcome.error.isEmpty())
        outcome.sql = QStringLiteral("COMMIT");
    db::TakeCommit(committed, conn, outcome);
}

// Column indexes follow kInvoiceSelect: 0 to 11 are head and terms fields, and 12 is the
// DiscountsGrantedSql result stored in Skontiert. When TakeOutcome reports a failed query, the
// rows read so far are dropped, so a caller never works on part of a result.
InvoiceRows ReadRows(int conn, const QString& where, const QStringList& params)
{
    InvoiceRows result;
    db::Query q = db::QueryDatabase(conn, kInvoiceSelect + where, params);
    while (q.NextRow()) {
        InvoiceWithTerms r;
        r.BelegNr = q.ColumnText(0);
        r.Kundennummer = q.ColumnText(1);
        r.Datum = q.ColumnText(2);
        r.Adresse = q.ColumnText(3);
        r.Status = q.ColumnText(4);
        r.Inklusive = q.ColumnText(5);
        r.Zahlung = q.ColumnText(6);
        r.Mahnstufe = q.ColumnText(7);
        r.ZK = q.ColumnText(8);
        r.Skontotage = q.ColumnText(9);
        r.Skonto = q.ColumnText(10);
        r.Nettotage = q.ColumnText(11);
        r.Skontiert = q.ColumnText(12);
        result.rows.push_back(std::move(r));
    }
    if (!db::TakeOutcome(q, result))
        result.rows.clear();
    return result;
}

}  // namespace

// Ordered by rowid, so invoices come in the order they were stored.
InvoiceRows ReadInvoicesOfCustomer(int conn, const QString& customerNo)
{
    return ReadRows(conn, QStringLiteral("WHERE h.Kundennummer = ? ORDER BY h.rowid"), {customerNo});
}

// LIMIT 1 with ORDER BY rowid: when two heads share a number, the first one stored is returned.
InvoiceRows ReadInvoice(int conn, const QString& invoiceNo)
{
    return ReadRows(conn, QStringLiteral("WHERE h.BelegNr = ? ORDER BY h.rowid LIMIT 1"), {invoiceNo});
}

// An empty customer number lists the open invoices of every customer, grouped by customer and in
// stored order within each.
InvoiceRows ReadOpenInvoicesByCustomer(int conn, const QString& customerNo)
{
    if (customerNo.isEmpty())
        return ReadRows(conn, QStringLiteral("WHERE h.Status = ? ORDER BY h.Kundennummer, h.rowid"), {StatusOpen});
    return ReadRows(conn, QStringLiteral("WHERE h.Status = ? AND h.Kundennummer = ? ORDER BY h.rowid"),
                    {StatusOpen, customerNo});
}

// Rows come in rowid order, which is the booking order GrantsLeftByPayments expects for `granted`.
// `ok` is set only after the loop, so a read that failed midway reports false.
StoredSettlementRows ReadSettlementRows(int conn, const QString& invoiceNo)
{
    StoredSettlementRows stored;
    db::Query q = db::QueryDatabase(conn,
                                    QStringLiteral("SELECT rowid, BelegNr, Zahlungsbetrag, Skonto FROM Zahlungseingang "
                                                   "WHERE RechnungNr = ? ORDER BY rowid"),
                                    {invoiceNo});
    while (q.NextRow()) {
        const Money payment = StoredNumber(q.ColumnText(2));
        stored.rowids.push_back(q.ColumnText(0));
        // A write-off is a row under the write-off voucher with a payment of 0, so its grant is
        // all it holds.
        stored.writeOffs.push_back(q.ColumnText(1) == QLatin1String(kWriteOffVoucher) && payment.IsZero());
        stored.rows.push_back({payment, StoredNumber(q.ColumnText(3))});
    }
    stored.ok = q.ok();
    return stored;
}

// Pairs stored rows with the new grants by index, up to the shorter list. Unchanged grants are
// skipped, and any statement that does not change its row stops the run with false.
bool WriteGrants(int conn, const StoredSettlementRows& stored, const std::vector<Money>& granted, int decimals)
{
    for (std::size_t i = 0; i < stored.rows.size() && i < granted.size(); ++i) {
        if (granted[i] == stored.rows[i].granted)
            continue;
        // A write-off whose grant fell to 0 holds nothing, so its row is deleted rather than kept
        // at 0.
        const bool gone = stored.writeOffs[i] && granted[i].IsZero();
        if (detail::ExecuteOne(conn,
                               gone ? QStringLiteral("DELETE FROM Zahlungseingang WHERE rowid = ?")
                                    : QStringLiteral("UPDATE Zahlungseingang SET Skonto = ? WHERE rowid = ?"),
                               gone ? QStringList{stored.rowids[i]}
                                    : QStringList{BookedFigureText(granted[i], decimals), stored.rowids[i]})
            != db::RowUpdate::Changed)
            return false;
    }
    return true;
}

// Books every payment or none. Each booking is checked against the head as it stands under the
// write lock before anything is written for it.
BookingOutcome StorePayments(int conn, const std::vector<PaymentBooking>& bookings, const QString& voucherNo,
                             const QString& paymentDate, int decimals)
{
    BookingOutcome outcome;
    const QString read = QStringLiteral("SELECT Inklusive, Zahlung, Status, ")
                         + DiscountsGrantedSql(QStringLiteral("Rechnung_Head.BelegNr"))
                         + QStringLiteral(" FROM Rechnung_Head WHERE BelegNr = ?");
    // The row is written only while it still holds what was read under the
    // write lock, compared as the program reads it: a head the program
    // inserted leaves Zahlung NULL, which reads as an empty text.
    const QString update = QStringLiteral(
        "UPDATE Rechnung_Head SET Zahlung = ?, Status = ? "
        "WHERE BelegNr = ? AND IFNULL(Zahlung, '') = ? AND IFNULL(Status, '') = ?");
    const QString insert = QStringLiteral(
        "INSERT INTO Zahlungseingang (BelegNr, Datum, RechnungNr, Zahlungsbetrag, Skonto) VALUES (?, ?, ?, ?, ?)");
    // Every check and write below runs in this one transaction. A false return from the lambda
    // ends the run with no COMMIT.
    const bool committed = db::RunInTransaction(conn, [&] {
        // The right is checked inside the transaction. rightWithdrawn is set only when reading the
        // right raised no error, so a failed read is not reported as a withdrawn right.
        if (!users::ActingUserHoldsStoredRight(UserRight::RightOpenItems, &outcome.error)) {
            outcome.rightWithdrawn = outcome.error.isEmpty();
            return false;
        }
        for (const PaymentBooking& b : bookings) {
            QString inklusive, zahlung, status, discounts;
            bool found = false;
            {
                // The block closes the query before the settlement rows are read and the head is
                // written.
                db::Query q = db::QueryDatabase(conn, read, {b.invoice});
                if (q.NextRow()) {
                    found = true;
                    inklusive = q.ColumnText(0);
                    zahlung = q.ColumnText(1);
                    status = q.ColumnText(2);
                    discounts = q.ColumnText(3);
                }
                if (!q.ok())
                    return FailedFor(outcome, conn, b.invoice, read);
            }
            // No head under that number: the run stops as if the update had changed no row.
            if (!found) {
                outcome.invoiceGone = true;
                outcome.failedInvoice = b.invoice;
                outcome.error = QString::fromLatin1(db::kNoRowChanged);
                outcome.sql = update;
                return false;
            }
            // What the window showed must still hold: the invoice open and
            // its open amount unchanged. Otherwise another workstation
            // booked it meanwhile, and this booking would pay it twice.
            const Money open = InvoiceOpenAmount(inklusive, zahlung, discounts, decimals);
            if (status != StatusOpen || open != RoundTo(b.shownOpen, decimals)) {
                outcome.changedMeanwhile = true;
                // settledNow tells a payment from a total change. Example: the window showed open
                // 100 with 0 settled. If another workstation booked 40, open is 60 and settledNow
                // is 40, so paidMeanwhile is true. If only the total rose to 120, open is 120 and
                // settledNow is 0, so it is false.
                const Money settledNow = RoundTo(StoredNumber(inklusive) - open, decimals);
                outcome.paidMeanwhile =
                    !b.shownSettled.IsValid() || settledNow != RoundTo(b.shownSettled, decimals);
                outcome.failedInvoice = b.invoice;
                return false;
            }
            const Money payment = RoundTo(b.payment, decimals);
            // A payment against the sign of what is open (-5 on an invoice
            // still owed) is no payment, whichever road it came by.
            if (PaysAgainstOpen(payment, open, decimals)) {
                outcome.againstOpen = true;
                outcome.failedInvoice = b.invoice;
                outcome.refusedPayment = payment;
                outcome.openAmount = open;
                return false;
            }
            // What was paid stays the sum of the payments: every decimal an
            // earlier payment brought (booked while more decimals were set)
            // is kept.
            const Money paid = StoredNumber(zahlung) + payment;
            // Settled once payments and discounts leave nothing open; paid
            // beyond, it stays open with the customer's credit, after the
            // grants made earlier (a discount on the invoice before a line
            // was added) are taken back: they settle nothing more. A
            // payment that leaves a rest records no discount. The frame
            // showed the rest by the same rule.
            const Money total = StoredNumber(inklusive);
            const StoredSettlementRows stored = ReadSettlementRows(conn, b.invoice);
            if (!stored.ok)
                return FailedFor(outcome, conn, b.invoice, read);
            // The standing holds Zahlung as it was before this payment and the grants of every
            // earlier payment row in booking order.
            InvoiceStanding standing{total, StoredNumber(zahlung), {}};
            for (const SettlementRow& row : stored.rows)
                standing.granted.push_back(row.granted);
            const BookedSettlement settled = SettleBookedPayment(standing, payment, b.discount, decimals);
            const Money discount = settled.discount;
            const Money rest = settled.rest;
            // Earlier grants are rewritten before the head, so a failure here leaves the head
            // untouched within the run.
            if (!WriteGrants(conn, stored, settled.granted, decimals))
                return FailedFor(outcome, conn, b.invoice, update);
            const QString newStatus = IsSettled(rest, decimals) ? StatusSettled : StatusOpen;
            const Money overpaid = Overpaid(total, rest, decimals);
            if (!overpaid.IsZero())
                outcome.overpaid.push_back({b.invoice, overpaid});
            // The update also matches the Zahlung and Status just read. A result of NoRowChanged
            // is reported as the invoice being gone.
            const db::RowUpdate changed = db::ExecuteUpdateOfOneRow(
                conn, update, {BookedFigureText(paid, decimals), newStatus, b.invoice, zahlung, status});
            if (changed != db::RowUpdate::Changed) {
                outcome.invoiceGone = changed == db::RowUpdate::NoRowChanged;
                return FailedFor(outcome, conn, b.invoice, update);
            }
            // The payment row stores payment and discount through AmountText (`decimals` places,
            // "." as the point), while the head's Zahlung goes through BookedFigureText.
            if (!db::ExecuteUpdate(conn, insert,
                                   {voucherNo, paymentDate, b.invoice, AmountText(payment, decimals),
                                    AmountText(discount, decimals)})) {
                outcome.paymentRowFailed = true;
                return FailedFor(outcome, conn, b.invoice, insert);
            }
        }
        return true;
    });
    // Without a commit no credit was booked, so the overpaid list is emptied.
    Settle(outcome, conn, committed);
    if (!outcome.ok)
        outcome.overpaid.clear();
    // A changed or refused invoice is a refusal named by its own flags, not a database error, so
    // any error text is dropped.
    if (outcome.changedMeanwhile || outcome.againstOpen)
        outcome.error.clear();
    return outcome;
}

// Each ticked row is judged against its invoice read fresh. A missing invoice is passed as nullptr
// and lands in `changed`. A failed read empties both lists and returns with ok left false.
DunningRecheck RecheckDunningRows(int conn, const std::vector<DunningRow>& rows, const QDate& today, int decimals)
{
    DunningRecheck recheck;
    for (const DunningRow& row : rows) {
        const InvoiceRows read = ReadInvoice(conn, row.invoice);
        if (!read.ok) {
            recheck.error = read.error;
            recheck.unchanged.clear();
            recheck.changed.clear();
            return recheck;
        }
        if (DunningRowStillHolds(row, read.rows.empty() ? nullptr : &read.rows.front(), today, decimals))
            recheck.unchanged.push_back(row);
        else
            recheck.changed << row.invoice;
    }
    recheck.ok = true;
    return recheck;
}

// All levels are written in one transaction. An invoice number whose update changes no row stops
// the run, and that invoice is named in the outcome.
LevelOutcome StoreDunningLevels(int conn, const std::vector<std::pair<QString, QString>>& levels)
{
    LevelOutcome outcome;
    const QString update = QStringLiteral("UPDATE Rechnung_Head SET Mahnstufe = ? WHERE BelegNr = ?");
    const bool committed = db::RunInTransaction(conn, [&] {
        for (const auto& [invoice, level] : levels) {
            if (db::ExecuteUpdateOfOneRow(conn, update, {level, invoice}) != db::RowUpdate::Changed)
                return FailedFor(outcome, conn, invoice, update);
        }
        return true;
    });
    Settle(outcome, conn, committed);
    return outcome;
}

// Only the first settings row is read. With no row, both texts stay empty.
DunningSettings ReadDunningSettings(int conn)
{
    DunningSettings s;
    db::Query q = db::QueryDatabase(conn, QStringLiteral("SELECT Mahnspesen, Verzugszinsen FROM Einstellungen LIMIT 1"));
    if (q.NextRow()) {
        s.Mahnspesen = q.ColumnText(0);
        s.Verzugszinsen = q.ColumnText(1);
    }
    db::TakeOutcome(q, s);
    return s;
}

TextRead ReadInvoiceAddress(int conn, const QString& invoiceNo)
{
    TextRead r;
    db::Query q = db::QueryDatabase(conn, QStringLiteral("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ? LIMIT 1"),
                                    {invoiceNo});
    if (q.NextRow())
        r.text = q.ColumnText(0);
    db::TakeOutcome(q, r);
    return r;
}

// Labels are keyed by Bez1. When Bez1 repeats, the last row read wins.
LabelsRead ReadPrintLabels(int conn)
{
    LabelsRead r;
    db::Query q = db::QueryDatabase(conn, QStringLiteral("SELECT Bez1, Bez2 FROM Bezeichnungen2"));
    while (q.NextRow())
        r.labels[q.ColumnText(0)] = q.ColumnText(1);
    db::TakeOutcome(q, r);
    return r;
}

// Writes the first Firmenstamm row into the shared CompanyData, reading columns by name. With no
// row the record is left as it was. Returns an empty text on success, otherwise the query's error.
QString ReadCompanyIntoRecord(int conn)
{
    db::Query q = db::QueryDatabase(conn, QStringLiteral("SELECT * FROM Firmenstamm LIMIT 1"));
    if (q.NextRow()) {
        auto col = [&](const char* name) { return q.ColumnText(QString::fromLatin1(name)); };
        CompanyDataRecord& c = CompanyData;
        c.Name1 = col("Name1"); c.Name2 = col("Name2"); c.Strasse = col("Strasse"); c.Land = col("Land");
        c.PLZ = col("PLZ"); c.Ort = col("Ort"); c.Home = col("Home"); c.Mail = col("Mail"); c.Tel = col("Tel");
        c.Fax = col("Fax"); c.UID = col("UID"); c.Kontonummer = col("Kontonummer"); c.BLZ = col("BLZ");
        c.Bank = col("Bank"); c.Kontonummer2 = col("Kontonummer2"); c.BLZ2 = col("BLZ2"); c.Bank2 = col("Bank2");
        c.Logo = col("Logo"); c.BIC = col("BIC"); c.IBAN = col("IBAN"); c.BIC2 = col("BIC2");
        c.IBAN2 = col("IBAN2"); c.Steuernummer = col("Steuernummer");
    }
    return q.ok() ? QString() : q.error();
}

}  // namespace vendrana::documents::openitems
