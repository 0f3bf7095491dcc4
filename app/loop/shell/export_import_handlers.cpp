// Handlers of the data export window (89), the data import window (90) and
// the about box (86).
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/documents/document_status_store.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/about_dialog.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/imported_status.h"
#include "app/shell/shared_state.h"

namespace vendrana::loop {

using namespace transfer;

namespace {
// Cancel, the window's close action and a successful export all leave through here, so the data
// export window is closed the same way whichever path is taken.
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
                              // RunExport's result decides the close: the window stays open after
                              // a run that returns false.
                              if (RunExport())
                                  CloseExport();
                          })});
    RegisterCloseAction(DataExportWindowNo, CloseExport);

    // The import window is routed like the export window; its field list also keeps the import key
    // ticked on any action there.
    RegisterWindowRoutes(HandlerGroup::AboutExportImport, DataImportWindowNo,
                         {OnClick(ImportCancel, CloseImport), OnFocusLost(ImportName, ShowImportTemplateByName),
                          OnDoubleClick(ImportTemplates, ShowChosenImportTemplate),
                          OnAnyAction(ImportTable, ShowImportTableFields),
                          OnAnyAction(ImportFields, KeepImportKeyTicked), OnClick(ImportSave, SaveImportTemplate),
                          OnClick(ImportRun, [] { RunImport(); })});
    RegisterCloseAction(DataImportWindowNo, CloseImport);

    // The about box has only its OK button, which closes it like the window's close action.
    RegisterWindowRoutes(HandlerGroup::AboutExportImport, InfoWindowNo, {OnClick(InfoOk, CloseInfo)});
    RegisterCloseAction(InfoWindowNo, CloseInfo);

    // The three commands only open their windows; everything after that goes through the routes
    // above.
    RegisterCommandAction(CmdDataExport, [] { OpenDataExportWindow(); });
    RegisterCommandAction(CmdDataImport, [] { OpenDataImportWindow(); });
    RegisterCommandAction(CmdAbout, [] { OpenInfoDialog(); });
    // An imported status of a stored document passes the status window's
    // rule with its bookings; a change the window would ask about first is
    // refused, for the import asks nothing.
    SetDocumentStatusRule([](int connection, DocumentKind kind, const QString& number, const QString& status,
                             QString* error) -> QString {
        // The request carries the current quantity and amount decimals from Settings, so the
        // stored change rounds as the status window does.
        documents::StatusChangeRequest request;
        request.kind = kind;
        request.number = number;
        request.newStatus = status;
        request.qtyDecimals = Settings.QtyDecimals;
        request.amountDecimals = Settings.AmountDecimals;
        const documents::StatusChangeResult result = documents::ChangeStoredStatus(request, connection);
        switch (result.outcome) {
        case documents::StatusChangeOutcome::Changed:
            // A changed status returns empty text and leaves `error` untouched.
            return {};
        case documents::StatusChangeOutcome::Refused:
            // A refusal comes back as German text naming the document, its follow-up documents and
            // any missing articles.
            return documents::StatusRefusalText(result.refusal, number, LinkedDocumentsText(result.followUps),
                                                result.missingArticles)
                .German();
        case documents::StatusChangeOutcome::Question:
            // A change that would need a question is not made; the question text is returned with
            // a line break and a note that only the status window performs it.
            return documents::StatusQuestionText(result.question, number, result.openAmount, Settings.AmountDecimals)
                       .German()
                   + QStringLiteral("\n\r")
                   + QStringLiteral("Diese Statusänderung wird nur im Fenster \"Belege Status\" ausgeführt.");
        // These three outcomes fall through to set `error` to the failed step and the error joined
        // by an underscore, with empty returned text.
        case documents::StatusChangeOutcome::HeadMissing:
        case documents::StatusChangeOutcome::ShownHeadChanged:
        case documents::StatusChangeOutcome::Failed:
            break;
        }
        *error = result.failedStep + QStringLiteral("_") + result.error;
        return {};
    });
    // A process-state reset empties both windows' states and unsets the status rule set above.
    RegisterProcessStateReset("data export and import", [] {
        ExportState = {};
        ImportState = {};
        SetDocumentStatusRule({});
    });
}

} // namespace vendrana::loop
