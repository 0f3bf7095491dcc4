#pragma once
// The calculation dialog (window 61, "Kalkulation"): the margin calculation
// of one stored sales document. The user takes one position at a time into
// the figure fields, changes purchase price, procurement costs, price,
// discount, mark-up or gross profit, confirms the row with OK and decides on
// "Zurück" whether the changed prices go back into the document. A modal
// dialog with its own event loop; it writes nothing itself.
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/dialogs/dialog_store.h"

#include <QString>
#include <optional>
#include <vector>

namespace vendrana::documents {

enum CalculationControl {
    CalcPosLabel = 7900,
    CalcArticleLabel = 7901,
    CalcQuantityLabel = 7902,
    CalcPurchaseLabel = 7903,
    CalcProcurementLabel = 7904,
    CalcLandedCostLabel = 7905,
    CalcMarkUpLabel = 7906,
    CalcPriceLabel = 7907,
    CalcGrossPriceLabel = 7908,
    CalcDiscountLabel = 7909,
    CalcNetPriceLabel = 7910,
    CalcProfitLabel = 7911,
    CalcProfitPercentLabel = 7912,
    CalcPos = 7920,
    CalcArticle = 7921,
    CalcQuantity = 7922,
    CalcPurchase = 7923,
    CalcProcurement = 7924,
    CalcLandedCost = 7925,
    CalcMarkUp = 7926,
    CalcPrice = 7927,
    CalcGrossPrice = 7928,
    CalcDiscount = 7929,
    CalcNetPrice = 7930,
    CalcProfit = 7931,
    CalcProfitPercent = 7932,
    CalcList = 7950,
    CalcTotalsFrame = 7960,
    CalcTotalPurchaseLabel = 7971,
    CalcTotalSalesLabel = 7972,
    CalcTotalPercentLabel = 7973,
    CalcTotalPurchase = 7981,
    CalcTotalSales = 7982,
    CalcTotalPercent = 7983,
    CalcOk = 7998,
    CalcBack = 7999,
    CalcOkCaption = 9833,
    CalcBackCaption = 9834,
};

struct CalculationRequest {
    DocumentKind kind = DocumentKind::Invoice;
    QString number;
    int parentWindow = -1; // the document window
    int amountDecimals = 2;
};

// Runs the dialog. The rows confirmed with OK when "Zurück" was answered
// Yes (possibly none); nullopt when it was answered No or the window was
// closed. Refreshes Settings.Currency from the settings row.
std::optional<std::vector<CalcChange>> RunCalculationDialog(const CalculationRequest& request);

} // namespace vendrana::documents
