#pragma once
// The document entry windows of the eight kinds: one design, numbered from
// the kind's code (DocControl(kind, offset)) and built from the kind table.
// The procedure opens the window, creates its controls, fills the three
// choice lists, reads the kind's counter into OpenDocument.DocNumberCounter,
// sets the state of a new document without partner and returns; the loop's
// document handlers do the rest.
#include "app/base/document_kinds.h"

namespace vendrana::documents {

// Opens the window of `kind` (its desk window number from the kind table).
void OpenDocumentWindow(DocumentKind kind);

void OpenQuoteDocumentWindow();
void OpenOrderDocumentWindow();
void OpenDeliveryNoteDocumentWindow();
void OpenInvoiceDocumentWindow();
void OpenCashSaleDocumentWindow();
void OpenInquiryDocumentWindow();
void OpenPurchaseOrderDocumentWindow();
void OpenIncomingInvoiceDocumentWindow();

// The first of the captions under the picture buttons of a kind's window
// (OK, Drucken, Abbrechen, then Kalkulation for the sales kinds).
int FirstButtonCaption(DocumentKind kind);
// Whether the partner of `kind` is a supplier, by the print options.
bool HasSupplierPartner(DocumentKind kind);

// Selects the logged-in user in a staff list (names compared without regard
// to case); nothing when the user is not listed.
void SelectLoggedInUser(int combo);

// Enables or disables the entry fields of a position (article number to
// gross price, position number): the state after a head save or after a
// position save.
void SetPositionEntryEnabled(DocumentKind kind, bool enabled);
// The OK picture button enabled and shown, or the idle OK in its place.
void SetDocumentOkEnabled(DocumentKind kind, bool enabled);
// Locks the head fields after the head was stored and opens the position
// entry: partner to staff member, project, address (and the supplier's
// numbers) disabled; position list, article number, article search,
// delivery address and texts enabled; the focus on the article number.
void LockHeadAndOpenPositions(DocumentKind kind);

} // namespace vendrana::documents
