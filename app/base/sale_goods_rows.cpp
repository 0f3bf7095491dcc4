/*
 * Brings a cash sale's goods rows in line with its positions. BookSaleGoods sums the positions by
 * article, VAT code and kind, but only when the head is stored and paid. It subtracts what the
 * goods rows already hold and books each nonzero difference through the `book` lambda, into the
 * newest matching row of the same day and user or into a new row. The receipt count is kept the
 * same way. Any failed read or write returns false at once.
 */
#include "app/base/sale_goods_rows.h"

#include "app/base/cash_rows.h"
#include "platform/db/database.h"
#include "platform/text/money.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace vendrana {

namespace db = platform::db;
using platform::Money;

namespace {

// The goods a row books: article number, VAT code and position kind. The ordering lets it key a
// std::map, so differences are booked sorted by these three texts.
struct GoodsKey {
    QString artNr, mwst, art;
    friend bool operator<(const GoodsKey& a, const GoodsKey& b)
    {
        return std::tie(a.artNr, a.mwst, a.art) < std::tie(b.artNr, b.mwst, b.art);
    }
};

// Quantity, net total, VAT amount and gross amount; IsZero marks a difference that needs no row.
struct Goods {
    Money menge, gesamt, vat, brutto;
    bool IsZero() const { return menge.IsZero() && gesamt.IsZero() && vat.IsZero() && brutto.IsZero(); }
};

// A stored figure that reads as none counts as zero.
Money Figure(const QString& text)
{
    const Money value = Money::ReadStored(text);
    return value.IsValid() ? value : Money();
}

// Reads the four figures from consecutive columns starting at `first`, in the order Menge, Gesamt,
// Mwst_Betrag, Brutto.
Goods GoodsOf(const db::Query& q, int first)
{
    return {Figure(q.ColumnText(first)), Figure(q.ColumnText(first + 1)), Figure(q.ColumnText(first + 2)),
            Figure(q.ColumnText(first + 3))};
}

// Adds `g` times `sign` field by field; with -1 it subtracts the booked rows from the positions.
void Add(Goods& to, const Goods& g, std::int64_t sign)
{
    to.menge += g.menge * sign;
    to.gesamt += g.gesamt * sign;
    to.vat += g.vat * sign;
    to.brutto += g.brutto * sign;
}

// A goods row already booked for the sale, with its rowid so `book` can update it.
struct BookedRow {
    QString rowid;
    GoodsKey key;
    QString datum, user;
    Goods goods;
    qint64 receipts = 0;
};

} // namespace

bool BookSaleGoods(const QString& number, const QString& datum, const QString& user, int connection)
{
    bool ok = true;
    // Whether the head is stored and paid. A deleted or unpaid sale counts no positions, so its
    // difference takes back everything booked for it.
    const bool counts = db::QueryValue(connection,
                                       QStringLiteral("SELECT count(*) FROM Barverkauf_Head WHERE BelegNr = ? AND ")
                                           + CashSalePaidSql(),
                                       {number}, QString(), &ok)
                            .toLongLong()
                        > 0;
    if (!ok)
        return false;
    std::map<GoodsKey, Goods> change;
    if (counts) {
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT coalesce(ArtNr, ''), coalesce(Mwst, ''), %1, Menge, Gesamt, Mwst_Betrag, Brutto "
                           "FROM Barverkauf_Pos WHERE BelegNr = ? ORDER BY rowid")
                .arg(PositionKindSql(QStringLiteral("Artikelbezeichnung"))),
            {number});
        while (q.NextRow())
            Add(change[{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)}], GoodsOf(q, 3), 1);
        if (!q.ok())
            return false;
    }
    std::vector<BookedRow> booked;
    // Receipts still to book: 1 for a counted sale, less the Belege already booked. A sale paid
    // once and later deleted gives 0 - 1 = -1.
    qint64 receipts = counts ? 1 : 0;
    {
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT rowid, coalesce(ArtNr, ''), coalesce(Mwst, ''), coalesce(Art, ''), Menge, Gesamt, "
                           "Mwst_Betrag, Brutto, Datum, Benutzer, Belege FROM %1 WHERE BelegNr = ? ORDER BY rowid")
                .arg(SaleGoodsTable),
            {number});
        while (q.NextRow()) {
            BookedRow row{q.ColumnText(0), {q.ColumnText(1), q.ColumnText(2), q.ColumnText(3)}, q.ColumnText(8),
                          q.ColumnText(9), GoodsOf(q, 4), q.ColumnText(10).toLongLong()};
            receipts -= row.receipts;
            // Receipt-only rows hold zero figures and only count the receipt, so they stay out of
            // the goods difference.
            if (row.key.art != SaleGoodsReceiptOnly)
                Add(change[row.key], row.goods, -1);
            booked.push_back(std::move(row));
        }
        if (!q.ok())
            return false;
    }
    // Each difference into the last row of the same goods booked that day
    // by that user, else into a row of its own; the receipt's count with the
    // first of them.
    const auto book = [&](const GoodsKey& key, const Goods& goods) {
        // Only the first difference booked carries the receipt count; later calls carry 0.
        const qint64 count = receipts;
        receipts = 0;
        // Walks back to the newest row of the same goods. If that row is of this day and user it
        // takes the sum; otherwise a new row is inserted, so a past day's row stays as booked.
        for (auto row = booked.rbegin(); row != booked.rend(); ++row) {
            if (row->key.artNr != key.artNr || row->key.mwst != key.mwst || row->key.art != key.art)
                continue;
            if (row->datum.trimmed() != datum.trimmed() || row->user != user)
                break;
            Goods sum = row->goods;
            Add(sum, goods, 1);
            return db::ExecuteUpdate(connection,
                                     QStringLiteral("UPDATE %1 SET Menge = ?, Gesamt = ?, Mwst_Betrag = ?, Brutto = ?, "
                                                    "Belege = ? WHERE rowid = ?")
                                         .arg(SaleGoodsTable),
                                     {sum.menge.ToPlainText(), sum.gesamt.ToPlainText(), sum.vat.ToPlainText(),
                                      sum.brutto.ToPlainText(), QString::number(row->receipts + count), row->rowid});
        }
        return db::ExecuteUpdate(connection,
                                 QStringLiteral("INSERT INTO %1 (BelegNr, Datum, ArtNr, Mwst, Art, Menge, Gesamt, "
                                                "Mwst_Betrag, Brutto, Benutzer, Belege) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(SaleGoodsTable),
                                 {number, datum, key.artNr, key.mwst, key.art, goods.menge.ToPlainText(),
                                  goods.gesamt.ToPlainText(), goods.vat.ToPlainText(), goods.brutto.ToPlainText(), user,
                                  QString::number(count)});
    };
    // Example: 3 of an article in the positions against 2 booked gives a difference of 1, added to
    // today's row or booked as a new row of 1.
    for (const auto& [key, goods] : change)
        if (!goods.IsZero() && !book(key, goods))
            return false;
    // A receipt count left over when no goods changed, as for a paid sale without positions, goes
    // into a receipt-only row with zero figures.
    if (receipts != 0 && !book({QString(), QString(), SaleGoodsReceiptOnly}, Goods{}))
        return false;
    return true;
}

} // namespace vendrana
