/*
 * Runs the installation steps in a fixed order and reports each one through the callbacks'
 * SetupReport, pausing between steps. RunInstallation builds a Sequence over the options and
 * callbacks and calls Run, which calls the private step methods in turn. A step that returns false
 * makes Run call End, which closes both database connections and returns Ended without undoing
 * anything. Fresh() and Local() decide which steps run: a client run first checks the server's
 * schema, and a local update checks and migrates its database before any program is copied.
 * result_ gathers the menu folder and install time that later steps and the caller read.
 */
#include "setup/install_sequence.h"
#include "setup/schema/schema_definition.h"

#include "platform/db/database.h"
#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/os/launchers.h"
#include "platform/os/registry.h"
#include "setup/install_files.h"

#include <QFile>

namespace setup {

namespace os = platform::os;
using schema::MessageKind;
using schema::StepOutcome;

namespace {

// The texts and flags for one media file: status on success, failure under title when the copy
// fails; fatal makes CopyMediaFiles stop there, and pauseAfter adds a pause after the file whether
// or not it copied.
struct CopiedFile {
    QString name;
    QString status;
    QString failure;
    QString title;
    bool fatal;
    bool pauseAfter;
};

// What the progress window and the messages say about each file copied from
// the media (os::MediaFileNames, the installation's one list, in its order).
// The system's SQLite library serves every program, so no library file is copied.
CopiedFile MediaFile(const QString& name)
{
    // Of the files named below, only the agreement file takes goesOn and is non-fatal; every other
    // failure text ends with the abort line.
    const QString goesOn = kBreak + QStringLiteral("Setup wird fortgesetzt");
    const QString ends = kBreak + QStringLiteral("Setup wird abgebrochen");
    // Names are compared exactly with the constants; any name that matches none of the three is
    // treated as a program.
    if (name == kAgreementFileName)
        return {name, QStringLiteral("Lizenzvertrag.txt kopiert"),
                QStringLiteral("Lizenzvertrag.txt konnte nicht kopiert werden") + goesOn, QStringLiteral("SQlite3"),
                false, true};
    if (name == kLogoFileName)
        return {name, QStringLiteral("vendlogo.jpg kopiert"), QStringLiteral("Vendlogo.jpg konnte nicht kopiert werden") + ends,
                QStringLiteral("SQlite3"), true, true};
    if (name == kManualFileName)
        return {name, QStringLiteral("Vendrana Handbuch.pdf kopiert"),
                QStringLiteral("Vendrana Handbuch.pdf konnte nicht kopiert werden") + ends, QStringLiteral("Setup"), true,
                true};
    // The programs: Uninstall and Remover follow the main program without a pause.
    return {name, name + QStringLiteral(" kopiert"), name + QStringLiteral(" konnte nicht kopiert werden") + ends,
            QStringLiteral("Setup"), true, name == kMainProgramName};
}

// Holds references to the options and callbacks, so both must outlive Run; report_ refers to
// callbacks.report itself.
class Sequence {
public:
    Sequence(const InstallOptions& options, InstallCallbacks& callbacks)
        : o_(options), cb_(callbacks), report_(callbacks.report)
    {
    }

    InstallResult Run();

private:
    // Any ExistingInstallation other than NoInstallation makes the run an update.
    bool Fresh() const { return o_.existing == ExistingInstallation::NoInstallation; }
    // Any mode other than ModeSingleOrServer is treated as a client run.
    bool Local() const { return o_.mode == InstallMode::ModeSingleOrServer; }
    void Pause() const
    {
        // An empty pause callback means no wait between steps.
        if (cb_.pause)
            cb_.pause(SetupState.PauseMilliseconds);
    }
    void Advance(const QString& status) { report_.StatusAndAdvance(status); }
    void Message(const QString& text, const QString& title, MessageKind kind) const
    {
        report_.Message(text, title, kind);
    }
    // Closing both connections is done whether or not either was opened; result_ keeps whatever
    // earlier steps filled in, and its outcome is set to Ended.
    InstallResult End()
    {
        platform::db::CloseDatabase(schema::kLocalConnection);
        platform::db::CloseDatabase(schema::kServerConnection);
        result_.outcome = InstallOutcome::Ended;
        return result_;
    }

    bool CreateInstallFolder();
    bool DatabaseCanBeUpdated();
    bool CopyMediaFiles();
    bool SetUpLocalDatabase();
    void CreateLaunchers();
    void WriteDbPath();
    bool WriteLocalExtras();
    bool ServerDatabaseIsCurrent();
    bool CheckServerDatabase();
    void WriteInfoFile();
    bool CreateImageFolder();
    void CopyPictures();
    void RegisterUninstallEntry();

    const InstallOptions& o_;
    InstallCallbacks& cb_;
    schema::SetupReport& report_;
    // Starts with outcome Ended; only the last step of Run sets Completed.
    InstallResult result_;
};

// An existing folder is accepted as it is; only a failed creation ends Setup, and either success
// is followed by a pause.
bool Sequence::CreateInstallFolder()
{
    if (os::FolderExists(o_.installFolder)) {
        Advance(QStringLiteral("Installationsordner bereits vorhanden"));
    } else if (os::CreateFolder(o_.installFolder)) {
        Advance(QStringLiteral("Installationsordner angelegt"));
    } else {
        Message(QStringLiteral("Installationsordner konnte nicht erstellt werden") + kBreak
                    + QStringLiteral("Setup wird abgebrochen"),
                QStringLiteral("Vendrana Installation"), MessageKind::Error);
        return false;
    }
    Pause();
    return true;
}

// Before an update replaces any program: the database must be free of
// every Vendrana (also an idle one of another workstation, which would go on
// working on the old schema) and writable now. Otherwise nothing is changed.
bool Sequence::DatabaseCanBeUpdated()
{
    namespace db = platform::db;
    const QString file = o_.installFolder + kDatabaseFileName;
    const QString untouched = QStringLiteral("Es wurde nichts verändert.") + kBreak + QStringLiteral("Setup wird abgebrochen");
    // Checked before this run opens the file, so its own connection is not counted as a user.
    if (db::DatabaseInUse(file)) {
        Message(QStringLiteral("Vendrana arbeitet noch mit der Datenbank ") + file
                    + QStringLiteral(" (auf diesem oder einem anderen Arbeitsplatz).") + kBreak
                    + QStringLiteral("Bitte beenden Sie Vendrana auf allen Arbeitsplätzen und starten Sie Setup danach "
                                     "erneut.")
                    + kBreak + untouched,
                QStringLiteral("Vendrana Update"), MessageKind::Error);
        return false;
    }
    if (!db::OpenDatabase(schema::kLocalConnection, file)) {
        Message(QStringLiteral("Datenbank konnte nicht geöffnet werden") + kBreak
                    + db::LastDatabaseError(schema::kLocalConnection) + kBreak + QStringLiteral("Setup wird abgebrochen"),
                QStringLiteral("Database Setup"), MessageKind::Error);
        db::CloseDatabase(schema::kLocalConnection);
        return false;
    }
    // Stays empty while every check passes; the first check that fails sets it, and later checks
    // are skipped.
    QString reason;
    if (db::IsDatabaseReadOnly(schema::kLocalConnection)) {
        reason = QStringLiteral("Die Datei ist schreibgeschützt.");
    } else {
        // A short wait: a workstation that only saves a moment is let
        // through, one that holds the database is told.
        constexpr int kWriteCheckWaitMs = 500;
        // With 500 ms, a write lock held longer than that by another connection yields a busy
        // error instead of waiting.
        db::SetBusyTimeout(schema::kLocalConnection, kWriteCheckWaitMs);
        // BEGIN IMMEDIATE takes the write lock without writing anything; ROLLBACK hands it back at
        // once, and its result is not needed.
        if (db::ExecuteUpdate(schema::kLocalConnection, QStringLiteral("BEGIN IMMEDIATE")))
            (void)db::ExecuteUpdate(schema::kLocalConnection, QStringLiteral("ROLLBACK"));
        else if (db::IsBusyError(schema::kLocalConnection))
            reason = QStringLiteral("Ein anderer Arbeitsplatz schreibt gerade in die Datenbank.");
        else
            reason = db::LastDatabaseError(schema::kLocalConnection);
    }
    // The update reads and rewrites every table: on damaged pages it would
    // fail half-way with SQLite's English error after the programs were
    // replaced. The quick check reads every page once.
    bool damaged = false;
    if (reason.isEmpty()) {
        bool read = true;
        const QString check =
            db::QueryValue(schema::kLocalConnection, QStringLiteral("PRAGMA quick_check"), {}, QString(), &read);
        // When the query ran, any answer but "ok" (for example a list of damaged pages) counts as
        // damage; when it failed, the error kind decides.
        damaged = read ? check != QStringLiteral("ok") : db::IsDamagedError(schema::kLocalConnection);
        if (damaged)
            reason = db::DamagedFileReason();
        else if (!read)
            reason = db::LastDatabaseError(schema::kLocalConnection);
    }
    // Closed on every path after a successful open; SetUpLocalDatabase opens it again for the
    // migration.
    db::CloseDatabase(schema::kLocalConnection);
    if (reason.isEmpty())
        return true;
    // A damaged file asks for a backup copy under the database's name; a locked, read-only or
    // unreadable one asks for every Vendrana to be closed.
    const QString advice =
        damaged ? QStringLiteral("Bitte ersetzen Sie die Datei durch die neueste Datensicherung (unter dem Namen ")
                      + kDatabaseFileName + QStringLiteral(") und starten Sie Setup danach erneut.")
                : QStringLiteral("Bitte beenden Sie Vendrana auf allen Arbeitsplätzen und starten Sie Setup danach "
                                 "erneut.");
    Message(QStringLiteral("Die Datenbank ") + file + QStringLiteral(" kann nicht aktualisiert werden:") + kBreak + reason
                + kBreak + advice + kBreak + untouched,
            QStringLiteral("Vendrana Update"), MessageKind::Error);
    return false;
}

// Files are copied in the order MediaFileNames gives; a fatal failure stops at that file and
// leaves the files before it in place.
bool Sequence::CopyMediaFiles()
{
    for (const QString& name : os::MediaFileNames()) {
        const CopiedFile file = MediaFile(name);
        if (os::CopyFileTo(o_.sourceFolder + file.name, o_.installFolder + file.name)) {
            Advance(file.status);
        } else {
            Message(file.failure, file.title, file.fatal ? MessageKind::Error : MessageKind::Warning);
            if (file.fatal)
                return false;
        }
        if (file.pauseAfter)
            Pause();
    }
    return true;
}

// Run calls this before the copy on a local update and after the copy on a fresh local run.
bool Sequence::SetUpLocalDatabase()
{
    const QString file = o_.installFolder + kDatabaseFileName;
    // Only a fresh run creates the file; an update expects the file DatabaseCanBeUpdated already
    // checked.
    if (Fresh()) {
        // Owner and group only, as every database file the programs make.
        QString error;
        if (!platform::db::CreateDatabaseFileForOwnerAndGroup(file, &error)) {
            Message(QStringLiteral("Datenbank konnte nicht angelegt werden. Setup wird abgebrochen!"),
                    QStringLiteral("Database Setup"), MessageKind::Error);
            return false;
        }
        Advance(QStringLiteral("Datenbank vendbase1.db angelegt"));
    }
    // Every schema and row step needs the connection: without it Setup stops here.
    if (!platform::db::OpenDatabase(schema::kLocalConnection, file)) {
        Message(QStringLiteral("Datenbank konnte nicht geöffnet werden") + kBreak
                    + platform::db::LastDatabaseError(schema::kLocalConnection) + kBreak
                    + QStringLiteral("Setup wird abgebrochen"),
                QStringLiteral("Database Setup"), MessageKind::Error);
        // On success the connection stays open: WriteLocalExtras writes the company row through
        // it, and Run closes it near its end.
        return false;
    }
    const auto kind = Fresh() ? schema::RunKind::FreshInstallation : schema::RunKind::Update;
    // The database phase takes a while on a large database: its steps say
    // what runs (the status line would otherwise show the last file copied).
    report_.Phase(Fresh() ? QStringLiteral("Datenbank wird angelegt …") : QStringLiteral("Datenbank wird aktualisiert …"));
    // Only EndSetup ends the run; any other outcome of the schema steps continues.
    if (schema::SetUpDatabase(schema::kLocalConnection, kind, o_.firstUser, report_) == StepOutcome::EndSetup)
        return false;
    Pause();
    return true;
}

// Never ends Setup: a missing menu folder gives a warning, and a launcher that fails is skipped
// without a message.
void Sequence::CreateLaunchers()
{
    QString menuFolder = o_.startMenuFolder;
    // An empty start menu folder is not created; productMenuFolder is then kProductFolderName
    // alone, resolved against the current folder Run set to the installation folder.
    if (!menuFolder.isEmpty() && !os::FolderExists(menuFolder))
        os::CreateFolderPath(menuFolder);
    // Set even when the folder cannot be made, because Info.txt records it later.
    result_.productMenuFolder = menuFolder + kProductFolderName;
    QString linkFolder = result_.productMenuFolder;
    if (!os::FolderExists(result_.productMenuFolder)) {
        if (os::CreateFolder(result_.productMenuFolder)) {
            report_.Status(QStringLiteral("StartVerzeichnis wurde erstellt"));
        } else {
            report_.Status(QStringLiteral("StartDirectory konnte nicht erstellt werden"));
            Message(QStringLiteral("Achtung: Startmenü-Eintrag in ") + menuFolder + kProductFolderName
                        + QStringLiteral(" konnte nicht erstellt werden") + kBreak
                        + QStringLiteral("Setup kann fortgesetzt werden."),
                    QStringLiteral("Vendrana Setup"), MessageKind::Warning);
            // The launchers then go straight into the menu folder.
            linkFolder = menuFolder;
        }
    }
    const QString program = o_.installFolder + kMainProgramName;
    const QString logo = o_.installFolder + kLogoFileName;
    struct Link {
        QString file;
        os::Launcher launcher;
        QString status;
    };
    // Four launchers: three in the menu folder and the desktop one; an empty file name skips that
    // launcher.
    const Link links[] = {
        {linkFolder + MainLauncherName(), {program, {}, QStringLiteral("Vendrana"), o_.installFolder, logo},
         QStringLiteral("Startmenü-Verknüpfung erstellt")},
        {linkFolder + ManualLauncherName(),
         {o_.installFolder + kManualFileName, {}, QStringLiteral("Vendrana Handbuch"), o_.installFolder,
          QStringLiteral("application-pdf")},
         QStringLiteral("Startmenü-Verknüpfung erstellt")},
        {linkFolder + UninstallLauncherName(),
         {o_.installFolder + kUninstallProgramName, {}, QStringLiteral("Uninstall"), o_.installFolder,
          QStringLiteral("edit-delete")},
         QStringLiteral("Startmenü-Verknüpfung erstellt")},
        // Without a desktop folder there is no desktop launcher.
        {o_.desktopFolder.isEmpty() ? QString() : o_.desktopFolder + MainLauncherName(),
         {program, {}, QStringLiteral("Vendrana"), o_.installFolder, logo},
         QStringLiteral("Desktop-Verknüpfung erstellt")},
    };
    for (const Link& link : links) {
        // The status advances only for a created launcher, but the pause follows each entry,
        // skipped ones included.
        if (!link.file.isEmpty() && os::CreateShortcut(link.file, link.launcher))
            Advance(link.status);
        Pause();
    }
}

// Local runs point at the installation folder and fresh client runs at the server's folder; a
// client update returns before both DB_Path.txt and the share mapping are touched.
void Sequence::WriteDbPath()
{
    QString dataFolder;
    if (Local())
        dataFolder = o_.installFolder;
    else if (Fresh())
        dataFolder = o_.serverFolder;
    else
        return; // a client update keeps its data folder
    if (os::WriteFileBytes(o_.installFolder + kDbPathFileName, DbPathFileBytes(dataFolder)))
        Advance(QStringLiteral("DB_Path.txt erstellt"));
    else
        Message(QStringLiteral("Konnte Datenbank-Pfad nicht speichern!"), QStringLiteral("Setup"), MessageKind::Warning);
    // The share Setup mounted is remembered beside DB_Path.txt; a client
    // without one (a folder it reached already) has no mapping.
    if (!o_.shareMapping.share.isEmpty()) {
        if (!os::WriteShareMapping(o_.installFolder, o_.shareMapping))
            Message(QStringLiteral("Konnte Netzlaufwerk nicht speichern!"), QStringLiteral("Setup"), MessageKind::Warning);
    } else if (!Local()) {
        // A client run without a mapping removes any mapping file left there; a local run leaves
        // it alone.
        os::RemoveFile(o_.installFolder + os::kShareMappingFileName);
    }
}

// Called from WriteLocalExtras on fresh local runs and from CheckServerDatabase on every client
// run, both after CreateLaunchers set productMenuFolder.
void Sequence::WriteInfoFile()
{
    if (os::WriteFileBytes(o_.installFolder + kInfoFileName,
                           InfoFileBytes(o_.installFolder, o_.desktopFolder, result_.productMenuFolder)))
        Advance(QStringLiteral("Info.txt erstellt"));
    else
        Message(QStringLiteral("Info.txt konnte nicht gespeichert werden") + kBreak
                    + QStringLiteral("Setup wird fortgesetzt"),
                QStringLiteral("Setup"), MessageKind::Warning);
}

bool Sequence::WriteLocalExtras()
{
    // Set on every local run, updates included, before the update returns early.
    result_.installTime = platform::CurrentDate();
    if (!Fresh())
        return true;
    const QString userData = o_.installFolder + kUserDataFolderName;
    // A folder that already exists counts as created.
    if (os::FolderExists(userData) || os::CreateFolder(userData))
        Advance(QStringLiteral("Ordner Anwenderdaten erstellt"));
    else
        Message(QStringLiteral("Konnte Anwenderdaten nicht erstellen"), QStringLiteral("Setup"), MessageKind::Warning);
    WriteInfoFile();
    // Needs the connection SetUpLocalDatabase left open; only this row's outcome can end Setup
    // here.
    return schema::WriteCompanyRow(schema::kLocalConnection, result_.installTime, report_) == StepOutcome::Continue;
}

// A client of this version works on the server's database only once the
// server's Setup has brought it to this version: before, the new program
// would run on the old schema. Nothing is installed then. A database that
// cannot be opened is told later, as ever.
bool Sequence::ServerDatabaseIsCurrent()
{
    // If the open fails, outdated stays empty and the run goes on; CheckServerDatabase reports
    // that failure later.
    const QString file = o_.serverFolder + kDatabaseFileName;
    QStringList outdated;
    if (platform::db::OpenDatabase(schema::kServerConnection, file))
        outdated = schema::OutdatedSchemaParts(schema::kServerConnection);
    // Closed whether or not the open succeeded.
    platform::db::CloseDatabase(schema::kServerConnection);
    if (outdated.isEmpty())
        return true;
    Message(QStringLiteral("Die Datenbank auf dem Server ist nicht auf dem Stand dieser Version von Vendrana:") + kBreak
                + file + kBreak + QStringLiteral("Bitte aktualisieren Sie zuerst den Server mit Setup und "
                                                 "installieren Sie danach diesen Arbeitsplatz.")
                + kBreak + QStringLiteral("Es wurde nichts verändert.") + kBreak
                + QStringLiteral("Setup wird abgebrochen"),
            QStringLiteral("Vendrana Setup"), MessageKind::Error);
    return false;
}

bool Sequence::CheckServerDatabase()
{
    // Opened to see that the server's database can be reached and written
    // (a share mounted read-only would let every save fail); a client run
    // never changes it: the write lock is taken and given back.
    bool writable = false;
    if (!platform::db::OpenDatabase(schema::kServerConnection, o_.serverFolder + kDatabaseFileName)) {
        Message(QStringLiteral("Konnte Datenbank auf Server nicht öffnen!"), QStringLiteral("Datenbank"),
                MessageKind::Warning);
    } else {
        // Short-circuit order: a read-only file skips BEGIN, a failed BEGIN skips ROLLBACK, and a
        // failed ROLLBACK also counts as not writable.
        writable = !platform::db::IsDatabaseReadOnly(schema::kServerConnection)
                   && platform::db::ExecuteUpdate(schema::kServerConnection, QStringLiteral("BEGIN IMMEDIATE"))
                   && platform::db::ExecuteUpdate(schema::kServerConnection, QStringLiteral("ROLLBACK"));
        if (!writable)
            Message(QStringLiteral("Die Datenbank auf dem Server kann nicht beschrieben werden!") + kBreak
                        + QStringLiteral("Bitte prüfen Sie die Schreibrechte auf dem Netzlaufwerk."),
                    QStringLiteral("Datenbank"), MessageKind::Warning);
    }
    platform::db::CloseDatabase(schema::kServerConnection);
    // Info.txt is written on every client run, whatever the database check found.
    WriteInfoFile();
    // Run does not end on false; it only chooses the final message.
    return writable;
}

// Runs only on fresh installations; an update keeps its folder, and a failure here ends Setup.
bool Sequence::CreateImageFolder()
{
    const QString images = o_.installFolder + kImageFolderName;
    if (os::FolderExists(images) || os::CreateFolder(images)) {
        Advance(QStringLiteral("Image-Ordner erstellt"));
        return true;
    }
    Message(QStringLiteral("Konnte Image-Ordner nicht erstellen") + kBreak + QStringLiteral("Setup wird abgebrochen."),
            QStringLiteral("Setup"), MessageKind::Error);
    return false;
}

void Sequence::CopyPictures()
{
    const QString from = o_.sourceFolder + kImageFolderName + QLatin1Char('/');
    const QString to = o_.installFolder + kImageFolderName + QLatin1Char('/');
    // Each picture is copied without its result being looked at; the status line advances once
    // after the loop.
    for (const QString& name : ButtonPictureNames())
        os::CopyFileTo(from + name, to + name);
    Advance(QStringLiteral("Image-Dateien kopiert"));
}

void Sequence::RegisterUninstallEntry()
{
    // A failed entry gives only a warning naming the registry file; Setup goes on.
    if (WriteUninstallRegistryEntry(o_.installFolder)) {
        Advance(QStringLiteral("Vendrana wurde erfolgreich registriert!"));
        return;
    }
    Message(QStringLiteral("Vendrana konnte nicht registriert werden.") + kBreak
                + QStringLiteral("Der Deinstallations-Eintrag in ") + os::RegistryFile()
                + QStringLiteral(" konnte nicht geschrieben werden."),
            QStringLiteral("Vendrana Setup"), MessageKind::Warning);
}

InstallResult Sequence::Run()
{
    // The installation folder may not exist yet, so the parent folder is the current folder until
    // it is created.
    os::SetCurrentFolder(o_.parentFolder);
    // A client run checks the server first, so an outdated server leaves the machine untouched.
    if (!Local() && !ServerDatabaseIsCurrent())
        return End();
    if (Fresh() && !CreateInstallFolder())
        return End();
    // From here on relative paths resolve against the installation folder.
    os::SetCurrentFolder(o_.installFolder);
    if (Local() && !Fresh() && !DatabaseCanBeUpdated())
        return End();
    // An update replaces the programs only once the schema has committed: a
    // run ended before (killed, or meeting a lock taken meanwhile) leaves the
    // old programs on the old schema, never new programs on an old schema.
    if (Local() && !Fresh() && !SetUpLocalDatabase())
        return End();
    // Runs on every kind of installation; on a local update it follows the committed migration.
    if (!CopyMediaFiles())
        return End();
    // A fresh database is created only after the programs are in place.
    if (Local() && Fresh() && !SetUpLocalDatabase())
        return End();
    CreateLaunchers();
    WriteDbPath();
    if (Local() && !WriteLocalExtras())
        return End();
    // Local runs always count as usable; for clients the server check also writes Info.txt.
    const bool databaseUsable = Local() || CheckServerDatabase();
    if (Fresh() && !CreateImageFolder())
        return End();
    CopyPictures();
    RegisterUninstallEntry();
    // Releases the connection SetUpLocalDatabase kept open; client runs never opened it.
    platform::db::CloseDatabase(schema::kLocalConnection);
    // Optional: the progress window is closed before the final message box when a callback is
    // given.
    if (cb_.closeProgress)
        cb_.closeProgress();
    if (databaseUsable)
        Message(QStringLiteral("Vendrana wurde erfolgreich installiert"), QStringLiteral("Vendrana Setup"),
                MessageKind::Information);
    else
        Message(QStringLiteral("Vendrana wurde installiert, kann mit der Datenbank auf dem Server aber nicht "
                               "arbeiten."),
                QStringLiteral("Vendrana Setup"), MessageKind::Warning);
    result_.outcome = InstallOutcome::Completed;
    return result_;
}

} // namespace

// Builds a fresh Sequence for each call, so no state carries over between runs.
InstallResult RunInstallation(const InstallOptions& options, InstallCallbacks& callbacks)
{
    return Sequence(options, callbacks).Run();
}

} // namespace setup
