#include "uninstall/uninstall_sequence.h"

#include "platform/db/database.h"
#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/registry.h"
#include "platform/os/removal.h"
#include "uninstall/removal/installation_check.h"
#include "uninstall/removal/remover.h"

#include <QList>
#include <QPair>

namespace vendrana::uninstall {

namespace os = platform::os;
using namespace texts;

namespace {

class Sequence {
public:
    explicit Sequence(const RemovalCallbacks& callbacks) : cb_(callbacks) {}

    RemovalResult Run();

private:
    void Message(const QString& title, const QString& text)
    {
        if (cb_.message)
            cb_.message(title, text);
    }
    void Done(const QString& status, int step)
    {
        if (cb_.stepDone)
            cb_.stepDone(status, step);
    }
    void Pause()
    {
        if (cb_.pause)
            cb_.pause(StepPauseMilliseconds);
    }
    // Stops before anything was removed.
    RemovalResult Stop(const QString& text)
    {
        Message(kInformationTitle, text);
        result_.failed = true;
        return result_;
    }
    void Failed(const QString& title, const QString& text)
    {
        Message(title, text);
        result_.failed = true;
        result_.failures.append(text);
    }

    bool HandleDataFiles();
    void RemoveMenuFolder(const QString& menuFolder);
    void RemoveDesktopLauncher(const QString& desktopFolder);
    bool CopyToHandOverFolder(const QString& name);
    void StartRemover(bool copied);
    void RestoreEntry();

    const RemovalCallbacks& cb_;
    RemovalResult result_;
    QList<QPair<QString, QString>> entry_; // the uninstall entry's values before step 5
};

// The database and its backups lie in the installation folder on a single
// workstation; Remover deletes the folder as a whole. The user sees them
// named and may keep copies. False when the sequence must stop.
bool Sequence::HandleDataFiles()
{
    const QStringList files = FindDataFiles(result_.installFolder);
    if (files.isEmpty() || !cb_.askDataFiles)
        return true;
    const QString keepFolder = KeepFolderFor();
    result_.keptFolder = keepFolder;
    switch (cb_.askDataFiles(files, keepFolder)) {
    case DataFilesChoice::Delete:
        result_.keptFolder.clear();
        return true;
    case DataFilesChoice::Cancel:
        result_.cancelled = true;
        return false;
    case DataFilesChoice::Keep:
        break;
    }
    // Every copy is made (a database through SQLite's backup, which waits
    // for a writer, and then checked) before anything is removed.
    for (const QString& file : files) {
        const QString target = keepFolder + file.mid(result_.installFolder.size());
        QString error;
        if (!os::CreateFolderPath(os::FolderOfPath(target)))
            error = QStringLiteral("Der Ordner kann nicht angelegt werden.");
        else if (os::IsSqliteDatabaseFile(file))
            error = platform::db::CopyDatabaseFile(file, target);
        else if (!os::CopyFileTo(file, target, platform::db::kDatabaseFilePermissions))
            error = QStringLiteral("Die Datei kann nicht kopiert werden.");
        if (!error.isEmpty()) {
            // The sequence's result stays in result_; this step answers false.
            static_cast<void>(Stop(file + QStringLiteral(" konnte nicht nach ") + keepFolder
                                   + QStringLiteral(" kopiert werden!") + kLineBreak + error + kLineBreak
                                   + QStringLiteral("Deinstallation wird abgebrochen!")));
            return false;
        }
        result_.keptFiles.append(target);
    }
    return true;
}

// Step 1: the product's menu folder with its launchers. Only a "Vendrana"
// folder in an applications folder is removed: Info.txt is a plain text file
// and a line 4 naming any other folder must not empty that folder.
void Sequence::RemoveMenuFolder(const QString& menuFolder)
{
    if (IsProductMenuFolder(menuFolder) && os::RemoveFolderFiles(menuFolder)) {
        Done(QStringLiteral("Startmenü-Einträge gelöscht!"), 1);
        Pause();
        return;
    }
    QString text = QStringLiteral("Startmenü-Einträge konnten nicht gelöscht werden!");
    if (!menuFolder.isEmpty() && !IsProductMenuFolder(menuFolder))
        text += kLineBreak + menuFolder + QStringLiteral(" ist nicht der Menüordner von Vendrana und bleibt erhalten.");
    Failed(kStepTitle, text);
}

// Step 2: "Vendrana.desktop" in the desktop folder. Setup leaves line 3 empty
// when there was no desktop folder and then made no desktop launcher, so
// there is nothing to remove (never a file of that name in the current folder).
void Sequence::RemoveDesktopLauncher(const QString& desktopFolder)
{
    if (desktopFolder.isEmpty())
        return;
    if (IsPlainAbsolutePath(desktopFolder)
        && os::RemoveFile(os::WithTrailingSlash(desktopFolder) + os::kMainLauncherName)) {
        Done(QStringLiteral("Desktop-Verknüpfung gelöscht!"), 2);
        Pause();
        return;
    }
    Failed(kStepTitle, QStringLiteral("Desktop-Verknüpfung konnte nicht gelöscht werden!"));
}

bool Sequence::CopyToHandOverFolder(const QString& name)
{
    return !result_.handOverFolder.isEmpty()
           && os::CopyFileTo(result_.installFolder + name, result_.handOverFolder + name);
}

// Remover runs only from the folder made for this run, and only after both
// copies into it succeeded: then what runs is the installation's own Remover.
// Its end is waited for; a Remover that refused the folder (its database in
// use meanwhile, say) deleted nothing: the entry stays with the folder, so
// that the uninstallation can be run again.
void Sequence::StartRemover(bool copied)
{
    const QString folder = result_.handOverFolder;
    if (copied) {
        const os::FinishedProgram run = os::RunProgramToEnd(folder + os::kRemoverProgramName, folder, cb_.whileRemoving);
        if (run.started) {
            result_.removerStarted = true;
            result_.removerExit = run.ended ? run.exitCode : -1;
            if (result_.removerExit == RemoverDone)
                return;
            QString why = run.errorOutput;
            if (why.startsWith(QStringLiteral("Remover: ")))
                why = why.mid(9);
            result_.failed = true;
            result_.failures.append(QStringLiteral("Der Vendrana-Ordner wurde nicht gelöscht")
                                    + (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
            if (result_.removerExit == RemoverRefused || result_.removerExit == RemoverNoInfo)
                RestoreEntry();
            return;
        }
    }
    if (copied) {
        Failed(kCopyTitle, os::kRemoverProgramName + QStringLiteral(" konnte nicht gestartet werden"));
        RestoreEntry();
    }
    if (!folder.isEmpty())
        os::RemoveFolderTree(folder);
}

// The installation folder stays when Remover does not run: so does its entry.
void Sequence::RestoreEntry()
{
    for (const auto& [name, value] : entry_)
        os::WriteRegistryText(os::RegistryRoot::LocalMachine, os::kUninstallKey, name, value);
}

RemovalResult Sequence::Run()
{
    // The installation folder is the folder of the installed Uninstall; without
    // an absolute path there is nothing to remove (and no folder to guess).
    const QString uninstallPath =
        os::ReadRegistryText(os::RegistryRoot::LocalMachine, os::kUninstallKey, os::kUninstallStringValue);
    result_.installFolder = os::FolderOfPath(uninstallPath);
    if (result_.installFolder.isEmpty() || !IsPlainAbsolutePath(result_.installFolder))
        return Stop(QStringLiteral("Der Deinstallations-Eintrag von Vendrana wurde nicht gefunden!") + kLineBreak
                    + QStringLiteral("Deinstallation wird abgebrochen!"));

    const auto info = ReadInfoFile(result_.installFolder + os::kInfoFileName);
    if (!info)
        return Stop(QStringLiteral("Konnte Info.txt nicht öffnen! Deinstallation wird abgebrochen!"));
    // Remover would refuse this folder: then nothing is removed at all rather
    // than leaving an installation without its menu entries and entry.
    if (CheckInstallationFolder(result_.installFolder) != InstallationCheck::Installation)
        return Stop(QStringLiteral("In ") + result_.installFolder
                    + QStringLiteral(" wurde keine Vendrana-Installation gefunden!") + kLineBreak
                    + QStringLiteral("Deinstallation wird abgebrochen!"));

    // The database must not be removed under a program that works on it:
    // Vendrana or Setup running from this installation, any workstation
    // reading or writing the database at this moment, or a Vendrana of any
    // workstation (of another installation too) that has it open, idle or not.
    for (const QString& program : {os::kMainProgramName, QStringLiteral("Setup")})
        if (os::ProgramIsRunning(result_.installFolder + program))
            return Stop(program + QStringLiteral(" läuft noch auf diesem Computer.") + kLineBreak
                        + QStringLiteral("Bitte beenden Sie das Programm und starten Sie die Deinstallation danach erneut.")
                        + kLineBreak + QStringLiteral("Deinstallation wird abgebrochen!"));
    const QString database = result_.installFolder + os::kDatabaseFileName;
    const auto databaseInUse = [&database] {
        return os::FileExists(database)
               && (platform::db::DatabaseFileIsBusy(database) || platform::db::DatabaseInUse(database));
    };
    const QString inUse = QStringLiteral("Die Datenbank ") + database
                          + QStringLiteral(" wird gerade benutzt, auch von einem anderen Arbeitsplatz aus.") + kLineBreak
                          + QStringLiteral("Bitte beenden Sie Vendrana an allen Arbeitsplätzen und starten Sie die "
                                           "Deinstallation danach erneut.")
                          + kLineBreak + QStringLiteral("Deinstallation wird abgebrochen!");
    if (databaseInUse())
        return Stop(inUse);

    if (!HandleDataFiles())
        return result_;
    // Checked again at the removal: a workstation may have started on the
    // database while the keep/delete question was open.
    if (databaseInUse())
        return Stop(inUse);

    result_.stepsRan = true;
    if (cb_.beginSteps)
        cb_.beginSteps();

    RemoveMenuFolder(info->at(kInfoMenuLine));
    RemoveDesktopLauncher(info->at(kInfoDesktopLine));

    result_.handOverFolder = os::CreatePrivateFolder(os::TempFolder(), kHandOverFolderPrefix);
    const bool removerCopied = CopyToHandOverFolder(os::kRemoverProgramName);
    if (removerCopied)
        Done(QStringLiteral("Vendrana Ordner wird gelöscht!"), 3);
    else
        Failed(kCopyTitle, os::kRemoverProgramName + QStringLiteral(" konnte nicht kopiert werden"));

    const bool infoCopied = CopyToHandOverFolder(os::kInfoFileName);
    if (infoCopied)
        Done(QStringLiteral("Info.txt kopiert"), 4);
    else
        Failed(kCopyTitle, QStringLiteral("Info.txt konnte nicht kopiert werden"));

    for (const QString& name : os::RegistryValueNames(os::RegistryRoot::LocalMachine, os::kUninstallKey))
        entry_.append({name, os::ReadRegistryText(os::RegistryRoot::LocalMachine, os::kUninstallKey, name)});
    // Without Remover the installation folder stays: the entry stays with it,
    // so that the uninstallation can be run again.
    if (!removerCopied || !infoCopied)
        Failed(kCopyTitle, QStringLiteral("Registry Eintrag bleibt erhalten, damit die Deinstallation wiederholt werden kann"));
    else if (os::DeleteRegistryKey(os::RegistryRoot::LocalMachine, os::kUninstallKey)) {
        // A registry file left with no key in it is Vendrana's alone: it goes too.
        os::RemoveRegistryFileWhenEmpty();
        Done(QStringLiteral("Registry Eintrag gelöscht"), 5);
    } else
        Failed(kCopyTitle, QStringLiteral("Registry Eintrag konnte nicht gelöscht werden"));

    StartRemover(removerCopied && infoCopied);
    if (cb_.endSteps)
        cb_.endSteps();
    if (cb_.ended)
        cb_.ended(EndingText(result_), !result_.failed);
    return result_;
}

} // namespace

RemovalResult RunRemovalSequence(const RemovalCallbacks& callbacks)
{
    return Sequence(callbacks).Run();
}

QString EndingText(const RemovalResult& result)
{
    if (!result.failed) {
        QString text = QStringLiteral("Vendrana wurde erfolgreich von Ihrem Computer entfernt.");
        if (!result.keptFolder.isEmpty() && !result.keptFiles.isEmpty())
            text += kLineBreak + QStringLiteral("Die aufbewahrten Dateien liegen in ") + result.keptFolder;
        return text;
    }
    QString text = QStringLiteral("Die Deinstallation wurde nicht vollständig abgeschlossen:");
    for (const QString& failure : result.failures)
        text += kLineBreak + failure;
    if (!result.removerStarted || (result.removerExit != RemoverDone && result.removerExit != RemoverIncomplete))
        text += kLineBreak + QStringLiteral("Der Ordner ") + result.installFolder
                + QStringLiteral(" bleibt erhalten; die Deinstallation kann wiederholt werden.");
    else if (result.removerExit == RemoverDone)
        text += kLineBreak + QStringLiteral("Der Ordner ") + result.installFolder + QStringLiteral(" wurde gelöscht.");
    return text;
}

namespace {
// A file the installation itself holds directly in its folder.
bool IsInstallationFile(const QString& name)
{
    return os::InstalledFileNames().contains(name);
}

// The database's companions, which are no data of their own.
bool IsDatabaseCompanion(const QString& name)
{
    for (const char* suffix : {".inuse", "-journal", "-wal", "-shm"})
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

void CollectDataFiles(const QString& folder, QStringList& files, int depth)
{
    // An installation is a few levels deep; the bound keeps a looping mount
    // from running on.
    if (depth > 8)
        return;
    for (const QString& name : os::FolderEntries(folder)) {
        const QString path = folder + name;
        if (os::IsRealFolder(path)) {
            if (depth != 0 || name != os::kImageFolderName) // Setup's button pictures
                CollectDataFiles(path + QLatin1Char('/'), files, depth + 1);
        } else if (os::IsRealFile(path) && !(depth == 0 && IsInstallationFile(name)) && !IsDatabaseCompanion(name))
            files.append(path);
    }
}
} // namespace

QStringList FindDataFiles(const QString& folder)
{
    QStringList files;
    if (folder.isEmpty() || !os::IsRealFolder(folder))
        return files;
    CollectDataFiles(os::WithTrailingSlash(folder), files, 0);
    files.sort();
    return files;
}

QString KeepFolderFor()
{
    const QString base = os::DocumentsFolder() + QStringLiteral("Vendrana-Daten");
    QString folder = base;
    for (int n = 2; os::FolderExists(folder) || os::FileExists(folder); ++n)
        folder = base + QLatin1Char(' ') + QString::number(n);
    return folder + QLatin1Char('/');
}

} // namespace vendrana::uninstall
