// Automatic notes at start-up and the first-steps assistant.
#include "app/base/windows/shell.h"
#include "tests/loop/loop_fixture.h"

#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/workspace/automatic_notes.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/process_settings.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

// Each test gets its own fresh database, because gtest builds a new fixture for every test. The
// tests then call CreateAutomaticNotesAt with the fixed `now`, so due dates, the last business day
// and the note dates do not depend on the real clock. InfoCenterOptions is set in every test to
// choose which kinds of note are written.
class AutomaticNotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareSession(db.folder());
        // The tolerance is held as text and added to the net days of the payment condition. With
        // "14 Tage" an invoice is due 16 days after its date, for example 28.11.2026 + 16 =
        // 14.12.2026.
        Settings.ToleranceDays = QStringLiteral("2");
        // With 0 decimals the minimum stock detail prints quantities as "2".
        // StartUpNotesAreTheSameThroughTheIndexesAndWithout sets 2 and gets "2.00".
        Settings.QtyDecimals = 0;
        // This is the only payment condition the fixture knows. Invoice gives every invoice this
        // condition, so its due date is its date + 14 + tolerance.
        db.Insert(QStringLiteral("Zahlungskonditionen"),
                  {{QStringLiteral("ZK"), QStringLiteral("14 Tage")}, {QStringLiteral("Nettotage"), QStringLiteral("14")}});
    }
    // `paid` nullptr: never paid, and the program leaves Zahlung NULL.
    void Invoice(const char* nr, const char* date, const char* gross, const char* paid, const char* status = "offen",
                 const char* net = "0")
    {
        // The gross amount goes to Inklusive and feeds the overdue note as gross minus paid
        // (120.00 − 20.00 = 100.00). The net amount goes to Betrag and feeds the turnover note.
        // Customer K1 and condition "14 Tage" are fixed for every invoice.
        testsupport::Row row{{QStringLiteral("BelegNr"), QString::fromLatin1(nr)},
                             {QStringLiteral("Datum"), QString::fromLatin1(date)},
                             {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                             {QStringLiteral("ZK"), QStringLiteral("14 Tage")},
                             {QStringLiteral("Status"), QString::fromLatin1(status)},
                             {QStringLiteral("Betrag"), QString::fromLatin1(net)},
                             {QStringLiteral("Inklusive"), QString::fromLatin1(gross)}};
        // Zahlung is only added when a payment is given, so an unpaid invoice has no value there
        // at all. That differs from the empty text "" used for invoice 5 of the index test.
        if (paid)
            row.push_back({QStringLiteral("Zahlung"), QString::fromLatin1(paid)});
        db.Insert(QStringLiteral("Rechnung_Head"), row);
    }
    // The LIKE pattern picks a note by the marker its text begins with, such as "(INFO)
    // Überfällige%". Each kind of note starts with its own marker.
    QString NoteText(const QString& like)
    {
        return db.Value(QStringLiteral("SELECT NoteText FROM Notizen WHERE NoteText LIKE ?"), {like});
    }
    // This uses the same lookup as NoteText but returns the per-document detail lines.
    QString NoteDetail(const QString& like)
    {
        return db.Value(QStringLiteral("SELECT NoteDetail FROM Notizen WHERE NoteText LIKE ?"), {like});
    }

    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    // Monday, 14 December 2026, 10:00.
    const platform::DateValue now = platform::MakeDate(2026, 12, 14, 10, 0);
};

TEST_F(AutomaticNotesTest, OverdueNoteSumsOnlyOverdueInvoices)
{
    // In these tests {0, 0, 1, 0} writes only the overdue note, {0, 1, 0, 0} only the turnover
    // note and {0, 0, 0, 1} only the minimum stock note.
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    // A due date equal to today already counts as overdue, so this invoice contributes its open
    // 100.00.
    Invoice("1", "28.11.2026", "120.00", "20.00"); // due 14.12. (today): overdue, open 100
    // 29.11. + 16 days is 15.12., one day after `now`, so this invoice is left out of both the sum
    // and the detail.
    Invoice("2", "29.11.2026", "50.00", nullptr);      // due 15.12.: not yet
    // Paid equals gross, so the open amount is 0 and no detail line is written.
    Invoice("3", "01.11.2026", "80.00", "80.00");  // paid
    // The status "erledigt" keeps the invoice out even though it is unpaid and long past due.
    Invoice("4", "01.11.2026", "70.00", nullptr, "erledigt");
    CreateAutomaticNotesAt(now);
    // Only the overdue kind is enabled and one invoice is overdue, so exactly one note row is
    // expected.
    ASSERT_EQ(db.Count(QStringLiteral("Notizen")), 1);
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 100.00"));
    // Each overdue invoice gives one detail line, and each line ends in a newline, the last line
    // included.
    EXPECT_EQ(NoteDetail(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("Ku-Nr. K1 | Re-Nr. 1 | fällig am 14.12.2026 über EUR 100.00\n"));
    // The note is addressed to every user, and its Datum is the day of `now`, not the due date.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Benutzer FROM Notizen")), QStringLiteral("Alle Benutzer"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Datum FROM Notizen")), QStringLiteral("14.12.2026"));

    // A second start on the same day changes the note.
    Invoice("5", "01.10.2026", "10.00", nullptr);
    // On the same day the existing overdue note is rewritten, not added to. Invoice 5 (01.10. + 16
    // = 17.10., open 10.00) lifts the total from 100.00 to 110.00 while the count stays 1.
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 1);
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 110.00"));
}

TEST_F(AutomaticNotesTest, InvoiceWithoutAKnownPaymentConditionIsDueOnItsDate)
{
    // With this test's tolerance set to 0 below, the due dates equal the invoice date plus the net
    // days of the condition.
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    Settings.ToleranceDays = QStringLiteral("0");
    // 01.11. + 14 net days = 15.11.
    Invoice("1", "01.11.2026", "30.00", nullptr); // due 15.11. by its known condition
    // The condition name is not in Zahlungskonditionen, so no net days apply. The invoice is due
    // on its own date, 13.12., and is overdue.
    db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("2")},
                                                {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                                {QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                                {QStringLiteral("ZK"), QStringLiteral("gibt es nicht")},
                                                {QStringLiteral("Status"), QStringLiteral("offen")},
                                                {QStringLiteral("Inklusive"), QStringLiteral("40.00")}});
    // This row has no ZK at all. It is due on its date 14.12., which is today, so it counts.
    // Total: 30.00 + 40.00 + 5.00 = 75.00.
    db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("3")},
                                                {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                {QStringLiteral("Kundennummer"), QStringLiteral("K3")},
                                                {QStringLiteral("Status"), QStringLiteral("offen")},
                                                {QStringLiteral("Inklusive"), QStringLiteral("5.00")}});
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 75.00"));
    EXPECT_EQ(NoteDetail(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("Ku-Nr. K1 | Re-Nr. 1 | fällig am 15.11.2026 über EUR 30.00\n"
                             "Ku-Nr. K2 | Re-Nr. 2 | fällig am 13.12.2026 über EUR 40.00\n"
                             "Ku-Nr. K3 | Re-Nr. 3 | fällig am 14.12.2026 über EUR 5.00\n"));
}

// No note is written at all when the open amount of the overdue invoices is zero or below. A note
// with a zero or negative total is never written.
TEST_F(AutomaticNotesTest, NoOverdueNoteWhenTheOverdueInvoicesComeToNothing)
{
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    struct Case {
        const char* name;
        // Each invoice is given as date, gross and paid. Paid "0" sets Zahlung to 0 rather than
        // leaving it empty.
        std::vector<std::array<const char*, 3>> invoices; // date, gross, paid
    };
    // Traced open amounts: overpaid 50 − 60 = −10; cancel out 50 + (−50) = 0; credit only −20. In
    // the last case the 13.12. invoice is due on 29.12. and is not counted, so the overdue sum is
    // −20.
    const Case cases[] = {
        {"overpaid", {{"01.11.2026", "50.00", "60.00"}}},
        {"credit and invoice cancel out", {{"01.11.2026", "50.00", "0"}, {"02.11.2026", "-50.00", "0"}}},
        {"credit only", {{"01.11.2026", "-20.00", "0"}}},
        // The open total of all invoices is positive, that of the overdue ones is not.
        {"only the not yet due one is open", {{"01.11.2026", "-20.00", "0"}, {"13.12.2026", "100.00", "0"}}},
    };
    // Notes are not cleared between cases. A note written by one case would therefore also fail
    // the count of every later case.
    for (const Case& c : cases) {
        // The invoices of the previous case are removed, so each case is judged on its own
        // documents only.
        db.Execute(QStringLiteral("DELETE FROM Rechnung_Head"));
        int nr = 0;
        // Invoice numbers restart at 1 in each case.
        for (const auto& invoice : c.invoices)
            Invoice(std::to_string(++nr).c_str(), invoice[0], invoice[1], invoice[2]);
        CreateAutomaticNotesAt(now);
        EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 0) << c.name;
    }
}

TEST_F(AutomaticNotesTest, NoOverdueNoteWithoutAnOverdueInvoice)
{
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    // 10.12. + 16 days = 26.12., so nothing is overdue. The result is no note, not a note with EUR
    // 0.00.
    Invoice("1", "10.12.2026", "500.00", nullptr);
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 0);
}

TEST_F(AutomaticNotesTest, DueDateCountsCalendarDaysAcrossDaylightSaving)
{
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    Settings.ToleranceDays = QStringLiteral("0");
    // 14 days after 20.03.2026 is 03.04.2026, across the change to summer time.
    Invoice("1", "20.03.2026", "10.00", nullptr);
    // The time 00:30 lies in the first hour of the due day. If the due date were reached by adding
    // 14 × 24 hours to midnight of 20.03., the hour lost to summer time would put it at 01:00 on
    // 03.04., after this time, and the invoice would be missing from the note.
    CreateAutomaticNotesAt(platform::MakeDate(2026, 4, 3, 0, 30));
    EXPECT_EQ(NoteDetail(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("Ku-Nr. K1 | Re-Nr. 1 | fällig am 03.04.2026 über EUR 10.00\n"));
}

TEST_F(AutomaticNotesTest, TurnoverOfTheLastBusinessDay)
{
    Settings.InfoCenterOptions = {0, 1, 0, 0};
    CreateAutomaticNotesAt(now);
    // A turnover note needs at least one sale, so an empty database gives none.
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 0); // nothing sold yet

    // The turnover counts the net Betrag, 100.00 here, while the gross amount is 0. This invoice
    // lies on 12.03., which is not the last business day.
    Invoice("1", "12.03.2026", "0", nullptr, "offen", "100.00");
    // A cash sale with a payment kind counts: 20.50 on 13.03.
    db.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                  {QStringLiteral("Datum"), QStringLiteral("13.03.2026")},
                                                  {QStringLiteral("ZK"), QStringLiteral("BAR")},
                                                  {QStringLiteral("Betrag"), QStringLiteral("20.50")}});
    // A receipt a till left unpaid (no payment kind yet) is no sale: it
    // neither counts nor makes its day the last one with sales.
    db.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("2")},
                                                  {QStringLiteral("Datum"), QStringLiteral("13.03.2026")},
                                                  {QStringLiteral("ZK"), QString()},
                                                  {QStringLiteral("Status"), QStringLiteral("offen")},
                                                  {QStringLiteral("Betrag"), QStringLiteral("40.00")},
                                                  {QStringLiteral("Inklusive"), QStringLiteral("40.00")},
                                                  {QStringLiteral("Kasse"), QStringLiteral("Kasse 1")}});
    // This unpaid receipt is the latest document of all. Only because it is not a sale does the
    // last business day stay 13.03. instead of becoming 14.03.
    db.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("3")},
                                                  {QStringLiteral("Datum"), QStringLiteral("14.03.2026")},
                                                  {QStringLiteral("ZK"), QString()},
                                                  {QStringLiteral("Status"), QStringLiteral("offen")},
                                                  {QStringLiteral("Betrag"), QStringLiteral("9.00")},
                                                  {QStringLiteral("Inklusive"), QStringLiteral("9.00")},
                                                  {QStringLiteral("Kasse"), QStringLiteral("Kasse 1")}});
    // 13.03. totals 20.50 cash + 5.00 invoice = 25.50. The unpaid 40.00 receipt and both 12.03.
    // invoices stay out.
    Invoice("2", "13.03.2026", "0", nullptr, "offen", "5.00");
    // The last business day is the latest date that has sales, not the date of the row inserted
    // last.
    Invoice("3", "12.03.2026", "0", nullptr, "offen", "7.00"); // the last invoice row is dated 12.03.
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Umsatz%")), QStringLiteral("(INFO) Umsatz vom 13.03.2026: EUR 25.50"));
    // A second call on the same day keeps a single turnover note.
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 1);
    // After the two calls, the Nummer of the single note still equals Note_BelegNr in
    // Einstellungen.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Note_BelegNr FROM Einstellungen")),
              db.Value(QStringLiteral("SELECT Nummer FROM Notizen")));
}

// Amounts of older data with three decimals add up exactly and are rounded
// once (the old results, from binary doubles, in the comments).
TEST_F(AutomaticNotesTest, HalfCentsOfTheNotesFollowTheExactDecimals)
{
    // Both the turnover and the overdue note are enabled here, because each one sums one of the
    // two amounts under test.
    Settings.InfoCenterOptions = {0, 1, 1, 0};
    // The net 6.515 goes to the 13.03. turnover. The unpaid gross 4.808 is long overdue (13.03. +
    // 16 = 29.03.).
    Invoice("1", "13.03.2026", "4.808", nullptr, "offen", "6.515");
    Invoice("2", "13.03.2026", "3.017", nullptr, "offen", "0");
    // The cash sale adds 0.14 to the 13.03. turnover.
    db.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                  {QStringLiteral("Datum"), QStringLiteral("13.03.2026")},
                                                  {QStringLiteral("ZK"), QStringLiteral("BAR")},
                                                  {QStringLiteral("Betrag"), QStringLiteral("0.14")}});
    // The sums are exact before rounding: 6.515 + 0.14 = 6.655 gives 6.66, and 4.808 + 3.017 =
    // 7.825 gives 7.83. Both round the half cent up.
    CreateAutomaticNotesAt(now);
    // 6.515 + 0.14 (was 6.65)
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Umsatz%")), QStringLiteral("(INFO) Umsatz vom 13.03.2026: EUR 6.66"));
    // 4.808 + 3.017 (was 7.82)
    EXPECT_EQ(NoteText(QStringLiteral("(INFO) Überfällige%")),
              QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 7.83"));
}

// Two workstations starting on the same day: each looks for the day's note
// within its own write transaction, so between them they write one note (the
// second changes the first's). Each workstation is a process of its own on
// the shared file, both let go at the same moment.
TEST_F(AutomaticNotesTest, TwoWorkstationsStartingTogetherWriteOneNote)
{
    // Only the turnover note is written. Two concurrent writers are tested on one kind of note.
    Settings.InfoCenterOptions = {0, 1, 0, 0};
    // An invoice on 11.12. makes that day the last business day, so each workstation has a
    // turnover note to write.
    Invoice("1", "11.12.2026", "0", nullptr, "offen", "100.00");
    const QString file = db.file();
    // The fixture's connection is closed before forking. The two children then open the file
    // themselves, and no open connection is carried into them.
    db.Close();
    // The start is repeated 20 times, because a race between two processes may only show in some
    // runs.
    for (int trial = 0; trial < 20; ++trial) {
        // The pipe is the gate. Each child blocks on reading it until every write end is closed,
        // so both start their notes at about the same moment.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        // Stdio buffers are flushed before fork. Otherwise output still buffered in the parent
        // would be written again by each child.
        std::fflush(nullptr);
        std::vector<pid_t> workstations;
        for (int w = 0; w < 2; ++w) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                // read returns at end of file, which happens only once all write ends are closed.
                // Each child closes its inherited write end first, and the parent closes its own
                // below.
                char go = 0;
                (void)!::read(gate[0], &go, 1); // returns when the parent closes the gate
                // Each child opens connection 0 on the shared file, as a workstation would at
                // start-up.
                const bool opened = platform::db::OpenDatabase(0, file);
                // The exit code is 0 only when the database opened and the notes raised no
                // message. _exit leaves the child without running the test program's atexit
                // handlers or static destructors.
                if (opened)
                    CreateAutomaticNotesAt(now);
                ::_exit(opened && scenario::MessageTexts().isEmpty() ? 0 : 1);
            }
            workstations.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t child : workstations) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child that crashed or reported a message fails this trial. Its trial number is
            // added to the output.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        // The fixture reconnects to count what the two processes left behind.
        ASSERT_TRUE(db.Reopen());
        // Exactly one note must exist: the second workstation rewrote the first one's note instead
        // of adding its own.
        EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 1) << "trial " << trial;
        // The note is deleted and the connection closed, so the next trial starts again with no
        // note and no open connection in the parent.
        db.Execute(QStringLiteral("DELETE FROM Notizen"));
        db.Close();
    }
    // The fixture's connection is left open again after the last trial, as it was before the test.
    ASSERT_TRUE(db.Reopen());
}

// Another workstation holds the database beyond the busy time-out: one
// message says so, the other notes do not wait again, no log row is written.
TEST_F(AutomaticNotesTest, BusyDatabaseIsSaidOnceForAllNotes)
{
    // All three kinds are enabled, and each has something to write. The invoice is overdue and
    // gives turnover, and article A1 has stock 1 below a minimum of 5.
    Settings.InfoCenterOptions = {0, 1, 1, 1};
    Invoice("1", "01.12.2026", "120.00", nullptr, "offen", "100.00");
    db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                          {QStringLiteral("Lagerstand"), QStringLiteral("1")},
                                          {QStringLiteral("Mindestbestand"), QStringLiteral("5")}});
    const QString file = db.file();
    // Connection 7 on the same file plays the other workstation that holds the lock.
    ASSERT_TRUE(platform::db::OpenDatabase(7, file));
    // For the lifetime of `busy`, connection 0 uses a busy time-out of 100. Each round then gives
    // up soon instead of blocking the test.
    const testsupport::BusyTimeoutFor busy(0, 100);
    // SQLite's BEGIN IMMEDIATE still lets others read and only blocks writing. BEGIN EXCLUSIVE
    // also blocks reading. In both cases the notes must end with the same single message.
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        // Dialogs are cleared before each round, so each round's message count starts from zero.
        scenario::ClearDialogs();
        ASSERT_TRUE(platform::db::ExecuteUpdate(7, QString::fromLatin1(lock)));
        // One OK answer is queued for the one busy message the notes are expected to show.
        scenario::Answer(ui::ReplyOK);
        CreateAutomaticNotesAt(now);
        // The lock is released only after the notes gave up, so nothing could be written while it
        // was held.
        ASSERT_TRUE(platform::db::ExecuteUpdate(7, QStringLiteral("COMMIT")));
        // One message per round, although three kinds of note were due to be written.
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::MessageTexts().front().contains(DatabaseBusyText))
            << scenario::MessageTexts().front().toStdString();
    }
    platform::db::CloseDatabase(7);
    // Neither round wrote a note, and the busy case was not written to LogList either.
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 0);
    EXPECT_EQ(db.Count(QStringLiteral("LogList")), 0);
}

TEST_F(AutomaticNotesTest, ArticlesBelowMinimumStock)
{
    Settings.InfoCenterOptions = {0, 0, 0, 1};
    // Stock, minimum and ordered are given as text, so empty and odd values reach the notes as
    // they would come from the table.
    auto article = [&](const char* nr, const char* stock, const char* minimum, const char* ordered) {
        db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QString::fromLatin1(nr)},
                                              {QStringLiteral("Lagerstand"), QString::fromLatin1(stock)},
                                              {QStringLiteral("Mindestbestand"), QString::fromLatin1(minimum)},
                                              {QStringLiteral("Bestellt"), QString::fromLatin1(ordered)}});
    };
    // 2 is below 5, so 3 are missing, and the 1 already ordered is shown beside them.
    article("A1", "2", "5", "1");
    // A stock equal to the minimum is not below it, so A2 is left out.
    article("A2", "5", "5", "0");
    // A minimum of 0 is never undercut, and A3 is left out.
    article("A3", "0", "0", "0");
    // An empty minimum gives no entry.
    article("A4", "0", "", "0");
    // −1 below 3 means 4 are missing. The empty Bestellt is shown as 0.
    article("A5", "-1", "3", "");
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(NoteText(QStringLiteral("(INFO)%Mindestbestand%")),
              QStringLiteral("(INFO) 2 Artikel unter Mindestbestand per 14.12.2026"));
    EXPECT_EQ(NoteDetail(QStringLiteral("(INFO)%Mindestbestand%")),
              QStringLiteral("A1: 2 lagernd (3 fehlen, 1 bereits bestellt)\nA5: -1 lagernd (4 fehlen, 0 bereits "
                             "bestellt)\n"));
    // The next day a new note is written.
    CreateAutomaticNotesAt(platform::MakeDate(2026, 12, 15, 8, 0));
    // On the next day the previous note is not rewritten. A second note is added with the new
    // date.
    EXPECT_EQ(db.Count(QStringLiteral("Notizen")), 2);
}

TEST_F(AutomaticNotesTest, AFailureIsReportedAndStartUpGoesOn)
{
    Settings.InfoCenterOptions = {0, 1, 1, 1};
    // An invoice from 2020 gives both an overdue and a turnover note to write. With no articles,
    // the minimum stock kind has nothing to write.
    Invoice("1", "01.01.2020", "10.00", nullptr, "offen", "10.00");
    // Without the Notizen table, every attempt to write a note fails.
    db.Execute(QStringLiteral("DROP TABLE Notizen"));
    // Two OK answers are queued, one for each failing note expected to show a message.
    scenario::Answer(ui::ReplyOK);
    scenario::Answer(ui::ReplyOK);
    CreateAutomaticNotesAt(now);
    const QStringList messages = scenario::MessageTexts();
    // Each note that failed shows its own message, with its own code after "DatenbankFehler: ".
    // The call still returns, so start-up can go on.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("DatenbankFehler: 3953_")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("DatenbankFehler: 4170_")));
}

TEST_F(AutomaticNotesTest, NotesOfTheSameKindChangeTogetherOrNotAtAll)
{
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    Invoice("1", "01.11.2026", "10.00", nullptr);
    const QString marker = QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026");
    // Two existing notes on today's date carry the overdue marker, so both belong to today's
    // overdue note and both are to be rewritten.
    for (const char* nr : {"1", "2"})
        db.Insert(QStringLiteral("Notizen"), {{QStringLiteral("Nummer"), QString::fromLatin1(nr)},
                                              {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                              {QStringLiteral("NoteText"), marker + QStringLiteral(": alt")},
                                              {QStringLiteral("Status"), QStringLiteral("offen")}});
    // The second note cannot be changed (locked by another workstation).
    db.Execute(QStringLiteral("CREATE TRIGGER Sperre BEFORE UPDATE ON Notizen WHEN OLD.Nummer = '2' "
                              "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    // One OK answer is queued for the single message expected when the locked note fails.
    scenario::Answer(ui::ReplyOK);
    CreateAutomaticNotesAt(now);
    // The failed change shows one message, not one per note.
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Notiz konnte nicht geändert werden!")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("4234_")))
        << scenario::LastMessage().text.toStdString();
    // The first note was rolled back with the second; the failure stays logged.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM Notizen WHERE NoteText LIKE '%: alt'")),
              QStringLiteral("2"));
    // The error row in LogList stays although the note changes were undone.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM LogList WHERE Error LIKE 'Notiz konnte nicht%'")),
              QStringLiteral("1"));
}

TEST_F(AutomaticNotesTest, NotesAppearOnTheStartPage)
{
    Settings.InfoCenterOptions = {0, 0, 1, 0};
    Invoice("1", "01.01.2020", "10.00", nullptr);
    // With master data present, no first-steps assistant comes up when the InfoCenter opens;
    // CompleteInstallationShowsNoAssistant checks this.
    SeedMasterData(db);
    // This runs on the real current date. The 2020 invoice is overdue on any such date.
    CreateAutomaticNotes();
    // The main window is opened before the InfoCenter window that shows the notes.
    OpenMainWindow();
    OpenInfoCenterWindow();
    ASSERT_EQ(scenario::Rows(2850), 2);
    // Only the beginning of the text is compared, because the date after "per" is today's real
    // date.
    EXPECT_TRUE(scenario::Cell(2850, 0, 2).startsWith(QStringLiteral("(INFO) Überfällige Rechnungen per ")));
}

// The three notes on one set of documents with the cases that decide them:
// due today, tomorrow and through the tolerance, day counts with a fraction
// or below 0, an unknown or missing payment condition, a credit note, paid
// and settled invoices, the last business day of two tables, and minimum
// stocks that are empty, 0, a text, negative, with a comma or a blank. The
// notes read the documents through the indexes of the schema; without them
// (a database not yet updated) every text and detail is the same.
TEST_F(AutomaticNotesTest, StartUpNotesAreTheSameThroughTheIndexesAndWithout)
{
    // All three kinds are enabled, and the quantities are printed with 2 decimals.
    Settings.InfoCenterOptions = {0, 1, 1, 1};
    Settings.QtyDecimals = 2;
    // "Halb" has 10,9 net days and counts as 10: 01.12. + 10 + 2 = 13.12. "Sofort" has −3 and
    // counts as 0: 12.12. + 0 + 2 = 14.12.
    for (const auto& [name, days] : {std::pair{"Halb", "10,9"}, std::pair{"Sofort", "-3"}})
        db.Insert(QStringLiteral("Zahlungskonditionen"),
                  {{QStringLiteral("ZK"), QString::fromLatin1(name)}, {QStringLiteral("Nettotage"), QString::fromLatin1(days)}});
    // Unlike Invoice, this lambda takes the condition and the payment as optional, and gives each
    // invoice its own customer K plus the number.
    auto invoice = [&](const char* nr, const char* date, const char* zk, const char* gross, const char* paid,
                       const char* status, const char* net) {
        testsupport::Row row{{QStringLiteral("BelegNr"), QString::fromLatin1(nr)},
                             {QStringLiteral("Datum"), QString::fromLatin1(date)},
                             {QStringLiteral("Kundennummer"), QStringLiteral("K") + QString::fromLatin1(nr)},
                             {QStringLiteral("Status"), QString::fromLatin1(status)},
                             {QStringLiteral("Betrag"), QString::fromLatin1(net)},
                             {QStringLiteral("Inklusive"), QString::fromLatin1(gross)}};
        if (zk)
            row.push_back({QStringLiteral("ZK"), QString::fromLatin1(zk)});
        if (paid)
            row.push_back({QStringLiteral("Zahlung"), QString::fromLatin1(paid)});
        db.Insert(QStringLiteral("Rechnung_Head"), row);
    };
    // 14 net days and 2 days of tolerance: due 16 days after the date.
    invoice("1", "28.11.2026", "14 Tage", "119.99", nullptr, "offen", "100.83");    // due today
    // 29.11. + 16 = 15.12., not yet due.
    invoice("2", "29.11.2026", "14 Tage", "50.00", nullptr, "offen", "42.02");      // due tomorrow
    // The credit note is overdue (20.11. + 16 = 06.12.) and lowers the total by 30.00.
    invoice("3", "20.11.2026", "14 Tage", "-30.00", "0", "offen", "-25.21");        // credit note, due 06.12.
    // Open is 25.50 − 5.50 = 20.00.
    invoice("4", "01.12.2026", "Halb", "25.50", "5.50", "offen", "21.43");         // 10 + 2 days: due 13.12.
    // Zahlung is the empty text here, not missing, and the whole 10.00 is still open.
    invoice("5", "12.12.2026", "Sofort", "10.00", "", "offen", "8.40");            // 0 + 2 days: due today
    invoice("6", "10.12.2026", nullptr, "40.00", "40.00", "offen", "33.61");       // paid
    invoice("7", "01.10.2026", "14 Tage", "70.00", nullptr, "erledigt", "58.82");  // settled
    // An unknown condition has no net days, but the 2 days of tolerance are still added: 13.12. +
    // 2 = 15.12., not yet due. The overdue sum is 119.99 − 30.00 + 20.00 + 10.00 = 119.99.
    invoice("8", "13.12.2026", "gibt es nicht", "8.00", nullptr, "offen", "6.67"); // due 15.12.
    // The last business day is 13.12. Its turnover is the 20.50 cash sale plus invoice 8's net
    // 6.67, which gives 27.17. The 12.12. sale is left out.
    for (const auto& [nr, date, amount] : {std::tuple{"1", "13.12.2026", "20.50"}, std::tuple{"2", "12.12.2026", "5.00"}})
        db.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QString::fromLatin1(nr)},
                                                      {QStringLiteral("Datum"), QString::fromLatin1(date)},
                                                      {QStringLiteral("ZK"), QStringLiteral("BAR")},
                                                      {QStringLiteral("Betrag"), QString::fromLatin1(amount)}});
    // A null minimum leaves Mindestbestand unset, unlike the empty text of A4.
    auto article = [&](const char* nr, const char* stock, const char* minimum, const char* ordered) {
        testsupport::Row row{{QStringLiteral("Artikelnummer"), QString::fromLatin1(nr)},
                             {QStringLiteral("Lagerstand"), QString::fromLatin1(stock)},
                             {QStringLiteral("Bestellt"), QString::fromLatin1(ordered)}};
        if (minimum)
            row.push_back({QStringLiteral("Mindestbestand"), QString::fromLatin1(minimum)});
        db.Insert(QStringLiteral("Artikel"), row);
    };
    article("A1", "2", "5", "1");
    article("A2", "5", "5", "0");
    article("A3", "0", "0", "0");
    article("A4", "0", "", "0");
    article("A5", "0", nullptr, "0");
    // The minimum " 3" with a leading blank is read as 3: stock 1, so 2 are missing.
    article("A6", "1", " 3", "");
    // The decimal comma is read: 0.25 below 0.5 means 0.25 missing.
    article("A7", "0.25", "0,5", "0");
    article("A8", "0", "kein Bestand", "0");
    // −3 is below −2, but A9 is not listed, just as A10 with a minimum of 0.00 is not. Only a
    // positive minimum counts.
    article("A9", "-3", "-2", "0");
    article("A10", "-1", "0.00", "0");
    article("A11", "-1", "3", "");
    // 12 is not below 9.5. A1, A6, A7 and A11 make the 4 articles of the note.
    article("A12", "12", "9.5", "2");

    // The rows are ordered by rowid, so the expected order is the order the notes are written:
    // turnover, overdue, minimum stock.
    const QString notes = QStringLiteral("SELECT NoteText, NoteDetail, Datum, Benutzer, Wiederholung, Status "
                                         "FROM Notizen ORDER BY rowid");
    const std::vector<testsupport::Row> expected = {
        {{QStringLiteral("NoteText"), QStringLiteral("(INFO) Umsatz vom 13.12.2026: EUR 27.17")},
         {QStringLiteral("NoteDetail"), QString()},
         {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
         {QStringLiteral("Benutzer"), QStringLiteral("Alle Benutzer")},
         {QStringLiteral("Wiederholung"), QStringLiteral("Einmalig")},
         {QStringLiteral("Status"), QStringLiteral("offen")}},
        {{QStringLiteral("NoteText"), QStringLiteral("(INFO) Überfällige Rechnungen per 14.12.2026: EUR 119.99")},
         {QStringLiteral("NoteDetail"), QStringLiteral("Ku-Nr. K1 | Re-Nr. 1 | fällig am 14.12.2026 über EUR 119.99\n"
                                                       "Ku-Nr. K3 | Re-Nr. 3 | fällig am 06.12.2026 über EUR -30.00\n"
                                                       "Ku-Nr. K4 | Re-Nr. 4 | fällig am 13.12.2026 über EUR 20.00\n"
                                                       "Ku-Nr. K5 | Re-Nr. 5 | fällig am 14.12.2026 über EUR 10.00\n")},
         {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
         {QStringLiteral("Benutzer"), QStringLiteral("Alle Benutzer")},
         {QStringLiteral("Wiederholung"), QStringLiteral("Einmalig")},
         {QStringLiteral("Status"), QStringLiteral("offen")}},
        {{QStringLiteral("NoteText"), QStringLiteral("(INFO) 4 Artikel unter Mindestbestand per 14.12.2026")},
         {QStringLiteral("NoteDetail"), QStringLiteral("A1: 2.00 lagernd (3.00 fehlen, 1.00 bereits bestellt)\n"
                                                       "A6: 1.00 lagernd (2.00 fehlen, 0.00 bereits bestellt)\n"
                                                       "A7: 0.25 lagernd (0.25 fehlen, 0.00 bereits bestellt)\n"
                                                       "A11: -1.00 lagernd (4.00 fehlen, 0.00 bereits bestellt)\n")},
         {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
         {QStringLiteral("Benutzer"), QStringLiteral("Alle Benutzer")},
         {QStringLiteral("Wiederholung"), QStringLiteral("Einmalig")},
         {QStringLiteral("Status"), QStringLiteral("offen")}},
    };
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(db.Rows(notes), expected);

    // A database not yet updated: the same notes from every row read.
    for (const char* index : {"Index_RE_Datum", "Index_RE_Status", "Index_BV_Datum", "Index_Art_Mindestbestand"})
        db.Execute(QStringLiteral("DROP INDEX ") + QString::fromLatin1(index));
    // The notes are deleted so that the second run inserts them anew in the same rowid order,
    // instead of rewriting today's notes.
    db.Execute(QStringLiteral("DELETE FROM Notizen"));
    CreateAutomaticNotesAt(now);
    EXPECT_EQ(db.Rows(notes), expected);
    // Reading without the indexes also shows no message.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// ---- first steps ------------------------------------------------------------

class FirstStepsTest : public ::testing::Test {
protected:
    // Each first-steps command is bound to an action that only records its number. The test can
    // then see which window would open without opening it. The main window is opened last, once
    // the handlers are in place.
    void Open(testsupport::TempDatabase& db)
    {
        PrepareSession(db.folder());
        loop::ClearHandlers();
        loop::InstallLoopHandlers();
        for (int command : {4533, 4529, 4526, 4527})
            loop::RegisterCommandAction(command, [this, command] { opened.push_back(command); });
        OpenMainWindow();
    }
    // The recording actions capture `this`, so they are cleared before the fixture goes away.
    void TearDown() override { loop::ClearHandlers(); }

    // The command numbers whose actions ran, in the order they ran.
    std::vector<int> opened;
};

TEST_F(FirstStepsTest, FreshInstallationOpensTheAssistant)
{
    testsupport::FreshDatabase db;
    // A fresh database has no company name, so the first step is not done.
    ASSERT_TRUE(db.Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")).isEmpty());
    scenario::Scenario scene;
    Open(db);
    bool checked = false;
    scenario::WhenWaiting([&] {
        checked = true;
        EXPECT_TRUE(ui::WindowExists(FirstStepsWindowNo));
        // With no step done, every link of the assistant is enabled.
        for (int link : {2902, 2903, 2904, 2905})
            EXPECT_TRUE(scenario::Enabled(link)) << link;
        // The picture of the assistant is only saved when the variable names a folder.
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty())
            ui::SaveWindowPicture(FirstStepsWindowNo, folder + QStringLiteral("/first_steps.png"));
        scenario::Click(2918);
    });
    // This returns only after the queued step has run, so `checked` and `opened` are read
    // afterwards.
    OpenInfoCenterWindow();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(ui::WindowExists(FirstStepsWindowNo));
    // Clicking 2918 with no step done records only 4533, the command of the first step.
    EXPECT_EQ(opened, (std::vector<int>{4533}));
}

TEST_F(FirstStepsTest, DoneStepsAreDisabledAndOkOpensTheNext)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    // The company name and one product group mark the first two steps as done.
    db.Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
    db.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
    Open(db);
    scenario::WhenWaiting([&] {
        EXPECT_FALSE(scenario::Enabled(2902));
        EXPECT_FALSE(scenario::Enabled(2903));
        EXPECT_TRUE(scenario::Enabled(2904));
        EXPECT_TRUE(scenario::Enabled(2905));
        scenario::Click(2918);
    });
    OpenInfoCenterWindow();
    // With the first two steps done, 2918 records 4526 instead of 4533.
    EXPECT_EQ(opened, (std::vector<int>{4526}));
    // The product group probe keeps the key of the row it found.
    EXPECT_EQ(FirstSteps.HasProductGroups, QStringLiteral("WG1"));
}

TEST_F(FirstStepsTest, LinkOpensItsWindowAndCancelOpensNothing)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    Open(db);
    // Clicking the link 2905 records its own command, 4527.
    scenario::WhenWaiting([] { scenario::Click(2905); });
    OpenInfoCenterWindow();
    EXPECT_EQ(opened, (std::vector<int>{4527}));

    opened.clear();
    // The assistant comes up again on the second opening. Closing it through its close box records
    // no command.
    scenario::WhenWaiting([] { scenario::CloseBox(FirstStepsWindowNo); });
    OpenInfoCenterWindow();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(ui::WindowExists(FirstStepsWindowNo));
}

TEST_F(FirstStepsTest, WithoutTheMasterDataRightLinksAreDisabledAndOkStays)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    Open(db);
    // With this rights string every link is disabled, even though no step is done.
    SetRights(QStringLiteral("11110111"));
    bool okKeptTheDialog = false;
    scenario::WhenWaiting([] {
        for (int link : {2902, 2903, 2904, 2905})
            EXPECT_FALSE(scenario::Enabled(link)) << link;
        scenario::Click(2918);
    });
    // This step runs at the next wait, which only comes because 2918 left the assistant open. 2919
    // then closes it.
    scenario::WhenWaiting([&] {
        okKeptTheDialog = ui::WindowExists(FirstStepsWindowNo);
        scenario::Click(2919);
    });
    OpenInfoCenterWindow();
    EXPECT_TRUE(okKeptTheDialog);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(ui::WindowExists(FirstStepsWindowNo));
}

// A probe sets its member from the last row's first column, even when that
// is empty; only a probe that finds no row keeps what the member held.
TEST_F(FirstStepsTest, ProbesTakeTheLastRowsFirstColumn)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    PrepareSession(db.folder());
    // With no company row, the company probe finds nothing and keeps "alt".
    db.Execute(QStringLiteral("DELETE FROM Firmenstamm"));
    db.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
    // The last product group row has an empty key. WGMwst gives the row a value of its own.
    db.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QString()}, {QStringLiteral("WGMwst"), QStringLiteral("20")}});
    db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
    db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A2")}});
    // Every member starts as "alt", so a kept value can be told apart from a value taken from a
    // row.
    FirstSteps = {QStringLiteral("alt"), QStringLiteral("alt"), QStringLiteral("alt"), QStringLiteral("alt")};
    // No customer rows were inserted, so the customer probe also keeps "alt".
    RunFirstStepsProbes();
    EXPECT_EQ(FirstSteps.HasCompany, QStringLiteral("alt"));     // no row: kept
    EXPECT_EQ(FirstSteps.HasProductGroups, QString());           // last row's key is empty
    EXPECT_EQ(FirstSteps.HasArticles, QStringLiteral("A2"));     // the last row
    EXPECT_EQ(FirstSteps.HasCustomers, QStringLiteral("alt"));   // no row: kept
}

TEST_F(FirstStepsTest, CompleteInstallationShowsNoAssistant)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    SeedMasterData(db);
    Open(db);
    OpenInfoCenterWindow();
    // With the master data seeded, every step counts as done and the assistant does not open.
    EXPECT_TRUE(FirstStepsComplete());
    EXPECT_FALSE(ui::WindowExists(FirstStepsWindowNo));
    EXPECT_TRUE(ui::WindowExists(2));
}

} // namespace
