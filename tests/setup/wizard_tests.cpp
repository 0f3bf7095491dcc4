// The wizard pages, driven through the scenario driver: the way forward, the
// ways back and out, the first-user page and the progress window.
#include "install_fixture.h"

#include "platform/os/file_systems.h"
#include "platform/ui/ui.h"
#include "setup/install_files.h"
#include "setup/wizard_pages.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/scenario.h"

#include <QEvent>
#include <QFile>
#include <map>
#include <QObject>
#include <QWidget>

using namespace setup;
using platform::ui::ReplyNo;
using platform::ui::ReplyOK;
using platform::ui::ReplyYes;
using setuptest::InstallWorld;

namespace {

// The cancel question that every cancel path shows. Tests compare whole message texts against it,
// so it must match the page's text character for character, including its "\n\r" line breaks.
const QString kCancelText = QStringLiteral(
    "Setup wurde nicht abgeschlossen. Wenn Sie Setup jetzt\n\rabbrechen, wird die Software nicht installiert.\n\r\n\r"
    "Wollen Sie Setup wirklich abbrechen?");

// Saves a picture of a page when VENDRANA_SCREENSHOT_DIR names a folder.
void Shot(int window, const char* name)
{
    // Screenshots are optional. With the variable unset or empty nothing is written, so every test
    // runs the same with or without it.
    const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        scenario::Screenshot(window, dir + "/" + name + ".png");
}

// Adds the expected default install folder to the inherited world, which supplies home_, media_
// and root_ and the Run, Read, Write and DbValue helpers used below.
class WizardTest : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        // The default target folder: "Vendrana/" after home_, with its trailing slash. The target
        // page's field 18 is expected to show exactly this, and DB_Path.txt to hold it.
        install_ = home_ + "Vendrana/";
    }
    QString install_;
};

} // namespace

TEST_F(WizardTest, FreshInstallationThroughEveryPage)
{
    // The WhenWaiting blocks below are queued in order, and each acts on the page that is then
    // waiting. Nothing runs until SetupMain is called at the end.
    scenario::Scenario s(20000);
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Front(), WelcomePage);
        // Welcome page checks: the focus must already be on control 2, the same control the block
        // then clicks to go on.
        EXPECT_EQ(scenario::Focused(), 2);
        EXPECT_EQ(platform::ui::WindowTitle(SetupBackgroundWindow), "Vendrana Setup Version 4.2.0");
        EXPECT_EQ(platform::ui::WindowWidth(WelcomePage), 400);
        EXPECT_EQ(platform::ui::WindowHeight(WelcomePage), 250);
        Shot(SetupBackgroundWindow, "0-background");
        Shot(WelcomePage, "1-welcome");
        scenario::Click(2);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(platform::ui::WindowExists(WelcomePage));
        EXPECT_EQ(platform::ui::WindowTitle(LicenceAgreementPage), "Software-Lizenzvertrag");
        platform::ui::SetControlTargetWindow(LicenceAgreementPage);
        // SetControlTargetWindow must come first, because EditorLineText reads control 11 of
        // whichever window is the current target.
        EXPECT_EQ(platform::ui::EditorLineText(11, 0), "VERTRAGSBEDINGUNGEN");
        EXPECT_EQ(platform::ui::EditorLineText(11, 1), "Zeile 2 ä");
        Shot(LicenceAgreementPage, "2-agreement");
        scenario::Click(14);
    });
    scenario::WhenWaiting([this] {
        EXPECT_EQ(scenario::Text(18, TargetFolderPage), install_);
        Shot(TargetFolderPage, "3-target-folder");
        scenario::Click(21);
    });
    scenario::WhenWaiting([] {
        ASSERT_TRUE(platform::ui::WindowExists(InstallTypePage));
        // A fresh installation preselects option 26 and leaves option 28 off but enabled, unlike
        // an update (see the tests below).
        EXPECT_EQ(scenario::State(26, InstallTypePage), 1);
        EXPECT_EQ(scenario::State(28, InstallTypePage), 0);
        EXPECT_TRUE(scenario::Enabled(28, InstallTypePage));
        Shot(InstallTypePage, "5-install-type");
        scenario::Click(32);
    });
    scenario::WhenWaiting([] {
        ASSERT_EQ(scenario::Front(), UserAdminPage);
        EXPECT_EQ(scenario::Focused(), 52);
        // Three fields are filled, and control 52 has the focus when the page opens.
        scenario::Type(52, "Anna");
        scenario::Type(54, "AN");
        scenario::Type(56, "geheim");
        Shot(UserAdminPage, "7-first-user");
        // The answer is queued before the click, because the message box opens during the click
        // and takes the first queued answer.
        scenario::Answer(ReplyOK); // "Vendrana wurde erfolgreich installiert"
        scenario::Click(59);
    });
    // SetupMain runs the whole wizard against the queued blocks. A completed installation returns
    // 0 and leaves QuitFlag at 1.
    EXPECT_EQ(SetupMain(media_), 0);
    EXPECT_EQ(SetupState.QuitFlag, 1);
    EXPECT_EQ(scenario::LastMessage().title, "Vendrana Setup");
    EXPECT_EQ(scenario::LastMessage().text, "Vendrana wurde erfolgreich installiert");
    // Exactly one message on the whole way: the success note. Any other dialog, such as a cancel
    // question, would make this fail.
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_FALSE(platform::ui::WindowExists(SetupProgressWindow));
    // DB_Path.txt holds the install folder path, UTF-8 encoded, with nothing else in the file.
    EXPECT_EQ(Read(install_ + "DB_Path.txt"), install_.toUtf8());
    EXPECT_EQ(DbValue(install_ + "vendbase1.db", "SELECT Kurz FROM Benutzer WHERE Name = 'Anna'"), "AN");
    EXPECT_EQ(SetupState.ProductMenuFolder, root_ + "data/applications/Vendrana/");
    EXPECT_EQ(SetupState.SourceFolder, media_);
}

TEST_F(WizardTest, UpdateNoticeLeadsToAnUpdateWithoutAFirstUser)
{
    // A complete non-interactive installation comes first, so the wizard afterwards finds an
    // existing database installation in install_.
    ASSERT_EQ(Run(Options(install_, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed);
    // Clears the flag before the wizard starts, so the wizard runs from a cleared QuitFlag.
    SetupState.QuitFlag = 0;
    scenario::Scenario s(20000);
    scenario::WhenWaiting([] { scenario::Click(2); });
    scenario::WhenWaiting([] { scenario::Click(14); });
    scenario::WhenWaiting([] { scenario::Click(21); });
    scenario::WhenWaiting([] {
        // With an installation present, "Weiter" on the target page leads to the update page
        // instead of the installation-type page.
        ASSERT_EQ(scenario::Front(), UpdatePage);
        EXPECT_EQ(scenario::Text(9, UpdatePage), "UPDATE");
        EXPECT_EQ(scenario::Focused(), 102);
        Shot(UpdatePage, "8-update");
        scenario::Click(102);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::State(26, InstallTypePage), 1);
        // On an update, only option 26 stays selectable. Options 28 and 29 are disabled, so the
        // installation kind cannot change.
        EXPECT_FALSE(scenario::Enabled(28, InstallTypePage));
        EXPECT_FALSE(scenario::Enabled(29, InstallTypePage));
        EXPECT_TRUE(scenario::Enabled(26, InstallTypePage));
        scenario::Answer(ReplyOK);
        scenario::Click(32);
    });
    SetupMain(media_);
    EXPECT_EQ(SetupState.Existing, ExistingInstallation::DatabaseInstallation);
    EXPECT_FALSE(platform::ui::WindowExists(UserAdminPage));
    EXPECT_EQ(scenario::LastMessage().text, "Vendrana wurde erfolgreich installiert");
    // One user: the update keeps the stored users and adds no first user, since the user page
    // never opens.
    EXPECT_EQ(DbValue(install_ + "vendbase1.db", "SELECT count(*) FROM Benutzer"), "1");
}

TEST_F(WizardTest, ClientInstallationOffersOnlyTheClientOptionOnUpdate)
{
    QDir().mkpath(install_);
    // A lone program file in the target folder, with no database, is what this test installs as
    // the existing client installation.
    Write(install_ + "Vendrana", "client program");
    SetupState.QuitFlag = 0;
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(2); });
    scenario::WhenWaiting([] { scenario::Click(14); });
    scenario::WhenWaiting([] { scenario::Click(21); });
    scenario::WhenWaiting([] { scenario::Click(102); });
    scenario::WhenWaiting([] {
        // Here the reverse of a database update holds: option 28 is preselected and options 26 and
        // 27 are disabled.
        EXPECT_EQ(scenario::State(28, InstallTypePage), 1);
        EXPECT_FALSE(scenario::Enabled(26, InstallTypePage));
        EXPECT_FALSE(scenario::Enabled(27, InstallTypePage));
        scenario::Click(32);
    });
    scenario::WhenWaiting([] {
        // The client page opens over the installation-type page; leaving it
        // with "< Zurück" returns there.
        ASSERT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        EXPECT_TRUE(platform::ui::WindowExists(InstallTypePage));
        // It is that page's dialog: the window manager keeps it above the
        // page, which takes no click while it is open.
        QWidget* client = platform::ui::ControlWidgetIn(ClientSetupPage, 46)->window();
        QWidget* type = platform::ui::ControlWidgetIn(InstallTypePage, 32)->window();
        EXPECT_EQ(client->parentWidget(), type);
        EXPECT_EQ(client->windowModality(), Qt::WindowModal);
        EXPECT_EQ(scenario::Front(), ClientSetupPage);
        scenario::Click(38, ClientSetupPage);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
        // Going back from the client page resets the mode to undecided, so no installation kind is
        // kept from that page.
        EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
        scenario::Answer(ReplyYes);
        // Control 31 is the installation-type page's cancel button (see the page table below). The
        // queued "Yes" ends Setup there.
        scenario::Click(31, InstallTypePage);
    });
    SetupMain(media_);
    EXPECT_EQ(scenario::LastMessage().text, kCancelText);
    // The client file is untouched, so cancelling after the client page wrote nothing.
    EXPECT_EQ(Read(install_ + "Vendrana"), "client program"); // nothing was installed
}

TEST_F(WizardTest, BackButtonsReopenThePreviousPages)
{
    scenario::Scenario s;
    // Each back click gets its own block, because the page it reopens is only waiting after the
    // previous page has closed.
    scenario::WhenWaiting([] { scenario::Click(2); });
    scenario::WhenWaiting([] { scenario::Click(13); }); // agreement -> welcome
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(WelcomePage));
        EXPECT_FALSE(platform::ui::WindowExists(LicenceAgreementPage));
        scenario::Click(2);
    });
    scenario::WhenWaiting([] { scenario::Click(14); });
    scenario::WhenWaiting([] { scenario::Click(20); }); // target -> agreement
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(LicenceAgreementPage));
        EXPECT_FALSE(platform::ui::WindowExists(TargetFolderPage));
        scenario::Click(14);
    });
    scenario::WhenWaiting([] { scenario::Click(21); });
    scenario::WhenWaiting([] { scenario::Click(30); }); // type -> target
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(TargetFolderPage));
        EXPECT_FALSE(platform::ui::WindowExists(InstallTypePage));
        scenario::Click(21);
    });
    scenario::WhenWaiting([] { scenario::Click(32); });
    scenario::WhenWaiting([] { scenario::Click(57); }); // first user -> type
    scenario::WhenWaiting([] {
        EXPECT_FALSE(platform::ui::WindowExists(UserAdminPage));
        EXPECT_TRUE(platform::ui::WindowExists(InstallTypePage));
        // Leaving the first-user page backwards sets ModeBack, and the type page is shown again
        // with option 26 preselected.
        EXPECT_EQ(SetupState.Mode, InstallMode::ModeBack);
        EXPECT_EQ(scenario::State(26, InstallTypePage), 1); // preselected again
        // Now the client installation: its page, then out with the close box.
        scenario::Click(28);
        scenario::Click(32);
    });
    scenario::WhenWaiting([] {
        ASSERT_TRUE(platform::ui::WindowExists(ClientSetupPage));
        // The close box leaves the client page without asking and returns to the type page, as the
        // next block checks.
        scenario::CloseBox(ClientSetupPage);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(platform::ui::WindowExists(ClientSetupPage));
        // A "No" to the cancel question keeps the page. The next block then answers "Yes".
        scenario::Answer(ReplyNo);
        scenario::Click(31, InstallTypePage);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(InstallTypePage)); // "Nein" changes nothing
        scenario::Answer(ReplyYes);
        scenario::Click(31, InstallTypePage);
    });
    SetupMain(media_);
    EXPECT_EQ(SetupState.QuitFlag, 1);
    // Two cancel questions, one per answer, and no other message was shown.
    EXPECT_EQ(scenario::MessageTexts(), (QStringList{kCancelText, kCancelText}));
    // The install folder was never created: neither the first user nor any file was written.
    EXPECT_FALSE(QFileInfo::exists(install_)); // the first user was never written, nothing installed
}

// Every cancel button asks before Setup ends, and so does Esc on every page
// (the close box ends Setup without asking, so Esc is the cancel button).
TEST_F(WizardTest, EveryCancelButtonAsksFirst)
{
    // Ten runs: five pages by button, then the same five by Esc. Each run resets the state and
    // opens only its page, so a run's quit cannot carry over.
    for (const bool byEsc : {false, true})
    for (int page : {WelcomePage, LicenceAgreementPage, TargetFolderPage, UpdatePage, InstallTypePage}) {
        SCOPED_TRACE(page);
        SCOPED_TRACE(byEsc ? "Esc" : "button");
        // Starts from a cleared state and then sets only what the pages need: the version text for
        // the background window and the media folder.
        ResetSetupState();
        scenario::Scenario s;
        SetupState.VersionText = kVersionText;
        SetupState.SourceFolder = media_;
        OpenSetupBackgroundWindow();
        // Each page maps to its opener and its cancel control. at() throws for a page missing
        // here, so this table and the list above must name the same pages.
        const std::map<int, std::pair<void (*)(), int>> pages = {
            {WelcomePage, {&OpenWelcomePage, 3}},           {LicenceAgreementPage, {&OpenLicenceAgreementPage, 15}},
            {TargetFolderPage, {&OpenTargetFolderPage, 22}}, {UpdatePage, {&OpenUpdatePage, 103}},
            {InstallTypePage, {&OpenInstallTypePage, 31}},
        };
        pages.at(page).first();
        const int cancel = pages.at(page).second;
        // Handles the click with the focus-lost event that may come before it.
        auto click = [cancel, byEsc] {
            if (byEsc)
                scenario::Key(platform::ui::KeyEscape);
            else
                scenario::Click(cancel);
            scenario::Pump();
            while (platform::ui::PendingEventCount() > 0) {
                platform::ui::WaitForEvent();
                HandleWizardEvent();
            }
        };
        // First "No": the flag stays 0 and the page stays open. Then "Yes" on the same page sets
        // the flag to 1.
        scenario::Answer(ReplyNo);
        click();
        EXPECT_EQ(SetupState.QuitFlag, 0);
        EXPECT_TRUE(platform::ui::WindowExists(page));
        scenario::Answer(ReplyYes);
        click();
        EXPECT_EQ(SetupState.QuitFlag, 1);
        // The cancel question has its own title, "Setup Abbrechen", unlike the "Vendrana Setup"
        // title of the success note.
        EXPECT_EQ(scenario::LastMessage().title, "Setup Abbrechen");
    }
}

TEST_F(WizardTest, TargetFolderChoiceKeepsTheFolderWhenCancelled)
{
    scenario::Scenario s;
    SetupState.InstallFolder = install_;
    SetupState.ParentFolder = home_;
    OpenSetupBackgroundWindow();
    OpenTargetFolderPage();
    Shot(TargetFolderPage, "3-target-folder");
    // Handles exactly one event after clicking 19, which is enough here because the folder dialog
    // answers within that event.
    auto click = [] {
        scenario::Click(19);
        platform::ui::WaitForEvent();
        HandleWizardEvent();
    };
    // An empty folder answer stands for a cancelled folder dialog. The folder, its parent and
    // field 18 must all stay as they were.
    scenario::AnswerFolder("");
    click();
    EXPECT_EQ(SetupState.InstallFolder, install_);
    EXPECT_EQ(SetupState.ParentFolder, home_);
    EXPECT_EQ(scenario::Text(18), install_);
    // The recorded dialog's text is the folder it opened in.
    EXPECT_EQ(scenario::Dialogs().back().title, "Installationsordner");
    // A fresh installation's folder does not exist yet: the dialog starts at
    // the nearest folder above it, never in the media folder.
    EXPECT_EQ(scenario::Dialogs().back().text, home_);
    QDir().mkpath(install_);
    scenario::AnswerFolder("");
    click();
    // Once the folder exists, the dialog opens in it instead of in its parent.
    EXPECT_EQ(scenario::Dialogs().back().text, install_); // the current folder itself

    // A chosen parent folder gets "Vendrana/" appended. For example, root_ + "Programme/" gives
    // the install folder root_ + "Programme/Vendrana/", and the chosen folder becomes the parent.
    scenario::AnswerFolder(root_ + "Programme/");
    click();
    EXPECT_EQ(SetupState.InstallFolder, root_ + "Programme/Vendrana/");
    EXPECT_EQ(SetupState.ParentFolder, root_ + "Programme/");
    EXPECT_EQ(scenario::Text(18), root_ + "Programme/Vendrana/");

    // Choosing the install folder itself does not append "Vendrana/" a second time, and the parent
    // stays "Programme/".
    scenario::AnswerFolder(root_ + "Programme/Vendrana/");
    click();
    EXPECT_EQ(SetupState.InstallFolder, root_ + "Programme/Vendrana/");
    EXPECT_EQ(SetupState.ParentFolder, root_ + "Programme/");
}

TEST_F(WizardTest, TargetFolderOnFuseIsRefused)
{
    // For as long as this object lives, every path probed reports the FUSE magic, so any target
    // folder counts as lying on FUSE.
    const testsupport::FileSystemProbeFor fuse(
        [](const QString&) -> std::optional<unsigned long> { return platform::os::kFuseSuperMagic; });
    scenario::Scenario s;
    SetupState.InstallFolder = install_;
    OpenSetupBackgroundWindow();
    OpenTargetFolderPage();
    // The OK answers the refusal message that the forward click 21 raises. A single handled event
    // carries the whole check.
    scenario::Answer(ReplyOK);
    scenario::Click(21);
    platform::ui::WaitForEvent();
    HandleWizardEvent();
    EXPECT_TRUE(platform::ui::WindowExists(TargetFolderPage));
    EXPECT_FALSE(platform::ui::WindowExists(InstallTypePage));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith("Die Datenbank liegt auf einem FUSE-Dateisystem"));
    // The refusal starts with the FUSE sentence and names the chosen folder.
    EXPECT_TRUE(scenario::LastMessage().text.contains(install_));
}

TEST_F(WizardTest, AgreementPageWithoutTheTextShowsAnEmptyEditor)
{
    // Without the agreement text the page still opens. It shows an information message and leaves
    // editor 11 empty.
    QFile::remove(media_ + "Lizenzvertrag.txt");
    scenario::Scenario s;
    SetupState.SourceFolder = media_;
    OpenSetupBackgroundWindow();
    // Queued before opening, because the message appears while the page is being opened, not on a
    // later click.
    scenario::Answer(ReplyOK);
    OpenLicenceAgreementPage();
    EXPECT_EQ(scenario::LastMessage().title, "Information");
    EXPECT_EQ(scenario::LastMessage().text, "Konnte Datei nicht öffnen!");
    EXPECT_EQ(scenario::Text(11), "");
}

class FirstUserPage : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Each first-user test starts in single/server mode. The tests then expect it kept after
        // "Weiter" and changed after a cancel.
        SetupState.Mode = InstallMode::ModeSingleOrServer;
    }
};

// The service login's name is reserved by the key rule, in any case: a
// first user "administrator" would be the same user to the login and the
// user window.
TEST_F(FirstUserPage, AdministratorIsReservedInAnyCase)
{
    scenario::Scenario s;
    // Only the background window is opened here. RunUserAdminPage at the end opens the page and
    // runs it while the queued blocks act.
    OpenSetupBackgroundWindow();
    const QString refused = QStringLiteral("Benutzername kann nicht angelegt werden\n\rAdministrator ist für Vendrana "
                                           "Systembetreuer fix reserviert");
    scenario::WhenWaiting([] {
        EXPECT_EQ(platform::ui::WindowTitle(UserAdminPage), "Benutzerverwaltung");
        scenario::Type(52, "Administrator");
        scenario::Type(56, "pw");
        scenario::Answer(ReplyOK);
        // Two answers, because one click shows two messages: the reservation refusal and then the
        // empty-name notice, since the name has been cleared.
        scenario::Answer(ReplyOK);
        scenario::Click(59);
    });
    scenario::WhenWaiting([refused] {
        EXPECT_EQ(scenario::MessageTexts(), (QStringList{refused, "Bitte einen Benutzernamen eingeben"}));
        // A reserved name is removed from the field and the focus returns to it, unlike a name
        // refused for its characters, which stays.
        EXPECT_EQ(scenario::Text(52), "");
        EXPECT_EQ(scenario::Focused(), 52);
        // Clears the recorded dialogs, so the next block sees only the messages of the second
        // attempt.
        scenario::ClearDialogs();
        scenario::Type(52, "administrator");
        scenario::Answer(ReplyOK);
        scenario::Answer(ReplyOK);
        scenario::Click(59);
    });
    scenario::WhenWaiting([refused] {
        EXPECT_EQ(scenario::MessageTexts(), (QStringList{refused, "Bitte einen Benutzernamen eingeben"}));
        EXPECT_EQ(scenario::Text(52), "");
        scenario::Type(52, "Chef");
        scenario::Type(54, "AD");
        // No answer is queued: a valid name and short name pass without any message, and the
        // password from the first block is still there.
        scenario::Click(59);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.FirstUserName, "Chef");
    // The password typed before the two refused attempts is kept, because only the name field was
    // cleared.
    EXPECT_EQ(SetupState.FirstUserPassword, "pw");
    EXPECT_EQ(SetupState.FirstUserShort, "AD");
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeSingleOrServer);
    EXPECT_FALSE(platform::ui::WindowExists(UserAdminPage));
}

TEST_F(FirstUserPage, EmptyNameStaysOnThePage)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        scenario::Answer(ReplyOK);
        scenario::Click(59);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage));
        EXPECT_EQ(scenario::LastMessage().text, "Bitte einen Benutzernamen eingeben");
        scenario::Type(52, "Jürgen");
        scenario::Type(54, "JÜ");
        scenario::Click(59);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.FirstUserName, "Jürgen");
}

TEST_F(FirstUserPage, ShortNameIsRequiredBecauseTheLoginRefusesAUserWithout)
{
    const QString missing = "Bitte ein Kürzel eingeben\n\rOhne Kürzel kann sich der Benutzer nicht anmelden.";
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    // Two rounds: an empty short name and one of blanks only. The blank case passing the check
    // proves blanks count as empty.
    for (const char* shortName : {"", "   "}) {
        scenario::WhenWaiting([shortName] {
            scenario::Type(52, "Anna");
            scenario::Type(54, QString::fromUtf8(shortName));
            scenario::Answer(ReplyOK);
            scenario::Click(59);
        });
        scenario::WhenWaiting([missing, shortName] {
            EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage)) << shortName;
            EXPECT_EQ(scenario::LastMessage().title, "Benutzerverwaltung");
            EXPECT_EQ(scenario::LastMessage().text, missing);
            // The focus moves to the short-name field 54, the field that was refused.
            EXPECT_EQ(scenario::Focused(), 54);
            Shot(UserAdminPage, "7-first-user-short-missing");
        });
    }
    scenario::WhenWaiting([] {
        scenario::Type(52, "Anna");
        scenario::Type(54, "AN");
        scenario::Click(59);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.FirstUserShort, "AN");
    // Two messages, one per refused round. The final click raises none.
    EXPECT_EQ(scenario::MessageTexts().size(), 2);
}

// The name and the Kürzel are keys: a character the Windows code page lacks
// is refused at its field, as the user window and the import refuse it,
// and the page keeps what was typed; other characters of the code page
// ("Jürgen" and "JÜ" above) pass.
TEST_F(FirstUserPage, KeysOutsideTheCodePageAreRefusedAtTheirField)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        scenario::Type(52, "Łukasz");
        scenario::Type(54, "LK");
        scenario::Type(56, "geheim12");
        scenario::Answer(ReplyOK);
        scenario::Click(59);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage));
        // The refusal names the field, the value and the first character the code page lacks, and
        // keeps the focus on that field.
        EXPECT_EQ(scenario::LastMessage().text, "Benutzername „Łukasz“: Das Zeichen „Ł“ kann nicht gespeichert "
                                                "werden.\n\rBitte ändern Sie die Eingabe.");
        EXPECT_EQ(scenario::Focused(), 52);
        // The typed value stays in the field so it can be corrected, unlike a reserved name.
        EXPECT_EQ(scenario::Text(52), "Łukasz");
        scenario::Type(52, "Lukasz");
        // The name is corrected, but the short name now holds the same character, so the next
        // click is refused at field 54.
        scenario::Type(54, "ŁK");
        scenario::Answer(ReplyOK);
        scenario::Click(59);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage));
        EXPECT_EQ(scenario::LastMessage().text, "Kürzel „ŁK“: Das Zeichen „Ł“ kann nicht gespeichert "
                                                "werden.\n\rBitte ändern Sie die Eingabe.");
        EXPECT_EQ(scenario::Focused(), 54);
        EXPECT_EQ(scenario::Text(54), "ŁK");
        scenario::Type(54, "LK");
        scenario::Click(59);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.FirstUserName, "Lukasz");
    EXPECT_EQ(SetupState.FirstUserShort, "LK");
    // One refusal per field. The final click stores both values without a message.
    EXPECT_EQ(scenario::MessageTexts().size(), 2);
}

// Return in a field of the page presses its default button "Weiter >", as
// on every other page; on another button Return presses that button.
TEST_F(FirstUserPage, ReturnInAFieldPressesWeiterAndOnAButtonThatButton)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        // Return in the empty name field: "Weiter >" checks the name.
        ASSERT_EQ(scenario::Focused(), 52);
        scenario::Answer(ReplyOK);
        scenario::Key(platform::ui::KeyReturn);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage));
        EXPECT_EQ(scenario::MessageTexts(), QStringList{"Bitte einen Benutzernamen eingeben"});
        scenario::ClearDialogs();
        // Return on "Abbrechen" asks the cancel question, not "Weiter >".
        platform::ui::SetControlTargetWindow(UserAdminPage);
        // FocusControl acts on the current target window, which is set just before. Pump lets the
        // focus change take effect before it is checked.
        platform::ui::FocusControl(58);
        scenario::Pump();
        ASSERT_EQ(scenario::Focused(), 58);
        scenario::Answer(ReplyNo);
        scenario::Key(platform::ui::KeyReturn);
    });
    scenario::WhenWaiting([] {
        // Only the cancel question appears: Return on control 58 ran that button and not the name
        // check.
        EXPECT_EQ(scenario::MessageTexts(), QStringList{kCancelText});
        scenario::ClearDialogs();
        scenario::Type(52, "Anna");
        scenario::Type(54, "AN");
        scenario::Type(56, "geheim");
        ASSERT_EQ(scenario::Focused(), 56);
        // Return in the password field with every field valid presses the default button, and the
        // page closes without any message.
        scenario::Key(platform::ui::KeyReturn);
    });
    RunUserAdminPage();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    EXPECT_EQ(SetupState.FirstUserName, "Anna");
    EXPECT_EQ(SetupState.FirstUserPassword, "geheim");
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeSingleOrServer);
    EXPECT_FALSE(platform::ui::WindowExists(UserAdminPage));
}

TEST_F(FirstUserPage, CloseBoxAsksTheCancelQuestionInsteadOfInstalling)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        scenario::Answer(ReplyNo);
        // The close box asks the same cancel question as the cancel button. "No" keeps the page
        // open.
        scenario::CloseBox(UserAdminPage);
    });
    scenario::WhenWaiting([] {
        EXPECT_TRUE(platform::ui::WindowExists(UserAdminPage));
        EXPECT_EQ(scenario::LastMessage().text, kCancelText);
        scenario::Answer(ReplyYes);
        scenario::CloseBox(UserAdminPage);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.QuitFlag, 1);
    // After "Yes" the mode no longer says single/server and no first user name is kept.
    EXPECT_NE(SetupState.Mode, InstallMode::ModeSingleOrServer);
    EXPECT_EQ(SetupState.FirstUserName, "");
}

TEST_F(FirstUserPage, CancelButtonEndsSetupOnYes)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        scenario::Type(52, "Anna");
        scenario::Answer(ReplyYes);
        scenario::Click(58);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.QuitFlag, 1);
    // The cancel button's "Yes" ends Setup and sets the mode back to undecided, even with a name
    // typed.
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}

namespace {

// Records the status line each time the progress window's label is painted.
class PaintRecorder : public QObject {
public:
    // Only 24 selects the label's text. Any other value records the bar, reading control 23's
    // state as a number.
    explicit PaintRecorder(int control) : control_(control) {}
    QStringList painted;

private:
    int control_;

protected:
    // On each paint, switches the control target to the progress window, reads the value and
    // restores the previous target. Without the restore, the code being measured would address the
    // wrong window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const int previous = platform::ui::SetControlTargetWindow(SetupProgressWindow);
            painted.append(control_ == 24 ? platform::ui::ControlText(24)
                                          : QString::number(platform::ui::ControlState(23)));
            platform::ui::SetControlTargetWindow(previous);
        }
        // The base filter's result (false) lets every paint go on to the widget, so recording
        // changes nothing on screen.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST_F(WizardTest, ProgressWindowRepaintsDuringTheBlockingSequence)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    OpenSetupProgressWindow();
    EXPECT_EQ(platform::ui::WindowTitle(SetupProgressWindow), "Vendrana Installation");
    // One recorder per widget, each installed on the widget whose paints it records.
    PaintRecorder recorder(24);
    PaintRecorder bar(23);
    QWidget* label = platform::ui::ControlWidgetIn(SetupProgressWindow, 24);
    QWidget* barWidget = platform::ui::ControlWidgetIn(SetupProgressWindow, 23);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(barWidget, nullptr);
    label->installEventFilter(&recorder);
    barWidget->installEventFilter(&bar);
    InstallCallbacks cb = ProgressWindowCallbacks();
    // No return to an event loop between the steps, as in the sequence.
    cb.report.StatusAndAdvance("Installationsordner angelegt");
    cb.report.StatusAndAdvance("Vendrana kopiert");
    cb.report.StatusAndAdvance("DB_Path.txt erstellt");
    EXPECT_TRUE(recorder.painted.contains("Installationsordner angelegt")) << recorder.painted.join(", ").toStdString();
    EXPECT_TRUE(recorder.painted.contains("Vendrana kopiert"));
    EXPECT_TRUE(recorder.painted.contains("DB_Path.txt erstellt"));
    // Each call advances the bar by one, so three calls paint the states 1, 2 and 3.
    EXPECT_TRUE(bar.painted.contains("1")) << bar.painted.join(", ").toStdString();
    EXPECT_TRUE(bar.painted.contains("2"));
    EXPECT_TRUE(bar.painted.contains("3"));
    Shot(SetupProgressWindow, "4-progress");
    // The bar stops at its maximum of 75.
    cb.report.step = 80;
    cb.report.StatusAndAdvance("Image-Dateien kopiert");
    EXPECT_EQ(scenario::State(23, SetupProgressWindow), 75);
    // Detaches the recorders before they, as locals, are destroyed at the end of the test.
    label->removeEventFilter(&recorder);
    barWidget->removeEventFilter(&bar);
}
