/*
 * Runs the data import window: it builds the controls, fills the template and table combos, shows
 * a template's table and ticked fields, stores templates and runs an import. RunImport checks the
 * rights and the refusals first. It then reuses a pending preview or calls ReadAndPreview, which
 * asks for a file, checks the header and the lines, marks each record as new or existing and fills
 * the status list. After a yes answer, ImportRecords stores the records while a progress window
 * shows the count, and the outcome is reported. ImportState carries the listed table, whether the
 * named template is stored, and the last preview between handler calls; OpenDataImportWindow
 * resets it.
 */
#include "app/shell/data_import_window.h"

#include "app/base/windows/settings.h"

#include "app/base/message_places.h"
#include "app/shell/content_window.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/typed_fields.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_titles.h"

namespace vendrana::transfer {

namespace ui = platform::ui;

namespace {
// The plain button under a picture button shows (disabled) only while the
// picture button is disabled.
void SetPictureButtonEnabled(int button, int plain, bool enabled)
{
    ui::SetControlDisabled(button, !enabled);
    // Enabling hides the plain button and disabling shows it. OpenDataImportWindow disables the
    // plain buttons once, so whenever one shows, it is disabled.
    ui::SetControlHidden(plain, enabled);
}

// Adds the flag 2 to row 0's state and keeps its other flags; an empty list is left alone. It is
// called after each refill of the field list and by KeepImportKeyTicked.
void TickKeyRow()
{
    if (ui::ListRowCount(ImportFields) > 0)
        ui::SetListRowState(ImportFields, 0, ui::ListRowState(ImportFields, 0) | 2);
}

void ShowImportTemplate(const TemplateRow& row, int fieldsPlace)
{
    // This is set before the refusals below, so even a refused template is later changed, not
    // inserted, by SaveImportTemplate.
    ImportState.TemplateFound = true;
    ui::SetControlText(ImportName, row.name);
    // A template saved for a table of bookings before the import refused
    // them is taken up without its fields: it cannot be run.
    if (const QString refusal = ImportRefusal(row.table); !refusal.isEmpty()) {
        ReportMessage(refusal);
        // On a refusal the table control and the field list keep what they showed before; only Run
        // is disabled.
        SetPictureButtonEnabled(ImportRun, ImportRunPlain, false);
        return;
    }
    // A template another user saved for a table this user may not read.
    if (const UserRight missing = DataRights::OfSession().MissingFor(row.table); missing != UserRight::None) {
        ReportMessage(RefusedTableText(row.table, missing));
        SetPictureButtonEnabled(ImportRun, ImportRunPlain, false);
        return;
    }
    ui::SetControlText(ImportTable, row.table);
    SetPictureButtonEnabled(ImportSave, ImportSavePlain, true);
    SetPictureButtonEnabled(ImportRun, ImportRunPlain, true);
    // The field names come from row.fields, which SaveImportTemplate stores joined with '*';
    // fieldsPlace is handed on to FillFieldList.
    FillFieldList(ImportFields, row.table, TemplateFieldNames(row.fields), fieldsPlace, TableUse::Import);
    // Recording the table keeps the combo's later events for that same table from wiping the ticks
    // (see ShowImportTableFields).
    ImportState.ListedTable = row.table;
    TickKeyRow();
}

// `existing` is indexed in step with Records and needs an entry per record, which ReadImportMarks
// provides. Example: header {ArtNr, Bezeichnung} and record {"A1","Apfel"}, with A1 stored
// already, give the row {"AEN","A1","Apfel"}.
void FillPreview(const std::vector<bool>& existing)
{
    // A column per header name, widened where the name needs more room.
    if (ui::ListColumnCount(ImportStatusList) <= 1)
        for (const QString& field : ImportState.Header)
            ui::WidenListColumnToTitle(ImportStatusList, ui::AddListColumn(ImportStatusList, field, 100));
    for (std::size_t i = 0; i < ImportState.Records.size(); ++i) {
        QStringList cells = ImportState.Records[i];
        cells.prepend(existing[i] ? QStringLiteral("AEN") : QStringLiteral("NEU"));
        ui::AddListRow(ImportStatusList, cells);
    }
}

// Takes the rows and the field columns of an earlier preview away (the
// status column stays).
void ClearPreview()
{
    ui::ClearListRows(ImportStatusList);
    // Columns are removed from the last down to 1, so the index of each column still to be removed
    // stays valid.
    for (int column = ui::ListColumnCount(ImportStatusList) - 1; column >= 1; --column)
        ui::RemoveListColumn(ImportStatusList, column);
    ImportState.PreviewPending = false;
}

// Whether the shown preview is of the table and fields chosen now and not
// yet imported: only then is it run without reading the file again.
bool PreviewAwaitsRun(const QString& table, const QStringList& chosen)
{
    // The header must match the ticked fields in the same order. An empty preview never counts, so
    // a run after "no records found" asks for a file again.
    return ImportState.PreviewPending && ui::ListRowCount(ImportStatusList) > 0 && ImportState.Table == table &&
           ImportState.Header == chosen;
}

void CloseProgress()
{
    // Does nothing when the progress window was never opened or is already gone.
    if (ui::WindowExists(ImportProgressWindowNo))
        ui::DestroyNumberedWindow(ImportProgressWindowNo);
}

// Reads the file and fills the preview; false when there is nothing to import.
bool ReadAndPreview(const QString& table, const QStringList& chosen)
{
    const QString path = ui::AskFileToOpen(QStringLiteral("Importdatei öffnen"), QString(),
                                           QStringLiteral("Textdateien | *.txt;*.csv"));
    // An empty path means the file dialog was cancelled; this returns false without a message.
    if (path.isEmpty())
        return false;
    const ImportFile file = ReadImportFile(path, chosen, table, SettingsDecimals());
    if (!file.opened) {
        ReportMessage(QStringLiteral("Datenimport-Datei konnte nicht geöffnet werden"));
        return false;
    }
    // A file that brings booked figures (an article's stock, what was paid)
    // is refused for that, not for its header.
    if (const QString refusal = ImportColumnsRefusal(table, file.header); !refusal.isEmpty()) {
        ReportMessage(refusal);
        return false;
    }
    // The comparison covers the names and their order. Example: with ArtNr and Bezeichnung ticked,
    // a file headed "ArtNr;Preis" is refused, and both header strings are shown.
    if (file.header != chosen) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("ACHTUNG: Die ausgewählten Datenfelder zum Importieren sind nicht "
                                                "ident mit den Kopfdaten"))
                          .Break()
                          .Fixed(QStringLiteral("in der Import-Datei"))
                          .Blank()
                          .Value(path)
                          .Break()
                          .Fixed(QStringLiteral("Bitte korrigieren Sie die Kopfdaten in Ihrer Import-Datei:"))
                          .Break()
                          .Break()
                          .Fixed(QStringLiteral("Kopfdaten aus Import-Datei:"))
                          .Text(QStringLiteral(" ") + LineBreak)
                          .Value(file.headerLine)
                          .Break()
                          .Break()
                          .Fixed(QStringLiteral("Vorgegebener Kopfdaten-String aus Datenbank:"))
                          .Text(QStringLiteral(" ") + LineBreak)
                          .Value(chosen.join(QLatin1Char(';'))));
        return false;
    }
    // A positive failedLine names the first line that could not be read; nothing is previewed.
    if (file.failedLine > 0) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Import-Datei kann nicht gelesen werden:"))
                          .Blank()
                          .Value(path)
                          .Break()
                          .Fixed(QStringLiteral("Zeile"))
                          .Blank()
                          .Value(QString::number(file.failedLine))
                          .Text(QStringLiteral(": "))
                          .Value(file.problem)
                          .Break()
                          .Fixed(QStringLiteral("Es wurde nichts importiert.")));
        return false;
    }
    // The marks use the file's own header; its first column is the key that records are looked up
    // by.
    const MarksRead marks = ReadImportMarks(0, table, file.header, file.records);
    if (!marks.ok) {
        ReportQueryFailure(PlaceImportMarksRead, marks.error);
        return false;
    }
    // The earlier preview is cleared only after every check has passed, so a failed read leaves it
    // and its pending flag as they were.
    ClearPreview();
    ImportState.PreviewPending = true;
    ImportState.Table = table;
    ImportState.Path = path;
    ImportState.Header = file.header;
    ImportState.Records = file.records;
    // RecordLines later gives the file line of a record that fails to import.
    ImportState.RecordLines = file.recordLines;
    FillPreview(marks.existing);
    return true;
}

void CreateImportControls()
{
    CreateTemplateControls({ImportNameLabel, ImportName, ImportTemplates, ImportTableLabel, ImportTable, ImportFields,
                            ImportSave, ImportSaveCaption, ImportSavePlain, ImportCancel, ImportCancelCaption, ImportRun,
                            ImportRunCaption, ImportRunPlain},
                           QStringLiteral("Bezeichnung Vorlage f. Datenimport"), QStringLiteral("Zieldaten auswählen"),
                           QStringLiteral("Import"));
    // The status list's height follows the screen: a screen height of 1080 gives 1080 − 490 = 590.
    ui::CreateReportList(ImportStatusList, 20, 330, 430, UiState.ScreenHeight - 490,
                         ui::ListFullRowSelect | ui::ListGridLines);
    // "AEN" and "NEU" are narrower than the title, which sets the width.
    ui::WidenListColumnToTitle(ImportStatusList, ui::AddListColumn(ImportStatusList, QStringLiteral("Status"), 70));
}
} // namespace

void OpenDataImportWindow()
{
    // Without the import right, no window is made and the state is left as it is.
    if (!MayImport())
        return;
    // Forgets the preview, the listed table and TemplateFound from an earlier opening.
    ImportState = {};
    if (!CreateContentWindow(DataImportWindowNo, QStringLiteral("Datenimport"), MasterDataColour(), CreateImportControls))
        return;
    ColourControls({ImportNameLabel, ImportTableLabel}, MasterDataColour());

    const TemplatesRead templates = ReadTemplates(0, TemplateTable::Import);
    // A failed template read is reported, but the window still opens.
    if (!templates.ok)
        ReportQueryFailure(PlaceImportTemplateNames, templates.error);
    for (const TemplateRow& row : templates.rows)
        ui::AddComboEntry(ImportTemplates, row.name);
    FillTableCombo(ImportTable, PlaceImportTables, TableUse::Import);

    ui::FocusControl(ImportName);
    for (int control : {int(ImportSavePlain), int(ImportRunPlain)})
        ui::SetControlDisabled(control, true);
    // Save and Run stay unavailable until a name is entered, a template is shown or a table is
    // chosen.
    SetPictureButtonEnabled(ImportSave, ImportSavePlain, false);
    SetPictureButtonEnabled(ImportRun, ImportRunPlain, false);
    ui::AddKeyboardShortcut(DataImportWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(DataImportWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(DataImportWindowNo, ui::KeyDelete, CmdDeleteRow);
    FinishWindow(DataImportWindowNo);
    BindNextControlKey();
    ShowWindowStatus(QStringLiteral("Datenimport"));
}

void OpenImportProgressWindow()
{
    OpenProgressWindow(ImportProgressWindowNo, QStringLiteral("Datenimport"), ImportProgressBar, ImportProgressLabel,
                       QStringLiteral("0 von 0 Datensätzen importiert"));
}

void ShowImportTemplateByName()
{
    // Cleared first, so a name with no stored template is inserted as new by SaveImportTemplate.
    ImportState.TemplateFound = false;
    const QString name = ui::ControlText(ImportName);
    if (name.isEmpty())
        return;
    // Save is enabled for any name that is not empty, even when the read below fails.
    SetPictureButtonEnabled(ImportSave, ImportSavePlain, true);
    const TemplatesRead read = ReadTemplate(0, TemplateTable::Import, name);
    if (!read.ok) {
        ReportQueryFailure(PlaceImportTemplateByName, read.error);
        return;
    }
    if (!read.rows.empty())
        ShowImportTemplate(read.rows.front(), PlaceImportTemplateByNameShown);
}

void ShowChosenImportTemplate()
{
    // The list is cleared before the index is read, so when no entry is chosen (negative index)
    // the list is left empty.
    ui::ClearListRows(ImportFields);
    ImportState.ListedTable.clear();
    const int index = static_cast<int>(ui::ControlState(ImportTemplates));
    if (index < 0)
        return;
    const TemplatesRead read = ReadTemplate(0, TemplateTable::Import, ui::ComboEntryText(ImportTemplates, index));
    if (!read.ok) {
        ReportQueryFailure(PlaceImportTemplateChosen, read.error);
        return;
    }
    if (!read.rows.empty())
        ShowImportTemplate(read.rows.front(), PlaceImportTemplateChosenShown);
}

void ShowImportTableFields()
{
    // The combo reports more than the choice (focus, closing its list): the
    // list is refilled only for another table, or the user's first ticks
    // after choosing would be wiped by the combo's own next event.
    const QString table = ui::ControlText(ImportTable);
    if (table == ImportState.ListedTable && ui::ListRowCount(ImportFields) > 0)
        return;
    ui::ClearListRows(ImportFields);
    ImportState.ListedTable.clear();
    if (table.isEmpty())
        return;
    // ListedTable is set only when the fill succeeds, so a failed fill is tried again on the
    // combo's next event; Run is enabled either way.
    if (FillFieldList(ImportFields, table, {}, PlaceImportTableFields, TableUse::Import))
        ImportState.ListedTable = table;
    SetPictureButtonEnabled(ImportRun, ImportRunPlain, true);
    TickKeyRow();
}

void KeepImportKeyTicked()
{
    TickKeyRow();
}

void SaveImportTemplate()
{
    // The row is built from the controls as they are now. Example: ticked ArtNr and Bezeichnung
    // are stored as "ArtNr*Bezeichnung".
    const TemplateRow row{ui::ControlText(ImportName), ui::ControlText(ImportTable),
                          TickedFields(ImportFields).join(QLatin1Char('*'))};
    // The first save inserts. After it succeeds, TemplateFound makes later saves updates, and Save
    // is disabled. LastSql is kept whether or not the write succeeds.
    if (!ImportState.TemplateFound) {
        const Write write = InsertTemplate(0, TemplateTable::Import, row);
        Messages.LastSql = write.sql;
        if (!write.ok) {
            ReportUpdateFailure(QStringLiteral("Datenimport konnte nicht gespeichert werden"), PlaceImportTemplateInsert, 0, write.error);
            return;
        }
        ReportMessage(MessageText().Value(row.name).Blank().Fixed(QStringLiteral("wurde gespeichert")));
        ui::AddComboEntry(ImportTemplates, row.name);
        SetPictureButtonEnabled(ImportSave, ImportSavePlain, false);
        ImportState.TemplateFound = true;
        LogSuccessfulUpdate(write.sql);
        return;
    }
    const Write write = UpdateTemplate(0, TemplateTable::Import, row);
    Messages.LastSql = write.sql;
    if (!write.ok) {
        ReportUpdateFailure(QStringLiteral("Datenimport konnte nicht geändert werden"), PlaceImportTemplateUpdate, NoPlace, write.error);
        return;
    }
    ReportMessage(MessageText().Value(row.name).Blank().Fixed(QStringLiteral("wurde geändert")));
    LogSuccessfulUpdate(write.sql);
}

// Early returns leave the Run button as it was; only a path that reaches the end re-enables it.
bool RunImport()
{
    // The right is checked again here: it may have changed since the window
    // opened (the till's operator switch).
    if (!MayImport()) {
        ReportMessage(QStringLiteral("Sie haben keine Berechtigung für den Datenimport"));
        return false;
    }
    // As stored now: another workstation may have taken it away since.
    if (!MayUseRight(UserRight::RightSettings))
        return false;
    const QString table = ui::ControlText(ImportTable);
    // A table of bookings (a template may still name one) is refused before
    // a file is asked for.
    if (const QString refusal = ImportRefusal(table); !refusal.isEmpty()) {
        ReportMessage(refusal);
        return false;
    }
    const QStringList chosen = TickedFields(ImportFields);
    // The ticked fields are refused before any file is asked for, just as the file's header is
    // refused later in ReadAndPreview.
    if (const QString refusal = ImportColumnsRefusal(table, chosen); !refusal.isEmpty()) {
        ReportMessage(refusal);
        return false;
    }
    bool imported = false;
    // A preview already imported, or of another table or other fields, is
    // not run again: the file is asked for anew.
    const bool previewed = PreviewAwaitsRun(table, chosen) || ReadAndPreview(table, chosen);
    const int records = static_cast<int>(ImportState.Records.size());
    // A file with a header but no records leaves an empty preview, which PreviewAwaitsRun will not
    // reuse.
    if (previewed && records == 0) {
        ReportMessage(QStringLiteral("Es wurden keine Datensätze gefunden!"));
    } else if (previewed) {
        const int answer = AskYesNo(MessageText()
                                        .Value(QString::number(records))
                                        .Blank()
                                        .Fixed(QStringLiteral("Datensätze gefunden"))
                                        .Break()
                                        .Fixed(QStringLiteral("Datenimport von"))
                                        .Blank()
                                        .Value(ImportState.Path)
                                        .Blank()
                                        .Fixed(QStringLiteral("starten?")));
        // On "no", the preview stays pending and the controls that choose the template, table and
        // fields are disabled, so they keep what was previewed. The next Run then imports the
        // preview without asking for the file.
        if (answer != ui::ReplyYes) {
            for (int control : {int(ImportName), int(ImportTemplates), int(ImportTable), int(ImportFields)})
                ui::SetControlDisabled(control, true);
        } else {
            // Run once: the list keeps showing what was imported, and the
            // next run reads a file again.
            ImportState.PreviewPending = false;
            OpenImportProgressWindow();
            // Every progress report from the import is passed straight to the progress bar.
            const ImportResult result = ImportRecords(
                0, ImportState.Table, ImportState.Header, ImportState.Records, DataRights::OfSession(),
                [](int done, int total) {
                    ShowProgress(ImportProgressBar, ImportProgressLabel, done, total, QStringLiteral("importiert"));
                });
            // The progress window is closed before any result is reported.
            CloseProgress();
            Messages.LastSql = result.sql;
            // The right was found missing inside the import's transaction, so nothing was stored.
            if (result.rightWithdrawn) {
                SayRightWithdrawn(UserRight::RightSettings, {}, QStringLiteral("Es wurde nichts importiert."));
            } else if (!result.ok) {
                // The key is the failed record's first field. A failedRecord of −1 belongs to no
                // record and gives the general message.
                const QString key = result.failedRecord >= 0
                                        ? ImportState.Records[static_cast<std::size_t>(result.failedRecord)].value(0)
                                        : QString();
                // The failed statement decides the place: text starting with UPDATE means a change
                // failed, anything else an insert.
                const bool change = result.sql.startsWith(QStringLiteral("UPDATE"));
                QString action = key.isEmpty() ? QStringLiteral("Der Datenimport konnte nicht ausgeführt werden!")
                                               : key + QStringLiteral(" konnte nicht angelegt werden!");
                const auto failed = static_cast<std::size_t>(result.failedRecord);
                if (result.failedRecord >= 0)
                    action += LineBreak + QStringLiteral("Zeile ") +
                              QString::number(failed < ImportState.RecordLines.size() ? ImportState.RecordLines[failed]
                                                                                       : result.failedRecord + 2) +
                              QStringLiteral(" der Import-Datei; es wurde nichts importiert.");
                ReportUpdateFailure(action, change ? PlaceImportRecordUpdate : PlaceImportRecordInsert, 0, result.error);
            } else {
                LogSuccessfulUpdate(result.sql);
                MessageText said;
                // The success report gives the count, then each note from the import on a line of
                // its own.
                said.Value(QString::number(records)).Blank().Fixed(QStringLiteral("Datensätze erfolgreich importiert"));
                for (const QString& note : result.notes)
                    said.Break().Value(note);
                ReportMessage(said);
                imported = true;
            }
        }
    }
    // Run is enabled again on every path that gets this far, whether the import succeeded, failed
    // or was declined.
    SetPictureButtonEnabled(ImportRun, ImportRunPlain, true);
    return imported;
}

} // namespace vendrana::transfer
