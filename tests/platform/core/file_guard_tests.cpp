// Files the programs write are replaced, never written through a link; files
// they read are read only when they are small regular files.
#include "platform/kv/keyvalue.h"
#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/launchers.h"
#include "platform/os/registry.h"
#include "platform/os/share_mapping.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

using namespace platform::os;

namespace {

// Each test works under root_ from UserFoldersTest; the fixture adds a mode reader and clears any
// file-system probe a test installed.
class FileGuards : public testsupport::UserFoldersTest {
protected:
    void TearDown() override
    {
        UserFoldersTest::TearDown();
        // Resetting the probe to an empty function after the base teardown keeps one test's fake
        // file-system answer from reaching the next test.
        SetFileSystemProbe({});
    }
    // Uses lstat, so a link reports its own mode, not its target's; the mask keeps the permission
    // bits plus setuid, setgid and sticky (a file at rw-r----- gives 0640), and -1 means the path
    // does not exist.
    static int ModeOf(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }
};

// Each of the five writers finds a link to a victim file at its target; afterwards the victim's
// bytes and mode must be unchanged and the target must be a regular file of its own.
TEST_F(FileGuards, EveryWriterReplacesALinkPlantedAtItsTargetAndLeavesTheLinkedFileAlone)
{
    const QString install = root_ + "install/";
    QDir().mkpath(install);
    // The registry writer's target lies under config/Vendrana, so that folder is made up front.
    QDir().mkpath(root_ + "config/Vendrana");
    // name labels the trace and names the victim, target is where the link is planted, and write
    // runs the real writer against that target.
    struct Writer {
        const char* name;
        QString target;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"DB_Path.txt", install + "DB_Path.txt", [&] { return WriteFileBytes(install + "DB_Path.txt", "/srv/"); }},
        {"Vendrana.conf", install + "Vendrana.conf",
         [&] {
             platform::kv::KeyValueFile file;
             file.Set("ServiceLoginPassword", "x");
             return platform::kv::WriteKeyValueFile(install + "Vendrana.conf", file);
         }},
        {"launcher", install + "Vendrana.desktop",
         [&] { return CreateShortcut(install + "Vendrana.desktop", {install + "Vendrana", {}, "Vendrana", install, {}}); }},
        {"registry.ini", root_ + "config/Vendrana/registry.ini",
         [&] { return WriteRegistryText(RegistryRoot::LocalMachine, "Software\\X", "A", "B"); }},
        {"Netzlaufwerk.txt", install + kShareMappingFileName,
         [&] { return WriteShareMapping(install, {"Z:", "//srv/daten", "/mnt/vendrana/srv/daten/", "anna"}); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // A victim per writer, so one iteration's result cannot hide another's.
        const QString victim = root_ + "victim-" + QString::fromLatin1(w.name);
        ASSERT_TRUE(testsupport::WriteTestFile(victim, "nicht anfassen"));
        // A mode the writers would not pick, so any chmod that went through the link shows up as a
        // change.
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0640), 0);
        // QFile::link does not overwrite an existing entry, so any file already at the target is
        // removed first.
        QFile::remove(w.target);
        ASSERT_TRUE(QFile::link(victim, w.target));

        EXPECT_TRUE(w.write());
        EXPECT_EQ(testsupport::ReadTestFile(victim), "nicht anfassen");
        EXPECT_EQ(ModeOf(victim), 0640);
        const QFileInfo target(w.target);
        // The link itself must be gone, not just followed: a regular file now stands at the target
        // path.
        EXPECT_FALSE(target.isSymLink());
        EXPECT_TRUE(target.isFile());
        // Nothing of the temporary file is left beside it.
        for (const QString& entry : QDir(target.path()).entryList(QDir::Files))
            EXPECT_FALSE(entry.contains(".tmp-")) << entry.toStdString();
    }
}

TEST_F(FileGuards, NewFileTakesItsOwnModeAndAFailedWriteLeavesTheOldFile)
{
    // The umask is pinned to 022 and the old one kept; none of the modes asked for below has group
    // or other write, so each comes out exactly as requested.
    const mode_t old = ::umask(022);
    const QString file = root_ + "credentials";
    ASSERT_TRUE(WriteFileBytes(file, "alt", 0644));
    EXPECT_EQ(ModeOf(file), 0644);
    // Rewriting with a narrower mode applies it, 0644 becoming 0600, and the new contents replace
    // the old.
    ASSERT_TRUE(WriteFileBytes(file, "neu", 0600));
    EXPECT_EQ(ModeOf(file), 0600);
    EXPECT_EQ(testsupport::ReadTestFile(file), "neu");
    ASSERT_TRUE(CreateShortcut(root_ + "a.desktop", {root_ + "x", {}, "X", root_, {}}));
    // A launcher is written executable, 0755 under this umask.
    EXPECT_EQ(ModeOf(root_ + "a.desktop"), 0755);
    ::umask(old);

    QDir().mkpath(root_ + "ordner");
    // Each of these writes must fail: a folder is not overwritten, a missing parent folder is not
    // created, and an empty path is refused.
    EXPECT_FALSE(WriteFileBytes(root_ + "ordner", "x")); // a folder is not replaced
    EXPECT_TRUE(QFileInfo(root_ + "ordner").isDir());
    EXPECT_FALSE(WriteFileBytes(root_ + "fehlt/datei", "x"));
    EXPECT_FALSE(WriteFileBytes(QString(), "x"));
    // Failed writes leave no ".tmp-" file behind in root_.
    EXPECT_EQ(QDir(root_).entryList(QDir::Files).filter(".tmp-"), QStringList());
}

// A stricter mode an administrator gave a file the programs rewrite
// (Vendrana.conf at 0600) stays; a wider one is narrowed to the program's.
TEST_F(FileGuards, ARewriteKeepsAStricterModeAndNeverWidens)
{
    const QString file = root_ + "Vendrana.conf";
    const struct {
        int before;
        // In every case after equals before masked with 0660: 0644 & 0660 = 0640 and 0666 & 0660 =
        // 0660, while 0600 and 0640 stay as they were.
        int after;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0660, 0660}, {0666, 0660}, {0644, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        QFile::remove(file);
        // The file is created first and then chmod sets the exact starting mode, whatever the
        // umask took off at creation.
        ASSERT_TRUE(WriteFileBytes(file, "alt", 0666 & c.before));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(c.before)), 0);
        // No mode is passed on the rewrite, so the writer's default meets the existing mode.
        ASSERT_TRUE(WriteFileBytes(file, "neu"));
        EXPECT_EQ(ModeOf(file), c.after);
        EXPECT_EQ(testsupport::ReadTestFile(file), "neu");
    }
}

// A folder the programs create gets the owner's rights and the group's of
// its parent: 0770 in a shop's share open to the group, 0700 in a user's
// own folder (~/.config, the launchers' folder), whatever the umask.
TEST_F(FileGuards, ACreatedFolderGivesTheGroupWhatItsParentGives)
{
    // With umask 0 nothing is taken off at creation, so the modes seen come from the code alone.
    const mode_t old = ::umask(0);
    const struct {
        int parent;
        int created;
    } cases[] = {{0700, 0700}, {0750, 0750}, {0770, 0770}, {0755, 0750}, {0777, 0770}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        // The parent's octal mode is part of its name, e.g. "oben755/", so every case starts from
        // a fresh folder.
        const QString parent = root_ + "oben" + QString::number(c.parent, 8) + "/";
        ASSERT_TRUE(QDir().mkpath(parent));
        ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), static_cast<mode_t>(c.parent)), 0);
        ASSERT_TRUE(CreateFolderPath(parent + "a/b"));
        EXPECT_EQ(ModeOf(parent + "a"), c.created);
        // The inner folder's parent is the just-created one, whose group bits match the outer
        // parent's, so both levels end with the same mode.
        EXPECT_EQ(ModeOf(parent + "a/b"), c.created);
    }
    ::umask(old);
}

TEST_F(FileGuards, SetExecutableRefusesALink)
{
    const QString victim = root_ + "victim";
    testsupport::WriteTestFile(victim, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(victim, root_ + "link"));
    // Refusing the link keeps the victim at its 0600; a followed link would have made it
    // executable.
    EXPECT_FALSE(SetExecutable(root_ + "link"));
    EXPECT_EQ(ModeOf(victim), 0600);
}

// A FIFO with no writer would block a plain open or read, so every read is timed and must return
// within five seconds.
TEST_F(FileGuards, ReadsOnlySmallRegularFilesAndNeverWaitsOnAFifo)
{
    testsupport::WriteTestFile(root_ + "klein", "Z:/Vendrana/");
    testsupport::WriteTestFile(root_ + "leer", "");
    // Exactly kSmallFileLimit bytes is still accepted; one byte more is refused.
    testsupport::WriteTestFile(root_ + "genau", QByteArray(kSmallFileLimit, 'a'));
    testsupport::WriteTestFile(root_ + "gross", QByteArray(kSmallFileLimit + 1, 'a'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root_ + "fifo").constData(), 0600), 0);
    QDir().mkpath(root_ + "ordner");
    // A link to "klein" is read through and yields its 12 bytes, unlike the writers, which replace
    // a link.
    QFile::link(root_ + "klein", root_ + "verweis");
    struct Case {
        const char* name;
        std::optional<qsizetype> size; // nullopt: refused
    };
    const Case cases[] = {
        {"klein", 12},          {"leer", 0},        {"genau", kSmallFileLimit}, {"gross", std::nullopt},
        {"fifo", std::nullopt}, {"ordner", std::nullopt}, {"fehlt", std::nullopt}, {"verweis", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const auto bytes = ReadFileBytes(root_ + QString::fromLatin1(c.name));
        EXPECT_LT(timer.elapsed(), 5000);
        // Presence must match before the size is compared, so a refused read never dereferences an
        // empty result.
        ASSERT_EQ(bytes.has_value(), c.size.has_value());
        if (bytes) {
            EXPECT_EQ(bytes->size(), *c.size);
        }
    }
    EXPECT_FALSE(ReadFileBytes("/dev/zero").has_value()); // a device never ends
    // The second argument raises the limit; at kSmallFileLimit + 1 the file refused above is read
    // whole.
    EXPECT_EQ(ReadFileBytes(root_ + "gross", kSmallFileLimit + 1).value_or(QByteArray()).size(), kSmallFileLimit + 1);

    // The settings and language files go through the same guard.
    EXPECT_FALSE(platform::kv::ReadKeyValueFile(root_ + "fifo").has_value());
    // The file holds kSmallFileLimit + 5 bytes (with "a = " and the newline), so the key-value
    // reader refuses the whole file rather than reading part of it.
    testsupport::WriteTestFile(root_ + "gross.lng", "a = " + QByteArray(kSmallFileLimit, 'b') + "\n");
    EXPECT_FALSE(platform::kv::ReadKeyValueFile(root_ + "gross.lng").has_value());
}

TEST_F(FileGuards, NearestExistingFolder)
{
    QDir().mkpath(root_ + "a/b");
    struct Case {
        QString in, out;
    };
    // An existing folder comes back with a trailing slash; a missing path climbs to its nearest
    // existing ancestor; "/" stays "/"; an empty path or a relative path that does not exist gives
    // an empty string.
    const Case cases[] = {
        {root_ + "a/b/", root_ + "a/b/"},
        {root_ + "a/b", root_ + "a/b/"},
        {root_ + "a/b/Vendrana/", root_ + "a/b/"},
        {root_ + "x/y/z/", root_},
        {"/", "/"},
        {"", ""},
        {"relativ/fehlt/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestExistingFolder(c.in), c.out) << c.in.toStdString();
}

TEST_F(FileGuards, FileSystemProbeTellsFuseAndNetworkFromLocal)
{
    EXPECT_TRUE(FileSystemTypeOf(root_).has_value()); // the real statfs
    EXPECT_FALSE(IsOnFuseFileSystem(root_));
    // An empty path yields no type at all.
    EXPECT_FALSE(FileSystemTypeOf("").has_value());

    // asked records the path the probe was given; type is captured by reference, so changing it in
    // the loop changes the probe's answer.
    QString asked;
    unsigned long type = kFuseSuperMagic;
    SetFileSystemProbe([&](const QString& path) -> std::optional<unsigned long> {
        asked = path;
        return type;
    });
    // A file that does not exist yet is asked for at its nearest folder.
    EXPECT_TRUE(IsOnFuseFileSystem(root_ + "neu/vendbase1.db"));
    EXPECT_EQ(asked, root_);
    struct Case {
        unsigned long type;
        bool fuse, network;
    };
    // Only the FUSE constant counts as FUSE, the three network constants count as network, and a
    // type matching none of the named constants counts as neither.
    const Case cases[] = {{kFuseSuperMagic, true, false}, {kCifsSuperMagic, false, true}, {kSmb2SuperMagic, false, true},
                          {kNfsSuperMagic, false, true},  {0xEF53, false, false}};
    for (const Case& c : cases) {
        type = c.type;
        EXPECT_EQ(IsOnFuseFileSystem(root_), c.fuse) << std::hex << c.type;
        EXPECT_EQ(IsOnNetworkFileSystem(root_), c.network) << std::hex << c.type;
    }
}

} // namespace
