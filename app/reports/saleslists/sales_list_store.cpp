#include "app/reports/saleslists/sales_list_store.h"

#include "platform/db/database.h"

namespace vendrana::reports {

namespace db = platform::db;

namespace {
constexpr int kDb = 0;

ReadOutcome ReadRows(const QString& sql, const db::Params& params, const std::function<void(const db::Query&)>& row)
{
    ReadOutcome outcome;
    outcome.sql = sql;
    db::Query q = db::QueryDatabase(kDb, sql, params);
    while (q.NextRow())
        row(q);
    if (!q.ok()) {
        outcome.ok = false;
        outcome.error = q.error();
    }
    return outcome;
}

QString PositionTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Pos") : QStringLiteral("Barverkauf_Pos");
}

QString HeadTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Head") : QStringLiteral("Barverkauf_Head");
}

// Columns 0..5: key, date, quantity, total, purchase price, description.
SalesSourceRow RowOf(const db::Query& q)
{
    return {q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4), q.ColumnText(5)};
}
} // namespace

QStringList SalesListCountTables(SalesListMember member)
{
    if (member == SalesListMember::Supplier)
        return {QStringLiteral("ER_Head"), QStringLiteral("Wareneingang"), QStringLiteral("ER_Pos")};
    return {QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"), QStringLiteral("Rechnung_Pos"),
            QStringLiteral("Barverkauf_Pos")};
}

ReadOutcome ReadSalesListSource(SalesListMember member, int source, const SalesRowSink& sink)
{
    const auto deliver = [&](const db::Query& q) { sink(RowOf(q), true); };
    const QString positions =
        QStringLiteral(" FROM %1 p JOIN %2 h ON h.BelegNr = p.BelegNr").arg(PositionTable(source), HeadTable(source));
    switch (member) {
    case SalesListMember::Article:
        // The key of the delivery-charge position is made empty by the rule,
        // so the position number comes along in column 6.
        return ReadRows(QStringLiteral("SELECT p.ArtNr, h.Datum, p.Menge, p.Gesamt, p.EK, p.Artikelbezeichnung, p.PosNr")
                            + positions + QStringLiteral(" ORDER BY p.ArtNr, p.rowid"),
                        {}, [&](const db::Query& q) {
                            SalesSourceRow row = RowOf(q);
                            row.key = ArticleKeyOfPosition(row.key, q.ColumnText(6));
                            sink(row, true);
                        });
    case SalesListMember::ProductGroup:
        return ReadRows(QStringLiteral("SELECT a.ArtWG, h.Datum, p.Menge, p.Gesamt, p.EK, ''") + positions
                            + QStringLiteral(" JOIN Artikel a ON a.Artikelnummer = p.ArtNr"),
                        {}, deliver);
    case SalesListMember::User:
        return ReadRows(QStringLiteral("SELECT h.Benutzer, h.Datum, p.Menge, p.Gesamt, p.EK, ''") + positions, {},
                        deliver);
    case SalesListMember::Customer:
        return ReadRows(QStringLiteral("SELECT h.Kundennummer, h.Datum, p.Menge, p.Gesamt, p.EK, h.Adresse") + positions,
                        {}, deliver);
    case SalesListMember::Supplier:
        if (source == 0)
            return ReadRows(QStringLiteral("SELECT h.LiefNr, h.Datum, '', p.Gesamt, '', h.Adresse FROM ER_Pos p "
                                           "JOIN ER_Head h ON h.BelegNr = p.BelegNr"),
                            {}, deliver);
        return ReadRows(QStringLiteral("SELECT w.LiefNr, w.Datum, '', w.Gesamt, '', '' FROM Wareneingang w "
                                       "JOIN Lieferanten l ON l.LiefNr = w.LiefNr"),
                        {}, [&](const db::Query& q) { sink(RowOf(q), false); });
    }
    return {};
}

StockJournal ReadStockJournal(const QString& articleNo)
{
    StockJournal journal;
    journal.outcome = ReadRows(
        QStringLiteral("SELECT l.rowid, l.Datum, l.Zugang, l.Abgang, l.Lagerstand_A, a.EK FROM Lager l "
                       "JOIN Artikel a ON a.Artikelnummer = l.ArtNr WHERE l.ArtNr = ? ORDER BY l.rowid"),
        {articleNo}, [&](const db::Query& q) {
            journal.rows.push_back(
                {q.ColumnText(0).toLongLong(), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4)});
            journal.purchasePrice = q.ColumnText(5);
        });
    return journal;
}

} // namespace vendrana::reports
