#include "setup/schema/schema_migration.h"

#include "app/base/cash_rows.h"
#include "app/base/document_kinds.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "setup/schema/schema_definition.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/report_recorder.h"
#include "tests/support/process_settings.h"

#include <gtest/gtest.h>

#include <iterator>

namespace setup::schema {
namespace {

using testsupport::ReportRecorder;
using testsupport::EmptyDatabase;
using testsupport::Names;
using testsupport::OldReleaseDatabase;
namespace db = platform::db;

const QStringList kStartupNoteIndexes =
    Names({"Index_RE_Datum", "Index_RE_Status", "Index_BV_Datum", "Index_Art_Mindestbestand"});

// The whole schema as SQLite itself prints it, to compare two states.
QString SchemaDump(testsupport::TempDatabase& database)
{
    QString dump;
    for (const auto& row : database.Rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                         "ORDER BY rowid")))
        for (const auto& [column, value] : row)
            dump += column + QLatin1Char('=') + value + QLatin1Char('\n');
    return dump;
}

TEST(SchemaDefinition, HoldsFortyThreeTablesFifteenIndexesAndFourHundredNinetySevenColumns)
{
    int columns = 0;
    QStringList indexes;
    QStringList tables;
    for (const TableDefinition& table : SchemaTables()) {
        columns += static_cast<int>(table.columns.size());
        tables << table.name;
        if (!table.uniqueIndex.isEmpty())
            indexes << table.uniqueIndex;
    }
    EXPECT_EQ(tables.size(), 45);
    EXPECT_EQ(tables.removeDuplicates(), 0);
    EXPECT_EQ(columns, 548); // with the change mark of the eight heads and its counter, the cash sale's till and its goods rows, the numbers issued, the kind of a number given, the heads' four list keys
    EXPECT_EQ(indexes, Names({"Index_AN", "Index_ArtNr", "Index_AB", "Index_BV", "Index_BE", "Index_KuNr", "Index_LiefNr",
                              "Index_LK", "Index_LS", "Index_RE", "Index_ER", "Index_WG", "Index_ZK", "Index_Taste",
                              "Index_BS"}));
    for (const TableDefinition& table : SchemaTables()) {
        QStringList all = AllColumns(table);
        EXPECT_EQ(all.removeDuplicates(), 0) << table.name.toStdString();
    }
}

TEST(SchemaDefinition, StatementTexts)
{
    const TableDefinition* head = FindTable(QStringLiteral("Angebote_Head"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(CreateTableStatement(*head), QStringLiteral("CREATE TABLE Angebote_Head(BelegNr)"));
    EXPECT_EQ(AddColumnStatement(*head, QStringLiteral("Datum")), QStringLiteral("ALTER TABLE Angebote_Head ADD Datum TEXT"));
    EXPECT_EQ(CreateIndexStatement(*head), QStringLiteral("CREATE UNIQUE INDEX Index_AN ON Angebote_Head(BelegNr)"));
    const TableDefinition* positions = FindTable(QStringLiteral("Angebote_Pos"));
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(CreateIndexStatement(*positions).isEmpty());
    EXPECT_EQ(FindTable(QStringLiteral("angebote_head")), nullptr);
}

class SchemaFresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        result = ApplySchema(database.connection(), recorder.report);
    }

    EmptyDatabase database;
    ReportRecorder recorder;
    MigrationResult result;
};

TEST_F(SchemaFresh, CreatesEveryTableAndIndexInOrderWithTheirStatusLines)
{
    QStringList expectedTables;
    QStringList expectedIndexes;
    QStringList expectedStatuses;
    for (const TableDefinition& table : SchemaTables()) {
        expectedTables << table.name;
        expectedStatuses << QStringLiteral("Tabelle ") + table.name + QStringLiteral(" angelegt");
        if (!table.uniqueIndex.isEmpty()) {
            expectedIndexes << table.uniqueIndex;
            expectedStatuses << table.uniqueIndex + QStringLiteral(" angelegt");
        }
    }
    QStringList expectedListIndexes;
    for (const ListIndexDefinition& index : ListIndexes())
        expectedListIndexes << index.name;
    EXPECT_EQ(database.Tables(), expectedTables);
    // After the key indexes, the plain ones the start-up notes read through, then the lists'.
    EXPECT_EQ(database.Indexes(),
              expectedIndexes + kStartupNoteIndexes + Names({"Lagerplatz_Artikel"}) + expectedListIndexes);
    EXPECT_EQ(database.Tables().size(), 45);
    EXPECT_EQ(database.Indexes().size(), 15 + 4 + 40 + 8 + 2 + 2 + 56 + 32 + 1 + 1 + 1 + 2);
    EXPECT_EQ(result.createdListIndexes, expectedListIndexes);
    EXPECT_EQ(recorder.statuses, expectedStatuses);
    EXPECT_EQ(recorder.statuses.front(), QStringLiteral("Tabelle Angebote_Head angelegt"));
    EXPECT_EQ(recorder.statuses.at(1), QStringLiteral("Index_AN angelegt"));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(result.createdTables, expectedTables);
    EXPECT_EQ(result.createdIndexes, expectedIndexes);
    EXPECT_EQ(result.addedColumns.size(), 548);
    EXPECT_TRUE(result.failedIndexes.empty());

    // Every created table and index is one step; the bar's maximum stays 75.
    ASSERT_EQ(recorder.steps.size(), 60u);
    for (size_t i = 0; i < recorder.steps.size(); ++i)
        EXPECT_EQ(recorder.steps[i], std::make_pair(static_cast<int>(i) + 1, kProgressMaximum));
    EXPECT_EQ(recorder.report.step, 60);
}

TEST_F(SchemaFresh, EveryTableHasExactlyItsColumnsInOrder)
{
    for (const TableDefinition& table : SchemaTables())
        EXPECT_EQ(database.Columns(table.name), AllColumns(table)) << table.name.toStdString();
}

TEST_F(SchemaFresh, KeyColumnHasNoTypeAndFurtherColumnsAreTextButTheChangeMarksAndIssuedNumbers)
{
    for (const TableDefinition& table : SchemaTables()) {
        const auto rows = database.Rows(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                       "FROM pragma_table_info(?) ORDER BY cid"),
                                        {table.name});
        ASSERT_FALSE(rows.empty()) << table.name.toStdString();
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool mark = rows[i][0].second == kChangeMarkColumn || rows[i][0].second == kIdentityCounterColumn
                              || IssuedNumberColumns().contains(rows[i][0].second);
            EXPECT_EQ(rows[i][1].second, i == 0 ? QString() : mark ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"))
                << table.name.toStdString() << "." << rows[i][0].second.toStdString();
            EXPECT_EQ(rows[i][2].second, QStringLiteral("0"));
            EXPECT_EQ(rows[i][3].second, QString());
            EXPECT_EQ(rows[i][4].second, QStringLiteral("0"));
        }
    }
}

struct LiteralColumns {
    const char* table;
    QStringList columns;
};

TEST_F(SchemaFresh, ColumnOrderOfSelectedTablesAsWrittenOut)
{
    const std::vector<LiteralColumns> cases{
        {"Artikel",
         Names({"Artikelnummer", "Artikelbezeichnung", "ArtWG", "VK", "EK", "Artikelbild", "ME", "Lagerstand", "Reserviert",
                "Bestellt", "Attribute", "EAN", "Mindestbestand", "Lagerplatz", "Lieferant"})},
        {"Rechnung_Head",
         Names({"BelegNr", "Datum", "Kundennummer", "Adresse", "LK", "ZK", "Status", "Betrag", "Zahlung", "Inklusive",
                "Mahnstufe", "Kopftext", "Fusstext", "Lieferadresse", "Lieferschein", "Benutzer", "Projekt", "Aenderung",
                "Adresse_Sortierung", "Kundennummer_Sortierung", "Benutzer_Sortierung", "Projekt_Sortierung"})},
        {"Bestellung_Head",
         Names({"BelegNr", "Datum", "LiefNr", "Adresse", "LK", "ZK", "Status", "Betrag", "Kopftext", "Fusstext",
                "Lieferadresse", "Benutzer", "Inklusive", "Projekt", "Aenderung", "Adresse_Sortierung",
                "LiefNr_Sortierung", "Benutzer_Sortierung", "Projekt_Sortierung"})},
        {"ER_Head",
         Names({"BelegNr", "Datum", "LiefNr", "Adresse", "LK", "ZK", "Status", "Betrag", "Zahlung", "Inklusive", "Kopftext",
                "Fusstext", "Lieferadresse", "Lieferschein", "Benutzer", "Rechnung", "Projekt", "Aenderung",
                "Adresse_Sortierung", "LiefNr_Sortierung", "Benutzer_Sortierung", "Projekt_Sortierung"})},
        {"Angebote_Pos",
         Names({"BelegNr", "PosNr", "ArtNr", "Artikelbezeichnung", "Menge", "Preis", "Rabatt", "Mwst", "ME", "Gesamt", "EK",
                "Brutto", "Mwst_Betrag", "Rabatt2", "Setartikel", "EAN", "Unterlager", "SN"})},
        {"Barverkauf_Pos",
         Names({"BelegNr", "PosNr", "ArtNr", "Artikelbezeichnung", "Menge", "Preis", "Rabatt", "Mwst", "ME", "Gesamt",
                "Bestellmenge", "AuftragsNr", "EK", "Lager", "Brutto", "Mwst_Betrag", "Rabatt2", "Setartikel", "EAN",
                "Unterlager", "SN"})},
        {"Saldo",
         Names({"SaldoNr", "PosNr", "ArtNr", "Artikelbezeichnung", "Menge", "Preis", "Rabatt", "Mwst", "ME", "Gesamt", "EK",
                "Lager", "Brutto", "Mwst_Betrag", "Rabatt2", "EAN", "Setartikel"})},
        {"Einstellungen",
         Names({"AN_BelegNr", "AB_BelegNr", "LS_BelegNr", "RE_BelegNr", "BV_BelegNr", "BE_BelegNr", "ER_BelegNr",
                "AF_BelegNr", "Beleg_Font", "Belegdruck_Einstellungen", "Mahnspesen", "Verzugszinsen", "Toleranztage",
                "AN_Color", "AB_Color", "LS_Color", "RE_Color", "BV_Color", "BE_Color", "Stammdaten_Color",
                "Auswertungen_Color", "Lager_Color", "Touch_Color", "Bearbeiten", "Belegkopien", "Touchkunde", "Waehrung",
                "Bonkopf1", "Bonkopf2", "Bonkopf3", "Bonkopf4", "Bonkopf5", "Bonfusszeile1", "Bonfusszeile2",
                "Bonfusszeile3", "Bonlogo", "Bondrucker", "Fenster", "Kommastellen", "Note_BelegNr", "InfoCenter",
                "Seitenrand", "Seitenrand2", "ArtBild_Prt", "FText", "Logo_Zoom", "Belegliste", "Fremdwaehrung", "Kurs",
                "Datenstand", "Belegmarke", "AN_Ausgegeben", "AB_Ausgegeben", "LS_Ausgegeben", "RE_Ausgegeben",
                "BV_Ausgegeben", "AF_Ausgegeben", "BE_Ausgegeben", "ER_Ausgegeben"})},
        {"Firmenstamm",
         Names({"Name1", "Name2", "Strasse", "Land", "PLZ", "Ort", "Mail", "Tel", "Fax", "Home", "UID", "Kontonummer",
                "BLZ", "Bank", "Logo", "Kontonummer2", "BLZ2", "Bank2", "Datum", "BIC", "IBAN", "BIC2", "IBAN2",
                "Steuernummer"})},
        {"Benutzer", Names({"Name", "Passwort", "Kurz", "VK", "Berechtigungen", "Sprachdatei", "Mailadresse", "Telefon"})},
        {"Lagerplatz", Names({"Lagerbezeichnung", "Artikelnummer", "Lagerstand_U", "Standard"})},
        {"Bezeichnungen2", Names({"Bez1", "Bez2"})},
    };
    for (const LiteralColumns& expected : cases)
        EXPECT_EQ(database.Columns(QString::fromUtf8(expected.table)), expected.columns) << expected.table;
}

TEST_F(SchemaFresh, IndexesAreUniqueOnTheKeyColumnOfTheirTable)
{
    struct Expected {
        const char* index;
        const char* table;
        const char* column;
    };
    const std::vector<Expected> expected{
        {"Index_AN", "Angebote_Head", "BelegNr"},     {"Index_ArtNr", "Artikel", "Artikelnummer"},
        {"Index_AB", "Auftrag_Head", "BelegNr"},      {"Index_BV", "Barverkauf_Head", "BelegNr"},
        {"Index_BE", "Bestellung_Head", "BelegNr"},   {"Index_KuNr", "Kunden", "Kundennummer"},
        {"Index_LiefNr", "Lieferanten", "LiefNr"},    {"Index_LK", "Lieferkonditionen", "LK"},
        {"Index_LS", "Lieferschein_Head", "BelegNr"}, {"Index_RE", "Rechnung_Head", "BelegNr"},
        {"Index_ER", "ER_Head", "BelegNr"},           {"Index_WG", "Warengruppen", "WG"},
        {"Index_ZK", "Zahlungskonditionen", "ZK"},    {"Index_Taste", "Tastenbelegung", "Nummer"},
        {"Index_BS", "Anfrage_Head", "BelegNr"},
    };
    for (const Expected& e : expected) {
        const QString index = QString::fromUtf8(e.index);
        EXPECT_EQ(database.Value(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                 {index}),
                  QString::fromUtf8(e.table))
            << e.index;
        EXPECT_EQ(database.Value(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                                 {QString::fromUtf8(e.table), index}),
                  QStringLiteral("1"))
            << e.index;
        const auto columns = database.Rows(QStringLiteral("SELECT name FROM pragma_index_info(?)"), {index});
        ASSERT_EQ(columns.size(), 1u) << e.index;
        EXPECT_EQ(columns.front().front().second, QString::fromUtf8(e.column)) << e.index;
    }
}

TEST_F(SchemaFresh, SingleRowTablesHaveNoIndex)
{
    for (const char* table : {"Einstellungen", "Firmenstamm", "Bezeichnungen"})
        EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list(?)"), {QString::fromUtf8(table)}),
                  QStringLiteral("0"))
            << table;
}

TEST_F(SchemaFresh, DuplicateInvoiceNumberIsRefusedButDuplicatePositionIsNot)
{
    const int c = database.connection();
    ASSERT_TRUE(db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Rechnung_Head (BelegNr, Status) VALUES (?, ?)"),
                                  {QStringLiteral("7"), QStringLiteral("offen")}));
    EXPECT_FALSE(db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Rechnung_Head (BelegNr, Status) VALUES (?, ?)"),
                                   {QStringLiteral("7"), QStringLiteral("erledigt")}));
    EXPECT_NE(db::LastDatabaseError(c).indexOf(QStringLiteral("UNIQUE")), -1) << db::LastDatabaseError(c).toStdString();
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Head")), 1);

    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Rechnung_Pos (BelegNr, PosNr) VALUES (?, ?)"),
                                      {QStringLiteral("7"), QStringLiteral("1")}));
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Pos")), 2);

    // Tables without an index take any key twice.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Benutzer (Name) VALUES (?)"), {QStringLiteral("A")}));
}

TEST_F(SchemaFresh, SecondRunChangesNothingAndIsSilent)
{
    const QString before = SchemaDump(database);
    recorder.Clear();
    const MigrationResult second = ApplySchema(database.connection(), recorder.report);
    // Every statement failed as "already exists" or "duplicate column name": that is success.
    EXPECT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(SchemaDump(database), before);
    EXPECT_TRUE(recorder.statuses.isEmpty()) << recorder.statuses.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(recorder.steps.empty());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(recorder.report.step, 0);
    EXPECT_TRUE(second.createdTables.isEmpty());
    EXPECT_TRUE(second.createdIndexes.isEmpty());
    EXPECT_TRUE(second.createdListIndexes.isEmpty());
    EXPECT_TRUE(second.addedColumns.isEmpty());
    EXPECT_TRUE(second.failedIndexes.empty());
}

// Only "already exists" and "duplicate column name" mean that a statement
// had nothing to do; any other failure ends the run at once with one
// message naming the object and the database's reason, and Setup stops.
void ExpectStoppedAtTheFirstTable(const MigrationResult& result, const ReportRecorder& recorder, const char* reason)
{
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.createdTables.isEmpty());
    EXPECT_TRUE(result.addedColumns.isEmpty());
    EXPECT_TRUE(recorder.statuses.isEmpty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    const auto& message = recorder.messages.front();
    EXPECT_EQ(message.kind, MessageKind::Error);
    // The transaction could not begin, or its first statement failed.
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("Die Datenbank kann nicht geändert werden\n\r"))
                || message.text.startsWith(QStringLiteral("Tabelle ") + SchemaTables().front().name
                                           + QStringLiteral(" konnte nicht angelegt werden\n\r")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.endsWith(QStringLiteral("\n\rSetup wird abgebrochen"))) << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QString::fromUtf8(reason))) << message.text.toStdString();
    EXPECT_EQ(result.error, message.text.section(QStringLiteral("\n\r"), 1, 1));
}

TEST(SchemaMigration, WithoutOpenDatabaseTheRunStopsWithAMessage)
{
    ReportRecorder recorder;
    db::CloseDatabase(57);
    const MigrationResult result = ApplySchema(57, recorder.report);
    ExpectStoppedAtTheFirstTable(result, recorder, "not open");
    EXPECT_TRUE(result.failedIndexes.empty());
}

TEST(SchemaMigration, AWriteProtectedDatabaseIsAFailureNotAnExistingSchema)
{
    EmptyDatabase database;
    // SQLite refuses every write on this connection as on a write-protected file.
    ASSERT_TRUE(db::ExecuteUpdate(database.connection(), QStringLiteral("PRAGMA query_only = ON")));
    ReportRecorder recorder;
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    ExpectStoppedAtTheFirstTable(result, recorder, "schreibgeschützt");
    ASSERT_TRUE(db::ExecuteUpdate(database.connection(), QStringLiteral("PRAGMA query_only = OFF")));
    EXPECT_TRUE(database.Tables().isEmpty());
}

TEST(SchemaMigration, ADatabaseLockedByAnotherConnectionIsAFailure)
{
    EmptyDatabase database;
    constexpr int kOther = 58;
    ASSERT_TRUE(db::OpenDatabase(kOther, database.file()));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE")));
    const testsupport::BusyTimeoutFor busy(database.connection(), 100);
    ReportRecorder recorder;
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("COMMIT")));
    db::CloseDatabase(kOther);
    ExpectStoppedAtTheFirstTable(result, recorder, "anderen Arbeitsplatz verwendet");
}

TEST(SchemaMigration, AColumnThatCannotBeAddedStopsTheRunAfterItsTable)
{
    OldReleaseDatabase database;
    // Artikel lacks Lieferant; a view of that name cannot take a column.
    ASSERT_TRUE(db::ExecuteUpdate(database.connection(), QStringLiteral("ALTER TABLE Artikel RENAME TO Artikel_Alt")));
    ASSERT_TRUE(db::ExecuteUpdate(database.connection(), QStringLiteral("CREATE VIEW Artikel AS SELECT * FROM Artikel_Alt")));
    ReportRecorder recorder;
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString text = recorder.messages.front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Spalte "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" der Tabelle Artikel konnte nicht angelegt werden\n\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("view"))) << text.toStdString();
    // The tables after it were left alone.
    EXPECT_FALSE(database.Tables().contains(QStringLiteral("Lagerplatz")));
}

class SchemaOldRelease : public ::testing::Test {
protected:
    OldReleaseDatabase database;
    ReportRecorder recorder;
};

TEST_F(SchemaOldRelease, ArtikelGainsLieferantLastAndKeepsItsRows)
{
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_EQ(database.Columns(QStringLiteral("Artikel")),
              Names({"Artikelnummer", "Artikelbezeichnung", "ArtWG", "VK", "EK", "Artikelbild", "ME", "Lagerstand",
                     "Reserviert", "Bestellt", "Attribute", "EAN", "Mindestbestand", "Lagerplatz", "Lieferant"}));
    EXPECT_TRUE(result.addedColumns.contains(QStringLiteral("Artikel.Lieferant")));

    const auto rows = database.Rows(QStringLiteral("SELECT * FROM Artikel ORDER BY Artikelnummer"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].second, QStringLiteral("A1"));
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Schraube"));
    EXPECT_EQ(rows[0][13], std::make_pair(QStringLiteral("Lagerplatz"), QStringLiteral("Regal 1")));
    EXPECT_EQ(rows[0][14], std::make_pair(QStringLiteral("Lieferant"), QString()));
    EXPECT_EQ(rows[1][0].second, QStringLiteral("A2"));
    EXPECT_EQ(rows[1][3].second, QStringLiteral("0.20"));
}

TEST_F(SchemaOldRelease, MissingColumnsFollowColumnsTheSchemaDoesNotName)
{
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Columns(QStringLiteral("Kunden")),
              Names({"Kundennummer", "Name1", "Name2", "Strasse", "Land", "PLZ", "Ort", "LKond", "SonderPL", "ZKond",
                     "Ansprechpartner", "Mail", "Tel", "Fax", "Rechnungsadresse", "UID", "MwstBerechnung", "Bemerkung",
                     "Vertreter", "Web", "Dokumente"}));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Bemerkung FROM Kunden WHERE Kundennummer = ?"), {QStringLiteral("K1")}),
              QStringLiteral("Stammkunde"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = ?"), {QStringLiteral("K1")}),
              QStringLiteral("Müller"));
}

TEST_F(SchemaOldRelease, EveryTableEndsUpWithEverySchemaColumnInOrder)
{
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Tables().size(), 45);
    // The older file gets the plain indexes of the start-up notes and the lists too.
    EXPECT_EQ(database.Indexes().size(), 15 + 4 + 40 + 8 + 2 + 2 + 56 + 32 + 1 + 1 + 1 + 2);
    for (const QString& index : kStartupNoteIndexes)
        EXPECT_TRUE(database.Indexes().contains(index)) << index.toStdString();
    for (const TableDefinition& table : SchemaTables()) {
        QStringList columns = database.Columns(table.name);
        columns.removeAll(QStringLiteral("Bemerkung"));
        EXPECT_EQ(columns, AllColumns(table)) << table.name.toStdString();
    }
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Head")), 2);
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Pos")), 2);
}

// A database of an older release gets the list indexes on its update, and
// the lists' filters and orders find them: the day of a year, a status with
// its days, the number order, a partner's documents and the net total.
TEST_F(SchemaOldRelease, UpdateAddsTheListIndexesThatTheListsUse)
{
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    QStringList names;
    for (const ListIndexDefinition& index : ListIndexes())
        names << index.name;
    EXPECT_EQ(result.createdListIndexes, names);
    for (const QString& name : names)
        EXPECT_TRUE(database.Indexes().contains(name)) << name.toStdString();
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Head")), 2);

    const QString day = db::DayKeySql(QStringLiteral("Datum"));
    const struct {
        QString sql;
        const char* index;
    } cases[] = {
        {QStringLiteral("SELECT Betrag FROM Rechnung_Head WHERE ") + day + QStringLiteral(" BETWEEN '20230101' AND '20231231'"),
         "Rechnung_Head_Tag"},
        {QStringLiteral("SELECT Betrag FROM Angebote_Head WHERE Status = 'offen' AND ") + day
             + QStringLiteral(" BETWEEN '20230101' AND '20231231'"),
         "Angebote_Head_StatusTag"},
        {QStringLiteral("SELECT * FROM ER_Head ORDER BY ") + db::IntegerKeySql(QStringLiteral("BelegNr"))
             + QStringLiteral(" DESC LIMIT 200"),
         "ER_Head_Nummer"},
        {QStringLiteral("SELECT * FROM Bestellung_Head WHERE LiefNr = 'L1'"), "Bestellung_Head_Partner"},
        {QStringLiteral("SELECT count(*), total(Betrag) FROM Auftrag_Head"), "Auftrag_Head_Betrag"},
    };
    for (const auto& c : cases) {
        QString plan;
        for (const auto& row : database.Rows(QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql))
            plan += row.back().second + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QString::fromLatin1(c.index))) << plan.toStdString();
    }

    recorder.Clear();
    const MigrationResult second = ApplySchema(database.connection(), recorder.report);
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.createdListIndexes.isEmpty());
}

// The plan of a statement: its lines, whether one of them reads every row
// of a table, and whether the rows found are sorted.
struct StatementPlan {
    QString text;
    bool scans = false;
    bool sorts = false;
};
StatementPlan PlanOf(testsupport::TempDatabase& database, const QString& sql)
{
    StatementPlan plan;
    for (const auto& row : database.Rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        const QString line = row.back().second;
        plan.text += line + QLatin1Char('\n');
        // "SCAN t USING INDEX i" walks an index in order; a bare "SCAN t" or
        // a covering index without a key reads every row.
        if (line.startsWith(QStringLiteral("SCAN ")) && !line.contains(QStringLiteral(" USING INDEX ")))
            plan.scans = true;
        if (line.contains(QStringLiteral("TEMP B-TREE")))
            plan.sorts = true;
    }
    return plan;
}

// The steps done many times a day find their rows through an index on a
// database of an older release after its update, as on a fresh one: the
// statements of a position save and of the position list (by document
// number and position), a receipt's payment rows (the position save, the
// settlement and the head store), an article by its EAN and its storage
// places, the year tables of an
// article (its variants included) and of a customer with their positions,
// and a block far down an InfoCenter list after a click on a column title,
// in both directions.
TEST_F(SchemaOldRelease, UpdateAddsTheIndexesOfTheDailySteps)
{
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EmptyDatabase fresh;
    ASSERT_TRUE(ApplySchema(fresh.connection(), recorder.report).ok);

    const QString receiptRows = vendrana::DocumentPaymentRowsWhere(QStringLiteral("'7'"));
    const QString variants = QStringLiteral("(p.ArtNr = 'A1' OR (p.ArtNr >= '*A1*' AND p.ArtNr < '*A1+' AND "
                                            "substr(p.ArtNr, 1, CAST('4' AS INTEGER)) = '*A1*'))");
    const auto listBlock = [](const char* table, const QString& key, const char* direction) {
        const QString d = QString::fromLatin1(direction);
        return QStringLiteral("SELECT rowid AS ListRowId, * FROM ") + QString::fromLatin1(table) + QStringLiteral(" ORDER BY ")
               + key + d + QStringLiteral(", rowid") + d + QStringLiteral(" LIMIT 200 OFFSET 249800");
    };
    const struct {
        QString sql;
        const char* index;
    } cases[] = {
        {QStringLiteral("SELECT PosNr FROM Rechnung_Pos WHERE BelegNr = '7' AND PosNr = '1' LIMIT 1"), "Rechnung_Pos_Beleg"},
        {QStringLiteral("SELECT * FROM Barverkauf_Pos WHERE BelegNr = '7' ORDER BY rowid"), "Barverkauf_Pos_Beleg"},
        {QStringLiteral("SELECT Gesamt, Brutto FROM Angebote_Pos WHERE BelegNr = '7'"), "Angebote_Pos_Beleg"},
        {QStringLiteral("SELECT * FROM Lieferschein_Pos WHERE BelegNr = '7' AND PosNr LIKE '1.%'"), "Lieferschein_Pos_Beleg"},
        {QStringLiteral("UPDATE Auftrag_Pos SET Menge = '2' WHERE BelegNr = '7' AND PosNr = '1'"), "Auftrag_Pos_Beleg"},
        {QStringLiteral("DELETE FROM ER_Pos WHERE BelegNr = '7'"), "ER_Pos_Beleg"},
        {QStringLiteral("SELECT PosNr FROM Anfrage_Pos WHERE BelegNr = '7'"), "Anfrage_Pos_Beleg"},
        {QStringLiteral("SELECT PosNr FROM Bestellung_Pos WHERE BelegNr = '7'"), "Bestellung_Pos_Beleg"},
        {QStringLiteral("SELECT * FROM Artikel WHERE EAN = '2000000000775' LIMIT 1"), "Artikel_EAN"},
        {QStringLiteral("SELECT Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A1'"),
         "Lagerplatz_Artikel"},
        {QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = '5' WHERE Artikelnummer = 'A1' AND Lagerbezeichnung = 'R1'"),
         "Lagerplatz_Artikel"},
        // A receipt's payment rows: the position save, the till's settlement
        // and the head store, each inside the write lock.
        {QStringLiteral("SELECT rowid, Zahlungsbetrag, Zahlungsart FROM Barzahlung WHERE ") + receiptRows,
         "Barzahlung_Beleg"},
        {QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart FROM Barzahlung WHERE ") + receiptRows, "Barzahlung_Beleg"},
        {QStringLiteral("UPDATE Barzahlung SET Zahlungsbetrag = '1.00', Zahlungsart = 'BAR' WHERE ") + receiptRows,
         "Barzahlung_Beleg"},
        {QStringLiteral("UPDATE Barzahlung SET Datum = '01.02.2026', Benutzer = 'Chef' WHERE ") + receiptRows,
         "Barzahlung_Beleg"},
        {QStringLiteral("DELETE FROM Barzahlung WHERE ") + receiptRows, "Barzahlung_Beleg"},
        // The cash book's month.
        {QStringLiteral("SELECT * FROM Barzahlung WHERE ") + db::TrimmedDayKeySql(QStringLiteral("Datum"))
             + QStringLiteral(" BETWEEN '20261201' AND '20261231' ORDER BY rowid"),
         "Barzahlung_Tag"},
        // A sale's goods rows, read by each of its writes, and the reports' days.
        {QStringLiteral("SELECT rowid, ArtNr, Menge FROM Barverkauf_Waren WHERE BelegNr = '7' ORDER BY rowid"),
         "Barverkauf_Waren_Beleg"},
        {QStringLiteral("SELECT Datum, Brutto FROM Barverkauf_Waren WHERE ") + db::TrimmedDayKeySql(QStringLiteral("Datum"))
             + QStringLiteral(" BETWEEN '20261201' AND '20261231'"),
         "Barverkauf_Waren_Tag"},
        {QStringLiteral("SELECT h.Datum, p.Menge, p.BelegNr FROM Rechnung_Pos p JOIN Rechnung_Head h ON h.BelegNr = "
                        "p.BelegNr WHERE ")
             + variants,
         "Rechnung_Pos_Artikel"},
        {QStringLiteral("SELECT h.Datum, p.Menge, p.BelegNr FROM Barverkauf_Pos p JOIN Barverkauf_Head h ON h.BelegNr = "
                        "p.BelegNr WHERE ")
             + variants,
         "Barverkauf_Pos_Artikel"},
        {QStringLiteral("SELECT p.BelegNr, h.Datum, p.Menge FROM Rechnung_Pos p JOIN Rechnung_Head h ON h.BelegNr = "
                        "p.BelegNr JOIN Artikel a ON a.Artikelnummer = p.ArtNr WHERE h.Kundennummer = '10600'"),
         "Rechnung_Pos_Beleg"},
        {listBlock("Rechnung_Head", db::DecimalKeySql(QStringLiteral("Betrag")), " ASC"), "Rechnung_Head_OrdNetto"},
        {listBlock("Barverkauf_Head", db::DecimalKeySql(QStringLiteral("Inklusive")), " DESC"),
         "Barverkauf_Head_OrdBrutto"},
        {listBlock("Rechnung_Head", db::NoCaseKeySql(QStringLiteral("Kundennummer")), " ASC"),
         "Rechnung_Head_OrdPartner"},
        {listBlock("ER_Head", db::NoCaseKeySql(QStringLiteral("LiefNr")), " DESC"), "ER_Head_OrdPartner"},
        {listBlock("Angebote_Head", db::NoCaseKeySql(QStringLiteral("Adresse")), " ASC"), "Angebote_Head_OrdAdresse"},
        {listBlock("Lieferschein_Head", db::NoCaseKeySql(QStringLiteral("Status")), " DESC"),
         "Lieferschein_Head_OrdStatus"},
        {listBlock("Bestellung_Head", db::NoCaseKeySql(QStringLiteral("Benutzer")), " ASC"),
         "Bestellung_Head_OrdBenutzer"},
        {listBlock("Anfrage_Head", db::NoCaseKeySql(QStringLiteral("Projekt")), " DESC"), "Anfrage_Head_OrdProjekt"},
        {listBlock("Auftrag_Head", db::DayKeySql(QStringLiteral("Datum")), " ASC"), "Auftrag_Head_Tag"},
        {listBlock("Rechnung_Head", db::IntegerKeySql(QStringLiteral("BelegNr")), " DESC"), "Rechnung_Head_Nummer"},
    };
    for (testsupport::TempDatabase* updated : {static_cast<testsupport::TempDatabase*>(&database),
                                               static_cast<testsupport::TempDatabase*>(&fresh)})
        for (const auto& c : cases) {
            const StatementPlan plan = PlanOf(*updated, c.sql);
            EXPECT_TRUE(plan.text.contains(QString::fromLatin1(c.index))) << c.sql.toStdString() << '\n'
                                                                            << plan.text.toStdString();
            EXPECT_FALSE(plan.scans) << c.sql.toStdString() << '\n' << plan.text.toStdString();
            // A list block is read along the index of its order; a document's
            // few positions may be sorted once found.
            if (c.sql.contains(QStringLiteral("ListRowId"))) {
                EXPECT_FALSE(plan.sorts) << c.sql.toStdString() << '\n' << plan.text.toStdString();
            }
        }

    recorder.Clear();
    const MigrationResult second = ApplySchema(database.connection(), recorder.report);
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.createdListIndexes.isEmpty());
}

TEST_F(SchemaOldRelease, OnlyWhatWasMissingShowsAStatusLine)
{
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_EQ(recorder.statuses, Names({"Index_KuNr angelegt", "Tabelle Barverkauf_Waren angelegt",
                                        "Tabelle Bezeichnungen angelegt", "Tabelle Notizen angelegt",
                                        "Tabelle Lagerplatz angelegt", "Tabelle Vergebene_Belegnummern angelegt",
                                        "Belegliste: 2 von 2 Belegen sortiert"}));
    EXPECT_EQ(recorder.report.step, 6);
    EXPECT_TRUE(recorder.messages.empty());
    // and the change marks of the eight heads with their counter, the
    // columns of the goods rows' new table, the eight numbers issued, and
    // the kind of a number given one by one, and the four list keys of
    // the eight heads
    EXPECT_EQ(result.addedColumns.size(), 1 + 3 + 2 + 2 + 4 + 13 + 6 + 3 + 9 + 10 + 8 + 1 + 32);
}

// An older release could hold one article's place in several rows: the
// update makes each place one row with the rows' stocks summed, and the
// unique index keeps it so (it replaces the plain index of an older run).
TEST_F(SchemaOldRelease, StoragePlacesHeldTwiceAreMergedAndKeptUnique)
{
    database.Execute(QStringLiteral("CREATE TABLE Lagerplatz(Lagerbezeichnung, Artikelnummer TEXT, Lagerstand_U TEXT, "
                                    "Standard TEXT)"));
    database.Execute(QStringLiteral("CREATE INDEX Lagerplatz_Artikel ON Lagerplatz(Artikelnummer, Lagerbezeichnung)"));
    const struct {
        const char *place, *article, *stock;
    } rows[] = {{"R1", "A1", "0"},   {"R1", "A1", "5"},    {"R2", "A1", "6"}, {"R1", "A2", "2,5"},
                {"R2", "A1", "3"},   {"R1", "A2", "1.25"}, {"R3", "A1", "4"}, {"R1", "A3", "1"}};
    for (const auto& row : rows)
        database.Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), QString::fromUtf8(row.place)},
                                                       {QStringLiteral("Artikelnummer"), QString::fromUtf8(row.article)},
                                                       {QStringLiteral("Lagerstand_U"), QString::fromUtf8(row.stock)}});
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.mergedStoragePlaces, Names({"A1/R1", "A1/R2", "A2/R1"}));
    QStringList stored;
    for (const auto& row : database.Rows(QStringLiteral("SELECT Artikelnummer || '/' || Lagerbezeichnung || ' ' || "
                                                        "Lagerstand_U FROM Lagerplatz ORDER BY rowid")))
        stored << row[0].second;
    EXPECT_EQ(stored, Names({"A1/R1 5", "A1/R2 9", "A2/R1 3.75", "A1/R3 4", "A3/R1 1"}));
    EXPECT_FALSE(db::ExecuteUpdate(database.connection(),
                                   QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                                  "VALUES ('R1', 'A1', '1')")))
        << "a second row of a place is refused";
    EXPECT_TRUE(db::ExecuteUpdate(database.connection(),
                                  QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                                 "VALUES ('R1', 'A4', '1')")));
    recorder.Clear();
    const MigrationResult second = ApplySchema(database.connection(), recorder.report);
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.mergedStoragePlaces.isEmpty());
    EXPECT_TRUE(recorder.messages.empty());
}

// Payment rows of a release that told the cash book's texts from receipt
// numbers only by the text get their kind: a counted level and a text no
// cash sale carries are the cash book's; a row naming a cash sale is its
// payment only when it matches the sale by day, kind and total. A cash-book
// row that only its amount tells from a payment is listed.
TEST_F(SchemaOldRelease, OldPaymentRowsGetTheirKind)
{
    database.Execute(QStringLiteral("DROP TABLE Barzahlung"));
    database.Execute(QStringLiteral("CREATE TABLE Barzahlung(BelegNr, Datum TEXT, Zahlungsbetrag TEXT, Zahlungsart TEXT, "
                                    "Kassastand TEXT, Benutzer TEXT)"));
    // Cash sale 15 paid in cash, 16 by card with the rest in cash.
    const struct {
        const char *number, *kind, *total;
    } heads[] = {{"15", "BAR", "12.50"}, {"16", "MAESTRO", "30.00"}};
    for (const auto& head : heads)
        database.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QString::fromUtf8(head.number)},
                                                            {QStringLiteral("Datum"), QStringLiteral("01.12.2026")},
                                                            {QStringLiteral("ZK"), QString::fromUtf8(head.kind)},
                                                            {QStringLiteral("Inklusive"), QString::fromUtf8(head.total)}});
    const struct {
        const char *text, *date, *kind, *amount, *expected;
    } rows[] = {
        {"Einlage", "01.12.2026", "BAR", "50.00", "Kassenbuch"},
        {"15", "01.12.2026", "BAR", "12.50", "Beleg"},
        {"16", "01.12.2026", "MAESTRO", "20.00", "Beleg"},
        {"16", "01.12.2026", "BAR", "10.00", "Beleg"},
        {"Kassastand: 97.25", "01.12.2026", "BAR", "97.25", "Kassenzählung"},
        // Cash-book rows whose booking text is a receipt's number: a payout
        // on another day, a payout the same day, a deposit past the total.
        {"15", "03.12.2026", "BAR", "-40.00", "Kassenbuch"},
        {"15", "01.12.2026", "BAR", "-5.00", "Kassenbuch"},
        {"16", "01.12.2026", "BAR", "7.00", "Kassenbuch"},
    };
    for (const auto& row : rows)
        database.Insert(QStringLiteral("Barzahlung"), {{QStringLiteral("BelegNr"), QString::fromUtf8(row.text)},
                                                       {QStringLiteral("Datum"), QString::fromUtf8(row.date)},
                                                       {QStringLiteral("Zahlungsart"), QString::fromUtf8(row.kind)},
                                                       {QStringLiteral("Zahlungsbetrag"), QString::fromUtf8(row.amount)},
                                                       {QStringLiteral("Benutzer"), QStringLiteral("Alt")}});
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    ASSERT_TRUE(result.ok);
    QStringList expected;
    for (const auto& row : rows)
        expected << QString::fromUtf8(row.expected);
    QStringList marked;
    for (const auto& row : database.Rows(QStringLiteral("SELECT Buchungsart FROM Barzahlung ORDER BY rowid")))
        marked << row.front().second;
    EXPECT_EQ(marked, expected);
    // The deposit matched sale 16 by day and kind: only its amount told it.
    EXPECT_EQ(result.doubtfulCashRows, Names({"01.12.2026  16  7.00"}));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages.front().kind, MessageKind::Warning);
    EXPECT_TRUE(recorder.messages.front().text.contains(QStringLiteral("01.12.2026  16  7.00")));
    // A second run changes no kind the program wrote.
    database.Execute(QStringLiteral("UPDATE Barzahlung SET Buchungsart = 'Kassenbuch' WHERE rowid = 2"));
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Buchungsart FROM Barzahlung WHERE rowid = 2")),
              QStringLiteral("Kassenbuch"));
}

// A file the previous update left: its counted levels were marked
// "Kassenbuch" and told only by their text. This update marks them as counted
// levels once; a payment typed "Kassastand: 5" afterwards, which the program
// marks "Kassenbuch", stays one through every later update.
TEST_F(SchemaOldRelease, CountedLevelsOfAnEarlierUpdateAreMarkedOnce)
{
    database.Execute(QStringLiteral("DROP TABLE Barzahlung"));
    database.Execute(QStringLiteral("CREATE TABLE Barzahlung(BelegNr, Datum TEXT, Zahlungsbetrag TEXT, Zahlungsart TEXT, "
                                    "Kassastand TEXT, Benutzer TEXT, Buchungsart TEXT)"));
    database.Execute(QStringLiteral("INSERT INTO Barzahlung VALUES ('Einlage', '01.12.2026', '50.00', 'BAR', '50.00', "
                                    "'Alt', 'Kassenbuch'), ('Kassastand: 48.00', '01.12.2026', '-2.00', 'BAR', '48.00', "
                                    "'Alt', 'Kassenbuch')"));
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Datenstand FROM Einstellungen")), QStringLiteral("1"));
    database.Execute(QStringLiteral("INSERT INTO Barzahlung VALUES ('Kassastand: 5', '02.12.2026', '5.00', 'BAR', "
                                    "'53.00', 'Chef', 'Kassenbuch')"));
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    QStringList marked;
    for (const auto& row : database.Rows(QStringLiteral("SELECT Buchungsart FROM Barzahlung ORDER BY rowid")))
        marked << row.front().second;
    EXPECT_EQ(marked, QStringList({QStringLiteral("Kassenbuch"), QStringLiteral("Kassenzählung"),
                                   QStringLiteral("Kassenbuch")}));
}

// The update is one transaction: when its last step fails, the columns,
// tables and indexes of its first steps are not there either, and a new
// program never meets a half-updated database.
TEST_F(SchemaOldRelease, AFailureLeavesTheDatabaseAsItWas)
{
    database.Insert(QStringLiteral("Barzahlung"), {{QStringLiteral("BelegNr"), QStringLiteral("Einlage")},
                                                   {QStringLiteral("Zahlungsart"), QStringLiteral("BAR")}});
    // The marking of the old rows, the last step, fails.
    database.Execute(QStringLiteral("CREATE TRIGGER Halt BEFORE UPDATE ON Barzahlung BEGIN "
                                    "SELECT RAISE(ABORT, 'Abbruch im letzten Schritt'); END"));
    const QStringList tablesBefore = database.Tables();
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages.front().text.contains(QStringLiteral("Abbruch im letzten Schritt")));
    EXPECT_EQ(database.Tables(), tablesBefore);
    EXPECT_FALSE(database.Columns(QStringLiteral("Artikel")).contains(QStringLiteral("Lieferant")));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Index_KuNr'")),
              QStringLiteral("0"));
    EXPECT_FALSE(db::InTransaction(database.connection()));
}

TEST(SchemaMigrationIndexes, DuplicateKeysAreReportedAndTheRunGoesOn)
{
    EmptyDatabase database;
    // An older file whose invoice heads were never guarded by the index.
    database.Execute(QStringLiteral("CREATE TABLE Rechnung_Head(BelegNr)"));
    database.Execute(QStringLiteral("INSERT INTO Rechnung_Head (BelegNr) VALUES ('5'), ('5'), ('6'), ('8'), ('8'), (NULL), (NULL)"));

    ReportRecorder recorder;
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);

    ASSERT_EQ(result.failedIndexes.size(), 1u);
    const IndexFailure& failure = result.failedIndexes.front();
    EXPECT_EQ(failure.table, QStringLiteral("Rechnung_Head"));
    EXPECT_EQ(failure.index, QStringLiteral("Index_RE"));
    EXPECT_EQ(failure.column, QStringLiteral("BelegNr"));
    EXPECT_EQ(failure.duplicateKeys, Names({"5", "8"}));
    EXPECT_FALSE(failure.error.isEmpty());

    ASSERT_EQ(recorder.messages.size(), 1u);
    const auto& message = recorder.messages.front();
    EXPECT_EQ(message.title, QStringLiteral("Vendrana"));
    EXPECT_EQ(message.kind, MessageKind::Warning);
    EXPECT_EQ(message.text, QStringLiteral("Der Index Index_RE der Tabelle Rechnung_Head konnte nicht angelegt werden\n\r"
                                           "Doppelte Werte in BelegNr: 5, 8\n\r")
                                + failure.error + QStringLiteral("\n\rSetup wird fortgesetzt"));

    // The rest of the schema is there, including the indexes after it.
    EXPECT_EQ(database.Tables().size(), 45);
    EXPECT_EQ(database.Indexes().size(), 14 + 4 + 40 + 8 + 2 + 2 + 56 + 32 + 1 + 1 + 1 + 2);
    EXPECT_FALSE(database.Indexes().contains(QStringLiteral("Index_RE")));
    EXPECT_TRUE(database.Indexes().contains(QStringLiteral("Index_ER")));
    EXPECT_FALSE(recorder.statuses.contains(QStringLiteral("Index_RE angelegt")));
    EXPECT_EQ(database.Count(QStringLiteral("Rechnung_Head")), 7);

    // Every later run reports it again until the keys are mended; then the
    // index is made.
    recorder.Clear();
    EXPECT_EQ(ApplySchema(database.connection(), recorder.report).failedIndexes.size(), 1u);
    EXPECT_EQ(recorder.messages.size(), 1u);
    database.Execute(QStringLiteral("UPDATE Rechnung_Head SET BelegNr = '9' WHERE rowid = 2"));
    database.Execute(QStringLiteral("UPDATE Rechnung_Head SET BelegNr = '10' WHERE rowid = 5"));
    recorder.Clear();
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).failedIndexes.empty());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(recorder.statuses, Names({"Index_RE angelegt"}));
}

TEST(SchemaMigrationIndexes, AnIndexOfTheSameNameInOtherCaseCountsAsPresent)
{
    EmptyDatabase database;
    database.Execute(QStringLiteral("CREATE TABLE Artikel(Artikelnummer)"));
    database.Execute(QStringLiteral("CREATE UNIQUE INDEX index_artnr ON Artikel(Artikelnummer)"));
    ReportRecorder recorder;
    const MigrationResult result = ApplySchema(database.connection(), recorder.report);
    EXPECT_TRUE(result.failedIndexes.empty());
    EXPECT_TRUE(recorder.messages.empty());
}

// The change marks of the document heads: every write of a head or of one
// of its positions raises the mark; a new head takes an identity that no
// head had before, in the mark's high half; an older database gets the
// column empty (read as 0) and the triggers with its update.
// A new invoice head as the document window's head save writes it: its
// columns, the partner's address and terms, the status "offen", the user;
// the totals stay empty until its first position.
bool InsertNewInvoiceHead(testsupport::TempDatabase& database, const char* number)
{
    return database.Execute(
        QStringLiteral("INSERT INTO Rechnung_Head(BelegNr, Datum, Kundennummer, Adresse, LK, ZK, Status, "
                       "Lieferadresse, Benutzer, Projekt) VALUES (?, '16.12.2026', 'K1', ?, 'Post', '30 Tage', "
                       "'offen', '', 'Chef', '')"),
        {QString::fromLatin1(number), QStringLiteral("Muster GmbH\r\n\r\nHauptstraße 1\r\nAT-1010 Wien")});
}

void ExpectChangeMarksKept(testsupport::TempDatabase& database)
{
    const auto mark = [&](const char* number) {
        return database.Value(QStringLiteral("SELECT coalesce(Aenderung, 0) FROM Rechnung_Head WHERE BelegNr = ?"),
                              {QString::fromLatin1(number)})
            .toLongLong();
    };
    const qint64 step = kChangeMarkIdentityStep;
    ASSERT_TRUE(InsertNewInvoiceHead(database, "7"));
    ASSERT_TRUE(InsertNewInvoiceHead(database, "8"));
    const qint64 made = mark("7");
    EXPECT_GT(made / step, 0) << "a new head has an identity";
    EXPECT_EQ(made % step, 0);
    EXPECT_EQ(mark("8") / step, made / step + 1);
    // Each write raises the marks of the heads it touches by exactly one.
    struct Write {
        const char* what;
        const char* sql;
        int seven; // what it adds to head 7's mark
        int eight; // and to head 8's
    };
    const Write writes[] = {
        {"head", "UPDATE Rechnung_Head SET Adresse = 'Hof 1' WHERE BelegNr = '7'", 1, 0},
        {"position added", "INSERT INTO Rechnung_Pos(BelegNr, PosNr) VALUES ('7', '1')", 1, 0},
        {"position changed", "UPDATE Rechnung_Pos SET Menge = '2.00' WHERE BelegNr = '7'", 1, 0},
        {"position moved to another document", "UPDATE Rechnung_Pos SET BelegNr = '8' WHERE BelegNr = '7'", 1, 1},
        {"position changed there", "UPDATE Rechnung_Pos SET Menge = '3.00' WHERE BelegNr = '8'", 0, 1},
        {"position moved back", "UPDATE Rechnung_Pos SET BelegNr = '7' WHERE BelegNr = '8'", 1, 1},
        {"position deleted", "DELETE FROM Rechnung_Pos WHERE BelegNr = '7'", 1, 0},
    };
    for (const Write& write : writes) {
        const qint64 seven = mark("7");
        const qint64 eight = mark("8");
        ASSERT_TRUE(database.Execute(QString::fromLatin1(write.sql))) << write.what;
        EXPECT_EQ(mark("7"), seven + write.seven) << write.what;
        EXPECT_EQ(mark("8"), eight + write.eight) << write.what;
    }
    // Deleted and made again under its number: another identity.
    ASSERT_TRUE(database.Execute(QStringLiteral("DELETE FROM Rechnung_Head WHERE BelegNr = '7'")));
    ASSERT_TRUE(InsertNewInvoiceHead(database, "7"));
    EXPECT_EQ(mark("7") / step, mark("8") / step + 1);
}

const char* const kMarkedPositionTables[] = {"Angebote_Pos", "Auftrag_Pos",    "Lieferschein_Pos", "Rechnung_Pos",
                                             "Barverkauf_Pos", "Bestellung_Pos", "ER_Pos",           "Anfrage_Pos"};

// The temporary tables SQLite builds whenever a position of `table` is
// changed, in the program of the position's change-mark trigger (EXPLAIN
// lists it after the statement's own, opening with "-- TRIGGER name"). Its
// head is found by one index lookup per number and changed in one pass:
// none. -1 when the listing holds no such trigger.
int TemporaryTablesPerPositionChange(testsupport::TempDatabase& database, const char* table)
{
    const QString name = QString::fromLatin1(table);
    const QString trigger = QStringLiteral("-- TRIGGER ") + name + QStringLiteral("_Aenderung");
    int found = -1;
    bool inTrigger = false;
    for (const auto& row : database.Rows(QStringLiteral("EXPLAIN UPDATE ") + name
                                         + QStringLiteral(" SET Menge = '2.00' WHERE BelegNr = '7' AND PosNr = '1'"))) {
        QString opcode;
        QString p4;
        for (const auto& [column, value] : row) {
            if (column == QStringLiteral("opcode"))
                opcode = value;
            else if (column == QStringLiteral("p4"))
                p4 = value;
        }
        if (opcode == QStringLiteral("Init")) {
            inTrigger = p4 == trigger;
            if (inTrigger)
                found = 0;
        } else if (inTrigger && opcode == QStringLiteral("OpenEphemeral")) {
            ++found;
        }
    }
    return found;
}

void ExpectPositionChangesBuildNoTemporaryTables(testsupport::TempDatabase& database)
{
    for (const char* table : kMarkedPositionTables)
        EXPECT_EQ(TemporaryTablesPerPositionChange(database, table), 0) << table;
}

TEST_F(SchemaFresh, DocumentHeadsKeepAChangeMark)
{
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(database.Execute(QStringLiteral("INSERT INTO Einstellungen(AN_BelegNr) VALUES ('0')")));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")),
              QStringLiteral("55"));
    ExpectPositionChangesBuildNoTemporaryTables(database);
    ExpectChangeMarksKept(database);
}

// A database whose triggers an earlier Setup made with another text (here
// the position triggers that looked the head up with
// `IN (OLD.BelegNr, NEW.BelegNr)`, two temporary tables per position
// written) gets this release's triggers with its update; a trigger stored
// as this release writes it is left alone.
TEST_F(SchemaFresh, TheUpdateReplacesTriggersOfAnEarlierText)
{
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(database.Execute(QStringLiteral("INSERT INTO Einstellungen(AN_BelegNr) VALUES ('0')")));
    const char* const heads[] = {"Angebote_Head", "Auftrag_Head",    "Lieferschein_Head", "Rechnung_Head",
                                 "Barverkauf_Head", "Bestellung_Head", "ER_Head",           "Anfrage_Head"};
    for (size_t i = 0; i < std::size(heads); ++i) {
        const QString pos = QString::fromLatin1(kMarkedPositionTables[i]);
        ASSERT_TRUE(database.Execute(QStringLiteral("DROP TRIGGER ") + pos + QStringLiteral("_Aenderung")));
        ASSERT_TRUE(database.Execute(
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %2_Aenderung AFTER UPDATE ON %2 BEGIN "
                           "UPDATE %1 SET Aenderung = coalesce(Aenderung, 0) + 1 WHERE BelegNr IN (OLD.BelegNr, NEW.BelegNr); END")
                .arg(QString::fromLatin1(heads[i]), pos)));
        EXPECT_GT(TemporaryTablesPerPositionChange(database, kMarkedPositionTables[i]), 0) << "the earlier text";
    }

    recorder.Clear();
    const MigrationResult updated = ApplySchema(database.connection(), recorder.report);
    ASSERT_TRUE(updated.ok) << updated.error.toStdString();
    EXPECT_TRUE(recorder.messages.empty());
    ExpectPositionChangesBuildNoTemporaryTables(database);
    QStringList stored;
    for (const auto& row : database.Rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name")))
        stored << row.front().second;
    QStringList written = ProgramTriggerStatements();
    written.sort();
    stored.sort();
    EXPECT_EQ(stored, written);
    ExpectChangeMarksKept(database);

    // The next update finds every trigger as it is written and touches none.
    const QString afterUpdate = SchemaDump(database);
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(SchemaDump(database), afterUpdate);
}

TEST_F(SchemaOldRelease, TheUpdateGivesTheHeadsTheirChangeMarkAndKeepsTheirRowsReadable)
{
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Aenderung IS NULL")),
              QStringLiteral("2"))
        << "the heads of the older release hold no mark (identity 0)";
    ASSERT_TRUE(database.Execute(QStringLiteral("UPDATE Rechnung_Pos SET Menge = '3.00' WHERE BelegNr = '1' AND PosNr = '1'")));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Aenderung FROM Rechnung_Head WHERE BelegNr = '1'")), QStringLiteral("1"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Aenderung FROM Rechnung_Head WHERE BelegNr = '2'")), QString());
    ExpectChangeMarksKept(database);
    // A second update finds everything there.
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")),
              QStringLiteral("55"));
}

// An older release's file gets the keys the InfoCenter's lists order names
// by, for every head it holds, without raising any document's change mark;
// ordered by their bytes the keys list the names in the German alphabet.
// Afterwards a write of a name that leaves the key as it was (an older
// release's workstation) makes the key unknown; other writes keep it.
TEST_F(SchemaOldRelease, TheUpdateGivesEveryHeadTheKeysItsListsOrderNamesBy)
{
    const QStringList names{QStringLiteral("Zebra"), QStringLiteral("adler"), QStringLiteral("Ärzte"),
                            QStringLiteral("Łukasz"), QStringLiteral("Zubehör"), QStringLiteral("zubehör")};
    for (qsizetype i = 0; i < names.size(); ++i)
        ASSERT_TRUE(database.Execute(QStringLiteral("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, "
                                                    "Status, Betrag, Inklusive) VALUES (?, '01.02.2020', "
                                                    "'K1', ?, 'offen', '1.00', '1.20')"),
                                     {QStringLiteral("N") + QString::number(i), names.at(i)}));
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    for (const QString& column : Names({"Adresse", "Kundennummer", "Benutzer", "Projekt"}))
        EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE %1_Sortierung IS NOT %2")
                                     .arg(column, db::NameKeySql(column))),
                  QStringLiteral("0"))
            << column.toStdString();
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Aenderung IS NOT NULL")),
              QStringLiteral("0"))
        << "the keys are no change of a document";
    QStringList listed;
    for (const auto& row : database.Rows(QStringLiteral("SELECT Adresse FROM Rechnung_Head WHERE BelegNr LIKE 'N%' "
                                                        "ORDER BY Adresse_Sortierung")))
        listed << row.front().second;
    EXPECT_EQ(listed, Names({"adler", "Ärzte", "Łukasz", "Zebra", "zubehör", "Zubehör"}));

    ASSERT_TRUE(database.Execute(QStringLiteral("UPDATE Rechnung_Head SET Adresse = 'Bär' WHERE BelegNr = 'N0'")));
    ASSERT_TRUE(database.Execute(QStringLiteral("UPDATE Rechnung_Head SET Betrag = '2.00', Adresse = 'adler' "
                                                "WHERE BelegNr = 'N1'")));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT group_concat(BelegNr) FROM Rechnung_Head "
                                            "WHERE Adresse_Sortierung IS NULL")),
              QStringLiteral("N0"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Benutzer_Sortierung IS NULL")),
              QStringLiteral("0"));
    // The next update computes it again.
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Adresse_Sortierung IS ") + db::NameKeySql(QStringLiteral("Adresse"))
                             + QStringLiteral(" FROM Rechnung_Head WHERE BelegNr = 'N0'")),
              QStringLiteral("1"));
}

// The keys of an older file's heads are filled a few thousand heads at a
// time, each step said in the progress window with how far it got, so that
// an update of heads of many years (a quarter of a minute for 300,000)
// shows it goes on instead of an old line ("Kassenbuchungen werden
// eingeordnet") standing still; every head gets its keys.
TEST_F(SchemaOldRelease, TheListKeysAreFilledInStepsTheProgressWindowCounts)
{
    const int heads = kListKeyFillStep * 2 + 1;
    ASSERT_TRUE(database.Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, Status, Betrag, Inklusive) "
                       "SELECT i, '01.02.2020', 'K1', 'Müller ' || i, 'offen', '1.00', '1.20' FROM n")
            .arg(heads)));
    // with the heads the older file holds in other tables
    int all = 0;
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable())
        all += database.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(info.HeadTable())).toInt();
    ASSERT_LT(all, heads + kListKeyFillStep);
    recorder.Clear();
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Adresse_Sortierung IS NULL")),
              QStringLiteral("0"));
    const auto step = [&](int done) {
        return QStringLiteral("Belegliste: %1 von %2 Belegen sortiert").arg(done).arg(all);
    };
    const qsizetype first = recorder.statuses.indexOf(step(kListKeyFillStep));
    ASSERT_GE(first, 0) << recorder.statuses.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recorder.statuses.mid(first), QStringList({step(kListKeyFillStep), step(kListKeyFillStep * 2),
                                                         step(all)}));
}

// The updated database keeps a deleted invoice's or cash sale's number that
// is no plain number, once per kind; a plain one (kept as the highest given)
// and a quote's are not kept.
TEST_F(SchemaOldRelease, ADeletedSaleNumberThatIsNoPlainNumberIsKeptAsGiven)
{
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    for (const char* head : {"Rechnung_Head", "Barverkauf_Head", "Angebote_Head"})
        for (const char* number : {"R-7", "9", "R-7"}) {
            ASSERT_TRUE(database.Execute(QStringLiteral("INSERT INTO %1 (BelegNr) VALUES ('%2')").arg(QString::fromLatin1(head), QString::fromLatin1(number))));
            ASSERT_TRUE(database.Execute(QStringLiteral("DELETE FROM %1 WHERE BelegNr = '%2'").arg(QString::fromLatin1(head), QString::fromLatin1(number))));
        }
    EXPECT_EQ(database.Value(QStringLiteral("SELECT group_concat(BelegNr || ' ' || Belegart, ', ') FROM "
                                            "(SELECT * FROM Vergebene_Belegnummern ORDER BY Belegart DESC)")),
              QStringLiteral("R-7 RE, R-7 BV"));
}

// The highest invoice and cash-sale number given: an older release's file
// gets it on its update from the counter (invoices 1 and 2 stored, counter
// 1234) and, where none is kept, 0; every head stored afterwards raises it,
// on any road (here plain SQL), and a delete leaves it. A number that is no
// plain number ("1400a") is none a counter gives.
TEST_F(SchemaOldRelease, TheUpdateKeepsTheHighestInvoiceNumberGiven)
{
    ASSERT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    const auto issued = [&](const char* column) {
        return database.Value(QStringLiteral("SELECT %1 FROM Einstellungen").arg(QString::fromLatin1(column)));
    };
    EXPECT_EQ(issued("RE_Ausgegeben"), QStringLiteral("1234"));
    EXPECT_EQ(issued("BV_Ausgegeben"), QStringLiteral("0"));
    EXPECT_EQ(issued("AN_Ausgegeben"), QString());
    EXPECT_TRUE(ApplySchema(database.connection(), recorder.report).ok);
    EXPECT_EQ(issued("RE_Ausgegeben"), QStringLiteral("1234"));

    ASSERT_TRUE(InsertNewInvoiceHead(database, "1300"));
    EXPECT_EQ(issued("RE_Ausgegeben"), QStringLiteral("1300"));
    ASSERT_TRUE(InsertNewInvoiceHead(database, "1250"));
    ASSERT_TRUE(InsertNewInvoiceHead(database, "1400a"));
    ASSERT_TRUE(database.Execute(QStringLiteral("DELETE FROM Rechnung_Head WHERE BelegNr = '1300'")));
    EXPECT_EQ(issued("RE_Ausgegeben"), QStringLiteral("1300"));
    ASSERT_TRUE(database.Execute(QStringLiteral("UPDATE Rechnung_Head SET BelegNr = '1301' WHERE BelegNr = '1250'")));
    EXPECT_EQ(issued("RE_Ausgegeben"), QStringLiteral("1301"));
    // A receipt rung up and not yet paid, as the till writes it.
    ASSERT_TRUE(database.Execute(QStringLiteral(
        "INSERT INTO Barverkauf_Head(BelegNr, Datum, Kundennummer, Adresse, LK, ZK, Status, Betrag, Inklusive, "
        "Lieferadresse, Benutzer, Projekt, Kasse) VALUES ('5', '16.12.2026', 'K1', NULL, NULL, NULL, 'offen', "
        "'10.25', '12.30', NULL, 'Chef', NULL, 'Kasse 1')")));
    EXPECT_EQ(issued("BV_Ausgegeben"), QStringLiteral("5"));
    EXPECT_EQ(issued("AN_Ausgegeben"), QString());
}

} // namespace
} // namespace setup::schema
