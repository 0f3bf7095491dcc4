#pragma once
// The data import window (window 90), its progress window (46) and the
// working steps its handlers call. An import reads a text file (format:
// data_transfer_rules.h), previews each record as new ("NEU") or as a change
// ("AEN"), asks, and then stores every record in one transaction.
#include "app/shell/data_transfer_rules.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::transfer {

enum DataImportControl {
    ImportNameLabel = 5990, ImportName = 5991, ImportTemplates = 5992, ImportTableLabel = 5993,
    ImportTable = 5994, ImportFields = 5995, ImportSave = 5996, ImportRun = 5997, ImportStatusList = 5998,
    ImportCancel = 5999, ImportSavePlain = 5969, ImportRunPlain = 5979,
    ImportSaveCaption = 9861, ImportCancelCaption = 9862, ImportRunCaption = 9863,
    ImportProgressBar = 5815, ImportProgressLabel = 5816,
};

struct ImportStateRecord {
    bool TemplateFound = false;
    // The table whose fields the list shows ("" when none).
    QString ListedTable;
    // The last preview: a second run after "Nein" imports its records without
    // asking for the file again, as long as the table and the ticked fields
    // are still those of the preview and it was not imported yet.
    bool PreviewPending = false;
    QString Table;
    QString Path;
    QStringList Header;
    ImportRows Records;
    std::vector<int> RecordLines; // the file's line of each record
};
inline ImportStateRecord ImportState;

void OpenDataImportWindow();
void OpenImportProgressWindow();

void ShowImportTemplateByName();
void ShowChosenImportTemplate();
void ShowImportTableFields();
// The key column (row 0) always stays ticked.
void KeepImportKeyTicked();
void SaveImportTemplate();
// Reads, previews, asks and imports. True when records were imported.
bool RunImport();

} // namespace vendrana::transfer
