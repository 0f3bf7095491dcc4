#include "app/shell/workspace/automatic_notes.h"

#include "app/base/cash_rows.h"
#include "app/base/message_places.h"
#include "app/base/database_number.h"
#include "app/base/open_amount.h"
#include "app/base/payment_days.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/note_rules.h"
#include "app/shell/workspace/notes_report.h"
#include "app/shell/workspace/notes_store.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/db/sql_keys.h"

namespace vendrana {

namespace db = platform::db;
using platform::Money;
using workspace::NoteRow;
using workspace::NoteWrite;
using workspace::NoteWriteStep;

namespace {

// Place numbers of one kind of automatic note (the second number is 5 more).
struct Places {
    int notesSearch;
    int counterRead;
    int counterUpdate;
    int insert;
    int update;
};

QString Amount(const Money& value)
{
    return value.ToText(Settings.AmountDecimals);
}

QString Quantity(const Money& value)
{
    return value.ToText(Settings.QtyDecimals);
}

// Writes the note: the one whose text contains `marker` is changed,
// otherwise a new note is numbered and inserted. The look-up runs inside the
// write's transaction (BEGIN IMMEDIATE), so two workstations starting on the
// same day never both find no note and both insert one: the second waits for
// the first and then changes its note. Failures are reported after the
// rollback, so that no message box is shown while the database is locked and
// their log entries are kept.
void WriteNote(const QString& marker, const NoteRow& note, bool withDetail, const Places& places)
{
    bool began = false;
    workspace::NotesRead existing;
    bool updating = false;
    NoteWrite write;
    const bool committed = db::RunInTransaction(kDb, [&] {
        began = true;
        existing = workspace::ReadNotesContaining(marker);
        if (!existing.ok)
            return false;
        if (!existing.rows.empty()) {
            // All matching notes change together or none does.
            updating = true;
            for (const NoteRow& old : existing.rows) {
                NoteRow changed = note;
                changed.number = old.number;
                changed.rowId = old.rowId; // this row only, even if its number is shared
                write = workspace::UpdateNote(changed, withDetail);
                if (!write.ok)
                    return false;
            }
            return true;
        }
        write = workspace::InsertNewNote(note);
        return write.ok;
    });
    if (!began || !existing.ok) {
        // No look-up was possible (the transaction could not begin: another
        // workstation held the database) or it failed.
        ReportQueryFailure(places.notesSearch, began ? existing.error : db::LastDatabaseError(kDb));
        return;
    }
    if (updating) {
        Messages.LastSql = write.sql;
        if (committed) {
            LogSuccessfulUpdate(Messages.LastSql);
        } else {
            const QString error = write.error.isEmpty() ? db::LastDatabaseError(kDb) : write.error;
            ReportUpdateFailure(QStringLiteral("Notiz konnte nicht geändert werden!"), places.update,
                                places.update + 5, error);
        }
        return;
    }
    // The insert ran within this transaction: it is done only when this
    // transaction committed.
    write.ok = committed;
    if (!committed && write.failedStep == NoteWriteStep::None) {
        write.failedStep = NoteWriteStep::Insert;
        write.error = db::LastDatabaseError(kDb);
    }
    workspace::ReportNewNoteWrite(
        write,
        {places.counterRead, QStringLiteral("Belegnummer konnte nicht aktualisiert werden"), places.counterUpdate,
         places.counterUpdate + 5, QStringLiteral("Automatische Notiz konnte nicht angelegt werden"), places.insert,
         places.insert + 5, false});
}

NoteRow AutomaticNote(const QString& today, const QString& text, const QString& detail = {})
{
    NoteRow note;
    note.date = today;
    note.text = text;
    note.detail = detail;
    note.user = workspace::kAllUsers;
    note.repetition = QStringLiteral("Einmalig");
    note.status = workspace::kNoteOpen;
    return note;
}

// The heads a day's turnover counts: every invoice, and of the cash sales
// the paid ones (a receipt a till left unpaid is no sale yet).
QString TurnoverHeadsWhere(const QString& table)
{
    return table == QLatin1String("Barverkauf_Head") ? CashSalePaidSql() : QStringLiteral("1");
}

// The `Datum` of the last row of a head table the turnover counts, "" when
// none; false on failure.
bool LastDate(const QString& table, int place, QString* date)
{
    bool ok = true;
    *date = db::QueryValue(
        kDb, QStringLiteral("SELECT Datum FROM %1 WHERE %2 ORDER BY rowid DESC LIMIT 1").arg(table, TurnoverHeadsWhere(table)),
        {}, QString(), &ok);
    if (!ok)
        ReportQueryFailure(place, db::LastDatabaseError(kDb));
    return ok;
}

bool SumOfDay(const QString& table, const QString& day, int place, Money* total)
{
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Betrag FROM %1 WHERE Datum = ? AND %2").arg(table, TurnoverHeadsWhere(table)), {day});
    while (q.NextRow())
        *total += Money::ReadStored(q.ColumnText(0));
    if (!q.ok()) {
        ReportQueryFailure(place, q.error());
        return false;
    }
    return true;
}

void TurnoverNote(const QString& today)
{
    QString invoiceDay;
    QString cashDay;
    if (!LastDate(QStringLiteral("Rechnung_Head"), PlaceTurnoverNoteLastInvoiceDay, &invoiceDay))
        return;
    if (!LastDate(QStringLiteral("Barverkauf_Head"), PlaceTurnoverNoteLastCashSaleDay, &cashDay))
        return;
    const platform::DateValue d1 = platform::ParseDateTime(platform::DayMask, invoiceDay);
    const platform::DateValue d2 = platform::ParseDateTime(platform::DayMask, cashDay);
    if (d1 == platform::InvalidDate && d2 == platform::InvalidDate)
        return;
    const QString day = d1 > d2 ? invoiceDay : cashDay;
    Money total;
    if (!SumOfDay(QStringLiteral("Rechnung_Head"), day, PlaceTurnoverNoteInvoiceSum, &total))
        return;
    if (!SumOfDay(QStringLiteral("Barverkauf_Head"), day, PlaceTurnoverNoteCashSaleSum, &total))
        return;
    const QString marker = workspace::kTurnoverNotePrefix + day;
    const QString text = marker + QStringLiteral(": ") + Settings.Currency + QLatin1Char(' ') + Amount(total);
    WriteNote(marker, AutomaticNote(today, text), false, {PlaceTurnoverNoteSearch, PlaceTurnoverNoteCounterRead, PlaceTurnoverNoteCounterUpdate, PlaceTurnoverNoteInsert, PlaceTurnoverNoteUpdate});
}

void OverdueInvoicesNote(const QString& today, platform::DateValue now)
{
    db::Query q = db::QueryDatabase(
        // An invoice whose payment condition is missing or unknown is due on
        // its date (no net days) rather than left out of the join.
        // The open invoices come through the index on `Status`, only the
        // columns the note needs.
        kDb, QStringLiteral("SELECT R.Kundennummer, R.BelegNr, R.Datum, R.Inklusive, R.Zahlung, "
                            "(SELECT Z.Nettotage FROM Zahlungskonditionen Z WHERE ")
                 + platform::db::KeyRuleSql(QStringLiteral("Z.ZK")) + QStringLiteral(" = ")
                 + platform::db::KeyRuleSql(QStringLiteral("R.ZK"))
                 + QStringLiteral(" ORDER BY Z.rowid LIMIT 1) AS Nettotage, ")
                 + DiscountsGrantedSql(QStringLiteral("R.BelegNr"))
                 + QStringLiteral(" FROM Rechnung_Head R WHERE R.Status = ? ORDER BY R.rowid"),
        {QStringLiteral("offen")});
    // The statement's columns by their place: thousands of rows on a shop
    // of some years, so no column is looked up by its name per row.
    enum { Customer, Number, Day, Gross, Paid, NetDays, Discounts };
    const int tolerance = WholePaymentDays(Settings.ToleranceDays);
    Money overdueTotal;
    int overdueCount = 0;
    QString detail;
    while (q.NextRow()) {
        const Money open = InvoiceOpenAmount(q.ColumnText(Gross), q.ColumnText(Paid), q.ColumnText(Discounts), 9);
        if (open.IsZero())
            continue;
        const platform::DateValue due =
            workspace::DueDay(platform::ParseDateTime(platform::DayMask, q.ColumnText(Day)),
                              WholePaymentDays(q.ColumnText(NetDays)) + tolerance);
        if (!workspace::IsOverdue(due, now))
            continue;
        ++overdueCount;
        overdueTotal += open;
        // The line is appended piece by piece, without a text of its own.
        detail += QStringLiteral("Ku-Nr. ");
        detail += q.ColumnText(Customer);
        detail += QStringLiteral(" | Re-Nr. ");
        detail += q.ColumnText(Number);
        detail += QStringLiteral(" | fällig am ");
        detail += platform::FormatDateTime(platform::DayMask, due);
        detail += QStringLiteral(" über ");
        detail += Settings.Currency;
        detail += QLatin1Char(' ');
        detail += Amount(open);
        detail += QLatin1Char('\n');
    }
    if (!q.ok()) {
        ReportQueryFailure(PlaceOverdueInvoicesNote, q.error());
        return;
    }
    // Only invoices that are overdue count: without one, or when their open
    // amounts (credits included) come to nothing, there is no note.
    if (overdueCount == 0 || overdueTotal.Sign() <= 0)
        return;
    const QString marker = workspace::kOverdueNotePrefix + today;
    const QString text = marker + QStringLiteral(": ") + Settings.Currency + QLatin1Char(' ') + Amount(overdueTotal);
    WriteNote(marker, AutomaticNote(today, text, detail), true, {PlaceOverdueNoteSearch, PlaceOverdueNoteCounterRead, PlaceOverdueNoteWrite, PlaceOverdueNoteWrite, PlaceOverdueNoteUpdate});
}

void MinimumStockNote(const QString& today)
{
    // Most articles keep no minimum: NULL and the texts "" and "0" (all read
    // as 0) are left to the index on `Mindestbestand`, which hands over the
    // other rows in table order; whether a minimum is above 0 and the stock
    // below it is decided below, as the amounts read. Numbers stored as such
    // sort before every text and are read too.
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Artikelnummer, Lagerstand, Mindestbestand, Bestellt FROM Artikel "
                            "WHERE rowid IN (SELECT rowid FROM Artikel WHERE Mindestbestand < '' "
                            "OR (Mindestbestand > '' AND Mindestbestand < '0') OR Mindestbestand > '0') "
                            "ORDER BY rowid"));
    int count = 0;
    QString detail;
    while (q.NextRow()) {
        const Money minimum = Money::ReadStored(q.ColumnText(2));
        const Money stock = Money::ReadStored(q.ColumnText(1));
        if (minimum.Sign() <= 0 || !(stock < minimum))
            continue;
        ++count;
        detail += q.ColumnText(0);
        detail += QStringLiteral(": ");
        detail += Quantity(stock);
        detail += QStringLiteral(" lagernd (");
        detail += Quantity(minimum - stock);
        detail += QStringLiteral(" fehlen, ");
        detail += Quantity(Money::ReadStored(q.ColumnText(3)));
        detail += QStringLiteral(" bereits bestellt)");
        detail += QLatin1Char('\n');
    }
    if (!q.ok()) {
        ReportQueryFailure(PlaceMinimumStockNote, q.error());
        return;
    }
    if (count == 0)
        return;
    const QString marker = workspace::kMinimumStockNoteMarker + today;
    const QString text = QStringLiteral("(INFO) ") + platform::IntegerToText(count) + QLatin1Char(' ') + marker;
    WriteNote(marker, AutomaticNote(today, text, detail), true, {PlaceMinimumStockNoteSearch, PlaceMinimumStockNoteCounterRead, PlaceMinimumStockNoteCounterUpdate, PlaceMinimumStockNoteInsert, PlaceMinimumStockNoteUpdate});
}
} // namespace

void CreateAutomaticNotesAt(platform::DateValue now)
{
    // A write-protected database (said at start-up) takes no notes.
    if (db::IsDatabaseReadOnly(kDb))
        return;
    const QString today = platform::FormatDateTime(platform::DayMask, now);
    // When another workstation holds the database beyond the busy time-out,
    // that is said once: the further notes would each wait as long again.
    if (Settings.InfoCenterOptions[1] == 1)
        TurnoverNote(today);
    if (db::IsBusyError(kDb))
        return;
    if (Settings.InfoCenterOptions[2] == 1)
        OverdueInvoicesNote(today, now);
    if (db::IsBusyError(kDb))
        return;
    if (Settings.InfoCenterOptions[3] == 1)
        MinimumStockNote(today);
}

void CreateAutomaticNotes()
{
    CreateAutomaticNotesAt(platform::CurrentDate());
}

} // namespace vendrana
