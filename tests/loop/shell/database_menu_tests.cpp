// The "Datenbank" menu as a user reaches it: the restore and the backup are
// offered only with the settings right, and the backup suggests a folder that outlives
// the installation.
#include "tests/loop/loop_fixture.h"

#include "app/shell/commands.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "platform/os/text_files.h"
#include "tests/support/os/read_only_folder.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

class DatabaseMenuTest : public LoopTest {
protected:
    // The menu's backup, answering its folder dialog with `folder` and its
    // message with OK.
    void BackUpThroughTheMenu(const QString& folder)
    {
        scenario::AnswerFolder(folder);
        scenario::Answer(ui::ReplyOK);
        scenario::Command(CmdBackupDatabase);
        Run();
    }
    // A folder "Sicherung" in `share` with a backup made there through the
    // menu; returns the folder.
    QString FolderWithABackup(const QTemporaryDir& share)
    {
        const QString folder = share.path() + QStringLiteral("/Sicherung/");
        EXPECT_TRUE(QDir().mkpath(folder));
        BackUpThroughTheMenu(folder);
        EXPECT_TRUE(QFile::exists(folder + workspace::kBackupFileName))
            << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
        return folder;
    }
};

TEST_F(DatabaseMenuTest, RestoreAndBackupAreOfferedOnlyWithTheSettingsRight)
{
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(int(CmdRestoreDatabase)));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(int(CmdBackupDatabase)));

    Restart(QStringLiteral("11111011"));
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(int(CmdRestoreDatabase)));
    // The backup holds every table, the password hashes included.
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(int(CmdBackupDatabase)));
    // Reached another way, the command asks nothing and changes nothing.
    loop::RunCommand(CmdRestoreDatabase);
    Run();
    EXPECT_TRUE(scenario::Dialogs().empty());
    EXPECT_FALSE(UiState.QuitFlag);
}

TEST_F(DatabaseMenuTest, BackupSuggestsTheDocumentsFolder)
{
    QTemporaryDir root;
    testsupport::UserFolders folders(root.path() + QStringLiteral("/"));
    const QString documents = root.path() + QStringLiteral("/home/Dokumente/");
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/config")));
    ASSERT_TRUE(testsupport::WriteTestFile(root.path() + QStringLiteral("/config/user-dirs.dirs"),
                                           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    ASSERT_EQ(platform::os::DocumentsFolder(), documents);

    BackUpThroughTheMenu(documents);
    ASSERT_FALSE(scenario::Dialogs().empty());
    EXPECT_EQ(scenario::Dialogs().front().text, documents);
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("backup_vendbase1.db")));

    // Without a documents folder the dialog starts in the home folder, never
    // in the installation.
    ASSERT_TRUE(QFile::remove(root.path() + QStringLiteral("/config/user-dirs.dirs")));
    EXPECT_EQ(platform::os::DocumentsFolder(), root.path() + QStringLiteral("/home/"));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/home/Documents")));
    EXPECT_EQ(platform::os::DocumentsFolder(), root.path() + QStringLiteral("/home/Documents/"));
}

// A backup or restore that fails on a share gone read-only or lost says why
// in German, on the road of every failed save: a backup folder that cannot
// be written with its reason, the database's own share as the lost
// connection; never the database's or the system's English text.
TEST_F(DatabaseMenuTest, BackupAndRestoreOnAReadOnlyOrLostShareSayWhyInGerman)
{
    QTemporaryDir share;
    const QString folder = FolderWithABackup(share);
    const QString backup = folder + QStringLiteral("backup_vendbase1.db");
    ASSERT_TRUE(QFile::exists(backup));
    const auto foreignText = [](const QString& message) {
        for (const char* raw : {"Read-only", "readonly", "No such file", "attempt to", ".part", "Die Datenbank meldet"})
            if (message.contains(QLatin1String(raw)))
                return true;
        return false;
    };

    struct Case {
        const char* what;
        QString chosen;       // the folder answered to the dialog
        bool readOnly;        // the chosen folder is mounted read-only
        int failure;          // the reason told (errno), 0: from the mount
    };
    for (const Case& c : {Case{"read-only share", folder, true, 0},
                          Case{"share gone", share.path() + QStringLiteral("/weg/"), false, ENOENT}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
        if (c.readOnly)
            readOnly = std::make_unique<testsupport::ReadOnlyFolder>(folder);
        scenario::ClearDialogs();
        BackUpThroughTheMenu(c.chosen);
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
        const QString message = scenario::LastMessage().text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("ACHTUNG: Datensicherung auf ") + c.chosen
                                       + QStringLiteral(" fehlgeschlagen22619_")))
            << message.toStdString();
        const int failure = readOnly ? readOnly->WriteFailure() : c.failure;
        EXPECT_TRUE(message.contains(platform::os::FileWriteFailureText(failure))) << message.toStdString();
        EXPECT_FALSE(foreignText(message)) << message.toStdString();
    }
    EXPECT_TRUE(QFile::exists(backup)) << "the previous backup stays";

    // The database's own share read-only: the restore cannot write it.
    const QString before = db->Value(QStringLiteral("select count(*) from Benutzer"));
    {
        testsupport::ReadOnlyFolder dataShare(db->folder());
        scenario::ClearDialogs();
        scenario::AnswerFile(backup);
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        scenario::Command(CmdRestoreDatabase);
        Run();
        const QStringList messages = scenario::MessageTexts();
        ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("WARNUNG: ")));
        EXPECT_EQ(messages[1],
                  QStringLiteral("Die Verbindung zur Datenbank wurde unterbrochen: das Netzlaufwerk ist nicht "
                                 "erreichbar oder schreibgeschützt. Es wurde nichts gespeichert. Bitte prüfen Sie "
                                 "die Verbindung und starten Sie Vendrana neu."));
        EXPECT_FALSE(UiState.QuitFlag);
    }
    EXPECT_EQ(db->Value(QStringLiteral("select count(*) from Benutzer")), before);
}

// Two workstations back up into one folder at the same moment, each through
// the menu's backup: both backups complete, and the folder holds a sound
// backup and no half-written file.
constexpr char kBackupFolderVariable[] = "VENDRANA_TEST_BACKUP_FOLDER";

TEST(BackupWorkstation, BacksUpWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of DatabaseMenuTest.TwoWorkstationsBackingUpIntoOneFolderAtOnceBothComplete";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    AppEnvironment.DataFolder = QFileInfo(platform::db::DatabaseFile(0)).absolutePath() + QLatin1Char('/');
    // The workstation's user may back up the database.
    Session.Rights[static_cast<std::size_t>(RightIndex(FindCommandRecord(CmdRestoreDatabase)->right))] = 1;
    scenario::Scenario s;
    scenario::AnswerFolder(qEnvironmentVariable(kBackupFolderVariable));
    scenario::Answer(ui::ReplyOK);
    const bool copied = workspace::BackupDatabase();
    const QString told = scenario::LastMessage().text;
    std::printf(copied && told.endsWith(QStringLiteral("erfolgreich gesichert")) ? "done\n" : "failed %s\n",
                qPrintable(told));
    platform::db::CloseDatabase(0);
}

TEST_F(DatabaseMenuTest, TwoWorkstationsBackingUpIntoOneFolderAtOnceBothComplete)
{
    // A backup made here before: the next ones keep it until they are written.
    QTemporaryDir share;
    const QString folder = FolderWithABackup(share);
    ASSERT_TRUE(QFile::exists(folder + workspace::kBackupFileName));
    ASSERT_TRUE(db->Execute(QStringLiteral("insert into Benutzer (Name, Kurz, Berechtigungen) values ('Nach der Sicherung', 'NS', '00000000')")));
    const QString users = db->Value(QStringLiteral("select count(*) from Benutzer"));

    testsupport::WorkerProcesses workstations;
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("BackupWorkstation.BacksUpWorker"), db->file(), start,
                                         {{QString::fromLatin1(kBackupFolderVariable), folder}}));
    EXPECT_EQ(workstations.WaitForDone(), 2);

    const QString backup = folder + workspace::kBackupFileName;
    const platform::db::DatabaseFileCheck check = platform::db::CheckDatabaseFile(backup, {QStringLiteral("Benutzer")});
    EXPECT_TRUE(check.ok()) << check.error.toStdString();
    constexpr int kOtherConnection = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kOtherConnection, backup));
    EXPECT_EQ(platform::db::QueryValue(kOtherConnection, QStringLiteral("select count(*) from Benutzer")), users);
    platform::db::CloseDatabase(kOtherConnection);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == workspace::kBackupFileName
                    || (name.startsWith(QStringLiteral("backup_")) && name.endsWith(QStringLiteral("_vendbase1.db"))))
            << name.toStdString();
}

} // namespace
