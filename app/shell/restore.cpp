#include "app/shell/restore.h"

#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "setup/schema/schema_definition.h"

#include <QDateTime>
#include <QFileInfo>

namespace vendrana {

namespace db = platform::db;
namespace ui = platform::ui;
namespace schema = setup::schema;

namespace {

const QString kNotOurDatabase = QStringLiteral("Die ausgewählte Datei ist keine Vendrana-Datenbank!");
const QString kRestoreFailed = QStringLiteral("ACHTUNG: Datenbank-Rücksicherung fehlgeschlagen");
// How many missing tables and columns the message names before it cuts off.
constexpr int kNamedSchemaParts = 8;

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

void ReportOlderRelease(const QStringList& missing)
{
    QString named = missing.mid(0, kNamedSchemaParts).join(QStringLiteral(", "));
    if (missing.size() > kNamedSchemaParts)
        named += QStringLiteral(", …");
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Die ausgewählte Datenbank stammt von einer älteren Version von Vendrana."))
                      .Break()
                      .Fixed(QStringLiteral("Bitte bringen Sie sie zuerst mit dem Update von Setup auf den "
                                            "aktuellen Stand und sichern Sie sie danach zurück."))
                      .Break()
                      .Fixed(QStringLiteral("Es fehlen:"))
                      .Blank()
                      .Value(named));
}

// The tables a restore carries over, with every column of the program's.
std::vector<db::RestoredTable> RestoredTables()
{
    std::vector<db::RestoredTable> tables;
    for (const schema::TableDefinition& table : schema::SchemaTables())
        tables.push_back({table.name, schema::AllColumns(table)});
    return tables;
}

// The statements that build the program's schema in a new file.
QStringList ProgramSchemaStatements()
{
    QStringList statements;
    for (const schema::TableDefinition& table : schema::SchemaTables()) {
        statements << schema::CreateTableStatement(table);
        for (const QString& column : table.columns)
            statements << schema::AddColumnStatement(table, column);
        if (const QString index = schema::CreateIndexStatement(table); !index.isEmpty())
            statements << index;
    }
    // The program's own triggers: the change marks of the document heads.
    statements << schema::ChangeMarkTriggerStatements();
    return statements;
}

// A Yes/No question whose Yes destroys data: "Nein" is the default button
// (flag 256), so Return does not confirm it.
int AskDefaultNo(const MessageText& question)
{
    constexpr int kDefaultNo = 256;
    Messages.LastError = question.Compose();
    return ShowAppMessage(Messages.LastError, ui::MessageYesNo | kDefaultNo);
}

} // namespace

bool IsRestoreFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(DatabaseFileName, Qt::CaseSensitive);
}

const QStringList& RestoreRequiredTables()
{
    // `Bezeichnungen` came later: an older release's file lacks it and is
    // still this system's database.
    static const QStringList tables{
        QStringLiteral("Einstellungen"), QStringLiteral("Benutzer"), QStringLiteral("Firmenstamm"),
        QStringLiteral("Artikel"),       QStringLiteral("Kunden"),   QStringLiteral("Lieferanten"),
        QStringLiteral("LogList"),
    };
    return tables;
}

QStringList MissingSchemaParts(const std::vector<db::FileTable>& tables)
{
    // Missing tables first: they tell most about the file.
    QStringList missing;
    QStringList columns;
    for (const schema::TableDefinition& table : schema::SchemaTables()) {
        const db::FileTable* found = nullptr;
        for (const db::FileTable& present : tables)
            if (present.name.compare(table.name, Qt::CaseInsensitive) == 0)
                found = &present;
        if (!found) {
            missing << table.name;
            continue;
        }
        for (const QString& column : schema::AllColumns(table)) {
            if (!found->columns.contains(column, Qt::CaseInsensitive))
                columns << table.name + QLatin1Char('.') + column;
        }
    }
    return missing + columns;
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
    // A file that lacks tables or columns would make the next start fail
    // table by table: it has to go through Setup's update first.
    const QStringList missing = MissingSchemaParts(check.tables);
    if (!missing.isEmpty()) {
        ReportOlderRelease(missing);
        return RestoreOutcome::Refused;
    }
    if (!db::IsDatabaseOpen(0) && !db::OpenDatabase(0, current)) {
        ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(DatabaseErrorDetail(db::LastDatabaseError(0))));
        return RestoreOutcome::Failed;
    }
    // A safety copy of the current data, so that a wrong choice can be
    // undone. It is written beside the previous one, which stays until the
    // restore succeeded: the chosen file may be that previous copy. The copy
    // and the restore share one exclusive lock, so the copy holds what other
    // workstations committed until the moment the data was replaced. Only
    // the rows of the program's tables are taken from the file, into the
    // program's own schema: the file's triggers, views and constraints stay
    // behind.
    const QString safetyCopy = DataPath(kRestoreSafetyCopyName);
    const QString newSafetyCopy = DataPath(kRestoreNewSafetyCopyName);
    if (!db::RestoreRowsFrom(0, path, RestoredTables(), ProgramSchemaStatements(), newSafetyCopy)) {
        ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(DatabaseErrorDetail(db::LastDatabaseError(0))));
        return RestoreOutcome::Failed;
    }
    ReportMessage(QStringLiteral("Die Datenbank wurde erfolgreich rückgesichert"));
    if (platform::os::CopyFileTo(newSafetyCopy, safetyCopy, db::kDatabaseFilePermissions)) {
        platform::os::RemoveFile(newSafetyCopy);
    } else {
        // The data before the restore is still there, under the new name.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Sicherheitskopie der bisherigen Daten liegt unter"))
                          .Blank()
                          .Value(newSafetyCopy)
                          .Blank()
                          .Fixed(QStringLiteral("und konnte nicht umbenannt werden.")));
    }
    ShowAppMessage(TranslateText(
        QStringLiteral("Vendrana wird nach einer Rücksicherung beendet! Bitte starten Sie die Anwendung neu.")));
    return RestoreOutcome::Restored;
}

RestoreOutcome RunDatabaseRestore()
{
    if (!HasRight(UserRight::RightSettings))
        return RestoreOutcome::NoRight;
    // The dialog starts in the folder of the last backup made here.
    const QString last = platform::os::NearestExistingFolder(LastBackupFolder());
    const QString path = ui::AskFileToOpen(TranslateText(QStringLiteral("Datenbank-Sicherung suchen")), last,
                                           QStringLiteral("Datenbank | *.db"));
    if (path.isEmpty())
        return RestoreOutcome::Cancelled;
    const int answer = AskDefaultNo(MessageText()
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
