#pragma once
// Seams: procedures of one handler group that another calls and that a test
// may replace. Each module sets its seams when its handlers are installed
// (a process-state reset empties them). A call of an unset seam is a fault
// of the program: it is logged and the call does nothing (returns the
// result type's default); under test it fails the test
// (app/base/seam.h). A procedure no test replaces is called directly
// instead (app/loop/loop_procedures.h).
#include "app/base/document_kinds.h"
#include "app/base/seam.h"
#include "app/reports/saleslists/sales_list_store.h"

#include <QString>
#include <QStringList>

namespace vendrana::loop {

using vendrana::Seam;

// What opening a stored document came to: refused (no right, part
// delivered, unreadable; the default of an unset seam), opened, or gone
// (deleted at another workstation since the list showing it was filled).
enum class DocumentOpening { Refused, Opened, Gone };

struct LoopSeamsRecord {
    // Calculation of the document `docNumber` of the doc base `docBase`
    // (F10 or the calculation button of a document window).
    Seam<void(int docBase, const QString& docNumber)> RunCalculationDialog{"RunCalculationDialog"};
    // Searches; the pick goes into field `target`.
    Seam<void(int target)> RunArticleSearchDialog{"RunArticleSearchDialog"};
    Seam<void(int target)> RunCustomerSearchDialog{"RunCustomerSearchDialog"};
    // Status dialog of the selected InfoCenter entry (InfoCenterSelection).
    Seam<void()> OpenDocumentStatusDialog{"OpenDocumentStatusDialog"};
    // The print dialog: true when confirmed.
    Seam<bool()> AskPrinter{"AskPrinter"};
    // Prints the documents `numbers` of OpenDocument.CurrentDocBase on the
    // printer chosen once by AskPrinter (several rows of a list).
    Seam<void(const QStringList& numbers)> PrintDocuments{"PrintDocuments"};
    // Button "Journaldruck" of the project evaluation window: prints the
    // project journal of the project in its field 3720, then closes that
    // window and shows the InfoCenter (also when the print is cancelled).
    Seam<void()> PrintProjectJournal{"PrintProjectJournal"};
    // Opens a stored document for change in the window of its kind, as a
    // double click on a document list of the evaluations asks; whether the
    // user may is the opener's to check. A list that offered a document
    // which is gone drops its rows.
    Seam<DocumentOpening(DocumentKind kind, const QString& documentNo)> OpenDocumentForChange{"OpenDocumentForChange"};
    // Button "Druck Umsatzliste" of the evaluation windows: the sales-list
    // dialog of the window's member (nothing is handed over or read back).
    Seam<void(reports::SalesListMember member)> RunSalesListDialog{"RunSalesListDialog"};
};
inline LoopSeamsRecord LoopSeams;

} // namespace vendrana::loop
