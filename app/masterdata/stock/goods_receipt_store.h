#pragma once
// The statements of booking a goods receipt, one function each: the
// supplier, the order positions' delivered quantities and the orders'
// status, the incoming invoice's positions and totals, and the article's
// supplier, purchase price and minimum. They run inside the booking's
// BEGIN IMMEDIATE transaction (see loop::receipt::BookGoodsReceipt); a
// failure returns at once with the database's error and the statement.
#include "app/masterdata/stock/stock_store.h"

#include <QString>
#include <utility>
#include <vector>

namespace vendrana::stock {

struct [[nodiscard]] ReceiptSupplierRead : StoreResult {
    bool found = false;
    QString Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond;
};
ReceiptSupplierRead ReadReceiptSupplier(const QString& supplier, int connection = 0);

// The quantities of order positions as stored now, in the table's order.
struct OrderQuantity {
    QString rowid, PosNr, Menge, Liefermenge, ArtNr;
    QString orderMark; // the order head's change mark (OrderPosition::orderMark)
    QString Lager; // what the position put on the ordered figure
};
struct [[nodiscard]] OrderQuantitiesRead : StoreResult {
    std::vector<OrderQuantity> rows;
};
// The rows of position `posNr` of `order`.
OrderQuantitiesRead ReadOrderPositionQuantities(const QString& order, const QString& posNr, int connection = 0);
// Every position of `order`.
OrderQuantitiesRead ReadOrderQuantities(const QString& order, int connection = 0);
// `Liefermenge` of the order position row `rowid`; the row must exist.
StoreResult WriteDeliveredQuantity(const QString& rowid, const QString& liefermenge, int connection = 0);
StoreResult WriteOrderStatus(const QString& order, const QString& status, int connection = 0);

// One position of an incoming invoice as the goods receipt writes it
// (`Lager` is its `Menge`: the receipt books it at once).
struct IncomingPosition {
    QString BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Mwst, ME, Gesamt, Brutto, Mwst_Betrag,
        Rabatt2, Unterlager;
};
StoreResult InsertIncomingPosition(const IncomingPosition& position, int connection = 0);
// `Gesamt` and `Brutto` of the incoming invoice's positions.
struct [[nodiscard]] PositionAmountsRead : StoreResult {
    std::vector<std::pair<QString, QString>> amounts;
};
PositionAmountsRead ReadIncomingAmounts(const QString& number, int connection = 0);
// `Betrag` and `Inklusive` of the incoming invoice's head; the head must exist.
StoreResult WriteIncomingTotals(const QString& number, const QString& betrag, const QString& inklusive,
                                int connection = 0);

// One column of one row; `found` says whether the row is stored (the
// article, the incoming invoice's head). A failed read is `ok` false with the
// database's reason, never an empty value or a missing row.
struct [[nodiscard]] ArticleTextRead : StoreResult {
    QString value;
    bool found = false;
};
ArticleTextRead ReadArticleMinimum(const QString& article, int connection = 0);
ArticleTextRead ReadArticlePurchasePrice(const QString& article, int connection = 0);
// `Status` of the incoming invoice `number` as stored now (`found`: the head
// is stored), in one read; on its own in a read transaction of its own.
ArticleTextRead ReadIncomingStatus(const QString& number, int connection = 0);
// The article's `Lieferant` becomes `supplier` (nothing is written when it is so).
StoreResult WriteArticleSupplier(const QString& article, const QString& supplier, int connection = 0);
StoreResult WriteArticlePurchasePrice(const QString& article, const QString& price, int connection = 0);

} // namespace vendrana::stock
