/*
 * Holds the sales-list rules that turn position rows into one sum per key, sort them and prepare
 * their printed cells. SalesListAccumulator::Add drops rows outside the period and finds the row's
 * entry through EntryOf. It then adds the figures that its SalesAccumulation selects and updates
 * the description. The entries are handed to SortSalesEntries before printing. ComputeStockFigures
 * works on its own, over one article's journal rows.
 */
#include "app/reports/saleslists/sales_list_rules.h"

#include "app/base/keys.h"

#include "platform/text/name_order.h"
#include "platform/text/text.h"

#include <algorithm>

namespace vendrana::reports {

namespace {

// The number of characters SalesListLineText keeps of a one-line text.
constexpr int kLineLength = 50;

} // namespace

bool IsDeliveryChargePosition(const QString& positionNo)
{
    bool whole = false;
    // The number is read from the trimmed text, so " 9999 " matches, while "9999a" or an empty
    // text fails the conversion and never counts as the delivery charge.
    const int number = positionNo.trimmed().toInt(&whole);
    return whole && number == kDeliveryChargePosition;
}

QString ArticleKeyOfPosition(const QString& articleNo, const QString& positionNo)
{
    // For example article "A1" at position "9999" gives the empty key, and at position "3" it
    // gives "A1".
    return IsDeliveryChargePosition(positionNo) ? QString() : articleNo;
}

Money PositionPurchaseValue(const Money& purchasePrice, const Money& quantity, int amountDecimals)
{
    return RoundToDecimals(purchasePrice * quantity, amountDecimals);
}

SalesListAccumulator::SalesListAccumulator(const Period& period, int amountDecimals, SalesAccumulation reads)
    : period_(period), amountDecimals_(amountDecimals), reads_(reads)
{
}

bool SalesListAccumulator::Add(const SalesSourceRow& row, bool keepDescription)
{
    if (!period_.Contains(row.day))
        return false;
    // The entry is made only after the period check, so a key whose rows all lie outside the
    // period never gets an entry.
    const int at = EntryOf(row.key, row.keyNumber);
    SalesListEntry& entry = entries_[static_cast<std::size_t>(at)];
    if (reads_.quantity)
        entry.Quantity += row.quantity;
    // Turnover is always added; Menge and the purchase value only when the member reads them.
    entry.Turnover += row.total;
    if (reads_.purchaseValue)
        entry.PurchaseValue += PurchaseValue(row.purchasePrice, row.quantity);
    if (reads_.description && (keepDescription || entry.Description.isEmpty())) {
        // A description stored as the same bytes as the one the entry holds
        // is the same text.
        int& held = descriptionNumbers_[static_cast<std::size_t>(at)];
        // A description numbered -1 always replaces the held one. A numbered one replaces it only
        // when its number differs, which skips copying text the entry already holds.
        if (row.descriptionNumber < 0 || held != row.descriptionNumber) {
            entry.Description = row.description;
            held = row.descriptionNumber;
        }
    }
    // Unlike lastEntry_ in EntryOf, this moves only for counted rows, so the progress text names a
    // key that was added.
    lastCounted_ = at;
    return true;
}

int SalesListAccumulator::EntryOf(const QString& key, int keyNumber)
{
    // Rows of one key often come one after the other (the article list
    // reads them by article number).
    if (keyNumber >= 0 && keyNumber == lastKeyNumber_)
        return lastEntry_;
    // Next comes the key-number table, where -1, or a number beyond the table's size, means the
    // number has not been seen.
    int at = -1;
    if (keyNumber >= 0 && static_cast<std::size_t>(keyNumber) < entryOfKeyNumber_.size())
        at = entryOfKeyNumber_[static_cast<std::size_t>(keyNumber)];
    if (at < 0) {
        const QString indexKey = IndexKey(key);
        // Before the hash lookup the key's index form is compared with the last entry's, so with
        // the key rule "g12" right after "G12" lands in that entry.
        if (lastEntry_ >= 0 && IndexKey(entries_[static_cast<std::size_t>(lastEntry_)].Key) == indexKey) {
            at = lastEntry_;
        } else if (const auto found = index_.constFind(indexKey); found != index_.constEnd()) {
            at = found.value();
        } else {
            // A new entry goes at the end, so entries keep first-appearance order.
            // descriptionNumbers_ grows with it to stay parallel.
            at = static_cast<int>(entries_.size());
            index_.insert(indexKey, at);
            entries_.push_back(SalesListEntry{key, Money(), Money(), Money(), QString()});
            descriptionNumbers_.push_back(-1);
        }
        // The number is mapped even when its entry was found by text, so a later row with this
        // number skips the text lookup.
        if (keyNumber >= 0) {
            if (static_cast<std::size_t>(keyNumber) >= entryOfKeyNumber_.size())
                entryOfKeyNumber_.resize(static_cast<std::size_t>(keyNumber) + 1, -1);
            entryOfKeyNumber_[static_cast<std::size_t>(keyNumber)] = at;
        }
    }
    lastEntry_ = at;
    lastKeyNumber_ = keyNumber;
    return at;
}

QString SalesListAccumulator::IndexKey(const QString& key) const
{
    return reads_.keyRule ? UpperKey(key) : key;
}

Money SalesListAccumulator::PurchaseValue(const Money& purchasePrice, const Money& quantity)
{
    // A pair with an invalid value is computed directly and never stored in the table.
    if (!purchasePrice.IsValid() || !quantity.IsValid())
        return PositionPurchaseValue(purchasePrice, quantity, amountDecimals_);
    constexpr std::size_t kRemembered = 1024;
    // The table is allocated on the first valid pair.
    if (purchaseValues_.empty())
        purchaseValues_.resize(kRemembered);
    const Money::Units price = purchasePrice.RawUnits();
    const Money::Units units = quantity.RawUnits();
    const auto mix = [](Money::Units value) {
        // Units is wider than 64 bits (it is shifted by 64), so the high half is folded into the
        // low half before hashing.
        return static_cast<std::uint64_t>(value) ^ static_cast<std::uint64_t>(value >> 64);
    };
    const std::uint64_t hash = mix(price) * 0x9E3779B97F4A7C15ULL ^ mix(units) * 0xC2B2AE3D27D4EB4FULL;
    // The slot comes from the hash's upper bits masked to 1024. A different pair in that slot is
    // overwritten, and comparing price and quantity keeps a collision from returning the wrong
    // value.
    RememberedValue& slot = purchaseValues_[(hash >> 32) & (kRemembered - 1)];
    if (!slot.used || slot.price != price || slot.quantity != units)
        slot = {price, units, PositionPurchaseValue(purchasePrice, quantity, amountDecimals_), true};
    return slot.value;
}

const QString& SalesListAccumulator::LastCountedKey() const
{
    static const QString none;
    // Before any row has counted, the result is a static empty string, so the returned reference
    // stays valid.
    return lastCounted_ >= 0 ? entries_[static_cast<std::size_t>(lastCounted_)].Key : none;
}

std::vector<SalesListEntry> SalesListAccumulator::Entries() const
{
    return entries_;
}

void SortSalesEntries(std::vector<SalesListEntry>& entries, SalesSortField field)
{
    // Text keys are made once, not on every comparison.
    struct Item {
        QString key;
        QString text;
        Money number;
        std::size_t at = 0;
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SalesListEntry& e = entries[i];
        Item item;
        // Article, customer and supplier numbers are numbers ("9" before
        // "10", "K9" before "K10"); a key without digits is in the name order.
        item.key = platform::NumberOrderKey(e.Key);
        if (field == SalesSortField::Description)
            item.text = platform::NameOrderKey(e.Description);
        // Key and Description sorts never read this number.
        item.number = field == SalesSortField::Turnover ? e.Turnover : e.Quantity;
        item.at = i;
        items.push_back(std::move(item));
    }
    const auto less = [&](const Item& a, const Item& b) {
        switch (field) {
        case SalesSortField::Key:
            break;
        case SalesSortField::Description:
            if (a.text != b.text)
                return a.text < b.text;
            break;
        case SalesSortField::Turnover:
        case SalesSortField::Quantity:
            if (a.number != b.number)
                return a.number > b.number;
            break;
        }
        // Every tie falls back to the number-order key, and stable_sort keeps reading order for
        // equal keys.
        return a.key < b.key;
    };
    std::stable_sort(items.begin(), items.end(), less);
    std::vector<SalesListEntry> sorted;
    sorted.reserve(entries.size());
    for (const Item& item : items)
        sorted.push_back(std::move(entries[item.at]));
    entries = std::move(sorted);
}

QString SalesListLineText(const QString& text)
{
    return OneLineText(text).left(kLineLength);
}

QString SalesMarginText(const Money& turnover, const Money& purchaseValue)
{
    return MarginPercentText(turnover, purchaseValue);
}

StockFigures ComputeStockFigures(std::vector<StockJournalRow> rows, const Period& period,
                                 const QString& purchasePrice, int qtyDecimals, int amountDecimals)
{
    // Sorting by rowid makes the last in-period booking the one with the highest rowid. The sort
    // is stable, so rows with equal ids keep their given order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StockJournalRow& a, const StockJournalRow& b) { return a.rowId < b.rowId; });
    Money received;
    Money issued;
    Money stock;
    for (const StockJournalRow& row : rows) {
        if (!period.Contains(row.day))
            continue;
        received += row.received;
        issued += row.issued;
        // Each in-period booking overwrites the stock, so the last one stays; without one it stays
        // 0.
        stock = row.stock;
    }
    StockFigures figures;
    figures.received = received.ToText(qtyDecimals);
    figures.issued = issued.ToText(qtyDecimals);
    figures.stock = stock.ToText(qtyDecimals);
    // The value of the stock as printed, rounded once; the total adds these.
    figures.stockValue = RoundToDecimals(StoredNumber(purchasePrice) * StoredNumber(figures.stock), amountDecimals);
    figures.value = figures.stockValue.ToText(amountDecimals);
    return figures;
}

} // namespace vendrana::reports
