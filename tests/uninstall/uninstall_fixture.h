#pragma once
// A temp world for Uninstall tests: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
// TMPDIR and a desktop folder inside a temporary folder, and a real Setup
// run into ~/Vendrana/ from media whose Remover is the built one.
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/registry.h"
#include "setup/install_sequence.h"
#include "setup/setup_state.h"
#include "uninstall/removal/installation_check.h"
#include "uninstall/uninstall_sequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>


namespace uninstalltest {

// The built programs lie in <build>/dist.
inline QString DistFolder()
{
    QString binary = qEnvironmentVariable("VENDRANA_BINARY_DIR");
    if (binary.isEmpty())
        binary = QStringLiteral(VENDRANA_BINARY_DIR);
    return QDir(binary + "/dist").absolutePath() + "/";
}

inline void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

inline bool Exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Waits (processing Qt events) until `done` holds; false after `ms`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

class UninstallWorld : public testsupport::UserFoldersTest {
protected:
    UninstallWorld() : UserFoldersTest(testsupport::InMemoryTempTemplate(QStringLiteral("vendrana-uninstall"))) {}
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        if (HasFatalFailure())
            return;
        home_ = root_ + "home/";
        media_ = root_ + "media/";
        desktop_ = home_ + "Desktop/";
        // Remover is started from here: a folder where programs may run (the
        // rest of the world may lie in /dev/shm, which can be mounted noexec).
        ASSERT_TRUE(tempDir_.isValid());
        temp_ = platform::os::WithTrailingSlash(tempDir_.path());
        install_ = home_ + "Vendrana/";
        menu_ = root_ + "data/applications/Vendrana/";
        tmpWasSet_ = qEnvironmentVariableIsSet("TMPDIR");
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.toUtf8());
        QDir().mkpath(desktop_);
        vendrana::uninstall::StepPauseMilliseconds = 0;
        setup::ResetSetupState();
        setup::SetupState.PauseMilliseconds = 0;
    }
    void TearDown() override
    {
        // A Remover still running must not find its folders gone under it.
        WaitUntil([this] { return HandOverFolders().isEmpty(); }, 10000);
        platform::db::CloseDatabase(setup::schema::kLocalConnection);
        if (tmpWasSet_)
            qputenv("TMPDIR", savedTmp_);
        else
            qunsetenv("TMPDIR");
        UserFoldersTest::TearDown();
        QDir::setCurrent(QDir::tempPath());
    }

    // Media with stand-ins for the main program and Uninstall and the real Remover.
    void MakeMedia()
    {
        QDir().mkpath(media_ + "Image");
        for (const QString& program : {QStringLiteral("Vendrana"), QStringLiteral("Uninstall")}) {
            Write(media_ + program, "#!/bin/sh\nexit 0\n");
            platform::os::SetExecutable(media_ + program);
        }
        const QString remover = DistFolder() + "Remover";
        ASSERT_TRUE(QFileInfo(remover).isExecutable()) << "Remover not built: " << remover.toStdString();
        QFile::remove(media_ + "Remover");
        ASSERT_TRUE(QFile::copy(remover, media_ + "Remover"));
        Write(media_ + "Lizenzvertrag.txt", "VERTRAGSBEDINGUNGEN\r\n");
        Write(media_ + "Vendlogo.jpg", "JPEG");
        Write(media_ + "Vendrana Handbuch.pdf", "%PDF-1.4");
        for (const QString& name : setup::ButtonPictureNames())
            Write(media_ + "Image/" + name, name.toUtf8());
    }

    // A fresh single-workstation installation as Setup makes it.
    void Install()
    {
        MakeMedia();
        setup::InstallOptions o;
        o.sourceFolder = media_;
        o.installFolder = install_;
        o.parentFolder = home_;
        o.existing = setup::ExistingInstallation::NoInstallation;
        o.mode = setup::InstallMode::ModeSingleOrServer;
        o.firstUser = {"Anna", "geheim", "AN"};
        o.desktopFolder = platform::os::DesktopFolder();
        o.startMenuFolder = platform::os::ApplicationsFolder();
        setup::InstallCallbacks cb;
        QStringList messages;
        cb.report.message = [&messages](const QString& text, const QString& title, setup::schema::MessageKind) {
            messages.append(title + "|" + text);
            return setup::schema::kReplyOk;
        };
        const setup::InstallResult r = setup::RunInstallation(o, cb);
        platform::db::CloseDatabase(setup::schema::kLocalConnection);
        ASSERT_EQ(r.outcome, setup::InstallOutcome::Completed) << messages.join("\n").toStdString();
        ASSERT_EQ(r.productMenuFolder, menu_);
        ASSERT_TRUE(Exists(DesktopLauncher()));
        ASSERT_TRUE(KeyExists());
    }

    QString DesktopLauncher() const { return desktop_ + platform::os::kMainLauncherName; }
    static bool KeyExists()
    {
        return platform::os::RegistryKeyExists(platform::os::RegistryRoot::LocalMachine, platform::os::kUninstallKey);
    }
    // The hand-over folders in the temporary folder.
    QStringList HandOverFolders() const
    {
        return QDir(temp_).entryList({vendrana::uninstall::kHandOverFolderPrefix + "*"}, QDir::Dirs | QDir::Hidden);
    }
    // Everything Setup laid down is still there.
    void ExpectNothingRemoved() const
    {
        for (const QString& path : {menu_ + platform::os::kMainLauncherName, menu_ + platform::os::kManualLauncherName,
                                    menu_ + platform::os::kUninstallLauncherName, DesktopLauncher(),
                                    install_ + "vendbase1.db", install_ + "Remover", install_ + "Info.txt"})
            EXPECT_TRUE(Exists(path)) << path.toStdString();
        EXPECT_TRUE(KeyExists());
        EXPECT_TRUE(HandOverFolders().isEmpty());
    }
    // Waits until Remover has deleted the installation and its own folder.
    bool WaitForRemover() const
    {
        return WaitUntil([this] { return !Exists(install_) && HandOverFolders().isEmpty(); });
    }

    QTemporaryDir tempDir_{QDir::tempPath() + QStringLiteral("/vendrana-uninstall-tmp-XXXXXX")};
    QString home_, media_, desktop_, temp_, install_, menu_;
    // TMPDIR as it was before the test (it points into the test's world).
    QByteArray savedTmp_;
    bool tmpWasSet_ = false;
};

} // namespace uninstalltest
