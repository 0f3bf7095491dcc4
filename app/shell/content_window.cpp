/*
 * Common steps for the content windows over the main window. CreateContentWindow builds, attaches
 * and paints the frame, records it as the current child and builds its controls. The key binders
 * map the next-field setting to commands on the window in front, and SetTabOrder fills the tab
 * slots from 1.
 */
#include "app/shell/content_window.h"

#include "app/base/windows/shell.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

bool CreateContentWindow(int window, const QString& title, int colour, const std::function<void()>& createControls)
{
    if (!ui::CreateNumberedWindow(window, 10, 10, UiState.ScreenWidth - 30, UiState.ScreenHeight - 120, title,
                                  ui::ContentWindowStyle, MainWindowNo))
        return false;
    ui::AttachWindowToParent(window, MainWindowNo);
    UiState.CurrentChildWindow = window;
    ui::SetWindowBackground(window, colour);
    createControls();
    HideButtonCaptions(window);
    return true;
}

void ShowWindowStatus(const QString& title)
{
    ui::SetStatusText(MainStatusBar, 1, title);
    ui::SetStatusText(MainStatusBar, 2, QString());
}

namespace {
// Binds the key that Settings.NextFieldKey names ("TAB", "ENTER", "BILD") on
// the window in front to the command given for it; 0 binds nothing.
void BindNextKey(int tabCommand, int returnCommand, int pageDownCommand)
{
    const int window = ui::ForegroundWindowNumber();
    // A negative number means no window is in front; nothing is bound.
    if (window < 0)
        return;
    const struct {
        const char* setting;
        int key;
        int command;
    } keys[] = {{"TAB", ui::KeyTab, tabCommand},
                {"ENTER", ui::KeyReturn, returnCommand},
                {"BILD", ui::KeyPageDown, pageDownCommand}};
    for (const auto& k : keys)
        if (k.command != 0 && Settings.NextFieldKey == QLatin1String(k.setting))
            ui::AddKeyboardShortcut(window, k.key, k.command);
}
} // namespace

void BindNextFieldKey()
{
    BindNextKey(CmdNextField, CmdNextField, CmdNextField);
}

void BindNextControlKey()
{
    BindNextKey(0, CmdNextControlByReturn, CmdNextControlByPageDown);
}

void SetTabOrder(const std::vector<int>& controls)
{
    // Reset first, so the slots past the list are 0 rather than holding an earlier window's
    // controls.
    ResetTabOrder();
    int slot = 1;
    for (int control : controls)
        SetTabOrderSlot(slot++, control);
}

} // namespace vendrana
