/*
 * Reads the stored texts a document print needs, each query run on the caller's connection with
 * its keys passed as parameters. The head and position reads take their table from the document
 * kind and walk every row with the number. The single-value reads go through FirstText, which
 * keeps only the first row. Each read carries its query's outcome next to what it found, taken
 * after the rows were walked.
 */
#include "app/documents/print/document_print_store.h"

#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

namespace vendrana::documents::print {

namespace db = platform::db;

namespace {

// Only the first column of the first row is taken. With no row, found stays false and text stays
// empty, so only found tells a missing row from a stored empty text.
PrintTextRead FirstText(int conn, const QString& sql, const db::Params& params = {})
{
    PrintTextRead read;
    db::Query q = db::QueryDatabase(conn, sql, params);
    if (q.NextRow()) {
        read.found = true;
        read.text = q.ColumnText(0);
    }
    db::TakeOutcome(q, read);
    return read;
}

}  // namespace

PrintHeadRead ReadPrintHead(int conn, DocumentKind kind, const QString& number)
{
    PrintHeadRead read;
    db::Query q = db::QueryDatabase(
        conn, QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ?").arg(KindInfo(kind).HeadTable()), {number});
    // This is a loop rather than a single step, so when several rows share the number, the last
    // row read is the one left in head.
    while (q.NextRow()) {
        read.found = true;
        StoredPrintHead& h = read.head;
        auto col = [&q](const char* name) { return q.ColumnText(QString::fromLatin1(name)); };
        // A head table that has a LiefNr column gives that column; any other head table gives
        // Kundennummer.
        h.PartnerNo = q.HasColumn(QStringLiteral("LiefNr")) ? col("LiefNr") : col("Kundennummer");
        h.Datum = col("Datum");
        h.LK = col("LK");
        h.ZK = col("ZK");
        h.Betrag = col("Betrag");
        h.Inklusive = col("Inklusive");
        h.Benutzer = col("Benutzer");
        h.Projekt = col("Projekt");
        h.Kopftext = col("Kopftext");
        h.Fusstext = col("Fusstext");
        h.Adresse = col("Adresse");
        h.Lieferadresse = col("Lieferadresse");
        h.Lieferschein = col("Lieferschein");
        h.Rechnung = col("Rechnung");
    }
    db::TakeOutcome(q, read);
    return read;
}

PrintPositionsRead ReadPrintPositions(int conn, DocumentKind kind, const QString& number)
{
    PrintPositionsRead read;
    db::Query q = db::QueryDatabase(
        conn, QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ?").arg(KindInfo(kind).PositionTable()), {number});
    while (q.NextRow()) {
        auto col = [&q](const char* name) { return q.ColumnText(QString::fromLatin1(name)); };
        // Columns are taken by name in the field order of StoredPrintPosition, so a new field
        // needs its column added at the same place.
        read.rows.push_back({col("PosNr"), col("ArtNr"), col("Menge"), col("Preis"), col("Rabatt"), col("Rabatt2"),
                             col("Gesamt"), col("Mwst_Betrag"), col("ME"), col("Bestellmenge"), col("Setartikel"),
                             col("EAN"), col("Mwst"), col("SN"), col("Artikelbezeichnung")});
    }
    db::TakeOutcome(q, read);
    return read;
}

PrintTextRead ReadPrintCurrency(int conn)
{
    return FirstText(conn, QStringLiteral("SELECT Waehrung FROM Einstellungen LIMIT 1"));
}

PrintTextRead ReadPartnerUid(int conn, PartnerKind partner, const QString& partnerNo)
{
    return FirstText(conn,
                     QStringLiteral("SELECT UID FROM %1 WHERE %2 = ?").arg(PartnerTable(partner), PartnerKeyColumn(partner)),
                     {partnerNo});
}

PrintTextRead ReadPaymentNetDays(int conn, const QString& zk)
{
    // Rows the key rule matches come back with exact matches first, because ZK <> ? sorts false
    // before true, and then by rowid. A row spelled exactly as zk therefore wins over one the key
    // rule only matches, even if it was stored later. The second zk feeds that ORDER BY
    // placeholder.
    return FirstText(conn, QStringLiteral("SELECT Nettotage FROM Zahlungskonditionen WHERE ") + db::SameKeySql(QStringLiteral("ZK"))
                                   + QStringLiteral(" ORDER BY ZK <> ?, rowid"),
                     {zk, zk});
}

PrintTextRead ReadSetComponentType(int conn, const QString& setArticle, const QString& article)
{
    return FirstText(conn, QStringLiteral("SELECT Typ FROM Stueckliste WHERE Setartikel = ? AND ArtNr = ?"),
                     {setArticle, article});
}

PrintTextRead ReadArticlePictureName(int conn, const QString& article)
{
    return FirstText(conn, QStringLiteral("SELECT Artikelbild FROM Artikel WHERE Artikelnummer = ?"), {article});
}

}  // namespace vendrana::documents::print
