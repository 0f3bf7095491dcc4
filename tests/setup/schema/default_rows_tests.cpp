/*
 * Checks the rows Setup writes into its database: the 49 labels of Bezeichnungen2, the single
 * Einstellungen row, the first user in Benutzer and the company row with the installation time,
 * for a fresh installation and for an update of an older release's data. The fresh run is made
 * once per suite into a template file; SetUp copies that file and the recorded report for each
 * test, so tests may change both freely. Update tests start from OldReleaseDatabase and call
 * RunUpdate. Failure tests make reads or writes fail through SQLite views and triggers that raise
 * ABORT. ExpectFatal checks that Setup then reports exactly one error message and ends.
 */
#include "setup/schema/default_rows.h"

#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/report_recorder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace setup::schema {
namespace {

using testsupport::RecordedMessage;
using testsupport::ReportRecorder;
using testsupport::EmptyDatabase;
using testsupport::Names;
using testsupport::OldReleaseDatabase;
namespace db = platform::db;

// The password holds a space and an umlaut; the test at 397 shows that the same text with a
// lowercase first letter does not verify.
const FirstUser kUser{QStringLiteral("Chefin"), QStringLiteral("Geheim 1ä"), QStringLiteral("CI")};

// The 21 columns of Einstellungen that Setup never writes.
const QStringList kUnwrittenSettings =
    Names({"Belegkopien", "Touchkunde", "Bonkopf1", "Bonkopf2", "Bonkopf3", "Bonkopf4", "Bonkopf5", "Bonfusszeile1",
           "Bonfusszeile2", "Bonfusszeile3", "Bonlogo", "Bondrucker", "Kommastellen", "Note_BelegNr", "Seitenrand",
           "Seitenrand2", "ArtBild_Prt", "FText", "Logo_Zoom", "Belegliste", "Fremdwaehrung", "Kurs", "Belegmarke",
           "AN_Ausgegeben", "AB_Ausgegeben", "LS_Ausgegeben", "AF_Ausgegeben", "BE_Ausgegeben", "ER_Ausgegeben"});

// Creates the tables and discards the report, for tests that only need the schema in place.
void ApplySchemaQuietly(testsupport::TempDatabase& database)
{
    SetupReport quiet;
    EXPECT_TRUE(ApplySchema(database.connection(), quiet).ok);
}

// The column name is pasted into the SQL text, so it must be a plain column name.
QString SettingsValue(testsupport::TempDatabase& database, const QString& column)
{
    return database.Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Einstellungen"));
}

// SQLite's typeof gives "null" for an unset column and "text" for a written one, even an empty
// one, which a value read alone cannot show.
QString SettingsType(testsupport::TempDatabase& database, const QString& column)
{
    return database.Value(QStringLiteral("SELECT typeof(") + column + QStringLiteral(") FROM Einstellungen"));
}

TEST(DefaultRowsData, LabelsAndSettingsDefaultsAsWrittenOut)
{
    EXPECT_EQ(DefaultLabels(),
              Names({"Nummer", "Datum", "Kunden-Nr.", "Lieferanten-Nr.", "UID-Nr.", "Sachbearbeiter", "Verkäufer", "PosNr",
                     "Auftragstext", "Menge", "Einzelpreis", "Gesamtpreis", "Zahlungskonditionen", "Lieferkonditionen",
                     "Nettobetrag", "Mwst. von", "Bruttobetrag", "Tel", "Fax", "Home", "Mail", "Bankverbindung", "Konto-Nr.",
                     "BLZ", "BIC/SWIFT", "IBAN", "Einkäufer", "Lieferschein-Nr", "Rechnung-Nr", "Lieferadresse", "Bestellt",
                     "Geliefert", "Übertrag", "Seite", "EAN", "Ware ordnungsgemäß übernommen", "Ihre UID-Nr.",
                     "Zahlbar bis", "Rabatt", "Mwst-Satz", "Steuer-Nr.", "Bezahlt", "Saldo", "Mahnstufe", "Mahnspesen",
                     "Verzugszinsen", "Summe", "Projekt", "Seriennummer"}));

    // Each default column is a column of Einstellungen, in the table's order,
    // and the 30 together with the 29 unwritten ones are all but none.
    const TableDefinition* settings = FindTable(QStringLiteral("Einstellungen"));
    // ASSERT, because the pointer is dereferenced below.
    ASSERT_NE(settings, nullptr);
    QStringList defaults;
    for (const SettingDefault& setting : SettingDefaults())
        defaults << setting.column;
    EXPECT_EQ(defaults.size(), 30);
    QStringList expectedOrder = AllColumns(*settings);
    for (const QString& column : kUnwrittenSettings)
        expectedOrder.removeAll(column);
    // Comparing whole lists checks membership and order together: the defaults are the table's
    // columns, minus the unwritten ones, in the table's own order.
    EXPECT_EQ(defaults, expectedOrder);
}

// Setup's fresh-installation run is made once for the suite: it hashes the
// first user's password, which takes a noticeable part of a second by
// design. Each test gets its own copy of the file and of what the run reported.
class DefaultRowsFresh : public ::testing::Test {
protected:
    // What the one fresh run leaves behind: the database file, every status, step and message it
    // reported, and its outcome.
    struct FreshRun {
        EmptyDatabase database{kTemplateConnection};
        ReportRecorder recorder;
        StepOutcome outcome = StepOutcome::EndSetup;
    };
    // Connection number under which the template database is opened.
    static constexpr int kTemplateConnection = 5;

    // Runs once before the suite's first test; a fresh installation creates the schema, labels,
    // settings and first user in that order.
    static void SetUpTestSuite()
    {
        run_ = new FreshRun;
        run_->outcome =
            SetUpDatabase(run_->database.connection(), RunKind::FreshInstallation, kUser, run_->recorder.report);
        // Closed so that each SetUp copies a finished file from disk.
        run_->database.Close();
    }
    static void TearDownTestSuite()
    {
        delete run_;
        run_ = nullptr;
    }
    // Gives each test the template's state: close its own database, replace the file, reopen it,
    // then copy what the run reported.
    void SetUp() override
    {
        database.Close();
        // QFile::copy does not overwrite an existing file, so the test's file is removed first.
        ASSERT_TRUE(QFile::remove(database.file()));
        ASSERT_TRUE(QFile::copy(run_->database.file(), database.file()));
        ASSERT_TRUE(database.Reopen());
        outcome = run_->outcome;
        recorder.statuses = run_->recorder.statuses;
        recorder.steps = run_->recorder.steps;
        recorder.messages = run_->recorder.messages;
        // report.step is copied too, so tests see the step counter as the run left it.
        recorder.report.step = run_->recorder.report.step;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static FreshRun* run_;
    EmptyDatabase database;
    ReportRecorder recorder;
    StepOutcome outcome = StepOutcome::EndSetup;
};

DefaultRowsFresh::FreshRun* DefaultRowsFresh::run_ = nullptr;

TEST_F(DefaultRowsFresh, WritesFortyNineLabelsWithBez2EqualToBez1InOrder)
{
    EXPECT_EQ(outcome, StepOutcome::Continue);
    // Ordering by rowid gives the order in which the rows were inserted.
    const auto rows = database.Rows(QStringLiteral("SELECT Bez1, Bez2 FROM Bezeichnungen2 ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 49u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i must hold label i; the index is cast because QStringList::at takes qsizetype.
        EXPECT_EQ(rows[i][0].second, DefaultLabels().at(static_cast<qsizetype>(i)));
        EXPECT_EQ(rows[i][1].second, rows[i][0].second);
    }
    EXPECT_EQ(rows.back()[0].second, QStringLiteral("Seriennummer"));
}

TEST_F(DefaultRowsFresh, WritesOneSettingsRowWithTheDefaultsAndNullElsewhere)
{
    // Exactly one settings row, so the single-value reads below are unambiguous.
    ASSERT_EQ(database.Count(QStringLiteral("Einstellungen")), 1);
    const std::vector<std::pair<const char*, const char*>> expected{
        {"AN_BelegNr", "0"},
        {"AB_BelegNr", "0"},
        {"LS_BelegNr", "0"},
        {"RE_BelegNr", "0"},
        {"BV_BelegNr", "0"},
        {"BE_BelegNr", "0"},
        {"ER_BelegNr", "0"},
        {"AF_BelegNr", "0"},
        {"Beleg_Font", "Arial"},
        {"Belegdruck_Einstellungen", "111"},
        {"Mahnspesen", "0"},
        {"Verzugszinsen", "0"},
        {"Toleranztage", "0"},
        {"AN_Color", "15570276"},
        {"AB_Color", "9419919"},
        {"LS_Color", "8454143"},
        {"RE_Color", "16769482"},
        {"BV_Color", "5950882"},
        {"BE_Color", "14804223"},
        {"Stammdaten_Color", "3988735"},
        {"Auswertungen_Color", "9434879"},
        {"Lager_Color", "15570276"},
        {"Touch_Color", "16777215"},
        {"Bearbeiten", "TAB"},
        {"Waehrung", "Eur"},
        {"Fenster", "Vollbild"},
        {"InfoCenter", "111111"},
        {"Datenstand", "1"},
    };
    // Numbers are stored as text as well; for example, "0" in AN_BelegNr must have typeof "text",
    // not "integer".
    for (const auto& [column, value] : expected) {
        EXPECT_EQ(SettingsValue(database, QString::fromUtf8(column)), QString::fromUtf8(value)) << column;
        EXPECT_EQ(SettingsType(database, QString::fromUtf8(column)), QStringLiteral("text")) << column;
    }
    for (const QString& column : kUnwrittenSettings)
        EXPECT_EQ(SettingsType(database, column), QStringLiteral("null")) << column.toStdString();
}

TEST_F(DefaultRowsFresh, WritesTheFirstUserWithAllRightsAndAProtectedPassword)
{
    const auto rows = database.Rows(QStringLiteral("SELECT Name, Passwort, Kurz, Berechtigungen, typeof(VK), "
                                                   "typeof(Sprachdatei), typeof(Mailadresse), typeof(Telefon) "
                                                   "FROM Benutzer"));
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows.front();
    EXPECT_EQ(row[0].second, kUser.name);
    // The password must not be stored as typed; the stored value must be a hash that accepts only
    // the exact password.
    EXPECT_NE(row[1].second, kUser.password);
    EXPECT_TRUE(platform::crypto::IsPasswordHash(row[1].second));
    EXPECT_TRUE(platform::crypto::VerifyPassword(kUser.password, row[1].second));
    EXPECT_FALSE(platform::crypto::VerifyPassword(QStringLiteral("geheim 1ä"), row[1].second));
    EXPECT_EQ(row[2].second, kUser.shortName);
    // One "1" per right, eight in all.
    EXPECT_EQ(row[3].second, QStringLiteral("11111111"));
    // Columns from index 4 onward are typeof results, so every optional column of the user must be
    // NULL.
    for (size_t i = 4; i < row.size(); ++i)
        EXPECT_EQ(row[i].second, QStringLiteral("null")) << row[i].first.toStdString();
}

TEST_F(DefaultRowsFresh, ReportsEachStepInOrder)
{
    QStringList expected;
    // Each table reports one line, and a second line when it has a unique index.
    for (const TableDefinition& table : SchemaTables()) {
        expected << QStringLiteral("Tabelle ") + table.name + QStringLiteral(" angelegt");
        if (!table.uniqueIndex.isEmpty())
            expected << table.uniqueIndex + QStringLiteral(" angelegt");
    }
    for (const QString& label : DefaultLabels())
        expected << QStringLiteral("Bezeichnung [") + label + QStringLiteral("] wird gespeichert");
    expected << QStringLiteral("Grundeinstellungen übernommen") << QStringLiteral("Benutzer angelegt");
    EXPECT_EQ(recorder.statuses, expected);
    // 60 schema lines come before the labels, and "Ware ordnungsgemäß übernommen" is label 35
    // counting from 0, so it sits at index 95.
    EXPECT_EQ(recorder.statuses.at(60 + 35), QStringLiteral("Bezeichnung [Ware ordnungsgemäß übernommen] wird gespeichert"));
    // Each status advances the step once: 60 schema lines, 49 labels, settings and user give 111.
    EXPECT_EQ(recorder.report.step, 60 + 49 + 2);
    EXPECT_EQ(recorder.steps.size(), static_cast<size_t>(60 + 49 + 2));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(DefaultRowsFresh, CompanyRowHoldsOnlyTheInstallationTime)
{
    recorder.Clear();
    // A fixed time makes the stored text predictable; it is written as day, month and year with
    // dots, then hours, minutes and seconds, each with two digits.
    EXPECT_EQ(WriteCompanyRow(database.connection(), platform::MakeDate(2026, 3, 4, 5, 6, 7), recorder.report),
              StepOutcome::Continue);
    // The company row reports no status and leaves the step counter at 0.
    EXPECT_TRUE(recorder.statuses.isEmpty());
    EXPECT_EQ(recorder.report.step, 0);
    ASSERT_EQ(database.Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Datum FROM Firmenstamm")), QStringLiteral("04.03.2026 05:06:07"));
    const TableDefinition* company = FindTable(QStringLiteral("Firmenstamm"));
    ASSERT_NE(company, nullptr);
    // Every column except Datum must be NULL.
    for (const QString& column : AllColumns(*company)) {
        if (column == QLatin1String("Datum"))
            continue;
        EXPECT_EQ(database.Value(QStringLiteral("SELECT typeof(") + column + QStringLiteral(") FROM Firmenstamm")),
                  QStringLiteral("null"))
            << column.toStdString();
    }
}

TEST_F(DefaultRowsFresh, AnUpdateAfterwardsAddsNothingAndChangesNothing)
{
    // A changed counter and a column Setup never writes must both survive the update below.
    database.Execute(QStringLiteral("UPDATE Einstellungen SET RE_BelegNr = '17', Bonkopf1 = 'Laden'"));
    const auto before = database.Rows(QStringLiteral("SELECT * FROM Einstellungen"));
    recorder.Clear();
    // An update gets no first user; it must still succeed.
    EXPECT_EQ(SetUpDatabase(database.connection(), RunKind::Update, {}, recorder.report), StepOutcome::Continue);
    // With every table, index and label already present, the only status is the settings line.
    EXPECT_EQ(recorder.statuses, Names({"Grundeinstellungen übernommen"}));
    EXPECT_TRUE(recorder.messages.empty());
    // The whole settings row, written columns and others alike, is unchanged.
    EXPECT_EQ(database.Rows(QStringLiteral("SELECT * FROM Einstellungen")), before);
    EXPECT_EQ(database.Count(QStringLiteral("Bezeichnungen2")), 49);
    EXPECT_EQ(database.Count(QStringLiteral("Benutzer")), 1);
}

class DefaultRowsUpdate : public ::testing::Test {
protected:
    // Each test gets its own database with an older release's rows, and RunUpdate brings it up to
    // date.
    OldReleaseDatabase database;
    ReportRecorder recorder;
};

TEST_F(DefaultRowsUpdate, FillsOnlyEmptySettingsAndKeepsCountersAndInaktiv)
{
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    EXPECT_TRUE(recorder.messages.empty());
    ASSERT_EQ(database.Count(QStringLiteral("Einstellungen")), 1);
    // A counter already in use keeps its value: 1234 is not reset to "0".
    EXPECT_EQ(SettingsValue(database, QStringLiteral("RE_BelegNr")), QStringLiteral("1234"));
    EXPECT_EQ(SettingsValue(database, QStringLiteral("RE_Color")), QStringLiteral("16769482"));
    // "Inaktiv" in a counter column is kept rather than replaced by the default.
    EXPECT_EQ(SettingsValue(database, QStringLiteral("AN_BelegNr")), QStringLiteral("Inaktiv"));
    // An empty counter is filled with its default "0".
    EXPECT_EQ(SettingsValue(database, QStringLiteral("AB_BelegNr")), QStringLiteral("0"));
    // A font already chosen stays; only empty settings take the defaults.
    EXPECT_EQ(SettingsValue(database, QStringLiteral("Beleg_Font")), QStringLiteral("Courier"));
    EXPECT_EQ(SettingsValue(database, QStringLiteral("Waehrung")), QStringLiteral("Eur"));
    // Columns Setup does not write keep their values, new ones stay NULL.
    EXPECT_EQ(SettingsValue(database, QStringLiteral("Bonkopf1")), QStringLiteral("Mein Laden"));
    EXPECT_EQ(SettingsType(database, QStringLiteral("Bonkopf2")), QStringLiteral("null"));
    EXPECT_EQ(SettingsType(database, QStringLiteral("Kurs")), QStringLiteral("null"));
}

TEST_F(DefaultRowsUpdate, KeepsEditedLabelsAndAddsMissingOnes)
{
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    // A label whose second text the user edited to "Blatt" keeps that text.
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Bez2 FROM Bezeichnungen2 WHERE Bez1 = ?"), {QStringLiteral("Seite")}),
              QStringLiteral("Blatt"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Bez2 FROM Bezeichnungen2 WHERE Bez1 = ?"),
                             {QStringLiteral("Seriennummer")}),
              QStringLiteral("Seriennummer"));
    EXPECT_EQ(database.Count(QStringLiteral("Bezeichnungen2")), 49);
    // 49 rows with 49 distinct Bez1 values, so adding the missing labels created no duplicates.
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(DISTINCT Bez1) FROM Bezeichnungen2")), QStringLiteral("49"));

    // Schema lines first, then exactly the two labels that were missing.
    const QStringList tail = recorder.statuses.mid(recorder.statuses.size() - 3);
    EXPECT_EQ(tail, Names({"Bezeichnung [Projekt] wird gespeichert", "Bezeichnung [Seriennummer] wird gespeichert",
                           "Grundeinstellungen übernommen"}));
}

TEST_F(DefaultRowsUpdate, NeverAddsAUserOrCompanyRow)
{
    // Both tables are emptied first to show that an update creates neither row, even when they are
    // missing.
    database.Execute(QStringLiteral("DELETE FROM Benutzer"));
    database.Execute(QStringLiteral("DELETE FROM Firmenstamm"));
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    EXPECT_EQ(database.Count(QStringLiteral("Benutzer")), 0);
    EXPECT_EQ(database.Count(QStringLiteral("Firmenstamm")), 0);
    EXPECT_FALSE(recorder.statuses.contains(QStringLiteral("Benutzer angelegt")));
}

TEST_F(DefaultRowsUpdate, KeepsTheOldUserAndTheCompany)
{
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    // The old user's stored password is left as the old release wrote it.
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Passwort FROM Benutzer WHERE Name = ?"), {QStringLiteral("Alt")}),
              QStringLiteral("alt"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")), QStringLiteral("Muster GmbH"));
}

TEST_F(DefaultRowsUpdate, WithoutSettingsRowInsertsTheDefaults)
{
    // Without a settings row, the update inserts one, just as a fresh installation does.
    database.Execute(QStringLiteral("DELETE FROM Einstellungen"));
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    ASSERT_EQ(database.Count(QStringLiteral("Einstellungen")), 1);
    EXPECT_EQ(SettingsValue(database, QStringLiteral("RE_BelegNr")), QStringLiteral("0"));
    EXPECT_EQ(SettingsValue(database, QStringLiteral("Fenster")), QStringLiteral("Vollbild"));
    // Columns Setup does not write are NULL in the inserted row.
    EXPECT_EQ(SettingsType(database, QStringLiteral("Bonkopf1")), QStringLiteral("null"));
    EXPECT_EQ(recorder.statuses.back(), QStringLiteral("Grundeinstellungen übernommen"));
    EXPECT_TRUE(recorder.messages.empty());

    // A second update finds the row and inserts no further one.
    recorder.Clear();
    // Run twice to show that the second update finds the row and adds no other.
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    EXPECT_EQ(database.Count(QStringLiteral("Einstellungen")), 1);
}

TEST_F(DefaultRowsUpdate, WithSeveralSettingsRowsRewritesEveryRowFromTheFirst)
{
    // A second row with its own counter value 99.
    database.Insert(QStringLiteral("Einstellungen"), {{QStringLiteral("RE_BelegNr"), QStringLiteral("99")}});
    ASSERT_EQ(database.RunUpdate(recorder.report), StepOutcome::Continue);
    EXPECT_EQ(database.Count(QStringLiteral("Einstellungen")), 2);
    // Both rows end up with the first row's 1234, so every row is rewritten from the first row's
    // values.
    EXPECT_EQ(database.Value(QStringLiteral("SELECT COUNT(*) FROM Einstellungen WHERE RE_BelegNr = '1234'")),
              QStringLiteral("2"));
}

// Replaces `table` by a view whose every read fails, over a real table that
// still takes writes through triggers: a read that fails while writes would
// succeed.
void MakeReadsFail(testsupport::TempDatabase& database, const QString& table, const QStringList& columns)
{
    // The real rows move to a table named with the "_Echt" suffix, where tests can still read them
    // directly.
    const QString real = table + QStringLiteral("_Echt");
    database.Execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO ") + real);
    // abs of the smallest 64-bit integer raises SQLite's integer overflow error, so reading the
    // view fails. The value is written as a subtraction because 9223372036854775808 on its own
    // would be read as a real number.
    database.Execute(QStringLiteral("CREATE VIEW ") + table + QStringLiteral(" AS SELECT * FROM ") + real
                     + QStringLiteral(" WHERE abs(-9223372036854775807 - 1) > 0"));
    QStringList newValues;
    QStringList assignments;
    for (const QString& column : columns) {
        newValues << QStringLiteral("NEW.") + column;
        assignments << column + QStringLiteral(" = NEW.") + column;
    }
    // INSTEAD OF INSERT passes the listed columns through to the real table, so inserts through
    // the view succeed.
    database.Execute(QStringLiteral("CREATE TRIGGER ") + table + QStringLiteral("_Insert INSTEAD OF INSERT ON ") + table
                     + QStringLiteral(" BEGIN INSERT INTO ") + real + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + newValues.join(QStringLiteral(", ")) + QStringLiteral("); END"));
    // This update has no WHERE clause, so an update of the view rewrites every row of the real
    // table.
    database.Execute(QStringLiteral("CREATE TRIGGER ") + table + QStringLiteral("_Update INSTEAD OF UPDATE ON ") + table
                     + QStringLiteral(" BEGIN UPDATE ") + real + QStringLiteral(" SET ")
                     + assignments.join(QStringLiteral(", ")) + QStringLiteral("; END"));
}

// Declared here so the tests above its definition can use it.
void ExpectFatal(const ReportRecorder& recorder, const char* title, const char* what);

TEST(DefaultRowsLabelFailures, AFailedLookUpEndsSetupInsteadOfDuplicatingTheLabel)
{
    testsupport::FreshDatabase database;
    MakeReadsFail(database, QStringLiteral("Bezeichnungen2"), Names({"Bez1", "Bez2"}));
    // The failing view really fails on read but takes inserts.
    EXPECT_FALSE(db::QueryDatabase(database.connection(), QStringLiteral("SELECT * FROM Bezeichnungen2")).NextRow());
    ASSERT_TRUE(db::ExecuteUpdate(database.connection(),
                                  QStringLiteral("INSERT INTO Bezeichnungen2 (Bez1, Bez2) VALUES ('Probe', 'Probe')")));
    database.Execute(QStringLiteral("DELETE FROM Bezeichnungen2_Echt WHERE Bez1 = 'Probe'"));

    ReportRecorder recorder;
    EXPECT_EQ(WriteDefaultLabels(database.connection(), recorder.report), StepOutcome::EndSetup);
    // FreshDatabase already holds the 49 labels; the count stays at 49, so the failed look-up
    // wrote no second copy.
    EXPECT_EQ(database.Count(QStringLiteral("Bezeichnungen2_Echt")), 49);
    EXPECT_TRUE(recorder.statuses.isEmpty());
    // The first label, "Nummer", is the one reported, so Setup ends at the first failed look-up.
    ExpectFatal(recorder, "Bezeichnungen", "Bezeichnung [Nummer] konnte nicht angelegt werden");
}

// A label that cannot be written ends Setup with the database's reason
// instead of an installation whose printouts lack their labels.
TEST(DefaultRowsLabelFailures, AFailedInsertEndsSetupWithTheReason)
{
    EmptyDatabase database;
    ApplySchemaQuietly(database);
    // RAISE(ABORT) makes every insert into the table fail with the reason "gesperrt".
    database.Execute(QStringLiteral("CREATE TRIGGER Bezeichnungen2_Sperre BEFORE INSERT ON Bezeichnungen2 "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    ReportRecorder recorder;
    EXPECT_EQ(SetUpDatabase(database.connection(), RunKind::FreshInstallation, kUser, recorder.report),
              StepOutcome::EndSetup);
    ExpectFatal(recorder, "Bezeichnungen", "Bezeichnung [Nummer] konnte nicht angelegt werden");
    EXPECT_NE(recorder.messages.front().text.indexOf(QStringLiteral("gesperrt")), -1);
    // Setup ended at the labels, so neither the settings row nor the user was written.
    EXPECT_EQ(database.Count(QStringLiteral("Benutzer")), 0);
    EXPECT_EQ(database.Count(QStringLiteral("Einstellungen")), 0);
}

void ExpectFatal(const ReportRecorder& recorder, const char* title, const char* what)
{
    // Exactly one message, which also makes front() below valid.
    ASSERT_EQ(recorder.messages.size(), 1u);
    const RecordedMessage& message = recorder.messages.front();
    EXPECT_EQ(message.title, QString::fromUtf8(title));
    EXPECT_EQ(message.kind, MessageKind::Error);
    // The message is the step's text, "\n\r", the database's reason, "\n\r", then the closing
    // line.
    const QString head = QString::fromUtf8(what) + QStringLiteral("\n\r");
    const QString tail = QStringLiteral("\n\rSetup wird abgebrochen");
    EXPECT_TRUE(message.text.startsWith(head)) << message.text.toStdString();
    EXPECT_TRUE(message.text.endsWith(tail)) << message.text.toStdString();
    // The database's error text stands between the two line breaks.
    EXPECT_GT(message.text.size(), head.size() + tail.size()) << message.text.toStdString();
}

TEST(DefaultRowsSettingsFailures, AFailedReadEndsSetupWithoutResettingTheCounters)
{
    OldReleaseDatabase database;
    ApplySchemaQuietly(database);
    const TableDefinition* settings = FindTable(QStringLiteral("Einstellungen"));
    ASSERT_NE(settings, nullptr);
    // The settings table as the current schema has it, with reads failing through the view.
    MakeReadsFail(database, QStringLiteral("Einstellungen"), AllColumns(*settings));

    ReportRecorder recorder;
    EXPECT_EQ(WriteSettingsRow(database.connection(), RunKind::Update, recorder.report), StepOutcome::EndSetup);
    ExpectFatal(recorder, "Einstellungen", "Grundeinstellungen konnten nicht angelegt werden");
    EXPECT_TRUE(recorder.statuses.isEmpty());
    // The real rows keep their counters, so a failed read never leads to counters being written
    // back as "0".
    EXPECT_EQ(database.Value(QStringLiteral("SELECT RE_BelegNr FROM Einstellungen_Echt")), QStringLiteral("1234"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT AN_BelegNr FROM Einstellungen_Echt")), QStringLiteral("Inaktiv"));
}

TEST(DefaultRowsSettingsFailures, AFailedInsertEndsSetupBeforeTheFirstUser)
{
    EmptyDatabase database;
    ApplySchemaQuietly(database);
    database.Execute(QStringLiteral("CREATE TRIGGER Einstellungen_Sperre BEFORE INSERT ON Einstellungen "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    ReportRecorder recorder;
    EXPECT_EQ(SetUpDatabase(database.connection(), RunKind::FreshInstallation, kUser, recorder.report),
              StepOutcome::EndSetup);
    ExpectFatal(recorder, "Einstellungen", "Grundeinstellungen konnten nicht angelegt werden");
    EXPECT_NE(recorder.messages.front().text.indexOf(QStringLiteral("gesperrt")), -1);
    EXPECT_EQ(database.Count(QStringLiteral("Einstellungen")), 0);
    EXPECT_EQ(database.Count(QStringLiteral("Benutzer")), 0);
    EXPECT_FALSE(recorder.statuses.contains(QStringLiteral("Grundeinstellungen übernommen")));
}

TEST(DefaultRowsSettingsFailures, AFailedWriteLeavesTheRowAsItWas)
{
    OldReleaseDatabase database;
    ApplySchemaQuietly(database);
    // Updates fail while reads still work, so the error comes from the write itself.
    database.Execute(QStringLiteral("CREATE TRIGGER Einstellungen_Sperre BEFORE UPDATE ON Einstellungen "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    ReportRecorder recorder;
    EXPECT_EQ(WriteSettingsRow(database.connection(), RunKind::Update, recorder.report), StepOutcome::EndSetup);
    ExpectFatal(recorder, "Einstellungen", "Grundeinstellungen konnten nicht angelegt werden");
    EXPECT_NE(recorder.messages.front().text.indexOf(QStringLiteral("gesperrt")), -1);
    // RE_Color stays the empty text the old release stored; the update at 467 would have made it
    // 16769482.
    EXPECT_EQ(database.Value(QStringLiteral("SELECT typeof(RE_Color) FROM Einstellungen")), QStringLiteral("text"));
    EXPECT_EQ(database.Value(QStringLiteral("SELECT RE_Color FROM Einstellungen")), QString());
    // No transaction is left open after the failed write.
    EXPECT_FALSE(db::InTransaction(database.connection()));
}

TEST(DefaultRowsSettingsFailures, WithoutOpenDatabaseSetupEnds)
{
    // Connection 58 is closed first, so the run has no open database.
    db::CloseDatabase(58);
    ReportRecorder recorder;
    EXPECT_EQ(SetUpDatabase(58, RunKind::FreshInstallation, kUser, recorder.report), StepOutcome::EndSetup);
    // The transaction of the database step cannot begin, and Setup ends there.
    ExpectFatal(recorder, "Vendrana", "Die Datenbank kann nicht geändert werden");
    EXPECT_TRUE(recorder.statuses.isEmpty());
}

TEST(DefaultRowsFirstUserFailures, AFailedInsertEndsSetup)
{
    EmptyDatabase database;
    ApplySchemaQuietly(database);
    database.Execute(QStringLiteral("CREATE TRIGGER Benutzer_Sperre BEFORE INSERT ON Benutzer "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    ReportRecorder recorder;
    EXPECT_EQ(SetUpDatabase(database.connection(), RunKind::FreshInstallation, kUser, recorder.report),
              StepOutcome::EndSetup);
    ExpectFatal(recorder, "Benutzer", "Benutzer konnte nicht angelegt werden");
    // The settings step finished and reported its line before the user insert failed.
    EXPECT_EQ(recorder.statuses.back(), QStringLiteral("Grundeinstellungen übernommen"));
}

TEST(DefaultRowsCompanyFailures, AFailedInsertEndsSetup)
{
    EmptyDatabase database;
    ReportRecorder recorder;
    // Unlike the tests above, no schema is applied here, so the company row has no table to go
    // into.
    EXPECT_EQ(WriteCompanyRow(database.connection(), platform::CurrentDate(), recorder.report), StepOutcome::EndSetup);
    ExpectFatal(recorder, "Vendrana", "Installationsdatum konnte nicht hinzugefügt werden!");
}

} // namespace
} // namespace setup::schema
