#pragma once
// The stocktaking window (window 81, "Inventur") and its two progress
// windows: 47 while a count list is written, 48 while a stocktaking is
// booked. OpenStocktakingWindow builds window 81 and shows the stored count
// list with its first row ready for counting; the loop's stocktaking
// handlers do the rest.
#include "app/masterdata/stock/stock_rules.h"

#include <vector>

namespace vendrana::stock {

enum StocktakingControl {
    StocktakingDateLabel = 2600,
    StocktakingGroupLabel = 2601,
    StocktakingArticleLabel = 2602,
    StocktakingCountLabel = 2603,
    StocktakingTargetLabel = 2604,
    StocktakingDifferenceLabel = 2605,
    StocktakingPlaceLabel = 2606,
    StocktakingDate = 2620,
    StocktakingGroup = 2621,
    StocktakingArticle = 2622,
    StocktakingCount = 2623,
    StocktakingTarget = 2624,
    StocktakingDifference = 2625,
    StocktakingPlace = 2626,
    StocktakingFrame = 2630,
    StocktakingList = 2650,
    StocktakingNewList = 2690,
    StocktakingPrintList = 2691,
    StocktakingStore = 2697,
    StocktakingBook = 2698,
    StocktakingCancel = 2699,
    StocktakingBookCaption = 9850,
    StocktakingCancelCaption = 9851,
};

// Columns of list 2650; the valuation price (the purchase price) only for a
// user who may read it (ShowsValuationPrice).
enum CountListColumn {
    CountColumnArticle = 0,
    CountColumnDescription = 1,
    CountColumnPlace = 2,
    CountColumnCounted = 3,
    CountColumnTarget = 4,
    CountColumnDifference = 5,
    CountColumnValue = 6,
};

enum ProgressControl {
    ProgressBar = 5815,
    ProgressText = 5816,
    ProgressCancel = 5817,
};

// The first entry of the product-group choice.
inline constexpr char AllProductGroups[] = "alle Warengruppen";

void OpenStocktakingWindow();
// Whether the logged-in user sees the count list's valuation price (the
// right of the purchase prices, app/shell/guarded_data.h).
bool ShowsValuationPrice();
// Fills list 2650 from `rows` (quantities with `qtyDecimals` decimals).
void ShowCountList(const std::vector<CountRow>& rows, int qtyDecimals);
// The list row as a count row (cells as shown).
CountRow CountListRow(int row);
// Shows list row `row` in the entry frame, selects it and makes it current.
void ShowCountRow(int row);
// The entry frame's captions enabled (a list exists) or disabled.
void EnableCountCaptions(bool enabled);

// The current count row of the window (-1 none).
int CurrentCountRow();
void SetCurrentCountRow(int row);

void OpenCountListProgressWindow();
void OpenStocktakingBookingProgressWindow();

} // namespace vendrana::stock
