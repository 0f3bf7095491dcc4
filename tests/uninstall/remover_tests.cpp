// Remover and what it relies on: Info.txt as Setup writes it, the test that a
// folder is an installation, and deletion that never follows a link.
#include "uninstall_fixture.h"

#include "platform/os/removal.h"
#include "platform/text/text.h"
#include "tests/support/os/lock_holder.h"
#include "uninstall/removal/remover.h"

#include <QProcess>

#include <sys/stat.h>

using namespace vendrana::uninstall;
using uninstalltest::Exists;
using uninstalltest::UninstallWorld;
using uninstalltest::Write;

namespace {

QStringList Lines(const InfoLines& lines)
{
    return {lines[0], lines[1], lines[2], lines[3]};
}

class RemoverTest : public UninstallWorld {
protected:
    // Runs the built Remover from a fresh hand-over folder whose Info.txt
    // names `folder` in line 2; its exit code.
    int RunRemover(const QString& folder, const QString& workingFolder = QString())
    {
        const QString handOver = platform::os::CreatePrivateFolder(temp_, kHandOverFolderPrefix);
        EXPECT_FALSE(handOver.isEmpty());
        EXPECT_TRUE(QFile::copy(uninstalltest::DistFolder() + "Remover", handOver + "Remover"));
        Write(handOver + "Info.txt", "Vendrana Version 4.2.0\r\n" + folder.toUtf8() + "\r\n\r\n\r\n");
        return RunProgram(handOver + "Remover", workingFolder.isEmpty() ? handOver : workingFolder);
    }
    int RunProgram(const QString& program, const QString& workingFolder)
    {
        QProcess process;
        process.setWorkingDirectory(workingFolder);
        process.start(program, {});
        EXPECT_TRUE(process.waitForStarted(10000));
        EXPECT_TRUE(process.waitForFinished(60000));
        output_ = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // A folder that looks like an installation in every file: Vendrana,
    // Uninstall and an Info.txt naming it.
    static void Dress(const QString& folder)
    {
        QDir().mkpath(folder);
        Write(folder + "Vendrana", "x");
        Write(folder + "Uninstall", "x");
        Write(folder + "Info.txt", "Vendrana Version 4.2.0\r\n" + folder.toUtf8() + "\r\n\r\n\r\n");
    }
    QString output_;
};

} // namespace

TEST(InfoFile, LinesAsSetupAndOtherEditorsWriteThem)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"V\r\n/home/a/Vendrana/\r\n/home/a/Desktop/\r\n/m/Vendrana/\r\n",
         {"V", "/home/a/Vendrana/", "/home/a/Desktop/", "/m/Vendrana/"}},
        {"V\r\n/i/\r\n", {"V", "/i/", "", ""}},                   // two lines
        {"V\n/i/\n\n/m/", {"V", "/i/", "", "/m/"}},               // LF, no end at the last line
        {"V\r/i/\r/d/\r/m/\r", {"V", "/i/", "/d/", "/m/"}},       // lone CR
        {"", {"", "", "", ""}},
        {"V\r\n/home/J\xfcrgen/\r\n", {"V", "/home/Jürgen/", "", ""}}, // Windows-1252
        {"\xEF\xBB\xBFV\r\n/home/\xD0\x9E\xD0\xBB\xD1\x8F/\r\n", {"V", "/home/Оля/", "", ""}}, // UTF-8 after a BOM
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", {"1", "2", "3", "4"}},
        {"V\r\n/i/ \r\n", {"V", "/i/ ", "", ""}},                 // blanks are part of a folder name
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(ParseInfoFile(c.bytes)), c.lines) << c.bytes.toStdString();
}

TEST(InfoFile, PathRules)
{
    const std::pair<const char*, bool> plain[] = {
        {"/", true}, {"/home/a/", true}, {"/home/a", true}, {"", false}, {"home/a/", false},
        {"/home/../etc/", false}, {"/home/./a/", false}, {"/home//a/", false}, {"/home/a/..", false},
    };
    for (const auto& [path, expected] : plain)
        EXPECT_EQ(IsPlainAbsolutePath(path), expected) << path;
    const std::pair<const char*, bool> menu[] = {
        {"/h/.local/share/applications/Vendrana/", true},
        {"/h/.local/share/applications/Vendrana", true},
        {"/h/.local/share/applications/", false},
        {"/h/.local/share/applications/vendrana/", false},
        {"/h/Dokumente/Vendrana/", false},
        {"/h/.local/share/applications/Vendrana/../../", false},
        {"applications/Vendrana/", false},
        {"", false},
    };
    for (const auto& [path, expected] : menu)
        EXPECT_EQ(IsProductMenuFolder(path), expected) << path;
}

TEST_F(RemoverTest, DeletesTheInstallationAndItsOwnFolder)
{
    Install();
    EXPECT_EQ(RunRemover(install_), RemoverDone) << output_.toStdString();
    EXPECT_FALSE(Exists(install_));
    EXPECT_TRUE(HandOverFolders().isEmpty());
    EXPECT_TRUE(QFileInfo(home_).isDir());
}

// A Vendrana that started on the database after Uninstall's last check (a
// second process holding the in-use mark) keeps it: Remover looks again at
// the deletion and leaves the installation as it is.
TEST_F(RemoverTest, LeavesAnInstallationWhoseDatabaseIsInUse)
{
    Install();
    testsupport::LockElsewhere started;
    ASSERT_TRUE(started.Hold(install_ + "vendbase1.db", testsupport::LockMode::InUseMark));
    EXPECT_EQ(RunRemover(install_), RemoverRefused) << output_.toStdString();
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
    EXPECT_TRUE(HandOverFolders().isEmpty());
    started.Release();
}

// Remover refuses every folder that is not a Vendrana installation; what it
// was pointed at keeps every file, and it still tidies its own folder.
TEST_F(RemoverTest, RefusesWhatIsNoInstallation)
{
    Install();
    // A home folder that holds every file of an installation.
    const QString otherHome = root_ + "Benutzer/anna/";
    Dress(otherHome);
    const QString plain = root_ + "Projekte/";
    QDir().mkpath(plain);
    Write(plain + "Info.txt", "V\r\n" + plain.toUtf8() + "\r\n");
    const QString link = root_ + "Verknuepfung";
    ASSERT_TRUE(QFile::link(install_.chopped(1), link));
    const QString moved = root_ + "Kopie/";
    Dress(moved);
    Write(moved + "Info.txt", "V\r\n" + install_.toUtf8() + "\r\n"); // names another folder

    using C = InstallationCheck;
    struct Case {
        QString folder;
        C reason;
        QString keeps;
        QString workingFolder;
        QString home;
    };
    const Case cases[] = {
        {otherHome, C::ProtectedFolder, otherHome + "Vendrana", {}, otherHome},
        {otherHome.chopped(1), C::ProtectedFolder, otherHome + "Uninstall", {}, otherHome},
        {root_ + "Benutzer/", C::ProtectedFolder, otherHome + "Vendrana", {}, otherHome}, // holds the home folder
        {root_, C::ProtectedFolder, install_ + "vendbase1.db"},
        {"/", C::ProtectedFolder, install_ + "vendbase1.db"},
        {plain, C::MissingFiles, plain + "Info.txt"},
        {link, C::Link, install_ + "vendbase1.db"}, // a link to the installation
        {link + "/", C::Link, install_ + "vendbase1.db"},
        {"Vendrana/", C::NotAbsolute, install_ + "vendbase1.db", home_},
        {home_ + "../home/Vendrana/", C::NotAbsolute, install_ + "vendbase1.db"},
        {moved, C::InfoMismatch, moved + "Vendrana"},
        {root_ + "fehlt/", C::Missing, install_ + "vendbase1.db"},
        {"", C::NotAbsolute, install_ + "vendbase1.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        qputenv("HOME", (c.home.isEmpty() ? home_ : c.home).toUtf8());
        EXPECT_EQ(RunRemover(c.folder, c.workingFolder), RemoverRefused) << output_.toStdString();
        qputenv("HOME", home_.toUtf8());
        EXPECT_TRUE(output_.contains("(" + InstallationCheckText(c.reason) + ")")) << output_.toStdString();
        EXPECT_TRUE(Exists(c.keeps));
        EXPECT_TRUE(Exists(install_ + "Info.txt"));
        EXPECT_TRUE(HandOverFolders().isEmpty());
    }
}

// Started in the installation folder itself (a double click there), Remover
// deletes nothing: only the copy in a hand-over folder does.
TEST_F(RemoverTest, StartedInsideTheInstallationDeletesNothing)
{
    Install();
    EXPECT_EQ(RunProgram(install_ + "Remover", install_), RemoverRefused) << output_.toStdString();
    EXPECT_TRUE(output_.contains(InstallationCheckText(InstallationCheck::HoldsRemover))) << output_.toStdString();
    ExpectNothingRemoved();
}

TEST_F(RemoverTest, WithoutInfoFileDeletesNothing)
{
    Install();
    const QString folder = root_ + "lose/";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(uninstalltest::DistFolder() + "Remover", folder + "Remover"));
    EXPECT_EQ(RunProgram(folder + "Remover", folder), RemoverNoInfo);
    ExpectNothingRemoved();
    EXPECT_TRUE(Exists(folder + "Remover")); // not a hand-over folder: left as it is
}

TEST_F(RemoverTest, FollowsNoLinkOutOfTheInstallation)
{
    Install();
    const QString outside = root_ + "Server/";
    QDir().mkpath(outside + "Belege");
    Write(outside + "vendbase1.db", "Daten");
    Write(outside + "Belege/RE1.pdf", "%PDF");
    ASSERT_TRUE(QFile::link(outside.chopped(1), install_ + "Laufwerk"));
    ASSERT_TRUE(QFile::link(outside + "vendbase1.db", install_ + "Anwenderdaten/db-link"));
    QDir().mkpath(install_ + "Anwenderdaten/tief/tiefer");
    ASSERT_TRUE(QFile::link(outside + "Belege", install_ + "Anwenderdaten/tief/tiefer/Belege"));
    ASSERT_TRUE(QFile::link(root_ + "fehlt", install_ + "kaputt")); // a dangling link
    EXPECT_EQ(RunRemover(install_), RemoverDone) << output_.toStdString();
    EXPECT_FALSE(Exists(install_));
    EXPECT_EQ(uninstalltest::Exists(outside + "vendbase1.db"), true);
    EXPECT_TRUE(Exists(outside + "Belege/RE1.pdf"));
}

TEST_F(RemoverTest, RemovalFunctionsLeaveLinkTargetsAlone)
{
    namespace os = platform::os;
    const QString outside = root_ + "aussen/";
    QDir().mkpath(outside + "sub");
    Write(outside + "a.txt", "a");
    Write(outside + "sub/b.txt", "b");

    // A folder that is itself a link is not emptied through it.
    const QString linked = root_ + "verlinkt";
    ASSERT_TRUE(QFile::link(outside.chopped(1), linked));
    EXPECT_FALSE(os::RemoveFolderFiles(linked + "/"));
    EXPECT_FALSE(os::RemoveFolderTree(linked + "/"));
    EXPECT_TRUE(Exists(outside + "a.txt"));
    EXPECT_TRUE(os::IsSymbolicLink(linked));

    // Files and links directly inside go; a subfolder makes it fail.
    const QString menu = root_ + "menu/";
    QDir().mkpath(menu + "Unterordner");
    Write(menu + "x.desktop", "x");
    ASSERT_TRUE(QFile::link(outside + "a.txt", menu + "a.desktop"));
    EXPECT_FALSE(os::RemoveFolderFiles(menu));
    EXPECT_FALSE(Exists(menu + "x.desktop"));
    EXPECT_FALSE(Exists(menu + "a.desktop"));
    EXPECT_TRUE(Exists(menu + "Unterordner"));
    QDir().rmdir(menu + "Unterordner");
    EXPECT_TRUE(os::RemoveFolderFiles(menu));
    EXPECT_FALSE(Exists(menu));

    // A whole tree, with links to a folder and a file outside.
    const QString tree = root_ + "baum/";
    QDir().mkpath(tree + "a/b/c");
    Write(tree + "a/b/c/d.txt", "d");
    Write(tree + ".versteckt", "h");
    ASSERT_TRUE(QFile::link(outside.chopped(1), tree + "a/zu-aussen"));
    ASSERT_TRUE(QFile::link(outside + "sub/b.txt", tree + "a/b/b.txt"));
    EXPECT_TRUE(os::RemoveFolderTree(tree));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(outside + "a.txt"));
    EXPECT_TRUE(Exists(outside + "sub/b.txt"));
    EXPECT_FALSE(os::RemoveFolderTree(root_ + "fehlt/"));
}

TEST_F(RemoverTest, PrivateFolderIsNewAndOnlyTheUsers)
{
    namespace os = platform::os;
    const QString a = os::CreatePrivateFolder(temp_, "Probe-");
    const QString b = os::CreatePrivateFolder(temp_, "Probe-");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(temp_ + "Probe-"));
    EXPECT_TRUE(a.endsWith('/'));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(os::CreatePrivateFolder(root_ + "fehlt/", "Probe-").isEmpty());
    EXPECT_TRUE(os::CreatePrivateFolder(temp_, "../Probe-").isEmpty());
    EXPECT_TRUE(os::CreatePrivateFolder({}, "Probe-").isEmpty());
}
