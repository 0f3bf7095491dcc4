// The print button of the document windows (kind code + 97) and the loop's
// print seams: the print dialog, then the stored document is printed by kind
// and number. A print that fails (a failed read, a refused job) is reported
// to the user with its reason and logged.
#include "app/base/document_kinds.h"
#include "app/documents/print/document_print.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"

namespace vendrana::loop {

namespace {

void PrintOpenDocument()
{
    if (!DialogArgs.PrintDialogConfirmed) {
        return;
    }
    documents::print::ReportPrintOutcome(
        documents::print::PrintStoredDocument(OpenDocument.CurrentDocBase, OpenDocument.CurrentDocumentNumber));
}

void PrintChosenDocuments(const QStringList& numbers)
{
    if (!DialogArgs.PrintDialogConfirmed)
        return;
    documents::print::ReportPrintOutcome(
        documents::print::PrintStoredDocuments(OpenDocument.CurrentDocBase, numbers));
}

// The name a print to a file proposes: the document's kind and number
// ("Rechnung_42"), with characters a file name cannot hold replaced.
QString ProposedPrintName()
{
    const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
    if (!kind)
        return QString();
    QString name = KindInfo(*kind).WindowTitle();
    if (!OpenDocument.CurrentDocumentNumber.isEmpty())
        name += QLatin1Char('_') + OpenDocument.CurrentDocumentNumber;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(' ') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name;
}

void ClickPrintButton()
{
    DialogArgs.PrintDialogConfirmed = LoopSeams.AskPrinter && LoopSeams.AskPrinter();
    if (LoopSeams.PrintDocument)
        LoopSeams.PrintDocument();
}

}  // namespace

void InstallDocumentPrintHandlers()
{
    LoopSeams.AskPrinter = [] { return platform::print::AskPrinter(ProposedPrintName()) != 0; };
    LoopSeams.PrintDocument = [] { PrintOpenDocument(); };
    LoopSeams.PrintDocuments = PrintChosenDocuments;
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const int code = static_cast<int>(info.kind);
        RegisterWindowRoutes(HandlerGroup::DocumentPrintAndStatus, info.deskWindow,
                             {OnClick(code + DocButtonPrint, ClickPrintButton)});
    }
}

}  // namespace vendrana::loop
