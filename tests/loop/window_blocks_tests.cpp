// Every window the program opens creates its controls inside the blocks its
// line in app/base/windows/ gives it (or the document kind table gives it):
// the loop finds a control by its number in any open window, so a control
// outside its window's blocks may take another window's number. And a menu
// command a window's line names opens that window. The test opens the
// windows as a user does, through the menu commands and the buttons and
// keys of the windows they open, and looks at every open window after each
// step, modal dialogs while they wait.
#include "tests/loop/loop_fixture.h"

#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/documents/document_head_store.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/position_store.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/picture_viewer.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/pos/key_layout_dialogs.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/touch_position_panel.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/reports/saleslists/sales_list_dialog.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/login.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/infocenter_window.h"
#include "tests/support/app/position_request.h"

#include "app/base/control_ranges.h"
#include "app/base/document_kinds.h"
#include "app/base/window_numbers.h"
#include "app/shell/commands.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

bool InBlockOf(const std::vector<ControlRange>& blocks, int window, int control)
{
    // Containers made without a number are no one's; every window keeps its
    // own picture-button labels.
    if (control < 0 || (control >= PictureButtonLabels.first && control <= PictureButtonLabels.last))
        return true;
    return std::any_of(blocks.begin(), blocks.end(), [&](const ControlRange& block) {
        return block.window == window && block.first <= control && control <= block.last;
    });
}

class WindowControlBlocksTest : public looptest::LoopTest {
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        scene->Forgive(); // the test cancels whatever a window asks
        hook = std::make_unique<platform::print::testing::PrintTestHook>();
        // A window that closes within a step (a progress window of one run)
        // is looked at as it closes.
        ui::test::SetWindowClosingObserver([this](int window) { LookAtWindow(window, step + " (closing)"); });
    }
    void TearDown() override
    {
        ui::test::SetWindowClosingObserver({});
        hook.reset();
        LoopTest::TearDown();
    }

    // Every control of every open window: those outside their window's
    // blocks are noted with the step that showed them.
    void LookAtWindow(int window, const std::string& where)
    {
        opened.insert(window);
        openedInStep.insert(window);
        for (const ui::ControlInfo& control : ui::ControlsOfWindow(window))
            if (!InBlockOf(blocks, window, control.number))
                outside[{window, control.number}] = where;
    }
    void LookAtOpenWindows(const std::string& where)
    {
        for (int window : ui::OpenWindowNumbers())
            LookAtWindow(window, where);
    }
    // Closes the modal dialogs a step opens, looking at them first.
    void CloseModalsOf(const std::string& name)
    {
        for (int i = 0; i < 4; ++i)
            scenario::WhenWaiting([this, name] {
                LookAtOpenWindows(name + " (modal)");
                scenario::CloseBox(scenario::Front());
            });
    }
    void RunStep(const std::string& name, const std::function<void()>& act)
    {
        step = name;
        openedInStep.clear();
        CloseModalsOf(step);
        act();
        scenario::Pump();
        Run();
        LookAtOpenWindows(step);
        (void)scenario::DropLeftovers();
    }
    void CloseToInfoCenter()
    {
        for (int pass = 0; pass < 3; ++pass)
            for (int window : ui::OpenWindowNumbers())
                if (window != MainWindowNo && window != InfoCenterWindowNo && ui::WindowExists(window))
                    loop::CloseWindowAndShowInfoCenter(window);
        (void)scenario::DropLeftovers();
        Run();
    }

    const std::vector<ControlRange> blocks = WindowControlBlocks();
    QString StoredInvoice();
    std::map<int, std::function<void()>> WindowsOpenedByTheirProcedures();

    std::string step;
    QString invoiceNumber;
    std::set<int> opened;
    std::set<int> openedInStep;
    std::map<std::pair<int, int>, std::string> outside;
    std::unique_ptr<platform::print::testing::PrintTestHook> hook;
};

// An overdue invoice of K1 as the desk stores it (its head and one
// position), stored once; its number.
QString WindowControlBlocksTest::StoredInvoice()
{
    if (!invoiceNumber.isEmpty())
        return invoiceNumber;
    documents::HeadValues head;
    head.partnerNo = QStringLiteral("K1");
    head.Datum = QStringLiteral("02.01.2020");
    head.Adresse = QStringLiteral("Kunde 1\r\nGasse 1\r\nA-1010 Wien");
    const documents::HeadSave saved = documents::SaveNewHead(
        DocumentKind::Invoice, QStringLiteral("1"), documents::ReadNumberCounter(DocumentKind::Invoice).value, head);
    EXPECT_EQ(saved.outcome, documents::HeadSaveOutcome::Saved) << saved.error.toStdString();
    documents::PositionSaveRequest line = testsupport::PositionRequest(
        {.number = saved.number, .article = QStringLiteral("A1"), .text = QStringLiteral("Schraube"),
         .price = QStringLiteral("10"), .journalDate = head.Datum, .qtyDecimals = 2});
    line.partnerNo = head.partnerNo;
    EXPECT_EQ(documents::SavePosition(line).outcome, documents::PositionSaveOutcome::Saved);
    invoiceNumber = saved.number;
    return invoiceNumber;
}

// The window procedures of the windows that only another window's button,
// a row, a run or the start-up opens, by window.
std::map<int, std::function<void()>> WindowControlBlocksTest::WindowsOpenedByTheirProcedures()
{
    using reports::SalesListMember;
    const auto salesList = [](SalesListMember member) {
        return [member] { (void)reports::RunSalesListDialog(member); };
    };
    return {
        {FirstStepsWindowNo, [] { RunFirstStepsDialog(); }},
        {LoginWindowNo, [] { OpenLoginWindow(); }},
        {SplashWindowNo, [] { OpenSplashWindow(); }},
        {ArticleSearchWindowNo, [] { (void)masterdata::RunArticleSearchDialog({}); }},
        {DocumentStatusWindowNo,
         [] {
             documents::OpenDocumentStatusDialog(
                 {DocumentKind::Invoice, QStringLiteral("1"), QStringLiteral("offen"), QStringLiteral("Kunde 1"), {}});
         }},
        {ImportProgressWindowNo, [] { transfer::OpenImportProgressWindow(); }},
        {ExportProgressWindowNo, [] { transfer::OpenExportProgressWindow(); }},
        {CountListProgressWindowNo, [] { stock::OpenCountListProgressWindow(); }},
        {StocktakingBookingProgressWindowNo, [] { stock::OpenStocktakingBookingProgressWindow(); }},
        {DocumentJournalPrintWindowNo, [] { reports::lists::OpenDocumentJournalPrintDialog(); }},
        {ArticleListPrintWindowNo, [] { reports::lists::OpenArticleListPrintDialog(); }},
        {AddressListPrintWindowNo, [] { reports::lists::OpenAddressListPrintDialog(CustomerMasterWindowNo); }},
        {TextEditorWindowNo,
         [this] { (void)documents::RunTextEditorDialog(DocumentKind::Invoice, StoredInvoice(), MainWindowNo); }},
        {DeliveryAddressWindowNo,
         [this] { (void)documents::RunDeliveryAddressDialog(DocumentKind::Invoice, StoredInvoice(), MainWindowNo); }},
        {DunningLevelWindowNo,
         [this] {
             (void)StoredInvoice();
             loop::RunCommand(CmdDunning);
             scenario::Pump();
             (void)documents::openitems::RunDunningLevelDialog(0);
         }},
        {ArticleAttributeWindowNo, [] { (void)documents::RunArticleAttributeDialog({.frontWindow = MainWindowNo}); }},
        {OperatorSwitchWindowNo, [] { pos::OpenOperatorSwitchWindow(); }},
        {KeyCaptionWindowNo, [] { (void)pos::RunKeyCaptionDialog({}); }},
        {KeyColourWindowNo, [] { (void)pos::RunKeyColourDialog({}); }},
        {BillOfMaterialsWindowNo, [] { masterdata::RunBillOfMaterialsDialog(QStringLiteral("A1")); }},
        {ArticleSalesListWindowNo, salesList(SalesListMember::Article)},
        {CustomerSalesListWindowNo, salesList(SalesListMember::Customer)},
        {ProductGroupSalesListWindowNo, salesList(SalesListMember::ProductGroup)},
        {SupplierSalesListWindowNo, salesList(SalesListMember::Supplier)},
        {UserSalesListWindowNo, salesList(SalesListMember::User)},
        {ChangeWindowNo, [] { (void)pos::RunChangeDialog(QStringLiteral("1,00")); }},
        {PaymentKindWindowNo,
         [] {
             // The rest must be paid somehow: the close box leaves it open.
             scenario::WhenWaiting([] { scenario::Click(pos::RestCash, PaymentKindWindowNo); });
             (void)pos::RunPaymentKindDialog(QStringLiteral("1,00"));
         }},
        {StockTransferWindowNo, [] { (void)stock::RunStockTransferDialog({QStringLiteral("A1"), {}, 2}); }},
        {PictureViewerWindowNo,
         [] {
             // The article's picture as the article window copies it in.
             ASSERT_TRUE(QDir().mkpath(DataPath(QStringLiteral("Anwenderdaten"))));
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::white);
             ASSERT_TRUE(picture.save(DataPath(QStringLiteral("Anwenderdaten/walk.png"))));
             CurrentArticle.Artikelbild = QStringLiteral("walk.png");
             (void)masterdata::OpenPictureViewerWindow();
         }},
        {TouchPositionEditWindowNo,
         [] {
             // The entry window proposes the partner of the last cash sale.
             documents::HeadValues head;
             head.partnerNo = QStringLiteral("K1");
             head.Datum = QStringLiteral("02.01.2020");
             const documents::HeadSave saved =
                 documents::SaveNewHead(DocumentKind::CashSale, QStringLiteral("1"),
                                        documents::ReadNumberCounter(DocumentKind::CashSale).value, head);
             ASSERT_EQ(saved.outcome, documents::HeadSaveOutcome::Saved) << saved.error.toStdString();
             loop::RunCommand(CmdTouchDocumentEntry);
             (void)loop::RunPendingEvents();
             EXPECT_TRUE(ui::WindowExists(TouchDocumentEntryWindowNo));
             (void)pos::OpenTouchPositionEditWindow(KindInfo(DocumentKind::CashSale).touchDocBase);
         }},
    };
}

TEST_F(WindowControlBlocksTest, EveryControlAWindowCreatesLiesInItsBlocks)
{
    // The InfoCenter builds a tab's list when the tab is first shown.
    for (int page = 0; page <= 8; ++page)
        RunStep("InfoCenter tab " + std::to_string(page),
                [page] { scenario::ChooseTab(workspace::TabPanel, page, InfoCenterWindowNo); });
    RunStep("InfoCenter tab 0", [] { scenario::ChooseTab(workspace::TabPanel, 0, InfoCenterWindowNo); });
    RunStep("new note", [] { scenario::Click(workspace::BtnNew, InfoCenterWindowNo); });
    CloseToInfoCenter();

    for (const CommandRecord& record : MenuCommandRecords) {
        // The end of the program and the manual (a file the desktop opens)
        // open no window of the program.
        if (record.command == CmdQuit || record.command == CmdManual)
            continue;
        RunStep(record.name, [&record] { scenario::Command(record.command); });
        // The window whose line names the command opens with it.
        if (const int window = WindowOpenedBy(record.command); window >= 0) {
            EXPECT_TRUE(openedInStep.count(window)) << record.name << " does not open window " << window
                                                    << ", whose line in app/base/windows/ names it";
        }
        // The document windows' own dialogs: searches, calculation,
        // delivery address, texts.
        if (record.opensEmptyDocument && record.kind) {
            const int base = static_cast<int>(*record.kind);
            for (DocControlOffset button : {DocButtonPartnerSearch, DocButtonArticleSearch, DocButtonDeliveryAddress,
                                            DocButtonTexts, DocButtonCalculation}) {
                if (ui::ControlExists(DocControl(base, button)))
                    RunStep(std::string(record.name) + " button " + std::to_string(button),
                            [base, button] { scenario::Click(DocControl(base, button)); });
            }
        }
        CloseToInfoCenter();
    }

    // The windows the menu walk does not reach (start-up, the dialogs of
    // other windows' buttons and rows, the progress windows of a run) open by
    // their own window procedures, over the walk's rows and a document the
    // desk stores. A window added without a way here fails below.
    const std::map<int, std::function<void()>> ownRoutes = WindowsOpenedByTheirProcedures();
    for (const auto& [name, number] : AllWindowNumbers) {
        if (opened.count(number))
            continue;
        const auto route = ownRoutes.find(number);
        if (route == ownRoutes.end())
            continue;
        RunStep(std::string(name) + " by its procedure", route->second);
        CloseToInfoCenter();
    }

    for (const auto& [where, step] : outside)
        ADD_FAILURE() << "window " << where.first << " creates control " << where.second
                      << " outside its blocks (" << step << ")";
    // Every window of the program was looked at.
    for (const auto& [name, number] : AllWindowNumbers)
        EXPECT_TRUE(opened.count(number)) << name << " opens neither in the walk nor by a route of its own here";
}

} // namespace
