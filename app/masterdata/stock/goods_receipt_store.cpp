#include "app/masterdata/stock/goods_receipt_store.h"

#include "platform/db/database.h"
#include "platform/db/reads.h"

namespace vendrana::stock {

namespace db = platform::db;

namespace {

template <typename R>
R Failed(R result, const QString& sql, int connection)
{
    result.ok = false;
    result.sql = sql;
    result.error = db::LastDatabaseError(connection);
    if (result.error.isEmpty())
        result.error = QString::fromLatin1(db::kNoRowChanged);
    return result;
}

// The result of the write `sql`, which went through when `written`.
StoreResult Written(bool written, const QString& sql, int connection)
{
    StoreResult result;
    result.sql = sql;
    if (!written)
        return Failed(result, sql, connection);
    result.ok = true;
    return result;
}

StoreResult Write(const QString& sql, const QStringList& params, int connection)
{
    return Written(db::ExecuteUpdate(connection, sql, params), sql, connection);
}

// A write addressed to one row that must exist.
StoreResult WriteOne(const QString& sql, const QStringList& params, int connection)
{
    return Written(db::ExecuteUpdateOfOneRow(connection, sql, params) == db::RowUpdate::Changed, sql, connection);
}

// An order position's quantities, its article and its order head's change mark.
const QString kQuantityColumns = QStringLiteral(
    "SELECT rowid, PosNr, Menge, Liefermenge, ArtNr, (SELECT o.Aenderung FROM Bestellung_Head o WHERE o.BelegNr = "
    "Bestellung_Pos.BelegNr LIMIT 1), Lager");

OrderQuantitiesRead ReadQuantities(const QString& sql, const QStringList& params, int connection)
{
    OrderQuantitiesRead result;
    result.sql = sql;
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        result.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                               q.ColumnText(5), q.ColumnText(6)});
    db::TakeOutcome(q, result);
    return result;
}

// The first column of the one row `sql` finds for `key`: its value and
// whether there is such a row; a failed read fails the result with the
// database's reason (never taken as an empty value or a missing row).
ArticleTextRead ReadOneText(const QString& sql, const QString& key, int connection)
{
    ArticleTextRead result;
    result.sql = sql;
    db::Query q = db::QueryDatabase(connection, sql, {key});
    if (q.NextRow()) {
        result.found = true;
        result.value = q.ColumnText(0);
    }
    db::TakeOutcome(q, result);
    return result;
}

} // namespace

ReceiptSupplierRead ReadReceiptSupplier(const QString& supplier, int connection)
{
    ReceiptSupplierRead result;
    result.sql = QStringLiteral("SELECT Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond FROM Lieferanten "
                                "WHERE LiefNr = ? LIMIT 1");
    db::Query q = db::QueryDatabase(connection, result.sql, {supplier});
    if (q.NextRow()) {
        result.found = true;
        result.Name1 = q.ColumnText(0);
        result.Name2 = q.ColumnText(1);
        result.Strasse = q.ColumnText(2);
        result.Land = q.ColumnText(3);
        result.PLZ = q.ColumnText(4);
        result.Ort = q.ColumnText(5);
        result.LKond = q.ColumnText(6);
        result.ZKond = q.ColumnText(7);
    }
    db::TakeOutcome(q, result);
    return result;
}

OrderQuantitiesRead ReadOrderPositionQuantities(const QString& order, const QString& posNr, int connection)
{
    // A purchase order set "erledigt" keeps what was really delivered; its
    // rest is no longer expected, so nothing of it is open for a receipt.
    return ReadQuantities(kQuantityColumns + QStringLiteral(" FROM Bestellung_Pos "
                                         "WHERE BelegNr = ? AND PosNr = ? AND NOT EXISTS (SELECT 1 FROM "
                                         "Bestellung_Head h WHERE h.BelegNr = Bestellung_Pos.BelegNr AND "
                                         "h.Status = 'erledigt') ORDER BY rowid"),
                          {order, posNr}, connection);
}

OrderQuantitiesRead ReadOrderQuantities(const QString& order, int connection)
{
    return ReadQuantities(kQuantityColumns + QStringLiteral(" FROM Bestellung_Pos "
                                         "WHERE BelegNr = ? ORDER BY rowid"),
                          {order}, connection);
}

StoreResult WriteDeliveredQuantity(const QString& rowid, const QString& liefermenge, int connection)
{
    return WriteOne(QStringLiteral("UPDATE Bestellung_Pos SET Liefermenge = ? WHERE rowid = CAST(? AS INTEGER)"),
                    {liefermenge, rowid}, connection);
}

StoreResult WriteOrderStatus(const QString& order, const QString& status, int connection)
{
    return Write(QStringLiteral("UPDATE Bestellung_Head SET Status = ? WHERE BelegNr = ?"), {status, order},
                 connection);
}

StoreResult InsertIncomingPosition(const IncomingPosition& p, int connection)
{
    // Liefermenge: what came against the purchase order, which the order
    // counts as received (DeliveredAgainstPurchaseOrder).
    return Write(QStringLiteral("INSERT INTO ER_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Lager, Preis, "
                                "Rabatt, Mwst, ME, Gesamt, Brutto, Mwst_Betrag, Rabatt2, Unterlager, Liefermenge) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.BelegNr, p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Menge, p.Preis, p.Rabatt, p.Mwst, p.ME,
                  p.Gesamt, p.Brutto, p.Mwst_Betrag, p.Rabatt2, p.Unterlager, p.Menge},
                 connection);
}

PositionAmountsRead ReadIncomingAmounts(const QString& number, int connection)
{
    PositionAmountsRead result;
    result.sql = QStringLiteral("SELECT Gesamt, Brutto FROM ER_Pos WHERE BelegNr = ?");
    db::Query q = db::QueryDatabase(connection, result.sql, {number});
    while (q.NextRow())
        result.amounts.emplace_back(q.ColumnText(0), q.ColumnText(1));
    db::TakeOutcome(q, result);
    return result;
}

StoreResult WriteIncomingTotals(const QString& number, const QString& betrag, const QString& inklusive,
                                int connection)
{
    return WriteOne(QStringLiteral("UPDATE ER_Head SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?"),
                    {betrag, inklusive, number}, connection);
}

ArticleTextRead ReadArticleMinimum(const QString& article, int connection)
{
    return ReadOneText(QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1"), article,
                       connection);
}

ArticleTextRead ReadArticlePurchasePrice(const QString& article, int connection)
{
    return ReadOneText(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = ? LIMIT 1"), article, connection);
}

ArticleTextRead ReadIncomingStatus(const QString& number, int connection)
{
    // One read of the head: its status and whether it is stored at all. On
    // its own (outside a booking's transaction) it runs in a read
    // transaction, whose failed BEGIN is reported as the read's failure.
    ArticleTextRead read;
    const db::ReadTransaction done = db::ReadInTransaction(connection, [&] {
        read = ReadOneText(QStringLiteral("SELECT Status FROM ER_Head WHERE BelegNr = ? LIMIT 1"), number, connection);
        return read.ok;
    });
    if (!done.began || !done.ok) {
        read.ok = false;
        read.found = false;
        if (read.error.isEmpty())
            read.error = done.error.isEmpty() ? db::LastDatabaseError(connection) : done.error;
    }
    return read;
}

StoreResult WriteArticleSupplier(const QString& article, const QString& supplier, int connection)
{
    return Write(QStringLiteral("UPDATE Artikel SET Lieferant = ? WHERE Artikelnummer = ? AND COALESCE(Lieferant, '') <> ?"),
                 {supplier, article, supplier}, connection);
}

StoreResult WriteArticlePurchasePrice(const QString& article, const QString& price, int connection)
{
    return Write(QStringLiteral("UPDATE Artikel SET EK = ? WHERE Artikelnummer = ?"), {price, article}, connection);
}

} // namespace vendrana::stock
