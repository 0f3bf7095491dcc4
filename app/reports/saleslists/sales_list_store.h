#pragma once
// Reads of the sales lists: the two sources of each list, delivered row by
// row as plain SalesSourceRow in reading order, and the stock journals of the
// listed articles. A list reads up to a million rows: the rows are read from
// their stored bytes, and only the distinct keys, descriptions and dates are
// made texts. Columns are named (a position's `EK` never collides with its
// article's). Only connection 0 is read.
#include "app/reports/report_query.h"
#include "app/reports/saleslists/sales_list_rules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vendrana::reports {

enum class SalesListMember { Article, ProductGroup, User, Customer, Supplier };

// The tables whose rows the progress maximum counts.
QStringList SalesListCountTables(SalesListMember member);

// A row of a source; `keepsDescription` is false for rows that carry no
// description of their key (goods-receipt rows of the supplier list). The
// row's texts are valid until the sink returns.
using SalesRowSink = std::function<void(const SalesSourceRow& row, bool keepsDescription)>;

// The reads of the two sources of one list. Keys and descriptions are
// numbered by their stored bytes across both sources, each decoded into its
// text once, so one reader serves the rows of one accumulator.
class SalesListReader {
public:
    explicit SalesListReader(SalesListMember member);
    ~SalesListReader();
    SalesListReader(const SalesListReader&) = delete;
    SalesListReader& operator=(const SalesListReader&) = delete;

    // Source 0 or 1 of the member (every list reads two), in reading order:
    // article list: invoice positions, then cash-sale positions, each by
    // article number and, within one number, in stored order, so that the
    // description an entry keeps is that of the last position stored;
    // product groups: the same positions whose article exists, keyed by its
    // group; users, customers: invoice and cash-sale positions with their
    // heads; suppliers: incoming-invoice positions with their heads, then
    // goods receipts whose supplier exists.
    ReadOutcome Read(int source, const SalesRowSink& sink);

private:
    struct Texts;
    SalesListMember member_;
    std::unique_ptr<Texts> texts_;
};

// The stock journal of each of the given (distinct) article numbers, in
// booking order (rowid), with the article's current purchase price. One read
// for all of them: the journal has no index on the article number, so a
// read per article would scan it once per printed row. An article that no
// longer exists, or has no booking, gets an empty journal.
struct ArticleJournal {
    std::vector<StockJournalRow> rows;
    QString purchasePrice;
};
struct [[nodiscard]] StockJournals {
    ReadOutcome outcome;
    std::vector<ArticleJournal> articles; // one per article number asked for, in that order
};
StockJournals ReadStockJournals(const std::vector<QString>& articleNos);

} // namespace vendrana::reports
