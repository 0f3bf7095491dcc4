#include "setup/schema/schema_definition.h"

#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/base/list_sort_keys.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "platform/text/text.h"
#include "setup/schema/cash_row_kinds.h"

namespace setup::schema {

namespace {

using platform::S;

std::vector<TableDefinition> BuildTables()
{
    // Head and position tables look alike but differ in detail; every table
    // spells out its own columns so that its order can be checked at a glance.
    return {
        {S("Angebote_Head"), S("BelegNr"),
         {S("Datum"), S("Kundennummer"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"),
          S("Inklusive"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Benutzer"), S("Projekt")},
         S("Index_AN")},
        {S("Angebote_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("EK"), S("Brutto"), S("Mwst_Betrag"), S("Rabatt2"), S("Setartikel"),
          S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Artikel"), S("Artikelnummer"),
         {S("Artikelbezeichnung"), S("ArtWG"), S("VK"), S("EK"), S("Artikelbild"), S("ME"), S("Lagerstand"),
          S("Reserviert"), S("Bestellt"), S("Attribute"), S("EAN"), S("Mindestbestand"), S("Lagerplatz"),
          S("Lieferant")},
         S("Index_ArtNr")},
        {S("Auftrag_Head"), S("BelegNr"),
         {S("Datum"), S("Kundennummer"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"),
          S("Inklusive"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Benutzer"), S("Projekt")},
         S("Index_AB")},
        {S("Auftrag_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("Rueckstand"), S("EK"), S("Lager"), S("Brutto"), S("Mwst_Betrag"),
          S("Rabatt2"), S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Barverkauf_Head"), S("BelegNr"),
         {S("Datum"), S("Kundennummer"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"),
          S("Inklusive"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Lieferschein"), S("Benutzer"),
          S("Projekt"), S("Kasse")},
         S("Index_BV")},
        {S("Barverkauf_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("Bestellmenge"), S("AuftragsNr"), S("EK"), S("Lager"), S("Brutto"),
          S("Mwst_Betrag"), S("Rabatt2"), S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Benutzer"), S("Name"),
         {S("Passwort"), S("Kurz"), S("VK"), S("Berechtigungen"), S("Sprachdatei"), S("Mailadresse"),
          S("Telefon")},
         {}},
        {S("Bestellung_Head"), S("BelegNr"),
         {S("Datum"), S("LiefNr"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"), S("Kopftext"),
          S("Fusstext"), S("Lieferadresse"), S("Benutzer"), S("Inklusive"), S("Projekt")},
         S("Index_BE")},
        {S("Bestellung_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("Liefermenge"), S("EK"), S("Lager"), S("Brutto"), S("Mwst_Betrag"),
          S("Rabatt2"), S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Einstellungen"), S("AN_BelegNr"),
         {S("AB_BelegNr"), S("LS_BelegNr"), S("RE_BelegNr"), S("BV_BelegNr"), S("BE_BelegNr"),
          S("ER_BelegNr"), S("AF_BelegNr"), S("Beleg_Font"), S("Belegdruck_Einstellungen"), S("Mahnspesen"),
          S("Verzugszinsen"), S("Toleranztage"), S("AN_Color"), S("AB_Color"), S("LS_Color"), S("RE_Color"),
          S("BV_Color"), S("BE_Color"), S("Stammdaten_Color"), S("Auswertungen_Color"), S("Lager_Color"),
          S("Touch_Color"), S("Bearbeiten"), S("Belegkopien"), S("Touchkunde"), S("Waehrung"), S("Bonkopf1"),
          S("Bonkopf2"), S("Bonkopf3"), S("Bonkopf4"), S("Bonkopf5"), S("Bonfusszeile1"), S("Bonfusszeile2"),
          S("Bonfusszeile3"), S("Bonlogo"), S("Bondrucker"), S("Fenster"), S("Kommastellen"),
          S("Note_BelegNr"), S("InfoCenter"), S("Seitenrand"), S("Seitenrand2"), S("ArtBild_Prt"), S("FText"),
          S("Logo_Zoom"), S("Belegliste"), S("Fremdwaehrung"), S("Kurs"), S("Datenstand")},
         {}},
        {S("Firmenstamm"), S("Name1"),
         {S("Name2"), S("Strasse"), S("Land"), S("PLZ"), S("Ort"), S("Mail"), S("Tel"), S("Fax"), S("Home"),
          S("UID"), S("Kontonummer"), S("BLZ"), S("Bank"), S("Logo"), S("Kontonummer2"), S("BLZ2"),
          S("Bank2"), S("Datum"), S("BIC"), S("IBAN"), S("BIC2"), S("IBAN2"), S("Steuernummer")},
         {}},
        {S("Kunden"), S("Kundennummer"),
         {S("Name1"), S("Name2"), S("Strasse"), S("Land"), S("PLZ"), S("Ort"), S("LKond"), S("SonderPL"),
          S("ZKond"), S("Ansprechpartner"), S("Mail"), S("Tel"), S("Fax"), S("Rechnungsadresse"), S("UID"),
          S("MwstBerechnung"), S("Vertreter"), S("Web"), S("Dokumente")},
         S("Index_KuNr")},
        {S("Lieferanten"), S("LiefNr"),
         {S("Name1"), S("Name2"), S("Strasse"), S("Land"), S("PLZ"), S("Ort"), S("LKond"), S("ZKond"),
          S("Ansprechpartner"), S("Mail"), S("Tel"), S("Fax"), S("UID"), S("MwstBerechnung"), S("Web"),
          S("Dokumente")},
         S("Index_LiefNr")},
        {S("Lieferkonditionen"), S("LK"), {S("Lieferpauschale"), S("Mwst")}, S("Index_LK")},
        {S("Lieferschein_Head"), S("BelegNr"),
         {S("Datum"), S("Kundennummer"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"),
          S("Inklusive"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Benutzer"), S("Projekt")},
         S("Index_LS")},
        {S("Lieferschein_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("Bestellmenge"), S("AuftragsNr"), S("EK"), S("Lager"), S("Brutto"),
          S("Mwst_Betrag"), S("Rabatt2"), S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Rechnung_Head"), S("BelegNr"),
         {S("Datum"), S("Kundennummer"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"),
          S("Zahlung"), S("Inklusive"), S("Mahnstufe"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"),
          S("Lieferschein"), S("Benutzer"), S("Projekt")},
         S("Index_RE")},
        {S("Rechnung_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("EK"), S("Lager"), S("Brutto"), S("Mwst_Betrag"), S("Rabatt2"),
          S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("ER_Head"), S("BelegNr"),
         {S("Datum"), S("LiefNr"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"), S("Zahlung"),
          S("Inklusive"), S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Lieferschein"), S("Benutzer"),
          S("Rechnung"), S("Projekt")},
         S("Index_ER")},
        {S("ER_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("Liefermenge"), S("EK"), S("Lager"), S("Brutto"), S("Mwst_Betrag"),
          S("Rabatt2"), S("Setartikel"), S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("Sonderpreislisten"), S("Preisliste"), {S("ArtNr"), S("Preis"), S("Rabatt"), S("Mindestmenge")}, {}},
        {S("Texte"), S("Formulartyp"), {S("Text1"), S("Text2")}, {}},
        {S("Wareneingang"), S("LiefNr"),
         {S("RechnungsNr"), S("Datum"), S("ArtNr"), S("Menge"), S("Preis"), S("Rabatt"), S("Gesamt"),
          S("Mwst")},
         {}},
        {S("Warengruppen"), S("WG"), {S("WGMwst"), S("Erloeskonto"), S("Aufwandskonto")}, S("Index_WG")},
        {S("Zahlungseingang"), S("BelegNr"),
         {S("Datum"), S("RechnungNr"), S("Zahlungsbetrag"), S("Skonto")},
         {}},
        {S("Zahlungskonditionen"), S("ZK"), {S("Skontotage"), S("Skonto"), S("Nettotage")}, S("Index_ZK")},
        {S("Lager"), S("ArtNr"),
         {S("Datum"), S("Zugang"), S("Abgang"), S("Buchungstext"), S("Lagerstand_A"), S("Lagerplatz_UL"),
          S("Lagerstand_UL")},
         {}},
        {S("Zaehlliste"), S("ArtNr"),
         {S("Artikelbezeichnung"), S("Inventurbestand"), S("Sollbestand"), S("Differenz"), S("Wert"),
          S("Lagerplatz_I")},
         {}},
        {S("Tastenbelegung"), S("Nummer"),
         {S("Artikelnummer"), S("Kurzbezeichnung"), S("Farbe"), S("Schriftfarbe")},
         S("Index_Taste")},
        {S("Artikelattribute"), S("Attribut"), {S("Wert")}, {}},
        {S("Datenexport"), S("Bezeichnung"), {S("Tabelle"), S("Datenfelder")}, {}},
        {S("Datenimport"), S("Bezeichnung"), {S("Tabelle"), S("Datenfelder")}, {}},
        {S("Saldo"), S("SaldoNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("EK"), S("Lager"), S("Brutto"), S("Mwst_Betrag"), S("Rabatt2"), S("EAN"),
          S("Setartikel")},
         {}},
        {S("Barzahlung"), S("BelegNr"),
         {S("Datum"), S("Zahlungsbetrag"), S("Zahlungsart"), S("Kassastand"), S("Benutzer"), S("Buchungsart")},
         {}},
        // The goods of the paid cash sales by the day they were booked
        // (app/base/sale_goods_rows.h).
        {S("Barverkauf_Waren"), S("BelegNr"),
         {S("Datum"), S("ArtNr"), S("Mwst"), S("Art"), S("Menge"), S("Gesamt"), S("Mwst_Betrag"), S("Brutto"),
          S("Benutzer"), S("Belege")},
         {}},
        {S("Stueckliste"), S("Setartikel"), {S("ArtNr"), S("Menge"), S("Typ")}, {}},
        {S("Anfrage_Head"), S("BelegNr"),
         {S("Datum"), S("LiefNr"), S("Adresse"), S("LK"), S("ZK"), S("Status"), S("Betrag"), S("Inklusive"),
          S("Kopftext"), S("Fusstext"), S("Lieferadresse"), S("Benutzer"), S("Projekt")},
         S("Index_BS")},
        {S("Anfrage_Pos"), S("BelegNr"),
         {S("PosNr"), S("ArtNr"), S("Artikelbezeichnung"), S("Menge"), S("Preis"), S("Rabatt"), S("Mwst"),
          S("ME"), S("Gesamt"), S("EK"), S("Brutto"), S("Mwst_Betrag"), S("Rabatt2"), S("Setartikel"),
          S("EAN"), S("Unterlager"), S("SN")},
         {}},
        {S("LogList"), S("Date"), {S("User"), S("SQL"), S("Error")}, {}},
        {S("Bezeichnungen"), S("Angebot"),
         {S("Auftrag"), S("Lieferschein"), S("Rechnung"), S("Barverkauf"), S("Bestellung"),
          S("Eingangsrechnung"), S("Anfrage"), S("Retourschein"), S("Gutschrift"), S("Barauszahlung"),
          S("Mahnung"), S("Zweite_Mahnung"), S("Letzte_Mahnung")},
         {}},
        {S("Notizen"), S("Nummer"),
         {S("Datum"), S("NoteText"), S("NoteDetail"), S("Benutzer"), S("Wiederholung"), S("Status")},
         {}},
        {S("Lagerplatz"), S("Lagerbezeichnung"), {S("Artikelnummer"), S("Lagerstand_U"), S("Standard")}, {}},
        {S("Bezeichnungen2"), S("Bez1"), {S("Bez2")}, {}},
        // The invoice and cash-sale numbers given that are no plain number
        // ("R-7"), kept when their head is deleted (ProgramTriggers): such a
        // number is never given again. `Belegart` is the kind's short code.
        {S("Vergebene_Belegnummern"), S("BelegNr"), {S("Belegart")}, {}},
    };
}

// The change mark of the document heads and the counter of their
// identities: added after every table's own columns, on a new database as
// on an older one.
std::vector<TableDefinition> WithChangeMarks(std::vector<TableDefinition> tables)
{
    for (TableDefinition& table : tables) {
        if (table.name.endsWith(QStringLiteral("_Head"))) {
            table.columns << kChangeMarkColumn;
            // The keys the InfoCenter's lists order names by, after the mark.
            for (const vendrana::ListSortKey& key : vendrana::ListSortKeysOf(table.name))
                table.columns << key.keyColumn;
        }
        else if (table.name == QStringLiteral("Einstellungen"))
            table.columns << kIdentityCounterColumn << IssuedNumberColumns();
    }
    return tables;
}

// The columns of a head that are the document: every column but its change
// mark and its list keys.
QStringList DocumentColumnsOf(const QString& head)
{
    QStringList columns;
    const TableDefinition* table = FindTable(head);
    if (!table)
        return columns;
    for (const QString& column : AllColumns(*table))
        if (column != kChangeMarkColumn && !vendrana::IsListSortKeyColumn(head, column))
            columns << column;
    return columns;
}

} // namespace

const QStringList& IssuedNumberColumns()
{
    static const QStringList columns = [] {
        QStringList list;
        for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable())
            list << info.IssuedColumn();
        return list;
    }();
    return columns;
}

const std::vector<TableDefinition>& SchemaTables()
{
    static const std::vector<TableDefinition> tables = WithChangeMarks(BuildTables());
    return tables;
}

std::vector<TriggerDefinition> ProgramTriggers()
{
    // Heads and their positions, as the document kinds pair them.
    static const char* const kPairs[][2] = {
        {"Angebote_Head", "Angebote_Pos"},   {"Auftrag_Head", "Auftrag_Pos"}, {"Lieferschein_Head", "Lieferschein_Pos"},
        {"Rechnung_Head", "Rechnung_Pos"},   {"Barverkauf_Head", "Barverkauf_Pos"},
        {"Bestellung_Head", "Bestellung_Pos"}, {"ER_Head", "ER_Pos"}, {"Anfrage_Head", "Anfrage_Pos"},
    };
    const QString mark = kChangeMarkColumn;
    const QString counter = kIdentityCounterColumn;
    std::vector<TriggerDefinition> triggers;
    const auto add = [&](const QString& name, const QString& rest) {
        triggers.push_back({name, QStringLiteral("CREATE TRIGGER ") + name + QLatin1Char(' ') + rest});
    };
    for (const auto& pair : kPairs) {
        const QString head = QString::fromLatin1(pair[0]);
        const QString pos = QString::fromLatin1(pair[1]);
        // A new head takes the next identity, in the high half of its mark
        // (a row brought back by a restore keeps the mark it had).
        add(head + QStringLiteral("_Neu"),
            QStringLiteral("AFTER INSERT ON %1 WHEN NEW.%2 IS NULL BEGIN "
                           "UPDATE Einstellungen SET %3 = coalesce(%3, 0) + 1; "
                           "UPDATE %1 SET %2 = coalesce((SELECT max(%3) FROM Einstellungen), 0) * %4 "
                           "WHERE rowid = NEW.rowid; END")
                .arg(head, mark, counter)
                .arg(kChangeMarkIdentityStep));
        // Every other write raises it by one, unless it set the mark itself;
        // a write of the list keys alone is no change of the document.
        add(head + QStringLiteral("_Aenderung"),
            QStringLiteral("AFTER UPDATE OF %3 ON %1 WHEN NEW.%2 IS OLD.%2 BEGIN "
                           "UPDATE %1 SET %2 = coalesce(OLD.%2, 0) + 1 WHERE rowid = NEW.rowid; END")
                .arg(head, mark, DocumentColumnsOf(head).join(QStringLiteral(", "))));
        // A write of a name that leaves its list key as it was (a program
        // that does not keep the keys, or a road that writes them after)
        // makes the key unknown, so that FillListSortKeys computes it anew.
        QStringList forgets;
        QStringList names;
        for (const vendrana::ListSortKey& key : vendrana::ListSortKeysOf(head)) {
            names << key.column;
            forgets << QStringLiteral("UPDATE %1 SET %3 = NULL WHERE rowid = NEW.rowid AND NEW.%2 IS NOT OLD.%2 "
                                      "AND NEW.%3 IS OLD.%3; ")
                           .arg(head, key.column, key.keyColumn);
        }
        triggers.push_back({head + QStringLiteral("_Sortierung"),
                            QStringLiteral("CREATE TRIGGER %1_Sortierung AFTER UPDATE OF %2 ON %1 BEGIN ")
                                    .arg(head, names.join(QStringLiteral(", ")))
                                + forgets.join(QString()) + QStringLiteral("END"),
                            QStringLiteral("Die Sortierung der Belegliste konnte nicht eingerichtet werden")});
        // A position's head is found by its number, one equality each: an
        // `IN (OLD.BelegNr, NEW.BelegNr)` builds two temporary tables on
        // every position written (milliseconds on a head table of years).
        // A position moved to another document raises both heads.
        add(pos + QStringLiteral("_Neu"),
            QStringLiteral("AFTER INSERT ON %2 BEGIN "
                           "UPDATE %1 SET %3 = coalesce(%3, 0) + 1 WHERE BelegNr = NEW.BelegNr; END")
                .arg(head, pos, mark));
        add(pos + QStringLiteral("_Aenderung"),
            QStringLiteral("AFTER UPDATE ON %2 BEGIN "
                           "UPDATE %1 SET %3 = coalesce(%3, 0) + 1 WHERE BelegNr = OLD.BelegNr; "
                           "UPDATE %1 SET %3 = coalesce(%3, 0) + 1 WHERE BelegNr = NEW.BelegNr "
                           "AND NEW.BelegNr IS NOT OLD.BelegNr; END")
                .arg(head, pos, mark));
        add(pos + QStringLiteral("_Weg"),
            QStringLiteral("AFTER DELETE ON %2 BEGIN "
                           "UPDATE %1 SET %3 = coalesce(%3, 0) + 1 WHERE BelegNr = OLD.BelegNr; END")
                .arg(head, pos, mark));
    }
    // The highest invoice and cash-sale number given: every head stored, on
    // whatever road (or renumbered), raises its kind's issued number
    // (`vendrana::DeletedNumberNeverGivenAgain`), so that a deleted one's
    // number is never given again, under manual numbering too. Only plain
    // numbers count (digits, at most 18: those a counter gives).
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable()) {
        if (!vendrana::DeletedNumberNeverGivenAgain(info.kind))
            continue;
        const QString head = info.HeadTable();
        const QString body =
            QStringLiteral("WHEN NEW.BelegNr <> '' AND NEW.BelegNr NOT GLOB '*[^0-9]*' AND length(NEW.BelegNr) <= 18 "
                           "BEGIN UPDATE Einstellungen SET %1 = CAST(NEW.BelegNr AS INTEGER) "
                           "WHERE coalesce(%1, 0) < CAST(NEW.BelegNr AS INTEGER); END")
                .arg(info.IssuedColumn());
        const QString failure = QStringLiteral("Die vergebenen Belegnummern konnten nicht eingerichtet werden");
        triggers.push_back({head + QStringLiteral("_Ausgegeben"),
                            QStringLiteral("CREATE TRIGGER %1_Ausgegeben AFTER INSERT ON %1 ").arg(head) + body, failure});
        triggers.push_back({head + QStringLiteral("_Umnummeriert"),
                            QStringLiteral("CREATE TRIGGER %1_Umnummeriert AFTER UPDATE OF BelegNr ON %1 ").arg(head)
                                + body,
                            failure});
        // A deleted head's number that is no plain number is kept one by one.
        triggers.push_back(
            {head + QStringLiteral("_Vergeben"),
             QStringLiteral("CREATE TRIGGER %1_Vergeben AFTER DELETE ON %1 WHEN OLD.BelegNr <> '' "
                            "AND (OLD.BelegNr GLOB '*[^0-9]*' OR length(OLD.BelegNr) > 18) "
                            "AND NOT EXISTS (SELECT 1 FROM Vergebene_Belegnummern WHERE BelegNr = OLD.BelegNr "
                            "AND Belegart = '%2') BEGIN "
                            "INSERT INTO Vergebene_Belegnummern (BelegNr, Belegart) VALUES (OLD.BelegNr, '%2'); END")
                 .arg(head, info.ShortCode()),
             failure});
    }
    // The cash level is kept in the first row of Barzahlung (its lowest
    // rowid): a delete that takes that row, by this program or an older
    // one, leaves the level in the row that becomes first.
    triggers.push_back({QStringLiteral("Barzahlung_Kassastand"),
                        QStringLiteral("CREATE TRIGGER Barzahlung_Kassastand AFTER DELETE ON Barzahlung "
                                       "WHEN OLD.rowid < (SELECT min(rowid) FROM Barzahlung) BEGIN "
                                       "UPDATE Barzahlung SET Kassastand = OLD.Kassastand "
                                       "WHERE rowid = (SELECT min(rowid) FROM Barzahlung); END"),
                        QStringLiteral("Der Kassastand der Kasse konnte nicht eingerichtet werden")});
    return triggers;
}

QStringList ProgramTriggerStatements()
{
    QStringList statements;
    for (const TriggerDefinition& trigger : ProgramTriggers())
        statements << trigger.statement;
    return statements;
}

const TableDefinition* FindTable(const QString& name)
{
    for (const TableDefinition& table : SchemaTables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

QStringList AllColumns(const TableDefinition& table)
{
    QStringList all{table.keyColumn};
    all += table.columns;
    return all;
}

QString CreateTableStatement(const TableDefinition& table)
{
    return QStringLiteral("CREATE TABLE ") + table.name + QLatin1Char('(') + table.keyColumn + QLatin1Char(')');
}

QString AddColumnStatement(const TableDefinition& table, const QString& column)
{
    const bool integer = column == kChangeMarkColumn || column == kIdentityCounterColumn
                         || IssuedNumberColumns().contains(column);
    return QStringLiteral("ALTER TABLE ") + table.name + QStringLiteral(" ADD ") + column
           + (integer ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"));
}

QString CreateIndexStatement(const TableDefinition& table)
{
    if (table.uniqueIndex.isEmpty())
        return {};
    return QStringLiteral("CREATE UNIQUE INDEX ") + table.uniqueIndex + QStringLiteral(" ON ") + table.name
           + QLatin1Char('(') + table.keyColumn + QLatin1Char(')');
}

namespace {

// The document head tables the InfoCenter lists, with their partner column.
struct ListedHead {
    const char* table;
    const char* partner;
};
constexpr ListedHead kListedHeads[] = {{"Angebote_Head", "Kundennummer"}, {"Auftrag_Head", "Kundennummer"},
                                       {"Lieferschein_Head", "Kundennummer"}, {"Rechnung_Head", "Kundennummer"},
                                       {"Barverkauf_Head", "Kundennummer"}, {"Anfrage_Head", "LiefNr"},
                                       {"Bestellung_Head", "LiefNr"}, {"ER_Head", "LiefNr"}};

// The indexes of the steps done many times a day on a database of years:
// a document's positions read and written by its number (every position
// saved), an article found by its EAN, an article's storage places (read
// and booked with every position), the year table of an article, and
// every column of the InfoCenter's lists ordered by a click on its title
// (the order keys the list store spells, so that a block far down the list
// is read along the index instead of sorting every row).
void AppendDailyPathIndexes(std::vector<ListIndexDefinition>& out)
{
    const char* positionTables[] = {"Angebote_Pos", "Auftrag_Pos", "Lieferschein_Pos", "Rechnung_Pos",
                                    "Barverkauf_Pos", "Anfrage_Pos", "Bestellung_Pos", "ER_Pos"};
    for (const char* name : positionTables) {
        const QString table = QString::fromLatin1(name);
        out.push_back({table + QStringLiteral("_Beleg"), table, QStringLiteral("BelegNr, PosNr")});
    }
    for (const char* name : {"Rechnung_Pos", "Barverkauf_Pos"}) {
        const QString table = QString::fromLatin1(name);
        out.push_back({table + QStringLiteral("_Artikel"), table, QStringLiteral("ArtNr")});
    }
    out.push_back({QStringLiteral("Artikel_EAN"), QStringLiteral("Artikel"), QStringLiteral("EAN")});
    // The storage places by article: the unique index `Lagerplatz_Artikel`
    // the update creates (one row per article and place).
    // The discounts granted on an invoice, read with every open amount.
    out.push_back({QStringLiteral("Zahlungseingang_Rechnung"), QStringLiteral("Zahlungseingang"),
                   QStringLiteral("RechnungNr")});
    // The payment rows of a receipt, looked up inside the write lock by every
    // position saved at the till, its settlement and its head.
    out.push_back({QStringLiteral("Barzahlung_Beleg"), QStringLiteral("Barzahlung"), QStringLiteral("BelegNr")});
    // The cash rows of a few days (the cash book's month, the reports'
    // range), read by the day key the cash store compares.
    out.push_back({QStringLiteral("Barzahlung_Tag"), QStringLiteral("Barzahlung"),
                   platform::db::TrimmedDayKeySql(QStringLiteral("Datum"))});
    // The goods rows of a sale, read by every write of the sale, and of a
    // few days, read by the reports.
    out.push_back({QStringLiteral("Barverkauf_Waren_Beleg"), QStringLiteral("Barverkauf_Waren"), QStringLiteral("BelegNr")});
    out.push_back({QStringLiteral("Barverkauf_Waren_Tag"), QStringLiteral("Barverkauf_Waren"),
                   platform::db::TrimmedDayKeySql(QStringLiteral("Datum"))});

    for (const ListedHead& head : kListedHeads) {
        const QString table = QString::fromLatin1(head.table);
        const auto add = [&](const char* suffix, const QString& keys) {
            out.push_back({table + QString::fromLatin1(suffix), table, keys});
        };
        add("_OrdStatus", platform::db::NoCaseKeySql(QStringLiteral("Status")));
        add("_OrdPartner", platform::db::NoCaseKeySql(QString::fromLatin1(head.partner)));
        add("_OrdAdresse", platform::db::NoCaseKeySql(QStringLiteral("Adresse")));
        add("_OrdBenutzer", platform::db::NoCaseKeySql(QStringLiteral("Benutzer")));
        add("_OrdProjekt", platform::db::NoCaseKeySql(QStringLiteral("Projekt")));
        // The names by their keys (app/base/list_sort_keys.h), which this
        // program's lists order by; the orders without regard to case above
        // serve an older release's lists on the same file.
        for (const vendrana::ListSortKey& key : vendrana::ListSortKeysOf(table))
            out.push_back({table + QStringLiteral("_Ord") + key.keyColumn, table, key.keyColumn});
        add("_OrdNetto", platform::db::DecimalKeySql(QStringLiteral("Betrag")));
        add("_OrdBrutto", platform::db::DecimalKeySql(QStringLiteral("Inklusive")));
    }
}

} // namespace

const std::vector<ListIndexDefinition>& ListIndexes()
{
    static const std::vector<ListIndexDefinition> indexes = [] {
        const QString day = platform::db::DayKeySql(QStringLiteral("Datum"));
        std::vector<ListIndexDefinition> out;
        for (const ListedHead& head : kListedHeads) {
            const QString table = QString::fromLatin1(head.table);
            out.push_back({table + QStringLiteral("_Tag"), table, day});
            out.push_back({table + QStringLiteral("_StatusTag"), table, QStringLiteral("Status, ") + day});
            out.push_back({table + QStringLiteral("_Nummer"), table, platform::db::IntegerKeySql(QStringLiteral("BelegNr"))});
            out.push_back({table + QStringLiteral("_Partner"), table, QString::fromLatin1(head.partner)});
            // The net total of every row is read from this index alone.
            out.push_back({table + QStringLiteral("_Betrag"), table, QStringLiteral("Betrag")});
        }
        AppendDailyPathIndexes(out);
        return out;
    }();
    return indexes;
}

QString CreateListIndexStatement(const ListIndexDefinition& index)
{
    return QStringLiteral("CREATE INDEX ") + index.name + QStringLiteral(" ON ") + index.table + QLatin1Char('(')
           + index.keys + QLatin1Char(')');
}

const QStringList& DefaultLabels()
{
    static const QStringList labels{
        S("Nummer"),         S("Datum"),
        S("Kunden-Nr."),     S("Lieferanten-Nr."),
        S("UID-Nr."),        S("Sachbearbeiter"),
        S("Verkäufer"),      S("PosNr"),
        S("Auftragstext"),   S("Menge"),
        S("Einzelpreis"),    S("Gesamtpreis"),
        S("Zahlungskonditionen"), S("Lieferkonditionen"),
        S("Nettobetrag"),    S("Mwst. von"),
        S("Bruttobetrag"),   S("Tel"),
        S("Fax"),            S("Home"),
        S("Mail"),           S("Bankverbindung"),
        S("Konto-Nr."),      S("BLZ"),
        S("BIC/SWIFT"),      S("IBAN"),
        S("Einkäufer"),      S("Lieferschein-Nr"),
        S("Rechnung-Nr"),    S("Lieferadresse"),
        S("Bestellt"),       S("Geliefert"),
        S("Übertrag"),       S("Seite"),
        S("EAN"),            S("Ware ordnungsgemäß übernommen"),
        S("Ihre UID-Nr."),   S("Zahlbar bis"),
        S("Rabatt"),         S("Mwst-Satz"),
        S("Steuer-Nr."),     S("Bezahlt"),
        S("Saldo"),          S("Mahnstufe"),
        S("Mahnspesen"),     S("Verzugszinsen"),
        S("Summe"),          S("Projekt"),
        S("Seriennummer"),
    };
    return labels;
}

const std::vector<SettingDefault>& SettingDefaults()
{
    static const std::vector<SettingDefault> defaults{
        {S("AN_BelegNr"), S("0")},
        {S("AB_BelegNr"), S("0")},
        {S("LS_BelegNr"), S("0")},
        {S("RE_BelegNr"), S("0")},
        {S("BV_BelegNr"), S("0")},
        {S("BE_BelegNr"), S("0")},
        {S("ER_BelegNr"), S("0")},
        {S("AF_BelegNr"), S("0")},
        {S("Beleg_Font"), S("Arial")},
        {S("Belegdruck_Einstellungen"), S("111")},
        {S("Mahnspesen"), S("0")},
        {S("Verzugszinsen"), S("0")},
        {S("Toleranztage"), S("0")},
        {S("AN_Color"), S("15570276")},          // red 100, green 149, blue 237
        {S("AB_Color"), S("9419919")},           // 143, 188, 143
        {S("LS_Color"), S("8454143")},           // 255, 255, 128
        {S("RE_Color"), S("16769482")},          // 202, 225, 255
        {S("BV_Color"), S("5950882")},           // 162, 205, 90
        {S("BE_Color"), S("14804223")},          // 255, 228, 225
        {S("Stammdaten_Color"), S("3988735")},   // 255, 220, 60
        {S("Auswertungen_Color"), S("9434879")}, // 255, 246, 143
        {S("Lager_Color"), S("15570276")},       // 100, 149, 237
        {S("Touch_Color"), S("16777215")},       // 255, 255, 255
        {S("Bearbeiten"), S("TAB")},
        {S("Waehrung"), S("Eur")},
        {S("Fenster"), S("Vollbild")},
        {S("InfoCenter"), S("111111")},
        {S("Datenstand"), QString::number(kDataStep)},
        // A new database has given no invoice or cash-sale number yet; an
        // older one's are filled in by the update (FillIssuedNumbers).
        {S("RE_Ausgegeben"), S("0")},
        {S("BV_Ausgegeben"), S("0")},
    };
    return defaults;
}

QStringList OutdatedSchemaParts(int connection)
{
    namespace db = platform::db;
    // Missing tables first: they tell most about the file.
    QStringList missing;
    QStringList columns;
    const QStringList present = db::TableNames(connection);
    for (const TableDefinition& table : SchemaTables()) {
        QString found;
        for (const QString& name : present)
            if (name.compare(table.name, Qt::CaseInsensitive) == 0)
                found = name;
        if (found.isEmpty()) {
            missing << table.name;
            continue;
        }
        const QStringList have = db::ColumnNames(connection, found);
        for (const QString& column : AllColumns(table))
            if (!have.contains(column, Qt::CaseInsensitive))
                columns << table.name + QLatin1Char('.') + column;
    }
    missing += columns;
    for (const TriggerDefinition& trigger : ProgramTriggers()) {
        bool ok = true;
        const QString stored = db::QueryValue(
            connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE"),
            {trigger.name}, QString(), &ok);
        if (!ok || stored != trigger.statement)
            missing << QStringLiteral("Trigger ") + trigger.name;
    }
    return missing;
}

} // namespace setup::schema
