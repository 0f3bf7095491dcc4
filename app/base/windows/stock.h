#pragma once
// The window numbers of the stock, stocktaking and purchasing windows: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_STOCK(X) \
    X(CountListProgressWindowNo, 47)          \
    X(StocktakingBookingProgressWindowNo, 48) \
    X(GoodsReceiptWindowNo, 62)               \
    X(StockJournalPrintWindowNo, 67)          \
    X(OutstandingOrdersPrintWindowNo, 75)     \
    X(StockManagementWindowNo, 80)            \
    X(StocktakingWindowNo, 81)                \
    X(StockTransferWindowNo, 111)             \
    X(OrderProposalPrintWindowNo, 112)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_STOCK(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
