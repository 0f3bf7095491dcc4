#pragma once
// The stock management window (window 80, "Lagerverwaltung") and the stock
// transfer dialog (window 111). OpenStockManagementWindow builds window 80 in
// its start state and returns; the loop's stock handlers take up an
// article, fill the lists and book. RunStockTransferDialog is modal.
#include "app/masterdata/stock/stock_rules.h"

#include <QString>
#include <vector>

namespace vendrana::stock {

enum StockWindowControl {
    StockArticleNoLabel = 2500,
    StockDateLabel = 2501,
    StockQuantityLabel = 2502,
    StockTextLabel = 2503,
    StockMovementsLabel = 2504,
    StockStockLabel = 2505,
    StockReservedLabel = 2506,
    StockOrderedLabel = 2507,
    StockFromLabel = 2508,
    StockFrom = 2509,
    StockToLabel = 2510,
    StockTo = 2511,
    StockMinimumLabel = 2512,
    StockPlaceLabel = 2513,
    StockArticleNo = 2520,
    StockDate = 2521,
    StockQuantity = 2522,
    StockText = 2523,
    StockStock = 2525,
    StockReserved = 2526,
    StockOrdered = 2527,
    StockMinimum = 2532,
    StockPlace = 2533,
    StockDescription = 2540,
    StockBookingFrame = 2541,
    StockMovements = 2550,
    StockPlaces = 2560,
    StockPlacesLabel = 2561,
    StockTransferButton = 2565,
    StockSearch = 2590,
    StockRefresh = 2591,
    StockJournalPrint = 2597,
    StockOk = 2598,
    StockCancel = 2599,
    StockOkCaption = 9845,
    StockJournalPrintCaption = 9846,
    StockCancelCaption = 9847,
};

enum StockTransferControl {
    TransferSourceLabel = 2570,
    TransferSource = 2571,
    TransferTargetLabel = 2572,
    TransferTarget = 2573,
    TransferQuantityLabel = 2574,
    TransferQuantity = 2575,
    TransferSourceStock = 2576,
    TransferTargetStock = 2577,
    TransferOk = 2578,
    TransferCancel = 2579,
    TransferOkCaption = 9843,
    TransferCancelCaption = 9844,
};

// The stock area's colour (Settings.AreaColours entry 9, `Lager_Color`).
int StockColour();

void OpenStockManagementWindow();

// Shows the storage places in list 2560 (and, when `withCombo`, in combo
// 2533 with `preferred` chosen).
void ShowStoragePlaces(const std::vector<PlaceStock>& places, int qtyDecimals, bool withCombo,
                       const QString& preferred);

// The window back in its start state: fields and lists empty, the article
// field enabled and focused, the booking fields disabled.
void ResetStockManagementWindow();

struct TransferRequest {
    QString article;
    QString preferredPlace; // the source offered first; empty: none
    int qtyDecimals = 0;
};
// How the transfer dialog ended: stock was moved (committed), or it was left
// without a move; ArticleGone: the article was deleted meanwhile by another
// window or workstation (said; nothing moved).
enum class TransferEnd { Left, Moved, ArticleGone };
TransferEnd RunStockTransferDialog(const TransferRequest& request);

} // namespace vendrana::stock
