// Restore of the database: the chosen file is checked before anything
// changes, a safety copy is kept, and the open database is rewritten through
// SQLite's backup interface while other connections stay open.
#include "app/shell/restore.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/process_settings.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

namespace db = platform::db;
using namespace vendrana;
using namespace shelltest;

constexpr int kOtherConnection = 7;

class RestoreTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        Session.Rights.fill(1);
        ASSERT_TRUE(outside_.isValid());
    }
    // The restored file keeps the shop's figures as the program left them.
    void TearDown() override
    {
        testsupport::ExpectShopInvariants(0);
        ProgramDatabaseTest::TearDown();
    }

    // A copy of the current database with one more user, under `name` in a
    // folder outside the data folder.
    QString MakeBackup(const QString& name)
    {
        const QString file = outside_.filePath(name);
        EXPECT_TRUE(db::BackupDatabaseTo(0, file));
        EXPECT_TRUE(db::OpenDatabase(kOtherConnection, file));
        EXPECT_TRUE(db::ExecuteUpdate(kOtherConnection,
                                      QStringLiteral("insert into Benutzer (Name, Kurz) values (?, ?)"),
                                      {QStringLiteral("Aus der Sicherung"), QStringLiteral("AS")}));
        db::CloseDatabase(kOtherConnection);
        return file;
    }

    QString UserCount() { return inst_.db().Value(QStringLiteral("select count(*) from Benutzer")); }
    bool SafetyCopyExists() { return QFileInfo::exists(inst_.dataFolder() + kRestoreSafetyCopyName); }

    QTemporaryDir outside_;
};

TEST_F(RestoreTest, GoodFileIsRestoredWhileAnotherConnectionIsOpen)
{
    const testsupport::UsualUmask umask;
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    // The fixture's own connection stands for another workstation: it has
    // read the database before and reads it again after the restore.
    const QString before = UserCount();
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RestoreDatabaseFile(backup), RestoreOutcome::Restored);
    EXPECT_EQ(UserCount().toInt(), before.toInt() + 1);
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Kurz from Benutzer where Name = ?"),
                               {QStringLiteral("Aus der Sicherung")}),
              QStringLiteral("AS"));
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("Die Datenbank wurde erfolgreich rückgesichert"));
    EXPECT_EQ(messages[1],
              QStringLiteral("Vendrana wird nach einer Rücksicherung beendet! Bitte starten Sie die Anwendung neu."));
    // The safety copy holds the data as it was before, for owner and group only.
    ASSERT_TRUE(SafetyCopyExists());
    EXPECT_EQ(testsupport::ModeBits(inst_.dataFolder() + kRestoreSafetyCopyName), testsupport::kOwnerAndGroupOnly);
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, inst_.dataFolder() + kRestoreSafetyCopyName));
    EXPECT_EQ(db::QueryValue(kOtherConnection, QStringLiteral("select count(*) from Benutzer")), before);
    db::CloseDatabase(kOtherConnection);
    // The program's connection stays usable and sees the restored data.
    EXPECT_EQ(db::QueryValue(0, QStringLiteral("select count(*) from Benutzer")).toInt(), before.toInt() + 1);
    EXPECT_EQ(db::QueryValue(0, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(RestoreTest, FilesThatAreNotThisSystemsDatabaseAreRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* what;
        QString name;
        std::function<void(const QString&)> make;
        RestoreOutcome outcome;
        QString detail; // part of the shown message
    };
    const auto textFile = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Kundennummer;Name\r\n1;Muster\r\n");
    };
    const auto otherProgram = [](const QString& file) {
        ASSERT_TRUE(db::CreateDatabase(kOtherConnection, file));
        ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("create table Notizen (Id, Text)")));
        db::CloseDatabase(kOtherConnection);
    };
    const auto copyOfOurs = [](const QString& file) { ASSERT_TRUE(db::BackupDatabaseTo(0, file)); };
    const std::vector<Case> cases{
        {"text file", QStringLiteral("backup_vendbase1.db"), textFile, RestoreOutcome::Refused,
         QStringLiteral("keine Vendrana-Datenbank")},
        {"another program's database", QStringLiteral("fremd_vendbase1.db"), otherProgram, RestoreOutcome::Refused,
         QStringLiteral("Es fehlen die Tabellen: Einstellungen")},
        {"other number", QStringLiteral("backup_vendbase2.db"), copyOfOurs, RestoreOutcome::Refused,
         QStringLiteral("keine Vendrana-Datenbank")},
        {"other case", QStringLiteral("backup_Vendbase1.db"), copyOfOurs, RestoreOutcome::Refused,
         QStringLiteral("keine Vendrana-Datenbank")},
        {"missing file", QStringLiteral("weg_vendbase1.db"), [](const QString&) {}, RestoreOutcome::Failed,
         QStringLiteral("Datei nicht gefunden: ")},
    };
    const QString before = UserCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = outside_.filePath(c.name);
        c.make(file);
        scenario::ClearDialogs();
        scenario::Answer(platform::ui::ReplyOK);
        EXPECT_EQ(RestoreDatabaseFile(file), c.outcome);
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::MessageTexts().front().contains(c.detail)) << scenario::MessageTexts().front().toStdString();
        EXPECT_EQ(UserCount(), before);
        EXPECT_FALSE(SafetyCopyExists());
    }
    // A missing file names the file, not a database error.
    EXPECT_TRUE(scenario::MessageTexts().front().contains(outside_.filePath(QStringLiteral("weg_vendbase1.db"))));
}

// Restoring the safety copy itself swaps it with the current data: the
// copy is written beside the previous one, which is what is restored.
TEST_F(RestoreTest, RestoringTheSafetyCopyKeepsBothStates)
{
    const QString before = UserCount();
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    ASSERT_EQ(RestoreDatabaseFile(MakeBackup(QStringLiteral("backup_vendbase1.db"))), RestoreOutcome::Restored);
    ASSERT_EQ(UserCount().toInt(), before.toInt() + 1);

    // Undo: the safety copy holds the data before the first restore.
    scenario::ClearDialogs();
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RestoreDatabaseFile(inst_.dataFolder() + kRestoreSafetyCopyName), RestoreOutcome::Restored);
    EXPECT_EQ(UserCount(), before);
    EXPECT_EQ(scenario::MessageTexts().size(), 2);
    // ... and now the safety copy holds the restored backup's data, as
    // private as the first one was, whatever the file restored from.
    EXPECT_EQ(testsupport::ModeBits(inst_.dataFolder() + kRestoreSafetyCopyName), testsupport::kOwnerAndGroupOnly);
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, inst_.dataFolder() + kRestoreSafetyCopyName));
    EXPECT_EQ(db::QueryValue(kOtherConnection, QStringLiteral("select count(*) from Benutzer")).toInt(),
              before.toInt() + 1);
    db::CloseDatabase(kOtherConnection);
    EXPECT_FALSE(QFileInfo::exists(inst_.dataFolder() + kRestoreNewSafetyCopyName));
}

// A file of an older release lacks tables and columns: its rows are
// restored and what it lacks is filled as Setup's update fills it.
TEST_F(RestoreTest, OlderReleasesAreFilledAsSetupsUpdateFillsThem)
{
    struct Case {
        const char* what;
        std::function<QString()> make;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"release before the supplier and the cash-row kind",
         [this] {
             const QString file = MakeBackup(QStringLiteral("vorgestern_vendbase1.db"));
             EXPECT_TRUE(db::OpenDatabase(kOtherConnection, file));
             for (const QString& sql : {
                      QStringLiteral("insert into Artikel (Artikelnummer, Artikelbezeichnung) values ('A1', 'Schraube')"),
                      QStringLiteral("insert into Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Kassastand, "
                                     "Benutzer) values ('Kassastand: 01.12.2026', '01.12.2026', '100.00', 'BAR', "
                                     "'100.00', 'Chef')"),
                      QStringLiteral("alter table Artikel drop column Lieferant"),
                      QStringLiteral("alter table Barzahlung drop column Buchungsart"),
                  })
                 EXPECT_TRUE(db::ExecuteUpdate(kOtherConnection, sql)) << sql.toStdString();
             db::CloseDatabase(kOtherConnection);
             return file;
         },
         [this] {
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Artikelbezeichnung from Artikel where Artikelnummer = 'A1'")),
                       QStringLiteral("Schraube"));
             // Its row of a counted level is one by its kind, as Setup's update marks it.
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Buchungsart from Barzahlung")),
                       QStringLiteral("Kassenzählung"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Benutzer where Name = ?"),
                                        {QStringLiteral("Aus der Sicherung")}),
                       QStringLiteral("1"));
         }},
        {"release without notes, places and several columns",
         [this] {
             testsupport::OldReleaseDatabase old(kOtherConnection);
             // A column of its own would be lost: that is told (below), so
             // this file goes without it.
             EXPECT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("alter table Kunden drop column Bemerkung")));
             const QString file = outside_.filePath(QStringLiteral("alt_vendbase1.db"));
             EXPECT_TRUE(db::BackupDatabaseTo(kOtherConnection, file));
             return file;
         },
         [this] {
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Name1 from Kunden where Kundennummer = 'K1'")),
                       QStringLiteral("Müller"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Name from Benutzer")), QStringLiteral("Alt"));
             // The labels, settings and tables the older release lacked.
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = 'Projekt'")),
                       QStringLiteral("Projekt"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = 'Seite'")),
                       QStringLiteral("Blatt"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select RE_Color from Einstellungen")), QStringLiteral("16769482"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select RE_BelegNr from Einstellungen")), QStringLiteral("1234"));
             EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Notizen")), QStringLiteral("0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = c.make();
        scenario::ClearDialogs();
        scenario::Answer(platform::ui::ReplyOK);
        scenario::Answer(platform::ui::ReplyOK);
        EXPECT_EQ(RestoreDatabaseFile(file), RestoreOutcome::Restored) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
        c.check();
        EXPECT_EQ(db::QueryValue(0, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    // What the program's schema holds is missing from an empty file.
    EXPECT_TRUE(MissingSchemaParts({}).contains(QStringLiteral("Einstellungen")));
}

// Files that cannot be restored without a loss are refused before the
// overwrite question, and nothing changes: a newer release's file, whose
// tables and columns this program would drop, and a file in which nobody
// could log in and administer afterwards.
TEST_F(RestoreTest, FilesThatWouldLoseDataOrLockEveryoneOutAreRefusedBeforeTheQuestion)
{
    struct Case {
        const char* what;
        QStringList change; // statements run on a backup of the current data
        QString message;    // the start of the shown message
        QStringList named;  // what it must name
    };
    const QString noAdmin = QStringLiteral("Die ausgewählte Datenbank kann nicht rückgesichert werden: Kein Benutzer");
    const std::vector<Case> cases{
        {"newer release",
         {QStringLiteral("create table Zukunft (Nummer)"), QStringLiteral("alter table Kunden add Neuigkeit TEXT")},
         QStringLiteral("Die ausgewählte Datenbank stammt von einer neueren Version von Vendrana."),
         {QStringLiteral("Zukunft"), QStringLiteral("Kunden.Neuigkeit")}},
        {"no users", {QStringLiteral("delete from Benutzer")}, noAdmin, {}},
        {"administrators without password",
         {QStringLiteral("update Benutzer set Passwort = NULL, Berechtigungen = '11111111'")}, noAdmin, {}},
        {"administrators without Kürzel", {QStringLiteral("update Benutzer set Kurz = ''")}, noAdmin, {}},
        {"nobody with the right", {QStringLiteral("update Benutzer set Berechtigungen = '11111101'")}, noAdmin, {}},
    };
    const QString before = UserCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = MakeBackup(QStringLiteral("backup_vendbase1.db"));
        ASSERT_TRUE(db::OpenDatabase(kOtherConnection, file));
        for (const QString& sql : c.change)
            ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, sql)) << sql.toStdString();
        db::CloseDatabase(kOtherConnection);
        scenario::ClearDialogs();
        scenario::AnswerFile(file);
        scenario::Answer(platform::ui::ReplyOK);
        EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::Refused);
        const QStringList messages = scenario::MessageTexts();
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.front().startsWith(c.message)) << messages.front().toStdString();
        for (const QString& part : c.named)
            EXPECT_TRUE(messages.front().contains(part)) << part.toStdString();
        EXPECT_EQ(UserCount(), before);
        EXPECT_FALSE(SafetyCopyExists());
        QFile::remove(file);
    }
}

// What a restore killed half-way left in the data folder goes with the next
// restore: its rebuilt copy with its journal, and a new safety copy of a
// restore that never went through (the old safety copy stays the one).
TEST_F(RestoreTest, LeftoversOfAKilledRestoreGoWithTheNextRestore)
{
    const QString data = inst_.dataFolder();
    const QString rebuilt = data + QStringLiteral(".restore-5e1f00aa.db");
    ASSERT_TRUE(db::BackupDatabaseTo(0, rebuilt));
    ASSERT_TRUE(testsupport::WriteTestFile(rebuilt + QStringLiteral("-journal"), "Journal"));
    // An empty new safety copy: the restore that wrote it did not commit.
    ASSERT_TRUE(db::CreateDatabase(kOtherConnection, data + kRestoreNewSafetyCopyName));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("create table Benutzer (Name)")));
    db::CloseDatabase(kOtherConnection);

    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    ASSERT_EQ(RestoreDatabaseFile(backup), RestoreOutcome::Restored);
    QStringList left = QDir(data).entryList({QStringLiteral(".restore-*"), QStringLiteral("*.neu*")},
                                            QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(SafetyCopyExists());

    // A new safety copy that holds data is what a restore that went through
    // left before it could take its place: it becomes the safety copy.
    ASSERT_TRUE(db::BackupDatabaseTo(0, data + kRestoreNewSafetyCopyName));
    ASSERT_TRUE(QFile::remove(data + kRestoreSafetyCopyName));
    RemoveStaleRestoreFiles();
    EXPECT_FALSE(QFileInfo::exists(data + kRestoreNewSafetyCopyName));
    ASSERT_TRUE(SafetyCopyExists());
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, data + kRestoreSafetyCopyName));
    EXPECT_EQ(db::QueryValue(kOtherConnection, QStringLiteral("select count(*) from Benutzer")), UserCount());
    db::CloseDatabase(kOtherConnection);
}

// Files that SQLite cannot take as they are get German reasons that say
// what is wrong with them: a journal of an unfinished change beside the
// file, a key the program keeps unique that stands twice.
TEST_F(RestoreTest, HotJournalAndDuplicateKeysAreToldInGerman)
{
    // A backup copied in the middle of a change, with its journal.
    const QString source = MakeBackup(QStringLiteral("quelle_vendbase1.db"));
    const QString hot = outside_.filePath(QStringLiteral("heiss_vendbase1.db"));
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, source));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("PRAGMA cache_size = 1")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("BEGIN")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection,
                                  QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                                                 "insert into LogList (Date, SQL) select i, printf('%.500c', 'x') from n")));
    ASSERT_TRUE(QFile::copy(source, hot));
    ASSERT_TRUE(QFile::copy(source + QStringLiteral("-journal"), hot + QStringLiteral("-journal")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("ROLLBACK")));
    db::CloseDatabase(kOtherConnection);

    // A file whose article numbers stand twice (its index was dropped).
    const QString doubled = MakeBackup(QStringLiteral("doppelt_vendbase1.db"));
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, doubled));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("drop index Index_ArtNr")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection,
                                  QStringLiteral("insert into Artikel (Artikelnummer) values ('A1'), ('A1'), ('A2')")));
    db::CloseDatabase(kOtherConnection);

    struct Case {
        const char* what;
        QString file;
        QString told;
    };
    const std::vector<Case> cases{
        {"hot journal", hot, QStringLiteral("Neben der Datei liegt das Journal einer nicht abgeschlossenen Änderung")},
        {"doubled keys", doubled,
         QStringLiteral("Die Datei enthält in der Tabelle Artikel denselben Schlüssel (Artikelnummer) mehrfach: A1.")},
    };
    const QString before = UserCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario::ClearDialogs();
        scenario::Answer(platform::ui::ReplyOK);
        EXPECT_EQ(RestoreDatabaseFile(c.file), RestoreOutcome::Failed);
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        const QString message = scenario::MessageTexts().front();
        EXPECT_TRUE(message.startsWith(QStringLiteral("ACHTUNG: Datenbank-Rücksicherung fehlgeschlagen\n\r")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.told)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("readonly")) || message.contains(QStringLiteral("UNIQUE")));
        EXPECT_EQ(UserCount(), before);
    }
}

TEST_F(RestoreTest, DamagedDatabaseIsRefused)
{
    const QString file = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    // Overwrite a page in the middle of the file: the header stays readable.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8192);
    f.seek(4096);
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    const QString before = UserCount();
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RestoreDatabaseFile(file), RestoreOutcome::Refused);
    const QString message = scenario::LastMessage().text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die ausgewählte Datei ist keine")));
    // In German only: SQLite's English account of the damage is not shown.
    EXPECT_TRUE(message.endsWith(
        QStringLiteral("Die Datenbank ist beschädigt: Teile der Datei sind überschrieben oder fehlen.")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("malformed")) || message.contains(QStringLiteral("Page ")));
    EXPECT_EQ(UserCount(), before);
}

// Max, logged in here with "Grundeinstellungen", has that right taken away
// at another workstation while the restore's question is open: the file is
// not replaced, and he is told so.
TEST_F(RestoreTest, ASettingsRightTakenAwayElsewhereRefusesTheRestore)
{
    users::UserRecord max;
    max.Name = QStringLiteral("Max");
    max.Kurz = QStringLiteral("MX");
    max.Berechtigungen = QStringLiteral("11111111");
    ASSERT_TRUE(users::SaveUser(max, QStringLiteral("Sommer2024"), true).ok);
    Session.UserName = QStringLiteral("Max");
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    const QString before = UserCount();

    scenario::AnswerFile(backup);
    scenario::AnswerAfter(platform::ui::ReplyYes, [this] {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("UserChangingWorkstation.Worker"), inst_.db().file(), 0,
                                  {{QStringLiteral("VENDRANA_USER_COLUMN"), QStringLiteral("Berechtigungen")},
                                   {QStringLiteral("VENDRANA_USER_VALUE"), QStringLiteral("11111011")}}));
        EXPECT_EQ(other.WaitForDone(), 1);
    });
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::NoRight);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung für die Rücksicherung der Datenbank"));
    EXPECT_EQ(UserCount(), before);
    EXPECT_FALSE(SafetyCopyExists());
    Session.UserName.clear();
}

TEST_F(RestoreTest, NeedsTheSettingsRightAndAsksFirst)
{
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    const QString before = UserCount();

    Session.Rights[RightIndex(UserRight::RightSettings)] = 0;
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::NoRight);
    EXPECT_TRUE(scenario::Dialogs().empty());
    Session.Rights.fill(1);

    scenario::AnswerFile(QString());
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::Cancelled);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());

    scenario::AnswerFile(backup);
    scenario::Answer(platform::ui::ReplyNo);
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::Cancelled);
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("WARNUNG: Durch diesen Vorgang wird die bestehende Datenbank mit der Datenbank vom ")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral(" endgültig und unwiderruflich überschrieben\n\rSind Sie sicher, "
                                                    "dass Sie die Daten von ")
                                     + backup + QStringLiteral(" in die Datenbank einspielen möchten?")));
    EXPECT_EQ(messages[1], QStringLiteral("Vorgang wurde abgebrochen!"));
    EXPECT_EQ(UserCount(), before);

    scenario::AnswerFile(backup);
    scenario::Answer(platform::ui::ReplyYes);
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::Restored);
    EXPECT_EQ(UserCount().toInt(), before.toInt() + 1);
}

// A file that carries triggers, views or table constraints of its own is
// restored by its rows into the program's schema: none of them comes along,
// so the next invoice deletes no article and articles can still be saved.
TEST_F(RestoreTest, ForeignTriggersViewsAndConstraintsOfTheFileStayBehind)
{
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, backup));
    const QString artikel = db::QueryValue(kOtherConnection,
                                           QStringLiteral("select sql from sqlite_master where name = 'Artikel'"));
    ASSERT_TRUE(artikel.endsWith(QLatin1Char(')')));
    for (const QString& sql : {
             QStringLiteral("insert into Artikel (Artikelnummer, Artikelbezeichnung) values ('A1', 'Schraube')"),
             QStringLiteral("create trigger Aufraeumen after insert on Rechnung_Head begin delete from Artikel; end"),
             QStringLiteral("create view Ansicht as select * from Artikel"),
             QStringLiteral("alter table Artikel rename to Artikel_alt"),
             artikel.chopped(1) + QStringLiteral(", CHECK (0))"),
             QStringLiteral("PRAGMA ignore_check_constraints = ON"),
             QStringLiteral("insert into Artikel select * from Artikel_alt"),
             QStringLiteral("drop table Artikel_alt"),
         })
        ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, sql)) << sql.toStdString();
    db::CloseDatabase(kOtherConnection);

    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    ASSERT_EQ(RestoreDatabaseFile(backup), RestoreOutcome::Restored) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Artikelbezeichnung from Artikel where Artikelnummer = 'A1'")),
              QStringLiteral("Schraube"));
    // Only the program's own triggers (the change marks of the document
    // heads, the cash level kept in the first cash row, the invoice and
    // cash-sale numbers issued and given one by one, the heads' list keys).
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from sqlite_master where type in ('trigger', 'view') "
                                              "and sql not like '%Aenderung%' and name <> 'Barzahlung_Kassastand' "
                                              "and sql not like '%_Ausgegeben%' and name not like '%_Vergeben' "
                                              "and name not like '%_Sortierung'")),
              QStringLiteral("0"));
    // An invoice head with its counter, as the head store writes it.
    EXPECT_TRUE(db::ExecuteUpdate(0, QStringLiteral("insert into Rechnung_Head (BelegNr) values ('1')")));
    EXPECT_TRUE(db::ExecuteUpdate(0, QStringLiteral("update Einstellungen set RE_BelegNr = '1'")));
    EXPECT_TRUE(db::ExecuteUpdate(0, QStringLiteral("insert into Artikel (Artikelnummer) values ('A2')")));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Artikel")), QStringLiteral("2"));
    EXPECT_EQ(db::QueryValue(0, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// The safety copy is taken under the restore's own exclusive lock: what
// another workstation commits while the restore waits for that lock is in it.
TEST_F(RestoreTest, SafetyCopyHoldsWhatAnotherWorkstationCommittedWhileTheRestoreWaited)
{
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    // Another workstation is in the middle of saving a user.
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, inst_.dataFolder() + QStringLiteral("vendbase1.db")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, QStringLiteral("insert into Benutzer (Name, Kurz) values (?, ?)"),
                                  {QStringLiteral("Spät"), QStringLiteral("SP")}));
    // It commits as soon as the restore waits for the lock.
    bool committed = false;
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    const RestoreOutcome outcome = [&] {
        const testsupport::BusyWaitObserverFor observer([&](bool waiting) {
            if (waiting && !committed)
                committed = db::ExecuteUpdate(kOtherConnection, QStringLiteral("COMMIT"));
        });
        return RestoreDatabaseFile(backup);
    }();
    db::CloseDatabase(kOtherConnection);
    ASSERT_EQ(outcome, RestoreOutcome::Restored);
    EXPECT_TRUE(committed);
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, inst_.dataFolder() + kRestoreSafetyCopyName));
    EXPECT_EQ(db::QueryValue(kOtherConnection, QStringLiteral("select Kurz from Benutzer where Name = ?"),
                             {QStringLiteral("Spät")}),
              QStringLiteral("SP"));
    db::CloseDatabase(kOtherConnection);
    // The restored data is the file's, without the late user.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Benutzer where Name = ?"), {QStringLiteral("Spät")}),
              QStringLiteral("0"));
}

// The overwrite question answers "Nein" on Return, and the file dialog starts
// in the folder of the last backup made here.
TEST_F(RestoreTest, QuestionDefaultsToNoAndTheDialogStartsInTheLastBackupFolder)
{
    ASSERT_TRUE(RememberBackupFolder(outside_.path() + QLatin1Char('/')));
    EXPECT_EQ(LastBackupFolder(), outside_.path() + QLatin1Char('/'));
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    scenario::AnswerFile(backup);
    scenario::Answer(platform::ui::ReplyNo);
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(RunDatabaseRestore(), RestoreOutcome::Cancelled);
    const auto dialogs = scenario::Dialogs();
    ASSERT_GE(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, outside_.path() + QLatin1Char('/'));
    EXPECT_EQ(dialogs[1].flags & 0xFF0F, platform::ui::MessageYesNo | 256);
}

// An older release's backup is taken as Setup's update takes the same file:
// the cash-book rows the update tells from a cash sale's payments only by
// their amount are listed to the user once the restore went through.
TEST_F(RestoreTest, AnOlderBackupListsTheDoubtfulCashRowsAsSetupDoes)
{
    const QString file = MakeBackup(QStringLiteral("alt_vendbase1.db"));
    ASSERT_TRUE(db::OpenDatabase(kOtherConnection, file));
    // Cash sale 16 of one line paid 20.00 by card and 10.00 in cash; a
    // deposit of 7.00 the same day carries its number as text. The till
    // kept its level of 17.00 in the cash rows.
    for (const QString& sql : {
             QStringLiteral("insert into Barverkauf_Head (BelegNr, Datum, ZK, Betrag, Inklusive) "
                            "values ('16', '01.12.2026', 'MAESTRO', '25.00', '30.00')"),
             QStringLiteral("insert into Barverkauf_Pos (BelegNr, PosNr, Menge, Preis, Mwst, Gesamt, Mwst_Betrag, "
                            "Brutto) values ('16', '1', '1', '25.00', '20', '25.00', '5.00', '30.00')"),
             QStringLiteral("insert into Barzahlung (BelegNr, Datum, Zahlungsart, Zahlungsbetrag, Benutzer, Kassastand) "
                            "values ('16', '01.12.2026', 'MAESTRO', '20.00', 'Alt', '17.00'), ('16', '01.12.2026', "
                            "'BAR', '10.00', 'Alt', '17.00'), ('16', '01.12.2026', 'BAR', '7.00', 'Alt', '17.00')"),
             QStringLiteral("alter table Barzahlung drop column Buchungsart"),
         })
        ASSERT_TRUE(db::ExecuteUpdate(kOtherConnection, sql)) << sql.toStdString();
    db::CloseDatabase(kOtherConnection);
    scenario::ClearDialogs();
    for (int i = 0; i < 3; ++i)
        scenario::AnswerAny(platform::ui::ReplyOK);
    ASSERT_EQ(RestoreDatabaseFile(file), RestoreOutcome::Restored);
    const QStringList messages = scenario::MessageTexts();
    const QString all = messages.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("01.12.2026  16  7.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Bitte prüfen Sie sie im Kassenbuch."))) << all.toStdString();
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select group_concat(Buchungsart, ',') from Barzahlung")),
              QStringLiteral("Beleg,Beleg,Kassenbuch"));
}

// A restore while Vendrana works on the database on another workstation (a
// second process holding the in-use mark) says so and asks, "Nein" first:
// "Nein" leaves the data as it was, "Ja" restores.
TEST_F(RestoreTest, ARestoreWhileAnotherWorkstationWorksSaysSoAndAsks)
{
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    const QString before = UserCount();
    testsupport::LockElsewhere other;
    ASSERT_TRUE(other.Hold(inst_.db().file(), testsupport::LockMode::InUseMark));
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "Ja" : "Nein");
        scenario::ClearDialogs();
        scenario::AnswerFile(backup);
        scenario::Answer(platform::ui::ReplyYes); // "WARNUNG: ... überschrieben"
        scenario::Answer(goOn ? platform::ui::ReplyYes : platform::ui::ReplyNo);
        scenario::AnswerAny(platform::ui::ReplyOK);
        scenario::AnswerAny(platform::ui::ReplyOK);
        const RestoreOutcome outcome = RunDatabaseRestore();
        const QStringList messages = scenario::MessageTexts();
        ASSERT_GE(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Auf einem anderen Arbeitsplatz arbeitet noch jemand")))
            << messages[1].toStdString();
        EXPECT_EQ(outcome, goOn ? RestoreOutcome::Restored : RestoreOutcome::Cancelled);
        EXPECT_EQ(UserCount(), goOn ? QString::number(before.toInt() + 1) : before);
        scenario::DropLeftovers();
    }
    other.Release();
}

// The other workstation of the tests above.
// Invoices up to 3 and quote 2 printed when the backup was made; invoices 4
// and 5 and quote 4 left the shop since. Restoring that backup brings back
// its data, but the numbers that left the shop stay given: the invoice
// counter stands at 5, so the next invoice is not 4 again for another
// customer. Invoice "R-7", given and deleted since, stays given beside the
// backup's "R-1".
TEST_F(RestoreTest, NumbersThatLeftTheShopSinceTheBackupStayGiven)
{
    ASSERT_TRUE(inst_.db().Execute(
        QStringLiteral("update Einstellungen set RE_BelegNr = '3', RE_Ausgegeben = 3, AN_Ausgegeben = 2")));
    ASSERT_TRUE(inst_.db().Execute(
        QStringLiteral("insert into Vergebene_Belegnummern (BelegNr, Belegart) values ('R-1', 'RE')")));
    const QString backup = MakeBackup(QStringLiteral("backup_vendbase1.db"));
    ASSERT_TRUE(inst_.db().Execute(
        QStringLiteral("update Einstellungen set RE_BelegNr = '5', RE_Ausgegeben = 5, AN_Ausgegeben = 4")));
    ASSERT_TRUE(inst_.db().Execute(
        QStringLiteral("insert into Vergebene_Belegnummern (BelegNr, Belegart) values ('R-7', 'RE')")));
    scenario::Answer(platform::ui::ReplyOK);
    scenario::Answer(platform::ui::ReplyOK);
    ASSERT_EQ(RestoreDatabaseFile(backup), RestoreOutcome::Restored);
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select RE_BelegNr from Einstellungen")), QStringLiteral("5"));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select RE_Ausgegeben || '/' || AN_Ausgegeben from Einstellungen")),
              QStringLiteral("5/4"));
    EXPECT_EQ(inst_.db().Value(
                  QStringLiteral("select group_concat(BelegNr || ' ' || Belegart, ', ') from "
                                 "(select * from Vergebene_Belegnummern order by BelegNr)")),
              QStringLiteral("R-1 RE, R-7 RE"));
}

TEST(LockHolder, Worker)
{
    testsupport::HoldLockAsWorker();
}

} // namespace
