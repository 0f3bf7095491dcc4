#pragma once
// The overall evaluation window (79, "Auswertungen Umsatzliste"): the net
// turnover of all invoices and cash sales by year and month, computed each
// time the window opens, and six period evaluations on tabs (product groups
// with the previous year, articles, customers, suppliers, users, projects)
// that the event loop computes on OK.
#include <QString>
#include <array>
#include <vector>

namespace vendrana::reports {

enum OverallControl : int {
    OverallHeading = 1900,
    OverallYearList = 1940,
    OverallTabPanel = 1960,
    OverallOk = 1998,
    OverallCancel = 1999,
    OverallOkCaption = 9804,
    OverallCancelCaption = 9805,
};

// The six tabs: their "von" and "bis" pickers and lists.
struct OverallTab {
    int from;
    int to;
    int list;
};
const std::array<OverallTab, 6>& OverallTabs();

// The columns of tab `tab` computed from purchase prices (purchase value,
// margin, its percentage): guarded data as the prices themselves.
std::vector<int> OverallPurchaseValueColumns(int tab);
// The tab of the suppliers' purchase volumes (incoming invoices and goods
// receipts): guarded as the purchase documents.
inline constexpr int kOverallSupplierTab = 3;

void OpenOverallEvaluationWindow();
// Every pair set to 1 January .. 31 December of `year`.
void SetOverallYear(int year);

} // namespace vendrana::reports
