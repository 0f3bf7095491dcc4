#include "app/masterdata/partner_window_parts.h"

#include "app/shell/commands.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/window_numbers.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

int MasterDataColour()
{
    return Settings.AreaColours[7];
}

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

void BindNextFieldKey()
{
    const int window = ui::ForegroundWindowNumber();
    if (window < 0)
        return;
    if (Settings.NextFieldKey == QStringLiteral("TAB"))
        ui::AddKeyboardShortcut(window, ui::KeyTab, CmdNextField);
    else if (Settings.NextFieldKey == QStringLiteral("ENTER"))
        ui::AddKeyboardShortcut(window, ui::KeyReturn, CmdNextField);
    else if (Settings.NextFieldKey == QStringLiteral("BILD"))
        ui::AddKeyboardShortcut(window, ui::KeyPageDown, CmdNextField);
}

void SetTabOrder(const std::vector<int>& controls)
{
    ResetTabOrder();
    int slot = 1;
    for (int control : controls)
        SetTabOrderSlot(slot++, control);
}

} // namespace vendrana::masterdata
