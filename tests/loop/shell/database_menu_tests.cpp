// The "Datenbank" menu as a user reaches it: the restore is offered only
// with the settings right, and the backup suggests a folder that outlives
// the installation.
#include "tests/loop/loop_fixture.h"

#include "app/shell/commands.h"
#include "app/shell/workspace/main_window.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

class DatabaseMenuTest : public LoopTest {};

TEST_F(DatabaseMenuTest, RestoreIsOfferedOnlyWithTheSettingsRight)
{
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(int(CmdRestoreDatabase)));

    Restart(QStringLiteral("11111011"));
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(int(CmdRestoreDatabase)));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(int(CmdBackupDatabase)));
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

    scenario::AnswerFolder(documents);
    scenario::Answer(ui::ReplyOK);
    scenario::Command(CmdBackupDatabase);
    Run();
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

} // namespace
