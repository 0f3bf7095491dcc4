#pragma once
// Reads of the sales lists: the two sources of each list, delivered row by
// row as plain SalesSourceRow in reading order, and the stock journal of one
// article. Columns are named (a position's `EK` never collides with its
// article's) and every value is bound. Only connection 0 is read.
#include "app/reports/evaluations/evaluation_store.h"
#include "app/reports/saleslists/sales_list_rules.h"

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

// The journal rows of one article in booking order with the article's
// current purchase price (empty when the article is gone).
struct StockJournal {
    ReadOutcome outcome;
    std::vector<StockJournalRow> rows;
    QString purchasePrice;
};
StockJournal ReadStockJournal(const QString& articleNo);

} // namespace vendrana::reports
