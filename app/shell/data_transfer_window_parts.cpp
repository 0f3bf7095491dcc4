#include "app/shell/data_transfer_window_parts.h"

#include "app/shell/commands.h"
#include "app/shell/shared_state.h"
#include "app/base/window_numbers.h"
#include "platform/ui/ui.h"

namespace vendrana::transfer {

namespace ui = platform::ui;


int MasterDataColour()
{
    return Settings.AreaColours[7];
}

bool CreateContentWindow(int window, const QString& title)
{
    if (!ui::CreateNumberedWindow(window, 10, 10, UiState.ScreenWidth - 30, UiState.ScreenHeight - 120, title,
                                  ui::ContentWindowStyle, MainWindowNo))
        return false;
    ui::AttachWindowToParent(window, MainWindowNo);
    UiState.CurrentChildWindow = window;
    ui::SetWindowBackground(window, MasterDataColour());
    return true;
}

void BindNextControlKey()
{
    const int window = ui::ForegroundWindowNumber();
    if (window < 0)
        return;
    if (Settings.NextFieldKey == QStringLiteral("ENTER"))
        ui::AddKeyboardShortcut(window, ui::KeyReturn, CmdNextControlByReturn);
    else if (Settings.NextFieldKey == QStringLiteral("BILD"))
        ui::AddKeyboardShortcut(window, ui::KeyPageDown, CmdNextControlByPageDown);
}

void ShowWindowStatus(const QString& text)
{
    ui::SetStatusText(MainStatusBar, 1, text);
    ui::SetStatusText(MainStatusBar, 2, QString());
}

} // namespace vendrana::transfer

#include "app/shell/data_transfer_store.h"
#include "app/shell/messages.h"
#include "app/shell/user_rights.h"
#include "platform/ui/ui_events.h"

namespace vendrana::transfer {

bool MayManageUsers()
{
    return HasRight(UserRight::RightUserAdmin);
}

bool MayImport()
{
    return HasRight(UserRight::RightSettings);
}

bool FillTableCombo(int combo, int place)
{
    const NamesRead tables = ReadOfferedTables(0, MayManageUsers());
    if (!tables.ok) {
        ReportQueryFailure(place, tables.error);
        return false;
    }
    for (const QString& table : tables.names)
        ui::AddComboEntry(combo, table);
    return true;
}

bool FillFieldList(int list, const QString& table, const QStringList& ticked, int place)
{
    ui::ClearListRows(list);
    const NamesRead columns = ReadTransferColumns(0, table, MayManageUsers());
    if (!columns.ok) {
        ReportQueryFailure(place, columns.error);
        return false;
    }
    for (const QString& column : columns.names) {
        const int row = ui::AddListRow(list, {column});
        if (ticked.contains(column))
            ui::SetListRowState(list, row, ui::ListRowState(list, row) | 2);
    }
    return true;
}

QStringList TickedFields(int list)
{
    QStringList names;
    const int rows = ui::ListRowCount(list);
    for (int row = 0; row < rows; ++row)
        if (ui::ListRowState(list, row) & 2) {
            QString name = ui::ListCellText(list, row, 0);
            name.remove(QLatin1Char('\r'));
            name.remove(QLatin1Char('\n'));
            names.append(name);
        }
    return names;
}

void OpenProgressWindow(int window, const QString& title, int bar, int label, const QString& text)
{
    if (!ui::CreateNumberedWindow(window, 443, 262, 353, 121, title,
                                  ui::WindowTitleBar | ui::WindowSystemMenu | ui::WindowSizeable, MainWindowNo))
        return;
    ui::CreateProgressBar(bar, 30, 60, 280, 20, 0, 0);
    ui::CreateLabel(label, 30, 30, 280, 20, text, ui::LabelCentred);
    ui::ProcessPendingUiEvents();
}

void ShowProgress(int bar, int label, int done, int total, const QString& verb)
{
    const int step = total > 100 ? total / 100 : 1;
    if (done != total && done % step != 0)
        return;
    if (!ui::ControlExists(bar))
        return;
    ui::SetControlAttribute(bar, ui::ProgressMaximum, total);
    ui::SetControlState(bar, done);
    ui::SetControlText(label, QString::number(done) + QStringLiteral(" von ") + QString::number(total) +
                                  QStringLiteral(" Datensätze ") + verb);
    ui::ProcessPendingUiEvents();
}

} // namespace vendrana::transfer
