#pragma once
// The printed stock and purchasing lists on the printer chosen in the print
// dialog (call after AskPrinter was confirmed): the stock journal, the count
// list, the stocktaking report and the outstanding purchase orders. Each
// returns false when the job could not run; the reason has been reported.
#include "app/masterdata/stock/stock_rules.h"

#include <QDate>
#include <QString>
#include <vector>

namespace vendrana::loop::stockprint {

// Journal rows of `article` (all articles when empty) from `from` to `to`.
[[nodiscard]] bool PrintStockJournal(const QString& article, const QDate& from, const QDate& to);
[[nodiscard]] bool PrintCountList(const std::vector<stock::CountRow>& rows);
[[nodiscard]] bool PrintStocktakingReport(const std::vector<stock::ArticleStocktaking>& plan);
// Open purchase-order positions of `supplier` (all when empty).
[[nodiscard]] bool PrintOutstandingOrders(const QString& supplier);

// The order proposal: articles whose need (OrderNeed) is above 0; by
// supplier with supplier heads (only `supplier` when not empty), or with
// `byArticle` every article by number without heads.
[[nodiscard]] bool PrintOrderProposal(bool byArticle, const QString& supplier);

} // namespace vendrana::loop::stockprint
