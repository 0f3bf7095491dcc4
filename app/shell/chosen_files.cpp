#include "app/shell/chosen_files.h"

#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vendrana {

namespace {

const QString kDatabaseRefusal =
    QStringLiteral("Die Datenbank, ihre Sicherungen und ihr Journal dürfen nicht überschrieben werden.");
const QString kInstallationRefusal =
    QStringLiteral("Dateien der Vendrana-Installation dürfen nicht überschrieben werden.");

// SQLite's companion files of a database, beside it.
const QStringList& JournalSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}

// The database's name without a companion suffix.
QString WithoutJournalSuffix(const QString& name)
{
    for (const QString& suffix : JournalSuffixes())
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    return name;
}

// The folder as the file system resolves it (links and "..": one name for
// one folder); the cleaned absolute path when it does not exist.
QString ResolvedFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QString();
    const QString canonical = QDir(folder).canonicalPath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// The files an installation lays down beside its programs (and a data folder
// on a server beside its database).
bool IsInstallationFileName(const QString& name)
{
    namespace os = platform::os;
    static const QStringList names = os::InstalledFileNames()
                                     + QStringList{os::kDatabaseFileName, QStringLiteral("Setup"), os::kMainLauncherName,
                                                   os::kManualLauncherName, os::kUninstallLauncherName};
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool IsLanguageFileName(const QString& name)
{
    return name.size() > 6 && name.endsWith(QStringLiteral(".prefs"), Qt::CaseInsensitive)
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString RefusalToWrite(const QString& path, ChosenFileUse use)
{
    if (path.isEmpty())
        return QString();
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString name = platform::os::FileNameOfPath(cleaned);
    const QString folder = ResolvedFolder(QFileInfo(cleaned).absolutePath());
    const QString dataFolder = ResolvedFolder(DataPath(QString()));
    const QString programFolder = ResolvedFolder(AppEnvironment.ProgramFolder);
    const QString base = WithoutJournalSuffix(name);

    // The live database and its journal, under any letter case (a share may
    // not tell them apart).
    if (folder == dataFolder && base.compare(DatabaseFileName, Qt::CaseInsensitive) == 0)
        return kDatabaseRefusal;
    // Its backups and copies: by name, and any file that is an SQLite
    // database (or the journal of one). The backup replaces only an older
    // backup of its own name.
    if (use != ChosenFileUse::Backup) {
        if (base.endsWith(DatabaseFileName, Qt::CaseInsensitive))
            return kDatabaseRefusal;
        if (platform::os::IsSqliteDatabaseFile(cleaned)
            || (base != name && platform::os::IsSqliteDatabaseFile(platform::os::FolderOfPath(cleaned) + base)))
            return kDatabaseRefusal;
    }
    // The installation's own files: the programs, their small text files,
    // the button pictures.
    for (const QString& own : {programFolder, dataFolder}) {
        if (own.isEmpty())
            continue;
        if (folder == own && IsInstallationFileName(name))
            return kInstallationRefusal;
        if (folder == own + QLatin1Char('/') + platform::os::kImageFolderName
            || folder.startsWith(own + QLatin1Char('/') + platform::os::kImageFolderName + QLatin1Char('/')))
            return kInstallationRefusal;
    }
    const QString running = QCoreApplication::applicationFilePath();
    if (!running.isEmpty() && folder == ResolvedFolder(QFileInfo(running).absolutePath())
        && name == QFileInfo(running).fileName())
        return kInstallationRefusal;
    if (use == ChosenFileUse::LanguageFile && !IsLanguageFileName(name))
        return QStringLiteral("Als Sprachdatei kann nur eine Datei mit der Endung .prefs gewählt werden.");
    return QString();
}

bool CopyIntoDataFolder(const QString& from, const QString& to)
{
    return platform::os::CopyFileTo(from, to, platform::db::kDatabaseFilePermissions);
}

bool WriteIntoDataFolder(const QString& to, const QByteArray& bytes)
{
    // The same bits as the database's permissions, as an octal mode.
    static_assert(platform::db::kDatabaseFilePermissions
                  == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                      | QFileDevice::WriteGroup));
    return platform::os::WriteFileBytes(to, bytes, 0660);
}

} // namespace vendrana
