// The client page: an existing share (variant 1) and a share that Setup
// mounts with the kernel's CIFS client, here a stand-in mount.cifs (variant 2).
#include "install_fixture.h"

#include "platform/os/file_systems.h"
#include "platform/os/share_mapping.h"
#include "platform/ui/ui.h"
#include "setup/client_page.h"
#include "setup/wizard_pages.h"
#include "platform/os/text_files.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/fake_mount_program.h"
#include "tests/support/os/read_only_folder.h"
#include "tests/support/ui/scenario.h"

#include <memory>

using namespace setup;
using platform::ui::ReplyOK;
using setuptest::InstallWorld;

namespace {

// Variant one's "Weiter >" (46) with `folder` chosen in the folder dialog
// and the `messages` that follow confirmed.
void NextWithFolder(const QString& folder, int messages = 1)
{
    // Queues the answers before the click, so the folder dialog the click opens gets `folder`
    // first and each message box after it gets one OK reply in turn. The cancelled-dialog test
    // passes an empty `folder`.
    scenario::AnswerFolder(folder);
    for (int i = 0; i < messages; ++i)
        scenario::Answer(ReplyOK);
    scenario::Click(46);
}

// Adds a server folder holding a current database and a CIFS mount tool rooted at root_/cifs/ that
// reports the given error text when it refuses a mount. share_ is the folder under the tool's
// mount root where //srv/vendrana is expected once mounted.
class ClientPage : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        server_ = root_ + "server/";
        QDir().mkpath(server_);
        {
            // The server's database as its Setup of this version made it.
            const testsupport::FreshDatabase current(kCheckConnection);
            // Only the bytes outlive this block. The copy written to server_ below is the database
            // the page finds, and the same bytes are reused later to fill a mounted share.
            currentDatabase_ = Read(current.file());
        }
        Write(server_ + "vendbase1.db", currentDatabase_);
        cifs_ = std::make_unique<testsupport::FakeCifsMount>(root_ + "cifs/",
                                                             QStringLiteral("mount error(13): Permission denied"));
        // The tests write into this folder to stand for the server's share seen through the mount,
        // and compare it with the recorded MountFolder.
        share_ = cifs_->mountRoot() + "srv/vendrana/";
    }
    void TearDown() override
    {
        cifs_.reset();
        // An empty probe undoes the FUSE probe one test installs, so no later test inherits it.
        platform::os::SetFileSystemProbe({});
        InstallWorld::TearDown();
    }
    QString server_, share_;
    QByteArray currentDatabase_;
    std::unique_ptr<testsupport::FakeCifsMount> cifs_;
};

} // namespace

TEST_F(ClientPage, StartsWithVariantOneAndTheLastFreeDrive)
{
    scenario::Scenario s;
    // The WhenWaiting blocks run one after another in the order given while RunClientSetupPage
    // below drives the page.
    scenario::WhenWaiting([] {
        EXPECT_EQ(platform::ui::WindowTitle(ClientSetupPage), "Vendrana Client-Setup");
        EXPECT_EQ(platform::ui::WindowWidth(ClientSetupPage), 300);
        EXPECT_EQ(platform::ui::WindowHeight(ClientSetupPage), 600);
        EXPECT_EQ(scenario::State(47), 1);
        EXPECT_EQ(scenario::Focused(), 46);
        // Twenty-four entries: the letters C to Z, that is the 26 letters without A and B.
        EXPECT_EQ(platform::ui::ComboEntryCount(41), 24); // C: to Z:
        EXPECT_EQ(platform::ui::ComboEntryText(41, 0), "C:");
        // The selection starts on the last entry, Z:, the last free drive in this world.
        EXPECT_EQ(scenario::Text(41), "Z:");
        for (int c : {41, 37, 43, 45, 39})
            EXPECT_FALSE(scenario::Enabled(c)) << c;
        EXPECT_TRUE(scenario::Enabled(46));
        // A screenshot is taken only when the environment names a folder for it; otherwise this
        // step is skipped.
        const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            scenario::Screenshot(ClientSetupPage, dir + "/6-client.png");
        // After 48 the controls 41, 37, 43, 45 and 39 become enabled and 46 disabled, as the next
        // block checks.
        scenario::Click(48);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(scenario::Enabled(46));
        for (int c : {41, 37, 43, 45, 39})
            EXPECT_TRUE(scenario::Enabled(c)) << c;
        scenario::Click(47);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(scenario::Enabled(46));
        // After 47, 46 is enabled again and 39 is off, while the page still stays open.
        EXPECT_FALSE(scenario::Enabled(39));
        scenario::Click(38);
    });
    RunClientSetupPage();
    // Leaving through 38 decides nothing: the mode stays undecided and the window is gone.
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
    EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
}

TEST_F(ClientPage, VariantOneNeedsTheDatabaseInTheChosenFolder)
{
    scenario::Scenario s;
    // The first try points at root_, which holds no database file, so the page shows its message
    // and stays open.
    scenario::WhenWaiting([this] { NextWithFolder(root_); });
    scenario::WhenWaiting([this] {
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_EQ(scenario::LastMessage().title, "Client-Installation");
        EXPECT_EQ(scenario::LastMessage().text, "Keine Vendrana-Datenbank in " + root_ + " gefunden!");
        // The second try picks server_, where the fixture wrote the database, and the page accepts
        // it and records it as the server folder.
        NextWithFolder(server_);
    });
    RunClientSetupPage();
    EXPECT_EQ(scenario::LastMessage().text, "Verbindung zu Server wurde erfolgreich hergestellt!");
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.ServerFolder, server_);
    // The first recorded dialog is the folder dialog of the first try; it carries a title and an
    // empty text.
    const auto& folderDialog = scenario::Dialogs().front();
    EXPECT_EQ(folderDialog.title, "Netzwerkpfad festlegen");
    EXPECT_EQ(folderDialog.text, "");
}

TEST_F(ClientPage, VariantOneCancelledDialogStaysOnThePage)
{
    scenario::Scenario s;
    // An empty folder is checked like any other, so the message shows the empty path between two
    // spaces.
    scenario::WhenWaiting([] { NextWithFolder(""); });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text, "Keine Vendrana-Datenbank in  gefunden!");
        // Closing the window's box leaves the page without a choice, so the mode stays undecided.
        scenario::CloseBox(ClientSetupPage);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}

TEST_F(ClientPage, VariantOneRefusesAFolderOnFuse)
{
    // A share the desktop mounted through gvfs: its locks stay on this machine.
    platform::os::SetFileSystemProbe(
        [](const QString&) -> std::optional<unsigned long> { return platform::os::kFuseSuperMagic; });
    // The probe answers FUSE for every path, so even server_, which holds the database, is
    // refused.
    scenario::Scenario s;
    scenario::WhenWaiting([this] { NextWithFolder(server_); });
    scenario::WhenWaiting([this] {
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_EQ(scenario::LastMessage().title, "Client-Installation");
        EXPECT_TRUE(scenario::LastMessage().text.startsWith("Die Datenbank liegt auf einem FUSE-Dateisystem"));
        EXPECT_TRUE(scenario::LastMessage().text.contains(server_));
        // While the refusal is shown the mode is not yet client; the page waits for another try.
        EXPECT_NE(SetupState.Mode, InstallMode::ModeClient);
        scenario::CloseBox(ClientSetupPage);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}

// A share this workstation reaches only for reading would let every save of
// the new client fail: the page says why and stays, and once the share is
// writable (or another folder is chosen) the connection is made.
TEST_F(ClientPage, VariantOneRefusesAShareThatCannotBeWritten)
{
    // While readOnly lives, server_ cannot be written. Its WriteFailure gives the error text the
    // page must quote in the expected message built next.
    auto readOnly = std::make_unique<testsupport::ReadOnlyFolder>(server_);
    const QString told = "In den Ordner " + server_ + " kann nicht geschrieben werden: "
                         + platform::os::FileWriteFailureText(readOnly->WriteFailure())
                         + "\n\rVendrana braucht Schreibzugriff auf den freigegebenen Ordner. Bitte geben Sie ihn "
                           "mit Schreibzugriff frei oder wählen Sie einen anderen Ordner.";
    scenario::Scenario s;
    scenario::WhenWaiting([this] { NextWithFolder(server_); });
    scenario::WhenWaiting([&] {
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        // Exactly one message so far: the refusal, confirmed by the reply NextWithFolder queued.
        EXPECT_EQ(scenario::MessageTexts(), QStringList{told});
        EXPECT_EQ(scenario::LastMessage().title, "Client-Installation");
        EXPECT_NE(SetupState.Mode, InstallMode::ModeClient);
        readOnly.reset(); // the share given again with write access
        NextWithFolder(server_);
    });
    RunClientSetupPage();
    EXPECT_EQ(scenario::LastMessage().text, "Verbindung zu Server wurde erfolgreich hergestellt!");
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.ServerFolder, server_);
    // Hidden entries are listed too, so a dot-named probe file left behind would also fail this
    // check.
    EXPECT_EQ(QDir(server_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"vendbase1.db"})
        << "the write probe leaves nothing behind";
}

TEST_F(ClientPage, VariantTwoMountsWithACredentialsFileAndChecksForTheDatabase)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        // The path is typed with backslashes; the checks at the end expect the tool to receive it
        // with forward slashes.
        scenario::Type(37, "\\\\srv\\vendrana");
        scenario::Type(43, "anna");
        scenario::Type(45, "geheim 1");
        scenario::Answer(ReplyOK); // connected
        scenario::Answer(ReplyOK); // but no database there
        scenario::Click(39);
    });
    scenario::WhenWaiting([this] {
        // After mounting, the page looks for the database in the drive folder of Z: under the data
        // folder, not in share_ itself.
        const QString drive = root_ + "data/Vendrana/Laufwerke/Z:/";
        EXPECT_EQ(scenario::MessageTexts(),
                  (QStringList{"Netzwerkverbindung erfolgreich hergestellt",
                               "Keine Vendrana-Datenbank in " + drive + " gefunden!"}));
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_NE(SetupState.Mode, InstallMode::ModeClient);
        // Only now is the database put on the mounted share, so the second click on 39 finds it
        // without mounting again.
        Write(share_ + "vendbase1.db", currentDatabase_);
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.MappedDrive, "Z:");
    // The recorded server folder is the drive folder of Z:, the same folder the second message
    // named.
    EXPECT_EQ(SetupState.ServerFolder, root_ + "data/Vendrana/Laufwerke/Z:/");
    EXPECT_TRUE(QFileInfo::exists(SetupState.ServerFolder + "vendbase1.db"));
    EXPECT_EQ(SetupState.QuitFlag, 0);
    // The password went through the credentials file only.
    EXPECT_EQ(cifs_->Credentials(), "username=anna\npassword=geheim 1\n");
    // The password text appears in no argument line the tool received.
    EXPECT_FALSE(cifs_->Arguments().contains("geheim"));
    EXPECT_TRUE(cifs_->Arguments().startsWith("//srv/vendrana "));
    EXPECT_EQ(SetupState.MappedShare, "//srv/vendrana");
    EXPECT_EQ(SetupState.MountFolder, share_);
    EXPECT_EQ(SetupState.ShareUser, "anna");
    // Mounted once; the second "Weiter >" took the mounted share.
    EXPECT_EQ(cifs_->Arguments().count('\n'), 1);
}

TEST_F(ClientPage, VariantTwoFailureShowsTheToolsErrorAndEndsSetup)
{
    // Every mount attempt now fails with the error text the fixture gave the tool.
    cifs_->RefuseMounts();
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        scenario::Type(37, "\\\\srv\\vendrana");
        // Two replies for the two messages: the failed connection and the end of Setup.
        scenario::Answer(ReplyOK);
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    EXPECT_EQ(scenario::MessageTexts(),
              (QStringList{"Netzwerkverbindung fehlgeschlagen\n\rERROR: mount error(13): Permission denied",
                           "Setup konnte keine Verbindung zum Server herstellen!\n\rSetup wird abgebrochen"}));
    EXPECT_EQ(scenario::LastMessage().title, "Netzwerkverbindung");
    // QuitFlag 1 and a closed window: a failed mount ends Setup instead of leaving the page open
    // for another try.
    EXPECT_EQ(SetupState.QuitFlag, 1);
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
    EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
}

TEST_F(ClientPage, VariantTwoWithAnEmptySharePathFails)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        // Nothing is typed, so the share path is empty; the two replies confirm the failure
        // message and the end of Setup.
        scenario::Answer(ReplyOK);
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    ASSERT_EQ(scenario::MessageTexts().size(), 2);
    // It says what is missing, not an error code or an empty path.
    EXPECT_EQ(scenario::MessageTexts()[0], "Netzwerkverbindung fehlgeschlagen\n\rERROR: Kein Netzwerkpfad angegeben "
                                           "(Beispiel: \\\\Server\\Freigabe)");
    EXPECT_EQ(SetupState.QuitFlag, 1);
    // The empty path is refused before the mount tool is ever started.
    EXPECT_TRUE(cifs_->NeverCalled());
}

TEST_F(ClientPage, VariantTwoWithoutMountRightsSaysHowTheSystemMountsTheShare)
{
    // The tool denies this user mount rights, so the page explains how the system can mount the
    // share instead of calling the tool.
    cifs_->DenyMountRights();
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        scenario::Type(37, "\\\\srv\\vendrana");
        scenario::Type(43, "anna");
        scenario::Type(45, "geheim");
        scenario::Answer(ReplyOK); // the instructions
        const QString dir = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!dir.isEmpty())
            scenario::Screenshot(ClientSetupPage, dir + "/6-client-variant2.png");
        scenario::Click(39);
    });
    scenario::WhenWaiting([this] {
        // Setup goes on: the page stays for another try once the share is mounted.
        EXPECT_EQ(SetupState.QuitFlag, 0);
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_TRUE(cifs_->NeverCalled());
        const QString text = scenario::LastMessage().text;
        EXPECT_EQ(scenario::LastMessage().title, "Netzwerkverbindung");
        EXPECT_TRUE(text.contains("/etc/fstab")) << text.toStdString();
        // The credentials file named in the instructions is built from the server and share names,
        // srv and vendrana.
        EXPECT_TRUE(text.contains("credentials=/etc/vendrana/srv-vendrana.cred")) << text.toStdString();
        // The typed password is not shown in the instructions; only the credentials file path is.
        EXPECT_FALSE(text.contains("geheim"));
        // The administrator mounts it as told.
        QDir().mkpath(share_);
        Write(share_ + "vendbase1.db", currentDatabase_);
        // chopped(1) drops share_'s trailing slash, because a mount table line names the mount
        // point without one. The page then finds the share in the table and uses it.
        cifs_->AddMountTableLine("//srv/vendrana " + share_.chopped(1).toUtf8() + " cifs rw 0 0");
        scenario::Answer(ReplyOK); // connected
        scenario::Click(39);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.MountFolder, share_);
    // The tool stays uncalled even after the share has been taken from the mount table.
    EXPECT_TRUE(cifs_->NeverCalled());
}

TEST_F(ClientPage, ClientInstallationThroughTheWizardWritesTheServerFolder)
{
    scenario::Scenario s(20000);
    scenario::WhenWaiting([] { scenario::Click(2); });
    scenario::WhenWaiting([] { scenario::Click(14); });
    scenario::WhenWaiting([] { scenario::Click(21); });
    scenario::WhenWaiting([] {
        scenario::Click(28);
        scenario::Click(32);
    });
    // Two confirmations: the connection message of the client page and the final installation
    // message.
    scenario::WhenWaiting([this] { NextWithFolder(server_, 2); }); // connected, installed
    // SetupMain runs the whole wizard from the media folder, with the blocks above answering the
    // pages that come before the client page.
    SetupMain(media_);
    const QString install = home_ + "Vendrana/";
    EXPECT_EQ(scenario::LastMessage().text, "Vendrana wurde erfolgreich installiert");
    // The client's DB_Path.txt names the server folder, and no database is made beside the client.
    EXPECT_EQ(Read(install + "DB_Path.txt"), server_.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(install + "vendbase1.db"));
    // The server's database is still byte for byte what the fixture wrote.
    EXPECT_EQ(Read(server_ + "vendbase1.db"), currentDatabase_);
}

TEST_F(ClientPage, MountedShareIsRememberedBesideThePathFile)
{
    scenario::Scenario s(20000);
    scenario::WhenWaiting([] { scenario::Click(2); });
    scenario::WhenWaiting([] { scenario::Click(14); });
    scenario::WhenWaiting([] { scenario::Click(21); });
    scenario::WhenWaiting([] {
        scenario::Click(28);
        scenario::Click(32);
    });
    // This time the click is sent to the client page's window by name.
    scenario::WhenWaiting([] { scenario::Click(48, ClientSetupPage); });
    scenario::WhenWaiting([this] {
        // The server's share already holds the database.
        QDir().mkpath(share_);
        Write(share_ + "vendbase1.db", currentDatabase_);
        scenario::Type(37, "\\\\srv\\vendrana");
        scenario::Type(43, "anna");
        scenario::Type(45, "geheim");
        scenario::Answer(ReplyOK); // connected
        scenario::Answer(ReplyOK); // installed
        scenario::Click(39);
    });
    // SetupMain returns 0 after this completed run.
    EXPECT_EQ(SetupMain(media_), 0);
    const QString install = home_ + "Vendrana/";
    EXPECT_EQ(scenario::LastMessage().text, "Vendrana wurde erfolgreich installiert");
    // DB_Path.txt names the drive folder of Z:, not the share's mount folder.
    EXPECT_EQ(Read(install + "DB_Path.txt"), (root_ + "data/Vendrana/Laufwerke/Z:/").toUtf8());
    // The share mapping is read back from the installation folder: drive, share, mount folder and
    // user, as the page recorded them.
    const auto mapping = platform::os::ReadShareMapping(install);
    ASSERT_TRUE(mapping.has_value());
    EXPECT_EQ(mapping->drive, "Z:");
    EXPECT_EQ(mapping->share, "//srv/vendrana");
    EXPECT_EQ(mapping->folder, share_);
    EXPECT_EQ(mapping->user, "anna");
    // Netzlaufwerk.txt in the installation folder holds no trace of the typed password.
    EXPECT_FALSE(Read(install + "Netzlaufwerk.txt").contains("geheim"));
}
