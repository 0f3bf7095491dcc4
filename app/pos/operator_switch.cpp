/*
 * Builds the cashier switch window and the password dialog. The switch window lays out 30 buttons
 * in five columns, names them from ReadTillUserNames and hides the rest, then returns without
 * waiting. AskOperatorPassword builds a small dialog under the same window number and runs it
 * modally until OK, Cancel or close. Both are owned by the window in front, or by the main window
 * when none is.
 */
#include "app/pos/operator_switch.h"

#include "app/base/message_places.h"
#include "app/pos/till_store.h"
#include "app/pos/till_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// The message place used when the user query fails.
constexpr int kUserQueryPlace = PlaceOperatorUsers;

int SwitchOwnerWindow()
{
    const int front = ui::ForegroundWindowNumber();
    // A negative number means no window is in front; the main window owns the dialog then.
    return front >= 0 ? front : MainWindowNo;
}

} // namespace

void OpenOperatorSwitchWindow()
{
    if (!ui::CreateNumberedWindow(OperatorSwitchWindowNo, 291, 122, 790, 419, QStringLiteral("Bediener wechseln"),
                                  ui::WindowBorderless | ui::WindowCentredOnParent | ui::WindowModeless, SwitchOwnerWindow()))
        return;
    ui::SetWindowBackground(OperatorSwitchWindowNo, Settings.AreaColours[10]);
    ui::CreateGroupBox(OperatorFrame, 10, 20, 770, 390, QStringLiteral("Bediener auswählen"));
    ui::CloseControlList();
    ui::SetControlColour(OperatorFrame, ui::ColourBack, Settings.AreaColours[10]);
    ui::LoadTypeface(TouchFontSmallKey, QStringLiteral("Arial"), 10, ui::FontBold);
    for (int i = 1; i <= 30; ++i) {
        const int control = OperatorFrame + i;
        // Five per row, six rows: button 7 sits at column 1, row 1, i.e. x 170, y 100.
        ui::CreateButton(control, 20 + 150 * ((i - 1) % 5), 40 + 60 * ((i - 1) / 5), 150, 60, QString(),
                         ui::ButtonMultiLine);
        ui::SetControlFont(control, TouchFontSmallKey);
    }
    // Read after every button exists, so a failed query still leaves a built window.
    const UserNamesRead users = ReadTillUserNames();
    if (!users.ok)
        ReportQueryFailure(kUserQueryPlace, users.error);
    for (int i = 0; i < 30; ++i) {
        const int control = OperatorFirstButton + i;
        // A failed query hides all 30 buttons; names beyond the 30th are not shown.
        if (users.ok && i < users.names.size())
            ui::SetControlText(control, users.names.at(i));
        else
            ui::SetControlHidden(control, true);
    }
    FinishWindow(OperatorSwitchWindowNo);
}

std::optional<QString> AskOperatorPassword(const QString& name)
{
    if (!ui::CreateNumberedWindow(OperatorSwitchWindowNo, 0, 0, 280, 130, QStringLiteral("Bediener Anmeldung"),
                                  ui::FixedDialogStyle, SwitchOwnerWindow()))
        return std::nullopt;
    ui::CreateLabel(OperatorPasswordName, 15, 12, 250, 15, name);
    ui::CreateLabel(OperatorPasswordCaption, 15, 35, 250, 15, QStringLiteral("Passwort: "));
    ui::CreateTextField(OperatorPasswordField, 15, 55, 250, 22, QString(), ui::FieldPassword);
    ui::CreateButton(OperatorPasswordOk, 55, 92, 100, 26, QStringLiteral("OK"), ui::ButtonDefault);
    ui::CreateButton(OperatorPasswordCancel, 165, 92, 100, 26, QStringLiteral("Abbrechen"));
    // Return and Escape trigger the OK and Cancel buttons.
    ui::AddKeyboardShortcut(OperatorSwitchWindowNo, ui::KeyReturn, OperatorPasswordOk);
    ui::AddKeyboardShortcut(OperatorSwitchWindowNo, ui::KeyEscape, OperatorPasswordCancel);
    ui::FocusControl(OperatorPasswordField);
    std::optional<QString> password;
    ui::RunModal(OperatorSwitchWindowNo, [&](const ui::Event& event) {
        if (ui::IsClickOn(event, OperatorPasswordOk)) {
            // Only OK sets the value, so an empty typed password returns an empty string, not
            // nullopt.
            password = ui::ControlText(OperatorPasswordField);
            return ui::ModalStep::Leave;
        }
        // Cancel or closing the window leaves `password` unset.
        if (ui::IsClickOn(event, OperatorPasswordCancel) || event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        return ui::ModalStep::Continue;
    });
    // Destroyed after the loop ends, whichever way it ended.
    if (ui::WindowExists(OperatorSwitchWindowNo))
        ui::DestroyNumberedWindow(OperatorSwitchWindowNo);
    return password;
}

} // namespace vendrana::pos
