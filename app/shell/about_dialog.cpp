/*
 * Builds the about box as a dialog owned by the main window: a centred label with the program name
 * and version text, and one OK button that FinishWindow is given.
 */
#include "app/shell/about_dialog.h"

#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"

#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

void OpenInfoDialog()
{
    // When the numbered window is not created, no controls are added.
    if (!ui::CreateNumberedWindow(InfoWindowNo, 0, 0, 300, 220, QStringLiteral("Info"),
                                  ui::DialogStyle,
                                  MainWindowNo))
        return;
    ui::CreateLabel(InfoText, 10, 20, 280, 40, QStringLiteral("Vendrana") + LineBreak + AppEnvironment.VersionText,
                    ui::LabelCentred);
    ui::CreateButton(InfoOk, 100, 170, 110, 30, QStringLiteral("OK"));
    FinishWindow(InfoWindowNo, InfoOk);
}

} // namespace vendrana
