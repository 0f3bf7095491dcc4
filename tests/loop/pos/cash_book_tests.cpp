// The cash book (window 95) and the cash reports (dialog 93) through the
// loop: opening with the last month, the counted level and payments in and
// out with the shared cash level, refused amounts, the journal and the three
// reports on the roll, which printer, rights, and the look of both windows.
#include "tests/loop/loop_fixture.h"

#include "app/base/cash_rows.h"
#include "app/base/commands/pos.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/loop/process_state.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/pos/cash_windows.h"
#include "app/pos/till_rules.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/text_in_order.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/utf8_text.h"

#include <QProcess>
#include <iostream>
#include <optional>

namespace {

using namespace vendrana;
using namespace vendrana::pos;
namespace ui = platform::ui;
namespace printtest = platform::print::testing;
using platform::MakeDate;
using testsupport::Row;

// Formats a date in the day.month.four-digit-year form that the window's date fields show and the
// Datum column holds, so the tests can compare field texts and list cells against it.
QString Day(platform::DateValue value)
{
    return platform::FormatDateTime(S("%dd.%mm.%yyyy"), value);
}

// Fixture for the cash book. The rights string goes to CashDeskTest, and SetUp prepares printer,
// shop header, button pictures and an empty payment table before each test. The helpers open the
// windows through the loop and read back the shared level, the list and the printed text.
class CashBookTest : public looptest::CashDeskTest {
protected:
    // The default rights are all ones. CashBookWithoutTillRight passes a string that differs only
    // in its last place.
    explicit CashBookTest(const QString& rights = S("11111111")) : CashDeskTest(rights) {}
    void SetUp() override
    {
        // The base SetUp runs first, so that db, Settings and hook exist before they are changed
        // here.
        CashDeskTest::SetUp();
        // The journal and report tests expect the recorded job on a queue of this name, and the
        // no-printer tests overwrite it.
        Settings.ReceiptPrinter = S("Bondrucker");
        // Writes the named picture files into the database's folder, next to the data the windows
        // read.
        testsupport::WriteButtonPictures(db->folder(), {"3_Kassastand.bmp", "3_Print_Journal.bmp", "3_Print.bmp"});
        // The header lines and currency written here are what the printed journal and reports are
        // searched for, such as "Mein Laden".
        db->Execute(S("UPDATE Einstellungen SET Bonkopf1 = 'Mein Laden', Bonkopf2 = 'Hauptstraße 1', Waehrung = 'EUR'"));
        // Starts each test with no payment rows, so the level starts at zero and every count of
        // the table counts only the rows the test makes. For example, the range test expects 0
        // rows after two refusals.
        db->Execute(S("DELETE FROM Barzahlung"));
    }
    // A row of the payment table as the program writes it: a cash-book row
    // unless `rowKind` says it is the payment of a sale ("Beleg"); every row
    // then carries the one cash level, the sum of the cash rows.
    void CashRow(const QString& text, const QString& datum, const QString& amount, const QString& kind = S("BAR"),
                 const QString& rowKind = S("Kassenbuch"))
    {
        // Inserts the row with the user "Kasse". Rows booked through the window carry "Chef"
        // instead, which is how the tests tell them apart in the user column.
        db->Insert(S("Barzahlung"), {{S("BelegNr"), text}, {S("Datum"), datum}, {S("Zahlungsbetrag"), amount},
                                     {S("Zahlungsart"), kind}, {S("Benutzer"), S("Kasse")}, {S("Buchungsart"), rowKind}});
        // Writes the sum of all BAR rows, with two decimals, into Kassastand of every row. Level()
        // reads any one row, so all rows must agree. For example, the rows 100.00, 5.00, 1.00,
        // -3.00 and 0 with BAR, plus a MAESTRO 12.30, give "103.00" because the card row is left
        // out.
        db->Execute(S("UPDATE Barzahlung SET Kassastand = (SELECT printf('%.2f', IFNULL(SUM(CAST(Zahlungsbetrag AS REAL)), 0)) "
                      "FROM Barzahlung WHERE Zahlungsart = 'BAR')"));
    }
    // The command only takes effect once Run lets the loop handle it, so the window exists only
    // after Run. Without the right, no window appears.
    void OpenCashBook()
    {
        loop::RunCommand(CmdCashManagement);
        Run();
    }
    // Opens the reports dialog the same way, through the command and one Run.
    void OpenReports()
    {
        loop::RunCommand(CmdCashReports);
        Run();
    }
    // Reads the shared level from the oldest row. This is valid only because CashRow and the
    // program keep the same value on every row.
    QString Level() { return db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }
    // New bookings are expected to appear as the last row of the list, so this returns the row at
    // count minus one.
    QStringList LastListRow() { return scenario::Row(CashList, scenario::Rows(CashList) - 1); }
    // The PDF text of the last job.
    QString PrintedText()
    {
        // With no job recorded, this returns an empty text. ExpectInOrder asserts that it is not
        // empty, so a missing print fails there.
        const printtest::RecordedJob* job = hook->LastJob();
        return job ? printtest::PdfText(job->outputPath) : QString();
    }

    // Computed once when the fixture is built. Every "today" expectation compares against this
    // text.
    const QString today = Day(platform::CurrentDate());
};

TEST_F(CashBookTest, OpensWithTheCashRowsOfTheLastMonth)
{
    // The start of the shown range comes from the program's own rule for today. The rows are
    // therefore placed relative to it, not at fixed dates.
    const platform::DateValue first = CashBookRangeStart(platform::CurrentDate());
    CashRow(S("Einlage"), Day(first), S("100.00"));
    // One day before the start: this row must stay out, which proves that the lower end is where
    // the range begins.
    CashRow(S("Zu früh"), Day(platform::AddToDate(first, platform::DateUnit::UnitDay, -1)), S("5.00"));
    // A card payment of a sale: no cash, not in the cash book.
    db->Insert(S("Barverkauf_Head"), {{S("BelegNr"), S("7")}, {S("Datum"), today}, {S("ZK"), S("MAESTRO")},
                                      {S("Betrag"), S("10.25")}, {S("Inklusive"), S("12.30")}});
    db->Insert(S("Barverkauf_Pos"), {{S("BelegNr"), S("7")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                     {S("Menge"), S("1")}, {S("Mwst"), S("20")}, {S("Gesamt"), S("10.25")},
                                     {S("Mwst_Betrag"), S("2.05")}, {S("Brutto"), S("12.30")}});
    // A card payment of kind "Beleg": it is not a cash row, and CashRow's sum leaves it out of the
    // level.
    CashRow(S("7"), today, S("12.30"), S("MAESTRO"), S("Beleg"));
    // A date that cannot be read. The list of three rows shows it is not listed.
    CashRow(S("Unlesbar"), S("99.99.2026"), S("1.00"));
    CashRow(S("Auszahlung"), today, S("-3.00"));
    // A zero amount is still listed. It shows as "0" in the in column, as stored, not reformatted.
    CashRow(S("Null"), today, S("0"));
    OpenCashBook();
    ASSERT_TRUE(ui::WindowExists(CashManagementWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, CashManagementWindowNo);
    EXPECT_EQ(scenario::Status(CashStatusBar, 1), S("Bargeld-Verwaltung"));
    // The window opens with the counted-level field focused.
    EXPECT_EQ(scenario::Focused(), CashCounted);
    EXPECT_EQ(scenario::Text(CashFrom), Day(first));
    EXPECT_EQ(scenario::Text(CashTo), today);
    EXPECT_EQ(scenario::Text(CashEntryDate), today);
    // Only Einlage, Auszahlung and Null remain. Positive amounts fill the third column and
    // negative ones the fourth, as the expected rows show.
    ASSERT_EQ(scenario::Rows(CashList), 3);
    EXPECT_EQ(scenario::Row(CashList, 0), (QStringList{Day(first), S("Einlage"), S("100.00"), QString(), S("Kasse")}));
    EXPECT_EQ(scenario::Row(CashList, 1), (QStringList{today, S("Auszahlung"), QString(), S("-3.00"), S("Kasse")}));
    EXPECT_EQ(scenario::Row(CashList, 2), (QStringList{today, S("Null"), S("0"), QString(), S("Kasse")}));
    // Row -1 addresses the header.
    EXPECT_EQ(scenario::Cell(CashList, -1, 1), S("Beleg/Text"));
    // The four controls checked by number stay hidden.
    for (int caption : {9854, 9855, 9856, 9857})
        EXPECT_FALSE(scenario::Visible(caption)) << caption << " is hidden without a language file";

    // A narrower range through the date fields: both ends included.
    scenario::ChooseValue(CashFrom, first);
    // Both ends are set to the range start. The refresh then lists only the row of that day, so
    // one day is included at both ends.
    scenario::ChooseValue(CashTo, first);
    scenario::Click(CashRefresh);
    Run();
    EXPECT_EQ(scenario::Column(CashList, 1), QStringList{S("Einlage")});
    // Escape closes the window, and the current child window no longer points at it.
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(CashManagementWindowNo));
    EXPECT_NE(UiState.CurrentChildWindow, CashManagementWindowNo);
}

// Amounts with a thousands separator, as the documents' payment fields take them.
TEST_F(CashBookTest, AmountsWithAThousandsSeparator)
{
    // Level 100.00. The typed "1.234,56" must be read as 1234.56, giving 1334.56.
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    scenario::Type(CashEntryAmount, S("1.234,56"));
    // Moving the focus off the amount makes the window propose "Einzahlung" for a positive amount.
    ui::FocusControl(CashEntryText);
    Run();
    EXPECT_EQ(scenario::Text(CashEntryText), S("Einzahlung"));
    scenario::Click(CashBookEntry);
    Run();
    EXPECT_EQ(LastListRow(), (QStringList{today, S("Einzahlung"), S("1234.56"), QString(), S("Chef")}));
    EXPECT_EQ(Level(), S("1334.56"));
    // The counted "1.334,56" equals the level of 1334.56, so there is no difference question, only
    // the confirmation. The OK is queued before the click that shows it.
    scenario::Type(CashCounted, S("1.334,56"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashBookCounted);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Der Kassastand wurde ordnungsgemäß verbucht!"));
    EXPECT_EQ(Level(), S("1334.56"));
}

// The steps run in order on one open window. Each step's level is the one left by the steps before
// it, starting at 100.00.
TEST_F(CashBookTest, CountedLevelAndPaymentsMoveTheLevel)
{
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    // Trace: 95,50 against 100.00 gives -4.50, and "Yes" books it and sets 95.50. An equal count
    // books 0.00. 90 with "No" books nothing. -20 gives 75.50, then 12,5 gives 88.00. Every
    // refused input leaves the level as it was.
    const struct {
        const char* name;
        int field;
        const char* typed;
        // Steps with a message but no reply get an OK queued for that message. Steps with neither
        // expect no dialog at all.
        int reply;            // -1: no question
        const char* message;  // the text of the last dialog
        QStringList row;      // the new list row (empty: none)
        const char* level;
    } steps[] = {
        {"counted with a comma", CashCounted, "95,50", ui::ReplyYes,
         "Kassastand-Differenz: -4.50\n\rSoll der Kassastand berichtigt werden?",
         {today, S("Kassastand: 95.50"), QString(), S("-4.50"), S("Chef")}, "95.50"},
        {"counted equal", CashCounted, "95.50", -1, "Der Kassastand wurde ordnungsgemäß verbucht!",
         {today, S("Kassastand: 95.50"), S("0.00"), QString(), S("Chef")}, "95.50"},
        {"counted, not confirmed", CashCounted, "90", ui::ReplyNo,
         "Kassastand-Differenz: -5.50\n\rSoll der Kassastand berichtigt werden?", {}, "95.50"},
        {"counted empty", CashCounted, "", -1, "Bitte im Feld \"Kassastand\" einen Wert eingeben!", {}, "95.50"},
        {"counted below 0", CashCounted, "-5", -1,
         "Im Feld \"Kassastand\" ist \"-5\" nicht zulässig: der Betrag darf nicht negativ sein.", {}, "95.50"},
        {"counted ambiguous", CashCounted, "1.234", -1,
         "Die Eingabe \"1.234\" im Feld \"Kassastand\" ist nicht eindeutig. Bitte ohne Tausenderpunkt (\"1234\") "
         "oder mit Dezimalkomma (\"1,234\") eingeben.", {}, "95.50"},
        {"paid out", CashEntryAmount, "-20", -1, nullptr,
         {today, S("Auszahlung"), QString(), S("-20.00"), S("Chef")}, "75.50"},
        {"paid in", CashEntryAmount, "12,5", -1, nullptr,
         {today, S("Einzahlung"), S("12.50"), QString(), S("Chef")}, "88.00"},
        {"amount not a number", CashEntryAmount, "abc", -1,
         "Im Feld \"Betrag\" steht keine gültige Zahl: \"abc\". Erlaubt sind Ziffern mit Komma oder Punkt, höchstens "
         "zwölf Stellen vor dem Komma.", {}, "88.00"},
        {"amount empty", CashEntryAmount, "", -1, "Bitte im Feld \"Betrag\" einen Wert eingeben!", {}, "88.00"},
        {"amount ambiguous", CashEntryAmount, "1.234", -1,
         "Die Eingabe \"1.234\" im Feld \"Betrag\" ist nicht eindeutig. Bitte ohne Tausenderpunkt (\"1234\") "
         "oder mit Dezimalkomma (\"1,234\") eingeben.", {}, "88.00"},
        {"amount 0", CashEntryAmount, "-0", -1,
         "Im Feld \"Betrag\" ist \"-0\" nicht zulässig: der Wert darf nicht 0 sein.", {}, "88.00"},
        {"amount 0.00", CashEntryAmount, "0,00", -1,
         "Im Feld \"Betrag\" ist \"0,00\" nicht zulässig: der Wert darf nicht 0 sein.", {}, "88.00"},
        {"amount rounding to 0", CashEntryAmount, "0,001", -1,
         "Im Feld \"Betrag\" ist \"0,001\" nicht zulässig: mit 2 Nachkommastellen ergibt das 0, und 0 ist nicht "
         "zulässig.", {}, "88.00"},
    };
    // SCOPED_TRACE names the failing step in gtest's output.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Clearing the recorded dialogs makes LastMessage and Dialogs refer to this step only.
        scenario::ClearDialogs();
        // The counts taken before the step let each step check that exactly one row, or none, was
        // added to both the list and the table.
        const int rows = scenario::Rows(CashList);
        const int stored = db->Count(S("Barzahlung"));
        scenario::Type(step.field, S(step.typed));
        if (step.field == CashEntryAmount) {
            scenario::Click(CashEntryText); // leaving the amount proposes the booking text
            Run();
        }
        // The reply is queued before the click because the question appears while Run handles the
        // click.
        if (step.reply >= 0)
            scenario::Answer(step.reply);
        else if (step.message)
            scenario::Answer(ui::ReplyOK);
        // Counted steps press the counted-level button, and amount steps press the entry button.
        scenario::Click(step.field == CashCounted ? CashBookCounted : CashBookEntry);
        Run();
        if (step.message)
            EXPECT_EQ(scenario::LastMessage().text, S(step.message));
        else
            EXPECT_TRUE(scenario::Dialogs().empty());
        if (step.row.isEmpty()) {
            EXPECT_EQ(scenario::Rows(CashList), rows);
            EXPECT_EQ(db->Count(S("Barzahlung")), stored);
        } else {
            EXPECT_EQ(scenario::Rows(CashList), rows + 1);
            EXPECT_EQ(LastListRow(), step.row);
            EXPECT_EQ(db->Count(S("Barzahlung")), stored + 1);
        }
        EXPECT_EQ(Level(), S(step.level));
        // After "No" to a difference, the counted field is emptied and focused again for a new
        // count.
        if (step.reply == ui::ReplyNo) {
            EXPECT_EQ(scenario::Text(CashCounted), QString());
            EXPECT_EQ(scenario::Focused(), CashCounted);
        }
    }
    // The list and the table agree after a refresh.
    const int shown = scenario::Rows(CashList);
    scenario::Click(CashRefresh);
    Run();
    EXPECT_EQ(scenario::Rows(CashList), shown);
}

// The drawer is counted (1300.00 against 1200.00) while another workstation
// books a deposit of 100.00: the confirmed difference no longer fits the
// level, so the user is asked again with the level and difference as they
// are now, and the level becomes what was counted (not 1400.00). "Nein" to
// the second question books nothing.
TEST_F(CashBookTest, ALevelMovedMeanwhileIsAskedAboutAgain)
{
    // Each pass starts from a fresh table with level 1200.00. Trace: counted 1300 gives a
    // difference of 100.00. The other workstation then adds 100.00, so the level becomes 1300.00,
    // the difference is re-asked as 0.00, and the level ends at 1300.00, not 1300 + 100.
    for (const int second : {ui::ReplyYes, ui::ReplyNo}) {
        SCOPED_TRACE(second == ui::ReplyYes ? "booked" : "not booked");
        db->Execute(S("DELETE FROM Barzahlung"));
        CashRow(S("Einlage"), today, S("1200.00"));
        OpenCashBook();
        scenario::ClearDialogs();
        scenario::Type(CashCounted, S("1300"));
        // The first "Yes" is given, and only then does the lambda start a second process on the
        // same database file. That process books the deposit while the first question is still
        // being answered.
        scenario::AnswerAfter(ui::ReplyYes, [this] {
            testsupport::WorkerProcesses workstation;
            ASSERT_TRUE(workstation.StartOn(S("CashDepositElsewhere.Worker"), db->file()));
            // The test expects WaitForDone to report 1 before the cash book goes on.
            EXPECT_EQ(workstation.WaitForDone(), 1);
        });
        // This reply answers the second question. Only after "Yes" does a confirmation follow,
        // which needs its own OK.
        scenario::Answer(second);
        if (second == ui::ReplyYes)
            scenario::Answer(ui::ReplyOK);
        scenario::Click(CashBookCounted);
        Run();
        // The message texts are in the order shown. At least the two questions must be there
        // before they are indexed.
        const QStringList texts = scenario::MessageTexts();
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.at(0), S("Kassastand-Differenz: 100.00\n\rSoll der Kassastand berichtigt werden?"));
        EXPECT_EQ(texts.at(1), S("Der Kassastand wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert und beträgt "
                                 "jetzt 1300.00.\n\rKassastand-Differenz: 0.00\n\r"
                                 "Soll der Kassastand berichtigt werden?"));
        EXPECT_EQ(Level(), S("1300.00"));
        // The list shows the deposit that moved the level (behind the
        // question asked again, and after the booking), as the database holds it.
        EXPECT_TRUE(scenario::Column(CashList, 1).contains(S("Einzahlung"))) << scenario::Column(CashList, 1).join(S("|")).toStdString();
        if (second == ui::ReplyYes) {
            EXPECT_EQ(scenario::Column(CashList, 1).last(), S("Kassastand: 1300.00"));
            ASSERT_EQ(texts.size(), 3);
            EXPECT_EQ(texts.at(2), S("Der Kassastand wurde ordnungsgemäß verbucht!"));
            // The counted row holds the difference to the level as it stood at the second
            // question: 1300.00 minus 1300.00 is 0.00.
            EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = 'Kassastand: 1300.00'")),
                      S("0.00"));
        } else {
            EXPECT_EQ(texts.size(), 2);
            // Declining the second question books no row whose text starts with "Kassastand".
            EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barzahlung WHERE BelegNr LIKE 'Kassastand%'")), S("0"));
        }
    }
}

TEST(CashDepositElsewhere, Worker)
{
    // This test is only a helper process. In a normal run it is skipped.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the cash book test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Books a 100.00 deposit for today as "Kasse" through the program's own booking path. The line
    // written to standard output reports done or the error text.
    const CashBookingResult booked = BookCashMovement(S("Einzahlung"), Day(platform::CurrentDate()),
                                                      Money::ReadStored(S("100.00")), S("Kasse"), 2);
    std::cout << (booked.ok() ? "done" : "failed " + booked.error.toStdString()) << std::endl;
}

// The other workstation: amounts with one decimal, saved in its options.
TEST(OneAmountDecimalElsewhere, Worker)
{
    // Runs only when started as the other workstation.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the level tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Writes the options value that the level test then expects the cash book to read back as one
    // amount decimal.
    const bool saved = platform::db::ExecuteUpdate(0, S("UPDATE Einstellungen SET Kommastellen = '21'"));
    std::cout << (saved ? "done" : "failed options") << std::endl;
}

// A level stored with cents while another workstation set one decimal for
// amounts since: the cash book's questions show it as stored, as the
// booking moves it, so that a counted level a cent off is asked about and a
// payment out names the level the drawer holds.
TEST_F(CashBookTest, TheQuestionsShowTheLevelAsStoredWhenFewerDecimalsAreSetElsewhere)
{
    // Level 111.99 with two decimals. The other process then changes the amount decimals before
    // anything is typed.
    CashRow(S("Einlage"), today, S("111.99"));
    OpenCashBook();
    testsupport::WorkerProcesses desk;
    ASSERT_TRUE(desk.StartOn(S("OneAmountDecimalElsewhere.Worker"), db->file()));
    // The test waits for the other workstation to finish, so the booking below sees the changed
    // options.
    ASSERT_EQ(desk.WaitForDone(), 1);
    scenario::ClearDialogs();
    // Counted 112 against 111.99 is a difference of 0.01. It is asked about, not rounded away by
    // the one decimal now set.
    scenario::Type(CashCounted, S("112"));
    scenario::Answer(ui::ReplyNo);
    scenario::Click(CashBookCounted);
    Run();
    // Drops any queued reply still unused, so it cannot answer a dialog in the next part.
    ui::test::ClearAnswers();
    EXPECT_EQ(Settings.AmountDecimals, 1) << "the cash book took up the decimals saved at the desk";
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Kassastand-Differenz: 0.01\n\rSoll der Kassastand berichtigt werden?")});
    EXPECT_EQ(Level(), S("111.99"));

    scenario::ClearDialogs();
    // Paying out 200 against 111.99: the amount shows with one decimal ("200.0"), while the level
    // and the result 111.99 - 200 = -88.01 keep cents.
    scenario::Type(CashEntryAmount, S("-200"));
    scenario::Answer(ui::ReplyNo);
    scenario::Click(CashBookEntry);
    Run();
    ui::test::ClearAnswers();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Die Auszahlung von 200.0 EUR ist größer als der Kassastand (111.99).\n\r"
                            "Danach beträgt der Kassastand -88.01.\n\rWollen Sie die Auszahlung trotzdem buchen?")});
    EXPECT_EQ(Level(), S("111.99"));
}

// Leaving the amount proposes "Einzahlung" or "Auszahlung" while the text
// field is empty or holds a proposal; a text the user typed stays, also
// when the amount is corrected after a refusal.
TEST_F(CashBookTest, LeavingTheAmountKeepsATypedBookingText)
{
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    // Typing an amount and clicking the text field counts as leaving the amount, which triggers
    // the text proposal.
    const auto leaveAmount = [](const QString& amount) {
        scenario::Type(CashEntryAmount, amount);
        scenario::Click(CashEntryText);
        Run();
    };
    leaveAmount(S("5"));
    EXPECT_EQ(scenario::Text(CashEntryText), S("Einzahlung"));
    // The proposal follows the sign: -5 replaces "Einzahlung" with "Auszahlung".
    leaveAmount(S("-5"));
    EXPECT_EQ(scenario::Text(CashEntryText), S("Auszahlung")) << "a proposal follows the amount";
    // A text the user typed, with non-ASCII letters, is kept when the amount changes.
    const QString typed = S("Wechselgeld Łódź");
    scenario::Type(CashEntryText, typed);
    leaveAmount(S("5"));
    EXPECT_EQ(scenario::Text(CashEntryText), typed);
    // A refused amount, then corrected: the text typed beside it stays.
    scenario::Type(CashEntryAmount, S("1.234"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashBookEntry);
    Run();
    ASSERT_TRUE(scenario::LastMessage().text.contains(S("1.234"))) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(scenario::Text(CashEntryText), typed);
    leaveAmount(S("-5"));
    EXPECT_EQ(scenario::Text(CashEntryText), typed);
    // The 100.00 level covers 5, so no question is asked, and the row is booked with the typed
    // text.
    scenario::Click(CashBookEntry);
    Run();
    EXPECT_EQ(LastListRow(), (QStringList{today, typed, QString(), S("-5.00"), S("Chef")}));
}

TEST_F(CashBookTest, APaymentOutFromAnEmptyDrawer)
{
    // The table is empty, so the level is zero and any payment out exceeds it.
    OpenCashBook();
    scenario::Type(CashEntryAmount, S("-20"));
    scenario::Click(CashEntryText);
    Run();
    EXPECT_EQ(scenario::Text(CashEntryText), S("Auszahlung"));
    // The question is answered "Yes", so the payment is booked and the level goes negative.
    scenario::Answer(ui::ReplyYes); // more than the drawer holds
    scenario::Click(CashBookEntry);
    Run();
    // The new row is the only one, so Level() reads the level it carries.
    EXPECT_EQ(Level(), S("-20.00"));
    EXPECT_EQ(LastListRow(), (QStringList{today, S("Auszahlung"), QString(), S("-20.00"), S("Chef")}));
}

// A payment out larger than the drawer holds is asked about before it is
// booked: "Nein" books nothing; a payment out the drawer covers is booked
// without a question.
TEST_F(CashBookTest, APaymentOutLargerThanTheDrawerIsAskedAboutFirst)
{
    // The question names the amount with this currency.
    Settings.Currency = S("EUR");
    CashRow(S("Einlage"), today, S("1305.81"));
    OpenCashBook();
    // With no reply, no answer is queued. The covered payment is expected to show no dialog at
    // all.
    const auto payOut = [](const char* amount, const std::optional<int>& reply) {
        scenario::ClearDialogs();
        scenario::Type(CashEntryAmount, S(amount));
        if (reply)
            scenario::Answer(*reply);
        scenario::Click(CashBookEntry);
        Run();
        ui::test::ClearAnswers();
    };
    // Trace: 1305.81 - 2000 = -694.19 is asked and declined. Then 5.81 is covered and gives
    // 1300.00 with no question. Then 2000 is asked again with 1300.00 and -700.00, and is booked.
    payOut("-2000", ui::ReplyNo);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Die Auszahlung von 2000.00 EUR ist größer als der Kassastand (1305.81).\n\r"
                            "Danach beträgt der Kassastand -694.19.\n\rWollen Sie die Auszahlung trotzdem buchen?")});
    EXPECT_EQ(Level(), S("1305.81"));
    payOut("-5.81", std::nullopt);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(Level(), S("1300.00"));
    payOut("-2000", ui::ReplyYes);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Die Auszahlung von 2000.00 EUR ist größer als der Kassastand (1300.00).\n\r"
                            "Danach beträgt der Kassastand -700.00.\n\rWollen Sie die Auszahlung trotzdem buchen?")});
    EXPECT_EQ(Level(), S("-700.00"));
}

// The range an amount may hold is checked on what is stored: a typed
// amount that rounds past it is refused after the rounding question as any
// amount beyond it, and a booking that would take the drawer's level past
// it is refused with nothing booked.
TEST_F(CashBookTest, NeitherAnAmountNorTheLevelPassesTheRange)
{
    // The refusal text is searched as a part, since the rounding question and other dialogs may
    // come before it.
    const QString refused = S("außerhalb des zulässigen Bereichs");
    OpenCashBook();
    for (const int field : {CashCounted, CashEntryAmount}) {
        SCOPED_TRACE(field);
        scenario::ClearDialogs();
        // With two decimals, 999999999999,995 rounds to 1000000000000.00, one cent past the
        // 999999999999.99 the later refusal names.
        scenario::Type(field, S("999999999999,995"));
        // Every dialog is answered OK, because the number of dialogs before the refusal is not
        // fixed by this test.
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Click(field == CashCounted ? CashBookCounted : CashBookEntry);
        Run();
        ui::test::ClearAnswers();
        EXPECT_EQ(scenario::MessageTexts().filter(refused).size(), 1)
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        // A refused input stores no row in either field.
        EXPECT_EQ(db->Count(S("Barzahlung")), 0);
        scenario::Type(field, QString());
    }
    const QString max = S("999999999999.99");
    // The first deposit of the maximum is booked, making the level exactly the maximum. The second
    // would double it, so it is refused, and the row count and level show it left nothing behind.
    for (int deposit = 0; deposit < 2; ++deposit) {
        scenario::ClearDialogs();
        scenario::Type(CashEntryAmount, max);
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Click(CashBookEntry);
        Run();
        ui::test::ClearAnswers();
    }
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs "
                            "(höchstens 999999999999.99). Die Buchung wurde nicht durchgeführt.")});
    EXPECT_EQ(Level(), max);
    EXPECT_EQ(db->Count(S("Barzahlung")), 1);
}

TEST_F(CashBookTest, ASecondOkBooksNothingAgain)
{
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    // 50 on top of 100.00 gives 150.00. The text proposal comes from leaving the amount.
    scenario::Type(CashEntryAmount, S("50"));
    scenario::Click(CashEntryText);
    Run();
    scenario::Click(CashBookEntry);
    Run();
    EXPECT_EQ(Level(), S("150.00"));
    // After booking, both entry fields are empty, so a second click finds no amount.
    EXPECT_EQ(scenario::Text(CashEntryAmount), QString()) << "booked: the amount is cleared";
    EXPECT_EQ(scenario::Text(CashEntryText), QString());
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashBookEntry);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Bitte im Feld \"Betrag\" einen Wert eingeben!"));
    EXPECT_EQ(Level(), S("150.00"));
    // Two rows: the Einlage and the one booking. The second click added none.
    EXPECT_EQ(db->Count(S("Barzahlung")), 2);
    // The counted level is cleared after its booking too.
    scenario::Type(CashCounted, S("150"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashBookCounted);
    Run();
    EXPECT_EQ(scenario::Text(CashCounted), QString());
}

TEST_F(CashBookTest, AFailedBookingIsReportedAndNotListed)
{
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    // The trigger aborts every UPDATE on the payment table, so the booking fails when the level is
    // written to the rows.
    db->Execute(S("CREATE TRIGGER Sperre BEFORE UPDATE ON Barzahlung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    scenario::Type(CashEntryAmount, S("50"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashBookEntry);
    Run();
    // The message starts with the failure text and a code after the line break.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Kassastand konnte nicht aktualisiert werden\n\r47279_")))
        << scenario::LastMessage().text.toStdString();
    // The list and the table still hold only the Einlage row. The failed booking left no row
    // behind, and the level is unchanged.
    EXPECT_EQ(scenario::Rows(CashList), 1);
    EXPECT_EQ(db->Count(S("Barzahlung")), 1);
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(scenario::Text(CashEntryAmount), S("50")) << "not booked: the amount stays for another try";
}

TEST_F(CashBookTest, JournalOfTheListedRows)
{
    CashRow(S("Einlage"), today, S("100.00"));
    OpenCashBook();
    // Counted 95,50 against 100.00 books a counted-level row with a difference of -4.50.
    scenario::Type(CashCounted, S("95,50"));
    scenario::Answer(ui::ReplyYes);
    scenario::Click(CashBookCounted);
    Run();
    // A payment typed with a text like a counted level's: one line, no difference.
    scenario::Type(CashEntryAmount, S("5"));
    scenario::Type(CashEntryText, S("Kassastand: 5"));
    scenario::Click(CashBookEntry);
    Run();
    ASSERT_EQ(LastListRow(), (QStringList{today, S("Kassastand: 5"), S("5.00"), QString(), S("Chef")}));
    scenario::Click(CashJournal);
    Run();
    const printtest::RecordedJob* job = hook->LastJob();
    ASSERT_NE(job, nullptr);
    // The journal goes to the receipt printer set in SetUp.
    EXPECT_EQ(job->printerName, S("Bondrucker"));
    const QString text = PrintedText();
    for (const QString& piece : {S("Mein Laden"), S("Barbewegungs-Journal"), S("Einlage"), S("Kassastand: 95.50"),
                                 S("Differenz"), S("-4.50"), S("Bericht gedruckt von: Chef")})
        EXPECT_TRUE(text.contains(piece)) << piece.toStdString() << "\n" << text.toStdString();
    // "Differenz" appears once, for the real counted level only. The payment is printed as "date /
    // text".
    EXPECT_EQ(text.count(S("Differenz")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(today + S(" / Kassastand: 5"))) << text.toStdString();
    // Only when this variable is set does the test save pictures. Six payment-out rows are
    // appended after the journal printed, so they appear in the window picture only.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        for (int i = 0; i < 6; ++i)
            AppendCashBookRow(CashBookRowFor(today, S("Wechselgeld %1").arg(i), S("-10.00"), S("Chef")));
        scenario::Pump();
        ui::SaveWindowPicture(MainWindowNo, folder + S("/cash_book.png"));
        QProcess::execute(S("pdftoppm"), {S("-png"), S("-r"), S("100"), S("-singlefile"), job->outputPath,
                                          folder + S("/cash_journal")});
    }
}

TEST_F(CashBookTest, NoReceiptPrinterAndAMissingQueue)
{
    OpenCashBook();
    // This setting name means no receipt printer. The journal then shows a message instead of
    // printing.
    Settings.ReceiptPrinter = S("kein Bondruck");
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashJournal);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Es ist kein Bondrucker eingestellt (Grundeinstellungen)."));
    EXPECT_EQ(hook->LastJob(), nullptr) << "\"kein Bondruck\" is never tried as a queue";
    // A queue name that is not found gives a message with a code after the line break, and no job.
    Settings.ReceiptPrinter = S("Kassendrucker");
    scenario::Answer(ui::ReplyOK);
    scenario::Click(CashJournal);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Bondrucker Kassendrucker konnte nicht gefunden werden!\n\r47500_")))
        << scenario::LastMessage().text.toStdString();
    // An empty name prints on the default queue. The recorded job carries "Bondrucker".
    Settings.ReceiptPrinter.clear();
    scenario::Click(CashJournal);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr) << "an empty name prints on the default queue";
    EXPECT_EQ(hook->LastJob()->printerName, S("Bondrucker"));
}

// ---------------------------------------------------------------------------
// Reports

class CashReportTest : public CashBookTest {
protected:
    // Report data: groups Obst and Gemüse, article A1 in Obst, a user "Kasse" without sales, and
    // three receipts. Receipt 1 was paid 15.60 in cash, receipt 2 is a -3.00 storno, and receipt 3
    // was never paid.
    void SetUp() override
    {
        CashBookTest::SetUp();
        // The tables are emptied first, so only the rows given here are counted.
        db->Execute(S("DELETE FROM Warengruppen"));
        db->InsertRows(S("Warengruppen"), {{{S("WG"), S("Obst")}}, {{S("WG"), S("Gemüse")}}});
        db->Execute(S("DELETE FROM Artikel"));
        db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A1")}, {S("ArtWG"), S("Obst")}});
        db->Insert(S("Benutzer"), {{S("Name"), S("Kasse")}, {S("Kurz"), S("KA")}, {S("Berechtigungen"), S("00000001")}});
        // Receipts 1 and 2 are by "Chef", which is what the operator report counts as customers.
        db->InsertRows(S("Barverkauf_Head"),
                       {{{S("BelegNr"), S("1")}, {S("Datum"), S("01.12.2026")}, {S("Betrag"), S("14.00")},
                         {S("Inklusive"), S("15.60")}, {S("Benutzer"), S("Chef")}, {S("ZK"), S("BAR")}},
                        {{S("BelegNr"), S("2")}, {S("Datum"), S("14.12.2026")}, {S("Betrag"), S("-2.50")},
                         {S("Inklusive"), S("-3.00")}, {S("Benutzer"), S("Chef")}, {S("ZK"), S("BAR")}},
                        // Rung up at a till and never paid: no takings.
                        {{S("BelegNr"), S("3")}, {S("Datum"), S("14.12.2026")}, {S("Betrag"), S("90.00")},
                         {S("Inklusive"), S("99.00")}, {S("Benutzer"), S("Chef")}, {S("ZK"), QString()}}});
        // Builds one position row with quantity 1.
        auto position = [](const char* receipt, const char* posNr, const char* article, const char* text,
                           const char* rate, const char* net, const char* vat, const char* gross) {
            return Row{{S("BelegNr"), S(receipt)}, {S("PosNr"), S(posNr)}, {S("ArtNr"), S(article)},
                       {S("Artikelbezeichnung"), S(text)}, {S("Menge"), S("1")}, {S("Mwst"), S(rate)},
                       {S("Gesamt"), S(net)}, {S("Mwst_Betrag"), S(vat)}, {S("Brutto"), S(gross)}};
        };
        // A9 is not among the articles, so it counts in the totals but in no group. Gross of
        // receipts 1 and 2: 13.20 + 2.40 - 3.00 = 12.60.
        db->InsertRows(S("Barverkauf_Pos"), {position("1", "1", "A1", "Apfel", "10", "12.00", "1.20", "13.20"),
                                             position("1", "2", "A9", "Gelöschter Artikel", "20", "2.00", "0.40", "2.40"),
                                             position("2", "1", "A1", "STORNO Apfel", "20", "-2.50", "-0.50", "-3.00"),
                                             position("3", "1", "A1", "Apfel", "10", "90.00", "9.00", "99.00")});
        // Cash payment rows exist only for receipts 1 and 2. Receipt 3 has none.
        CashRow(S("1"), S("01.12.2026"), S("15.60"), S("BAR"), S("Beleg"));
        CashRow(S("2"), S("14.12.2026"), S("-3.00"), S("BAR"), S("Beleg"));
    }
    // Opens the dialog, chooses a report and a range and prints.
    void PrintReport(int option, platform::DateValue from, platform::DateValue to)
    {
        OpenReports();
        ASSERT_TRUE(ui::WindowExists(CashReportWindowNo));
        // The option is clicked before the range is chosen. The dialog is expected to close once
        // printing is done.
        scenario::Click(option);
        scenario::ChooseValue(CashReportFrom, from);
        scenario::ChooseValue(CashReportTo, to);
        scenario::Click(CashReportPrint);
        Run();
        EXPECT_FALSE(ui::WindowExists(CashReportWindowNo)) << "the dialog closes after printing";
    }
    void ExpectInOrder(const QStringList& pieces)
    {
        const QString text = PrintedText();
        ASSERT_FALSE(text.isEmpty());
        testsupport::ExpectInOrder(text, pieces);
    }
    // The amount printed on the line of `label` (the PDF text is read line by line).
    QString AmountOf(const QString& label)
    {
        for (const QString& line : PrintedText().split(QLatin1Char('\n'))) {
            const QString simplified = line.simplified();
            if (simplified.startsWith(label + S(" ")))
                return simplified.mid(label.size() + 1);
        }
        return S("<no line ") + label + S(">");
    }
    void SavePages(const QString& name)
    {
        // Saves the pages only when the picture folder is set and a job was printed.
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty() && hook->LastJob())
            QProcess::execute(S("pdftoppm"), {S("-png"), S("-r"), S("100"), S("-singlefile"), hook->LastJob()->outputPath,
                                              folder + S("/") + name});
    }
    // The dates of receipts 1 and 2, as the range of most reports.
    const platform::DateValue first = MakeDate(2026, 12, 1), last = MakeDate(2026, 12, 14);
};

TEST_F(CashReportTest, TheDialogOpensOnTheTurnoverReportForToday)
{
    OpenReports();
    ASSERT_TRUE(ui::WindowExists(CashReportWindowNo));
    // Turnover is chosen on opening, and both dates show today.
    EXPECT_EQ(scenario::State(CashReportTurnover), 1);
    EXPECT_EQ(scenario::State(CashReportGroups), 0);
    EXPECT_EQ(scenario::Text(CashReportFrom), today);
    EXPECT_EQ(scenario::Text(CashReportTo), today);
    // The two controls checked by number stay hidden.
    EXPECT_FALSE(scenario::Visible(9852));
    EXPECT_FALSE(scenario::Visible(9853));
    // Choosing Operators clears Turnover, so only one report is chosen at a time.
    scenario::Click(CashReportOperators);
    Run();
    EXPECT_EQ(scenario::State(CashReportOperators), 1);
    EXPECT_EQ(scenario::State(CashReportTurnover), 0);
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        scenario::Pump();
        ui::SaveWindowPicture(CashReportWindowNo, folder + S("/cash_reports.png"));
    }
    // Cancel closes the dialog without printing.
    scenario::Click(CashReportCancel);
    Run();
    EXPECT_FALSE(ui::WindowExists(CashReportWindowNo));
    EXPECT_EQ(hook->LastJob(), nullptr);
}

TEST_F(CashReportTest, TurnoverReportCountsEveryPositionAndEveryCashRow)
{
    // A payment in booked in the cash book within the range, and the
    // difference of a counted level: no takings, but cash of the drawer.
    OpenCashBook();
    // The entry date is set to the last day of the range, so the payment falls within the report.
    scenario::ChooseValue(CashEntryDate, last);
    scenario::Type(CashEntryAmount, S("50"));
    ui::FocusControl(CashEntryText);
    Run();
    scenario::Click(CashBookEntry);
    Run();
    scenario::Click(CashCancel);
    Run();
    // A payment booked in the window is stored with the cash-book kind.
    ASSERT_EQ(db->Value(S("SELECT Buchungsart FROM Barzahlung WHERE BelegNr = 'Einzahlung'")), S("Kassenbuch"));
    // A payment whose typed text looks like a counted level stays a payment.
    OpenCashBook();
    scenario::ChooseValue(CashEntryDate, last);
    scenario::Type(CashEntryAmount, S("5"));
    scenario::Type(CashEntryText, S("Kassastand: 5"));
    scenario::Click(CashBookEntry);
    Run();
    scenario::Click(CashCancel);
    Run();
    ASSERT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = 'Kassastand: 5'")), S("5.00"));
    // A counted-level row of -4.50, stored with the program's own kind constant.
    CashRow(S("Kassastand: 95.50"), S("14.12.2026"), S("-4.50"), S("BAR"), CashRowKindCountedLevel);
    // The progress record is reset, so the checks read this report's progress only.
    reports::ResetCalculationProgressRecord();
    PrintReport(CashReportTurnover, first, last);
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_EQ(hook->LastJob()->printerName, S("Bondrucker"));
    // The progress window stood while the sums were read: one step per
    // sum of a day, group, rate and kind (the unpaid receipt is no sum).
    const reports::ProgressRecord& progress = reports::LastCalculationProgress();
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.position, 3);
    EXPECT_TRUE(progress.text.startsWith(S("Berechne Umsatzbericht ("))) << progress.text.toStdString();
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    ExpectInOrder({S("Mein Laden"), S("Umsatz- und Finanzbericht"), S("vom 01.12.2026 bis 14.12.2026"),
                   S("WARENGRUPPEN"), S("GESAMTSUMMEN"), S("STEUERN"), S("KORREKTUREN"), S("ZAHLUNGSARTEN"),
                   S("KASSENBUCH"), S("Bericht gedruckt von: Chef")});
    // Obst is 13.20 - 3.00 = 10.20. Net is 12.00 + 2.00 - 2.50 = 11.50. At 20%, net is 2.00 - 2.50
    // = -0.50 with tax 0.40 - 0.50 = -0.10.
    EXPECT_EQ(AmountOf(S("Obst")), S("10.20"));
    EXPECT_EQ(AmountOf(S("GESAMTUMSATZ brutto")), S("12.60")) << "the deleted article's 2.40 and the STORNO -3.00 count";
    EXPECT_EQ(AmountOf(S("Gesamtumsatz netto")), S("11.50"));
    EXPECT_EQ(AmountOf(S("10.00% Mwst von 12.00")), S("1.20"));
    EXPECT_EQ(AmountOf(S("20.00% Mwst von -0.50")), S("-0.10"));
    EXPECT_EQ(AmountOf(S("Storno")), S("-3.00"));
    EXPECT_EQ(AmountOf(S("Retourware")), S("0.00"));
    // "BAR" is what the sales took in cash, as the gross total says; the
    // cash book stands apart and, with it, the cash of the drawer.
    EXPECT_EQ(AmountOf(S("BAR")), S("12.60"));
    EXPECT_EQ(AmountOf(S("MAESTRO")), S("0.00"));
    // The payments are 50 + 5 = 55.00. The cash total is 12.60 + 55.00 - 4.50 = 63.10.
    EXPECT_EQ(AmountOf(S("Ein-/Auszahlungen")), S("55.00"));
    EXPECT_EQ(AmountOf(S("Kassendifferenzen")), S("-4.50"));
    EXPECT_EQ(AmountOf(S("Bargeld gesamt")), S("63.10"));
    SavePages(S("cash_report_turnover"));

    // The second report starts from zero: an empty range shows every section with zero sums.
    PrintReport(CashReportTurnover, MakeDate(2020, 1, 1), MakeDate(2020, 1, 31));
    ExpectInOrder({S("WARENGRUPPEN"), S("GESAMTSUMMEN"), S("STEUERN"), S("KORREKTUREN"), S("ZAHLUNGSARTEN")});
    EXPECT_EQ(AmountOf(S("GESAMTUMSATZ brutto")), S("0.00"));
    EXPECT_EQ(AmountOf(S("BAR")), S("0.00"));
    EXPECT_EQ(AmountOf(S("Storno")), S("0.00"));
    // In an empty range no group line and no tax line are printed.
    EXPECT_FALSE(PrintedText().contains(S("Obst")));
    EXPECT_FALSE(PrintedText().contains(S("Mwst von")));
}

TEST_F(CashReportTest, GroupAndOperatorReports)
{
    PrintReport(CashReportGroups, first, last);
    // Obst has quantity 2 from the A1 positions of receipts 1 and 2. Gemüse is listed with zero.
    // The total of 12.60 includes the deleted article.
    ExpectInOrder({S("Warengruppen-Bericht"), S("Obst"), S("Menge: 2"), S("10.20"), S("Gemüse"), S("Menge: 0"),
                   S("0.00"), S("Gesamtsumme"), S("12.60")});
    SavePages(S("cash_report_groups"));
    PrintReport(CashReportOperators, first, last);
    // "Kasse" is listed with no customers, since it rang up no receipt.
    ExpectInOrder({S("Bedienerbericht"), S("Chef"), S("Kunden: 2"), S("12.60"), S("Kasse"), S("Kunden: 0"), S("0.00")});
    SavePages(S("cash_report_operators"));
    // Only receipt 1 falls on the first day, so there is one customer and 15.60.
    PrintReport(CashReportOperators, first, first);
    EXPECT_EQ(AmountOf(S("Kunden: 1")), S("15.60")) << "both ends of the range are days of their own";
}

TEST_F(CashReportTest, NoReceiptPrinterPrintsNothing)
{
    // With no receipt printer set, the report only shows the message.
    Settings.ReceiptPrinter = S("kein Bondruck");
    scenario::Answer(ui::ReplyOK);
    PrintReport(CashReportTurnover, first, last);
    EXPECT_EQ(scenario::LastMessage().text, S("Es ist kein Bondrucker eingestellt (Grundeinstellungen)."));
    EXPECT_EQ(hook->LastJob(), nullptr);
}

class CashBookWithoutTillRight : public CashBookTest {
protected:
    // The rights string differs from the default only in its last place.
    CashBookWithoutTillRight() : CashBookTest(S("11111110")) {}
};

TEST_F(CashBookWithoutTillRight, NeitherWindowOpens)
{
    // Both commands run, but neither window appears.
    OpenCashBook();
    OpenReports();
    EXPECT_FALSE(ui::WindowExists(CashManagementWindowNo));
    EXPECT_FALSE(ui::WindowExists(CashReportWindowNo));
}

} // namespace
