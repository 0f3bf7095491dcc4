// Handlers of the user management window (window 68): looking up a typed
// name, taking up a listed user, choosing a language file, saving and
// closing. Every action that reads or writes users checks the right
// "Benutzerverwaltung" here, however it is reached; the Delete key on the
// list is served by the Delete-key handlers, which delete through the user
// store.
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_window.h"

#include <functional>

namespace vendrana::loop {

using namespace users;

namespace {

void CloseUserManagement()
{
    CloseWindowAndShowInfoCenter(UserManagementWindowNo);
}

bool MayManageUsers()
{
    return HasRight(UserRight::RightUserAdmin);
}

std::function<void()> Guarded(void (*action)())
{
    return [action] {
        if (MayManageUsers())
            action();
    };
}

// A refused name leaves the OK queued behind its focus loss unpressed.
void NameEntered()
{
    if (CancelQueued(UserManagementWindowNo, UserCancel))
        return;
    if (MayManageUsers() && !LookUpTypedName())
        DropQueuedClicks(UserManagementWindowNo, {UserOk});
}

void Save()
{
    if (!MayManageUsers()) {
        ReportMessage(QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung"));
        return;
    }
    SaveShownUser();
}

} // namespace

void InstallUserManagementHandlers()
{
    RegisterWindowRoutes(HandlerGroup::SettingsWindows, UserManagementWindowNo,
                         {OnClick(UserCancel, CloseUserManagement), OnClick(UserOk, Save),
                          OnFocusLost(UserNameField, NameEntered),
                          OnDoubleClick(UserList, Guarded(TakeUpListedUser)),
                          OnClick(LanguageButton, Guarded(ChooseLanguageFile))});
    RegisterCloseAction(UserManagementWindowNo, CloseUserManagement);
    RegisterCommandAction(CmdUserManagement, [] { OpenUserManagementWindow(); });
}

} // namespace vendrana::loop
