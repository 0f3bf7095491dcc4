#pragma once
// The blocks of control numbers the windows of the main program take. The
// loop finds a control by its number in any open window (focus keys, a
// shortcut bound to a control number), so two windows that can be open at
// once must not share a number. A window names its controls in its header
// as an enum inside its block (app/shell/workspace/note_dialog.h); a new
// window takes a free block here first.
//
// Windows built from a table take their blocks from it: the document
// windows and the touch entry window their kind's base plus the offsets of
// document_kinds.h, the InfoCenter the kinds' list numbers
// (WindowControlBlocks derives them); the code-table windows take their base
// and the evaluation windows from their entry here (FirstControlOf). The labels under picture buttons,
// 9700..9899 (HideButtonCaptions), belong to every window: each keeps its
// own (PictureButtonLabels).
//
// The tests in tests/loop check that blocks of different windows do not
// overlap unless the pair stands in WindowsSharingControlNumbers, that each
// window's enum lies in its blocks, and open every window to check that each
// control it creates lies in a block of its window, and that no block meets
// a band of command numbers (CommandBands in app/base/commands/bands.h: a click
// route also runs for a command of its control's number); they print the
// free numbers between the blocks and the bands.
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace vendrana {

// X(name, window, first, last)
#define VENDRANA_CONTROL_RANGES(X)                                                        \
    X(DocumentJournalPrintControls, DocumentJournalPrintWindowNo, 300, 329)              \
    X(TextEditorControls, TextEditorWindowNo, 340, 349)                                  \
    X(DeliveryAddressControls, DeliveryAddressWindowNo, 350, 359)                        \
    X(StockJournalPrintControls, StockJournalPrintWindowNo, 360, 379)                    \
    X(OutstandingOrdersPrintControls, OutstandingOrdersPrintWindowNo, 400, 409)          \
    X(SplashControls, SplashWindowNo, 400, 404)                                          \
    X(OpenItemsPrintControls, OpenItemsPrintWindowNo, 420, 429)                          \
    X(ArticleListPrintControls, ArticleListPrintWindowNo, 440, 449)                      \
    X(OrderProposalPrintControls, OrderProposalPrintWindowNo, 451, 459)                  \
    X(AddressListPrintControls, AddressListPrintWindowNo, 460, 469)                      \
    X(ArticleAttributeControls, ArticleAttributeWindowNo, 620, 629)                      \
    X(TouchPositionEditControls, TouchPositionEditWindowNo, 650, 679)                    \
    X(RestPaymentControls, PaymentKindWindowNo, 680, 689)                                \
    X(CashReportControls, CashReportWindowNo, 750, 769)                                  \
    X(InfoCenterControls, InfoCenterWindowNo, 800, 849)                                  \
    X(GoodsReceiptControls, GoodsReceiptWindowNo, 900, 999)                              \
    X(CustomerEvaluationControls, CustomerEvaluationWindowNo, 1200, 1299)                \
    X(CustomerSalesListControls, CustomerSalesListWindowNo, 1261, 1279)                  \
    X(ArticleEvaluationControls, ArticleEvaluationWindowNo, 1300, 1399)                  \
    X(ArticleSalesListControls, ArticleSalesListWindowNo, 1361, 1379)                    \
    X(ProductGroupEvaluationControls, ProductGroupEvaluationWindowNo, 1400, 1499)        \
    X(ProductGroupSalesListControls, ProductGroupSalesListWindowNo, 1461, 1479)          \
    X(LoginControls, LoginWindowNo, 1660, 1689)                                          \
    X(DunningLevelControls, DunningLevelWindowNo, 1710, 1719)                            \
    X(SupplierEvaluationControls, SupplierEvaluationWindowNo, 1800, 1899)                \
    X(SupplierSalesListControls, SupplierSalesListWindowNo, 1861, 1879)                  \
    X(OverallEvaluationControls, OverallEvaluationWindowNo, 1900, 1999)                  \
    X(StockManagementControls, StockManagementWindowNo, 2500, 2569)                      \
    X(StockTransferControls, StockTransferWindowNo, 2570, 2579)                          \
    X(StockManagementButtons, StockManagementWindowNo, 2590, 2599)                       \
    X(StocktakingControls, StocktakingWindowNo, 2600, 2699)                              \
    X(UserEvaluationControls, UserEvaluationWindowNo, 2700, 2799)                        \
    X(UserSalesListControls, UserSalesListWindowNo, 2761, 2779)                          \
    X(InfoCenterNotes, InfoCenterWindowNo, 2840, 2859)                                   \
    X(FirstStepsControls, FirstStepsWindowNo, 2900, 2919)                                \
    X(DunningListControls, DunningListWindowNo, 3500, 3599)                              \
    X(OpenItemsControls, OpenItemsWindowNo, 3600, 3699)                                  \
    X(ProjectEvaluationControls, ProjectEvaluationWindowNo, 3700, 3799)                  \
    X(SerialNumberControls, SerialNumberEvaluationWindowNo, 3800, 3899)                  \
    X(SupplierMasterControls, SupplierMasterWindowNo, 4800, 4899)                        \
    X(BillOfMaterialsControls, BillOfMaterialsWindowNo, 4900, 4929)                      \
    X(ArticleMasterControls, ArticleMasterWindowNo, 5100, 5199)                          \
    X(ArticleSearchControls, ArticleSearchWindowNo, 5250, 5259)                          \
    X(CustomerMasterControls, CustomerMasterWindowNo, 5300, 5399)                        \
    X(ProductGroupMasterControls, ProductGroupMasterWindowNo, 5400, 5499)                \
    X(DeliveryTermsMasterControls, DeliveryTermsMasterWindowNo, 5500, 5599)              \
    X(PaymentTermsMasterControls, PaymentTermsMasterWindowNo, 5600, 5699)                \
    X(SpecialPriceListsControls, SpecialPriceListsWindowNo, 5700, 5799)                  \
    X(CountListProgressControls, CountListProgressWindowNo, 5815, 5817)                  \
    X(StocktakingProgressControls, StocktakingBookingProgressWindowNo, 5815, 5817)       \
    X(KeyLayerProgressControls, KeyLayerProgressWindowNo, 5818, 5819)                    \
    X(CalculationProgressControls, CalculationProgressWindowNo, 5898, 5899)              \
    X(SupplierSearchControls, SupplierSearchWindowNo, 5900, 5909)                        \
    X(CustomerSearchControls, CustomerSearchWindowNo, 5950, 5959)                        \
    X(KeyLayoutControls, TouchKeyLayoutWindowNo, 6300, 6359)                             \
    X(KeyCaptionControls, KeyCaptionWindowNo, 6360, 6369)                                \
    X(KeyColourControls, KeyColourWindowNo, 6370, 6379)                                  \
    X(KeyLayoutButtons, TouchKeyLayoutWindowNo, 6390, 6399)                              \
    X(CashManagementControls, CashManagementWindowNo, 6500, 6599)                        \
    X(ChangeControls, ChangeWindowNo, 6500, 6509)                                        \
    X(CalculationControls, CalculationWindowNo, 7900, 7999)                              \
    X(TouchTillControls, TouchTillWindowNo, 8000, 8149)                                  \
    X(TouchEntryControls, TouchDocumentEntryWindowNo, 8000, 8149)                        \
    X(OperatorSwitchControls, OperatorSwitchWindowNo, 8150, 8199)                        \
    X(DocumentStatusControls, DocumentStatusWindowNo, 9900, 9919)

struct ControlRange {
    std::string_view name;
    int window;
    int first;
    int last;
};

#define VENDRANA_CONTROL_RANGE_ENTRY(id, window, first, last) ControlRange{#id, window, first, last},
inline constexpr auto WrittenControlRanges = std::to_array({VENDRANA_CONTROL_RANGES(VENDRANA_CONTROL_RANGE_ENTRY)});
#undef VENDRANA_CONTROL_RANGE_ENTRY

// The name of each entry, for a window whose numbers are counted from its
// block's first: `.base = FirstControlOf(ControlBlock::ProductGroupMasterControls)`.
#define VENDRANA_CONTROL_BLOCK_ENTRY(id, window, first, last) id,
enum class ControlBlock { VENDRANA_CONTROL_RANGES(VENDRANA_CONTROL_BLOCK_ENTRY) };
#undef VENDRANA_CONTROL_BLOCK_ENTRY
constexpr int FirstControlOf(ControlBlock block)
{
    return WrittenControlRanges[static_cast<std::size_t>(block)].first;
}

// The labels under picture buttons: each window keeps its own.
inline constexpr ControlRange PictureButtonLabels{"PictureButtonLabels", -1, 9700, 9899};

// Every window's blocks: the entries above and those the document kind table
// gives (each kind's desk window its code + 0..99, the touch entry window
// each touch base + 0..99, the till the cash sale's, the InfoCenter each
// kind's list). Containers made without a number (below 0) are no one's.
std::vector<ControlRange> WindowControlBlocks();

// Windows whose blocks overlap, each pair with the reason: as a rule the
// program never shows them at the same time (each content window closes the
// one before it; a progress window belongs to the one run that shows it).
inline constexpr std::array<std::pair<int, int>, 14> WindowsSharingControlNumbers{{
    {OptionsWindowNo, CashReportWindowNo},               // content windows
    // The start-up windows close before the main window opens another.
    {LoginWindowNo, UserManagementWindowNo},
    {SplashWindowNo, OutstandingOrdersPrintWindowNo},
    // Not so: a sales-list dialog opens over its evaluation window; its
    // controls (base + 61 to 63, 70 to 73, 78 and 79) are numbers of that
    // window's block that the window does not use.
    {ArticleSalesListWindowNo, ArticleEvaluationWindowNo},
    {ProductGroupSalesListWindowNo, ProductGroupEvaluationWindowNo},
    {UserSalesListWindowNo, UserEvaluationWindowNo},
    {CustomerSalesListWindowNo, CustomerEvaluationWindowNo},
    {SupplierSalesListWindowNo, SupplierEvaluationWindowNo},
    {ImportProgressWindowNo, CountListProgressWindowNo}, // progress of one run each
    {ImportProgressWindowNo, StocktakingBookingProgressWindowNo},
    {CountListProgressWindowNo, StocktakingBookingProgressWindowNo},
    {ExportProgressWindowNo, KeyLayerProgressWindowNo},
    {CashManagementWindowNo, ChangeWindowNo}, // the change dialog belongs to the till
    // Not so: the entry window opens over the till, and both take the pad and
    // the article keys at the same numbers; their handlers address the window
    // in front.
    {TouchTillWindowNo, TouchDocumentEntryWindowNo},
}};

} // namespace vendrana
