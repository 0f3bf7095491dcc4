// Where the database lies, checked before it is opened: DB_Path.txt read only
// as a small regular file, a client's remembered share that is not mounted,
// and a database on FUSE.
#include "app/base/windows/shell.h"
#include "app/shell/startup.h"
#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/share_mapping.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/os/fake_mount_program.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;

const QString kDatabaseMessage = QStringLiteral("Datenbank nicht vorhanden! Fehler beim Ausführen von OpenDatabase.");

class DatabaseLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearStartupHooks();
        SetMainLoopHook([] { return 0; });
        ASSERT_TRUE(dir_.isValid());
        root_ = platform::os::WithTrailingSlash(dir_.path());
    }
    void TearDown() override
    {
        cifs_.reset();
        platform::os::SetFileSystemProbe({});
        ClearStartupHooks();
        platform::db::CloseDatabase(0);
        ResetSharedState();
    }
    StartupResult Start()
    {
        StartupEnvironment env;
        env.programFolder = inst_.programFolder();
        env.exitAtLogin = true;
        return RunStartup(env);
    }
    QTemporaryDir dir_;
    QString root_;
    Installation inst_;
    std::unique_ptr<testsupport::FakeCifsMount> cifs_;
};

TEST_F(DatabaseLocation, PathFileThatIsAFifoOrHugeCountsAsMissing)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "huge");
        const QString path = inst_.programFolder() + "DB_Path.txt";
        QFile::remove(path);
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else {
            // The folder and then zeros up to 64 MB, held sparse so that making it costs nothing.
            inst_.WritePathFile(inst_.dataFolder().toUtf8());
            QFile huge(path);
            ASSERT_TRUE(huge.open(QIODevice::ReadWrite) && huge.resize(64 * 1024 * 1024));
        }
        scenario::Scenario s;
        scenario::Answer(ui::ReplyOK); // no path
        scenario::Answer(ui::ReplyOK); // no database in the program folder
        // A fifo that is read waits for a writer for ever: the test's time-out tells.
        EXPECT_EQ(Start().status, StartupStatus::DatabaseMissing);
        ASSERT_FALSE(scenario::MessageTexts().isEmpty());
        EXPECT_EQ(scenario::MessageTexts().front(), "Konnte Datenbank-Pfad nicht finden");
    }
}

TEST_F(DatabaseLocation, MissingShareIsNamedWithHowToMountIt)
{
    cifs_ = std::make_unique<testsupport::FakeCifsMount>(root_, "unused");
    const QString mounted = cifs_->mountRoot() + "srv/vendrana/";
    QDir().mkpath(mounted); // the empty mount point after a reboot
    inst_.WritePathFile(mounted.toUtf8());
    ASSERT_TRUE(platform::os::WriteShareMapping(inst_.programFolder(), {"Z:", "//srv/vendrana", mounted, "anna"}));
    scenario::Scenario s;
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(Start().status, StartupStatus::DatabaseMissing);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    const QString text = scenario::MessageTexts().front();
    EXPECT_TRUE(text.startsWith("Die Netzwerkfreigabe //srv/vendrana (Laufwerk Z:) ist nicht verbunden.\n\r"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("/etc/fstab"));
    EXPECT_TRUE(text.contains("sudo mount " + mounted.chopped(1)));
    EXPECT_NE(text, kDatabaseMessage);
    EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
}

TEST_F(DatabaseLocation, ShareMountedAgainStartsNormally)
{
    cifs_ = std::make_unique<testsupport::FakeCifsMount>(root_, "unused");
    // The share is mounted at the data folder (the fixture's database).
    const QString data = inst_.dataFolder();
    cifs_->AddMountTableLine("//srv/vendrana " + data.chopped(1).toUtf8() + " cifs rw 0 0");
    ASSERT_TRUE(platform::os::WriteShareMapping(inst_.programFolder(), {"Z:", "//srv/vendrana", data, "anna"}));
    scenario::Scenario s;
    EXPECT_EQ(Start().status, StartupStatus::ExitedAtLogin);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(DatabaseLocation, DatabaseOnFuseIsRefusedBeforeItIsOpened)
{
    platform::os::SetFileSystemProbe(
        [](const QString&) -> std::optional<unsigned long> { return platform::os::kFuseSuperMagic; });
    scenario::Scenario s;
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(Start().status, StartupStatus::DatabaseMissing);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::MessageTexts().front().startsWith("Die Datenbank liegt auf einem FUSE-Dateisystem"));
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
}

} // namespace
} // namespace vendrana
