#pragma once
// Every window number of the main program in one place. Two windows that
// can be open at once must not share a number: the uniqueness test in
// tests/loop checks the table. Add a window here before building it.
#include <array>
#include <utility>

namespace vendrana {

// X(name, number)
#define VENDRANA_WINDOW_NUMBERS(X)                 \
    X(MainWindowNo, 0)                             \
    X(FirstStepsWindowNo, 1)                       \
    X(InfoCenterWindowNo, 2)                       \
    X(ArticleMasterWindowNo, 3)                    \
    X(CustomerMasterWindowNo, 4)                   \
    X(SupplierMasterWindowNo, 5)                   \
    X(ProductGroupMasterWindowNo, 6)               \
    X(DeliveryTermsMasterWindowNo, 7)              \
    X(PaymentTermsMasterWindowNo, 8)               \
    X(SpecialPriceListsWindowNo, 9)                \
    X(ArticleSearchWindowNo, 10)                   \
    X(QuoteDocumentWindowNo, 13)                   \
    X(OrderDocumentWindowNo, 17)                   \
    X(DeliveryNoteDocumentWindowNo, 21)            \
    X(InvoiceDocumentWindowNo, 25)                 \
    X(CashSaleDocumentWindowNo, 29)                \
    X(PurchaseOrderDocumentWindowNo, 33)           \
    X(InquiryDocumentWindowNo, 37)                 \
    X(IncomingInvoiceDocumentWindowNo, 38)         \
    X(CustomerSearchWindowNo, 39)                  \
    X(SupplierSearchWindowNo, 40)                  \
    X(DocumentStatusWindowNo, 41)                  \
    X(ImportProgressWindowNo, 46)                  \
    X(CountListProgressWindowNo, 47)               \
    X(StocktakingBookingProgressWindowNo, 48)      \
    X(ExportProgressWindowNo, 49)                  \
    X(KeyLayerProgressWindowNo, 50)                \
    X(CalculationProgressWindowNo, 52)             \
    X(CompanyDataWindowNo, 54)                     \
    X(CustomerEvaluationWindowNo, 55)              \
    X(SupplierEvaluationWindowNo, 56)              \
    X(ArticleEvaluationWindowNo, 57)               \
    X(ProductGroupEvaluationWindowNo, 58)          \
    X(UserEvaluationWindowNo, 59)                  \
    X(ProjectEvaluationWindowNo, 60)               \
    X(CalculationWindowNo, 61)                     \
    X(GoodsReceiptWindowNo, 62)                    \
    X(OpenItemsWindowNo, 63)                       \
    X(FormTextsWindowNo, 64)                       \
    X(DunningListWindowNo, 65)                     \
    X(DocumentJournalPrintWindowNo, 66)            \
    X(StockJournalPrintWindowNo, 67)               \
    X(UserManagementWindowNo, 68)                  \
    X(LoginWindowNo, 69)                           \
    X(TextEditorWindowNo, 70)                      \
    X(DeliveryAddressWindowNo, 71)                 \
    X(SplashWindowNo, 72)                          \
    X(OptionsWindowNo, 73)                         \
    X(OutstandingOrdersPrintWindowNo, 75)          \
    X(OpenItemsPrintWindowNo, 76)                  \
    X(DunningLevelWindowNo, 78)                    \
    X(OverallEvaluationWindowNo, 79)               \
    X(StockManagementWindowNo, 80)                 \
    X(StocktakingWindowNo, 81)                     \
    X(TouchTillWindowNo, 82)                       \
    X(TouchKeyLayoutWindowNo, 83)                  \
    X(InfoWindowNo, 86)                            \
    X(ArticleAttributeWindowNo, 88)                \
    X(DataExportWindowNo, 89)                      \
    X(DataImportWindowNo, 90)                      \
    X(OperatorSwitchWindowNo, 91)                  \
    X(CashReportWindowNo, 93)                      \
    X(CashManagementWindowNo, 95)                  \
    X(KeyCaptionWindowNo, 96)                      \
    X(KeyColourWindowNo, 97)                       \
    X(BillOfMaterialsWindowNo, 98)                 \
    X(ArticleListPrintWindowNo, 100)               \
    X(AddressListPrintWindowNo, 101)               \
    X(NoteDialogWindowNo, 102)                     \
    X(ArticleSalesListWindowNo, 104)               \
    X(CustomerSalesListWindowNo, 105)              \
    X(ProductGroupSalesListWindowNo, 106)          \
    X(SupplierSalesListWindowNo, 107)              \
    X(UserSalesListWindowNo, 108)                  \
    X(ChangeWindowNo, 109)                         \
    X(PaymentKindWindowNo, 110)                    \
    X(StockTransferWindowNo, 111)                  \
    X(OrderProposalPrintWindowNo, 112)             \
    X(PictureViewerWindowNo, 113)                  \
    X(TouchDocumentEntryWindowNo, 115)             \
    X(TouchPositionEditWindowNo, 116)              \
    X(SerialNumberEvaluationWindowNo, 117)

#define VENDRANA_WINDOW_ENUM_ENTRY(name, number) name = number,
enum WindowNumber : int { VENDRANA_WINDOW_NUMBERS(VENDRANA_WINDOW_ENUM_ENTRY) };
#undef VENDRANA_WINDOW_ENUM_ENTRY

// The status bar of the main window: field 0 the program, 1 the window in
// front, 2 the last message.
inline constexpr int MainStatusBar = 90;

// Name and number of every window, in the order of the table above.
#define VENDRANA_WINDOW_LIST_ENTRY(name, number) std::pair<const char*, int>{#name, number},
inline constexpr auto AllWindowNumbers = std::to_array({VENDRANA_WINDOW_NUMBERS(VENDRANA_WINDOW_LIST_ENTRY)});
#undef VENDRANA_WINDOW_LIST_ENTRY

} // namespace vendrana
