#include "app/shell/workspace/backup.h"

#include "app/base/message_places.h"
#include "app/shell/chosen_files.h"
#include "app/shell/messages.h"
#include "app/shell/restore.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFileInfo>

namespace vendrana::workspace {

namespace db = platform::db;

namespace {

// The previous backup, kept under the time it was made.
QString KeptBackupPattern()
{
    return QStringLiteral("backup_[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]_")
           + DatabaseFileName;
}

QString PreviousBackupName(const QString& folder, const QString& target)
{
    const QFileInfo previous(target);
    if (!previous.exists())
        return QString();
    return platform::os::WithTrailingSlash(folder) + QStringLiteral("backup_")
           + previous.lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('_') + DatabaseFileName;
}

} // namespace

bool BackupDatabase()
{
    // The copy holds every table, the password hashes the export withholds
    // included: it needs the right the restore needs.
    if (!HasRight(kWholeDatabaseRight)) {
        ShowMissingRightInStatus(kWholeDatabaseRight);
        return false;
    }
    // The dialog starts in the user's documents folder: a backup inside the
    // installation would go with it when the program is uninstalled.
    const QString last = platform::os::NearestExistingFolder(LastBackupFolder());
    const QString folder = platform::ui::AskFolder(TranslateText(QStringLiteral("Speicherort für Datensicherung festlegen:")),
                                                   last.isEmpty() ? platform::os::DocumentsFolder() : last);
    if (folder.isEmpty())
        return false;
    const QString target = platform::os::WithTrailingSlash(folder) + kBackupFileName;
    const auto failed = [&folder] {
        return MessageText()
            .Fixed(QStringLiteral("ACHTUNG: Datensicherung auf"))
            .Blank()
            .Value(folder)
            .Blank()
            .Fixed(QStringLiteral("fehlgeschlagen"));
    };
    if (const QString refusal = RefusalToWrite(target, ChosenFileUse::Backup); !refusal.isEmpty()) {
        ReportMessage(failed().Break().Fixed(refusal));
        return false;
    }
    // SQLite's online backup copies the last committed state while other
    // workstations may go on writing; this program keeps its connection.
    // The previous backup is kept under its date until the new one is
    // written and checked; an older one kept so goes then.
    const QString previous = PreviousBackupName(folder, target);
    bool copied = db::IsDatabaseOpen(0) || db::OpenDatabase(0, DataPath(DatabaseFileName));
    // The right as stored when the copy is made: another workstation may
    // have taken it away since the login or while the folder was chosen.
    if (copied && !MayUseRight(kWholeDatabaseRight))
        return false;
    if (copied)
        copied = db::BackupDatabaseTo(0, target, previous);
    if (copied) {
        const QFileInfoList kept = QDir(folder).entryInfoList({KeptBackupPattern()}, QDir::Files);
        for (const QFileInfo& file : kept)
            if (file.absoluteFilePath() != QFileInfo(previous).absoluteFilePath())
                QFile::remove(file.absoluteFilePath());
        // Where the restore's dialog starts; a settings file that cannot be
        // written only costs the user a step in that dialog.
        (void)RememberBackupFolder(platform::os::WithTrailingSlash(folder));
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Daten wurden auf"))
                          .Blank()
                          .Value(folder)
                          .Blank()
                          .Fixed(QStringLiteral("erfolgreich gesichert")));
    } else {
        const QString error = db::LastDatabaseError(0);
        const int place = HasLanguageFile() ? PlaceBackupCopyWithLanguage : PlaceBackupCopy;
        // A lost or read-only share of the database is told as such; a
        // target that cannot be written says why.
        ReportSaveFailure(failed().Value(platform::IntegerToText(place) + QLatin1Char('_') + DatabaseErrorDetail(error)));
    }
    return copied;
}

} // namespace vendrana::workspace
