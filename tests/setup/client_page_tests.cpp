// The client page: an existing share (variant 1) and a share that Setup
// mounts through a stand-in for the mount program (variant 2).
#include "install_fixture.h"

#include "platform/ui/ui.h"
#include "setup/client_page.h"
#include "setup/wizard_pages.h"
#include "tests/support/os/fake_mount_program.h"
#include "tests/support/ui/scenario.h"

#include <memory>

using namespace setup;
using platform::ui::ReplyOK;
using setuptest::InstallWorld;

namespace {

class ClientPage : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        server_ = root_ + "server/";
        QDir().mkpath(server_);
        Write(server_ + "vendbase1.db", "");
        share_ = root_ + "gvfs/smb-share:server=srv,share=vendrana/";
        QDir().mkpath(share_);
        gio_ = std::make_unique<testsupport::FakeMountProgram>(
            root_, share_, QStringLiteral("gio: smb://srv/vendrana: Zugriff verweigert"));
    }
    void TearDown() override
    {
        gio_.reset();
        InstallWorld::TearDown();
    }
    QString server_, share_;
    std::unique_ptr<testsupport::FakeMountProgram> gio_;
};

} // namespace

TEST_F(ClientPage, StartsWithVariantOneAndTheLastFreeDrive)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] {
        EXPECT_EQ(platform::ui::WindowTitle(ClientSetupPage), "Vendrana Client-Setup");
        EXPECT_EQ(platform::ui::WindowWidth(ClientSetupPage), 300);
        EXPECT_EQ(platform::ui::WindowHeight(ClientSetupPage), 600);
        EXPECT_EQ(scenario::State(47), 1);
        EXPECT_EQ(scenario::Focused(), 46);
        EXPECT_EQ(platform::ui::ComboEntryCount(41), 24); // C: to Z:
        EXPECT_EQ(platform::ui::ComboEntryText(41, 0), "C:");
        EXPECT_EQ(scenario::Text(41), "Z:");
        for (int c : {41, 37, 43, 45, 39})
            EXPECT_FALSE(scenario::Enabled(c)) << c;
        EXPECT_TRUE(scenario::Enabled(46));
        const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            scenario::Screenshot(ClientSetupPage, dir + "/6-client.png");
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
        EXPECT_FALSE(scenario::Enabled(39));
        scenario::Click(38);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
    EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
}

TEST_F(ClientPage, VariantOneNeedsTheDatabaseInTheChosenFolder)
{
    scenario::Scenario s;
    scenario::WhenWaiting([this] {
        scenario::AnswerFolder(root_);
        scenario::Answer(ReplyOK);
        scenario::Click(46);
    });
    scenario::WhenWaiting([this] {
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_EQ(scenario::LastMessage().title, "Client-Installation");
        EXPECT_EQ(scenario::LastMessage().text, "Keine Vendrana-Datenbank in " + root_ + " gefunden!");
        scenario::AnswerFolder(server_);
        scenario::Answer(ReplyOK);
        scenario::Click(46);
    });
    RunClientSetupPage();
    EXPECT_EQ(scenario::LastMessage().text, "Verbindung zu Server wurde erfolgreich hergestellt!");
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.ServerFolder, server_);
    const auto& folderDialog = scenario::Dialogs().front();
    EXPECT_EQ(folderDialog.title, "Netzwerkpfad festlegen");
    EXPECT_EQ(folderDialog.text, "");
}

TEST_F(ClientPage, VariantOneCancelledDialogStaysOnThePage)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] {
        scenario::AnswerFolder("");
        scenario::Answer(ReplyOK);
        scenario::Click(46);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text, "Keine Vendrana-Datenbank in  gefunden!");
        scenario::CloseBox(ClientSetupPage);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}

TEST_F(ClientPage, VariantTwoMountsWithCredentialsOnStandardInputAndChecksForTheDatabase)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        scenario::Type(37, "\\\\srv\\vendrana");
        scenario::Type(43, "anna");
        scenario::Type(45, "geheim 1");
        scenario::Answer(ReplyOK); // connected
        scenario::Answer(ReplyOK); // but no database there
        scenario::Click(39);
    });
    scenario::WhenWaiting([this] {
        const QString drive = root_ + "data/Vendrana/Laufwerke/Z:/";
        EXPECT_EQ(scenario::MessageTexts(),
                  (QStringList{"Netzwerkverbindung erfolgreich hergestellt",
                               "Keine Vendrana-Datenbank in " + drive + " gefunden!"}));
        EXPECT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_NE(SetupState.Mode, InstallMode::ModeClient);
        Write(share_ + "vendbase1.db", "");
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeClient);
    EXPECT_EQ(SetupState.MappedDrive, "Z:");
    EXPECT_EQ(SetupState.ServerFolder, root_ + "data/Vendrana/Laufwerke/Z:/");
    EXPECT_TRUE(QFileInfo::exists(SetupState.ServerFolder + "vendbase1.db"));
    EXPECT_EQ(SetupState.QuitFlag, 0);
    // The password went through standard input only.
    EXPECT_EQ(gio_->StandardInput(), "anna\n\ngeheim 1\n");
    EXPECT_FALSE(gio_->Arguments().contains("geheim"));
    EXPECT_TRUE(gio_->Arguments().startsWith("mount smb://srv/vendrana\n"));
}

TEST_F(ClientPage, VariantTwoFailureShowsTheToolsErrorAndEndsSetup)
{
    gio_->RefuseMounts();
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        scenario::Type(37, "\\\\srv\\vendrana");
        scenario::Answer(ReplyOK);
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    EXPECT_EQ(scenario::MessageTexts(),
              (QStringList{"Netzwerkverbindung fehlgeschlagen\n\rERROR: gio: smb://srv/vendrana: Zugriff verweigert",
                           "Setup konnte keine Verbindung zum Server herstellen!\n\rSetup wird abgebrochen"}));
    EXPECT_EQ(scenario::LastMessage().title, "Netzwerkverbindung");
    EXPECT_EQ(SetupState.QuitFlag, 1);
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
    EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
}

TEST_F(ClientPage, VariantTwoWithAnEmptySharePathFails)
{
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(48); });
    scenario::WhenWaiting([] {
        scenario::Answer(ReplyOK);
        scenario::Answer(ReplyOK);
        scenario::Click(39);
    });
    RunClientSetupPage();
    ASSERT_EQ(scenario::MessageTexts().size(), 2);
    EXPECT_TRUE(scenario::MessageTexts()[0].startsWith("Netzwerkverbindung fehlgeschlagen\n\rERROR: "));
    EXPECT_EQ(SetupState.QuitFlag, 1);
    EXPECT_TRUE(gio_->NeverCalled());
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
    scenario::WhenWaiting([this] {
        scenario::AnswerFolder(server_);
        scenario::Answer(ReplyOK); // connected
        scenario::Answer(ReplyOK); // installed
        scenario::Click(46);
    });
    SetupMain(media_);
    const QString install = home_ + "Vendrana/";
    EXPECT_EQ(scenario::LastMessage().text, "Vendrana wurde erfolgreich installiert");
    EXPECT_EQ(Read(install + "DB_Path.txt"), server_.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(install + "vendbase1.db"));
    EXPECT_EQ(Read(server_ + "vendbase1.db"), "");
}
