// Handlers of the data export window (89), the data import window (90) and
// the about box (86).
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/about_dialog.h"
#include "app/shell/commands.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"

namespace vendrana::loop {

using namespace transfer;

namespace {
void CloseExport()
{
    CloseWindowAndShowInfoCenter(DataExportWindowNo);
}

void CloseImport()
{
    CloseWindowAndShowInfoCenter(DataImportWindowNo);
}

void CloseInfo()
{
    CloseWindowAndShowInfoCenter(InfoWindowNo);
}
} // namespace

void InstallExportImportHandlers()
{
    RegisterWindowRoutes(HandlerGroup::AboutExportImport, DataExportWindowNo,
                         {OnClick(ExportCancel, CloseExport), OnFocusLost(ExportName, ShowExportTemplateByName),
                          OnDoubleClick(ExportTemplates, ShowChosenExportTemplate),
                          OnAnyAction(ExportTable, ShowExportTableFields), OnClick(ExportSave, SaveExportTemplate),
                          OnClick(ExportRun, [] {
                              if (RunExport())
                                  CloseExport();
                          })});
    RegisterCloseAction(DataExportWindowNo, CloseExport);

    RegisterWindowRoutes(HandlerGroup::AboutExportImport, DataImportWindowNo,
                         {OnClick(ImportCancel, CloseImport), OnFocusLost(ImportName, ShowImportTemplateByName),
                          OnDoubleClick(ImportTemplates, ShowChosenImportTemplate),
                          OnAnyAction(ImportTable, ShowImportTableFields),
                          OnAnyAction(ImportFields, KeepImportKeyTicked), OnClick(ImportSave, SaveImportTemplate),
                          OnClick(ImportRun, [] { RunImport(); })});
    RegisterCloseAction(DataImportWindowNo, CloseImport);

    RegisterWindowRoutes(HandlerGroup::AboutExportImport, InfoWindowNo, {OnClick(InfoOk, CloseInfo)});
    RegisterCloseAction(InfoWindowNo, CloseInfo);

    RegisterCommandAction(CmdDataExport, [] { OpenDataExportWindow(); });
    RegisterCommandAction(CmdDataImport, [] { OpenDataImportWindow(); });
    RegisterCommandAction(CmdAbout, [] { OpenInfoDialog(); });
    RegisterProcessStateReset("data export and import", [] {
        ExportState = {};
        ImportState = {};
    });
}

} // namespace vendrana::loop
