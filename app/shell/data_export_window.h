#pragma once
// The data export window (window 89), its progress window (49) and the
// working steps its handlers call. The export writes the chosen columns of
// a table into a text file (format: data_transfer_rules.h).
#include <QString>

namespace vendrana::transfer {

enum DataExportControl {
    ExportNameLabel = 5980, ExportName = 5981, ExportTemplates = 5982, ExportTableLabel = 5983,
    ExportTable = 5984, ExportFields = 5985, ExportSave = 5986, ExportRun = 5987, ExportCancel = 5989,
    ExportSavePlain = 5968, ExportRunPlain = 5978,
    ExportSaveCaption = 9858, ExportCancelCaption = 9859, ExportRunCaption = 9860,
    ExportProgressBar = 5818, ExportProgressLabel = 5819,
};

struct ExportStateRecord {
    bool TemplateFound = false;
    // The table whose columns the field list shows ("" when none).
    QString ListedTable;
};
inline ExportStateRecord ExportState;

void OpenDataExportWindow();
void OpenExportProgressWindow();

// Name field left: shows the template of that name, if any.
void ShowExportTemplateByName();
// Double click in the template list.
void ShowChosenExportTemplate();
// Table chosen: one row per column.
void ShowExportTableFields();
// Stores the template (insert or change).
void SaveExportTemplate();
// Asks for the file and writes it. True when the export ran to its end (the
// caller closes the window); false when it stopped (the window stays).
bool RunExport();

} // namespace vendrana::transfer
