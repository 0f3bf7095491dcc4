#pragma once
// The print run of the sales lists: the period's positions summed per key
// (sales_list_rules.h) while the calculation progress window shows how far
// the reading has got, sorted, and printed on the list page layout with a
// header "Umsatz vom … bis …", one row per key and a totals line.
//
// Everything is read before the print job starts, the stock figures of the
// article list included, so a failed read never leaves half a job: a failed
// read is reported with its place and nothing is printed (a list of the
// other source alone, or of zero stock, would print wrong sums).
#include "app/reports/saleslists/sales_list_rules.h"
#include "app/reports/saleslists/sales_list_store.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::reports {

class CalculationProgress;

// One choice of a member's sort combo.
struct SalesSortChoice {
    QString text;
    SalesSortField field;
};

// Where a failed read of a member is reported (the second number with a
// language file).
struct SalesListPlaces {
    int source = 0, sourceWithLanguage = 0;
    int company = 0, companyWithLanguage = 0;
    int stock = 0, stockWithLanguage = 0;
};

// What a member prints and how it reads.
struct SalesListPrintInfo {
    SalesListMember member;
    QString title;                        // the dialog's title, also printed
    std::vector<SalesSortChoice> sorts;   // the combo's rows in order
    SalesAccumulation reads;
    SalesListPlaces places;
};
const SalesListPrintInfo& SalesListPrint(SalesListMember member);

// What the dialog hands to the print run.
struct SalesListRequest {
    SalesListMember member = SalesListMember::Article;
    Period period;           // from the date fields' values, both ends included
    QString fromText, toText; // the period as the date fields show it
    int sortRow = 0;         // row of the sort combo
    bool stock = false;      // article list: with stock information
};

// The printed columns of a list.
enum class SalesColumnRole { Key, Description, Quantity, Turnover, PurchaseValue, Margin, Received, Issued, Stock, Value };
struct SalesColumn {
    SalesColumnRole role;
    QString title;
    double at;   // column units
    bool right;  // right-aligned at `at`
};
std::vector<SalesColumn> SalesListColumns(SalesListMember member, bool stock);

// The sums of a run, sorted, with the stock figures of each entry when asked.
struct SalesListData {
    std::vector<SalesListEntry> entries;
    std::vector<StockFigures> stock; // parallel to entries, or empty
    int rowsRead = 0;
    bool readFailed = false; // a read failed (and was reported): the sums are incomplete
};

// The tables the progress window counts for its maximum.
int SalesListProgressMaximum(SalesListMember member);
// Reads both sources (and the stock journal), sums and sorts. The first
// failed read is reported with its place (the progress window closed
// first) and ends the reading; `progress` may be null.
SalesListData GatherSalesList(const SalesListRequest& request, CalculationProgress* progress);

enum class [[nodiscard]] SalesListOutcome {
    Printed,
    Cancelled,  // the print dialog was cancelled
    NotStarted, // the job or its drawing could not begin (nothing drawn)
    ReadFailed, // a read failed and was reported; nothing printed
    Failed,     // the printer failed the job at its end
};

// The whole print run: print dialog, progress window, reading, printing.
SalesListOutcome PrintSalesList(const SalesListRequest& request);

} // namespace vendrana::reports
