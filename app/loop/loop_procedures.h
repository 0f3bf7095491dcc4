#pragma once
// Procedures one handler group offers another, called directly. (Those a
// test replaces are seams: app/loop/seams.h.)

#include "app/base/document_kinds.h"
#include "app/shell/shown_record.h"

#include <QStringList>
#include <optional>

namespace vendrana::loop {

// The supplier search; the pick goes into field `target`.
void RunSupplierSearch(int target);

// The print dialog (LoopSeams.AskPrinter), then the stored document
// OpenDocument.CurrentDocumentNumber of OpenDocument.CurrentDocBase is
// printed; a cancelled dialog prints nothing.
void AskPrinterAndPrintOpenDocument();

// The document journal print dialog for the kind of the InfoCenter's tab or
// of the document window in front.
void OpenJournalDialogForKindInFront();

// The document base of the touch window `window` (the till or the touch
// entry) as its own context holds it; the process-wide open document is
// another window's. 0 for any other window.
int TouchDocumentBaseOf(int window);

// InfoCenter "Ändern" / double click and "Löschen" on a document tab: the
// selected row of the tab's list (rights checked by the handler).
void OpenSelectedDocumentForChange();
void DeleteSelectedDocument();
// Reads the document list of the InfoCenter's tab again as it was last
// filled: the newest documents, every document, or the filter's.
void RefreshInfoCenterList();
// Whether the stored documents `numbers` of `kind`, which a list shows, are
// all still there. The first one deleted at another workstation is said as
// opening it says it, and the InfoCenter's list is read again; a failed
// read is reported. False in both cases: the caller acts on none of them.
bool ListedDocumentsStillThere(DocumentKind kind, const QStringList& numbers);

// Shows the list popup (print, export) for report list `list` of `window`.
// Its commands work on the report list that has the focus, else on `list`.
void ShowListPopup(int list, int window);

// "Artikelliste drucken" of the article window: the article-list print
// dialog (window 100), brought to the front when it is open.
void OpenArticleListDialog();

// A master-data row a window's form shows taken up for change: its key, and
// the row as stored when it was taken up. The Delete key on that row's list
// entry checks it as shown, and after a refusal has the form take the row up
// again as stored now (`TakeUp…Again`; a row gone or a failed read leaves
// the form as it is).
struct FormRowTakenUp {
    QString key;
    RecordValues stored;
};
// The product groups', payment terms' and delivery terms' windows.
std::optional<FormRowTakenUp> CodeTableFormRow(int window);
void TakeUpCodeTableRowAgain(int window, const QString& key);
// The customer and supplier windows.
std::optional<FormRowTakenUp> PartnerFormRow(int window);
void TakeUpPartnerAgain(int window, const QString& number);
// The article window.
std::optional<FormRowTakenUp> ArticleFormRow();
void TakeUpArticleAgain(const QString& number);

} // namespace vendrana::loop
