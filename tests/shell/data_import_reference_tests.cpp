// Imported columns that name rows of other tables (codes of the code tables,
// partners, articles, salespersons) and the partners' VAT treatment: what
// the windows would never store, because they offer only what exists, is
// refused with its line and field; a code in another case is stored as the
// code table holds it.
#include "app/shell/data_transfer_store.h"
#include "app/shell/reference_store.h"
#include "app/shell/user_management_store.h"
#include "platform/db/sql_keys.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace vendrana::transfer;
using vendrana::DataRights;
using vendrana::UserRight;

class ImportReferenceTest : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // The rows as the code tables, article, partner and user windows
        // store them.
        db_.Insert(QStringLiteral("Warengruppen"),
                   {{"WG", "WG1"}, {"WGMwst", "20.00"}, {"Erloeskonto", ""}, {"Aufwandskonto", ""}});
        db_.Insert(QStringLiteral("Lieferkonditionen"), {{"LK", "Post"}, {"Lieferpauschale", "5.00"}, {"Mwst", "20.00"}});
        db_.Insert(QStringLiteral("Zahlungskonditionen"),
                   {{"ZK", "30 Tage"}, {"Skontotage", "10"}, {"Skonto", "2.00"}, {"Nettotage", "30"}});
        db_.Insert(QStringLiteral("Artikel"),
                   {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "Schraube"}, {"ArtWG", "WG1"}, {"VK", "2.50"},
                    {"ME", "Stk"}, {"EK", "1.00"}, {"Artikelbild", ""}, {"EAN", ""}, {"Attribute", ""},
                    {"Mindestbestand", ""}, {"Lagerplatz", ""}, {"Lieferant", ""}});
        db_.Insert(QStringLiteral("Artikel"),
                   {{"Artikelnummer", "A2"}, {"Artikelbezeichnung", "Mutter"}, {"ArtWG", "WG1"}, {"VK", "0.50"},
                    {"ME", "Stk"}, {"EK", "0.20"}, {"Artikelbild", ""}, {"EAN", ""}, {"Attribute", ""},
                    {"Mindestbestand", ""}, {"Lagerplatz", "Regal 1"}, {"Lieferant", ""}});
        db_.Insert(QStringLiteral("Lagerplatz"), {{"Lagerbezeichnung", "Regal 1"}, {"Artikelnummer", "A2"}, {"Lagerstand_U", ""}});
        db_.Insert(QStringLiteral("Sonderpreislisten"),
                   {{"Preisliste", "Händler"}, {"ArtNr", "A1"}, {"Preis", "2.00"}, {"Rabatt", "0.00"},
                    {"Mindestmenge", "0.00"}});
        db_.Insert(QStringLiteral("Lieferanten"),
                   {{"LiefNr", "L1"}, {"Name1", "Großhandel"}, {"Name2", ""}, {"Strasse", ""}, {"Land", ""},
                    {"PLZ", ""}, {"Ort", ""}, {"LKond", ""}, {"ZKond", ""}, {"Ansprechpartner", ""}, {"Mail", ""},
                    {"Tel", ""}, {"Fax", ""}, {"UID", ""}, {"MwstBerechnung", "Inland mit Mwst"}, {"Web", "www."},
                    {"Dokumente", ""}});
        // The count list as "Zählliste NEU" writes it (no count yet).
        db_.Execute(QStringLiteral("INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) "
                                   "VALUES ('A1', 'Schraube', '0.00', '0.00', ''), ('A2', 'Mutter', '0.00', '0.00', 'Regal 1')"));
        vendrana::users::UserRecord seller;
        seller.Name = QStringLiteral("Eva");
        seller.Kurz = QStringLiteral("EV");
        seller.VK = QStringLiteral("1");
        ASSERT_TRUE(vendrana::users::SaveUser(seller, QStringLiteral("eva1"), true).ok);
        vendrana::users::UserRecord clerk;
        clerk.Name = QStringLiteral("Otto");
        clerk.Kurz = QStringLiteral("OT");
        ASSERT_TRUE(vendrana::users::SaveUser(clerk, QStringLiteral("otto1"), true).ok);
    }

    struct Outcome {
        int failedLine = 0; // the file's line that was refused, 0 none
        QString problem;
        bool imported = false;
    };
    // Reads `lines` (header first, joined by CR LF) as the import window
    // does and imports them as it does.
    Outcome Import(const char* table, const QByteArray& lines)
    {
        const QString path = dir_.path() + QStringLiteral("/import.txt");
        {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines);
        }
        QByteArray headerLine = lines.left(lines.indexOf('\r'));
        if (headerLine.startsWith("\xEF\xBB\xBF"))
            headerLine = headerLine.mid(3);
        const QStringList header = QString::fromLatin1(headerLine).split(QLatin1Char(';'));
        const ImportFile file = ReadImportFile(path, header, QString::fromLatin1(table));
        Outcome outcome;
        if (file.failedLine != 0) {
            outcome.failedLine = file.failedLine;
            outcome.problem = file.problem;
            return outcome;
        }
        EXPECT_EQ(file.recordLines.size(), file.records.size());
        const ImportResult result = ImportRecords(0, QString::fromLatin1(table), file.header, file.records, DataRights::Every());
        outcome.imported = result.ok;
        outcome.problem = result.error;
        if (result.failedRecord >= 0)
            outcome.failedLine = file.recordLines.at(static_cast<std::size_t>(result.failedRecord));
        return outcome;
    }

    testsupport::FreshDatabase db_;
    QTemporaryDir dir_;
};

// Every column that names a row: a value naming none is refused with the
// file's line, the field and the value, and nothing of the file is stored.
TEST_F(ImportReferenceTest, ValuesNamingNoRowAreRefusedWithLineAndField)
{
    struct Case {
        const char* table;
        QByteArray lines; // header, a good record, the bad one (line 3)
        const char* problem;
    };
    const Case cases[] = {
        {"Kunden", "Kundennummer;Name1;LKond\r\nK1;Gut;Post\r\nK2;Neu;Bahn\r\n",
         "Im Feld \"LKond\" ist \"Bahn\" nicht zulässig: Diese Lieferkondition ist nicht angelegt."},
        {"Kunden", "Kundennummer;Name1;ZKond\r\nK1;Gut;30 Tage\r\nK2;Neu;60 Tage\r\n",
         "Im Feld \"ZKond\" ist \"60 Tage\" nicht zulässig: Diese Zahlungskondition ist nicht angelegt."},
        {"Kunden", "Kundennummer;SonderPL\r\nK1;Händler\r\nK2;Großkunden\r\n",
         "Im Feld \"SonderPL\" ist \"Großkunden\" nicht zulässig: Diese Sonder-Preisliste ist nicht angelegt."},
        {"Kunden", "Kundennummer;Vertreter\r\nK1;Eva\r\nK2;Otto\r\n",
         "Im Feld \"Vertreter\" ist \"Otto\" nicht zulässig: Kein Benutzer dieses Namens ist als Verkäufer angelegt."},
        {"Kunden", "Kundennummer;Rechnungsadresse\r\nK1;\r\nK2;K77\r\n",
         "Im Feld \"Rechnungsadresse\" ist \"K77\" nicht zulässig: Dieser Kunde ist nicht angelegt."},
        {"Lieferanten", "LiefNr;LKond;ZKond\r\nL1;Post;30 Tage\r\nL2;;14 Tage\r\n",
         "Im Feld \"ZKond\" ist \"14 Tage\" nicht zulässig: Diese Zahlungskondition ist nicht angelegt."},
        {"Artikel", "Artikelnummer;ArtWG\r\nA1;WG1\r\nA2;WG9\r\n",
         "Im Feld \"ArtWG\" ist \"WG9\" nicht zulässig: Diese Warengruppe ist nicht angelegt."},
        {"Artikel", "Artikelnummer;Lieferant\r\nA1;L1\r\nA2;L9\r\n",
         "Im Feld \"Lieferant\" ist \"L9\" nicht zulässig: Dieser Lieferant ist nicht angelegt."},
        {"Sonderpreislisten", "Preisliste;ArtNr;Preis\r\nHändler;A2;1.00\r\nHändler;A9;1.00\r\n",
         "Im Feld \"ArtNr\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        {"Sonderpreislisten", "Preisliste;ArtNr;Preis\r\nHändler;A2;1.00\r\nHändler;;1.00\r\n",
         "Bitte im Feld \"ArtNr\" einen Wert angeben!"},
        {"Stueckliste", "Setartikel;ArtNr;Menge\r\nA1;A2;1\r\nA9;A1;1\r\n",
         "Im Feld \"Setartikel\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        {"Stueckliste", "Setartikel;ArtNr;Menge\r\nA1;A2;1\r\nA1;A9;1\r\n",
         "Im Feld \"ArtNr\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        {"Stueckliste", "Setartikel;ArtNr;Menge\r\nA1;A2;1\r\na2;A2;1\r\n",
         "Ein Setartikel kann nicht Bestandteil seiner eigenen Stückliste sein!"},
        // One special price per list and article, as the window keeps it.
        {"Sonderpreislisten", "Preisliste;ArtNr;Preis\r\nHändler;A2;1.00\r\nhändler;a1;1.00\r\n",
         "Der Artikel \"A1\" hat in der Preisliste \"Händler\" bereits einen Sonderpreis. Bitte ändern Sie ihn in "
         "den Sonder-Preislisten."},
        {"Sonderpreislisten", "Preisliste;ArtNr;Preis\r\nNeu;A2;1.00\r\nNEU;A2;2.00\r\n",
         "Der Artikel \"A2\" hat in der Preisliste \"Neu\" bereits einen Sonderpreis. Bitte ändern Sie ihn in "
         "den Sonder-Preislisten."},
        {"Tastenbelegung", "Nummer;Artikelnummer\r\n1;\r\n2;A9\r\n",
         "Im Feld \"Artikelnummer\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        {"Lagerplatz", "Lagerbezeichnung;Artikelnummer\r\nRegal 1;A1\r\nRegal 2;A9\r\n",
         "Im Feld \"Artikelnummer\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        // A bill of materials meets the set window's rules, against the
        // rows stored and those the file brought before.
        {"Stueckliste", "Setartikel;ArtNr;Menge\r\nA1;A2;1\r\na2;a1;2\r\n",
         "Im Feld \"ArtNr\" ist \"A1\" nicht zulässig: Artikel A1 enthält bereits den Setartikel A2 und kann nicht in "
         "dessen Stückliste aufgenommen werden!"},
        {"Stueckliste", "Setartikel;ArtNr;Menge\r\nA1;A2;1\r\nA1; a2;3\r\n",
         "Im Feld \"ArtNr\" ist \"A2\" nicht zulässig: Die Stückliste des Setartikels A1 enthält den Artikel A2 "
         "bereits. Bitte ändern Sie seine Menge in der Stückliste."},
        {"Zaehlliste", "ArtNr;Inventurbestand\r\nA1;5\r\nA9;3\r\n",
         "Im Feld \"ArtNr\" ist \"A9\" nicht zulässig: Dieser Artikel ist nicht angelegt."},
        {"Zaehlliste", "ArtNr;Lagerplatz_I;Inventurbestand\r\nA2;regal 1;5\r\nA1;nirgends;3\r\n",
         "Im Feld \"Lagerplatz_I\" ist \"nirgends\" nicht zulässig: Dieser Lagerplatz ist nicht angelegt."},
        // A new document names a stored partner and stored terms.
        {"Rechnung_Head", "BelegNr;Datum;Kundennummer;ZK\r\n7;16.12.2026;;30 Tage\r\n8;16.12.2026;k77;\r\n",
         "Im Feld \"Kundennummer\" ist \"K77\" nicht zulässig: Dieser Kunde ist nicht angelegt."},
        {"ER_Head", "BelegNr;LiefNr;LK\r\n7;l1;post\r\n8;L1;Bahn\r\n",
         "Im Feld \"LK\" ist \"Bahn\" nicht zulässig: Diese Lieferkondition ist nicht angelegt."},
        // The VAT treatment is one of the partner window's three.
        {"Kunden", "Kundennummer;MwstBerechnung\r\nK1;IG ohne Mwst\r\nK2;ohne Mwst\r\n",
         "Im Feld \"MwstBerechnung\" ist \"ohne Mwst\" nicht zulässig: erlaubt sind \"Inland mit Mwst\", "
         "\"IG ohne Mwst\" und \"Drittland o.Mwst\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.lines.toStdString());
        const int before = db_.Count(QString::fromLatin1(c.table));
        const Outcome outcome = Import(c.table, c.lines);
        EXPECT_FALSE(outcome.imported);
        EXPECT_EQ(outcome.failedLine, 3);
        EXPECT_EQ(outcome.problem, QString::fromUtf8(c.problem));
        EXPECT_EQ(db_.Count(QString::fromLatin1(c.table)), before);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM Zaehlliste WHERE Inventurbestand IS NOT NULL")),
                  QStringLiteral("0"));
    }
}

// A code named in another case, or with blanks around it, names the row the
// windows would have chosen and is stored as that row holds it; an empty
// value stays allowed where the window allows none to be chosen; the
// customer billed may be a customer further on in the same file.
TEST_F(ImportReferenceTest, CodesAreStoredAsTheirRowsHoldThem)
{
    Outcome outcome = Import("Kunden", "Kundennummer;Name1;LKond;ZKond;SonderPL;Vertreter;MwstBerechnung;Rechnungsadresse\r\n"
                                       "k1;Eins;post; 30 TAGE ;HÄNDLER;eva;ig ohne mwst;k2\r\n"
                                       "K2;Zwei;;;;;;\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Rows(QStringLiteral("SELECT LKond, ZKond, SonderPL, Vertreter, MwstBerechnung, Rechnungsadresse "
                                      "FROM Kunden WHERE Kundennummer = 'K1'")),
              (std::vector<testsupport::Row>{{{"LKond", "Post"}, {"ZKond", "30 Tage"}, {"SonderPL", "Händler"},
                                               {"Vertreter", "Eva"}, {"MwstBerechnung", "IG ohne Mwst"},
                                               {"Rechnungsadresse", "K2"}}}));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT LKond || '|' || MwstBerechnung FROM Kunden WHERE Kundennummer = 'K2'")),
              QStringLiteral("|"));

    outcome = Import("Artikel", "Artikelnummer;ArtWG;Lieferant\r\na2;wg1;l1\r\nA3;;\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT ArtWG || '|' || Lieferant FROM Artikel WHERE Artikelnummer = 'A2'")),
              QStringLiteral("WG1|L1"));
    // The article's group gives it its VAT rate.
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT WGMwst FROM Warengruppen JOIN Artikel ON ArtWG = WG "
                                       "WHERE Artikelnummer = 'A2'")),
              QStringLiteral("20.00"));
}

// A record that changes a row may keep the value the row holds, as the
// partner window keeps and saves again what it shows: a salesperson who is
// no salesperson any more stays with the customers that name her, while a
// new customer cannot be given her.
TEST_F(ImportReferenceTest, AChangedRowKeepsTheValueItHolds)
{
    ASSERT_TRUE(Import("Kunden", "Kundennummer;Name1;Vertreter\r\nK1;Eins;Eva\r\n").imported);
    // Her salesperson box unticked in the user window.
    ASSERT_TRUE(db_.Execute(QStringLiteral("UPDATE Benutzer SET VK = '0' WHERE Name = 'Eva'")));

    Outcome outcome = Import("Kunden", "Kundennummer;Name1;Vertreter\r\nk1;Eins neu;eva\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Name1 || '|' || Vertreter FROM Kunden WHERE Kundennummer = 'K1'")),
              QStringLiteral("Eins neu|Eva"));
    outcome = Import("Kunden", "Kundennummer;Name1;Vertreter\r\nK1;Eins;Eva\r\nK2;Zwei;Eva\r\n");
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.failedLine, 3);
    EXPECT_EQ(outcome.problem, QStringLiteral("Im Feld \"Vertreter\" ist \"Eva\" nicht zulässig: Kein Benutzer dieses "
                                              "Namens ist als Verkäufer angelegt."));
}

// The key of every table's rows holds only characters of the Windows code
// page, also where the import only adds rows (a special price list, a
// storage place): a UTF-8 file with another character there is refused at
// its line.
TEST_F(ImportReferenceTest, KeysOfEveryTableStayInTheCodePage)
{
    const Outcome outcome = Import("Sonderpreislisten", "Preisliste;ArtNr;Preis\r\nHändler;A2;1.00\r\n"
                                                        "Łódź;A1;1.00\r\n");
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.failedLine, 3);
    EXPECT_TRUE(outcome.problem.startsWith(QStringLiteral("Datenfeld Preisliste „Łódź“: Die Zeichen „Łź“")))
        << outcome.problem.toStdString();
    EXPECT_EQ(db_.Count(QStringLiteral("Sonderpreislisten")), 1);
}

// A no-break space inside a key (a Windows-1252 file from a spreadsheet) is
// a plain blank: "K 1" and "K<NBSP>1" are one customer, stored with the
// blank, and a key an older release stored with the no-break space ("WG"
// NBSP "1") meets the typed blank in SQL by the same rule.
TEST_F(ImportReferenceTest, ANoBreakSpaceInsideAKeyIsAPlainBlank)
{
    const Outcome outcome = Import("Kunden", "Kundennummer;Name1\r\nK 1;Leerzeichen\r\nK\xA0" "1;NBSP\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Rows(QStringLiteral("SELECT hex(Kundennummer) AS k, Name1 FROM Kunden")),
              (std::vector<testsupport::Row>{{{"k", "4B2031"}, {"Name1", "NBSP"}}}));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT ") + platform::db::SameKeySql(QStringLiteral("char(87, 71, 160, 49)")),
                        {QStringLiteral("wg 1")}),
              QStringLiteral("1"));
}

// A variant's value and its attribute's name are keys on the import too:
// stored without the blanks around them, as the variant popup stores them,
// and a variant's number in the article table has each part trimmed.
TEST_F(ImportReferenceTest, VariantValuesAndNumbersAreKeys)
{
    Outcome outcome = Import("Artikelattribute", "Attribut;Wert\r\nFarbe ;rot \r\n\xA0" "Farbe;\xA0gr\xFCn\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(Attribut || ':' || Wert, '|') FROM Artikelattribute")),
              QString::fromUtf8("Farbe:rot|Farbe:grün"));
    // A value or name of a stored row by the key rule is that row, not a
    // second spelling the popup would offer beside it; a new value takes the
    // attribute's name as stored.
    outcome = Import("Artikelattribute", "Attribut;Wert\r\nFarbe;Rot\r\nfarbe;GR\xDCN\r\nFARBE;blau\r\nfarbe;Blau\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(Attribut || ':' || Wert, '|') FROM Artikelattribute")),
              QString::fromUtf8("Farbe:rot|Farbe:grün|Farbe:blau"));
    outcome = Import("Artikel", "Artikelnummer;Artikelbezeichnung;ArtWG\r\n*a1*rot **;Schraube rot;WG1\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelnummer FROM Artikel WHERE Artikelbezeichnung = 'Schraube rot'")),
              QStringLiteral("*A1*ROT**"));
}

// An EAN names one article on the import too: a record giving an article
// the EAN another one holds, stored or earlier in the file, is refused with
// its line and nothing of the file is stored; an article may keep the EAN
// it holds (older data holding it twice).
TEST_F(ImportReferenceTest, AnEanAnotherArticleHoldsIsRefused)
{
    Outcome outcome = Import("Artikel", "Artikelnummer;EAN\r\nA1;4001\r\nA2;4001\r\n");
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.failedLine, 3);
    EXPECT_EQ(outcome.problem, vendrana::EanHeldText(QStringLiteral("4001"), QStringLiteral("A1")));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT count(*) FROM Artikel WHERE EAN <> ''")), QStringLiteral("0"));

    ASSERT_TRUE(Import("Artikel", "Artikelnummer;EAN\r\nA1;4001\r\n").imported);
    outcome = Import("Artikel", "Artikelnummer;Artikelbezeichnung;ArtWG;EAN\r\nA3;Scheibe;WG1;4001\r\n");
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.failedLine, 2);
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 2);

    ASSERT_TRUE(db_.Execute(QStringLiteral("UPDATE Artikel SET EAN = '4001' WHERE Artikelnummer = 'A2'")));
    outcome = Import("Artikel", "Artikelnummer;Artikelbezeichnung;EAN\r\nA1;Schraube M5;4001\r\n");
    EXPECT_TRUE(outcome.imported) << outcome.problem.toStdString();
}

// The preview marks a record whose key an earlier record of the file brings
// (by the key rule) as a change, as the import then changes that row.
TEST_F(ImportReferenceTest, ARecordRepeatingAnEarlierKeyIsPreviewedAsAChange)
{
    const ImportRows records({{QStringLiteral("z1"), QStringLiteral("0")}, {QStringLiteral("Z1"), QStringLiteral("30")},
                              {QStringLiteral("30 tage"), QStringLiteral("30")}});
    const QStringList header{QStringLiteral("ZK"), QStringLiteral("Nettotage")};
    const MarksRead marks = ReadImportMarks(0, QStringLiteral("Zahlungskonditionen"), header, records);
    ASSERT_TRUE(marks.ok);
    EXPECT_EQ(marks.existing, (std::vector<bool>{false, true, true}));
    const ImportResult imported = ImportRecords(0, QStringLiteral("Zahlungskonditionen"), header, records, DataRights::Every());
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(db_.Rows(QStringLiteral("SELECT ZK, Nettotage FROM Zahlungskonditionen ORDER BY rowid")),
              (std::vector<testsupport::Row>{{{"ZK", "30 Tage"}, {"Nettotage", "30"}}, {{"ZK", "z1"}, {"Nettotage", "30"}}}));
}

// The check runs inside the import's transaction: a code deleted on another
// workstation after the file was read and previewed is found missing then.
TEST_F(ImportReferenceTest, ACodeDeletedAfterThePreviewIsFoundMissing)
{
    const QString path = dir_.path() + QStringLiteral("/kunden.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kundennummer;LKond\r\n\r\nK5;Post\r\n");
    }
    const QStringList header{QStringLiteral("Kundennummer"), QStringLiteral("LKond")};
    const ImportFile file = ReadImportFile(path, header, QStringLiteral("Kunden"));
    ASSERT_EQ(file.records.size(), 1u);
    ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Lieferkonditionen WHERE LK = 'Post'")));
    const ImportResult result = ImportRecords(0, QStringLiteral("Kunden"), file.header, file.records, DataRights::Every());
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.failedRecord, 0);
    // The empty line before it counts: the record stands in line 3.
    EXPECT_EQ(file.recordLines, std::vector<int>{3});
    EXPECT_EQ(result.error,
              QStringLiteral("Im Feld \"LKond\" ist \"Post\" nicht zulässig: Diese Lieferkondition ist nicht angelegt."));
    EXPECT_EQ(db_.Count(QStringLiteral("Kunden")), 0);
}

} // namespace

namespace {

// An import of counts fills the rows of the count list, as "Inventur
// Eingabe" does: the row of the article (and place) takes the count and its
// difference to the row's target stock; no second row of an article is
// made, and a record naming no row of the list is refused with its line.
TEST_F(ImportReferenceTest, CountsFillTheRowsOfTheCountList)
{
    db_.Execute(QStringLiteral("UPDATE Zaehlliste SET Sollbestand = '22.00' WHERE ArtNr = 'A1'"));
    Outcome outcome = Import("Zaehlliste", "ArtNr;Inventurbestand\r\na1;5\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    outcome = Import("Zaehlliste", "ArtNr;Lagerplatz_I;Inventurbestand\r\nA2;REGAL 1;3\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Rows(QStringLiteral("SELECT ArtNr, Artikelbezeichnung, Lagerplatz_I, Sollbestand, Inventurbestand, "
                                      "Differenz FROM Zaehlliste ORDER BY rowid")),
              (std::vector<testsupport::Row>{
                  {{"ArtNr", "A1"}, {"Artikelbezeichnung", "Schraube"}, {"Lagerplatz_I", ""}, {"Sollbestand", "22.00"},
                   {"Inventurbestand", "5.00"}, {"Differenz", "-17.00"}},
                  {{"ArtNr", "A2"}, {"Artikelbezeichnung", "Mutter"}, {"Lagerplatz_I", "Regal 1"}, {"Sollbestand", "0.00"},
                   {"Inventurbestand", "3.00"}, {"Differenz", "+3.00"}}}));

    // An article listed at two places is named with its place.
    db_.Execute(QStringLiteral("INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) "
                               "VALUES ('A2', 'Mutter', '0.00', '0.00', '')"));
    db_.Insert(QStringLiteral("Artikel"),
               {{"Artikelnummer", "A3"}, {"Artikelbezeichnung", "Dienst"}, {"ArtWG", "WG1"}, {"VK", "1.00"},
                {"ME", "Stk"}, {"EK", "1.00"}, {"Artikelbild", ""}, {"EAN", ""}, {"Attribute", ""},
                {"Mindestbestand", "kein Bestand"}, {"Lagerplatz", ""}, {"Lieferant", ""}});
    const struct {
        QByteArray lines;
        const char* problem;
    } refused[] = {
        {"ArtNr;Inventurbestand\r\nA1;6\r\nA2;4\r\n",
         "Der Artikel \"A2\" steht mit mehreren Lagerplätzen in der Zählliste: Bitte geben Sie im Feld \"Lagerplatz_I\" "
         "den Lagerplatz an."},
        {"ArtNr;Inventurbestand\r\nA1;6\r\nA3;4\r\n",
         "Im Feld \"ArtNr\" ist \"A3\" nicht zulässig: Dieser Artikel steht nicht in der Zählliste."},
        {"ArtNr;Lagerplatz_I;Inventurbestand\r\nA1;;6\r\nA1;Regal 1;4\r\n",
         "Der Artikel \"A1\" steht mit dem Lagerplatz \"Regal 1\" nicht in der Zählliste."},
    };
    const QString before = db_.Value(QStringLiteral("SELECT group_concat(ArtNr || '/' || Inventurbestand, ' ') FROM Zaehlliste"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.lines.toStdString());
        outcome = Import("Zaehlliste", c.lines);
        EXPECT_FALSE(outcome.imported);
        EXPECT_EQ(outcome.failedLine, 3);
        EXPECT_EQ(outcome.problem, QString::fromUtf8(c.problem));
        EXPECT_EQ(db_.Count(QStringLiteral("Zaehlliste")), 3);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(ArtNr || '/' || Inventurbestand, ' ') FROM Zaehlliste")),
                  before);
    }
    // What the list shows besides the count comes from the list.
    EXPECT_NE(ImportColumnsRefusal(QStringLiteral("Zaehlliste"),
                                   {QStringLiteral("ArtNr"), QStringLiteral("Inventurbestand"), QStringLiteral("Sollbestand")}),
              QString());
}

// A special price imported into a stored list joins that list under its key
// as stored ("händler" the list "Händler"), so that the window lists it once.
TEST_F(ImportReferenceTest, SpecialPricesJoinTheListAsStored)
{
    const Outcome outcome = Import("Sonderpreislisten", "Preisliste;ArtNr;Preis\r\n HÄNDLER ;a2;1.50\r\nNeu;a2;1.00\r\nneu;a1;1.00\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(Preisliste || '/' || ArtNr, ' ') FROM Sonderpreislisten")),
              QStringLiteral("Händler/A1 Händler/A2 Neu/A2 Neu/A1"));
}

// A file is read in one encoding: lines in UTF-8 and in the code page mixed
// are refused at the first line that differs, whichever came first; a
// control character U+0080-U+009F (the code page's unused bytes) is refused
// in any field, and a control character (a tab too) in a key. Nothing is
// stored.
TEST_F(ImportReferenceTest, MixedEncodingsAndControlCharactersAreRefused)
{
    const QString mixed = QStringLiteral("Die Zeile ist nicht in derselben Zeichenkodierung wie die vorigen Zeilen (%1). "
                                         "Bitte speichern Sie die ganze Datei in einer Zeichenkodierung, z. B. als "
                                         "\u201ECSV UTF-8\u201C.");
    const struct {
        QByteArray lines;
        int line;
        QString problem;
    } cases[] = {
        {"Artikelnummer;Artikelbezeichnung\r\nZ1;\xC5\x81\xC3\xB3" "d\xC5\xBA\r\nY2;\xE4pfel\r\n", 3, mixed.arg(QStringLiteral("UTF-8"))},
        {"Artikelnummer;Artikelbezeichnung\r\nY2;\xE4pfel\r\nX3;ok\r\nZ1;\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n", 4,
         mixed.arg(QStringLiteral("Windows-Zeichensatz"))},
        {"\xEF\xBB\xBF" "Artikelnummer;Artikelbezeichnung\r\nY2;\xE4pfel\r\n", 2, mixed.arg(QStringLiteral("UTF-8"))},
        {"Artikelnummer;Artikelbezeichnung\r\nY2;\xE4pfel\r\nQ\x81" "1;Text\r\n", 3,
         QStringLiteral("Datenfeld Artikelnummer \u201EQ\u00811\u201C: Das Zeichen \u201EU+0081\u201C kann in einem "
                        "Schlüssel nicht gespeichert werden")},
        {"Artikelnummer;Artikelbezeichnung\r\nR\x01" "2;Text\r\n", 2,
         QStringLiteral("Datenfeld Artikelnummer \u201ER\u00012\u201C: Das Zeichen \u201EU+0001\u201C kann in einem "
                        "Schlüssel nicht gespeichert werden")},
        {"Artikelnummer;Artikelbezeichnung\r\nS\t3;Text\r\n", 2,
         QStringLiteral("Datenfeld Artikelnummer \u201ES\t3\u201C: Das Zeichen \u201EU+0009\u201C kann in einem "
                        "Schlüssel nicht gespeichert werden")},
        {"Artikelnummer;Artikelbezeichnung\r\nT1;\xE4pfel\r\nT2;Birne\x9D\r\n", 3,
         QStringLiteral("Datenfeld Artikelbezeichnung \u201EBirne\u009D\u201C: Das Zeichen \u201EU+009D\u201C kann in "
                        "einem Text nicht gespeichert werden")},
        {"Artikelnummer;Artikelbezeichnung\r\nT1;\xC3\xA4pfel\r\nT2;Birne\xC2\x85\r\n", 3,
         QStringLiteral("Datenfeld Artikelbezeichnung \u201EBirne\u0085\u201C: Das Zeichen \u201EU+0085\u201C kann in "
                        "einem Text nicht gespeichert werden")},
    };
    const int before = db_.Count(QStringLiteral("Artikel"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const Outcome outcome = Import("Artikel", c.lines);
        EXPECT_FALSE(outcome.imported);
        EXPECT_EQ(outcome.failedLine, c.line);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), before);
    }
    // A file wholly in one encoding is read so; "€" is a character of the code page.
    Outcome outcome = Import("Artikel", "Artikelnummer;Artikelbezeichnung\r\nU1;\xE4pfel \x80\r\nU2;M\xFCsli\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    outcome = Import("Artikel", "Artikelnummer;Artikelbezeichnung\r\nV1;\xC3\xA4pfel \xE2\x82\xAC\r\nV2;\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n");
    ASSERT_TRUE(outcome.imported) << outcome.problem.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(Artikelbezeichnung, '|') FROM Artikel "
                                       "WHERE Artikelnummer IN ('U2', 'V2')")),
              QString::fromUtf8("Müsli|Łódź"));
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), before + 4);
}

} // namespace
