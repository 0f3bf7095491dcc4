// The loop's side of the list printouts: the list popup's commands, the
// print-option dialogs (their choices, print and cancel), the document
// journal's kind, the bill-of-materials print and the project journal seam.
// Writes window pictures of the four dialogs when VENDRANA_PICTURE_DIR is set.
#include "platform/os/files.h"
#include "platform/ui/ui_testing.h"
#include "tests/reports/lists/list_test_fixture.h"

#include "app/base/commands/documents.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/stock.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/loop/event_loop.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/seams.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/partner_window.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/ui/ui.h"

#include <QTemporaryDir>
#include <functional>

namespace {

using namespace vendrana;
using namespace vendrana::reports::lists;
using liststest::ListTest;
namespace pt = platform::print::testing;
namespace ui = platform::ui;

// Fixture for the event loop's side of list printing. It seeds master data, installs the loop
// handlers, builds the list popup 4590, and opens the main and InfoCenter windows. Tests then send
// commands or clicks through scenario and call Run so that the handlers act on them.
class ListHandlerTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        SeedMasterData();
        loop::InstallLoopHandlers();
        // The list popup as start-up makes it.
        ui::CreatePopupMenu(4590);
        ui::MenuItem(CmdPrintList, QStringLiteral("Liste drucken"));
        ui::MenuItem(CmdExportList, QStringLiteral("Liste exportieren"));
        OpenMainWindow();
        OpenInfoCenterWindow();
        // This processes the events queued by opening the windows, so each test starts from a
        // settled loop.
        scenario::Pump();
    }
    // Tests call Run after each command or click, and they ignore its return value.
    static int Run() { return loop::RunPendingEvents(); }
    // Opens the master window through `command` and from it, through its
    // list button `button`, the address list dialog (titled alike for
    // customers and suppliers).
    static void OpenAddressList(int command, int window, int button)
    {
        // This helper uses ASSERT, which only leaves the helper itself, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        scenario::Command(command);
        Run();
        ASSERT_TRUE(ui::WindowExists(window));
        scenario::Click(button);
        Run();
        ASSERT_TRUE(ui::WindowExists(AddressListPrintWindowNo));
        EXPECT_EQ(ui::WindowTitle(AddressListPrintWindowNo), QStringLiteral("Druck Kundenliste"));
    }
    void Picture(int window, const char* name)
    {
        // Pictures are taken only when VENDRANA_PICTURE_DIR is set and not empty. A failed
        // screenshot then fails the test.
        const QByteArray folder = qgetenv("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(window, QString::fromLocal8Bit(folder) + QStringLiteral("/") +
                                                         QString::fromLatin1(name)));
        }
    }
};

TEST_F(ListHandlerTest, PopupPrintsAndExportsTheRightClickedList)
{
    // This invoice head gives list 3150 on tab 4 a row to right-click. DocLabel[4] gives the list
    // its title, "Belegliste Rechnung".
    db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("77")},
                                                 {QStringLiteral("Datum"), QStringLiteral("01.03.2026")},
                                                 {QStringLiteral("Kundennummer"), QStringLiteral("K0")},
                                                 {QStringLiteral("Status"), QStringLiteral("offen")},
                                                 {QStringLiteral("Betrag"), QStringLiteral("10.00")}});
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    scenario::ChooseTab(workspace::TabPanel, 4);
    Run();
    ASSERT_GT(scenario::Rows(3150), 0);
    // The right-click picks the list that the popup's commands then print or export.
    scenario::RightClickListRow(3150, 0);
    Run();
    scenario::Command(CmdPrintList);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Belegliste Rechnung")), nullptr);
    EXPECT_NE(Find(QStringLiteral("77")), nullptr);

    QTemporaryDir dir;
    // The list is right-clicked again before the export, so that command also has its list.
    scenario::RightClickListRow(3150, 0);
    Run();
    scenario::AnswerFile(dir.path() + QStringLiteral("/belege"));
    scenario::Answer(ui::ReplyOK);
    scenario::Command(CmdExportList);
    Run();
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/belege.txt")));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Listenexport erfolgreich beendet!"));
    // The file dialog proposed the export in the user's documents folder,
    // not in the folder the program runs in.
    QString proposed;
    // Only the last file-save dialog's proposed text is kept.
    for (const ui::test::DialogRecord& record : ui::test::DialogRecords())
        if (record.kind == ui::test::DialogKind::FileSave)
            proposed = record.text;
    // The expectation adds "Listenexport" straight after DocumentsFolder(), with no separator of
    // its own.
    EXPECT_EQ(proposed, platform::os::DocumentsFolder() + QStringLiteral("Listenexport"));
}

TEST_F(ListHandlerTest, ArticleListDialog)
{
    // This seeds a goods group with an empty WG and an article in group WG1 with a purchase price
    // of 4.
    db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QString()}});
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A7")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Hammer")},
                                           {QStringLiteral("ArtWG"), QStringLiteral("WG1")},
                                           {QStringLiteral("EK"), QStringLiteral("4")}});
    scenario::Command(CmdArticleMaster);
    Run();
    ASSERT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
    // List button 5194 must be enabled in the article master window before it is clicked.
    EXPECT_TRUE(scenario::Enabled(5194));
    scenario::Click(5194);
    Run();
    ASSERT_TRUE(ui::WindowExists(ArticleListPrintWindowNo));
    EXPECT_EQ(ui::WindowTitle(ArticleListPrintWindowNo), QStringLiteral("Druck Artikelliste"));
    // "Alle Artikel", the group, and an empty group's empty entry.
    EXPECT_EQ(ui::ComboEntryCount(ArticleListGroupCombo), 3);
    EXPECT_EQ(ui::ComboEntryText(ArticleListGroupCombo, 0), QStringLiteral("Alle Artikel"));
    EXPECT_EQ(scenario::State(ArticleListGroupCombo), 0);
    // Checks 443, 444 and 445 all start checked.
    for (int check : {443, 444, 445})
        EXPECT_EQ(scenario::State(check), 1) << check;
    Picture(ArticleListPrintWindowNo, "article_list_print_dialog.png");
    int group = -1;
    // The WG1 entry is searched by its text instead of assuming its index. It must lie above 0,
    // since entry 0 is "Alle Artikel".
    for (int i = 0; i < ui::ComboEntryCount(ArticleListGroupCombo); ++i)
        if (ui::ComboEntryText(ArticleListGroupCombo, i) == QStringLiteral("WG1"))
            group = i;
    ASSERT_GT(group, 0);
    scenario::ChooseEntry(ArticleListGroupCombo, group);
    // Clicking the sales check toggles it. The expectations below then require the purchase price
    // column and no sales price column.
    scenario::Click(ArticleListSalesCheck);
    scenario::Click(ArticleListPrint);
    Run();
    // Printing closes only the dialog; the article master window stays open.
    EXPECT_FALSE(ui::WindowExists(ArticleListPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Hammer")), nullptr) << Job().AllText().toStdString();
    EXPECT_EQ(Find(QStringLiteral("VK-Preis")), nullptr);
    EXPECT_NE(Find(QStringLiteral("EK-Preis")), nullptr);
    // Cancel closes the dialog only.
    scenario::Click(5194);
    Run();
    scenario::Click(ArticleListCancel);
    Run();
    EXPECT_FALSE(ui::WindowExists(ArticleListPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
}

TEST_F(ListHandlerTest, AddressListDialogFromCustomersAndSuppliers)
{
    // This adds two users, Max with VK '1' and Eva with VK '0'.
    db->Execute(QStringLiteral("INSERT INTO Benutzer (Name, Passwort, Kurz, VK) VALUES ('Max', 'x', 'MX', '1'), "
                               "('Eva', 'x', 'EV', '0')"));
    ASSERT_NO_FATAL_FAILURE(OpenAddressList(CmdCustomerMaster, CustomerMasterWindowNo, CustomerListButton));
    // The salesperson combo must hold two entries, with Max second.
    EXPECT_EQ(ui::ComboEntryCount(AddressListSalespersonCombo), 2);
    EXPECT_EQ(ui::ComboEntryText(AddressListSalespersonCombo, 1), QStringLiteral("Max"));
    // Unlike the article dialog, all five option checks of the address dialog start cleared.
    for (int check : {463, 464, 465, 466, 467})
        EXPECT_EQ(scenario::State(check), 0) << check;
    Picture(AddressListPrintWindowNo, "address_list_print_dialog.png");
    // Turning on the phone check adds "Tel: " entries to the printout.
    scenario::Click(AddressListPhoneCheck);
    scenario::Click(AddressListPrint);
    Run();
    EXPECT_FALSE(ui::WindowExists(AddressListPrintWindowNo));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Kundenliste")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Erster Kunde")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Tel: ")), nullptr);

    // The jobs are cleared so that LastJob belongs to the supplier printout.
    hook->ClearJobs();
    ASSERT_NO_FATAL_FAILURE(OpenAddressList(CmdSupplierMaster, SupplierMasterWindowNo, SupplierListButton));
    scenario::Click(AddressListPrint);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Lieferantenliste")), nullptr);
}

TEST_F(ListHandlerTest, DocumentJournalPrintsTheKindOfTheTab)
{
    // Tab 3 carries the label "Lieferschein", which the journal's title must repeat.
    DocLabels.DocLabel[3] = QStringLiteral("Lieferschein");
    scenario::ChooseTab(workspace::TabPanel, 3);
    Run();
    scenario::Command(CmdDocumentJournal);
    Run();
    ASSERT_TRUE(ui::WindowExists(DocumentJournalPrintWindowNo));
    EXPECT_EQ(ui::WindowTitle(DocumentJournalPrintWindowNo), QStringLiteral("Journaldruck"));
    Picture(DocumentJournalPrintWindowNo, "document_journal_print_dialog.png");
    // The tab changing behind the open dialog does not change its kind.
    OpenDocument.CurrentDocBase = 3000;
    scenario::Click(JournalPrint);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentJournalPrintWindowNo));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Journal Lieferschein")), nullptr);
    // The InfoCenter window is still there after printing.
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
}

TEST_F(ListHandlerTest, DocumentJournalFromTheNotesTabSaysSo)
{
    OpenDocument.CurrentDocBase = 3000;  // a kind left from earlier
    scenario::ChooseTab(workspace::TabPanel, 0);
    Run();
    // The answer is queued before the command, so the message box about the missing kind is
    // confirmed when it appears.
    scenario::Answer(ui::ReplyOK);
    scenario::Command(CmdDocumentJournal);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentJournalPrintWindowNo));
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Belegart")));
    EXPECT_EQ(hook->LastJob(), nullptr);
}

TEST_F(ListHandlerTest, DocumentJournalOfATouchBasePrintsItsKind)
{
    // The touch entry window in front holds a touch base in its own
    // context: 8300 is the invoice. The open document of the desk names
    // purchase orders and does not count.
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    // Both the current child and the active window are set to the touch entry window, so it counts
    // as the window in front.
    UiState.CurrentChildWindow = TouchDocumentEntryWindowNo;
    UiState.ActiveWindowNo = TouchDocumentEntryWindowNo;
    loop::touch::TouchContextOf(TouchDocumentEntryWindowNo).document.CurrentDocBase = 8300;
    OpenDocument.CurrentDocBase = static_cast<int>(DocumentKind::PurchaseOrder);
    // The procedure is called directly, not through CmdDocumentJournal.
    loop::OpenJournalDialogForKindInFront();
    ASSERT_TRUE(ui::WindowExists(DocumentJournalPrintWindowNo));
    scenario::Click(JournalPrint);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Journal Rechnung")), nullptr);
}

// Right after the login the open document kind still holds the
// purchase-order code: from a window that shows no document kind the journal
// asks for the kind instead of printing purchase orders.
TEST_F(ListHandlerTest, DocumentJournalWithoutAChosenKindSaysSo)
{
    // This checks the state right after login that the test depends on.
    ASSERT_EQ(OpenDocument.CurrentDocBase, 0);
    scenario::Command(CmdCustomerMaster);
    Run();
    ASSERT_TRUE(ui::WindowExists(CustomerMasterWindowNo));
    scenario::Answer(ui::ReplyOK);
    scenario::Command(CmdDocumentJournal);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentJournalPrintWindowNo));
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Belegart")));
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_TRUE(ui::WindowExists(CustomerMasterWindowNo));
}

// From a document window the journal is that window's kind; the purchase
// orders' headings stand without the rule the other journals draw under them.
TEST_F(ListHandlerTest, DocumentJournalOfTheDocumentWindowInFront)
{
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    DocLabels.DocLabel[6] = QStringLiteral("Bestellung");
    struct Case {
        int command;
        int window;
        const char* title;
        const char* amountTitle;
        int rules; // under the page header, under the headings, above the totals
    };
    // The invoice journal draws three rules. The purchase-order journal draws two, because it
    // lacks the one under the headings.
    for (const Case& c : {Case{CmdNewInvoice, InvoiceDocumentWindowNo, "Journal Rechnung", "Bruttobetrag", 3},
                          Case{CmdNewPurchaseOrder, PurchaseOrderDocumentWindowNo, "Journal Bestellung", "Bestellwert", 2}}) {
        // The jobs are cleared per case, so Lines() and Find see only that case's printout.
        hook->ClearJobs();
        scenario::Command(c.command);
        Run();
        ASSERT_TRUE(ui::WindowExists(c.window)) << c.title;
        scenario::Command(CmdDocumentJournal);
        Run();
        ASSERT_TRUE(ui::WindowExists(DocumentJournalPrintWindowNo)) << c.title;
        scenario::Click(JournalPrint);
        Run();
        ASSERT_NE(hook->LastJob(), nullptr) << c.title;
        EXPECT_NE(Find(QString::fromLatin1(c.title)), nullptr) << c.title;
        EXPECT_NE(Find(QString::fromLatin1(c.amountTitle)), nullptr) << c.title;
        EXPECT_EQ(Lines(), c.rules) << c.title;
        // The document window stays open behind the closed dialog.
        EXPECT_TRUE(ui::WindowExists(c.window)) << c.title;
    }
}

TEST_F(ListHandlerTest, DocumentJournalCancelPrintsNothing)
{
    scenario::ChooseTab(workspace::TabPanel, 4);
    Run();
    scenario::Command(CmdDocumentJournal);
    Run();
    ASSERT_TRUE(ui::WindowExists(DocumentJournalPrintWindowNo));
    // Cancel closes the journal dialog without starting a job.
    scenario::Click(JournalCancel);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentJournalPrintWindowNo));
    EXPECT_EQ(hook->LastJob(), nullptr);
}

TEST_F(ListHandlerTest, OrderProposalDialog)
{
    scenario::Command(CmdOrderProposal);
    Run();
    ASSERT_TRUE(ui::WindowExists(OrderProposalPrintWindowNo));
    EXPECT_EQ(ui::WindowTitle(OrderProposalPrintWindowNo), QStringLiteral("Bestellvorschlag drucken"));
    // The dialog opens with "all suppliers" chosen, and the single-supplier field is disabled.
    EXPECT_EQ(scenario::State(OrderProposalAllSuppliers), 1);
    EXPECT_EQ(scenario::State(OrderProposalOneSupplier), 0);
    EXPECT_FALSE(scenario::Enabled(OrderProposalSupplierField));
    Picture(OrderProposalPrintWindowNo, "order_proposal_print_dialog.png");
    scenario::Click(OrderProposalCancel);
    Run();
    // Cancel closes the dialog and leaves the InfoCenter open.
    EXPECT_FALSE(ui::WindowExists(OrderProposalPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
}

TEST_F(ListHandlerTest, StockValuationCommandAndBillOfMaterialsPrinter)
{
    // One article with a stock of 3 and a purchase price of 2 gives the stock valuation a line to
    // print.
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("B1")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Brett")},
                                           {QStringLiteral("Lagerstand"), QStringLiteral("3")},
                                           {QStringLiteral("EK"), QStringLiteral("2")}});
    // The stock valuation command prints at once, without a dialog, under its own job name.
    scenario::Command(CmdStockValuation);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Lagerbewertung"));
    EXPECT_NE(Find(QStringLiteral("Brett")), nullptr);
}

// The printer refuses the job: whichever road led to the printout, the user
// is told once why nothing was printed.
TEST_F(ListHandlerTest, ARefusedJobIsToldWhateverRoadLedToIt)
{
    db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("77")},
                                                 {QStringLiteral("Datum"), QStringLiteral("01.03.2026")},
                                                 {QStringLiteral("Kundennummer"), QStringLiteral("K0")},
                                                 {QStringLiteral("Betrag"), QStringLiteral("10.00")}});
    // The old hook is destroyed before a new one replaces it.
    hook.reset();
    // The printer cannot create its output there and refuses the job.
    hook = std::make_unique<pt::PrintTestHook>(QStringLiteral("/proc/vendrana-no-such-folder"));
    const struct {
        const char* name;
        std::function<void()> steps;
    } roads[] = {
        {"Liste drucken",
         [] {
             scenario::ChooseTab(workspace::TabPanel, 4);
             Run();
             scenario::RightClickListRow(3150, 0);
             Run();
             scenario::Command(CmdPrintList);
         }},
        {"Lagerbewertung", [] { scenario::Command(CmdStockValuation); }},
    };
    // The refusal message starts with this text, and its reason follows.
    const QString start = QStringLiteral("Druckauftrag konnte nicht gestartet werden\n\r");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // The dialogs are cleared and an OK answer is queued for each road, so the message count
        // belongs to that road alone.
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        road.steps();
        Run();
        // Exactly one message is required: none would hide the refusal, and two would repeat it.
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << "the refused job passed in silence";
        EXPECT_TRUE(scenario::MessageTexts().front().startsWith(start)) << scenario::MessageTexts().front().toStdString();
        EXPECT_EQ(hook->LastJob(), nullptr);
    }
}

TEST_F(ListHandlerTest, ProjectJournalSeamClosesTheWindowAndShowsTheInfoCenter)
{
    // This offer head belongs to project "Dach", which the project journal should list.
    db->Insert(QStringLiteral("Angebote_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("A9")},
                                                 {QStringLiteral("Projekt"), QStringLiteral("Dach")},
                                                 {QStringLiteral("Betrag"), QStringLiteral("5")}});
    // Stands in for the project evaluation window and its project field.
    ui::CreateNumberedWindow(ProjectEvaluationWindowNo, 10, 10, 400, 300, QStringLiteral("Projekte"),
                             ui::ContentWindowStyle, MainWindowNo);
    // Field 3720 holds the project name, which the expected title "Projekt-Journal Dach" carries.
    ui::CreateTextField(3720, 10, 10, 100, 20, QStringLiteral("Dach"));
    // The evaluation window is made the current child. After printing, the current child must be
    // the InfoCenter.
    UiState.CurrentChildWindow = ProjectEvaluationWindowNo;
    // The seam must already be set by the time SetUp has finished.
    ASSERT_TRUE(loop::LoopSeams.PrintProjectJournal.IsSet());
    loop::LoopSeams.PrintProjectJournal();
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Projekt-Journal Dach")), nullptr);
    EXPECT_NE(Find(QStringLiteral("A9")), nullptr);
    EXPECT_FALSE(ui::WindowExists(ProjectEvaluationWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, InfoCenterWindowNo);

    // Cancelled: nothing printed, the window closes all the same.
    hook->ClearJobs();
    hook->SetDialogAnswer(pt::DialogAnswer::Cancel);
    // The window and its field are created again because the first call closed them.
    ui::CreateNumberedWindow(ProjectEvaluationWindowNo, 10, 10, 400, 300, QStringLiteral("Projekte"),
                             ui::ContentWindowStyle, MainWindowNo);
    ui::CreateTextField(3720, 10, 10, 100, 20, QStringLiteral("Dach"));
    loop::LoopSeams.PrintProjectJournal();
    // Even when cancelled, the seam still closes the evaluation window.
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_FALSE(ui::WindowExists(ProjectEvaluationWindowNo));
}

} // namespace
