/*
 * Builds the pieces that the export and import windows share: the template controls, the table
 * combo and field list filled under the session's rights, the ticked field names read back, and a
 * progress window with throttled updates. FillTableCombo and FillFieldList read through the
 * transfer store on connection 0. On a failed read they report it under the caller's place and
 * return false. The tick is state bit 2: FillFieldList sets it and TickedFields reads it, so names
 * ticked by one come back from the other. ShowProgress needs the bar and label that
 * OpenProgressWindow made.
 */
#include "app/shell/data_transfer_window_parts.h"

#include "app/base/windows/shell.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"

namespace vendrana::transfer {

namespace ui = platform::ui;

// The plain and picture buttons share the save place (20, 280) and the run place (330, 280), and
// the picture buttons are created after them. The run picture's file name uses `run` as given,
// while the plain run button shows it upper-cased.
void CreateTemplateControls(const TemplateControls& c, const QString& nameText, const QString& tableText,
                            const QString& run)
{
    ui::CreateLabel(c.nameLabel, 20, 20, 200, 20, nameText);
    ui::CreateTextField(c.name, 20, 40, 200, 20, QString());
    ui::CreateListBox(c.templates, 20, 70, 200, 200);
    ui::CreateLabel(c.tableLabel, 250, 20, 200, 20, tableText);
    ui::CreateComboBox(c.table, 250, 40, 200, 20);
    ui::CreateReportList(c.fields, 250, 70, 200, 200, ui::ListCheckBoxes | ui::ListMultiSelect | ui::ListFullRowSelect);
    ui::AddListColumn(c.fields, QStringLiteral("Datenfelder auswählen"), 190);
    ui::CreateButton(c.savePlain, 20, 280, 120, 30, QStringLiteral("SPEICHERN"));
    ui::CreateButton(c.runPlain, 330, 280, 120, 30, run.toUpper());
    CreateDialogPictureButton(c.save, 20, 280, QStringLiteral("Image\\3_Vorlage.bmp"), c.saveCaption,
                              QStringLiteral("Speichern"), c.save);
    CreateDialogPictureButton(c.cancel, 175, 280, QStringLiteral("Image\\3_Abbrechen.bmp"), c.cancelCaption,
                              QStringLiteral("Abbrechen"), c.cancel);
    CreateDialogPictureButton(c.run, 330, 280, QStringLiteral("Image\\3_") + run + QStringLiteral(".bmp"), c.runCaption,
                              run, c.run);
}

bool MayImport()
{
    return HasRight(UserRight::RightSettings);
}

bool FillTableCombo(int combo, int place, TableUse use)
{
    const NamesRead tables = use == TableUse::Import ? ReadImportTables(0, DataRights::OfSession())
                                                     : ReadOfferedTables(0, DataRights::OfSession());
    if (!tables.ok) {
        ReportQueryFailure(place, tables.error);
        return false;
    }
    for (const QString& table : tables.names)
        ui::AddComboEntry(combo, table);
    return true;
}

// The rows are cleared before the read, so a failed read leaves the list empty. For the import, a
// column with a non-empty ImportColumnRefusal is skipped, so a ticked name that is refused never
// shows up.
bool FillFieldList(int list, const QString& table, const QStringList& ticked, int place, TableUse use)
{
    ui::ClearListRows(list);
    const NamesRead columns = ReadTransferColumns(0, table, DataRights::OfSession());
    if (!columns.ok) {
        ReportQueryFailure(place, columns.error);
        return false;
    }
    for (const QString& column : columns.names) {
        if (use == TableUse::Import && !ImportColumnRefusal(table, column).isEmpty())
            continue;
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
    // When the window cannot be made, no bar or label is built, and ShowProgress later finds no
    // bar and does nothing.
    if (!ui::CreateNumberedWindow(window, 443, 262, 353, 121, title,
                                  ui::PlacedDialogStyle, MainWindowNo))
        return;
    ui::CreateProgressBar(bar, 30, 60, 280, 20, 0, 0);
    ui::CreateLabel(label, 30, 30, 280, 20, text, ui::LabelCentred);
    // Pending events are handled here so that the window is drawn before the caller's work starts.
    ui::ProcessPendingUiEvents();
}

void ShowProgress(int bar, int label, int done, int total, const QString& verb)
{
    // With a total of 2500 the step is 25, so the bar is redrawn at 0, 25, 50 and so on up to
    // 2500. With a total of 100 or less, every record is drawn. A done of 0 always passes, since 0
    // % step is 0.
    const int step = total > 100 ? total / 100 : 1;
    if (done != total && done % step != 0)
        return;
    // The progress window may be closed or may never have been made; then nothing is set.
    if (!ui::ControlExists(bar))
        return;
    ui::SetControlAttribute(bar, ui::ProgressMaximum, total);
    ui::SetControlState(bar, done);
    ui::SetControlText(label, QString::number(done) + QStringLiteral(" von ") + QString::number(total) +
                                  QStringLiteral(" Datensätze ") + verb);
    ui::ProcessPendingUiEvents();
}

} // namespace vendrana::transfer
