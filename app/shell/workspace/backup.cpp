#include "app/shell/workspace/backup.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/os/files.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::workspace {

namespace db = platform::db;

bool BackupDatabase()
{
    // The dialog starts in the user's documents folder: a backup inside the
    // installation would go with it when the program is uninstalled.
    const QString folder = platform::ui::AskFolder(TranslateText(QStringLiteral("Speicherort für Datensicherung festlegen:")),
                                                   platform::os::DocumentsFolder());
    if (folder.isEmpty())
        return false;
    const QString target = platform::os::WithTrailingSlash(folder) + kBackupFileName;
    // SQLite's online backup copies the last committed state while other
    // workstations may go on writing; this program keeps its connection.
    bool copied = db::IsDatabaseOpen(0) || db::OpenDatabase(0, DataPath(DatabaseFileName));
    if (copied)
        copied = db::BackupDatabaseTo(0, target);
    if (copied) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Daten wurden auf"))
                          .Blank()
                          .Value(folder)
                          .Blank()
                          .Fixed(QStringLiteral("erfolgreich gesichert")));
    } else {
        const QString error = db::LastDatabaseError(0);
        const int place = HasLanguageFile() ? 22625 : 22619;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("ACHTUNG: Datensicherung auf"))
                          .Blank()
                          .Value(folder)
                          .Blank()
                          .Fixed(QStringLiteral("fehlgeschlagen"))
                          .Value(platform::IntegerToText(place) + QLatin1Char('_') + DatabaseErrorDetail(error)));
    }
    return copied;
}

} // namespace vendrana::workspace
