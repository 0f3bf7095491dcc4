#include "app/reports/saleslists/sales_list_rules.h"

#include "platform/text/text.h"

#include <algorithm>

namespace vendrana::reports {

namespace {

constexpr int kDeliveryChargePosition = 9999;
constexpr int kLineLength = 50;

} // namespace

QString ArticleKeyOfPosition(const QString& articleNo, const QString& positionNo)
{
    bool whole = false;
    const int number = positionNo.trimmed().toInt(&whole);
    if (whole && number == kDeliveryChargePosition)
        return QString();
    return articleNo;
}

Money PositionPurchaseValue(const QString& purchasePrice, const QString& quantity, int amountDecimals)
{
    return RoundToDecimals(StoredNumber(purchasePrice) * StoredNumber(quantity), amountDecimals);
}

SalesListAccumulator::SalesListAccumulator(const Period& period, int amountDecimals, SalesAccumulation reads)
    : period_(period), amountDecimals_(amountDecimals), reads_(reads)
{
}

bool SalesListAccumulator::Add(const SalesSourceRow& row, bool keepDescription)
{
    if (!period_.Contains(StoredDay(row.date)))
        return false;
    // Rows of one key often come one after the other (the article list
    // reads them by article number).
    int at = lastIndex_;
    if (at < 0 || entries_[static_cast<std::size_t>(at)].Key != row.key) {
        auto found = index_.constFind(row.key);
        if (found == index_.constEnd()) {
            at = static_cast<int>(entries_.size());
            index_.insert(row.key, at);
            entries_.push_back(SalesListEntry{row.key, Money(), Money(), Money(), QString()});
        } else {
            at = found.value();
        }
        lastIndex_ = at;
    }
    SalesListEntry& entry = entries_[static_cast<std::size_t>(at)];
    if (reads_.quantity)
        entry.Quantity += StoredNumber(row.quantity);
    entry.Turnover += StoredNumber(row.total);
    if (reads_.purchaseValue)
        entry.PurchaseValue += PurchaseValue(row.purchasePrice, row.quantity);
    if (reads_.description && (keepDescription || entry.Description.isEmpty()))
        entry.Description = row.description;
    lastKey_ = row.key;
    return true;
}

Money SalesListAccumulator::PurchaseValue(const QString& purchasePrice, const QString& quantity)
{
    constexpr qsizetype kRemembered = 4096;
    const QString pair = purchasePrice + QChar(0x1f) + quantity;
    const auto found = purchaseValues_.constFind(pair);
    if (found != purchaseValues_.constEnd())
        return found.value();
    if (purchaseValues_.size() >= kRemembered)
        purchaseValues_.clear();
    const Money value = PositionPurchaseValue(purchasePrice, quantity, amountDecimals_);
    purchaseValues_.insert(pair, value);
    return value;
}

std::vector<SalesListEntry> SalesListAccumulator::Entries() const
{
    return entries_;
}

int CompareListText(const QString& a, const QString& b)
{
    const QByteArray x = platform::ToWindows1252(a);
    const QByteArray y = platform::ToWindows1252(b);
    const int common = static_cast<int>(std::min(x.size(), y.size()));
    for (int i = 0; i < common; ++i) {
        const auto cx = static_cast<unsigned char>(x.at(i));
        const auto cy = static_cast<unsigned char>(y.at(i));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    if (x.size() == y.size())
        return 0;
    return x.size() < y.size() ? -1 : 1;
}

void SortSalesEntries(std::vector<SalesListEntry>& entries, SalesSortField field)
{
    // Text keys are encoded once, not on every comparison.
    struct Item {
        QByteArray key;
        QByteArray text;
        Money number;
        std::size_t at = 0;
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SalesListEntry& e = entries[i];
        Item item;
        item.key = platform::ToWindows1252(e.Key);
        if (field == SalesSortField::Description)
            item.text = platform::ToWindows1252(e.Description);
        item.number = field == SalesSortField::Turnover ? e.Turnover : e.Quantity;
        item.at = i;
        items.push_back(std::move(item));
    }
    const auto bytesLess = [](const QByteArray& x, const QByteArray& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char a, char b) {
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
        });
    };
    const auto less = [&](const Item& a, const Item& b) {
        switch (field) {
        case SalesSortField::Key:
            break;
        case SalesSortField::Description:
            if (a.text != b.text)
                return bytesLess(a.text, b.text);
            break;
        case SalesSortField::Turnover:
        case SalesSortField::Quantity:
            if (a.number != b.number)
                return a.number > b.number;
            break;
        }
        return bytesLess(a.key, b.key);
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
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StockJournalRow& a, const StockJournalRow& b) { return a.rowId < b.rowId; });
    Money received;
    Money issued;
    QString stockText;
    for (const StockJournalRow& row : rows) {
        if (!period.Contains(StoredDay(row.date)))
            continue;
        received += StoredNumber(row.received);
        issued += StoredNumber(row.issued);
        stockText = row.stock;
    }
    StockFigures figures;
    figures.received = received.ToText(qtyDecimals);
    figures.issued = issued.ToText(qtyDecimals);
    figures.stock = FigureText(stockText, qtyDecimals);
    // The value of the stock as printed, rounded once; the total adds these.
    figures.stockValue = RoundToDecimals(StoredNumber(purchasePrice) * StoredNumber(figures.stock), amountDecimals);
    figures.value = figures.stockValue.ToText(amountDecimals);
    return figures;
}

} // namespace vendrana::reports
