#pragma once
// Rules of the sales lists: accumulation of position rows into one entry per
// key, the sort orders, the printed cells and the stock figures of an article
// over a period. Plain functions over rows; the stores deliver the rows with
// their dates read by StoredDay and their figures by StoredNumber.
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
// row), reduced to what the sales lists read. The reader numbers the
// distinct stored texts of keys and descriptions, so that a row's entry is
// found without hashing its text, and reads the date and the figures from
// the stored bytes as StoredDay and StoredNumber read their texts.
struct SalesSourceRow {
    const QString& key; // ArtNr, ArtWG, Benutzer, Kundennummer or LiefNr
    // Rows whose keys were stored as the same bytes have the same number
    // (0, 1, …) in one gathering; -1: the row's entry is found by its text.
    int keyNumber;
    int day;             // the head's (or the goods receipt's) Datum
    Money quantity;      // Menge
    Money total;         // Gesamt
    Money purchasePrice; // EK
    const QString& description; // Artikelbezeichnung or Adresse
    int descriptionNumber; // as keyNumber, for the description
};

// The position number of the delivery charge.
inline constexpr int kDeliveryChargePosition = 9999;

// The key of a position in the article list: the delivery-charge position
// and positions without an article number share the empty key.
QString ArticleKeyOfPosition(const QString& articleNo, const QString& positionNo);
// Whether a position number is that of the delivery charge, as
// ArticleKeyOfPosition reads it.
bool IsDeliveryChargePosition(const QString& positionNo);

// The purchase value of one position: EK x Menge, rounded to the amount
// decimals before it is added.
Money PositionPurchaseValue(const Money& purchasePrice, const Money& quantity, int amountDecimals);

// What a member reads from a counted row.
struct SalesAccumulation {
    bool quantity = true;      // adds Menge (article and product-group lists)
    bool purchaseValue = true; // adds the purchase value (not the supplier list)
    bool description = true;   // the entry keeps the description of its last row
    // Keys that name the same key by the one key rule (product groups kept
    // as typed: "G12" and "g12") are one entry, shown as its first row spelt it.
    bool keyRule = false;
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
    const QString& LastCountedKey() const;

private:
    // The entry of a row's key, made when the key is new.
    int EntryOf(const QString& key, int keyNumber);
    // The form `key` is looked up in: as read, or by the key rule.
    QString IndexKey(const QString& key) const;
    Money PurchaseValue(const Money& purchasePrice, const Money& quantity);

    Period period_;
    int amountDecimals_;
    SalesAccumulation reads_;

    QHash<QString, int> index_;
    std::vector<SalesListEntry> entries_;
    // Per entry the number of the description it holds (-1: not numbered).
    std::vector<int> descriptionNumbers_;
    // Per key number its entry (-1: not seen yet); keys stored as other
    // bytes but read as the same text share one entry.
    std::vector<int> entryOfKeyNumber_;
    int lastEntry_ = -1;     // the entry of the last row added
    int lastKeyNumber_ = -1; // and its key number
    int lastCounted_ = -1;   // the entry of the last counted row
    // Purchase values by price and quantity: EK x Menge and its rounding
    // are the costly part of a row, and prices and quantities repeat. A
    // fixed table of the pairs met last, so that many different pairs
    // cost no memory.
    struct RememberedValue {
        Money::Units price = 0;
        Money::Units quantity = 0;
        Money value;
        bool used = false;
    };
    std::vector<RememberedValue> purchaseValues_;
};

// The fields the lists sort by.
enum class SalesSortField {
    Key,         // ascending, numbers in it by their value (9 before 10), the rest in the name order (platform::NumberOrderKey)
    Description, // ascending, in the name order
    Turnover,    // descending, number
    Quantity,    // descending, number
};

// Sorts in place. Entries with equal sort values keep a fixed order: by key
// (in the key's order), then as they came, so equal values print the same
// way on every run.
void SortSalesEntries(std::vector<SalesListEntry>& entries, SalesSortField field);

// A description or address prepared for one printed line: line breaks as
// "  |  ", cut to its first 50 characters.
QString SalesListLineText(const QString& text);

// The margin cell: (turnover - purchase value) / (turnover / 100) with two
// decimals and " %"; empty when the turnover is 0 (there is no margin of
// nothing, and dividing would print "inf" or "nan").
QString SalesMarginText(const Money& turnover, const Money& purchaseValue);

// One booking of the stock journal of an article, with its rowid; the date
// as StoredDay and the figures as StoredNumber read them.
struct StockJournalRow {
    std::int64_t rowId = 0;
    int day = 0;    // Datum
    Money received; // Zugang
    Money issued;   // Abgang
    Money stock;    // Lagerstand_A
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
