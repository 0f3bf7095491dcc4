#include "app/masterdata/stock/stock_store.h"

#include "platform/db/database.h"

namespace vendrana::stock {

namespace db = platform::db;

namespace {
template <typename R>
R Failed(R result, int connection, const QString& sql = {})
{
    result.ok = false;
    result.error = db::LastDatabaseError(connection);
    result.sql = sql;
    return result;
}

template <typename R>
R FailedQuery(R result, const db::Query& q, const QString& sql)
{
    result.ok = false;
    result.error = q.error();
    result.sql = sql;
    return result;
}

bool InRange(const QString& datum, const QDate& from, const QDate& to)
{
    const QDate d = ReadJournalDate(datum);
    return d.isValid() && (!from.isValid() || d >= from) && (!to.isValid() || d <= to);
}

JournalRow JournalOf(const db::Query& q)
{
    return {q.ColumnText(QStringLiteral("ArtNr")),         q.ColumnText(QStringLiteral("Datum")),
            q.ColumnText(QStringLiteral("Zugang")),        q.ColumnText(QStringLiteral("Abgang")),
            q.ColumnText(QStringLiteral("Buchungstext")),  q.ColumnText(QStringLiteral("Lagerstand_A")),
            q.ColumnText(QStringLiteral("Lagerplatz_UL")), q.ColumnText(QStringLiteral("Lagerstand_UL"))};
}

const QString kPositionColumns = QStringLiteral(
    "p.BelegNr, p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Liefermenge, p.Preis, p.Rabatt, p.Rabatt2, "
    "p.Mwst, p.ME, p.Unterlager");

OrderPositionsRead ReadPositions(const QString& sql, const QString& key, int connection)
{
    OrderPositionsRead result;
    db::Query q = db::QueryDatabase(connection, sql, {key});
    while (q.NextRow()) {
        OrderPosition p;
        p.order = q.ColumnText(0);
        p.posNr = q.ColumnText(1);
        p.article = q.ColumnText(2);
        p.description = q.ColumnText(3);
        p.quantity = q.ColumnText(4);
        p.delivered = q.ColumnText(5);
        p.price = q.ColumnText(6);
        p.discount1 = q.ColumnText(7);
        p.discount2 = q.ColumnText(8);
        p.vatRate = q.ColumnText(9);
        p.unit = q.ColumnText(10);
        p.place = q.ColumnText(11);
        result.positions.push_back(std::move(p));
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

TextsRead ReadTexts(const QString& sql, const QStringList& params, int connection)
{
    TextsRead result;
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        result.values << q.ColumnText(0);
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}
} // namespace

QStringList PlacesRead::Names() const
{
    QStringList names;
    for (const PlaceStock& p : places)
        names << p.place;
    return names;
}

PlacesRead ReadArticlePlaces(const QString& article, int connection)
{
    PlacesRead result;
    const QString sql = QStringLiteral(
        "SELECT Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? ORDER BY rowid");
    db::Query q = db::QueryDatabase(connection, sql, {article});
    while (q.NextRow())
        result.places.push_back({article, q.ColumnText(0), q.ColumnText(1)});
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

JournalRead ReadArticleJournal(const QString& article, const QDate& from, const QDate& to, int connection)
{
    JournalRead result;
    const QString sql = QStringLiteral("SELECT * FROM Lager WHERE ArtNr = ? ORDER BY rowid");
    db::Query q = db::QueryDatabase(connection, sql, {article});
    while (q.NextRow()) {
        JournalRow row = JournalOf(q);
        if (InRange(row.Datum, from, to))
            result.rows.push_back(std::move(row));
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

StoreResult UpdateArticleFigure(const QString& article, ArticleFigure figure, const QString& value, int connection)
{
    StoreResult result;
    result.sql = figure == ArticleFigure::Reserved
                     ? QStringLiteral("UPDATE Artikel SET Reserviert = ? WHERE Artikelnummer = ?")
                     : QStringLiteral("UPDATE Artikel SET Bestellt = ? WHERE Artikelnummer = ?");
    if (db::ExecuteUpdateOfOneRow(connection, result.sql, {value, article}) != db::RowUpdate::Changed) {
        result.ok = false;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

TransferResult TransferStock(const QString& article, const QString& source, const QString& target, double quantity,
                             int qtyDecimals, int connection)
{
    TransferResult result;
    const QString q = QString::number(quantity, 'g', 17);
    const QString decimals = QString::number(qtyDecimals);
    // The arithmetic runs inside the statement on the value stored now, so a
    // change made meanwhile at another workstation is never overwritten.
    const QString move = QStringLiteral(
        "UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), "
        "CAST(replace(COALESCE(Lagerstand_U, ''), ',', '.') AS REAL) + CAST(? AS REAL)) "
        "WHERE Artikelnummer = ? AND Lagerbezeichnung = ?");
    const QString create = QStringLiteral(
        "INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
        "VALUES (?, ?, printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)))");
    const bool committed = db::RunInTransaction(connection, [&] {
        result.sql = move;
        const db::RowUpdate from =
            db::ExecuteUpdateOfOneRow(connection, move, {decimals, QStringLiteral("-") + q, article, source});
        if (from == db::RowUpdate::NoRowChanged) {
            result.outcome = TransferOutcome::SourceMissing;
            return false;
        }
        if (from == db::RowUpdate::Failed) {
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        const db::RowUpdate to = db::ExecuteUpdateOfOneRow(connection, move, {decimals, q, article, target});
        if (to == db::RowUpdate::Failed) {
            result.targetFailed = true;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        if (to == db::RowUpdate::NoRowChanged) {
            result.sql = create;
            if (!db::ExecuteUpdate(connection, create, {target, article, decimals, q})) {
                result.targetFailed = true;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            result.targetCreated = true;
        }
        return true;
    });
    if (committed) {
        result.outcome = TransferOutcome::Moved;
        return result;
    }
    result.ok = false;
    if (result.outcome != TransferOutcome::SourceMissing) {
        result.outcome = TransferOutcome::Failed;
        if (result.error.isEmpty())
            result.error = db::LastDatabaseError(connection);
    }
    return result;
}

TextsRead ReadProductGroups(int connection)
{
    return ReadTexts(QStringLiteral("SELECT WG FROM Warengruppen ORDER BY rowid"), {}, connection);
}

CountArticlesRead ReadCountArticles(const QString& group, int connection)
{
    CountArticlesRead result;
    const QString columns =
        QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, Lagerplatz, Lagerstand, EK, Mindestbestand FROM Artikel");
    const QString sql = group.isEmpty() ? columns + QStringLiteral(" ORDER BY Artikelnummer")
                                        : columns + QStringLiteral(" WHERE ArtWG = ? ORDER BY Artikelnummer");
    db::Query q = db::QueryDatabase(connection, sql, group.isEmpty() ? QStringList{} : QStringList{group});
    while (q.NextRow())
        result.articles.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3),
                                   q.ColumnText(4), q.ColumnText(5)});
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

PlaceStocksRead ReadAllPlaces(int connection)
{
    PlaceStocksRead result;
    const QString sql =
        QStringLiteral("SELECT Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid");
    db::Query q = db::QueryDatabase(connection, sql);
    while (q.NextRow())
        result.places.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

CountListRead ReadCountList(int connection)
{
    CountListRead result;
    const QString sql = QStringLiteral("SELECT ArtNr, Artikelbezeichnung, Lagerplatz_I, Sollbestand, Inventurbestand, "
                                       "Differenz, Wert FROM Zaehlliste ORDER BY rowid");
    db::Query q = db::QueryDatabase(connection, sql);
    while (q.NextRow())
        result.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                               q.ColumnText(5), q.ColumnText(6)});
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

CountListResult ReplaceCountList(const std::vector<CountRow>& rows, const std::function<bool(int)>& progress,
                                 int connection)
{
    CountListResult result;
    const QString remove = QStringLiteral("DELETE FROM Zaehlliste");
    const QString insert = QStringLiteral(
        "INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) VALUES (?, ?, ?, ?, ?)");
    bool cancelled = false;
    const bool committed = db::RunInTransaction(connection, [&] {
        result.sql = remove;
        if (!db::ExecuteUpdate(connection, remove))
            return false;
        result.sql = insert;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (progress && !progress(static_cast<int>(i))) {
                cancelled = true;
                return false;
            }
            const CountRow& r = rows[i];
            if (!db::ExecuteUpdate(connection, insert, {r.article, r.description, r.target, r.value, r.place}))
                return false;
        }
        return true;
    });
    if (committed) {
        result.outcome = CountListWrite::Written;
        return result;
    }
    result.ok = false;
    result.outcome = cancelled ? CountListWrite::Cancelled : CountListWrite::Failed;
    if (!cancelled)
        result.error = db::LastDatabaseError(connection);
    return result;
}

StoreResult StoreCount(const QString& article, const QString& place, const QString& counted,
                       const QString& difference, int connection)
{
    StoreResult result;
    result.sql = QStringLiteral("UPDATE Zaehlliste SET Inventurbestand = ?, Differenz = ? "
                                "WHERE ArtNr = ? AND COALESCE(Lagerplatz_I, '') = ?");
    if (db::ExecuteUpdateOfOneRow(connection, result.sql, {counted, difference, article, place})
        != db::RowUpdate::Changed) {
        result.ok = false;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

OrderPositionsRead ReadSupplierOrderPositions(const QString& supplier, int connection)
{
    const QString sql = QStringLiteral("SELECT ") + kPositionColumns
                        + QStringLiteral(" FROM Bestellung_Head h JOIN Bestellung_Pos p ON p.BelegNr = h.BelegNr "
                                         "WHERE h.LiefNr = ? ORDER BY h.rowid, p.rowid");
    return ReadPositions(sql, supplier, connection);
}

OrderPositionsRead ReadOrderPositions(const QString& order, int connection)
{
    const QString sql = QStringLiteral("SELECT ") + kPositionColumns
                        + QStringLiteral(" FROM Bestellung_Pos p WHERE p.BelegNr = ? "
                                         "ORDER BY CAST(p.PosNr AS INTEGER), p.rowid");
    return ReadPositions(sql, order, connection);
}

OrderHeadRead ReadOrderHead(const QString& order, int connection)
{
    OrderHeadRead result;
    const QString sql = QStringLiteral("SELECT LiefNr, Adresse, Status FROM Bestellung_Head WHERE BelegNr = ? LIMIT 1");
    db::Query q = db::QueryDatabase(connection, sql, {order});
    if (q.NextRow()) {
        result.found = true;
        result.LiefNr = q.ColumnText(0);
        result.Adresse = q.ColumnText(1);
        result.Status = q.ColumnText(2);
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

TextsRead ReadOpenIncomingInvoices(const QString& supplier, int connection)
{
    return ReadTexts(QStringLiteral("SELECT BelegNr FROM ER_Head WHERE LiefNr = ? AND Status = 'offen' ORDER BY rowid"),
                     {supplier}, connection);
}

JournalPrintRead ReadJournalForPrint(const QString& article, const QDate& from, const QDate& to, int connection)
{
    JournalPrintRead result;
    const QString base = QStringLiteral("SELECT l.*, a.Artikelbezeichnung AS Beschreibung FROM Lager l "
                                        "JOIN Artikel a ON a.Artikelnummer = l.ArtNr");
    const QString sql = article.isEmpty() ? base + QStringLiteral(" ORDER BY l.ArtNr, l.rowid")
                                          : base + QStringLiteral(" WHERE l.ArtNr = ? ORDER BY l.rowid");
    db::Query q = db::QueryDatabase(connection, sql, article.isEmpty() ? QStringList{} : QStringList{article});
    while (q.NextRow()) {
        JournalPrintRow row{JournalOf(q), q.ColumnText(QStringLiteral("Beschreibung"))};
        if (InRange(row.journal.Datum, from, to))
            result.rows.push_back(std::move(row));
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

OutstandingOrdersRead ReadOutstandingOrders(const QString& supplier, int connection)
{
    OutstandingOrdersRead result;
    QString sql = QStringLiteral(
        "SELECT h.LiefNr, h.Adresse, h.BelegNr, h.Datum, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Liefermenge "
        "FROM Bestellung_Head h JOIN Bestellung_Pos p ON p.BelegNr = h.BelegNr "
        "WHERE h.Status IN ('offen', 'teilgeliefert')");
    QStringList params;
    if (!supplier.isEmpty()) {
        sql += QStringLiteral(" AND h.LiefNr = ?");
        params << supplier.toUpper();
    }
    sql += QStringLiteral(" ORDER BY h.LiefNr, CAST(h.BelegNr AS INTEGER), h.BelegNr, CAST(p.PosNr AS INTEGER), "
                          "p.PosNr, p.rowid");
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        result.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                               q.ColumnText(5), q.ColumnText(6), q.ColumnText(7)});
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

ProposalRead ReadProposalArticles(bool bySupplier, const QString& supplier, int connection)
{
    ProposalRead result;
    QString sql;
    QStringList params;
    if (!bySupplier) {
        sql = QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, Lagerstand, Mindestbestand, Bestellt, Reserviert, "
                             "Lieferant, '', '', '', '', '' FROM Artikel ORDER BY Artikelnummer");
    } else {
        sql = QStringLiteral("SELECT a.Artikelnummer, a.Artikelbezeichnung, a.Lagerstand, a.Mindestbestand, a.Bestellt, "
                             "a.Reserviert, a.Lieferant, l.Name1, l.Name2, l.Land, l.PLZ, l.Ort FROM Artikel a "
                             "JOIN Lieferanten l ON l.LiefNr = a.Lieferant");
        if (!supplier.isEmpty()) {
            sql += QStringLiteral(" WHERE a.Lieferant = ?");
            params << supplier.toUpper();
        }
        sql += QStringLiteral(" ORDER BY a.Lieferant, a.Artikelnummer");
    }
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow()) {
        ProposalArticle a;
        a.number = q.ColumnText(0);
        a.description = q.ColumnText(1);
        a.stock = q.ColumnText(2);
        a.minimum = q.ColumnText(3);
        a.ordered = q.ColumnText(4);
        a.reserved = q.ColumnText(5);
        a.supplier = q.ColumnText(6);
        a.supplierLine = q.ColumnText(7) + QStringLiteral(" | ") + q.ColumnText(8) + QStringLiteral(" | ") + q.ColumnText(9)
                         + QLatin1Char('-') + q.ColumnText(10) + QLatin1Char(' ') + q.ColumnText(11);
        result.articles.push_back(std::move(a));
    }
    if (!q.ok())
        return FailedQuery(result, q, sql);
    return result;
}

} // namespace vendrana::stock
