#pragma once
// The window numbers of the document windows and their dialogs: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_DOCUMENTS(X) \
    X(QuoteDocumentWindowNo, 13)           \
    X(OrderDocumentWindowNo, 17)           \
    X(DeliveryNoteDocumentWindowNo, 21)    \
    X(InvoiceDocumentWindowNo, 25)         \
    X(CashSaleDocumentWindowNo, 29)        \
    X(PurchaseOrderDocumentWindowNo, 33)   \
    X(InquiryDocumentWindowNo, 37)         \
    X(IncomingInvoiceDocumentWindowNo, 38) \
    X(DocumentStatusWindowNo, 41)          \
    X(CalculationProgressWindowNo, 52)     \
    X(CalculationWindowNo, 61)             \
    X(DocumentJournalPrintWindowNo, 66)    \
    X(TextEditorWindowNo, 70)              \
    X(DeliveryAddressWindowNo, 71)         \
    X(ArticleAttributeWindowNo, 88)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_DOCUMENTS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
