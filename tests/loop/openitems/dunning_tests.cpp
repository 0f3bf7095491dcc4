// The dunning list window through the loop: the overdue invoices with the
// level of their next letter, all ticked; untick; the level dialog and its
// refusals; invoices without a readable date; printing the list and the
// letters from the window, with the levels stored only after a good job.
#include "app/base/commands/openitems.h"
#include "app/base/windows/openitems.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/shell/user_management_store.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/loop/loop_fixture.h"
#include "tests/support/app/position_request.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/loop/shell/rights_elsewhere.h"

#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents::openitems;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

QString DaysAgo(int days)
{
    return platform::WallClock().date().addDays(-days).toString(QStringLiteral("dd.MM.yyyy"));
}

class DunningTest : public looptest::LoopTest {
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("30")},
                                                           {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        db->Execute(QStringLiteral("UPDATE Einstellungen SET Mahnspesen = '5,50', Verzugszinsen = '5'"));
        // The service the invoices bill, an article without stock keeping.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("D0")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Leistung")},
                                               {QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
        for (const char* customer : {"K2", "K3"})
            db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QString::fromUtf8(customer)},
                                                  {QStringLiteral("Name1"), QStringLiteral("Firma ") + QString::fromUtf8(customer)}});
        Invoice("300", "K2", DaysAgo(45), "200.00", "50.00", nullptr);
        Invoice("301", "K1", DaysAgo(40), "100.00", nullptr, "1");
        Invoice("302", "K1", DaysAgo(35), "80.00", nullptr, nullptr);
        Invoice("303", "K1", DaysAgo(20), "80.00", nullptr, nullptr);          // not due yet
        Invoice("304", "K1", DaysAgo(60), "80.00", "80.00", nullptr);          // paid
        Invoice("305", "K1", DaysAgo(60), "80.00", "80.00", nullptr);          // paid: settled
    }
    // Invoice `no` as the desk makes it: its head and one service position
    // of `inklusive`; `zahlung` a payment booked as the open items window
    // books it, `level` the level its last letter stored. Either nullptr:
    // never paid, never dunned; the program leaves the column NULL then.
    void Invoice(const char* no, const char* customer, const QString& date, const char* inklusive,
                 const char* zahlung, const char* level)
    {
        documents::HeadValues head;
        head.partnerNo = QString::fromUtf8(customer);
        head.Datum = date;
        head.Adresse = QStringLiteral("Firma ") + head.partnerNo + QStringLiteral("\r\nGasse 1\r\nA-1010 Wien");
        head.ZK = QStringLiteral("30");
        const documents::HeadSave saved = documents::SaveNewHead(DocumentKind::Invoice, QString::fromUtf8(no),
                                                                 documents::ReadNumberCounter(DocumentKind::Invoice).value, head);
        ASSERT_EQ(saved.outcome, documents::HeadSaveOutcome::Saved) << saved.error.toStdString();
        documents::PositionSaveRequest line = testsupport::PositionRequest(
            {.number = saved.number, .article = QStringLiteral("D0"), .text = QStringLiteral("Leistung"),
             .price = QString::fromUtf8(inklusive), .vat = QStringLiteral("0"), .journalDate = date, .qtyDecimals = 2});
        line.partnerNo = head.partnerNo;
        ASSERT_EQ(documents::SavePosition(line).outcome, documents::PositionSaveOutcome::Saved);
        if (zahlung) {
            PaymentBooking paid;
            paid.invoice = saved.number;
            paid.payment = Money::ReadStored(QString::fromUtf8(zahlung));
            paid.shownOpen = Money::ReadStored(QString::fromUtf8(inklusive));
            const BookingOutcome booked = StorePayments(0, {paid}, QStringLiteral("ZB-0"), date, 2);
            ASSERT_TRUE(booked.ok) << booked.error.toStdString();
        }
        if (level) {
            ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Mahnstufe = ? WHERE BelegNr = ?"),
                                    {QString::fromUtf8(level), saved.number}));
        }
    }
    void Open()
    {
        loop::RunCommand(CmdDunning);
        scenario::Pump();
        ASSERT_TRUE(ui::WindowExists(DunningListWindowNo));
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    QString Level(const char* no)
    {
        return db->Value(QStringLiteral("SELECT Mahnstufe FROM Rechnung_Head WHERE BelegNr = ?"),
                         {QString::fromUtf8(no)});
    }
};

TEST_F(DunningTest, OverdueInvoicesAllTicked)
{
    Open();
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Mahnwesen"));
    ASSERT_EQ(scenario::Column(DunningList, DunInvoiceNo), QStringList({"301", "302", "300"}));
    // The paid sum as stored: a never-paid invoice has none.
    EXPECT_EQ(scenario::Row(DunningList, 0),
              QStringList({"K1", "Firma K1  |  Gasse 1  |  A-1010 Wien", "2", "301", DaysAgo(40), DaysAgo(10),
                           "100.00", "100.00", ""}));
    EXPECT_EQ(scenario::Cell(DunningList, 1, DunLevel), QStringLiteral("1"));
    EXPECT_EQ(scenario::Row(DunningList, 2).mid(DunAmount), QStringList({"200.00", "150.00", "50.00"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ui::ListRowState(DunningList, row) & ui::RowTicked, ui::RowTicked) << row;
    EXPECT_EQ(scenario::LayoutFaults(DunningListWindowNo), QStringList());
    // Every column, "Zahlungsbetrag" the last, can be read as the list opens.
    EXPECT_EQ(scenario::ListColumnFaults(DunningListWindowNo, DunningList), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(DunningListWindowNo, folder + QStringLiteral("/dunning_list.png")));
    }

    Press(DunningUntick);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ui::ListRowState(DunningList, row), 0) << row;
    Press(DunningCancel);
    EXPECT_FALSE(ui::WindowExists(DunningListWindowNo));
}

// The customer numbers sort as numbers when the user clicks their header:
// K2 before K10.
TEST_F(DunningTest, TheCustomerNumbersSortAsNumbers)
{
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K10")},
                                          {QStringLiteral("Name1"), QStringLiteral("Firma K10")}});
    Invoice("306", "K10", DaysAgo(50), "60.00", nullptr, nullptr);
    Open();
    ASSERT_EQ(scenario::Rows(DunningList), 4);
    scenario::ClickListHeader(DunningList, DunCustomer);
    EXPECT_EQ(scenario::Column(DunningList, DunCustomer), QStringList({"K1", "K1", "K2", "K10"}));
}

TEST_F(DunningTest, ListedFromTheDueDayOn)
{
    Open();
    Invoice("400", "K3", QStringLiteral("01.03.2024"), "10.00", nullptr, nullptr);
    EXPECT_EQ(FillDunningList(QDate(2024, 3, 30)), 0);
    EXPECT_EQ(FillDunningList(QDate(2024, 3, 31)), 1);
    EXPECT_EQ(scenario::Cell(DunningList, 0, DunDueDate), QStringLiteral("31.03.2024"));
}

TEST_F(DunningTest, AnUnreadableDateIsLeftOutAndReported)
{
    Invoice("306", "K1", QStringLiteral("2024-01-05"), "80.00", nullptr, nullptr);
    scenario::Answer(ui::ReplyOK);
    Open();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Rechnungen ohne gültiges Datum werden nicht angezeigt: 306"));
    EXPECT_EQ(scenario::Column(DunningList, DunInvoiceNo), QStringList({"301", "302", "300"}));
}

TEST_F(DunningTest, LevelDialogTakesOnlyAWholeNumberFromOne)
{
    Open();
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(DunningLevelInvoice), QStringLiteral("302"));
        EXPECT_EQ(scenario::Text(DunningLevelCustomer), QStringLiteral("K1"));
        EXPECT_EQ(scenario::Text(DunningLevel), QStringLiteral("1"));
        EXPECT_EQ(scenario::LayoutFaults(DunningLevelWindowNo), QStringList());
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(DunningLevelWindowNo, folder + QStringLiteral("/dunning_level.png")));
        }
        scenario::Type(DunningLevel, QStringLiteral("0"));
        scenario::Answer(ui::ReplyOK);
        scenario::Click(DunningLevelOk);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(ui::WindowExists(DunningLevelWindowNo)); // refused, still open
        scenario::Type(DunningLevel, QStringLiteral("x"));
        scenario::Answer(ui::ReplyOK);
        scenario::Click(DunningLevelOk);
    });
    scenario::WhenWaiting([] {
        scenario::Type(DunningLevel, QStringLiteral("2"));
        scenario::Click(DunningLevelOk);
    });
    scenario::DoubleClickListRow(DunningList, 1);
    Run();
    EXPECT_FALSE(ui::WindowExists(DunningLevelWindowNo));
    EXPECT_EQ(scenario::MessageTexts(), QStringList({"Die Mahnstufe muss eine ganze Zahl ab 1 sein.",
                                                     "Die Mahnstufe muss eine ganze Zahl ab 1 sein."}));
    EXPECT_EQ(scenario::Cell(DunningList, 1, DunLevel), QStringLiteral("2"));
    // Only the list changes; the level is stored with a printed letter.
    EXPECT_EQ(Level("302"), QString());
}

TEST_F(DunningTest, LevelDialogCancelAndCloseBoxChangeNothing)
{
    Open();
    scenario::WhenWaiting([] {
        scenario::Type(DunningLevel, QStringLiteral("5"));
        scenario::Click(DunningLevelCancel);
    });
    scenario::DoubleClickListRow(DunningList, 0);
    Run();
    scenario::WhenWaiting([] {
        scenario::Type(DunningLevel, QStringLiteral("5"));
        scenario::CloseBox(DunningLevelWindowNo);
    });
    scenario::DoubleClickListRow(DunningList, 0);
    Run();
    EXPECT_EQ(scenario::Cell(DunningList, 0, DunLevel), QStringLiteral("2"));
    // A double click beside the rows selects none: no dialog.
    ui::SetControlState(DunningList, -1);
    scenario::DoubleClick(DunningList);
    Run();
    EXPECT_FALSE(ui::WindowExists(DunningLevelWindowNo));
    EXPECT_FALSE(RunDunningLevelDialog(-1).has_value());
    EXPECT_FALSE(RunDunningLevelDialog(3).has_value());
    EXPECT_FALSE(ui::WindowExists(DunningLevelWindowNo));
}

// The letters from the window: one letter per customer, the levels stored
// after the job; unticked rows neither printed nor raised.
TEST_F(DunningTest, LettersStoreTheLevelsOfThePrintedRows)
{
    Open();
    ui::SetListRowState(DunningList, 2, ui::RowPlain); // K2's invoice stays out
    pt::PrintTestHook hook;
    Press(DunningPrintLetters);
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(hook.LastJob()->jobName, QStringLiteral("Vendrana Mahnungsdruck"));
    EXPECT_TRUE(hook.LastJob()->succeeded);
    EXPECT_EQ(Level("301"), QStringLiteral("2"));
    EXPECT_EQ(Level("302"), QStringLiteral("1"));
    EXPECT_EQ(Level("300"), QString());
    // The list keeps its rows and levels.
    EXPECT_EQ(scenario::Rows(DunningList), 3);
}

TEST_F(DunningTest, ACancelledLetterPrintRaisesNothing)
{
    Open();
    pt::PrintTestHook hook;
    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    Press(DunningPrintLetters);
    EXPECT_EQ(hook.LastJob(), nullptr);
    EXPECT_EQ(Level("301"), QStringLiteral("1"));
    EXPECT_EQ(Level("302"), QString());
}

TEST_F(DunningTest, DunningListPrintOfTheTickedRows)
{
    Open();
    ui::SetListRowState(DunningList, 0, ui::RowPlain);
    pt::PrintTestHook hook;
    Press(DunningPrintList);
    ASSERT_NE(hook.LastJob(), nullptr);
    const pt::RecordedJob& job = *hook.LastJob();
    EXPECT_EQ(job.jobName, QStringLiteral("Vendrana Mahnliste"));
    EXPECT_NE(job.FindText(QStringLiteral("Mahnliste")), nullptr);
    EXPECT_NE(job.FindText(QStringLiteral("Mahnstufe")), nullptr);
    EXPECT_EQ(job.FindText(QStringLiteral("301")), nullptr);
    EXPECT_NE(job.FindText(QStringLiteral("302")), nullptr);
    EXPECT_NE(job.FindText(QStringLiteral("230.00")), nullptr); // 80.00 + 150.00
    EXPECT_TRUE(ui::WindowExists(DunningListWindowNo));
    EXPECT_EQ(Level("302"), QString()); // the list stores no level
}

// Another workstation pays 302 in full and deletes 301, whose number a new
// invoice of another customer takes, while the list is open: the letters
// are made only for what is still as the list shows it; the two others are
// named, neither dunned nor given a level.
TEST_F(DunningTest, InvoicesChangedElsewhereAreLeftOutAndNamed)
{
    Open();
    ASSERT_EQ(scenario::Column(DunningList, DunInvoiceNo), QStringList({"301", "302", "300"}));
    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(QStringLiteral("DunningChangedElsewhere.Worker"), db->file()));
    EXPECT_EQ(workstation.WaitForDone(), 2);
    {
        // The first run's hook ends before the second run's begins.
        pt::PrintTestHook hook;
        scenario::Answer(ui::ReplyOK);
        Press(DunningPrintLetters);
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Folgende Rechnungen wurden inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz bezahlt, geändert "
                                 "oder gelöscht und werden nicht gemahnt:\n\r301, 302\n\r"
                                 "Bitte öffnen Sie das Mahnwesen neu, um die Liste zu aktualisieren."));
        ASSERT_NE(hook.LastJob(), nullptr);
        EXPECT_TRUE(hook.LastJob()->succeeded);
        EXPECT_NE(hook.LastJob()->FindText(QStringLiteral("300")), nullptr);
        EXPECT_EQ(hook.LastJob()->FindText(QStringLiteral("301")), nullptr);
        EXPECT_EQ(hook.LastJob()->FindText(QStringLiteral("302")), nullptr);
        EXPECT_EQ(Level("300"), QStringLiteral("1"));
        EXPECT_EQ(Level("301"), QString()); // the new invoice 301 was never dunned
        EXPECT_EQ(Level("302"), QString());
    }

    // Nothing left to dun: no job, no level, the invoices named again.
    ui::SetListRowState(DunningList, 2, ui::RowPlain);
    scenario::Answer(ui::ReplyOK);
    pt::PrintTestHook second;
    Press(DunningPrintLetters);
    EXPECT_EQ(second.LastJob(), nullptr);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("301, 302")));
    EXPECT_EQ(Level("301"), QString());
}

// Another workstation prints the letter of 301 (its level raised to 2)
// while this list shows 301 at level 2 too: this letter print leaves 301
// out and names it, instead of sending the customer the same letter twice;
// a file restored under the list (301 back at a lower level) is caught the
// same way, since the level proposed from the stored one differs.
TEST_F(DunningTest, AnInvoiceDunnedElsewhereMeanwhileIsNotDunnedAgain)
{
    Open();
    ASSERT_EQ(scenario::Cell(DunningList, 0, DunLevel), QStringLiteral("2"));
    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(QStringLiteral("DunningChangedElsewhere.LetterWorker"), db->file()));
    EXPECT_EQ(workstation.WaitForDone(), 1);
    ASSERT_EQ(Level("301"), QStringLiteral("2"));
    pt::PrintTestHook hook;
    scenario::Answer(ui::ReplyOK);
    Press(DunningPrintLetters);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("\n\r301\n\r"))) << scenario::LastMessage().text.toStdString();
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(hook.LastJob()->FindText(QStringLiteral("301")), nullptr);
    EXPECT_NE(hook.LastJob()->FindText(QStringLiteral("302")), nullptr);
    EXPECT_EQ(Level("301"), QStringLiteral("2"));
    EXPECT_EQ(Level("302"), QStringLiteral("1"));
}

// The second workstation's letter of 301, as the letter print stores it.
TEST(DunningChangedElsewhere, LetterWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the dunning test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const LevelOutcome stored = StoreDunningLevels(0, {{QStringLiteral("301"), QStringLiteral("2")}});
    std::cout << (stored.ok ? "done" : "failed level " + stored.error.toStdString()) << std::endl;
}

TEST(DunningChangedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the dunning test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    PaymentBooking paid;
    paid.invoice = QStringLiteral("302");
    paid.payment = Money::ReadStored(QStringLiteral("80.00"));
    paid.shownOpen = paid.payment;
    const BookingOutcome booked =
        StorePayments(0, {paid}, QStringLiteral("ZB-1"), platform::WallClock().date().toString(QStringLiteral("dd.MM.yyyy")), 2);
    std::cout << (booked.ok ? "done" : "failed payment " + booked.error.toStdString()) << std::endl;

    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = QStringLiteral("301");
    request.journalDate = DaysAgo(0);
    const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(request);
    // The new 301 as the desk makes it: its head under the typed number,
    // then a position that gives it its total.
    documents::HeadValues head;
    head.partnerNo = QStringLiteral("K3");
    head.Datum = DaysAgo(40);
    head.Adresse = QStringLiteral("Firma K3\r\nGasse 3\r\nA-1010 Wien");
    head.ZK = QStringLiteral("30");
    // (This program never gives a deleted invoice's number again; an older
    // one on the same file does.)
    documents::HeadSave newHead;
    if (deleted.outcome == documents::DocumentDeleteOutcome::Deleted)
        testsupport::StoreAsAnOlderProgram(0, [&] {
            newHead = documents::SaveNewHead(DocumentKind::Invoice, QStringLiteral("301"), QString(), head);
        });
    const documents::PositionSaveRequest position =
        testsupport::PositionRequest({.number = QStringLiteral("301"), .article = QStringLiteral("A1"),
                                      .text = QStringLiteral("Ware"), .price = QStringLiteral("500"),
                                      .vat = QStringLiteral("0"), .journalDate = head.Datum});
    const bool headMade = newHead.outcome == documents::HeadSaveOutcome::Saved && newHead.number == QStringLiteral("301");
    const documents::PositionSaveResult saved = headMade ? documents::SavePosition(position) : documents::PositionSaveResult{};
    const bool made = headMade && saved.outcome == documents::PositionSaveOutcome::Saved;
    std::cout << (made ? "done"
                       : "failed new 301 " + deleted.error.toStdString() + newHead.error.toStdString()
                             + saved.error.toStdString())
              << std::endl;
}

// The dunning letters (customers' open amounts, a road of "Offene Posten
// Verwaltung") read the right as stored: taken away on another workstation,
// nothing is printed and no level is raised.
TEST_F(DunningTest, LettersReadTheOpenItemsRightAsStored)
{
    looptest::AddSecondUserAdministrator();
    Open();
    looptest::WithdrawRightsElsewhere(db->file()); // Anna takes every right from Chef
    pt::PrintTestHook hook;
    scenario::AnswerAny(ui::ReplyOK);
    Press(DunningPrintLetters);
    EXPECT_EQ(hook.LastJob(), nullptr);
    EXPECT_EQ(Level("301"), QStringLiteral("1"));
    EXPECT_EQ(Level("302"), QString());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Sie haben keine Berechtigung für die Offene Posten Verwaltung")))
        << scenario::MessageTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

}  // namespace
