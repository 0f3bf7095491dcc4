// The database fixtures that the tests of every layer build on.
#include "tests/support/db/fixtures.h"

#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

namespace db = platform::db;

// The default fixture takes connection 0 and seeds one settings row, one company row with its
// install date, one user and 49 label rows, while Artikel stays empty; its file vendbase1.db lies
// directly in the folder, whose path ends in a slash.
TEST(FreshDatabaseFixture, IsAFreshInstallationOnConnectionZero)
{
    FreshDatabase database;
    EXPECT_EQ(database.connection(), 0);
    EXPECT_TRUE(db::IsDatabaseOpen(0));
    EXPECT_TRUE(database.folder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(database.file(), database.folder() + QStringLiteral("vendbase1.db"));
    EXPECT_TRUE(QFileInfo::exists(database.file()));
    EXPECT_EQ(database.Tables().size(), 45);
    // Unique keys, the start-up notes', the document lists' and the daily
    // steps' indexes, the goods rows' by sale and by day.
    EXPECT_EQ(database.Indexes().size(), 15 + 4 + 40 + 8 + 2 + 2 + 56 + 32 + 1 + 1 + 1 + 2);
    EXPECT_EQ(database.Count(QStringLiteral("Bezeichnungen2")), 49);
    EXPECT_EQ(database.Count(QStringLiteral("Einstellungen")), 1);
    EXPECT_EQ(database.Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_FALSE(database.Value(QStringLiteral("SELECT Datum FROM Firmenstamm")).isEmpty());
    EXPECT_EQ(database.Count(QStringLiteral("Artikel")), 0);

    // Rows gives each row as (column, value) pairs in the order of the SELECT, so
    // users[0][1].second is the Passwort text.
    const auto users = database.Rows(QStringLiteral("SELECT Name, Passwort, Kurz, Berechtigungen FROM Benutzer"));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0][0].second, kTestUserName);
    EXPECT_TRUE(platform::crypto::VerifyPassword(kTestUserPassword, users[0][1].second));
    // Verifying alone says nothing of the form of the stored text; this asserts that it is a hash.
    EXPECT_TRUE(platform::crypto::IsPasswordHash(users[0][1].second)) << "stored protected, never as typed";
    EXPECT_EQ(users[0][2].second, kTestUserShort);
    EXPECT_EQ(users[0][3].second, setup::schema::kFirstUserRights);
}

TEST(FreshDatabaseFixture, ClosesItsConnectionAndRemovesItsFolder)
{
    // The fixture lives in the inner block so its destructor has run before the checks below:
    // connection 3 is closed and the temporary folder is gone.
    QString folder;
    {
        FreshDatabase database(3);
        folder = database.folder();
        EXPECT_TRUE(db::IsDatabaseOpen(3));
        // Each fixture opens only the connection number it is given, so 0 stays closed here.
        EXPECT_FALSE(db::IsDatabaseOpen(0));
    }
    EXPECT_FALSE(db::IsDatabaseOpen(3));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(FreshDatabaseFixture, OptionsGiveTheSchemaAloneOrAnotherUser)
{
    // With defaultRows false the fixture creates all 45 tables but seeds none of the four tables
    // the default fills.
    FreshDatabase bare(FreshDatabase::Options{.connection = 4, .defaultRows = false});
    EXPECT_EQ(bare.Tables().size(), 45);
    for (const char* table : {"Bezeichnungen2", "Einstellungen", "Benutzer", "Firmenstamm"})
        EXPECT_EQ(bare.Count(QString::fromUtf8(table)), 0) << table;

    // The user triple is name, password and short name; installTime lands in Firmenstamm.Datum as
    // the text 31.12.2025 23:59:58.
    FreshDatabase other(FreshDatabase::Options{.connection = 5,
                                               .user = {QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("AN")},
                                               .installTime = platform::MakeDate(2025, 12, 31, 23, 59, 58)});
    EXPECT_EQ(other.Value(QStringLiteral("SELECT Kurz FROM Benutzer WHERE Name = ?"), {QStringLiteral("Anna")}),
              QStringLiteral("AN"));
    EXPECT_TRUE(platform::crypto::VerifyPassword(
        QStringLiteral("pw"), other.Value(QStringLiteral("SELECT Passwort FROM Benutzer"))));
    EXPECT_EQ(other.Value(QStringLiteral("SELECT Datum FROM Firmenstamm")), QStringLiteral("31.12.2025 23:59:58"));
}

TEST(FreshDatabaseFixture, SeedHelpersInsertAndReadBack)
{
    FreshDatabase database;
    // InsertRows takes one list of (column, value) pairs per row; columns a row leaves out, such
    // as A2's Artikelbezeichnung and both rows' VK, stay NULL and read back as a null QString.
    EXPECT_TRUE(database.InsertRows(QStringLiteral("Artikel"),
                                    {{{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                      {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Größe € 1")}},
                                     {{QStringLiteral("Artikelnummer"), QStringLiteral("A2")}}}));
    EXPECT_EQ(database.Count(QStringLiteral("Artikel")), 2);
    const auto rows = database.Rows(QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, VK FROM Artikel "
                                                   "ORDER BY Artikelnummer"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                            {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Größe € 1")},
                            {QStringLiteral("VK"), QString()}}));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Artikelnummer FROM Artikel WHERE Artikelbezeichnung IS NULL")),
              QStringLiteral("A2"));
    // Values are bound: a quote is data, not SQL.
    EXPECT_TRUE(database.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K'1")}}));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Kundennummer FROM Kunden")), QStringLiteral("K'1"));
}

TEST(FreshDatabaseFixture, SeedHelpersRefuseUnknownNames)
{
    FreshDatabase database;
    // EXPECT_NONFATAL_FAILURE passes only if exactly one test failure containing that text is
    // recorded, so the helper must report the unknown name itself while the inner EXPECT_FALSE
    // passes, or a second failure would be counted.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_FALSE(database.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Unbekannt"), QStringLiteral("x")}})),
        "no column Artikel.Unbekannt");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(database.Insert(QStringLiteral("Fehlt"), {})), "no table Fehlt");
    // A failing query is reported the same way, with the text query failed.
    EXPECT_NONFATAL_FAILURE(database.Value(QStringLiteral("SELECT x FROM Fehlt")), "query failed");
}

TEST(FreshDatabaseFixture, CloseAndReopenOnTheSameFile)
{
    FreshDatabase database(6);
    database.Insert(QStringLiteral("Notizen"), {{QStringLiteral("Nummer"), QStringLiteral("1")}});
    // Close drops the connection but keeps the file; Reopen opens the same file on connection 6
    // again, so the row inserted before is still counted.
    database.Close();
    EXPECT_FALSE(db::IsDatabaseOpen(6));
    ASSERT_TRUE(database.Reopen());
    EXPECT_EQ(database.Count(QStringLiteral("Notizen")), 1);
}

TEST(EmptyDatabaseFixture, IsAnOpenEmptyFile)
{
    // An empty database is a zero-byte file that is already open, with no tables.
    EmptyDatabase database(7);
    EXPECT_TRUE(db::IsDatabaseOpen(7));
    EXPECT_TRUE(database.Tables().isEmpty());
    EXPECT_EQ(QFileInfo(database.file()).size(), 0);
}

TEST(OldReleaseDatabaseFixture, HoldsAnOlderSchemaWithRows)
{
    // The older-release fixture starts at 40 tables, 47 label rows, Artikel ending at Lagerplatz
    // and no Index_KuNr; RunUpdate applies the current schema, reaching 45 tables with Lieferant
    // appended as Artikel's last column.
    OldReleaseDatabase database;
    EXPECT_EQ(database.Tables().size(), 40);
    EXPECT_FALSE(database.Columns(QStringLiteral("Artikel")).contains(QStringLiteral("Lieferant")));
    EXPECT_EQ(database.Columns(QStringLiteral("Artikel")).last(), QStringLiteral("Lagerplatz"));
    EXPECT_EQ(database.Count(QStringLiteral("Bezeichnungen2")), 47);
    EXPECT_FALSE(database.Indexes().contains(QStringLiteral("Index_KuNr")));
    EXPECT_EQ(database.RunUpdate(), setup::schema::StepOutcome::Continue);
    EXPECT_EQ(database.Tables().size(), 45);
    EXPECT_EQ(database.Columns(QStringLiteral("Artikel")).last(), QStringLiteral("Lieferant"));
}

} // namespace
} // namespace testsupport
