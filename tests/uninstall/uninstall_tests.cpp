// Uninstall after a real Setup run, driven through its windows: leaving
// without removing anything, the full run with Remover, and the steps that
// fail while the rest goes on.
#include "uninstall_fixture.h"

#include "platform/os/removal.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "setup/install_files.h"
#include "setup/schema/service_login.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/ui/scenario.h"
#include "uninstall/uninstall_windows.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

using namespace vendrana::uninstall;
using platform::ui::ReplyOK;
using uninstalltest::Exists;
using uninstalltest::UninstallWorld;
using uninstalltest::Write;

namespace {

const QString kBreak = QStringLiteral("\n\r");

class UninstallTest : public UninstallWorld {
protected:
    // Confirms the page, answers the question about the database files of
    // the installation folder (when the sequence gets that far) with
    // `dataAnswer`, answers `messages` message boxes and runs the program.
    static int RunConfirmed(int messages = 0, bool asksAboutData = true, int dataAnswer = platform::ui::ReplyNo)
    {
        scenario::WhenWaiting([] { scenario::Click(ConfirmUninstallButton); });
        if (asksAboutData)
            scenario::Answer(dataAnswer);
        for (int i = 0; i < messages; ++i)
            scenario::Answer(ReplyOK);
        // The steps ran: the last message says how the uninstallation ended.
        if (asksAboutData && dataAnswer != platform::ui::ReplyCancel)
            scenario::Answer(ReplyOK);
        return UninstallMain();
    }
    static bool IsDataQuestion(const QString& text) { return text.startsWith("Im Vendrana-Ordner liegen"); }
    static bool IsEnding(const QString& title, const QString& text)
    {
        return title == "Deinstallation"
               && (text.startsWith("Vendrana wurde erfolgreich") || text.startsWith("Die Deinstallation wurde nicht"));
    }
    // The message boxes, without the question about the database files and
    // the last message on how it ended.
    static QStringList Messages()
    {
        QStringList result;
        for (const auto& record : scenario::Dialogs())
            if (!IsDataQuestion(record.text) && !IsEnding(record.title, record.text))
                result.append(record.title + "|" + record.text);
        return result;
    }
    // The last messages on how it ended (one, when the steps ran).
    static QStringList Endings()
    {
        QStringList result;
        for (const auto& record : scenario::Dialogs())
            if (IsEnding(record.title, record.text))
                result.append(record.text);
        return result;
    }
    static QStringList DataQuestions()
    {
        QStringList result;
        for (const auto& record : scenario::Dialogs())
            if (IsDataQuestion(record.text))
                result.append(record.text);
        return result;
    }
    // The run stops with one message that the database is in use: before
    // the question about the database files, with nothing copied or removed.
    void ExpectStoppedAsInUse()
    {
        scenario::Scenario s;
        EXPECT_EQ(RunConfirmed(1, false), 1); // stopped
        const QStringList messages = Messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains("wird gerade benutzt")) << messages.front().toStdString();
        EXPECT_TRUE(DataQuestions().isEmpty());
        ExpectNothingRemoved();
        EXPECT_FALSE(Exists(home_ + "Documents/Vendrana-Daten"));
    }
    void WriteInfo(const QByteArray& bytes) { Write(install_ + "Info.txt", bytes); }
    QByteArray InfoLine(const QString& text) const { return text.toUtf8() + "\r\n"; }
};

} // namespace

TEST_F(UninstallTest, CancelOnTheConfirmationPageRemovesNothing)
{
    Install();
    scenario::Scenario s;
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Front(), ConfirmPage);
        EXPECT_EQ(scenario::Focused(), ConfirmUninstallButton);
        EXPECT_EQ(platform::ui::WindowTitle(UninstallBackgroundWindow), "Vendrana Deinstallation");
        EXPECT_EQ(platform::ui::WindowTitle(ConfirmPage), "Deinstallation");
        EXPECT_EQ(platform::ui::WindowWidth(ConfirmPage), 420);
        EXPECT_EQ(platform::ui::WindowHeight(ConfirmPage), 200);
        EXPECT_EQ(platform::ui::WindowBackground(UninstallBackgroundWindow), platform::MakeColour(72, 61, 139));
        EXPECT_EQ(scenario::Text(ConfirmUninstallButton, ConfirmPage), "Deinstallieren");
        EXPECT_EQ(scenario::Text(ConfirmCancelButton, ConfirmPage), "Abbrechen");
        scenario::Click(ConfirmCancelButton);
    });
    EXPECT_EQ(UninstallMain(), 0);
    EXPECT_TRUE(scenario::Dialogs().empty());
    ExpectNothingRemoved();
}

TEST_F(UninstallTest, CloseBoxOfEitherWindowRemovesNothing)
{
    Install();
    for (int window : {ConfirmPage, UninstallBackgroundWindow}) {
        scenario::Scenario s;
        scenario::WhenWaiting([window] { scenario::CloseBox(window); });
        EXPECT_EQ(UninstallMain(), 0) << window;
        EXPECT_TRUE(scenario::Dialogs().empty()) << window;
        ExpectNothingRemoved();
    }
}

TEST_F(UninstallTest, FullRunRemovesLaunchersEntryAndThroughRemoverTheFolder)
{
    Install();
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(), 0);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    // The user sees it is done, once Remover deleted the folder.
    EXPECT_EQ(Endings(), QStringList{"Vendrana wurde erfolgreich von Ihrem Computer entfernt."});
    EXPECT_FALSE(Exists(install_));
    for (int window : {UninstallBackgroundWindow, ConfirmPage, UninstallProgressWindow})
        EXPECT_FALSE(platform::ui::WindowExists(window)) << window;
    EXPECT_FALSE(Exists(menu_));
    EXPECT_FALSE(Exists(DesktopLauncher()));
    EXPECT_FALSE(KeyExists());
    // The registry file held only the entry: nothing of it stays behind.
    EXPECT_FALSE(Exists(platform::os::RegistryFile()));
    EXPECT_FALSE(Exists(root_ + "config/Vendrana"));
    ASSERT_TRUE(WaitForRemover()) << "the installation folder is still there";
    // Only the product's own things went.
    EXPECT_TRUE(QFileInfo(root_ + "data/applications").isDir());
    EXPECT_TRUE(QFileInfo(desktop_).isDir());
    EXPECT_TRUE(QFileInfo(home_).isDir());
}

// A registry file that holds another key keeps it.
TEST_F(UninstallTest, RegistryFileWithOtherKeysStays)
{
    Install();
    ASSERT_TRUE(platform::os::WriteRegistryText(platform::os::RegistryRoot::CurrentUser, "Software\\Andere", "Wert", "1"));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(), 0);
    EXPECT_FALSE(KeyExists());
    EXPECT_EQ(platform::os::ReadRegistryText(platform::os::RegistryRoot::CurrentUser, "Software\\Andere", "Wert"), "1");
    ASSERT_TRUE(WaitForRemover());
}

// The database and its backups lie in the installation folder, which Remover
// deletes: Uninstall names them and keeps copies outside on Yes, deletes
// them on No and removes nothing on Cancel.
// What Setup lays into the installation folder (its media files, the files
// it writes, the service login's settings) is the installation's own: none
// of it is offered to be kept as the shop's files, and Uninstall knows every
// one of them. Setup and Uninstall read the one list of installed files.
TEST_F(UninstallTest, EveryFileSetupInstalledIsLeftOutOfTheShopsFiles)
{
    Install();
    ASSERT_TRUE(setup::schema::StoreServiceLoginPassword(install_ + platform::os::kInstallationSettingsFileName,
                                                         QStringLiteral("geheim")));
    for (const QString& name : platform::os::MediaFileNames())
        EXPECT_TRUE(Exists(install_ + name)) << name.toStdString();
    for (const QString& name : QDir(install_).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(name == platform::os::kDatabaseFileName || platform::os::InstalledFileNames().contains(name))
            << name.toStdString();
    EXPECT_EQ(FindDataFiles(install_), QStringList{install_ + platform::os::kDatabaseFileName});
}

TEST_F(UninstallTest, DatabaseAndBackupFilesAreNamedAndCanBeKept)
{
    Install();
    const QString documents = home_ + "Documents/";
    ASSERT_TRUE(QDir().mkpath(documents));
    QDir().mkpath(install_ + "Sicherung");
    Write(install_ + "Sicherung/backup_vendbase1.db", "SICHERUNG");
    Write(install_ + "vor_ruecksicherung_vendbase1.db", "VORHER");
    // Whatever else the shop saved there: a printed invoice, a note.
    Write(install_ + "Notiz.txt", "keine Datenbank");
    Write(install_ + "Rechnung 1001.pdf", "%PDF-RECHNUNG");
    for (const char* name : {"Sicherung/backup_vendbase1.db", "vor_ruecksicherung_vendbase1.db"})
        ASSERT_TRUE(QFile::setPermissions(install_ + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The user's own files: a picture and a logo, a language file.
    Write(install_ + "Anwenderdaten/schraube.jpg", "BILD");
    QDir().mkpath(install_ + "Anwenderdaten/Logos");
    Write(install_ + "Anwenderdaten/Logos/firma.bmp", "LOGO");
    Write(install_ + "english.prefs", "Name=Name\r\n");
    const QStringList files{install_ + "Anwenderdaten/Logos/firma.bmp",
                            install_ + "Anwenderdaten/schraube.jpg",
                            install_ + "Notiz.txt",
                            install_ + "Rechnung 1001.pdf",
                            install_ + "Sicherung/backup_vendbase1.db",
                            install_ + "english.prefs",
                            install_ + "vendbase1.db",
                            install_ + "vor_ruecksicherung_vendbase1.db"};
    EXPECT_EQ(FindDataFiles(install_), files);

    {
        scenario::Scenario s;
        EXPECT_EQ(RunConfirmed(0, true, platform::ui::ReplyCancel), 0);
        ASSERT_EQ(DataQuestions().size(), 1);
        for (const QString& file : files)
            EXPECT_TRUE(DataQuestions().front().contains(file)) << file.toStdString();
        EXPECT_TRUE(DataQuestions().front().contains(documents + "Vendrana-Daten/"));
        EXPECT_TRUE(DataQuestions().front().contains("Arbeiten andere Arbeitsplätze über das Netzwerk mit dieser "
                                                     "Datenbank"));
        EXPECT_TRUE(DataQuestions().front().contains("Sollen diese Dateien vorher nach "));
        ExpectNothingRemoved();
    }
    {
        scenario::Scenario s;
        EXPECT_EQ(RunConfirmed(0, true, platform::ui::ReplyYes), 0);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
        ASSERT_TRUE(WaitForRemover());
        const QString kept = documents + "Vendrana-Daten/";
        EXPECT_EQ(Endings(), QStringList{"Vendrana wurde erfolgreich von Ihrem Computer entfernt." + kBreak
                                         + "Die aufbewahrten Dateien liegen in " + kept});
        EXPECT_EQ(uninstalltest::ReadAll(kept + "Sicherung/backup_vendbase1.db"), "SICHERUNG");
        EXPECT_EQ(uninstalltest::ReadAll(kept + "vor_ruecksicherung_vendbase1.db"), "VORHER");
        EXPECT_TRUE(Exists(kept + "vendbase1.db"));
        EXPECT_EQ(uninstalltest::ReadAll(kept + "Anwenderdaten/schraube.jpg"), "BILD");
        EXPECT_EQ(uninstalltest::ReadAll(kept + "Anwenderdaten/Logos/firma.bmp"), "LOGO");
        EXPECT_EQ(uninstalltest::ReadAll(kept + "english.prefs"), "Name=Name\r\n");
        EXPECT_EQ(uninstalltest::ReadAll(kept + "Notiz.txt"), "keine Datenbank");
        EXPECT_EQ(uninstalltest::ReadAll(kept + "Rechnung 1001.pdf"), "%PDF-RECHNUNG");
        // The kept copies are for owner and group only, also of files that
        // were readable by everyone (written by an older release).
        for (const char* name : {"Sicherung/backup_vendbase1.db", "vendbase1.db", "vor_ruecksicherung_vendbase1.db"})
            EXPECT_EQ(testsupport::ModeBits(kept + name), testsupport::kOwnerAndGroupOnly) << name;
        // The kept database is a sound copy with the installation's user.
        ASSERT_TRUE(platform::db::OpenDatabase(7, kept + "vendbase1.db"));
        EXPECT_EQ(platform::db::QueryValue(7, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(platform::db::QueryValue(7, "select Kurz from Benutzer where Name = 'Anna'"), "AN");
        platform::db::CloseDatabase(7);
    }
    // A second uninstallation keeps its files beside the first ones.
    EXPECT_EQ(KeepFolderFor(), documents + "Vendrana-Daten 2/");
}

// While a workstation is in the middle of writing the database (its changes
// already partly in the file, the originals in its journal), nothing is
// copied or removed: a plain copy would be damaged and the database deleted
// under it.
TEST_F(UninstallTest, DatabaseInUseStopsBeforeAnythingIsCopiedOrRemoved)
{
    Install();
    QDir().mkpath(home_ + "Documents/");
    constexpr int kWriter = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kWriter, install_ + "vendbase1.db"));
    ASSERT_TRUE(platform::db::ExecuteUpdate(kWriter, "PRAGMA cache_size = 1"));
    ASSERT_TRUE(platform::db::ExecuteUpdate(kWriter, "BEGIN IMMEDIATE"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(platform::db::ExecuteUpdate(kWriter, "insert into Kunden (Kundennummer, Name1) values (?, ?)",
                                                {QString::number(i), QString(200, QLatin1Char('x'))}));
    ExpectStoppedAsInUse();
    ASSERT_TRUE(platform::db::ExecuteUpdate(kWriter, "ROLLBACK"));
    platform::db::CloseDatabase(kWriter);
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
}

// An idle Vendrana of another installation (another workstation on the same
// share) holds no lock of the database, only its in-use mark: the database
// and everything beside it stay until it ends.
TEST_F(UninstallTest, AnIdleVendranaElsewhereStopsBeforeAnythingIsCopiedOrRemoved)
{
    Install();
    QDir().mkpath(home_ + "Documents/");
    testsupport::LockElsewhere idle;
    ASSERT_TRUE(idle.Hold(install_ + "vendbase1.db", testsupport::LockMode::InUseMark));
    ExpectStoppedAsInUse();
    idle.Release();
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
}

// A Vendrana of another workstation starts on the database while the
// question about the database files is open: the removal checks again and
// stops, with nothing removed.
TEST_F(UninstallTest, AVendranaStartedWhileTheDataQuestionIsOpenStopsTheRemoval)
{
    Install();
    QDir().mkpath(home_ + "Documents/");
    testsupport::LockElsewhere started;
    scenario::Scenario s;
    scenario::WhenWaiting([] { scenario::Click(ConfirmUninstallButton); });
    scenario::AnswerAfter(platform::ui::ReplyNo, [&] {
        ASSERT_TRUE(started.Hold(install_ + "vendbase1.db", testsupport::LockMode::InUseMark));
    });
    scenario::Answer(ReplyOK);
    EXPECT_EQ(UninstallMain(), 1); // stopped
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("wird gerade benutzt")) << messages.front().toStdString();
    ExpectNothingRemoved();
    started.Release();
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
}

TEST(LockHolder, Worker) { testsupport::HoldLockAsWorker(); }

// The sequence itself: status texts, bar values and the order of the window
// changes; a Remover lying in the temporary folder beforehand is never run.
TEST_F(UninstallTest, StepsReportInOrderAndAPlantedRemoverIsNeverStarted)
{
    Install();
    const QString marker = root_ + "planted-remover-ran";
    Write(temp_ + "Remover", ("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    platform::os::SetExecutable(temp_ + "Remover");
    Write(temp_ + "Info.txt", "x\r\n" + install_.toUtf8() + "\r\n");

    QStringList log;
    RemovalCallbacks cb;
    cb.beginSteps = [&] { log.append("begin"); };
    cb.stepDone = [&](const QString& status, int step) { log.append(QString::number(step) + " " + status); };
    cb.message = [&](const QString& title, const QString& text) { log.append(title + "|" + text); };
    cb.endSteps = [&] { log.append("end"); };
    const RemovalResult r = RunRemovalSequence(cb);
    EXPECT_EQ(log, (QStringList{"begin", "1 Startmenü-Einträge gelöscht!", "2 Desktop-Verknüpfung gelöscht!",
                                "3 Vendrana Ordner wird gelöscht!", "4 Info.txt kopiert",
                                "5 Registry Eintrag gelöscht", "end"}));
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.removerStarted);
    EXPECT_EQ(r.installFolder, install_);
    ASSERT_TRUE(r.handOverFolder.startsWith(temp_ + kHandOverFolderPrefix)) << r.handOverFolder.toStdString();
    ASSERT_TRUE(WaitForRemover());
    EXPECT_FALSE(Exists(marker));
    EXPECT_TRUE(Exists(temp_ + "Remover"));
    EXPECT_TRUE(Exists(temp_ + "Info.txt"));
}

TEST_F(UninstallTest, HandOverFolderIsPrivate)
{
    Install();
    // A stand-in Remover that leaves its folder as it is, to be looked at.
    QFile::remove(install_ + "Remover");
    Write(install_ + "Remover", "#!/bin/sh\nexit 0\n");
    platform::os::SetExecutable(install_ + "Remover");
    const RemovalResult r = RunRemovalSequence({});
    ASSERT_TRUE(r.removerStarted);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(r.handOverFolder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_TRUE(QFileInfo(r.handOverFolder + "Remover").isExecutable());
    EXPECT_EQ(QFile(r.handOverFolder + "Info.txt").size(), QFile(install_ + "Info.txt").size());
    platform::os::RemoveFolderTree(r.handOverFolder);
}

TEST_F(UninstallTest, DesktopLauncherAlreadyGoneIsReportedAndTheRestGoesOn)
{
    Install();
    ASSERT_TRUE(QFile::remove(DesktopLauncher()));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1), 1);
    EXPECT_EQ(Messages(), QStringList{"Deinstallation|Desktop-Verknüpfung konnte nicht gelöscht werden!"});
    EXPECT_EQ(Endings(), QStringList{"Die Deinstallation wurde nicht vollständig abgeschlossen:" + kBreak
                                     + "Desktop-Verknüpfung konnte nicht gelöscht werden!" + kBreak + "Der Ordner "
                                     + install_ + " wurde gelöscht."});
    EXPECT_FALSE(Exists(menu_));
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(WaitForRemover());
}

TEST_F(UninstallTest, SubfolderInTheMenuFolderFailsStepOneAndTheRestGoesOn)
{
    Install();
    ASSERT_TRUE(QDir().mkpath(menu_ + "Extras"));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1), 1);
    EXPECT_EQ(Messages(), QStringList{"Deinstallation|Startmenü-Einträge konnten nicht gelöscht werden!"});
    EXPECT_TRUE(QFileInfo(menu_ + "Extras").isDir());
    EXPECT_FALSE(Exists(DesktopLauncher()));
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(WaitForRemover());
}

// Info.txt is a plain text file: a line 4 that names any other folder is
// reported and that folder keeps its files.
TEST_F(UninstallTest, MenuLineNamingAnotherFolderIsLeftAlone)
{
    const QString others[] = {root_ + "data/applications/", home_ + "Dokumente/",
                              root_ + "data/applications/../Vendrana/", "applications/Vendrana/"};
    for (const QString& other : others) {
        SCOPED_TRACE(other.toStdString());
        Install();
        const QString folder = other.startsWith('/') ? other : install_ + other;
        QDir().mkpath(folder);
        Write(folder + "Brief.txt", "wichtig");
        WriteInfo("Vendrana Version 4.2.0\r\n" + InfoLine(install_) + InfoLine(desktop_) + InfoLine(other));
        scenario::Scenario s;
        EXPECT_EQ(RunConfirmed(1), 1);
        EXPECT_EQ(Messages(), QStringList{"Deinstallation|Startmenü-Einträge konnten nicht gelöscht werden!" + kBreak
                                          + other + " ist nicht der Menüordner von Vendrana und bleibt erhalten."});
        if (other.startsWith('/')) {
            EXPECT_TRUE(Exists(folder + "Brief.txt"));
        }
        EXPECT_TRUE(Exists(menu_ + platform::os::kMainLauncherName));
        EXPECT_FALSE(KeyExists());
        EXPECT_TRUE(WaitForRemover());
    }
}

TEST_F(UninstallTest, InfoFileOfTwoLines)
{
    Install();
    WriteInfo("Vendrana Version 4.2.0\r\n" + InfoLine(install_));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1), 1);
    // No menu folder named: step 1 fails. No desktop folder named: Setup made no
    // desktop launcher then, so step 2 has nothing to do (and looks nowhere else).
    EXPECT_EQ(Messages(), QStringList{"Deinstallation|Startmenü-Einträge konnten nicht gelöscht werden!"});
    EXPECT_TRUE(Exists(menu_));
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(WaitForRemover());
}

TEST_F(UninstallTest, MissingInfoFileStopsBeforeAnythingIsRemoved)
{
    Install();
    ASSERT_TRUE(QFile::rename(install_ + "Info.txt", root_ + "Info.txt"));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1, false), 1);
    EXPECT_EQ(Messages(), QStringList{"Information|Konnte Info.txt nicht öffnen! Deinstallation wird abgebrochen!"});
    EXPECT_FALSE(platform::ui::WindowExists(UninstallProgressWindow));
    ASSERT_TRUE(QFile::rename(root_ + "Info.txt", install_ + "Info.txt"));
    ExpectNothingRemoved();
}

// Without an absolute installation path the uninstaller never falls back to
// the current folder, even when that folder looks like an installation.
TEST_F(UninstallTest, MissingOrUnusableUninstallEntryRemovesNothing)
{
    using platform::os::RegistryRoot;
    Install();
    QDir::setCurrent(install_);
    const QString message = "Information|Der Deinstallations-Eintrag von Vendrana wurde nicht gefunden!" + kBreak
                            + "Deinstallation wird abgebrochen!";
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no key", [] { platform::os::DeleteRegistryKey(RegistryRoot::LocalMachine, platform::os::kUninstallKey); }},
        {"empty value",
         [] { platform::os::WriteRegistryText(RegistryRoot::LocalMachine, platform::os::kUninstallKey, "UninstallString", ""); }},
        {"relative path",
         [] {
             platform::os::WriteRegistryText(RegistryRoot::LocalMachine, platform::os::kUninstallKey, "UninstallString",
                                             "Uninstall");
         }},
        {"folder with ..",
         [this] {
             platform::os::WriteRegistryText(RegistryRoot::LocalMachine, platform::os::kUninstallKey, "UninstallString",
                                             install_ + "../Vendrana/Uninstall");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        scenario::Scenario s;
        EXPECT_EQ(RunConfirmed(1, false), 1);
        EXPECT_EQ(Messages(), QStringList{message});
        for (const QString& path : {menu_ + platform::os::kMainLauncherName, DesktopLauncher(), install_ + "Info.txt"})
            EXPECT_TRUE(Exists(path)) << path.toStdString();
        EXPECT_TRUE(HandOverFolders().isEmpty());
        setup::WriteUninstallRegistryEntry(install_);
    }
}

TEST_F(UninstallTest, FolderThatIsNoInstallationStopsBeforeAnythingIsRemoved)
{
    Install();
    // Info.txt names another folder (the installation was moved by hand).
    WriteInfo("Vendrana Version 4.2.0\r\n" + InfoLine(root_ + "Alt/Vendrana/") + InfoLine(desktop_) + InfoLine(menu_));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1, false), 1);
    EXPECT_EQ(Messages(), QStringList{"Information|In " + install_ + " wurde keine Vendrana-Installation gefunden!"
                                      + kBreak + "Deinstallation wird abgebrochen!"});
    ExpectNothingRemoved();
}

// A Remover that refuses the folder at its end (a workstation opened the
// database meanwhile) deleted nothing: the user is told why, and the entry
// stays with the folder so that the uninstallation can be run again.
TEST_F(UninstallTest, RemoverThatRefusesTheFolderIsToldAndKeepsTheEntry)
{
    Install();
    QFile::remove(install_ + "Remover");
    Write(install_ + "Remover", ("#!/bin/sh\necho 'Remover: " + install_
                                 + " wird nicht gelöscht (die Datenbank wird gerade benutzt)' >&2\nexit 1\n")
                                    .toUtf8());
    platform::os::SetExecutable(install_ + "Remover");
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(), 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("\n").toStdString();
    EXPECT_EQ(Endings(), QStringList{"Die Deinstallation wurde nicht vollständig abgeschlossen:" + kBreak
                                     + "Der Vendrana-Ordner wurde nicht gelöscht: " + install_
                                     + " wird nicht gelöscht (die Datenbank wird gerade benutzt)" + kBreak
                                     + "Der Ordner " + install_
                                     + " bleibt erhalten; die Deinstallation kann wiederholt werden."});
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
    EXPECT_TRUE(KeyExists());
    EXPECT_EQ(platform::os::ReadRegistryText(platform::os::RegistryRoot::LocalMachine, platform::os::kUninstallKey,
                                             "UninstallString"),
              install_ + "Uninstall");
    // The stand-in leaves its hand-over folder behind.
    for (const QString& folder : HandOverFolders())
        ASSERT_TRUE(platform::os::RemoveFolderTree(temp_ + folder + "/"));
}

// When Remover cannot be handed over, nothing is started and the entry stays,
// so that the uninstallation can be repeated.
TEST_F(UninstallTest, FailedHandOverStartsNothingAndKeepsTheEntry)
{
    Install();
    const QString marker = root_ + "planted-remover-ran";
    Write(temp_ + "Remover", ("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    platform::os::SetExecutable(temp_ + "Remover");
    ASSERT_TRUE(QFile::remove(install_ + "Remover"));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(2), 1);
    EXPECT_EQ(Messages(), (QStringList{"Uninstall|Remover konnte nicht kopiert werden",
                                       "Uninstall|Registry Eintrag bleibt erhalten, damit die Deinstallation "
                                       "wiederholt werden kann"}));
    EXPECT_EQ(Endings(), QStringList{"Die Deinstallation wurde nicht vollständig abgeschlossen:" + kBreak
                                     + "Remover konnte nicht kopiert werden" + kBreak
                                     + "Registry Eintrag bleibt erhalten, damit die Deinstallation wiederholt werden "
                                       "kann" + kBreak + "Der Ordner " + install_
                                     + " bleibt erhalten; die Deinstallation kann wiederholt werden."});
    EXPECT_FALSE(Exists(menu_));
    EXPECT_FALSE(Exists(DesktopLauncher()));
    EXPECT_TRUE(KeyExists());
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
    EXPECT_TRUE(HandOverFolders().isEmpty());
    uninstalltest::WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(Exists(marker));
}

// A Remover that cannot be started (here: not executable) leaves the
// installation, and with it the entry, as it was.
TEST_F(UninstallTest, RemoverThatCannotStartKeepsTheEntry)
{
    using platform::os::RegistryRoot;
    Install();
    const QStringList names = platform::os::RegistryValueNames(RegistryRoot::LocalMachine, platform::os::kUninstallKey);
    ASSERT_TRUE(QFile::setPermissions(install_ + "Remover", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    scenario::Scenario s;
    EXPECT_EQ(RunConfirmed(1), 1);
    EXPECT_EQ(Messages(), QStringList{"Uninstall|Remover konnte nicht gestartet werden"});
    EXPECT_EQ(Endings(), QStringList{"Die Deinstallation wurde nicht vollständig abgeschlossen:" + kBreak
                                     + "Remover konnte nicht gestartet werden" + kBreak + "Der Ordner " + install_
                                     + " bleibt erhalten; die Deinstallation kann wiederholt werden."});
    EXPECT_EQ(platform::os::RegistryValueNames(RegistryRoot::LocalMachine, platform::os::kUninstallKey), names);
    EXPECT_EQ(platform::os::ReadRegistryText(RegistryRoot::LocalMachine, platform::os::kUninstallKey, "UninstallString"),
              install_ + "Uninstall");
    EXPECT_TRUE(Exists(install_ + "vendbase1.db"));
    EXPECT_TRUE(HandOverFolders().isEmpty());
}

// The confirmation page: the warning text fits the page and stays clear of
// the buttons; pictures of it over the background window and of the progress
// window when VENDRANA_PICTURE_DIR names a folder.
TEST_F(UninstallTest, ConfirmationPageAndProgressWindowLook)
{
    scenario::Scenario s;
    OpenUninstallBackgroundWindow();
    OpenConfirmPage();
    auto* label = qobject_cast<QLabel*>(scenario::Widget(ConfirmWarningLabel, ConfirmPage));
    ASSERT_NE(label, nullptr);
    const QRect text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, label->width(), 10000), int(label->alignment()) | Qt::TextWordWrap,
                                         label->text());
    const QWidget* button = scenario::Widget(ConfirmUninstallButton, ConfirmPage);
    ASSERT_NE(button, nullptr);
    EXPECT_LE(label->y() + text.bottom(), button->y()) << "the warning runs into the buttons";
    EXPECT_LE(label->y() + label->height(), button->y());
    EXPECT_LE(label->x() + label->width(), platform::ui::WindowWidth(ConfirmPage));
    EXPECT_LE(text.height(), label->height()) << "the warning is cut at the bottom";
    EXPECT_LE(label->x() + text.right(), platform::ui::WindowWidth(ConfirmPage) - 10) << "the warning is cut at the right";
    EXPECT_EQ(label->text().count('\n'), 8);

    const QString dir = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!dir.isEmpty()) {
        // The two top-level windows as the user sees them: the page over the background.
        QWidget* background = platform::ui::NativeWindow(UninstallBackgroundWindow);
        QWidget* page = platform::ui::NativeWindow(ConfirmPage);
        QImage picture = background->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(page->mapToGlobal(QPoint(0, 0)) - background->mapToGlobal(QPoint(0, 0)), page->grab());
        painter.end();
        EXPECT_TRUE(picture.save(dir + "/uninstall-confirm.png"));
    }
    platform::ui::DestroyNumberedWindow(ConfirmPage);
    OpenUninstallProgressWindow();
    platform::ui::SetControlTargetWindow(UninstallProgressWindow);
    platform::ui::SetControlText(ProgressStatusLabel, "Vendrana Ordner wird gelöscht!");
    platform::ui::SetControlState(ProgressBar, 3);
    EXPECT_EQ(platform::ui::WindowWidth(UninstallProgressWindow), 353);
    EXPECT_EQ(platform::ui::WindowHeight(UninstallProgressWindow), 121);
    EXPECT_EQ(platform::ui::ControlAttribute(ProgressBar, platform::ui::ProgressMaximum), 5);
    if (!dir.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(UninstallProgressWindow, dir + "/uninstall-progress.png"));
    }
}
