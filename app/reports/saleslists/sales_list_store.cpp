#include "app/reports/saleslists/sales_list_store.h"

#include "platform/db/database.h"

namespace vendrana::reports {

namespace db = platform::db;

namespace {
QString PositionTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Pos") : QStringLiteral("Barverkauf_Pos");
}

QString HeadTable(int source)
{
    return source == 0 ? QStringLiteral("Rechnung_Head") : QStringLiteral("Barverkauf_Head");
}

// The address lines of a supplier row: name lines, street, postcode and
// town; empty lines are left out.
QString SupplierAddress(const QString& name1, const QString& name2, const QString& street, const QString& postcode,
                        const QString& town)
{
    QStringList lines;
    for (const QString& line : {name1, name2, street, (postcode + QLatin1Char(' ') + town).trimmed()})
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines.join(QStringLiteral("\r\n"));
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
    const auto read = [&](const QString& columns, const QString& rest,
                          const std::function<void(const db::Query&)>& row) {
        return ReadEachRow(QStringLiteral("SELECT ") + columns + rest, {}, row);
    };
    switch (member) {
    case SalesListMember::Article:
        // The key of the delivery-charge position is made empty by the rule,
        // so the position number comes along in column 6.
        return read(QStringLiteral("p.ArtNr, h.Datum, p.Menge, p.Gesamt, p.EK, p.Artikelbezeichnung, p.PosNr"),
                    positions + QStringLiteral(" ORDER BY p.ArtNr, p.rowid"), [&](const db::Query& q) {
                        SalesSourceRow row = RowOf(q);
                        row.key = ArticleKeyOfPosition(row.key, q.ColumnText(6));
                        sink(row, true);
                    });
    case SalesListMember::ProductGroup:
        return read(QStringLiteral("a.ArtWG, h.Datum, p.Menge, p.Gesamt, p.EK, ''"),
                    positions + QStringLiteral(" JOIN Artikel a ON a.Artikelnummer = p.ArtNr"), deliver);
    case SalesListMember::User:
        return read(QStringLiteral("h.Benutzer, h.Datum, p.Menge, p.Gesamt, p.EK, ''"), positions, deliver);
    case SalesListMember::Customer:
        return read(QStringLiteral("h.Kundennummer, h.Datum, p.Menge, p.Gesamt, p.EK, h.Adresse"), positions, deliver);
    case SalesListMember::Supplier:
        if (source == 0)
            return read(QStringLiteral("h.LiefNr, h.Datum, '', p.Gesamt, '', h.Adresse"),
                        QStringLiteral(" FROM ER_Pos p JOIN ER_Head h ON h.BelegNr = p.BelegNr"), deliver);
        // A goods receipt names its supplier by the supplier row it joins.
        return read(QStringLiteral("w.LiefNr, w.Datum, '', w.Gesamt, '', l.Name1, l.Name2, l.Strasse, l.PLZ, l.Ort"),
                    QStringLiteral(" FROM Wareneingang w JOIN Lieferanten l ON l.LiefNr = w.LiefNr"),
                    [&](const db::Query& q) {
                        SalesSourceRow row = RowOf(q);
                        row.description = SupplierAddress(q.ColumnText(5), q.ColumnText(6), q.ColumnText(7),
                                                          q.ColumnText(8), q.ColumnText(9));
                        sink(row, false);
                    });
    }
    return {};
}

StockJournals ReadStockJournals(const QSet<QString>& articleNos)
{
    StockJournals journals;
    journals.outcome.ok = true; // no article asks for its journal: nothing to read
    if (articleNos.isEmpty())
        return journals;
    journals.outcome = ReadEachRow(
        QStringLiteral("SELECT l.ArtNr, l.rowid, l.Datum, l.Zugang, l.Abgang, l.Lagerstand_A, a.EK FROM Lager l "
                       "JOIN Artikel a ON a.Artikelnummer = l.ArtNr ORDER BY l.rowid"),
        {}, [&](const db::Query& q) {
            const QString articleNo = q.ColumnText(0);
            if (!articleNos.contains(articleNo))
                return;
            ArticleJournal& journal = journals.articles[articleNo];
            journal.rows.push_back(
                {q.ColumnText(1).toLongLong(), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4), q.ColumnText(5)});
            journal.purchasePrice = q.ColumnText(6);
        });
    return journals;
}

} // namespace vendrana::reports
