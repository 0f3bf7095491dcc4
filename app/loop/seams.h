#pragma once
// Procedures of windows that later modules build, called by the loop's
// handlers. Each stays empty until its module sets it; an empty seam makes
// its key or button do nothing.
#include "app/base/document_kinds.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vendrana::loop {

struct LoopSeamsRecord {
    // Calculation of the open document (F10 in a document window).
    std::function<void()> RunCalculationDialog;
    // Searches; the target field is in DialogArgs.
    std::function<void()> RunArticleSearchDialog;
    std::function<void()> RunCustomerSearchDialog;
    std::function<void()> RunSupplierSearchDialog;
    // Status dialog of the selected InfoCenter entry (InfoCenterSelection).
    std::function<void()> OpenDocumentStatusDialog;
    // The print dialog: true when confirmed.
    std::function<bool()> AskPrinter;
    // Prints OpenDocument.CurrentDocumentNumber of OpenDocument.CurrentDocBase.
    std::function<void()> PrintDocument;
    // Prints the documents `numbers` of OpenDocument.CurrentDocBase on the
    // printer chosen once by AskPrinter (several rows of a list).
    std::function<void(const QStringList& numbers)> PrintDocuments;
    // The document journal print dialog for OpenDocument.CurrentDocBase.
    std::function<void()> OpenDocumentJournalPrintDialog;
    // Button "Journaldruck" of the project evaluation window: prints the
    // project journal of the project in its field 3720, then closes that
    // window and shows the InfoCenter (also when the print is cancelled).
    std::function<void()> PrintProjectJournal;
    // Opens a stored document for change in the window of its kind, as a
    // double click on a document list of the evaluations asks; whether the
    // user may is the opener's to check.
    std::function<void(DocumentKind kind, const QString& documentNo)> OpenDocumentForChange;
    // InfoCenter "Ändern" / double click and "Löschen" on a document tab:
    // the selected row of the tab's list (rights checked by the handler).
    std::function<void()> OpenSelectedDocumentForChange;
    std::function<void()> DeleteSelectedDocument;
    // Button "Druck Umsatzliste" of the evaluation windows: the sales-list
    // dialog of the window's member (nothing is handed over or read back).
    std::function<void()> RunCustomerSalesListDialog;
    std::function<void()> RunSupplierSalesListDialog;
    std::function<void()> RunArticleSalesListDialog;
    std::function<void()> RunProductGroupSalesListDialog;
    std::function<void()> RunUserSalesListDialog;
    // Opens the manual (a PDF file in the program folder) without waiting.
    std::function<void()> OpenManual;
};
inline LoopSeamsRecord LoopSeams;

} // namespace vendrana::loop
