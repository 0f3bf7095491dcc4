// Mounting a server's share with the kernel's CIFS client (through a fake
// mount.cifs), the remembered mapping and the data-folder check.
#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/network.h"
#include "platform/os/share_mapping.h"
#include "tests/support/os/fake_mount_program.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace platform::os;

namespace {

// ShareAddress turns every accepted spelling into the //server/share form and gives an empty
// string for anything else: a path deeper than the share, a bare server, blank input, a
// parent-folder name, a colon or comma in the share name, or a doubled separator.
TEST(ShareNames, AddressesOfTheAcceptedSpellings)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\\\\Server\\Freigabe", "//Server/Freigabe"},
        {"//Server/Freigabe/", "//Server/Freigabe"},
        {"smb://Server/Freigabe", "//Server/Freigabe"},
        {"\\\\Server\\Meine Daten", "//Server/Meine Daten"},
        {"\\\\Server\\Freigabe\\Vendrana", ""}, // a folder inside the share is not mounted alone
        {"\\\\Server", ""},
        {"", ""},
        {"   ", ""},
        {"\\\\Server\\..", ""},
        {"\\\\Server\\Frei:gabe", ""},
        {"\\\\Server\\Frei,gabe", ""}, // would end the mount option
        {"\\\\Server\\\\Freigabe", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// CredentialsFileText writes one key=value entry per line; a domain given before a backslash in
// the user name gets its own domain line, and line-break characters are dropped from user and
// password.
TEST(ShareNames, CredentialsFileHoldsUserPasswordAndDomainOnTheirOwnLines)
{
    EXPECT_EQ(CredentialsFileText({"\\\\S\\F", "anna", "geheim 1"}), QByteArray("username=anna\npassword=geheim 1\n"));
    EXPECT_EQ(CredentialsFileText({"\\\\S\\F", "BUERO\\anna", "gä"}),
              QByteArray("username=anna\npassword=g\xc3\xa4\ndomain=BUERO\n"));
    // A line break cannot smuggle in a further entry.
    EXPECT_EQ(CredentialsFileText({"\\\\S\\F", "a\nb", "p\r\nusername=x"}),
              QByteArray("username=ab\npassword=pusername=x\n"));
    // No user: the logged-on user's name.
    EXPECT_TRUE(CredentialsFileText({"\\\\S\\F", "", ""}).startsWith("username="));
    // With an empty user the username line is filled in, so the text differs from one with both
    // fields empty.
    EXPECT_NE(CredentialsFileText({"\\\\S\\F", "", ""}), QByteArray("username=\npassword=\n"));
}

// Each test gets a fake mount.cifs under root_, which fails with the given message when told to
// refuse mounts.
class ShareMounting : public testsupport::UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // Without the base fixture's folders there is nowhere to put the fake, so setup stops
        // after a fatal failure.
        if (HasFatalFailure())
            return;
        cifs_ = std::make_unique<testsupport::FakeCifsMount>(root_, "mount error(13): Permission denied");
    }
    void TearDown() override
    {
        cifs_.reset();
        UserFoldersTest::TearDown();
        // Clears a probe set by a test, so later tests see the real file systems.
        SetFileSystemProbe({});
    }
    std::unique_ptr<testsupport::FakeCifsMount> cifs_;
};

TEST_F(ShareMounting, MountsWithACredentialsFileThatIsGoneAfterwards)
{
    const ShareMountResult r = MountShare({"\\\\server\\freigabe", "anna", "s3cret pass"});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The mount point is the server and share name under the fake's mount root, with a trailing
    // slash.
    EXPECT_EQ(r.localPath, cifs_->mountRoot() + "server/freigabe/");
    EXPECT_TRUE(QFileInfo(r.localPath).isDir());
    EXPECT_EQ(cifs_->Credentials(), QByteArray("username=anna\npassword=s3cret pass\n"));
    // The fake records the credentials file and its mode while the mount runs; 600 lets only the
    // owner read and write it.
    EXPECT_EQ(cifs_->CredentialsMode(), "600");
    // The file and its private folder are deleted right after the mount.
    const QString credentials = cifs_->CredentialsPath();
    ASSERT_FALSE(credentials.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(credentials));
    EXPECT_FALSE(QFileInfo::exists(FolderOfPath(credentials)));
    // Arguments are the source, the mount point without its trailing slash, then -o with the
    // credentials file first; the password stays in that file and never appears on the command
    // line.
    const QByteArray args = cifs_->Arguments();
    EXPECT_TRUE(args.startsWith("//server/freigabe " + (cifs_->mountRoot() + "server/freigabe").toUtf8()
                                + " -o credentials="))
        << args.toStdString();
    EXPECT_TRUE(args.contains(",uid=")) << args.toStdString();
    EXPECT_FALSE(args.contains("s3cret"));
    EXPECT_FALSE(args.contains("password"));
    EXPECT_EQ(KernelMountOf("\\\\SERVER\\Freigabe"), r.localPath); // names without letter case
}

TEST_F(ShareMounting, AShareMountedAlreadyIsTakenWithoutMountingAgain)
{
    // A cifs line in the mount table for the same share counts as mounted, so MountShare returns
    // that mount point without starting the tool, even with no user or password.
    QDir().mkpath(root_ + "fstab-mount");
    cifs_->AddMountTableLine("//server/freigabe " + (root_ + "fstab-mount").toUtf8() + " cifs rw 0 0");
    const ShareMountResult r = MountShare({"\\\\server\\freigabe", "", ""});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.localPath, root_ + "fstab-mount/");
    EXPECT_TRUE(cifs_->NeverCalled());
}

TEST_F(ShareMounting, AFuseMountOfTheShareDoesNotCount)
{
    // A FUSE mount and a cifs mount of another server at the same folder are both ignored, so the
    // share is mounted through the tool.
    QDir().mkpath(root_ + "gvfs");
    cifs_->AddMountTableLine("gvfsd-fuse " + (root_ + "gvfs").toUtf8() + " fuse.gvfsd-fuse rw 0 0");
    cifs_->AddMountTableLine("//other/freigabe " + (root_ + "gvfs").toUtf8() + " cifs rw 0 0");
    EXPECT_EQ(KernelMountOf("\\\\server\\freigabe"), QString());
    const ShareMountResult r = MountShare({"\\\\server\\freigabe", "anna", "x"});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(cifs_->NeverCalled());
}

TEST_F(ShareMounting, FailuresSayWhatWentWrongAndNeverStartTheToolNeedlessly)
{
    // Empty and invalid paths are refused before the tool runs, each with its own message.
    ShareMountResult r = MountShare({"", "anna", "x"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Kein Netzwerkpfad angegeben (Beispiel: \\\\Server\\Freigabe)");
    r = MountShare({"\\\\server", "anna", "x"});
    EXPECT_TRUE(r.error.startsWith("Ungültiger Netzwerkpfad: \\\\server")) << r.error.toStdString();
    EXPECT_TRUE(cifs_->NeverCalled());

    // Without mount rights the result asks for a system mount through needsSystemMount and the
    // tool is not started.
    cifs_->DenyMountRights();
    r = MountShare({"\\\\server\\freigabe", "anna", "x"});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.needsSystemMount);
    EXPECT_TRUE(cifs_->NeverCalled());

    // With rights given and the fake refusing, the tool's own error text is passed on unchanged
    // and needsSystemMount stays false.
    SetMountRightsForTests(true);
    cifs_->RefuseMounts();
    r = MountShare({"\\\\server\\freigabe", "anna", "falsch"});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.needsSystemMount);
    EXPECT_EQ(r.error, "mount error(13): Permission denied");
    EXPECT_FALSE(QFileInfo::exists(cifs_->CredentialsPath())); // gone on failure too
}

TEST_F(ShareMounting, InstructionsGiveAnFstabLineWithACredentialsFileAndNoPassword)
{
    // The instructions cover installing cifs-utils, a credentials file with a placeholder password
    // and the domain split off the user, and an fstab line.
    const QStringList lines = SystemMountInstructions("\\\\srv\\Meine Daten", "BUERO\\anna");
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("sudo apt-get install cifs-utils"));
    EXPECT_TRUE(text.contains("password=<Kennwort>"));
    EXPECT_TRUE(text.contains("domain=BUERO"));
    const QString mountPoint = cifs_->mountRoot() + "srv/Meine Daten";
    QString fstab;
    for (const QString& line : lines)
        if (line.startsWith("//"))
            fstab = line;
    ASSERT_FALSE(fstab.isEmpty()) << text.toStdString();
    // fstab separates its fields by blanks, so a blank inside the source or the mount point is
    // written as \040; the credentials file name joins server and share with a dash and turns the
    // blank into an underscore.
    QString escaped = mountPoint;
    escaped.replace(' ', "\\040");
    EXPECT_TRUE(fstab.startsWith("//srv/Meine\\040Daten " + escaped + " cifs credentials=/etc/vendrana/srv-Meine_Daten.cred,uid="))
        << fstab.toStdString();
    EXPECT_TRUE(fstab.endsWith(",_netdev,nofail 0 0"));
    EXPECT_EQ(fstab.split(' ').size(), 6); // six fields, blanks escaped
    EXPECT_TRUE(text.contains("sudo mount '" + mountPoint + "'"));
    // An empty share yields no instructions at all.
    EXPECT_TRUE(SystemMountInstructions("", "").isEmpty());
}

TEST_F(ShareMounting, MountTableEscapesAreRead)
{
    // ReadMountTable undoes the \040 escape in source and mount point, so KernelMountOf matches
    // the share written with a blank.
    cifs_->AddMountTableLine("//srv/Meine\\040Daten /mnt/a\\040b cifs rw 0 0");
    const QList<MountEntry> entries = ReadMountTable();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last().source, "//srv/Meine Daten");
    EXPECT_EQ(entries.last().mountPoint, "/mnt/a b");
    EXPECT_EQ(entries.last().type, "cifs");
    EXPECT_EQ(KernelMountOf("\\\\srv\\Meine Daten"), "/mnt/a b/");
}

TEST(ShareNames, TheSystemsMountTableIsRead)
{
    // /proc files report a size of 0: the guarded read must still see them.
    const QList<MountEntry> entries = ReadMountTable();
    // Reads the running system's real mount table, which is expected to list the root folder.
    ASSERT_FALSE(entries.isEmpty());
    bool root = false;
    for (const MountEntry& entry : entries)
        root = root || entry.mountPoint == "/";
    EXPECT_TRUE(root);
}

TEST_F(ShareMounting, MappingIsRememberedWithoutThePassword)
{
    const QString install = root_ + "install/";
    QDir().mkpath(install);
    EXPECT_FALSE(ReadShareMapping(install).has_value());
    // The mapping holds drive, share, folder and user, with no field for a password; reading it
    // back gives the share in //server/share form.
    ASSERT_TRUE(WriteShareMapping(install, {"Z:", "\\\\srv\\daten", "/mnt/vendrana/srv/daten/", "anna"}));
    const auto mapping = ReadShareMapping(install);
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(mapping->drive, "Z:");
    EXPECT_EQ(mapping->share, "//srv/daten");
    EXPECT_EQ(mapping->folder, "/mnt/vendrana/srv/daten/");
    EXPECT_EQ(mapping->user, "anna");
    // A mapping without share and folder is refused.
    EXPECT_FALSE(WriteShareMapping(install, {"Z:", "", "", ""}));
}

TEST_F(ShareMounting, DataFolderCheckNamesAMissingShareAndRefusesFuse)
{
    const QString mounted = cifs_->mountRoot() + "srv/daten/";
    QDir().mkpath(mounted);
    const ShareMapping mapping{"Z:", "//srv/daten", mounted, "anna"};
    const QString database = mounted + "vendbase1.db";

    // Not mounted, no database: which share, where, and how to mount it.
    DataFolderCheck check = CheckDataFolder(mounted, database, mapping);
    EXPECT_EQ(check.problem, DataFolderProblem::ShareNotMounted);
    const QString text = check.lines.join('\n');
    EXPECT_TRUE(text.startsWith("Die Netzwerkfreigabe //srv/daten (Laufwerk Z:) ist nicht verbunden.")) << text.toStdString();
    EXPECT_TRUE(text.contains("/etc/fstab"));

    // Mounted again after a reboot: fine.
    cifs_->AddMountTableLine("//srv/daten " + mounted.chopped(1).toUtf8() + " cifs rw 0 0");
    testsupport::WriteTestFile(database, "");
    EXPECT_EQ(CheckDataFolder(mounted, database, mapping).problem, DataFolderProblem::None);

    // Without a mapping a local folder is fine and a FUSE folder is refused.
    EXPECT_EQ(CheckDataFolder(mounted, database, std::nullopt).problem, DataFolderProblem::None);
    // The probe reports the FUSE magic number for every path, so the same local folder now counts
    // as being on FUSE, and the lines name the folder.
    SetFileSystemProbe([](const QString&) -> std::optional<unsigned long> { return kFuseSuperMagic; });
    check = CheckDataFolder(mounted, database, std::nullopt);
    EXPECT_EQ(check.problem, DataFolderProblem::OnFuse);
    EXPECT_TRUE(check.lines.join('\n').contains("FUSE"));
    EXPECT_TRUE(check.lines.contains(mounted));
}

} // namespace
