// List printing and export (the list popup), the stock valuation, the
// bill-of-materials and project-journal printouts and the print-option
// dialogs: article list (window 100), customer and supplier lists (101),
// order proposal (112, its print is the purchasing handlers') and the
// document journal (66).
#include "app/base/commands/documents.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/stock.h"
#include "app/base/document_kinds.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/reports/lists/list_print.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/reports/lists/printouts.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "platform/ui/ui.h"

#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace reports::lists;

namespace {

// The project field of the project evaluation window.
constexpr int kProjectField = 3720;

// The kind the open journal dialog prints: fixed when the dialog opens.
struct JournalDialogRecord {
    std::optional<DocumentKind> kind;
};
JournalDialogRecord JournalDialog;

// What the list popup and the address-list dialog work on, named when they
// are shown.
struct ListPrintChoiceRecord {
    int popupList = 0;              // the report list the popup was shown for
    bool addressListCustomers = true; // the address-list dialog prints customers
};
ListPrintChoiceRecord ListPrintChoice;

[[maybe_unused]] const bool kResetRegistered = (RegisterProcessStateReset("reports.list_print", [] {
                                                    JournalDialog = {};
                                                    ListPrintChoice = {};
                                                }),
                                                true);

// The list a popup command works on: the report list that has the focus
// (the one that was right-clicked); when the focus is elsewhere, the list
// its right-click handler named.
int ListOfPopup()
{
    const int focused = ui::FocusedControlNumber();
    if (focused >= 0 && ui::ControlExists(focused) && ui::ControlKindOf(focused) == ui::ControlKind::ReportList)
        return focused;
    return ListPrintChoice.popupList;
}

// The right that guards the rows a report list shows (None: every user may
// read them): a document kind's lists (InfoCenter, positions) by its head
// table (TableRight), the open items and dunning lists by "Offene Posten
// Verwaltung", the goods receipt's order positions by the purchase
// documents'.
UserRight RightOfList(int list)
{
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (list == info.infoCenterList || list == info.code + DocListPositions)
            return TableRight(info.HeadTable());
    if (list == documents::openitems::OpenItemsList || list == documents::openitems::DunningList)
        return UserRight::RightOpenItems;
    if (list == ::vendrana::stock::ReceiptList)
        return TableRight(KindInfo(DocumentKind::IncomingInvoice).HeadTable());
    return UserRight::None;
}

void OnListPopupCommand(const ui::Event& event)
{
    if (event.kind != ui::EventCommand || (event.number != CmdPrintList && event.number != CmdExportList))
        return;
    ListPrintChoice.popupList = ListOfPopup();
    // What the list shows was read by the rights of its filling: printed or
    // written out, it needs its right as stored now.
    if (const UserRight right = RightOfList(ListPrintChoice.popupList);
        right != UserRight::None && !MayUseRight(right))
        return;
    // Both have told the user of any failure: the print through the list
    // frame, the export with its closing message.
    if (event.number == CmdPrintList)
        (void)PrintList(ListPrintChoice.popupList);
    else
        (void)ExportList(ListPrintChoice.popupList);
}

void CloseDialog(int window)
{
    if (ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
}

// Closing a menu dialog shows the InfoCenter again, unless another content
// window was open behind the dialog: that one stays in front.
void CloseMenuDialog(int window)
{
    CloseDialog(window);
    ui::BringWindowToFront(MainWindowNo);
    const int content = UiState.CurrentChildWindow;
    if (content == 0 || content == InfoCenterWindowNo || !ui::WindowExists(content))
        OpenInfoCenterWindow();
    else
        ui::BringWindowToFront(content);
}

bool BringToFrontIfOpen(int window)
{
    if (!ui::WindowExists(window))
        return false;
    ui::BringWindowToFront(window);
    return true;
}

void OpenAddressListDialog(int button)
{
    // The dialog prints customers or suppliers by the button that opened it.
    ListPrintChoice.addressListCustomers = button != SupplierListButton;
    CloseDialog(AddressListPrintWindowNo);
    OpenAddressListPrintDialog(button);
}

void PrintArticleListAndClose()
{
    const ArticleListOptions options = ChosenArticleListOptions();
    // Failures were told by the printout (a read) or the list frame (the job).
    (void)PrintArticleList(options);
    CloseDialog(ArticleListPrintWindowNo);
}

void PrintAddressListAndClose()
{
    const AddressListOptions options = ChosenAddressListOptions(ListPrintChoice.addressListCustomers);
    // Failures were told by the printout (a read) or the list frame (the job).
    (void)PrintAddressList(options);
    CloseDialog(AddressListPrintWindowNo);
}

// The kind whose journal the command asks for: the InfoCenter's tab when the
// InfoCenter is in front, else the kind of the document window in front (a
// touch window's base counts as its kind). None for the notes tab or a window
// that shows no document kind: the open document kind alone says nothing
// then (right after the login it holds the purchase-order code).
bool InfoCenterInFront()
{
    const bool inFront = UiState.ActiveWindowNo == InfoCenterWindowNo ||
                         (UiState.ActiveWindowNo <= MainWindowNo && UiState.CurrentChildWindow == InfoCenterWindowNo);
    return inFront && ui::ControlExistsIn(InfoCenterWindowNo, workspace::TabPanel);
}

std::optional<DocumentKind> JournalKindInFront()
{
    if (InfoCenterInFront()) {
        const int kind = workspace::KindOfTab(static_cast<int>(ui::ControlState(workspace::TabPanel)));
        if (kind < 0)
            return std::nullopt;
        OpenDocument.CurrentDocBase = kind;
        return KindOfDocBase(kind);
    }
    const int front = UiState.ActiveWindowNo > MainWindowNo ? UiState.ActiveWindowNo : UiState.CurrentChildWindow;
    if (const std::optional<DocumentKind> kind = KindOfWindow(front))
        return kind;
    // A touch window keeps its kind in its own context (the till: the cash
    // sale), never in the open document of the desk or the InfoCenter.
    if (front == TouchDocumentEntryWindowNo || front == TouchTillWindowNo)
        return KindOfDocBase(TouchDocumentBaseOf(front));
    return std::nullopt;
}

} // namespace

void OpenArticleListDialog()
{
    if (!BringToFrontIfOpen(ArticleListPrintWindowNo))
        OpenArticleListPrintDialog();
}

void OpenJournalDialogForKindInFront()
{
    if (BringToFrontIfOpen(DocumentJournalPrintWindowNo))
        return;
    const std::optional<DocumentKind> kind = JournalKindInFront();
    if (!kind) {
        ReportMessage(MessageText().Fixed(QString::fromUtf8(
            "Bitte wählen Sie im InfoCenter die Belegart, deren Journal gedruckt werden soll.")));
        return;
    }
    if (!KindInfo(*kind).salesKind && !HasRight(UserRight::RightPurchasing))
        return;
    JournalDialog.kind = kind;
    OpenDocumentJournalPrintDialog();
}

void ShowListPopup(int list, int window)
{
    ListPrintChoice.popupList = list;
    if (ui::MenuExists(ListContextMenuNo))
        ui::ShowContextMenu(ListContextMenuNo, window);
}

namespace {

void PrintJournalAndClose()
{
    // The kind's right as stored now: the dialog was opened by the login's.
    const UserRight right = JournalDialog.kind ? TableRight(KindInfo(*JournalDialog.kind).HeadTable()) : UserRight::None;
    if (JournalDialog.kind && (right == UserRight::None || MayUseRight(right))) {
        const auto [first, last] = ChosenJournalPeriod();
        // Failures were told by the printout (a read) or the list frame (the job).
        (void)PrintDocumentJournal(*JournalDialog.kind, first, last);
    }
    JournalDialog = {};
    CloseMenuDialog(DocumentJournalPrintWindowNo);
}

void CancelJournal()
{
    JournalDialog = {};
    CloseMenuDialog(DocumentJournalPrintWindowNo);
}

void PrintProjectJournalOfWindow()
{
    const QString project = ui::ControlText(kProjectField);
    // Failures were told by the printout (a read) or the list frame (the job).
    (void)PrintProjectJournal(project);
    CloseWindowAndShowInfoCenter(ProjectEvaluationWindowNo);
}

} // namespace

void InstallListPrintHandlers()
{
    RegisterHandler(HandlerGroup::DocumentPrintAndStatus, OnListPopupCommand);
    // Failures were told by the printout (a read) or the list frame (the job).
    RegisterCommandAction(CmdStockValuation, [] { (void)PrintStockValuation(); });

    // Article list (window 100).
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, ArticleListPrintWindowNo,
                         {OnClick(ArticleListPrint, PrintArticleListAndClose),
                          OnClick(ArticleListCancel, [] { CloseDialog(ArticleListPrintWindowNo); })});
    RegisterCloseAction(ArticleListPrintWindowNo, [] { CloseDialog(ArticleListPrintWindowNo); });

    // Customer and supplier lists (window 101), opened from windows 4 and 5.
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, CustomerMasterWindowNo,
                         {OnClick(CustomerListButton, [] { OpenAddressListDialog(CustomerListButton); })});
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, SupplierMasterWindowNo,
                         {OnClick(SupplierListButton, [] { OpenAddressListDialog(SupplierListButton); })});
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, AddressListPrintWindowNo,
                         {OnClick(AddressListPrint, PrintAddressListAndClose),
                          OnClick(AddressListCancel, [] { CloseDialog(AddressListPrintWindowNo); })});
    RegisterCloseAction(AddressListPrintWindowNo, [] { CloseDialog(AddressListPrintWindowNo); });

    // Bill of materials: printed from its dialog (window 98).
    masterdata::SetBillOfMaterialsPrinter([](const masterdata::BillOfMaterialsPrintRequest& request) {
        // Failures were told by the printout (a read) or the list frame (the job).
        (void)PrintBillOfMaterials({request.setNumber, request.purchasePrices, request.salesPrices});
    });

    // Document journal (window 66).
    // With the InfoCenter in front its own handler opens the dialog.
    RegisterCommandAction(CmdDocumentJournal, [] {
        if (!InfoCenterInFront())
            OpenJournalDialogForKindInFront();
    });
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, DocumentJournalPrintWindowNo,
                         {OnClick(JournalPrint, PrintJournalAndClose), OnClick(JournalCancel, CancelJournal)});
    RegisterCloseAction(DocumentJournalPrintWindowNo, CancelJournal);

    // Order proposal (window 112): the dialog and its cancel; its options,
    // supplier field and print belong to the purchasing handlers.
    if (!HasCommandAction(CmdOrderProposal))
        RegisterCommandAction(CmdOrderProposal, [] {
            if (!BringToFrontIfOpen(OrderProposalPrintWindowNo))
                OpenOrderProposalPrintDialog();
        });
    RegisterWindowRoutes(HandlerGroup::ListPrintDialogs, OrderProposalPrintWindowNo,
                         {OnClick(OrderProposalCancel, [] { CloseMenuDialog(OrderProposalPrintWindowNo); })});
    RegisterCloseAction(OrderProposalPrintWindowNo, [] { CloseMenuDialog(OrderProposalPrintWindowNo); });

    // Project journal: the button of the project evaluation window.
    LoopSeams.PrintProjectJournal = PrintProjectJournalOfWindow;
}

} // namespace vendrana::loop
