#include "app/loop/event_loop.h"

#include "app/base/windows/shell.h"

#include "app/base/document_kinds.h"
#include "app/loop/command_table.h"
#include "app/loop/focus_rules.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/seams.h"
#include "app/loop/search_fields.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/automatic_notes.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/shell.h"
#include "platform/ui/ui.h"

#include <array>
#include <map>
#include <vector>

namespace vendrana::loop {

namespace ui = platform::ui;

namespace {
std::array<std::vector<Handler>, static_cast<size_t>(HandlerGroup::Count)>& Groups()
{
    static std::array<std::vector<Handler>, static_cast<size_t>(HandlerGroup::Count)> groups;
    return groups;
}

std::map<int, std::function<void()>>& CloseActions()
{
    static std::map<int, std::function<void()>> actions;
    return actions;
}

std::map<int, std::function<bool()>>& LeaveGuards()
{
    static std::map<int, std::function<bool()>> guards;
    return guards;
}

std::function<void()>& BackupHook()
{
    static std::function<void()> hook;
    return hook;
}

bool& Installed()
{
    static bool installed = false;
    return installed;
}

void RunTableCommand(const CommandEntry& entry)
{
    // Without its right a command opens nothing; the menu does not offer
    // it, so this is a key, and the status line says why it did nothing.
    if (!HasRight(entry.right)) {
        ShowMissingRightInStatus(entry.right);
        return;
    }
    // The right as stored now: taken away on another workstation since the
    // login, the command opens nothing and the menus follow.
    if (entry.right != UserRight::None && !MayUseRight(entry.right)) {
        RefreshMenuAvailability();
        return;
    }
    const CommandAction* action = CommandActionOf(entry.command);
    if (!action)
        return; // its window is not part of the program yet
    if (entry.closesFirst) {
        if (!MayLeaveWindow(UiState.CurrentChildWindow))
            return;
        CloseChildWindow();
    }
    if (entry.kind)
        OpenDocument.CurrentDocBase = entry.touchBase ? KindInfo(*entry.kind).touchDocBase
                                                      : static_cast<int>(*entry.kind);
    if (entry.opensEmptyDocument)
        OpenDocument.EditExistingDoc = false;
    const CommandAction run = *action; // the action may register others
    run();
}

bool IsArticleSearchField(int control)
{
    if (control == ArticleWindowArticleNoField || control == SpecialPriceListArticleNoField
        || control == ArticleEvaluationArticleNoField)
        return true;
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (control == info.code + DocFieldArticleNo)
            return true;
    return false;
}

void RunFocusOrSearchKey(int command)
{
    switch (command) {
    case CmdNextField: {
        const int target = NextFieldTarget(UiState.TabOrder, ui::FocusedControlNumber(),
                                           [](int c) { return ui::ControlExists(c); });
        if (target != 0)
            ui::FocusControl(target);
        break;
    }
    case CmdNextControlByReturn:
    case CmdNextControlByPageDown: {
        const int target = NextControlTarget(ui::FocusedControlNumber(), [](int c) { return ui::ControlExists(c); });
        if (target != 0)
            ui::FocusControl(target);
        break;
    }
    case CmdCloseWindowKey: {
        const int front = ui::ForegroundWindowNumber();
        if (MayLeaveWindow(front))
            CloseWindowAndShowInfoCenter(front);
        break;
    }
    case CmdCalculationKey:
        // The dialog shows the purchase prices: the right as stored now.
        if (MayUseRightByKey(UserRight::RightPurchasePrices))
            LoopSeams.RunCalculationDialog(OpenDocument.CurrentDocBase,
                                           ui::ControlText(OpenDocument.CurrentDocBase + DocFieldNumber));
        break;
    case CmdArticleSearchKey: {
        const int target = ui::FocusedControlNumber();
        if (IsArticleSearchField(target))
            LoopSeams.RunArticleSearchDialog(target);
        break;
    }
    case CmdPartnerSearchKey: {
        const int target = ui::FocusedControlNumber();
        if (target == CustomerEvaluationCustomerNoField || target == OpenItemsCustomerNoField)
            LoopSeams.RunCustomerSearchDialog(target);
        else if (target == GoodsReceiptSupplierNoField || target == SupplierEvaluationSupplierNoField)
            RunSupplierSearch(target);
        break;
    }
    default:
        break;
    }
}

void RunControlBlock(const ui::Event& event)
{
    for (const auto& group : Groups())
        for (size_t i = 0; i < group.size(); ++i) {
            const Handler handler = group[i];
            handler(event);
        }
}

void CloseBox(const ui::Event& event)
{
    const int window = event.window >= 0 ? event.window : ui::ForegroundWindowNumber();
    if (window <= MainWindowNo) {
        AskBackupAndQuit();
        return;
    }
    if (!MayLeaveWindow(window))
        return;
    auto it = CloseActions().find(window);
    if (it != CloseActions().end() && it->second) {
        const auto action = it->second;
        action();
        return;
    }
    CloseWindowAndShowInfoCenter(window);
}
} // namespace

void RegisterHandler(HandlerGroup group, Handler handler)
{
    if (group == HandlerGroup::Count || !handler)
        return;
    Groups()[static_cast<size_t>(group)].push_back(std::move(handler));
}

void RegisterCloseAction(int window, std::function<void()> action)
{
    CloseActions()[window] = std::move(action);
}

bool HasCloseAction(int window)
{
    const auto it = CloseActions().find(window);
    return it != CloseActions().end() && it->second;
}

void RegisterLeaveGuard(int window, std::function<bool()> mayLeave)
{
    LeaveGuards()[window] = std::move(mayLeave);
}

bool MayLeaveWindow(int window)
{
    const auto it = LeaveGuards().find(window);
    if (it == LeaveGuards().end() || !it->second || !ui::WindowExists(window))
        return true;
    const auto guard = it->second; // the guard may register others
    return guard();
}

void ClearHandlers()
{
    for (auto& group : Groups())
        group.clear();
    CloseActions().clear();
    LeaveGuards().clear();
    ClearCommandActions();
    BackupHook() = {};
    Installed() = false;
    SetCommandAvailability({});
    SetFirstStepsOpener({});
}

void RunCommand(int command)
{
    if ((command >= CmdNewQuoteKey && command <= CmdTouchDocumentEntryKey) || command == CmdQuitKey) {
        // A key applies the right of its menu title: without it nothing opens.
        if (const CommandEntry* entry = FindCommandByKey(command))
            RunTableCommand(*entry);
        return;
    }
    if (const CommandEntry* entry = FindCommand(command)) {
        RunTableCommand(*entry);
        return;
    }
    RunFocusOrSearchKey(command);
}

void RunLoopTurn(const ui::Event& event)
{
    UiState.CurrentEvent = event.kind;
    UiState.ActiveWindowNo = ui::ForegroundWindowNumber();
    // The document kind in front: a desk window's, or a touch window's own
    // (the InfoCenter's tab or an earlier window must not stand for the till).
    if (const auto kind = KindOfWindow(UiState.ActiveWindowNo))
        OpenDocument.CurrentDocBase = static_cast<int>(*kind);
    else if (const int touchBase = TouchDocumentBaseOf(UiState.ActiveWindowNo); touchBase != 0)
        OpenDocument.CurrentDocBase = touchBase;
    // Options another workstation saved count from this action on. Only an
    // action of the user's takes them up, never a turn run inside another
    // (a button offered to the InfoCenter by a command): what an action
    // reads of the settings stays one value from its start to its end.
    static int running = 0;
    if (running == 0 && (event.kind == ui::EventCommand || event.kind == ui::EventControl))
        if (TakeUpSettingsChangedElsewhere().labels)
            ShowDocLabelsWhereShown();
    struct Running {
        Running() { ++running; }
        ~Running() { --running; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } const inTurn;
    if (event.kind == ui::EventCommand)
        RunCommand(event.number);
    if (event.kind == ui::EventCommand || event.kind == ui::EventControl)
        RunControlBlock(event);
    if (event.kind == ui::EventCloseWindow)
        CloseBox(event);
}

int RunEventLoop()
{
    while (!UiState.QuitFlag) {
        ui::WaitForEvent();
        RunLoopTurn(ui::CurrentEvent());
    }
    return 0;
}

int RunPendingEvents()
{
    int turns = 0;
    ui::ProcessPendingUiEvents();
    while (!UiState.QuitFlag && ui::PendingEventCount() > 0) {
        ui::WaitForEvent();
        RunLoopTurn(ui::CurrentEvent());
        ++turns;
        ui::ProcessPendingUiEvents();
    }
    return turns;
}

void ShowDocLabelsWhereShown()
{
    ShowDocLabelsInMenu();
    ShowDocLabelsOnTabs();
}

void CloseWindowAndShowInfoCenter(int window)
{
    UiState.CurrentChildWindow = 0;
    if (window > MainWindowNo && ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
    ui::BringWindowToFront(MainWindowNo);
    OpenInfoCenterWindow();
    ui::FocusControl(workspace::CboSearchOption);
}

void AskBackupAndQuit()
{
    if (!MayLeaveWindow(UiState.CurrentChildWindow))
        return;
    // A user who may not back up the database (the right of the restore)
    // is not offered the backup: the program ends as on No.
    if (!HasRight(kWholeDatabaseRight)) {
        UiState.QuitFlag = true;
        return;
    }
    // No ends the program without a backup: Esc (and the box's close
    // button) answer Cancel, and the program stays open.
    const int reply = AskYesNoOrCancel(MessageText().Fixed(QStringLiteral("Möchten Sie eine Datensicherung durchführen?")));
    if (reply != ui::ReplyYes && reply != ui::ReplyNo)
        return;
    if (reply == ui::ReplyYes) {
        if (BackupHook())
            BackupHook()();
        else
            workspace::BackupDatabase();
    }
    UiState.QuitFlag = true;
}

void SetBackupHook(std::function<void()> hook)
{
    BackupHook() = std::move(hook);
}

void InstallLoopHandlers()
{
    if (Installed())
        return;
    Installed() = true;
    InstallShellCommands();
    InstallArticleHandlers();
    InstallInfoCenterHandlers();
    InstallNoteHandlers();
    InstallPartnerHandlers();
    InstallSearchHandlers();
    InstallCodeTableHandlers();
    InstallDeleteHandlers();
    InstallDocumentHandlers();
    InstallDocumentPrintHandlers();
    InstallFormTextHandlers();
    InstallExportImportHandlers();
    InstallRestoreHandlers();
    InstallPositionHandlers();
    InstallDocumentDialogHandlers();
    InstallDocumentOpeningHandlers();
    InstallOptionsHandlers();
    InstallUserManagementHandlers();
    InstallOpenItemsHandlers();
    InstallStockHandlers();
    InstallGoodsReceiptHandlers();
    InstallTouchHandlers();
    InstallKeyLayoutHandlers();
    InstallCashReportHandlers();
    InstallEvaluationHandlers();
    InstallListPrintHandlers();
    InstallSalesListHandlers();
    SetCommandAvailability([](int command) {
        // A command taken by its group's routes (the InfoCenter's selection)
        // has no command action.
        const CommandEntry* entry = FindCommand(command);
        return HasCommandAction(command) || (entry != nullptr && entry->byRoutes);
    });
    SetFirstStepsOpener([](int command) { RunCommand(command); });
}

int RunMainWindowAndLoop()
{
    InstallLoopHandlers();
    UiState.QuitFlag = false;
    OpenMainWindow();
    OpenInfoCenterWindow();
    return RunEventLoop();
}

void InstallStartupHooks()
{
    SetAutomaticNotesHook([] { CreateAutomaticNotes(); });
    SetMainLoopHook([] { return RunMainWindowAndLoop(); });
}

} // namespace vendrana::loop
