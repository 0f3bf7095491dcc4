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
    const QString folder = platform::ui::AskFolder(TranslateText(QStringLiteral("Speicherort für Datensicherung festlegen:")),
                                                   AppEnvironment.DataFolder);
    if (folder.isEmpty())
        return false;
    const QString target = platform::os::WithTrailingSlash(folder) + kBackupFileName;
    const QString source = db::IsDatabaseOpen(0) ? db::DatabaseFile(0) : DataPath(DatabaseFileName);

    // The copy is made while this program has the file closed, so that it
    // is a consistent file.
    db::CloseDatabase(0);
    const bool copied = platform::os::CopyFileTo(source, target);
    const QString copyError = copied ? QString() : QStringLiteral("Datei konnte nicht kopiert werden");
    const bool reopened = db::OpenDatabase(0, source);

    if (copied) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Daten wurden auf"))
                          .Blank()
                          .Value(folder)
                          .Blank()
                          .Fixed(QStringLiteral("erfolgreich gesichert")));
    } else {
        const QString error = reopened ? copyError : db::LastDatabaseError(0);
        const int place = HasLanguageFile() ? 22625 : 22619;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("ACHTUNG: Datensicherung auf"))
                          .Blank()
                          .Value(folder)
                          .Blank()
                          .Fixed(QStringLiteral("fehlgeschlagen"))
                          .Value(platform::IntegerToText(place) + QLatin1Char('_') + error));
    }
    return copied;
}

} // namespace vendrana::workspace
