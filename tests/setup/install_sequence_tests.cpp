// The installation sequence without windows: fresh installation, update,
// client set-up and the failures that end or do not end Setup.
#include "install_fixture.h"

#include "platform/crypto/password.h"
#include "platform/os/registry.h"
#include "setup/install_files.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/os/lock_holder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace setup;
using setuptest::InstallWorld;

namespace {

QString LauncherLine(const QByteArray& text, const QString& key)
{
    for (const QString& line : QString::fromUtf8(text).split('\n'))
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    return "<none>";
}

} // namespace

TEST(SetupFolders, ChosenFolderGetsTheProductFolder)
{
    struct Case {
        const char* chosen;
        const char* install;
        const char* parent;
    };
    // Each case gives the chosen folder, the installation folder Setup makes of it, and its
    // parent. A missing trailing slash is added, and a folder already ending in the product name
    // is kept. The comparison is case-sensitive, so /srv/vendrana/ still gets the product folder
    // added.
    const Case cases[] = {
        {"/home/anna/", "/home/anna/Vendrana/", "/home/anna/"},
        {"/media/d/Programme/", "/media/d/Programme/Vendrana/", "/media/d/Programme/"},
        {"/media/d/Programme/Vendrana/", "/media/d/Programme/Vendrana/", "/media/d/Programme/"},
        {"/media/d/Programme/Vendrana", "/media/d/Programme/Vendrana/", "/media/d/Programme/"},
        // The rule looks at the last nine characters only.
        {"/srv/MeinVendrana/", "/srv/MeinVendrana/", "/srv/"},
        {"/srv/vendrana/", "/srv/vendrana/Vendrana/", "/srv/vendrana/"},
    };
    for (const Case& c : cases) {
        const FolderChoice choice = ChooseInstallFolder(c.chosen);
        EXPECT_EQ(choice.installFolder, c.install) << c.chosen;
        EXPECT_EQ(choice.parentFolder, c.parent) << c.chosen;
    }
}

// Only regular files with exactly these names count: the program alone makes a client
// installation, and the database beside it makes a database installation.
TEST_F(InstallWorld, ExistingInstallationIsFoundByExactNames)
{
    const QString f = root_ + "probe/";
    QDir().mkpath(f);
    EXPECT_EQ(FindExistingInstallation(f), ExistingInstallation::NoInstallation);
    Write(f + "vendrana", "x"); // other case: not the program
    EXPECT_EQ(FindExistingInstallation(f), ExistingInstallation::NoInstallation);
    // Folders of those names are no installation.
    QDir().mkpath(f + "sub/Vendrana");
    QDir().mkpath(f + "sub/vendbase1.db");
    EXPECT_EQ(FindExistingInstallation(f + "sub/"), ExistingInstallation::NoInstallation);
    Write(f + "Vendrana", "x");
    EXPECT_EQ(FindExistingInstallation(f), ExistingInstallation::ClientInstallation);
    // An empty database file counts as well, so only the file's presence is checked here.
    Write(f + "vendbase1.db", "");
    EXPECT_EQ(FindExistingInstallation(f), ExistingInstallation::DatabaseInstallation);
    // A folder that does not exist is simply no installation, not an error.
    EXPECT_EQ(FindExistingInstallation(root_ + "missing/"), ExistingInstallation::NoInstallation);
}

TEST_F(InstallWorld, FreshSingleWorkstationInstallation)
{
    const QString install = home_ + "Vendrana/";
    const InstallResult r = Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer));
    // When the run does not complete, the joined messages show what Setup said.
    ASSERT_EQ(r.outcome, InstallOutcome::Completed) << messages_.join("\n").toStdString();
    EXPECT_EQ(messages_, QStringList{"Vendrana Setup|Vendrana wurde erfolgreich installiert"});

    // The folder and its files.
    for (const char* name : {"Vendrana", "Uninstall", "Remover"}) {
        EXPECT_TRUE(QFileInfo(install + name).isExecutable()) << name;
    }
    EXPECT_EQ(Read(install + "Lizenzvertrag.txt"), Read(media_ + "Lizenzvertrag.txt"));
    EXPECT_EQ(Read(install + "Vendlogo.jpg"), "JPEG");
    EXPECT_EQ(Read(install + "Vendrana Handbuch.pdf"), "%PDF-1.4");
    EXPECT_FALSE(QFileInfo::exists(install + "sqlite3.dll"));
    EXPECT_TRUE(platform::os::FolderExists(install + "Anwenderdaten"));
    // 57 picture files: one for each name the fixture wrote into the media's Image folder.
    EXPECT_EQ(QDir(install + "Image").entryList(QDir::Files).size(), 57);
    EXPECT_EQ(Read(install + "Image/1_Info.png"), "1_Info.png");

    // DB_Path.txt and Info.txt byte for byte.
    EXPECT_EQ(Read(install + "DB_Path.txt"), install.toUtf8());
    const QString menu = root_ + "data/applications/Vendrana/";
    EXPECT_EQ(r.productMenuFolder, menu);
    // Four CRLF-ended lines: version, installation folder, desktop folder and product menu folder.
    EXPECT_EQ(Read(install + "Info.txt"),
              ("Vendrana Version 4.2.0\r\n" + install + "\r\n" + desktop_ + "\r\n" + menu + "\r\n").toUtf8());

    // Launchers: three in the menu folder, one on the desktop.
    const QByteArray main = Read(menu + "Vendrana.desktop");
    EXPECT_EQ(LauncherLine(main, "Exec"), install + "Vendrana");
    EXPECT_EQ(LauncherLine(main, "Path"), install);
    EXPECT_EQ(LauncherLine(main, "Icon"), install + "Vendlogo.jpg");
    EXPECT_EQ(LauncherLine(Read(menu + "Vendrana Handbuch.desktop"), "Exec"),
              "xdg-open \"" + install + "Vendrana Handbuch.pdf\"");
    EXPECT_EQ(LauncherLine(Read(menu + "Uninstall.desktop"), "Exec"), install + "Uninstall");
    // The desktop launcher is a byte-for-byte copy of the main menu launcher, and it is marked
    // executable.
    EXPECT_EQ(Read(desktop_ + "Vendrana.desktop"), main);
    EXPECT_TRUE(QFileInfo(desktop_ + "Vendrana.desktop").isExecutable());

    // The uninstall entry.
    using platform::os::RegistryRoot;
    // Exactly these seven value names, in this order, and no others.
    EXPECT_EQ(platform::os::RegistryValueNames(RegistryRoot::LocalMachine, kUninstallKey),
              (QStringList{"DisplayName", "DisplayIcon", "Publisher", "URLInfoAbout", "HelpLink", "Contact",
                           "UninstallString"}));
    EXPECT_EQ(platform::os::ReadRegistryText(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString"),
              install + "Uninstall");
    EXPECT_EQ(platform::os::ReadRegistryText(RegistryRoot::LocalMachine, kUninstallKey, "DisplayName"), "Vendrana");
    // The help link and the about link carry the same text.
    EXPECT_EQ(platform::os::ReadRegistryText(RegistryRoot::LocalMachine, kUninstallKey, "HelpLink"),
              platform::os::ReadRegistryText(RegistryRoot::LocalMachine, kUninstallKey, "URLInfoAbout"));

    // The database: tables, default rows, the first user's hash, the company row.
    const QString db = install + "vendbase1.db";
    // A fresh database has 45 tables and 49 default rows in Bezeichnungen2.
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "45");
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Bezeichnungen2"), "49");
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Einstellungen"), "1");
    EXPECT_EQ(DbValue(db, "SELECT RE_BelegNr FROM Einstellungen"), "0");
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Benutzer"), "1");
    // The first user gets the short name from Options and all eight permission flags set.
    EXPECT_EQ(DbValue(db, "SELECT Kurz || '/' || Berechtigungen FROM Benutzer WHERE Name = 'Anna'"), "AN/11111111");
    const QString hash = DbValue(db, "SELECT Passwort FROM Benutzer WHERE Name = 'Anna'");
    EXPECT_TRUE(platform::crypto::IsPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(platform::crypto::VerifyPassword("Pass wort", hash));
    // A prefix of the password is rejected, so the hash covers the password in full.
    EXPECT_FALSE(platform::crypto::VerifyPassword("Pass", hash));
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Firmenstamm"), "1");
    // Firmenstamm's date is stored as text in day.month.year hours:minutes:seconds form.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")
                    .match(DbValue(db, "SELECT Datum FROM Firmenstamm"))
                    .hasMatch());
    EXPECT_NE(r.installTime, platform::InvalidDate);

    // The steps in their order.
    QStringList expected = {"Installationsordner angelegt", "Lizenzvertrag.txt kopiert", "vendlogo.jpg kopiert",
                            "Vendrana kopiert", "Uninstall kopiert", "Remover kopiert",
                            "Vendrana Handbuch.pdf kopiert", "Datenbank vendbase1.db angelegt",
                            "Grundeinstellungen übernommen", "Benutzer angelegt", "StartVerzeichnis wurde erstellt",
                            "Startmenü-Verknüpfung erstellt", "Startmenü-Verknüpfung erstellt",
                            "Startmenü-Verknüpfung erstellt", "Desktop-Verknüpfung erstellt", "DB_Path.txt erstellt",
                            "Ordner Anwenderdaten erstellt", "Info.txt erstellt", "Image-Ordner erstellt",
                            "Image-Dateien kopiert", "Vendrana wurde erfolgreich registriert!"};
    // Each search starts just after the previous find, so the statuses must come in this order.
    // The menu launcher status must therefore be found three separate times.
    qsizetype at = 0;
    for (const QString& s : expected) {
        at = statuses_.indexOf(s, at);
        ASSERT_GE(at, 0) << "missing or out of order: " << s.toStdString();
        ++at;
    }
    EXPECT_GT(lastStep_, 75); // every table counts: the bar stays full
}

// The database holds password hashes and all business data: under the usual
// umask a fresh installation's file is still not readable by other users.
TEST_F(InstallWorld, FreshDatabaseIsForOwnerAndGroupOnly)
{
    // UsualUmask holds an ordinary umask for the test's scope, so the expected bits are Setup's
    // doing under common conditions.
    const testsupport::UsualUmask umask;
    const QString install = home_ + "Vendrana/";
    const InstallResult r = Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer));
    ASSERT_EQ(r.outcome, InstallOutcome::Completed) << messages_.join("\n").toStdString();
    // Owner and group bits only; others get nothing.
    EXPECT_EQ(testsupport::ModeBits(install + "vendbase1.db"), testsupport::kOwnerAndGroupOnly);
}

// A second workstation reaches the share as another user of the shop's
// group: it must create SQLite's journal beside the database, open the
// in-use mark for writing and read what Setup wrote, whatever the umask.
TEST_F(InstallWorld, ShopGroupCanWriteTheSharedFoldersAndFiles)
{
    const testsupport::UsualUmask umask;
    // The share's folder, open to the shop's group.
    ASSERT_TRUE(QFile::setPermissions(home_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ExeGroup));
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed)
        << messages_.join("\n").toStdString();
    // The in-use mark as an idle Vendrana of another workstation makes it.
    testsupport::LockElsewhere vendrana;
    // Holding the in-use mark creates vendbase1.db.inuse beside the database, whose mode the cases
    // check.
    ASSERT_TRUE(vendrana.Hold(install + "vendbase1.db", testsupport::LockMode::InUseMark));
    // Folders need the search bit besides read and write; plain files get only read and write.
    const auto ownerAndGroupAll =
        testsupport::kOwnerAndGroupOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    const struct {
        QString path;
        QFileDevice::Permissions mode;
    } cases[] = {
        {install, ownerAndGroupAll},
        {install + "Anwenderdaten", ownerAndGroupAll},
        {install + "Image", ownerAndGroupAll},
        {install + "vendbase1.db.inuse", testsupport::kOwnerAndGroupOnly},
        {install + "DB_Path.txt", testsupport::kOwnerAndGroupOnly},
        {install + "Info.txt", testsupport::kOwnerAndGroupOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::ModeBits(c.path), c.mode) << c.path.toStdString();
    // Released only after the checks, since the mark file is checked while it is held.
    vendrana.Release();
}

TEST_F(InstallWorld, UpdateKeepsCountersUserEditsAndInfoFile)
{
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed);
    const QString db = install + "vendbase1.db";
    ASSERT_TRUE(platform::db::OpenDatabase(kCheckConnection, db));
    // RE_Color is emptied and AN_BelegNr set, so the update shows which values it keeps and which
    // empty ones it refills.
    ASSERT_TRUE(platform::db::ExecuteUpdate(kCheckConnection,
                                            "UPDATE Einstellungen SET RE_BelegNr = '1234', RE_Color = '', AN_BelegNr = 'Inaktiv'"));
    ASSERT_TRUE(platform::db::ExecuteUpdate(kCheckConnection, "UPDATE Bezeichnungen2 SET Bez2 = 'Blatt' WHERE Bez1 = 'Seite'"));
    // The deleted Seriennummer row must come back with its default text.
    ASSERT_TRUE(platform::db::ExecuteUpdate(kCheckConnection, "DELETE FROM Bezeichnungen2 WHERE Bez1 = 'Seriennummer'"));
    platform::db::CloseDatabase(kCheckConnection);
    // Info.txt, DB_Path.txt, the program, a stale registry value and the desktop launcher are
    // changed here to see which of them the update restores.
    Write(install + "Info.txt", "left as it is\r\n");
    Write(install + "DB_Path.txt", "/somewhere/else/");
    Write(install + "Vendrana", "old program");
    ASSERT_TRUE(platform::os::WriteRegistryText(platform::os::RegistryRoot::LocalMachine, kUninstallKey, "Stale", "x"));
    QFile::remove(desktop_ + "Vendrana.desktop");
    // Clearing the logs leaves only the update's own status lines and messages.
    statuses_.clear();
    messages_.clear();

    ASSERT_EQ(FindExistingInstallation(install), ExistingInstallation::DatabaseInstallation);
    const InstallResult r = Run(Options(install, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer));
    ASSERT_EQ(r.outcome, InstallOutcome::Completed) << messages_.join("\n").toStdString();
    EXPECT_EQ(messages_, QStringList{"Vendrana Setup|Vendrana wurde erfolgreich installiert"});
    // Counters and user edits survive, while RE_Color's emptied value is refilled with its
    // default.
    EXPECT_EQ(DbValue(db, "SELECT RE_BelegNr FROM Einstellungen"), "1234");
    EXPECT_EQ(DbValue(db, "SELECT AN_BelegNr FROM Einstellungen"), "Inaktiv");
    EXPECT_EQ(DbValue(db, "SELECT RE_Color FROM Einstellungen"), "16769482");
    EXPECT_EQ(DbValue(db, "SELECT Bez2 FROM Bezeichnungen2 WHERE Bez1 = 'Seite'"), "Blatt");
    EXPECT_EQ(DbValue(db, "SELECT Bez2 FROM Bezeichnungen2 WHERE Bez1 = 'Seriennummer'"), "Seriennummer");
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Benutzer"), "1");
    EXPECT_EQ(DbValue(db, "SELECT count(*) FROM Firmenstamm"), "1");
    // Info.txt stays as the user left it, while DB_Path.txt is rewritten to the installation
    // folder.
    EXPECT_EQ(Read(install + "Info.txt"), "left as it is\r\n");
    EXPECT_EQ(Read(install + "DB_Path.txt"), install.toUtf8());
    EXPECT_EQ(Read(install + "Vendrana"), Read(media_ + "Vendrana"));
    EXPECT_TRUE(QFileInfo::exists(desktop_ + "Vendrana.desktop"));
    // Seven values again: the stale one is gone.
    EXPECT_EQ(platform::os::RegistryValueNames(platform::os::RegistryRoot::LocalMachine, kUninstallKey).size(), 7);
    // None of the steps that only a fresh installation does appear in the update's statuses.
    for (const char* absent : {"Installationsordner angelegt", "Datenbank vendbase1.db angelegt", "Benutzer angelegt",
                               "Image-Ordner erstellt", "Ordner Anwenderdaten erstellt", "Info.txt erstellt"})
        EXPECT_FALSE(statuses_.contains(absent)) << absent;
    // A restored Bezeichnung is reported by name while it is saved.
    EXPECT_TRUE(statuses_.contains("Bezeichnung [Seriennummer] wird gespeichert"));
    // The database phase says what runs, and it runs before any program is
    // replaced.
    const qsizetype phase = statuses_.indexOf("Datenbank wird aktualisiert …");
    ASSERT_GE(phase, 0);
    EXPECT_LT(phase, statuses_.indexOf("Vendrana kopiert"));
    EXPECT_TRUE(statuses_.contains("Datenbank: Kassenbuchungen werden eingeordnet …"));
}

TEST(LockHolder, Worker)
{
    testsupport::HoldLockAsWorker();
}

// An update replaces no program before it knows that it can update the
// database: not while another workstation writes to it, and not while a
// Vendrana of any workstation has it open, idle or not (the new program
// would meet the old schema, the old one the new).
TEST_F(InstallWorld, UpdateThatCannotUpdateTheDatabaseReplacesNothing)
{
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed);
    struct Case {
        const char* what;
        testsupport::LockMode mode;
        const char* told;
    };
    // Two kinds of hold: an immediate lock as a writing workstation takes, and the in-use mark of
    // an idle program. Each must end Setup with its own reason.
    const Case cases[] = {
        {"another workstation writes", testsupport::LockMode::Immediate, "Ein anderer Arbeitsplatz schreibt gerade"},
        {"an idle Vendrana has it open", testsupport::LockMode::InUseMark, "Vendrana arbeitet noch mit der Datenbank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the old program, so any replacement would show.
        Write(install + "Vendrana", "old program");
        messages_.clear();
        testsupport::LockElsewhere other;
        ASSERT_TRUE(other.Hold(install + "vendbase1.db", c.mode));
        const InstallResult r =
            Run(Options(install, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer));
        // Released before the checks, so a failed assertion does not leave the lock held for the
        // next round or the final run.
        other.Release();
        EXPECT_EQ(r.outcome, InstallOutcome::Ended);
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(QString::fromUtf8(c.told))) << messages_[0].toStdString();
        // Every refusal ends the same way, saying nothing was changed.
        EXPECT_TRUE(messages_[0].endsWith("Es wurde nichts verändert.\n\rSetup wird abgebrochen"));
        EXPECT_EQ(Read(install + "Vendrana"), "old program");
    }
    // Once the database is free the update runs.
    messages_.clear();
    // With no hold left, the same options complete and the program is replaced.
    EXPECT_EQ(Run(Options(install, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed)
        << messages_.join("\n").toStdString();
    EXPECT_EQ(Read(install + "Vendrana"), Read(media_ + "Vendrana"));
}

// An update over a database with damaged pages (the header and schema read
// well) is told so in German before anything is replaced: it would fail
// half-way with SQLite's English error, after the programs were copied.
TEST_F(InstallWorld, UpdateOverADamagedDatabaseReplacesNothing)
{
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed);
    const QString database = install + "vendbase1.db";
    ASSERT_TRUE(platform::db::OpenDatabase(setup::schema::kLocalConnection, database));
    // The page size and the Benutzer table's root page are read before the file is damaged.
    const qint64 pageSize =
        platform::db::QueryValue(setup::schema::kLocalConnection, QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 usersPage =
        platform::db::QueryValue(setup::schema::kLocalConnection,
                                 QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Benutzer'"))
            .toLongLong();
    platform::db::CloseDatabase(setup::schema::kLocalConnection);
    // Page 1 holds the header and schema, so the damaged page must be a later one for them to keep
    // reading well.
    ASSERT_GT(usersPage, 1);
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1: with 4096-byte pages, root page 3 starts at byte (3 - 1) *
        // 4096 = 8192.
        file.seek((usersPage - 1) * pageSize);
        // The whole page is overwritten with one repeated byte.
        file.write(QByteArray(pageSize, '\x5a'));
    }
    // The damaged bytes are kept to prove the refused run leaves the file exactly as it was.
    const QByteArray damaged = Read(database);
    Write(install + "Vendrana", "old program");
    messages_.clear();
    const InstallResult r =
        Run(Options(install, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer));
    EXPECT_EQ(r.outcome, InstallOutcome::Ended);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("Die Datenbank ist beschädigt: Teile der Datei sind überschrieben oder fehlen."))
        << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("neueste Datensicherung"));
    // SQLite's own English wording does not reach the user.
    EXPECT_FALSE(messages_[0].contains("malformed"));
    EXPECT_TRUE(messages_[0].endsWith("Es wurde nichts verändert.\n\rSetup wird abgebrochen"));
    EXPECT_EQ(Read(install + "Vendrana"), "old program");
    EXPECT_EQ(Read(database), damaged);
}

// SetUp makes a server installation and keeps its database bytes and modification time, so later
// tests can prove client runs leave it alone.
class ClientInstall : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        server_ = root_ + "server/Vendrana/";
        QDir().mkpath(root_ + "server");
        ASSERT_EQ(Run(Options(server_, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
                  InstallOutcome::Completed);
        serverBytes_ = Read(server_ + "vendbase1.db");
        serverTime_ = QFileInfo(server_ + "vendbase1.db").lastModified();
        // Cleared so each test sees only the lines and messages of its client run.
        statuses_.clear();
        messages_.clear();
        // The client goes into home_, a folder apart from the server's.
        client_ = home_ + "Vendrana/";
    }
    QString server_, client_;
    QByteArray serverBytes_;
    QDateTime serverTime_;
};

TEST_F(ClientInstall, FreshClientPointsAtTheServerAndLeavesItsDatabaseAlone)
{
    InstallOptions o = Options(client_, ExistingInstallation::NoInstallation, InstallMode::ModeClient);
    o.serverFolder = server_;
    const InstallResult r = Run(o);
    ASSERT_EQ(r.outcome, InstallOutcome::Completed) << messages_.join("\n").toStdString();
    EXPECT_EQ(messages_, QStringList{"Vendrana Setup|Vendrana wurde erfolgreich installiert"});
    // The client's DB_Path.txt points at the server folder.
    EXPECT_EQ(Read(client_ + "DB_Path.txt"), server_.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(client_ + "vendbase1.db"));
    // A client gets no database and no Anwenderdaten folder, but the pictures are still copied.
    EXPECT_FALSE(QFileInfo::exists(client_ + "Anwenderdaten"));
    EXPECT_EQ(QDir(client_ + "Image").entryList(QDir::Files).size(), 57);
    EXPECT_TRUE(Read(client_ + "Info.txt").startsWith("Vendrana Version 4.2.0\r\n" + client_.toUtf8() + "\r\n"));
    EXPECT_EQ(Read(server_ + "vendbase1.db"), serverBytes_);
    // Even the modification time is unchanged, so the server's database is not written at all.
    EXPECT_EQ(QFileInfo(server_ + "vendbase1.db").lastModified(), serverTime_);
    // Afterwards the client folder is recognised as a client installation.
    EXPECT_EQ(FindExistingInstallation(client_), ExistingInstallation::ClientInstallation);
    // The default-settings step is skipped on a client.
    EXPECT_FALSE(statuses_.contains("Grundeinstellungen übernommen"));
}

TEST_F(ClientInstall, ClientUpdateKeepsDbPathAndRewritesInfo)
{
    InstallOptions o = Options(client_, ExistingInstallation::NoInstallation, InstallMode::ModeClient);
    o.serverFolder = server_;
    ASSERT_EQ(Run(o).outcome, InstallOutcome::Completed);
    // Both files are overwritten to see which of them the client update rewrites.
    Write(client_ + "DB_Path.txt", "/old/server/");
    Write(client_ + "Info.txt", "old");
    o.existing = ExistingInstallation::ClientInstallation;
    o.serverFolder = server_;
    messages_.clear();
    ASSERT_EQ(Run(o).outcome, InstallOutcome::Completed);
    // A client update keeps DB_Path.txt as it is, unlike the database update, but rewrites
    // Info.txt.
    EXPECT_EQ(Read(client_ + "DB_Path.txt"), "/old/server/");
    EXPECT_TRUE(Read(client_ + "Info.txt").startsWith("Vendrana Version"));
    EXPECT_EQ(Read(server_ + "vendbase1.db"), serverBytes_);
}

// A server whose database the server's Setup has not brought to this
// version: the client is refused before anything is installed, and told to
// update the server first (a new client would run on the old schema).
TEST_F(ClientInstall, AnOutdatedServerDatabaseRefusesTheClient)
{
    InstallOptions o = Options(client_, ExistingInstallation::NoInstallation, InstallMode::ModeClient);
    o.serverFolder = server_;
    ASSERT_EQ(Run(o).outcome, InstallOutcome::Completed);
    Write(client_ + "Vendrana", "old program");
    ASSERT_TRUE(platform::db::OpenDatabase(kCheckConnection, server_ + "vendbase1.db"));
    // Dropping one trigger is enough for the server's schema to count as outdated.
    ASSERT_TRUE(platform::db::ExecuteUpdate(kCheckConnection, "DROP TRIGGER Barzahlung_Kassastand"));
    platform::db::CloseDatabase(kCheckConnection);
    const QString refusal = "Vendrana Setup|Die Datenbank auf dem Server ist nicht auf dem Stand dieser Version von "
                            "Vendrana:\n\r" + server_ + "vendbase1.db\n\rBitte aktualisieren Sie zuerst den Server "
                            "mit Setup und installieren Sie danach diesen Arbeitsplatz.\n\rEs wurde nichts "
                            "verändert.\n\rSetup wird abgebrochen";
    // An update of the client keeps its program.
    o.existing = ExistingInstallation::ClientInstallation;
    messages_.clear();
    // The update ends, and the client's old program stays in place.
    EXPECT_EQ(Run(o).outcome, InstallOutcome::Ended);
    EXPECT_EQ(messages_, QStringList{refusal});
    EXPECT_EQ(Read(client_ + "Vendrana"), "old program");
    // A new client is not made.
    const QString second = root_ + "second/Vendrana/";
    QDir().mkpath(root_ + "second");
    InstallOptions fresh = Options(second, ExistingInstallation::NoInstallation, InstallMode::ModeClient);
    fresh.serverFolder = server_;
    messages_.clear();
    EXPECT_EQ(Run(fresh).outcome, InstallOutcome::Ended);
    EXPECT_EQ(messages_, QStringList{refusal});
    // The fresh client's installation folder is not even created.
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(ClientInstall, UnreachableServerDatabaseIsReportedAndTheRunGoesOn)
{
    InstallOptions o = Options(client_, ExistingInstallation::NoInstallation, InstallMode::ModeClient);
    o.serverFolder = root_ + "nowhere/";
    // The run still counts as Completed; only its messages tell that the client cannot work.
    ASSERT_EQ(Run(o).outcome, InstallOutcome::Completed);
    // A client that cannot work with the server's database is not "erfolgreich".
    EXPECT_EQ(messages_, (QStringList{"Datenbank|Konnte Datenbank auf Server nicht öffnen!",
                                      "Vendrana Setup|Vendrana wurde installiert, kann mit der Datenbank auf dem "
                                      "Server aber nicht arbeiten."}));
    EXPECT_FALSE(QFileInfo::exists(root_ + "nowhere/vendbase1.db")); // never created by the check
}

TEST_F(InstallWorld, DatabaseThatCannotBeOpenedEndsSetup)
{
    const QString install = home_ + "Vendrana/";
    QDir().mkpath(install);
    Write(install + "vendbase1.db", QByteArray(4096, 'x')); // not a database
    const InstallResult r = Run(Options(install, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer));
    EXPECT_EQ(r.outcome, InstallOutcome::Ended);
    ASSERT_EQ(messages_.size(), 1);
    // Its own title and the open error come first, and the end of Setup comes last.
    EXPECT_TRUE(messages_[0].startsWith("Database Setup|Datenbank konnte nicht geöffnet werden\n\r")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].endsWith("\n\rSetup wird abgebrochen"));
    EXPECT_FALSE(statuses_.contains("Grundeinstellungen übernommen"));
    // No DB_Path.txt is written, and the unreadable file is left as it was.
    EXPECT_FALSE(QFileInfo::exists(install + "DB_Path.txt"));
    EXPECT_EQ(Read(install + "vendbase1.db"), QByteArray(4096, 'x'));
    // Told before any program was replaced.
    EXPECT_FALSE(QFileInfo::exists(install + "Vendrana"));
}

TEST_F(InstallWorld, FreshInstallationAcceptsExistingImageAndUserDataFolders)
{
    const QString install = home_ + "Vendrana/";
    // Both folders exist before the fresh run, and one of them holds a user file.
    QDir().mkpath(install + "Image");
    QDir().mkpath(install + "Anwenderdaten");
    Write(install + "Anwenderdaten/logo.png", "mine");
    const InstallResult r = Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer));
    ASSERT_EQ(r.outcome, InstallOutcome::Completed) << messages_.join("\n").toStdString();
    EXPECT_EQ(messages_, QStringList{"Vendrana Setup|Vendrana wurde erfolgreich installiert"});
    // The existing folder is reported, not treated as a failure.
    EXPECT_TRUE(statuses_.contains("Installationsordner bereits vorhanden"));
    EXPECT_EQ(QDir(install + "Image").entryList(QDir::Files).size(), 57);
    // The user's file in Anwenderdaten survives the installation.
    EXPECT_EQ(Read(install + "Anwenderdaten/logo.png"), "mine");
}

TEST_F(InstallWorld, FailedUninstallEntryIsAWarningNotASuccess)
{
    // A plain file where the configuration folder belongs makes writing the uninstall entry fail.
    Write(root_ + "config", "a file where the configuration folder belongs");
    const InstallResult r = Run(Options(home_ + "Vendrana/", ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer));
    // The run still completes, and the success status for registration is missing.
    EXPECT_EQ(r.outcome, InstallOutcome::Completed);
    EXPECT_FALSE(statuses_.contains("Vendrana wurde erfolgreich registriert!"));
    // Two messages, the registration warning first.
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[0].startsWith("Vendrana Setup|Vendrana konnte nicht registriert werden.")) << messages_[0].toStdString();
}

TEST_F(InstallWorld, MissingMediaFiles)
{
    // The agreement text is not needed: its message, and the run completes.
    QFile::remove(media_ + "Lizenzvertrag.txt");
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Completed);
    // The copy failure carries the title SQlite3 and says Setup goes on.
    EXPECT_EQ(messages_.first(), "SQlite3|Lizenzvertrag.txt konnte nicht kopiert werden\n\rSetup wird fortgesetzt");

    // Without Remover, Setup ends after Uninstall was copied; nothing further is done.
    QFile::remove(media_ + "Remover");
    const QString second = root_ + "second/Vendrana/";
    QDir().mkpath(root_ + "second");
    messages_.clear();
    statuses_.clear();
    // A new folder, so this run does not meet the first run's files.
    EXPECT_EQ(Run(Options(second, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Ended);
    EXPECT_EQ(messages_.last(), "Setup|Remover konnte nicht kopiert werden\n\rSetup wird abgebrochen");
    // Uninstall is copied before Remover, so it is there; the database and DB_Path.txt come later,
    // so they are not.
    EXPECT_TRUE(QFileInfo::exists(second + "Uninstall"));
    EXPECT_FALSE(QFileInfo::exists(second + "vendbase1.db"));
    EXPECT_FALSE(QFileInfo::exists(second + "DB_Path.txt"));
}

TEST_F(InstallWorld, InstallFolderThatCannotBeCreatedEndsSetup)
{
    // Three parent folders are missing. Setup does not create the chain, so the run ends with a
    // single message.
    const QString install = root_ + "no/such/parent/Vendrana/";
    EXPECT_EQ(Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
              InstallOutcome::Ended);
    EXPECT_EQ(messages_, QStringList{"Vendrana Installation|Installationsordner konnte nicht erstellt werden\n\rSetup wird abgebrochen"});
}

TEST_F(InstallWorld, WithoutDesktopOrProductMenuFolder)
{
    // No desktop folder, and a plain file where the product's menu folder would go.
    QDir(desktop_).removeRecursively();
    QDir().mkpath(root_ + "data/applications");
    Write(root_ + "data/applications/Vendrana", "a file in the way");
    const QString install = home_ + "Vendrana/";
    const InstallResult r = Run(Options(install, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer));
    ASSERT_EQ(r.outcome, InstallOutcome::Completed);
    const QString apps = root_ + "data/applications/";
    EXPECT_EQ(messages_.first(), "Vendrana Setup|Achtung: Startmenü-Eintrag in " + apps
                                     + "Vendrana/ konnte nicht erstellt werden\n\rSetup kann fortgesetzt werden.");
    EXPECT_TRUE(statuses_.contains("StartDirectory konnte nicht erstellt werden"));
    // The menu launchers land directly in the applications folder instead.
    EXPECT_TRUE(QFileInfo::exists(apps + "Vendrana.desktop"));
    EXPECT_TRUE(QFileInfo::exists(apps + "Uninstall.desktop"));
    // Without a desktop folder, no desktop launcher is written.
    EXPECT_FALSE(statuses_.contains("Desktop-Verknüpfung erstellt"));
    // Line 3 is empty; line 4 names the product's menu folder all the same.
    EXPECT_EQ(Read(install + "Info.txt"),
              ("Vendrana Version 4.2.0\r\n" + install + "\r\n\r\n" + apps + "Vendrana/\r\n").toUtf8());
}

TEST(SetupFiles, TextFilesAreWindows1252)
{
    // ü becomes the single Windows-1252 byte FC; the rest is ASCII and unchanged.
    EXPECT_EQ(DbPathFileBytes("/home/jürgen/Vendrana/"), QByteArray("/home/j\xfcrgen/Vendrana/"));
    // An empty desktop folder leaves the third line empty but still ended by CRLF.
    EXPECT_EQ(InfoFileBytes("/a/", "", "/m/"), QByteArray("Vendrana Version 4.2.0\r\n/a/\r\n\r\n/m/\r\n"));
    // Outside the code page: UTF-8 behind a byte-order mark, never "?".
    EXPECT_EQ(DbPathFileBytes("/home/\u0436/Vendrana/"), QByteArray("\xEF\xBB\xBF/home/\xD0\xB6/Vendrana/"));
    // InfoFileBytes follows the same rule, with the mark placed before the version line.
    EXPECT_TRUE(InfoFileBytes("/home/\u0436/", "", "").startsWith("\xEF\xBB\xBFVendrana"));
}
