// Files, launchers, the registry file and share mounting, each against temp
// folders standing in for HOME, XDG_CONFIG_HOME and XDG_DATA_HOME.
#include "platform/os/files.h"
#include "platform/os/launchers.h"
#include "platform/os/network.h"
#include "platform/os/program_end.h"
#include "platform/os/registry.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform::os;

namespace {

// Points the user's folders at a fresh temp folder for the test's duration.
class UserFolders : public testsupport::UserFoldersTest {
protected:
    // Runs after the base class has restored the user folders, and clears any mount program a test
    // set, so it does not carry over into later tests.
    void TearDown() override
    {
        UserFoldersTest::TearDown();
        SetMountProgram({});
    }
    // Test files are read back through the shared test helper.
    static QByteArray Read(const QString& path) { return testsupport::ReadTestFile(path); }
};

} // namespace

// Path helpers work on plain strings. Repeated trailing slashes collapse to one ("/a/b//" gives
// "/a/b/"), and an empty path stays empty rather than becoming "/". FolderOfPath keeps its
// trailing slash and gives "" for a bare name. ParentFolder of the root is the root itself.
TEST(OsPaths, SplitAndJoin)
{
    EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/a/b//"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/"), "/");
    EXPECT_EQ(WithTrailingSlash(""), "");
    EXPECT_EQ(FolderOfPath("/opt/Vendrana/Uninstall"), "/opt/Vendrana/");
    EXPECT_EQ(FolderOfPath("Uninstall"), "");
    EXPECT_EQ(FileNameOfPath("/opt/Vendrana/Uninstall"), "Uninstall");
    EXPECT_EQ(ParentFolder("/opt/Vendrana/"), "/opt/");
    EXPECT_EQ(ParentFolder("/opt"), "/");
    EXPECT_EQ(ParentFolder("/"), "/");
}

// The test root holds home/, config/ and data/. With XDG_CONFIG_HOME and XDG_DATA_HOME unset, the
// folders fall back to .config and .local/share under the home folder.
TEST_F(UserFolders, XdgFoldersFollowTheEnvironment)
{
    EXPECT_EQ(HomeFolder(), root_ + "home/");
    EXPECT_EQ(ConfigHomeFolder(), root_ + "config/");
    EXPECT_EQ(DataHomeFolder(), root_ + "data/");
    EXPECT_EQ(ApplicationsFolder(), root_ + "data/applications/");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ConfigHomeFolder(), root_ + "home/.config/");
    EXPECT_EQ(DataHomeFolder(), root_ + "home/.local/share/");
}

TEST_F(UserFolders, DesktopFolderAsXdgUserDirNamesIt)
{
    // No desktop folder at all: empty.
    EXPECT_EQ(DesktopFolder(), "");
    // Once home/Desktop exists, the default name is found without any setting.
    QDir().mkpath(root_ + "home/Desktop");
    EXPECT_EQ(DesktopFolder(), root_ + "home/Desktop/");
    QDir().mkpath(root_ + "elsewhere");
    // The environment variable can name a folder outside the home folder.
    qputenv("XDG_DESKTOP_DIR", (root_ + "elsewhere").toUtf8());
    EXPECT_EQ(DesktopFolder(), root_ + "elsewhere/");
    // user-dirs.dirs wins over the environment, as xdg-user-dir sources it last.
    QDir().mkpath(root_ + "config");
    QDir().mkpath(root_ + "home/Schreibtisch");
    // $HOME in the file is expanded to the test's home folder.
    Write(root_ + "config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(DesktopFolder(), root_ + "home/Schreibtisch/");
}

TEST_F(UserFolders, CopyReplacesTheDestinationAndKeepsPermissions)
{
    const QString from = root_ + "prog";
    const QString to = root_ + "copy";
    Write(from, "new content");
    // The source is made executable so the check below shows that the copy carries the permission
    // over.
    QFile::setPermissions(from, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The old content is longer than the new, so reading back exactly "new content" shows the
    // destination was truncated, not overwritten in place.
    Write(to, "old content that is longer");
    ASSERT_TRUE(CopyFileTo(from, to));
    EXPECT_EQ(Read(to), "new content");
    EXPECT_TRUE(QFileInfo(to).isExecutable());
    // A failed copy leaves the existing destination untouched.
    EXPECT_FALSE(CopyFileTo(root_ + "missing", to));
    EXPECT_EQ(Read(to), "new content");
    EXPECT_FALSE(CopyFileTo(from, root_ + "no/such/folder/file"));
    // No temporary copy is left behind.
    EXPECT_EQ(FolderEntries(root_).filter("copy.").size(), 0);
}

TEST_F(UserFolders, FoldersAreCreatedOnceAndRemovedWithTheirFiles)
{
    const QString folder = root_ + "menu/";
    // CreateFolder makes one level only. It returns false both when the folder already exists and
    // when its parent is missing; CreateFolderPath makes the missing levels.
    EXPECT_TRUE(CreateFolder(folder));
    EXPECT_FALSE(CreateFolder(folder)); // exists already
    EXPECT_FALSE(CreateFolder(root_ + "a/b/")); // parent missing
    EXPECT_TRUE(CreateFolderPath(root_ + "a/b/"));
    Write(folder + "one.desktop", "x");
    Write(folder + "two.desktop", "y");
    EXPECT_TRUE(FolderHoldsEntry(folder, "one.desktop"));
    // Entry names are matched case-sensitively.
    EXPECT_FALSE(FolderHoldsEntry(folder, "ONE.desktop"));
    // The folder is removed together with the files it holds.
    EXPECT_TRUE(RemoveFolder(folder));
    EXPECT_FALSE(FolderExists(folder));
    // A subfolder keeps the folder in place.
    EXPECT_FALSE(RemoveFolder(root_ + "a/"));
    EXPECT_TRUE(FolderExists(root_ + "a/b/"));
}

TEST_F(UserFolders, LauncherStartsTheProgramInItsFolder)
{
    // The space in the install folder forces the Exec value to be quoted.
    const QString install = root_ + "Mein Vendrana/";
    QDir().mkpath(install);
    Write(install + "Vendrana", "#!/bin/sh\n");
    SetExecutable(install + "Vendrana");
    Write(install + "Vendrana Handbuch.pdf", "%PDF");
    const QString link = root_ + "Vendrana.desktop";
    ASSERT_TRUE(CreateShortcut(link, {install + "Vendrana", {}, "Vendrana", install, install + "Vendlogo.jpg"}));
    const QString text = QString::fromUtf8(Read(link));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nName=Vendrana\n"));
    EXPECT_TRUE(text.contains("\nExec=\"" + install + "Vendrana\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=" + install + "\n"));
    EXPECT_TRUE(text.contains("\nIcon=" + install + "Vendlogo.jpg\n"));
    // The launcher file itself is made executable.
    EXPECT_TRUE(QFileInfo(link).isExecutable());

    // A document is opened through xdg-open; a second run replaces the file.
    ASSERT_TRUE(CreateShortcut(link, {install + "Vendrana Handbuch.pdf", {}, "Vendrana Handbuch", install, {}}));
    const QString doc = QString::fromUtf8(Read(link));
    // A non-program target is run through xdg-open, and an empty icon leaves the Icon line out
    // entirely.
    EXPECT_TRUE(doc.contains("\nExec=xdg-open \"" + install + "Vendrana Handbuch.pdf\"\n")) << doc.toStdString();
    EXPECT_FALSE(doc.contains("Icon="));
    // Writing into a folder that does not exist fails instead of creating it.
    EXPECT_FALSE(CreateShortcut(root_ + "missing/x.desktop", {install + "Vendrana", {}, "V", install, {}}));
}

TEST(OsLaunchers, ExecArgumentsAreQuotedByTheDesktopEntryRules)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Cases: a plain path stays unquoted, and a space forces quotes. Inside quotes, $ and " get a
    // backslash. % is doubled without quotes, and an empty argument becomes "".
    const Case cases[] = {
        {"/opt/Vendrana/Vendrana", "/opt/Vendrana/Vendrana"},
        {"/opt/My Vendrana/Vendrana", "\"/opt/My Vendrana/Vendrana\""},
        {"/opt/a$b", "\"/opt/a\\$b\""},
        {"/opt/a\"b", "\"/opt/a\\\"b\""},
        {"/opt/100%", "/opt/100%%"},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // The Exec value itself escapes the backslashes of the quoting once more.
    const QString text = LauncherText({"/opt/a$b", {}, "X", "/opt/", {}}, true);
    // The quoted form "/opt/a\$b" is escaped again as a desktop-entry string value, so the
    // backslash appears twice in the file.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/a\\\\$b\"\n")) << text.toStdString();
}

TEST_F(UserFolders, RegistryKeysLiveInTheConfigFolder)
{
    const QString key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vendrana";
    // The emulated registry is one ini file under the configuration folder.
    EXPECT_EQ(RegistryFile(), root_ + "config/Vendrana/registry.ini");
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, key, "DisplayName"), "");
    ASSERT_TRUE(WriteRegistryText(RegistryRoot::LocalMachine, key, "DisplayName", "Vendrana"));
    ASSERT_TRUE(WriteRegistryText(RegistryRoot::LocalMachine, key, "DisplayIcon", ""));
    ASSERT_TRUE(WriteRegistryText(RegistryRoot::LocalMachine, key, "UninstallString", "/home/ä b/Vendrana/Uninstall"));
    // A value name with '=' and a value with a backslash, a newline, '=' and brackets must read
    // back unchanged.
    ASSERT_TRUE(WriteRegistryText(RegistryRoot::LocalMachine, "Software\\Other", "Odd=Name", "a\\b\nc=[d]"));
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    // Key paths and value names are matched case-insensitively. The two roots are kept apart.
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "software\\microsoft\\windows\\currentversion\\uninstall\\vendrana"));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, key));
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, key, "uninstallstring"), "/home/ä b/Vendrana/Uninstall");
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "Software\\Other", "Odd=Name"), "a\\b\nc=[d]");
    // Value names come back in the order written, including the value with empty text.
    EXPECT_EQ(RegistryValueNames(RegistryRoot::LocalMachine, key),
              (QStringList{"DisplayName", "DisplayIcon", "UninstallString"}));
    // Rewriting a value keeps its place.
    ASSERT_TRUE(WriteRegistryText(RegistryRoot::LocalMachine, key, "DisplayName", "Vendrana 2"));
    EXPECT_EQ(RegistryValueNames(RegistryRoot::LocalMachine, key).first(), "DisplayName");
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, key, "DisplayName"), "Vendrana 2");

    EXPECT_TRUE(DeleteRegistryKey(RegistryRoot::LocalMachine, key));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    // Deleting a key that no longer exists reports false, and other keys survive the deletion.
    EXPECT_FALSE(DeleteRegistryKey(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "Software\\Other", "Odd=Name"), "a\\b\nc=[d]");
}

TEST_F(UserFolders, RegistryWriteFailsWhenTheFolderCannotBeMade)
{
    // A file where the configuration folder should be.
    Write(root_ + "config", "not a folder");
    // A plain file where the folder should be makes the write fail, and no key appears afterwards.
    EXPECT_FALSE(WriteRegistryText(RegistryRoot::LocalMachine, "Software\\X", "A", "B"));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, "Software\\X"));
}

TEST_F(UserFolders, DriveNamesAreLinksInTheDrivesFolder)
{
    QStringList all;
    // Without any links, every name from C: to Z: is free.
    for (char c = 'C'; c <= 'Z'; ++c)
        all.append(QString(QLatin1Char(c)) + ":");
    EXPECT_EQ(FreeDriveNames(), all);
    const QString target = root_ + "share";
    QDir().mkpath(target);
    Write(target + "/vendbase1.db", "x");
    ASSERT_TRUE(LinkDrive("Z:", target + "/"));
    // A drive is a link named after the drive in the Laufwerke folder under the data folder; the
    // file shows through the link.
    EXPECT_EQ(DriveFolder("Z:"), root_ + "data/Vendrana/Laufwerke/Z:/");
    EXPECT_TRUE(FileExists(DriveFolder("Z:") + "vendbase1.db"));
    // Z: was the last free name and is now taken.
    all.removeLast();
    EXPECT_EQ(FreeDriveNames(), all);
    // Relinking replaces the old link; invalid names are refused.
    ASSERT_TRUE(LinkDrive("Z:", root_));
    EXPECT_FALSE(FileExists(DriveFolder("Z:") + "vendbase1.db"));
    // A name that would leave the drives folder is refused, and so is A:, which lies outside the
    // C: to Z: range.
    EXPECT_FALSE(LinkDrive("../x", target));
    EXPECT_FALSE(LinkDrive("A:", target));
}

TEST_F(UserFolders, LaunchedProgramRunsInItsWorkingFolder)
{
    const QString program = root_ + "prog";
    // The script writes its current folder into a file named relative to that folder, so the file
    // lands where the program was started.
    Write(program, "#!/bin/sh\npwd > started\n");
    SetExecutable(program);
    QDir().mkpath(root_ + "work");
    ASSERT_TRUE(LaunchProgram(program, root_ + "work"));
    // The program runs on its own, so the test polls for up to 300 × 10 ms = 3 s until the line is
    // complete.
    for (int i = 0; i < 300 && !Read(root_ + "work/started").endsWith('\n'); ++i)
        QThread::msleep(10);
    // Compared against the canonical path, so a temp root reached through a symbolic link still
    // matches.
    EXPECT_EQ(Read(root_ + "work/started").trimmed(), QDir(root_ + "work").canonicalPath().toUtf8());
    EXPECT_FALSE(LaunchProgram(root_ + "missing", root_));
}

// Uninstall asks whether the installation's program is running: a process
// running that program file counts, one running another file does not.
TEST_F(UserFolders, RunningProgramIsRecognisedByItsFile)
{
    // A folder where programs may run (the user folders may lie on a
    // mount that forbids it).
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.path() + QStringLiteral("/Vendrana");
    const QString other = folder.path() + QStringLiteral("/Anderes");
    // Both files are copies of the same binary, so telling them apart proves that recognition goes
    // by the program file, not its contents.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), other));
    ASSERT_TRUE(SetExecutable(program));
    EXPECT_FALSE(ProgramIsRunning(program));
    QProcess running;
    // sleep 60 keeps the process alive through the checks.
    running.start(program, {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(ProgramIsRunning(program));
    EXPECT_FALSE(ProgramIsRunning(other));
    running.kill();
    // Waiting until the killed process is reaped keeps it from being counted as running in the
    // last check.
    running.waitForFinished();
    EXPECT_FALSE(ProgramIsRunning(program));
}

// The program's end: what it wrote to buffered output still reaches it, the
// steps registered for the end run (the last registered first), and the
// process ends with the program's code, but no exit handler runs (the
// teardown the end skips).
TEST(ProgramEnd, RunsItsStepsFlushesOutputAndEndsWithTheCodeWithoutExitHandlers)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer the end goes through the exit handlers, so the expected output would not
    // hold.
    GTEST_SKIP() << "built with the address sanitizer, the program ends through its exit handlers";
#else
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // Flushing before fork keeps the parent's buffered output from being written a second time by
    // the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        // Its text must not appear in the output; that shows the exit handlers are skipped.
        std::atexit([] { std::fputs(" and the exit handler", stdout); });
        // With stdout on a pipe, the text stays in the stdio buffer. Seeing it in the output
        // proves EndProgram flushes.
        std::fputs("written", stdout); // a pipe: held in the buffer
        // Clears steps that earlier tests in this process may have registered.
        platform::ClearProgramEndSteps();
        platform::RunAtProgramEnd("first", [] { std::fputs(", the first step", stdout); });
        platform::RunAtProgramEnd("second", [] { std::fputs(", the second step", stdout); });
        // Steps are listed by name, the latest registered first.
        if (platform::ProgramEndSteps() != std::vector<std::string>{"second", "first"})
            std::fputs(", steps out of order", stdout);
        // The child ends here with code 7; the output and status checked below depend on that.
        platform::EndProgram(7);
    }
    ::close(out[1]);
    std::string written;
    char buffer[256];
    // End of file arrives only once every write end is closed. The parent closed its own just
    // before, so the loop ends when the child ends.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit, not a signal, is needed before the exit code can be read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // The steps appear in reverse order of registration after the buffered text, and the exit
    // handler's text is absent.
    EXPECT_EQ(written, "written, the second step, the first step");
#endif
}
