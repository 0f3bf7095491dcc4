/*
 * Runs the list printouts' SELECT statements and collects every row as a list of column texts
 * before returning. Each public reader only builds its SQL, passing values as bound parameters,
 * and hands it to the shared ReadRows. Table and column names come from literals or from the
 * kind's DocumentKindInfo. When the query's outcome is a failure, the rows read so far are
 * dropped, so a caller gets either the full result or no rows with the error. ReadSalespersons
 * filters its rows in C++ after the read.
 */
#include "app/reports/lists/list_print_store.h"

#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

namespace vendrana::reports::lists {

namespace db = platform::db;

namespace {

// Steps the query row by row and copies each column's text in column order. TakeOutcome is then
// given the query and the result; when it returns false the partial rows are cleared, so a
// printout never works from a half-read list.
RowsRead ReadRows(int connection, const QString& sql, const QStringList& params = {})
{
    RowsRead read;
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow()) {
        const int columns = q.ColumnCount();
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(q.ColumnText(c));
        read.rows.push_back(std::move(row));
    }
    if (!db::TakeOutcome(q, read))
        read.rows.clear();
    return read;
}

} // namespace

RowsRead ReadStockValuationRows(int connection)
{
    return ReadRows(connection, QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, Lagerstand, EK FROM Artikel "
                                               "ORDER BY Artikelnummer"));
}

RowsRead ReadBillOfMaterialsRows(int connection, const QString& setArticle)
{
    return ReadRows(connection,
                    QStringLiteral("SELECT Stueckliste.ArtNr, Stueckliste.Menge, Artikel.Artikelbezeichnung, Artikel.EK, "
                                   "Artikel.VK FROM Stueckliste JOIN Artikel ON Stueckliste.ArtNr = Artikel.Artikelnummer "
                                   "WHERE Stueckliste.Setartikel = ? ORDER BY Stueckliste.rowid"),
                    {setArticle});
}

// The partner column and head table come from the kind's info, so one query shape serves every
// document kind.
RowsRead ReadDocumentHeads(int connection, DocumentKind kind, const std::optional<QString>& project)
{
    const DocumentKindInfo& info = KindInfo(kind);
    QString sql = QStringLiteral("SELECT BelegNr, Datum, ") + info.PartnerColumn() +
                  QStringLiteral(", Adresse, Betrag, Inklusive FROM ") + info.HeadTable();
    QStringList params;
    // Only with a project is a filter added; its text is bound as a parameter, never spliced into
    // the SQL.
    if (project) {
        sql += QStringLiteral(" WHERE Projekt = ?");
        params.append(*project);
    }
    // A journal lists its documents by date and number (a number made anew
    // stands where its date puts it, not at the end of the table).
    return ReadRows(connection,
                    sql + QStringLiteral(" ORDER BY ") + db::DayKeySql(QStringLiteral("Datum")) + QStringLiteral(", ")
                        + db::IntegerKeySql(QStringLiteral("BelegNr")) + QStringLiteral(", BelegNr, rowid"),
                    params);
}

RowsRead ReadArticleListRows(int connection, const std::optional<QString>& productGroup)
{
    QString sql = QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, EK, VK, Lagerstand, Mindestbestand FROM Artikel");
    QStringList params;
    if (productGroup) {
        // The product group is matched through SameKeySql on ArtWG, with the group bound as the
        // one parameter.
        sql += QStringLiteral(" WHERE ") + db::SameKeySql(QStringLiteral("ArtWG"));
        params.append(*productGroup);
    }
    return ReadRows(connection, sql + QStringLiteral(" ORDER BY Artikelnummer"), params);
}

RowsRead ReadAddressListRows(int connection, bool customers)
{
    // Suppliers select an empty literal as the thirteenth column, so both branches yield the same
    // columns and row.value(12) is always the salesperson column.
    const QString sql =
        customers ? QStringLiteral("SELECT Kundennummer, Name1, Name2, Strasse, Land, PLZ, Ort, Ansprechpartner, Tel, Fax, "
                                   "Mail, Web, Vertreter FROM Kunden")
                  : QStringLiteral("SELECT LiefNr, Name1, Name2, Strasse, Land, PLZ, Ort, Ansprechpartner, Tel, Fax, "
                                   "Mail, Web, '' FROM Lieferanten");
    // Ordered by NameOrderSql of Name1, with rowid breaking ties between equal names.
    return ReadRows(connection, sql + QStringLiteral(" ORDER BY ") + db::NameOrderSql(QStringLiteral("Name1"))
                                    + QStringLiteral(", rowid"));
}

RowsRead ReadProductGroups(int connection)
{
    return ReadRows(connection, QStringLiteral("SELECT WG FROM Warengruppen"));
}

RowsRead ReadSalespersons(int connection)
{
    // Keeps only rows whose VK is exactly "1" and reduces each to a one-column row holding the
    // name, so the dialog reads value(0) as it does for product groups. On a failed read the rows
    // are already empty and the error stays in the result.
    RowsRead read = ReadRows(connection, QStringLiteral("SELECT Name, VK FROM Benutzer"));
    std::vector<QStringList> names;
    for (const QStringList& row : read.rows)
        if (row.value(1) == QStringLiteral("1"))
            names.push_back({row.value(0)});
    read.rows = std::move(names);
    return read;
}

} // namespace vendrana::reports::lists
