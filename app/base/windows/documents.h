#pragma once
// The windows of the document windows and their dialogs: one line each,
// X(name, number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_DOCUMENTS(X)                                                                                  \
    /* the desks: their controls are their kind's code plus 0..99 (the kind table) */                                  \
    X(QuoteDocumentWindowNo, 13, .command = CmdNewQuote, .closes = CloseAction::Cancel)                                \
    X(OrderDocumentWindowNo, 17, .command = CmdNewOrder, .closes = CloseAction::Cancel)                                \
    X(DeliveryNoteDocumentWindowNo, 21, .command = CmdNewDeliveryNote, .closes = CloseAction::Cancel)                  \
    X(InvoiceDocumentWindowNo, 25, .command = CmdNewInvoice, .closes = CloseAction::Cancel)                            \
    X(CashSaleDocumentWindowNo, 29, .command = CmdNewCashSale, .closes = CloseAction::Cancel)                          \
    X(PurchaseOrderDocumentWindowNo, 33, .command = CmdNewPurchaseOrder, .closes = CloseAction::Cancel)                \
    X(InquiryDocumentWindowNo, 37, .command = CmdNewInquiry, .closes = CloseAction::Cancel)                            \
    X(IncomingInvoiceDocumentWindowNo, 38, .command = CmdNewIncomingInvoice, .closes = CloseAction::Cancel)            \
    X(DocumentStatusWindowNo, 41, .blocks = {{9900, 9919}}, .closes = CloseAction::Cancel)                             \
    X(CalculationProgressWindowNo, 52, .blocks = {{5898, 5899}})                                                       \
    X(CalculationWindowNo, 61, .blocks = {{7900, 7999}})                                                               \
    X(DocumentJournalPrintWindowNo, 66, .blocks = {{300, 329}}, .closes = CloseAction::Cancel)                         \
    X(TextEditorWindowNo, 70, .blocks = {{340, 349}})                                                                  \
    X(DeliveryAddressWindowNo, 71, .blocks = {{350, 359}})                                                             \
    X(ArticleAttributeWindowNo, 88, .blocks = {{620, 629}})

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_DOCUMENTS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
