#pragma once
// The windows of the stock, stocktaking and purchasing windows: one line each,
// X(name, number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_STOCK(X)                                                                                      \
    /* the progress windows belong to the one run that shows each */                                                 \
    X(CountListProgressWindowNo, 47, .blocks = {{5815, 5817}}, .sharesBlocksWith = {ImportProgressWindowNo})         \
    X(StocktakingBookingProgressWindowNo, 48, .blocks = {{5815, 5817}},                                              \
      .sharesBlocksWith = {ImportProgressWindowNo, CountListProgressWindowNo})                                       \
    X(GoodsReceiptWindowNo, 62, .blocks = {{900, 999}}, .command = CmdGoodsReceipt, .closes = CloseAction::Cancel)     \
    X(StockJournalPrintWindowNo, 67, .blocks = {{360, 379}}, .command = CmdStockJournal,                               \
      .closes = CloseAction::Cancel)                                                                                   \
    /* the splash's numbers: the start-up windows close before the main window opens another */                      \
    X(OutstandingOrdersPrintWindowNo, 75, .blocks = {{400, 409}}, .command = CmdOutstandingOrders,                   \
      .closes = CloseAction::Cancel, .sharesBlocksWith = {SplashWindowNo})                                           \
    /* its fields and lists, its buttons */                                                                            \
    X(StockManagementWindowNo, 80, .blocks = {{2500, 2569}, {2590, 2599}}, .command = CmdStockManagement,              \
      .closes = CloseAction::Cancel)                                                                                   \
    X(StocktakingWindowNo, 81, .blocks = {{2600, 2699}}, .command = CmdStocktaking, .closes = CloseAction::Cancel)     \
    X(StockTransferWindowNo, 111, .blocks = {{2570, 2579}})                                                            \
    X(OrderProposalPrintWindowNo, 112, .blocks = {{451, 459}}, .command = CmdOrderProposal,                            \
      .closes = CloseAction::Cancel)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_STOCK(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
