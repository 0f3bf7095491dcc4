#include "app/shell/restore.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QDateTime>
#include <QFileInfo>

namespace vendrana {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

const QString kNotOurDatabase = QStringLiteral("Die ausgewählte Datei ist keine Vendrana-Datenbank!");
const QString kRestoreFailed = QStringLiteral("ACHTUNG: Datenbank-Rücksicherung fehlgeschlagen");

// The file's creation time where the file system keeps one, else its last change.
QString FileTimeText(const QString& path)
{
    const QFileInfo info(path);
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

void ReportRefusal(const QString& reason)
{
    MessageText message;
    message.Fixed(kNotOurDatabase);
    if (!reason.isEmpty())
        message.Break().Value(reason);
    ReportMessage(message);
}

} // namespace

bool IsRestoreFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(DatabaseFileName, Qt::CaseSensitive);
}

const QStringList& RestoreRequiredTables()
{
    static const QStringList tables{
        QStringLiteral("Einstellungen"), QStringLiteral("Benutzer"),   QStringLiteral("Bezeichnungen"),
        QStringLiteral("Firmenstamm"),   QStringLiteral("Artikel"),    QStringLiteral("Kunden"),
        QStringLiteral("Lieferanten"),   QStringLiteral("LogList"),
    };
    return tables;
}

RestoreOutcome RestoreDatabaseFile(const QString& path)
{
    if (!HasRight(UserRight::RightSettings))
        return RestoreOutcome::NoRight;
    if (!IsRestoreFileName(path)) {
        ReportRefusal({});
        return RestoreOutcome::Refused;
    }
    const QString current = DataPath(DatabaseFileName);
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(current).canonicalFilePath()) {
        ReportRefusal(QStringLiteral("Die Datei ist die geöffnete Datenbank selbst."));
        return RestoreOutcome::Refused;
    }
    // Everything about the chosen file is checked before anything changes.
    const db::DatabaseFileCheck check = db::CheckDatabaseFile(path, RestoreRequiredTables());
    if (!check.ok()) {
        if (check.fault == db::DatabaseFileFault::FileError) {
            ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(check.error));
            return RestoreOutcome::Failed;
        }
        ReportRefusal(check.error);
        return RestoreOutcome::Refused;
    }
    if (!db::IsDatabaseOpen(0) && !db::OpenDatabase(0, current)) {
        ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(db::LastDatabaseError(0)));
        return RestoreOutcome::Failed;
    }
    // A safety copy of the current data, so that a wrong choice can be undone.
    const QString safetyCopy = DataPath(kRestoreSafetyCopyName);
    if (!db::BackupDatabaseTo(0, safetyCopy)) {
        ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(db::LastDatabaseError(0)));
        return RestoreOutcome::Failed;
    }
    if (!db::RestoreDatabaseFrom(0, path)) {
        const QString error = db::LastDatabaseError(0);
        ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(error));
        return RestoreOutcome::Failed;
    }
    ReportMessage(QStringLiteral("Die Datenbank wurde erfolgreich rückgesichert"));
    ShowAppMessage(TranslateText(
        QStringLiteral("Vendrana wird nach einer Rücksicherung beendet! Bitte starten Sie die Anwendung neu.")));
    return RestoreOutcome::Restored;
}

RestoreOutcome RunDatabaseRestore()
{
    if (!HasRight(UserRight::RightSettings))
        return RestoreOutcome::NoRight;
    const QString path = ui::AskFileToOpen(TranslateText(QStringLiteral("Datenbank-Sicherung suchen")), QString(),
                                           QStringLiteral("Datenbank | *.db"));
    if (path.isEmpty())
        return RestoreOutcome::Cancelled;
    const int answer = AskYesNo(MessageText()
                                    .Fixed(QStringLiteral("WARNUNG: Durch diesen Vorgang wird die bestehende "
                                                          "Datenbank mit der Datenbank vom"))
                                    .Blank()
                                    .Value(FileTimeText(path))
                                    .Blank()
                                    .Fixed(QStringLiteral("endgültig und unwiderruflich überschrieben"))
                                    .Break()
                                    .Fixed(QStringLiteral("Sind Sie sicher, dass Sie die Daten von"))
                                    .Blank()
                                    .Value(path)
                                    .Blank()
                                    .Fixed(QStringLiteral("in die Datenbank einspielen möchten?")));
    if (answer != ui::ReplyYes) {
        ReportMessage(QStringLiteral("Vorgang wurde abgebrochen!"));
        return RestoreOutcome::Cancelled;
    }
    return RestoreDatabaseFile(path);
}

} // namespace vendrana
