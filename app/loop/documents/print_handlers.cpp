// The print button of the document windows (kind code + 97) and the loop's
// print seams: the print dialog, then the stored document is printed by kind
// and number. A print that fails (a failed read, a refused job) is reported
// to the user with its reason and logged.
#include "app/base/document_kinds.h"
#include "app/documents/print/document_print.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"

namespace vendrana::loop {

namespace {

void PrintOpenDocument()
{
    documents::print::ReportPrintOutcome(
        documents::print::PrintStoredDocument(OpenDocument.CurrentDocBase, OpenDocument.CurrentDocumentNumber));
}

void PrintChosenDocuments(const QStringList& numbers)
{
    documents::print::ReportPrintOutcome(
        documents::print::PrintStoredDocuments(OpenDocument.CurrentDocBase, numbers));
}

QString ProposedPrintName()
{
    return documents::print::ProposedPrintName(OpenDocument.CurrentDocBase, OpenDocument.CurrentDocumentNumber);
}

}  // namespace

void AskPrinterAndPrintOpenDocument()
{
    // A document deleted elsewhere is said so before a printer is asked for.
    const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
    if (kind && !OpenDocument.CurrentDocumentNumber.isEmpty()
        && !MayActOnShownDocument(DeskDocumentState(), *kind, OpenDocument.CurrentDocumentNumber))
        return;
    if (LoopSeams.AskPrinter())
        PrintOpenDocument();
}

void InstallDocumentPrintHandlers()
{
    LoopSeams.AskPrinter = [] { return platform::print::AskPrinter(ProposedPrintName()) != 0; };
    LoopSeams.PrintDocuments = PrintChosenDocuments;
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const int code = static_cast<int>(info.kind);
        RegisterWindowRoutes(HandlerGroup::DocumentPrintAndStatus, info.deskWindow,
                             {OnClick(code + DocButtonPrint, AskPrinterAndPrintOpenDocument)});
    }
}

}  // namespace vendrana::loop
