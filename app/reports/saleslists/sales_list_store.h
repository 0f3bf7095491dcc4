#pragma once
// Reads of the sales lists: the two sources of each list, delivered row by
// row as plain SalesSourceRow in reading order, and the stock journal of one
// article. Columns are named (a position's `EK` never collides with its
// article's) and every value is bound. Only connection 0 is read.
#include "app/reports/report_query.h"
#include "app/reports/saleslists/sales_list_rules.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vendrana::reports {

enum class SalesListMember { Article, ProductGroup, User, Customer, Supplier };

// The tables whose rows the progress maximum counts.
QStringList SalesListCountTables(SalesListMember member);

// A row of a source; `keepsDescription` is false for rows that carry no
// description of their key (goods-receipt rows of the supplier list).
using SalesRowSink = std::function<void(const SalesSourceRow& row, bool keepsDescription)>;

// Source 0 or 1 of the member (every list reads two), in reading order:
// article list: invoice positions, then cash-sale positions, each by article
// number and, within one number, in stored order, so that the description
// an entry keeps is that of the last position stored;
// product groups: the same positions whose article exists, keyed by its group;
// users, customers: invoice and cash-sale positions with their heads;
// suppliers: incoming-invoice positions with their heads, then goods
// receipts whose supplier exists.
ReadOutcome ReadSalesListSource(SalesListMember member, int source, const SalesRowSink& sink);

// The stock journal of the given articles, each in booking order (rowid)
// with the article's current purchase price. One read for all of them:
// the journal has no index on the article number, so a read per article
// would scan it once per printed row. Journal rows of articles that no
// longer exist are left out.
struct ArticleJournal {
    std::vector<StockJournalRow> rows;
    QString purchasePrice;
};
struct [[nodiscard]] StockJournals {
    ReadOutcome outcome;
    QHash<QString, ArticleJournal> articles;
};
StockJournals ReadStockJournals(const QSet<QString>& articleNos);

} // namespace vendrana::reports
