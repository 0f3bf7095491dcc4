/*
 * Builds a throw-away world for Setup tests on top of UserFoldersTest. SetUp lays out home,
 * desktop and a media folder of small executable scripts, text files and one file per button
 * picture, then resets SetupState with no pauses. Options fills InstallOptions the way the wizard
 * does, and Run passes them to RunInstallation while collecting status lines, the last progress
 * step and every message. DbValue reads single values on a separate connection, and TearDown
 * closes the local, server and check connections before the base class tears down.
 */
#pragma once
// A temp world for Setup tests: installation media with stand-in programs,
// and HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and the desktop pointing into it.
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "setup/install_sequence.h"
#include "setup/setup_state.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace setuptest {

class InstallWorld : public testsupport::UserFoldersTest {
protected:
    InstallWorld() : UserFoldersTest(testsupport::InMemoryTempTemplate(QStringLiteral("vendrana-setup"))) {}
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // A fatal failure in the base SetUp stops here, so nothing is built on a failed base
        // world.
        if (HasFatalFailure())
            return;
        home_ = root_ + "home/";
        media_ = root_ + "media/";
        desktop_ = home_ + "Desktop/";
        QDir().mkpath(desktop_);
        MakeMedia();
        setup::ResetSetupState();
        // No pauses, so the sequence's waits between steps take no time in tests.
        setup::SetupState.PauseMilliseconds = 0;
    }
    void TearDown() override
    {
        platform::db::CloseDatabase(setup::schema::kLocalConnection);
        platform::db::CloseDatabase(setup::schema::kServerConnection);
        platform::db::CloseDatabase(kCheckConnection);
        UserFoldersTest::TearDown();
        // Leaves the working directory in the system temp folder, so no later test starts from a
        // folder this one changed to.
        QDir::setCurrent(QDir::tempPath());
    }

    void MakeMedia()
    {
        QDir().mkpath(media_ + "Image");
        for (const QString& program : {QStringLiteral("Vendrana"), QStringLiteral("Uninstall"), QStringLiteral("Remover")}) {
            // Each program is a shell script that exits 0, marked executable so that the installed
            // copies' executable bits can be checked.
            Write(media_ + program, "#!/bin/sh\nexit 0\n");
            platform::os::SetExecutable(media_ + program);
        }
        // CRLF line ends and one byte above 127, so only a byte-for-byte copy matches the
        // installed file.
        Write(media_ + "Lizenzvertrag.txt", "VERTRAGSBEDINGUNGEN\r\nZeile 2 \xe4\r\n");
        Write(media_ + "Vendlogo.jpg", "JPEG");
        Write(media_ + "Vendrana Handbuch.pdf", "%PDF-1.4");
        for (const QString& name : setup::ButtonPictureNames())
            Write(media_ + "Image/" + name, name.toUtf8());
    }

    // Options of a run into `install` as the wizard would pass them.
    setup::InstallOptions Options(const QString& install, setup::ExistingInstallation existing,
                                  setup::InstallMode mode) const
    {
        setup::InstallOptions o;
        o.sourceFolder = media_;
        o.installFolder = install;
        o.parentFolder = platform::os::ParentFolder(install);
        o.existing = existing;
        o.mode = mode;
        // The first user: name, password with a space in it, and short name.
        o.firstUser = {"Anna", "Pass wort", "AN"};
        o.desktopFolder = platform::os::DesktopFolder();
        o.startMenuFolder = platform::os::ApplicationsFolder();
        return o;
    }

    // Runs the sequence, recording status lines and messages.
    setup::InstallResult Run(const setup::InstallOptions& o)
    {
        setup::InstallCallbacks cb;
        // Phase lines share this handler, so they land in statuses_ too and order checks see them.
        cb.report.status = [this](const QString& t) { statuses_.append(t); };
        // As the wizard: what runs stands in the status line.
        cb.report.phase = cb.report.status;
        // Only the last step is kept; the total is ignored.
        cb.report.progress = [this](int step, int) { lastStep_ = step; };
        // Every message is answered OK and kept as "title|text", the form the tests compare
        // against.
        cb.report.message = [this](const QString& text, const QString& title, setup::schema::MessageKind) {
            messages_.append(title + "|" + text);
            return setup::schema::kReplyOk;
        };
        return setup::RunInstallation(o, cb);
    }

    // A missing file reads as "<missing>", so a failed comparison shows a readable value.
    static QByteArray Read(const QString& path) { return testsupport::ReadTestFile(path, "<missing>"); }

    // A value from a database file, read on a connection of the test's own.
    QString DbValue(const QString& file, const QString& sql, const QStringList& params = {})
    {
        // Opened and closed on each call, so no connection stays on the file between runs;
        // "<cannot open>" marks a failed open.
        if (!platform::db::OpenDatabase(kCheckConnection, file))
            return "<cannot open>";
        const QString v = platform::db::QueryValue(kCheckConnection, sql, params);
        platform::db::CloseDatabase(kCheckConnection);
        return v;
    }

    static constexpr int kCheckConnection = 7;

    QString home_, media_, desktop_;
    QStringList statuses_;
    QStringList messages_;
    int lastStep_ = 0;
};

} // namespace setuptest
