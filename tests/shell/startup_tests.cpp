/*
 * Runs the shell's start-up routine RunStartup through each way it can end, using hooks and
 * pre-answered dialogs, and also tests the attribute separator fix and the shared-state helpers
 * directly. StartupTest replaces the automatic notes and the main loop with counting hooks, so a
 * test can tell how far a start got. Its TearDown closes connection 0 and resets the language
 * cache and shared state, so no test inherits another's database or folders. Dialogs are answered
 * in advance with scenario::Answer, and scenario::WhenWaiting runs checks while the login waits
 * before cancelling it. Several tests hold the database from a second connection or thread to
 * reach the busy paths.
 */
#include "app/base/commands/reports.h"
#include "app/base/windows/shell.h"
#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/os/ordinary_user.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <QTimer>
#include <thread>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>
#include <cstdio>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;
using shelltest::QueueLogin;
using testsupport::kTestUserName;
using testsupport::kTestUserPassword;

// Shown when the path file is missing; tests compare whole message lists against it, so any change
// to the wording must be made here too.
const QString kPathMessage = QStringLiteral("Konnte Datenbank-Pfad nicht finden");
// Shown when no usable database is found, including for files that exist but are not databases of
// the system.
const QString kMissingDatabaseMessage = QStringLiteral("Datenbank nicht vorhanden! Fehler beim Ausführen von OpenDatabase.");

// Tells another thread when the splash has been shown. The start shows it
// on the main thread, while the main thread waits for a lock held elsewhere.
class SplashShown : public QObject {
public:
    // Installed on the application object, the filter sees events for every object, so a Show from
    // any window leads to the splash check.
    SplashShown() { QCoreApplication::instance()->installEventFilter(this); }
    // Removed in the destructor so the application never calls a destroyed filter; copying is
    // deleted because the registration is tied to this object's address.
    ~SplashShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    SplashShown(const SplashShown&) = delete;
    SplashShown& operator=(const SplashShown&) = delete;
    // True once the splash is shown; false after a minute without it (the cap
    // only keeps a broken start from hanging the test).
    bool Wait()
    {
        // The predicate form handles spurious wake-ups and a notify that came before the wait: if
        // shown_ is already true it returns at once.
        std::unique_lock lock(mutex_);
        return shownChanged_.wait_for(lock, std::chrono::minutes(1), [this] { return shown_; });
    }

protected:
    // Runs on the main thread for every event; only a Show while the splash window exists sets the
    // flag, and returning the base result never swallows the event.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && ui::WindowExists(SplashWindowNo)) {
            // Taken before shown_ changes, so the other thread's predicate check cannot miss the
            // update between testing the flag and sleeping.
            std::lock_guard lock(mutex_);
            shown_ = true;
            shownChanged_.notify_all();
        }
        return QObject::eventFilter(object, event);
    }

private:
    // Guards shown_ between the main thread's filter and the waiting thread.
    std::mutex mutex_;
    std::condition_variable shownChanged_;
    // Only ever goes from false to true for the life of the object.
    bool shown_ = false;
};

// Each test gets a fresh installation and scenario, and counters for the hooks the start calls.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared first so hooks left by an earlier test are not counted here.
        ClearStartupHooks();
        SetAutomaticNotesHook([this] { ++notes_; });
        // Stands in for the real main loop: it records the windows open at that moment and returns
        // 7, so an exitCode of 7 proves the start reached the loop and passed its value back.
        SetMainLoopHook([this] {
            ++loops_;
            frontAtLoop_ = ui::OpenWindowNumbers();
            return 7;
        });
    }
    void TearDown() override
    {
        // Hooks go first, then connection 0, then the cached language and shared globals, leaving
        // nothing for the next test's start.
        ClearStartupHooks();
        // Connection 0 is the one the tests query with IsDatabaseOpen(0) after a start; closing it
        // here also covers starts that ended before their end routine.
        platform::db::CloseDatabase(0);
        ResetLanguageCache();
        ResetSharedState();
    }

    // Only the program folder is set; the other fields keep their defaults, so exitAtLogin stays
    // off except where a test sets it itself.
    StartupResult Start(const QString& programFolder)
    {
        StartupEnvironment env;
        env.programFolder = programFolder;
        return RunStartup(env);
    }

    // The installation's folders, path file and database, which tests change before calling Start.
    Installation inst_;
    scenario::Scenario scenario_;
    // Counts calls of the automatic notes hook; 0 means the start ended before that step.
    int notes_ = 0;
    int loops_ = 0;
    // Window numbers open when the loop hook ran.
    QList<int> frontAtLoop_;
};

TEST_F(StartupTest, FullStartWithPathFile)
{
    // Queues a successful login with the test user, so the start goes on to the notes and the
    // loop.
    QueueLogin();
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(notes_, 1);
    EXPECT_EQ(loops_, 1);
    // By the time the loop runs, both the splash and the login must be closed.
    EXPECT_FALSE(frontAtLoop_.contains(SplashWindowNo));
    EXPECT_FALSE(frontAtLoop_.contains(LoginWindowNo));
    EXPECT_EQ(AppEnvironment.DataFolder, inst_.dataFolder());
    EXPECT_EQ(AppEnvironment.ProgramFolder, inst_.programFolder());
    EXPECT_EQ(AppEnvironment.VersionText, QStringLiteral("Version 4.2.0"));
    EXPECT_EQ(Session.UserName, kTestUserName);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    // The database is open during the start; only the end routine after the loop closes it.
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0)); // closed by the end routine
    // The test user's password must never reach the log.
    EXPECT_FALSE(inst_.LogContains(kTestUserPassword));
}

TEST_F(StartupTest, PathFileWithBackslashesAndWithoutTrailingSeparator)
{
    // dataFolder ends with a separator; chop(1) removes it and the replace switches to
    // backslashes, so "/tmp/x/data/" becomes "\tmp\x\data". The start must still yield the
    // original form.
    QString folder = inst_.dataFolder();
    folder.chop(1);
    inst_.WritePathFile(folder.replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8());
    QueueLogin();
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::Finished);
    EXPECT_EQ(AppEnvironment.DataFolder, inst_.dataFolder());
}

TEST(StartupPathFile, DataFolderFromItsFirstLine)
{
    // Each case pairs the raw bytes of a path file with the data folder expected from it.
    struct Case {
        QByteArray contents;
        QString folder;
    };
    // Separators become '/', a trailing '/' is added, only the first line counts (CRLF ends it),
    // two different byte spellings of the same name give the same folder, and an empty file or an
    // empty first line gives a null QString.
    const Case cases[] = {
        {"/srv/vendrana/", QStringLiteral("/srv/vendrana/")},
        {"/srv/vendrana", QStringLiteral("/srv/vendrana/")},
        {"\\srv\\vendrana\\", QStringLiteral("/srv/vendrana/")},
        {"/srv/a\r\n/ignored/\r\n", QStringLiteral("/srv/a/")},
        {"/srv/gr\xF6\xDF" "e/", QStringLiteral("/srv/größe/")},
        {"\xEF\xBB\xBF/srv/gr\xC3\xB6\xC3\x9F" "e/", QStringLiteral("/srv/größe/")},
        {"", QString()},
        {"\r\n", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFolderFromPathFile(c.contents), c.folder) << c.contents.toStdString();
}

TEST_F(StartupTest, MissingPathFileWithDatabaseInProgramFolder)
{
    // With no path file, the start must find a database copied into the program folder; the
    // installation's connection is closed before the copy is made.
    inst_.RemovePathFile();
    inst_.db().Close();
    ASSERT_TRUE(QFile::copy(inst_.db().file(), inst_.programFolder() + QStringLiteral("vendbase1.db")));
    // One OK answers the single path-file message.
    scenario::Answer(ui::ReplyOK);
    QueueLogin();
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kPathMessage});
    // DataFolder stays empty, so DataPath falls back to the program folder and turns the backslash
    // into '/'.
    EXPECT_TRUE(AppEnvironment.DataFolder.isEmpty());
    EXPECT_EQ(DataPath(QStringLiteral("Image\\3_OK.bmp")), inst_.programFolder() + QStringLiteral("Image/3_OK.bmp"));
    EXPECT_EQ(Session.UserName, kTestUserName);
}

TEST_F(StartupTest, MissingPathFileAndNoDatabaseEnds)
{
    inst_.RemovePathFile();
    // Two answers, one for each of the two messages the start shows in order.
    scenario::Answer(ui::ReplyOK);
    scenario::Answer(ui::ReplyOK);
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::DatabaseMissing);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(scenario::MessageTexts(), (QStringList{kPathMessage, kMissingDatabaseMessage}));
    // The start must not create an empty database in the program folder while looking for one.
    EXPECT_FALSE(QFile::exists(inst_.programFolder() + QStringLiteral("vendbase1.db")));
    // Neither hook ran, so the start ended before the notes.
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
}

TEST_F(StartupTest, PathFileNamingAFolderWithoutDatabase)
{
    // An empty temporary folder named by the path file; after the start it must still be empty, so
    // no database was created there.
    QTemporaryDir empty;
    inst_.WritePathFile((empty.path() + QLatin1Char('/')).toUtf8());
    scenario::Answer(ui::ReplyOK);
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::DatabaseMissing);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kMissingDatabaseMessage});
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The login window was never opened.
    EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
}

// A file that is no database of this system gets the one clear message and
// the program ends before the attribute fix and the login (which would each
// report their missing tables); the file is left as it was.
TEST_F(StartupTest, FileThatIsNotADatabaseOfTheSystem)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Returns a maker that writes the captured bytes; ASSERT_TRUE works inside it because the
    // inner lambda returns void.
    auto write = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
    };
    const std::vector<Case> cases{
        {"text file", write("Dies ist keine Datenbank, nur Text.\n")},
        {"zero-byte file", write(QByteArray())},
        {"SQLite file of another program", [](const QString& path) {
             // Connection 5 is used so that connection 0, which the start uses, is left untouched.
             ASSERT_TRUE(platform::db::CreateDatabase(5, path));
             ASSERT_TRUE(platform::db::ExecuteUpdate(5, QStringLiteral("CREATE TABLE Kontakte (Name)")));
             platform::db::CloseDatabase(5);
         }},
        {"SQLite file with a few of the tables", [](const QString& path) {
             // Only Artikel and LogList exist, the tables the attribute fix and the log would
             // write; having some tables must not be enough to pass.
             ASSERT_TRUE(platform::db::CreateDatabase(5, path));
             ASSERT_TRUE(platform::db::ExecuteUpdate(
                 5, QStringLiteral("CREATE TABLE Artikel (Artikelnummer, Attribute); CREATE TABLE LogList (Date)")));
             platform::db::CloseDatabase(5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case; its vendbase1.db is the file under test, and its bytes are
        // kept to compare after the start.
        QTemporaryDir other;
        const QString path = other.path() + QStringLiteral("/vendbase1.db");
        c.make(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // The path file now names this folder, with the trailing separator.
        inst_.WritePathFile((other.path() + QLatin1Char('/')).toUtf8());
        // Cleared so MessageTexts holds only this case's messages.
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::DatabaseMissing);
        EXPECT_EQ(scenario::MessageTexts(), QStringList{kMissingDatabaseMessage});
        // The masked flag bits must equal MessageIconError.
        EXPECT_EQ(scenario::LastMessage().flags & 0xF0, ui::MessageIconError);
        EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The start left the file byte for byte as it was.
        EXPECT_EQ(file.readAll(), before);
    }
    // No case got as far as the notes.
    EXPECT_EQ(notes_, 0);
}

// A database whose pages were overwritten is called damaged, not missing,
// and the message names the newest backup and the safety copy of the last
// restore and how to put one in its place (the restore itself needs a login).
// Also where the file's header and schema read well and only the users'
// table is damaged: SQLite's English error would leave an empty login.
TEST_F(StartupTest, DamagedDatabaseIsCalledDamagedAndItsBackupsNamed)
{
    QTemporaryDir backups;
    const QString backupFolder = backups.path() + QLatin1Char('/');
    // One backup in a folder named by LastBackupFolder in Vendrana.conf and one safety copy in the
    // data folder; the message must name both.
    ASSERT_TRUE(platform::db::BackupDatabaseTo(inst_.db().connection(), backupFolder + QStringLiteral("backup_vendbase1.db")));
    ASSERT_TRUE(platform::db::BackupDatabaseTo(inst_.db().connection(),
                                               inst_.dataFolder() + QStringLiteral("vor_ruecksicherung_vendbase1.db")));
    inst_.WriteFile(QStringLiteral("Vendrana.conf"), ("LastBackupFolder = " + backupFolder + "\n").toUtf8());
    // Page size and the root page of Benutzer give the byte offset of that page: page n starts at
    // (n-1)*pageSize, so page 3 of 4096-byte pages starts at 8192.
    const qint64 pageSize = inst_.db().Value(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 usersPage = inst_.db().Value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Benutzer'")).toLongLong();
    // Above 1, so the second case overwrites a page other than the one the first case damages.
    ASSERT_GT(usersPage, 1);
    inst_.db().Close();
    const QString database = inst_.dataFolder() + QStringLiteral("vendbase1.db");
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The undamaged bytes; each case first rewrites the file from them, so the two kinds of damage
    // never add up.
    const QByteArray sound = file.readAll();
    file.close();
    // The first case starts at byte 100, past SQLite's 100-byte file header, so the header still
    // reads; the second overwrites only the users' table's root page.
    const struct {
        const char* what;
        qint64 at;
        qint64 size;
    } cases[] = {
        {"the first page's tree, after the file's header", 100, 2000},
        {"the root page of Benutzer", (usersPage - 1) * pageSize, pageSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Truncate and rewrite the sound copy, then overwrite the range for this case.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sound);
        file.seek(c.at);
        file.write(QByteArray(c.size, '\x5a'));
        file.close();

        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::DatabaseMissing);
        // Exactly one message; if there are more, all of them are printed.
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join("\n").toStdString();
        const QString message = scenario::MessageTexts().front();
        // The text is followed by the full path of the damaged file.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datenbank ist beschädigt und kann nicht geöffnet werden:\n\r")
                                       + database))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Neueste Datensicherung: ") + backupFolder
                                     + QStringLiteral("backup_vendbase1.db vom ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Sicherheitskopie vor der letzten Rücksicherung: ")
                                     + inst_.dataFolder() + QStringLiteral("vor_ruecksicherung_vendbase1.db vom ")));
        EXPECT_TRUE(message.contains(QStringLiteral("unter dem Namen vendbase1.db in den Ordner ")));
        // It must neither call the file missing nor pass on SQLite's English "malformed".
        EXPECT_FALSE(message.contains(QStringLiteral("nicht vorhanden")) || message.contains(QStringLiteral("malformed")))
            << message.toStdString();
        EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
        EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
    }
}

// A database that Setup's update has not brought to this version: the start
// says so and sends the user to Setup instead of failing at the first save.
TEST_F(StartupTest, DatabaseOfAnOlderVersionSendsTheUserToSetup)
{
    // Dropping one column makes the database look like one Setup has not yet updated; the message
    // names it as table.column.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("alter table Barzahlung drop column Buchungsart")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::DatabaseMissing);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    const QString message = scenario::MessageTexts().front();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datenbank ist nicht auf dem Stand dieser Version von Vendrana:")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Es fehlen: Barzahlung.Buchungsart")));
    EXPECT_TRUE(message.contains(QStringLiteral("Update mit Setup")));
    EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
}

// The program's triggers count as the schema: a file without the one that
// hands the cash level on (made by a previous release's restore), without a
// change mark, or with an older text of one sends the user to Setup too.
TEST_F(StartupTest, ADatabaseWithoutTheProgramsTriggersSendsTheUserToSetup)
{
    // The first of the program's triggers; it is the one the cases treat as the change mark.
    const QString changeMark = setup::schema::ProgramTriggers().front().name;
    const struct {
        QStringList change;
        QString named;
    } cases[] = {
        {{QStringLiteral("DROP TRIGGER Barzahlung_Kassastand")}, QStringLiteral("Trigger Barzahlung_Kassastand")},
        {{QStringLiteral("DROP TRIGGER ") + changeMark}, QStringLiteral("Trigger ") + changeMark},
        {{QStringLiteral("DROP TRIGGER Barzahlung_Kassastand"),
          QStringLiteral("CREATE TRIGGER Barzahlung_Kassastand AFTER DELETE ON Barzahlung BEGIN SELECT 1; END")},
         QStringLiteral("Trigger Barzahlung_Kassastand")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.join(QStringLiteral("; ")).toStdString());
        for (const QString& statement : c.change)
            ASSERT_TRUE(inst_.db().Execute(statement));
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::DatabaseMissing);
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        const QString message = scenario::MessageTexts().front();
        EXPECT_TRUE(message.contains(QStringLiteral("Es fehlen: ") + c.named)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Update mit Setup")));
        EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
        // Setup's update makes them again.
        for (const setup::schema::TriggerDefinition& trigger : setup::schema::ProgramTriggers()) {
            ASSERT_TRUE(inst_.db().Execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger.name));
            ASSERT_TRUE(inst_.db().Execute(trigger.statement));
        }
    }
}

// Another workstation holds the database while this one starts: the start
// says so, not that the database is missing.
TEST_F(StartupTest, DatabaseHeldBeyondTheTimeOutAtStart)
{
    // A short busy time-out for connection 0 while this object lives, so the start gives up on the
    // held lock.
    const testsupport::BusyTimeoutFor busy(0, 100);
    // The installation's connection takes an exclusive lock as the other workstation would; COMMIT
    // after the start releases it.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("BEGIN EXCLUSIVE")));
    scenario::Answer(ui::ReplyOK);
    const StartupResult result = Start(inst_.programFolder());
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("COMMIT")));
    EXPECT_EQ(result.status, StartupStatus::DatabaseMissing);
    // Only the busy text is shown, never the missing-database message, and no log row is written.
    EXPECT_EQ(scenario::MessageTexts(), QStringList{DatabaseBusyText});
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
}

// Another workstation holds the database for a moment while this one starts:
// the start shows its splash and the wait while it waits for the lock, then
// goes on to the login with the splash at its last step and the wait signs
// taken back.
TEST_F(StartupTest, DatabaseHeldForAMomentAtStart)
{
    // The main thread starts only once the other thread holds the lock, so the start surely meets
    // it.
    std::promise<void> held;
    SplashShown splash;
    // Connection 7 is separate from the start's connection 0 and from the installation's
    // connection.
    std::thread other([this, &held, &splash] {
        EXPECT_TRUE(platform::db::OpenDatabase(7, inst_.db().file()));
        EXPECT_TRUE(platform::db::ExecuteUpdate(7, QStringLiteral("BEGIN EXCLUSIVE")));
        held.set_value();
        // Held until the start has shown that it waits: the wait was
        // noticeable, however fast or slow the machine is.
        EXPECT_TRUE(splash.Wait()) << "the start showed no splash while it waited";
        EXPECT_TRUE(platform::db::ExecuteUpdate(7, QStringLiteral("COMMIT")));
        platform::db::CloseDatabase(7);
    });
    held.get_future().wait();
    // At the login the splash is still up at its last step and the wait cursor is gone.
    scenario::WhenWaiting([] {
        EXPECT_TRUE(ui::WindowExists(SplashWindowNo));
        EXPECT_EQ(scenario::Text(SplashStatus, SplashWindowNo), QStringLiteral("Datenbank erfolgreich geöffnet"));
        EXPECT_EQ(scenario::State(SplashProgress, SplashWindowNo), 100);
        EXPECT_FALSE(ui::WaitCursorShown());
        scenario::Click(LoginCancelButton, LoginWindowNo);
    });
    const StartupResult result = Start(inst_.programFolder());
    other.join();
    EXPECT_EQ(result.status, StartupStatus::LoginCancelled);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// At a full start, another workstation's write keeps the attribute fix
// waiting beyond the time-out: the fix runs before the splash is drawn; the
// splash that the wait brings up says that the database is open, the
// message comes over the splash at its last step and still says that the
// database is busy (said once, not logged, as a busy database always is);
// the login opens with its users, and the rows stay for the next start.
TEST_F(StartupTest, AttributeFixHeldBeyondTheTimeOutAtStart)
{
    // A row with a ';' gives the fix something to write.
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("C1")},
                                                              {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    // Long enough for the wait to be shown.
    const testsupport::BusyTimeoutFor busy(0, 600);
    // An IMMEDIATE transaction still lets the start open and read the database, but holds up the
    // fix's write.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("BEGIN IMMEDIATE")));
    // The first drawing is the splash that the wait shows.
    QString statusInWait;
    std::int64_t barInWait = -1;
    // A zero timer fires at the first turn of the event loop inside the start, which by the
    // comment above is the splash the wait shows; it captures that splash's status and bar.
    QTimer::singleShot(0, [&] {
        statusInWait = scenario::Text(SplashStatus, SplashWindowNo);
        barInWait = scenario::State(SplashProgress, SplashWindowNo);
    });
    bool splashBehindMessage = false;
    // Runs when the message appears, before it is answered: the splash must be at 100 and the
    // login not yet open.
    scenario::AnswerAfter(ui::ReplyOK, [&splashBehindMessage] {
        splashBehindMessage = ui::WindowExists(SplashWindowNo) && !ui::WindowExists(LoginWindowNo)
                              && scenario::State(SplashProgress, SplashWindowNo) == 100;
    });
    int users = -1;
    // The number of users the login lists, taken before it is cancelled.
    scenario::WhenWaiting([&users] {
        users = scenario::Rows(LoginUserList, LoginWindowNo);
        scenario::Click(LoginCancelButton, LoginWindowNo);
    });
    const StartupResult result = Start(inst_.programFolder());
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("COMMIT")));
    EXPECT_EQ(result.status, StartupStatus::LoginCancelled);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    // One message, with the failing step's prefix before the busy text.
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Error: 517_") + DatabaseBusyText);
    EXPECT_EQ(statusInWait, QStringLiteral("Datenbank erfolgreich geöffnet"));
    EXPECT_EQ(barInWait, 100);
    EXPECT_TRUE(splashBehindMessage);
    EXPECT_EQ(users, inst_.db().Count(QStringLiteral("Benutzer")));
    EXPECT_GT(users, 0);
    // Busy is not logged, and the row keeps its ';' for the next start.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Attribute from Artikel where Artikelnummer = 'C1'")),
              QStringLiteral("a;b"));
}

// A write-protected database opens for reading; that is said once at
// start-up, and the writes that cannot happen add no messages of their own
// (no attribute fix, no log rows).
TEST_F(StartupTest, WriteProtectedDatabaseIsSaidOnce)
{
    // The row the fix would rewrite if it could.
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                              {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    inst_.db().Close();
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QDir folder(inst_.dataFolder());
    // The data folder can be read and entered by anyone but written only by its owner.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), readable | enterable | QFileDevice::WriteOwner));
    // Walks up the parent folders until the root, where a path's parent is itself, giving read and
    // enter rights to those under the temp folder, so the other user can reach the file.
    for (QString up = folder.absolutePath(); QFileInfo(up).absolutePath() != up; up = QFileInfo(up).absolutePath())
        if (up.startsWith(QDir::tempPath() + QLatin1Char('/')))
            QFile::setPermissions(up, QFile::permissions(up) | readable | enterable);
    // The database file itself becomes read-only.
    ASSERT_TRUE(QFile::setPermissions(inst_.db().file(), readable));
    // Prepared for calling OpenDatabaseFile directly, without RunStartup.
    inst_.PrepareEnvironment();
    // Run as an ordinary user, since permission bits do not hold back a privileged account.
    const bool asExpected = testsupport::AsOrdinaryUser([] {
        bool ok = OpenDatabaseFile();
        const QStringList atOpen = scenario::MessageTexts();
        // Exactly one message at open, the write-protected one.
        ok = ok && atOpen.size() == 1
             && atOpen.front().startsWith(QStringLiteral("Die Datenbank ist schreibgeschützt:"));
        // The fix changes nothing and adds no message.
        ok = ok && FixAttributeSeparators() == 0;
        ReportMessage(QStringLiteral("Falsches Passwort"));
        // The reported message is the second and last; the log write that cannot happen adds no
        // third.
        ok = ok && scenario::MessageTexts().size() == 2; // no "LogEintrag nicht möglich"
        platform::db::CloseDatabase(0);
        return ok;
    });
    scenario_.Forgive();
    EXPECT_TRUE(asExpected);
    // Write access is restored so the installation can reopen the file and confirm the row was not
    // changed.
    ASSERT_TRUE(QFile::setPermissions(inst_.db().file(), readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(inst_.db().Reopen());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Attribute from Artikel")), QStringLiteral("a;b"));
}

TEST_F(StartupTest, CancelledLoginEndsBeforeNotesAndLoop)
{
    // Cancelling at the login ends the start before the notes and the loop, with exit code 0.
    scenario::WhenWaiting([] { scenario::Click(LoginCancelButton, LoginWindowNo); });
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::LoginCancelled);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
    // No window of the start is left open.
    EXPECT_TRUE(ui::OpenWindowNumbers().isEmpty());
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
}

TEST_F(StartupTest, CloseBoxOfTheLoginEndsTheProgram)
{
    // Closing the login window ends the start like Cancel, without a message.
    scenario::WhenWaiting([] { scenario::CloseBox(LoginWindowNo); });
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::LoginCancelled);
    EXPECT_EQ(loops_, 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(StartupTest, BenchmarkModeEndsAtTheLoginWindow)
{
    StartupEnvironment env;
    env.programFolder = inst_.programFolder();
    // With exitAtLogin set, the start stops when the login opens and returns ExitedAtLogin, with
    // no user set.
    env.exitAtLogin = true;
    EXPECT_EQ(RunStartup(env).status, StartupStatus::ExitedAtLogin);
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
    EXPECT_TRUE(ui::OpenWindowNumbers().isEmpty());
}

TEST_F(StartupTest, SplashShowsVersionAndOpenedDatabase)
{
    // With VENDRANA_MEDIA_DIR (the built installation media) the pictures of
    // a real installation are used, for the screenshots below.
    const QString media = qEnvironmentVariable("VENDRANA_MEDIA_DIR");
    // Copies the real logo and two button pictures when the variable is set; without it the
    // installation's own files are used.
    if (!media.isEmpty()) {
        QFile::copy(media + QStringLiteral("/Vendlogo.jpg"), inst_.programFolder() + QStringLiteral("Vendlogo.jpg"));
        QDir().mkpath(inst_.dataFolder() + QStringLiteral("Image"));
        for (const QString& name : {QStringLiteral("3_OK.bmp"), QStringLiteral("3_Abbrechen.bmp")})
            QFile::copy(media + QStringLiteral("/Image/") + name, inst_.dataFolder() + QStringLiteral("Image/") + name);
    }
    // At the login, the splash has its title, 400 x 200 size, product and version texts and the
    // opened-database status at 100.
    scenario::WhenWaiting([] {
        EXPECT_TRUE(ui::WindowExists(SplashWindowNo));
        EXPECT_EQ(ui::WindowTitle(SplashWindowNo), QStringLiteral("Willkommen"));
        EXPECT_EQ(ui::WindowWidth(SplashWindowNo), 400);
        EXPECT_EQ(ui::WindowHeight(SplashWindowNo), 200);
        EXPECT_EQ(scenario::Text(SplashProductName, SplashWindowNo), QStringLiteral("Vendrana"));
        EXPECT_EQ(scenario::Text(SplashVersion, SplashWindowNo),
                  QStringLiteral("Version 4.2.0\n\rKaufmännische Software"));
        EXPECT_EQ(scenario::Text(SplashStatus, SplashWindowNo), QStringLiteral("Datenbank erfolgreich geöffnet"));
        EXPECT_EQ(scenario::State(SplashProgress, SplashWindowNo), 100);
        // The list context menu already exists by the time the login waits.
        EXPECT_TRUE(ui::MenuHasItem(ListContextMenuNo, CmdPrintList));
        EXPECT_EQ(ui::MenuItemText(ListContextMenuNo, CmdExportList), QStringLiteral("Liste exportieren"));
        // Pictures for the eye, not checked: set VENDRANA_SCREENSHOT_DIR to keep them.
        const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            ui::SaveWindowPicture(SplashWindowNo, dir + QStringLiteral("/splash.png"));
            ui::SaveWindowPicture(LoginWindowNo, dir + QStringLiteral("/login.png"));
        }
        scenario::Click(LoginCancelButton, LoginWindowNo);
    });
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::LoginCancelled);
}

TEST_F(StartupTest, SplashLogoIsFittedIntoItsBox)
{
    // A 300 x 150 dark-blue logo written as JPG in the program folder.
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(inst_.programFolder() + QStringLiteral("Vendlogo.jpg"), "JPG"));
    inst_.PrepareEnvironment();
    // Opens the splash alone, without RunStartup.
    OpenSplashWindow();
    // The logo control's state, 400, is the picture number read back just below.
    EXPECT_EQ(scenario::State(SplashLogo, SplashWindowNo), 400);
    // Fitted (300 x 150 -> 140 x 70) and centred in the upper part of the box.
    const QImage shown = ui::PictureImage(400);
    ASSERT_EQ(shown.size(), QSize(140, 140));
    EXPECT_EQ(QColor(shown.pixel(70, 70)).blue() > 100 && QColor(shown.pixel(70, 70)).red() < 50, true);
    EXPECT_EQ(QColor(shown.pixel(70, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(70, 135)), QColor(Qt::white));
    const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        ui::SaveWindowPicture(SplashWindowNo, dir + QStringLiteral("/splash_logo.png"));
    CloseSplashWindow();
    EXPECT_FALSE(ui::WindowExists(SplashWindowNo));
}

class AttributeFixTest : public shelltest::ProgramDatabaseTest {
protected:
    // The article number is bound as a parameter, so numbers holding a quote, such as "it's",
    // work.
    QString Attribute(const QString& number)
    {
        return inst_.db().Value(QStringLiteral("select Attribute from Artikel where Artikelnummer = ?"), {number});
    }
};

TEST_F(AttributeFixTest, RewritesSemicolonsOnceAndOnlyThere)
{
    // One ';', already '*', empty, two leading ';', and a number with a quote.
    const std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("A1"), QStringLiteral("Farbe;Größe")},
        {QStringLiteral("A2"), QStringLiteral("Farbe*Größe")},
        {QStringLiteral("A3"), QString()},
        {QStringLiteral("A4"), QStringLiteral(";;Länge")},
        {QStringLiteral("it's"), QStringLiteral("a;b")},
    };
    for (const auto& [number, attributes] : rows)
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), number},
                                                                  {QStringLiteral("Attribute"), attributes}}));
    // 3 counts the changed rows (A1, A4, it's), not the four semicolons replaced.
    EXPECT_EQ(FixAttributeSeparators(), 3);
    EXPECT_EQ(Attribute(QStringLiteral("A1")), QStringLiteral("Farbe*Größe"));
    EXPECT_EQ(Attribute(QStringLiteral("A2")), QStringLiteral("Farbe*Größe"));
    EXPECT_EQ(Attribute(QStringLiteral("A3")), QString());
    EXPECT_EQ(Attribute(QStringLiteral("A4")), QStringLiteral("**Länge"));
    EXPECT_EQ(Attribute(QStringLiteral("it's")), QStringLiteral("a*b"));
    // A second start changes nothing.
    EXPECT_EQ(FixAttributeSeparators(), 0);
    EXPECT_EQ(Attribute(QStringLiteral("A1")), QStringLiteral("Farbe*Größe"));
    // A successful run writes no log row and shows no message.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(AttributeFixTest, ManyRowsAreAllFixedInOneStart)
{
    std::vector<testsupport::Row> many;
    // 10050 rows, all returned in the one call's count.
    for (int i = 0; i < 10050; ++i)
        many.push_back({{QStringLiteral("Artikelnummer"), QStringLiteral("N%1").arg(i)},
                        {QStringLiteral("Attribute"), QStringLiteral("x;y")}});
    ASSERT_TRUE(inst_.db().InsertRows(QStringLiteral("Artikel"), many));
    EXPECT_EQ(FixAttributeSeparators(), 10050);
    // No row still holds a ';'.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Artikel where Attribute like ?"),
                               {QStringLiteral("%;%")}),
              QStringLiteral("0"));
}

TEST_F(AttributeFixTest, FailedQueryShowsTheUntranslatedStartupForm)
{
    // With Artikel gone the query fails: unlike busy, this failure is shown and logged once.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table Artikel")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(FixAttributeSeparators(), 0);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Error: 504_")));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 1);
}

// The rows are rewritten by one statement: all of them or, when one fails,
// none; the failure is reported with the statement and the next start tries
// again.
TEST_F(AttributeFixTest, AFailingRowLeavesEveryRowForTheNextStart)
{
    for (const QString& number : {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")})
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), number},
                                                                  {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    // The trigger aborts the update for B2 only.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral(
        "create trigger lock_b2 before update on Artikel when new.Artikelnummer = 'B2' "
        "begin select raise(abort, 'gesperrt'); end")));
    scenario::Answer(ui::ReplyOK);
    // Because one statement rewrites all rows, B2's abort also leaves B1 and B3 unchanged, and 0
    // is returned.
    EXPECT_EQ(FixAttributeSeparators(), 0);
    for (const QString& number : {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")})
        EXPECT_EQ(Attribute(number), QStringLiteral("a;b"));
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Error: 517_gesperrt"));
    const auto rows = inst_.db().Rows(QStringLiteral("select SQL, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    // The log row holds the statement's text and the same error text that was shown.
    EXPECT_EQ(rows[0][0].second, QStringLiteral("update Artikel set Attribute = replace(Attribute, ;, *) "
                                                "where instr(Attribute, ;) > 0"));
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Error: 517_gesperrt"));

    // With the trigger gone, the next run rewrites all three.
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop trigger lock_b2")));
    EXPECT_EQ(FixAttributeSeparators(), 3);
    EXPECT_EQ(Attribute(QStringLiteral("B2")), QStringLiteral("a*b"));
}

// Another workstation holds the database beyond the busy time-out: the fix
// says so once, writes no log row and leaves the rows for the next start.
TEST_F(AttributeFixTest, BusyDatabaseIsSaidOnceAndNotLogged)
{
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("C1")},
                                                              {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    const testsupport::BusyTimeoutFor busy(0, 100);
    struct Case {
        const char* lock;   // what the other workstation holds
        const char* place;  // the failing step
    };
    // An EXCLUSIVE lock makes the fix fail at step 504 and an IMMEDIATE lock at step 517; each
    // case says busy once.
    for (const Case& c : {Case{"BEGIN EXCLUSIVE", "504"}, Case{"BEGIN IMMEDIATE", "517"}}) {
        SCOPED_TRACE(c.lock);
        scenario::ClearDialogs();
        ASSERT_TRUE(inst_.db().Execute(QString::fromLatin1(c.lock)));
        scenario::Answer(ui::ReplyOK);
        EXPECT_EQ(FixAttributeSeparators(), 0);
        ASSERT_TRUE(inst_.db().Execute(QStringLiteral("COMMIT")));
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Error: ") + QString::fromLatin1(c.place) + QLatin1Char('_') + DatabaseBusyText);
    }
    // Neither case logged anything or changed the row; with the lock released, the next run fixes
    // it.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_EQ(Attribute(QStringLiteral("C1")), QStringLiteral("a;b"));
    EXPECT_EQ(FixAttributeSeparators(), 1);
    EXPECT_EQ(Attribute(QStringLiteral("C1")), QStringLiteral("a*b"));
}

TEST(SharedState, DataPathAndWorkBuffers)
{
    // Reset at the start and end so these globals neither come from nor leak into other tests.
    ResetSharedState();
    AppEnvironment.ProgramFolder = QStringLiteral("/opt/vendrana/");
    // With no data folder, DataPath uses the program folder.
    EXPECT_EQ(DataPath(QStringLiteral("vendbase1.db")), QStringLiteral("/opt/vendrana/vendbase1.db"));
    AppEnvironment.DataFolder = QStringLiteral("/srv/daten/");
    // An absolute data folder is used as it is, and the backslash becomes '/'.
    EXPECT_EQ(DataPath(QStringLiteral("Image\\3_OK.bmp")), QStringLiteral("/srv/daten/Image/3_OK.bmp"));
    AppEnvironment.DataFolder = QStringLiteral("daten/");
    // A relative data folder is joined under the program folder.
    EXPECT_EQ(DataPath(QStringLiteral("x.prefs")), QStringLiteral("/opt/vendrana/daten/x.prefs"));

    // The buffer starts with 101 entries; setting slot 150 must still work and be readable at that
    // index.
    EXPECT_EQ(UiState.TabOrder.size(), 101u);
    SetTabOrderSlot(150, 3020);
    EXPECT_EQ(UiState.TabOrder[150], 3020);
    // Reset brings it back to 101 zeros, whatever its size was before.
    ResetTabOrder();
    EXPECT_EQ(UiState.TabOrder, std::vector<int>(101, 0));

    ResetSharedState();
}

} // namespace
} // namespace vendrana
