#pragma once
// Rules of the sales lists: accumulation of position rows into one entry per
// key, the sort orders, the printed cells and the stock figures of an article
// over a period. Plain functions over rows; the stores deliver the rows as
// text, exactly as they are stored.
//
// Stored figures (`Menge`, `Gesamt`, `EK`) are read with a decimal comma taken
// as a point: rows of older data or of the import may hold "12,50", and
// reading such a text up to the comma would silently drop the cents.
#include "app/reports/evaluations/evaluation_rules.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace vendrana::reports {

// The sums of one key over the period.
struct SalesListEntry {
    QString Key;
    Money Quantity;
    Money PurchaseValue;
    Money Turnover;
    QString Description;
};

// One joined row of a source (position with its head, or a goods-receipt
// row), reduced to what the sales lists read.
struct SalesSourceRow {
    QString key;         // ArtNr, ArtWG, Benutzer, Kundennummer or LiefNr
    QString date;        // the head's (or the goods receipt's) Datum
    QString quantity;    // Menge
    QString total;       // Gesamt
    QString purchasePrice; // EK
    QString description; // Artikelbezeichnung or Adresse
};

// The key of a position in the article list: the delivery-charge position
// (number 9999) and positions without an article number share the empty key.
QString ArticleKeyOfPosition(const QString& articleNo, const QString& positionNo);

// The purchase value of one position: EK x Menge, rounded to the amount
// decimals before it is added.
Money PositionPurchaseValue(const QString& purchasePrice, const QString& quantity, int amountDecimals);

// What a member reads from a counted row.
struct SalesAccumulation {
    bool quantity = true;      // adds Menge (article and product-group lists)
    bool purchaseValue = true; // adds the purchase value (not the supplier list)
    bool description = true;   // the entry keeps the description of its last row
};

// Gathers the entries of one print run; rows are added in reading order.
class SalesListAccumulator {
public:
    SalesListAccumulator(const Period& period, int amountDecimals, SalesAccumulation reads = {});
    // Adds a row when its date lies in the period (an empty or unreadable
    // date lies outside); true when it counted. With `keepDescription`
    // false the row's description only fills an entry that has none yet:
    // goods-receipt rows of the supplier list carry their supplier's name
    // and address from the supplier table, and an incoming invoice's own
    // address, read before or after, wins over it.
    bool Add(const SalesSourceRow& row, bool keepDescription = true);
    // The entries in the order their keys first appeared.
    std::vector<SalesListEntry> Entries() const;
    // The key of the last counted row (the progress text names it).
    const QString& LastCountedKey() const { return lastKey_; }

private:
    Period period_;
    int amountDecimals_;
    SalesAccumulation reads_;
    Money PurchaseValue(const QString& purchasePrice, const QString& quantity);

    QHash<QString, int> index_;
    std::vector<SalesListEntry> entries_;
    QString lastKey_;
    int lastIndex_ = -1;
    // Purchase values by price and quantity text: the rounding through the
    // amount's text is the costly part of a row, and prices and quantities
    // repeat (bounded, so a list of many different pairs stays small).
    QHash<QString, Money> purchaseValues_;
};

// The fields the lists sort by.
enum class SalesSortField {
    Key,         // ascending, text
    Description, // ascending, text
    Turnover,    // descending, number
    Quantity,    // descending, number
};

// Text order of the lists: the Windows-1252 bytes compared as unsigned
// values, shorter first on a common beginning (10 before 9, Z1 before a1,
// umlauts after z). Negative, zero or positive like strcmp.
int CompareListText(const QString& a, const QString& b);

// Sorts in place. Entries with equal sort values keep a fixed order: by key
// (text order), then as they came, so equal values print the same way on
// every run.
void SortSalesEntries(std::vector<SalesListEntry>& entries, SalesSortField field);

// A description or address prepared for one printed line: line breaks as
// "  |  ", cut to its first 50 characters.
QString SalesListLineText(const QString& text);

// The margin cell: (turnover - purchase value) / (turnover / 100) with two
// decimals and " %"; empty when the turnover is 0 (there is no margin of
// nothing, and dividing would print "inf" or "nan").
QString SalesMarginText(const Money& turnover, const Money& purchaseValue);

// One booking of the stock journal of an article, with its rowid.
struct StockJournalRow {
    std::int64_t rowId = 0;
    QString date;      // Datum
    QString received;  // Zugang
    QString issued;    // Abgang
    QString stock;     // Lagerstand_A
};

// The stock columns of one article row.
struct StockFigures {
    QString received; // Zugänge
    QString issued;   // Abgänge
    QString stock;    // Lagerstand
    QString value;    // Lagerwert
    Money stockValue; // the value as the total adds it (the printed one)
};

// Receipts and issues summed over the bookings in the period; the stock is
// the one recorded with the last booking in the period in booking order
// (rowid), whatever order the rows are given in; 0 without a booking. The
// value is the article's purchase price times that stock.
StockFigures ComputeStockFigures(std::vector<StockJournalRow> rows, const Period& period,
                                 const QString& purchasePrice, int qtyDecimals, int amountDecimals);

} // namespace vendrana::reports
