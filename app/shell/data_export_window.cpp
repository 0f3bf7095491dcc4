/*
 * Runs the data export window. Opening resets ExportState, fills the template and table combos and
 * disables Save and Run. Naming or choosing a template, or choosing a table, fills the field list
 * and records the table shown in ExportState. Saving inserts or updates the template, as
 * ExportState.TemplateFound says. Running asks for a target file, refuses protected paths and
 * exports the ticked columns behind a progress window that each outcome closes.
 */
#include "app/shell/data_export_window.h"

#include "app/base/windows/settings.h"

#include "app/base/message_places.h"
#include "app/shell/chosen_files.h"
#include "app/shell/content_window.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/os/text_files.h"
#include "platform/ui/ui.h"

namespace vendrana::transfer {

namespace ui = platform::ui;

namespace {
// Only the picture buttons are enabled; the plain twins stay disabled and hidden.
void EnableSaveAndRun()
{
    ui::SetControlDisabled(ExportSave, false);
    ui::SetControlDisabled(ExportRun, false);
}

void ShowExportTemplate(const TemplateRow& row, int fieldsPlace)
{
    // Set before the rights check, so even a refused template makes a later save take the update
    // path.
    ExportState.TemplateFound = true;
    ui::SetControlText(ExportName, row.name);
    // A template another user saved for a table this user may not read is
    // taken up without its table and fields: it cannot be run.
    if (const UserRight missing = DataRights::OfSession().MissingFor(row.table); missing != UserRight::None) {
        ReportMessage(RefusedTableText(row.table, missing));
        // Run is disabled; the table text and field list are not set from this template.
        ui::SetControlDisabled(ExportRun, true);
        return;
    }
    ui::SetControlText(ExportTable, row.table);
    EnableSaveAndRun();
    // The stored fields string, which SaveExportTemplate joins with '*', goes to FillFieldList
    // along with the table.
    FillFieldList(ExportFields, row.table, TemplateFieldNames(row.fields), fieldsPlace, TableUse::Export);
    // Recorded so that ShowExportTableFields does not refill the list for this table and wipe the
    // template's ticks.
    ExportState.ListedTable = row.table;
}

void CreateExportControls()
{
    CreateTemplateControls({ExportNameLabel, ExportName, ExportTemplates, ExportTableLabel, ExportTable, ExportFields,
                            ExportSave, ExportSaveCaption, ExportSavePlain, ExportCancel, ExportCancelCaption, ExportRun,
                            ExportRunCaption, ExportRunPlain},
                           QStringLiteral("Vorlagen-Bezeichnung Datenexport"), QStringLiteral("Datenquelle auswählen"),
                           QStringLiteral("Export"));
}
} // namespace

void OpenDataExportWindow()
{
    // Reset first, so TemplateFound and ListedTable from an earlier opening do not carry over.
    ExportState = {};
    if (!CreateContentWindow(DataExportWindowNo, QStringLiteral("Datenexport"), MasterDataColour(), CreateExportControls))
        return;
    ColourControls({ExportNameLabel, ExportTableLabel}, MasterDataColour());

    // A failed read is reported, but the window still opens with whatever rows came back.
    const TemplatesRead templates = ReadTemplates(0, TemplateTable::Export);
    if (!templates.ok)
        ReportQueryFailure(PlaceExportTemplateNames, templates.error);
    for (const TemplateRow& row : templates.rows)
        ui::AddComboEntry(ExportTemplates, row.name);
    FillTableCombo(ExportTable, PlaceExportTables, TableUse::Export);

    ui::FocusControl(ExportName);
    // Save and Run stay disabled until a template or a table is shown.
    for (int control : {int(ExportSave), int(ExportRun), int(ExportSavePlain), int(ExportRunPlain)})
        ui::SetControlDisabled(control, true);
    // The plain buttons are never used here; hidden, they do not show
    // through beside the picture buttons.
    ui::SetControlHidden(ExportSavePlain, true);
    ui::SetControlHidden(ExportRunPlain, true);
    ui::AddKeyboardShortcut(DataExportWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(DataExportWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(DataExportWindowNo, ui::KeyDelete, CmdDeleteRow);
    FinishWindow(DataExportWindowNo);
    BindNextControlKey();
    ShowWindowStatus(QStringLiteral("Datenexport"));
}

void OpenExportProgressWindow()
{
    OpenProgressWindow(ExportProgressWindowNo, QStringLiteral("Datenexport"), ExportProgressBar, ExportProgressLabel,
                       QStringLiteral("0 von 0 Datensätzen exportiert"));
}

void ShowExportTemplateByName()
{
    // Cleared first, so a name with no stored template makes a later save insert a new one.
    ExportState.TemplateFound = false;
    const QString name = ui::ControlText(ExportName);
    if (name.isEmpty())
        return;
    const TemplatesRead read = ReadTemplate(0, TemplateTable::Export, name);
    if (!read.ok) {
        ReportQueryFailure(PlaceExportTemplateByName, read.error);
        return;
    }
    if (!read.rows.empty())
        ShowExportTemplate(read.rows.front(), PlaceExportTemplateByNameShown);
}

void ShowChosenExportTemplate()
{
    // Cleared before the read, so a failed read, an empty read or no choice leaves no fields of
    // the previous table.
    ui::ClearListRows(ExportFields);
    ExportState.ListedTable.clear();
    const int index = ui::ControlState(ExportTemplates);
    // A negative index means no entry is chosen.
    if (index < 0)
        return;
    const QString name = ui::ComboEntryText(ExportTemplates, index);
    const TemplatesRead read = ReadTemplate(0, TemplateTable::Export, name);
    if (!read.ok) {
        ReportQueryFailure(PlaceExportTemplateChosen, read.error);
        return;
    }
    if (!read.rows.empty())
        ShowExportTemplate(read.rows.front(), PlaceExportTemplateChosenShown);
}

void ShowExportTableFields()
{
    // The combo reports more than the choice (focus, closing its list): the
    // list is refilled only for another table, or the user's first ticks
    // after choosing would be wiped by the combo's own next event.
    const QString table = ui::ControlText(ExportTable);
    if (table == ExportState.ListedTable && ui::ListRowCount(ExportFields) > 0)
        return;
    ui::ClearListRows(ExportFields);
    ExportState.ListedTable.clear();
    if (table.isEmpty())
        return;
    // ListedTable is set only when the list was filled; Save and Run are enabled either way once a
    // table is named.
    if (FillFieldList(ExportFields, table, {}, PlaceExportTableFields, TableUse::Export))
        ExportState.ListedTable = table;
    EnableSaveAndRun();
}

void SaveExportTemplate()
{
    // The ticked field names are joined with '*' into the one stored fields string.
    const TemplateRow row{ui::ControlText(ExportName), ui::ControlText(ExportTable),
                          TickedFields(ExportFields).join(QLatin1Char('*'))};
    // TemplateFound picks insert or update; a successful insert sets it, so the next save of the
    // same name updates.
    if (!ExportState.TemplateFound) {
        const Write write = InsertTemplate(0, TemplateTable::Export, row);
        // LastSql holds the statement whether or not the write succeeded.
        Messages.LastSql = write.sql;
        if (!write.ok) {
            ReportUpdateFailure(QStringLiteral("Datenexport konnte nicht gespeichert werden"), PlaceExportTemplateInsert, 0, write.error);
            return;
        }
        ReportMessage(MessageText().Value(row.name).Blank().Fixed(QStringLiteral("wurde gespeichert")));
        ui::AddComboEntry(ExportTemplates, row.name);
        ui::SetControlDisabled(ExportSave, true);
        ExportState.TemplateFound = true;
        LogSuccessfulUpdate(write.sql);
        return;
    }
    const Write write = UpdateTemplate(0, TemplateTable::Export, row);
    Messages.LastSql = write.sql;
    if (!write.ok) {
        ReportUpdateFailure(QStringLiteral("Datenexport konnte nicht geändert werden"), PlaceExportTemplateUpdate, 0, write.error);
        return;
    }
    ReportMessage(MessageText().Value(row.name).Blank().Fixed(QStringLiteral("wurde geändert")));
    LogSuccessfulUpdate(write.sql);
}

bool RunExport()
{
    const QString table = ui::ControlText(ExportTable);
    const QStringList columns = TickedFields(ExportFields);
    const QString path = ui::AskFileToSave(QStringLiteral("Exportdatei speichern unter"),
                                           QStringLiteral("Vendrana_Export.txt"), QStringLiteral("Textdateien | *.txt"));
    // The database, its copies and the installation's files are never an
    // export's target, whatever the user confirmed in the dialog.
    const QString refusal = RefusalToWrite(path, ChosenFileUse::Export);
    if (!refusal.isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Exportdatei kann nicht erstellt werden."))
                          .Break()
                          .Fixed(refusal));
        return false;
    }
    OpenExportProgressWindow();
    const ExportResult result =
        ExportTableToFile(0, table, columns, path, DataRights::OfSession(), [](int done, int total) {
            ShowProgress(ExportProgressBar, ExportProgressLabel, done, total, QStringLiteral("exportiert"));
        });
    // Each outcome closes the progress window before its message; the existence check covers a
    // window already gone.
    auto closeProgress = [] {
        if (ui::WindowExists(ExportProgressWindowNo))
            ui::DestroyNumberedWindow(ExportProgressWindowNo);
    };
    // Each failure returns false after its own report; None falls through to the count message.
    switch (result.failure) {
    case ExportFailure::None:
        break;
    case ExportFailure::File: {
        closeProgress();
        MessageText text;
        text.Fixed(QStringLiteral("Exportdatei kann nicht erstellt werden."))
            .Break()
            .Fixed(QStringLiteral("Eventuell wird die Datei von einem anderen Programm gerade benutzt!"));
        const QString reason = platform::os::FileWriteFailureText(platform::os::LastFileWriteFailure());
        // The file-write reason is added only for a named path with a known reason.
        if (!path.isEmpty() && !reason.isEmpty())
            text.Break().Fixed(reason);
        ReportMessage(text);
        return false;
    }
    case ExportFailure::Query:
        closeProgress();
        ReportQueryFailure(PlaceExportRowsRead, result.error);
        return false;
    // The error text of NotOffered is shown as it is, not as a query failure.
    case ExportFailure::NotOffered:
        closeProgress();
        ReportMessage(result.error);
        return false;
    }
    closeProgress();
    // result.written is the count reported, followed by the chosen path.
    ReportMessage(MessageText()
                      .Value(QString::number(result.written))
                      .Blank()
                      .Fixed(QStringLiteral("Datensätze wurden in"))
                      .Blank()
                      .Value(path)
                      .Blank()
                      .Fixed(QStringLiteral("exportiert")));
    return true;
}

} // namespace vendrana::transfer
