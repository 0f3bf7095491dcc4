#include "app/shell/restore.h"

#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/shell/default_no_question.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "setup/schema/default_rows.h"
#include "setup/schema/schema_definition.h"

#include <QDateTime>
#include <QDir>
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

void ReportNewerRelease(const QStringList& unknown)
{
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Die ausgewählte Datenbank stammt von einer neueren Version von Vendrana."))
                      .Break()
                      .Fixed(QStringLiteral("Diese Version kennt nicht:"))
                      .Blank()
                      .Value(NamedSchemaParts(unknown))
                      .Break()
                      .Fixed(QStringLiteral("Bitte installieren Sie zuerst die neuere Version mit Setup.")));
}

// The connection on which the restore completes the rebuilt file.
constexpr int kRebuiltConnection = 120;

// Fills what an older file lacked, as Setup's update fills an older
// database: the new columns' values, the labels and the settings row. What
// the update tells the user of the file beside a failure (old cash-book rows
// it could not tell from payments but by their amount, indexes it could not
// make) goes into `notes`, to be shown once the restore went through, as
// Setup shows it for the same file.
QString CompleteAsSetupsUpdate(const QString& rebuiltFile, QStringList& notes)
{
    notes.clear();
    if (!db::OpenDatabase(kRebuiltConnection, rebuiltFile)) {
        const QString error = db::LastDatabaseError(kRebuiltConnection);
        db::CloseDatabase(kRebuiltConnection);
        return error;
    }
    QString told;
    schema::SetupReport report;
    report.message = [&told, &notes](const QString& text, const QString&, schema::MessageKind kind) {
        if (kind == schema::MessageKind::Error) {
            told = text;
            told.remove(schema::kMessageLineBreak + QStringLiteral("Setup wird abgebrochen"));
        } else if (kind == schema::MessageKind::Warning) {
            notes << text;
        }
        return schema::kReplyOk;
    };
    const schema::StepOutcome outcome =
        schema::SetUpDatabase(kRebuiltConnection, schema::RunKind::Update, {}, report);
    db::CloseDatabase(kRebuiltConnection);
    if (outcome == schema::StepOutcome::Continue)
        return QString();
    return told.isEmpty() ? QStringLiteral("Die Datenbank konnte nicht auf den aktuellen Stand gebracht werden")
                          : told;
}

// A number that left the shop since the backup was made (an invoice sent,
// a document printed) stays given: the restored data keeps the higher
// number given of each kind, and the kind's counter stands at or above it,
// so that no counter gives such a number again.
QStringList NumbersGivenStatements()
{
    QStringList statements;
    for (const QString& issued : schema::IssuedNumberColumns())
        statements << QStringLiteral("UPDATE main.Einstellungen SET %1 = (SELECT max(%1) FROM "
                                     "vendrana_safety.Einstellungen) WHERE coalesce(%1, 0) < "
                                     "coalesce((SELECT max(%1) FROM vendrana_safety.Einstellungen), 0)")
                          .arg(issued);
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable())
        statements << QStringLiteral("UPDATE main.Einstellungen SET %1 = CAST(%2 AS TEXT) WHERE %1 <> '%3' "
                                     "AND coalesce(CAST(trim(%1) AS INTEGER), 0) < coalesce(%2, 0)")
                          .arg(info.CounterColumn(), info.IssuedColumn(), QString::fromLatin1(vendrana::ManualNumbering));
    // The numbers given one by one (no plain number) stay given too.
    statements << QStringLiteral("INSERT INTO main.Vergebene_Belegnummern (BelegNr, Belegart) "
                                 "SELECT s.BelegNr, s.Belegart FROM vendrana_safety.Vergebene_Belegnummern s "
                                 "WHERE NOT EXISTS (SELECT 1 FROM main.Vergebene_Belegnummern m "
                                 "WHERE m.BelegNr = s.BelegNr AND m.Belegart = s.Belegart)");
    return statements;
}

// The columns of a file's table, matched as SQLite matches names.
const db::FileTable* FindFileTable(const std::vector<db::FileTable>& tables, const QString& name)
{
    for (const db::FileTable& present : tables)
        if (present.name.compare(name, Qt::CaseInsensitive) == 0)
            return &present;
    return nullptr;
}

// What the file holds of the program's tables and columns: what is read.
std::vector<db::RestoredTable> TablesInFile(const std::vector<db::FileTable>& tables)
{
    std::vector<db::RestoredTable> read;
    for (const schema::TableDefinition& table : schema::SchemaTables()) {
        const db::FileTable* found = FindFileTable(tables, table.name);
        if (!found)
            continue;
        QStringList columns;
        for (const QString& column : schema::AllColumns(table))
            if (found->columns.contains(column, Qt::CaseInsensitive))
                columns << column;
        read.push_back({table.name, columns});
    }
    return read;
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
    // The program's own triggers: the change marks of the document heads and
    // the cash level kept in the first cash row.
    statements << schema::ProgramTriggerStatements();
    return statements;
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

QString NamedSchemaParts(const QStringList& parts)
{
    QString named = parts.mid(0, kNamedSchemaParts).join(QStringLiteral(", "));
    if (parts.size() > kNamedSchemaParts)
        named += QStringLiteral(", …");
    return named;
}

QStringList MissingSchemaPartsOfDatabase(int db)
{
    return schema::OutdatedSchemaParts(db);
}

QStringList KnownBackupFiles()
{
    const QString folder = LastBackupFolder();
    if (folder.isEmpty())
        return {};
    QStringList files;
    const QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("backup_*") + DatabaseFileName}, QDir::Files,
                                                           QDir::Time);
    for (const QFileInfo& file : found)
        files << file.absoluteFilePath();
    return files;
}

QString DamagedDatabaseText(const QString& file, const QString& damage)
{
    const QFileInfo damaged(file);
    QString text = QStringLiteral("Die Datenbank ist beschädigt und kann nicht geöffnet werden:") + LineBreak + file
                   + LineBreak + damage + LineBreak + LineBreak;
    const auto dated = [](const QString& path) {
        return path + QStringLiteral(" vom ") + QFileInfo(path).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    };
    const QStringList backups = KnownBackupFiles();
    const QString safetyCopy = DataPath(kRestoreSafetyCopyName);
    if (!backups.isEmpty())
        text += QStringLiteral("Neueste Datensicherung: ") + dated(backups.front()) + LineBreak;
    if (QFileInfo::exists(safetyCopy))
        text += QStringLiteral("Sicherheitskopie vor der letzten Rücksicherung: ") + dated(safetyCopy) + LineBreak;
    if (backups.isEmpty() && !QFileInfo::exists(safetyCopy))
        return text + QStringLiteral("Es ist keine Datensicherung bekannt. Bitte wenden Sie sich an Ihren "
                                     "Systembetreuer.");
    return text + QStringLiteral("So stellen Sie die Daten wieder her: Benennen Sie die beschädigte Datei ")
           + damaged.fileName() + QStringLiteral(" um (zum Beispiel in vendbase1_beschaedigt.db) und kopieren Sie die "
                                                 "Sicherung unter dem Namen ")
           + DatabaseFileName + QStringLiteral(" in den Ordner ") + damaged.absolutePath()
           + QStringLiteral(". Starten Sie Vendrana danach neu.");
}

void RemoveStaleRestoreFiles()
{
    const QString folder = DataPath(QString());
    if (folder.isEmpty())
        return;
    const auto removeWithJournal = [](const QString& file) {
        QFile::remove(file + QStringLiteral("-journal"));
        QFile::remove(file);
    };
    const QFileInfoList rebuilt =
        QDir(folder).entryInfoList({QStringLiteral(".restore-*.db")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : rebuilt)
        if (!db::DatabaseFileIsBusy(file.absoluteFilePath()))
            removeWithJournal(file.absoluteFilePath());
    const QString fresh = DataPath(kRestoreNewSafetyCopyName);
    if (!QFileInfo::exists(fresh) || db::DatabaseFileIsBusy(fresh))
        return;
    // Opening it rolls back what its journal holds: a restore that did not
    // go through leaves it without rows; one that did leaves the data from
    // before that restore, which is the safety copy now.
    constexpr int kStaleConnection = 121;
    bool holdsData = false;
    if (db::OpenDatabase(kStaleConnection, fresh)) {
        bool ok = false;
        holdsData = db::QueryValue(kStaleConnection, QStringLiteral("select count(*) from Benutzer"), {}, {}, &ok).toInt() > 0
                    && ok;
    }
    db::CloseDatabase(kStaleConnection);
    if (holdsData && platform::os::CopyFileTo(fresh, DataPath(kRestoreSafetyCopyName), db::kDatabaseFilePermissions))
        removeWithJournal(fresh);
    else if (!holdsData)
        removeWithJournal(fresh);
}

QStringList UnknownSchemaParts(const std::vector<db::FileTable>& tables)
{
    QStringList unknown;
    QStringList columns;
    for (const db::FileTable& present : tables) {
        // SQLite's own tables (sequences, statistics) belong to no release.
        if (present.name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            continue;
        const schema::TableDefinition* table = nullptr;
        for (const schema::TableDefinition& known : schema::SchemaTables())
            if (known.name.compare(present.name, Qt::CaseInsensitive) == 0)
                table = &known;
        if (!table) {
            unknown << present.name;
            continue;
        }
        const QStringList known = schema::AllColumns(*table);
        for (const QString& column : present.columns)
            if (!known.contains(column, Qt::CaseInsensitive))
                columns << table->name + QLatin1Char('.') + column;
    }
    return unknown + columns;
}

namespace {

// The chosen file as far as it has been checked; `outcome` is why not when
// it is refused (the message has been shown).
struct [[nodiscard]] CheckedFile {
    bool usable = false;
    RestoreOutcome outcome = RestoreOutcome::Refused;
    std::vector<db::FileTable> tables;
};

// Everything about the chosen file that can be known before asking: its
// name, that it is a sound database of this system and of no newer release,
// and that one of its users can log in and administer. Refusals are shown.
CheckedFile CheckRestoreFile(const QString& path)
{
    CheckedFile checked;
    if (!IsRestoreFileName(path)) {
        ReportRefusal({});
        return checked;
    }
    const QString current = DataPath(DatabaseFileName);
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(current).canonicalFilePath()) {
        ReportRefusal(QStringLiteral("Die Datei ist die geöffnete Datenbank selbst."));
        return checked;
    }
    const db::DatabaseFileCheck check = db::CheckDatabaseFile(path, RestoreRequiredTables());
    if (!check.ok()) {
        if (check.fault == db::DatabaseFileFault::FileError) {
            ReportMessage(MessageText().Fixed(kRestoreFailed).Break().Value(check.error));
            checked.outcome = RestoreOutcome::Failed;
            return checked;
        }
        ReportRefusal(check.error);
        return checked;
    }
    // Tables or columns this program does not know come from a newer
    // release: a restore would drop them.
    if (const QStringList unknown = UnknownSchemaParts(check.tables); !unknown.isEmpty()) {
        ReportNewerRelease(unknown);
        return checked;
    }
    // After the restore somebody has to be able to log in and administer.
    const db::FileRows users = db::ReadDatabaseFileRows(path, users::kUserAccessQuery);
    std::vector<users::StoredUserAccess> access;
    for (const QStringList& row : users.rows)
        access.push_back({row.value(0), row.value(1), row.value(2), row.value(3)});
    const QString problem = users.ok ? users::AdministratorProblem(access) : users.error;
    if (!problem.isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die ausgewählte Datenbank kann nicht rückgesichert werden:"))
                          .Blank()
                          .Fixed(QStringLiteral("Kein Benutzer könnte sich danach anmelden und die Benutzer verwalten."))
                          .Break()
                          .Value(problem));
        return checked;
    }
    checked.usable = true;
    checked.tables = check.tables;
    return checked;
}

RestoreOutcome RestoreCheckedFile(const QString& path, const CheckedFile& checked)
{
    RemoveStaleRestoreFiles();
    const QString current = DataPath(DatabaseFileName);
    if (!db::IsDatabaseOpen(0) && !db::OpenDatabase(0, current)) {
        ReportSaveFailure(MessageText().Fixed(kRestoreFailed).Break().Value(DatabaseErrorDetail(db::LastDatabaseError(0))));
        return RestoreOutcome::Failed;
    }
    // A safety copy of the current data, so that a wrong choice can be
    // undone. It is written beside the previous one, which stays until the
    // restore succeeded: the chosen file may be that previous copy. The copy
    // and the restore share one exclusive lock, so the copy holds what other
    // workstations committed until the moment the data was replaced. Only
    // the rows of the program's tables are taken from the file, into the
    // program's own schema: the file's triggers, views and constraints stay
    // behind. What an older file lacks is filled as Setup's update fills it.
    const QString safetyCopy = DataPath(kRestoreSafetyCopyName);
    const QString newSafetyCopy = DataPath(kRestoreNewSafetyCopyName);
    db::RestorePlan plan;
    plan.fromFile = TablesInFile(checked.tables);
    plan.replaced = RestoredTables();
    plan.schema = ProgramSchemaStatements();
    QStringList notes;
    plan.complete = [&notes](const QString& rebuiltFile) { return CompleteAsSetupsUpdate(rebuiltFile, notes); };
    plan.keptFromReplaced = NumbersGivenStatements();
    if (!db::RestoreRowsFrom(0, path, plan, newSafetyCopy)) {
        ReportSaveFailure(MessageText().Fixed(kRestoreFailed).Break().Value(DatabaseErrorDetail(db::LastDatabaseError(0))));
        return RestoreOutcome::Failed;
    }
    ReportMessage(QStringLiteral("Die Datenbank wurde erfolgreich rückgesichert"));
    for (const QString& note : notes)
        ReportMessage(MessageText().Value(note));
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

// The whole database's right ("Grundeinstellungen") as stored, just before the file is
// replaced: another workstation may have taken it away since the login or
// while the question was open. Refused with a message.
bool StillMayRestore()
{
    QString error;
    if (users::ActingUserHoldsStoredRight(kWholeDatabaseRight, &error))
        return true;
    ReportMessage(error.isEmpty() ? QStringLiteral("Sie haben keine Berechtigung für die Rücksicherung der Datenbank")
                                  : DatabaseErrorDetail(error));
    return false;
}

// Another Vendrana working on the database (on another workstation or a
// second one here, idle or not: the in-use mark, as Setup and Uninstall
// read it) would go on with the restored data under what it shows. Who is
// logged in there is recorded nowhere: the user is told that someone works
// and asked. True when nobody else works or the user goes on knowingly.
bool OthersLeftKnowingly()
{
    if (!db::DatabaseInUse(DataPath(DatabaseFileName)))
        return true;
    return AskYesNoDefaultNo(MessageText()
                                 .Fixed(QStringLiteral("Auf einem anderen Arbeitsplatz arbeitet noch jemand mit "
                                                       "Vendrana und dieser Datenbank."))
                                 .Break()
                                 .Fixed(QStringLiteral("Was dort noch nicht gespeichert ist, geht verloren. Bitte "
                                                       "beenden Sie Vendrana auf allen anderen Arbeitsplätzen."))
                                 .Break()
                                 .Fixed(QStringLiteral("Möchten Sie die Datenbank trotzdem rücksichern?")))
           == ui::ReplyYes;
}
} // namespace

RestoreOutcome RestoreDatabaseFile(const QString& path)
{
    if (!HasRight(kWholeDatabaseRight) || !StillMayRestore())
        return RestoreOutcome::NoRight;
    const CheckedFile checked = CheckRestoreFile(path);
    if (!checked.usable)
        return checked.outcome;
    return RestoreCheckedFile(path, checked);
}

RestoreOutcome RunDatabaseRestore()
{
    if (!HasRight(kWholeDatabaseRight))
        return RestoreOutcome::NoRight;
    // The dialog starts in the folder of the last backup made here.
    const QString last = platform::os::NearestExistingFolder(LastBackupFolder());
    const QString path = ui::AskFileToOpen(TranslateText(QStringLiteral("Datenbank-Sicherung suchen")), last,
                                           QStringLiteral("Datenbank | *.db"));
    if (path.isEmpty())
        return RestoreOutcome::Cancelled;
    // A file that cannot be restored is told before the question.
    const CheckedFile checked = CheckRestoreFile(path);
    if (!checked.usable)
        return checked.outcome;
    const int answer = AskYesNoDefaultNo(MessageText()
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
    if (answer != ui::ReplyYes || !OthersLeftKnowingly()) {
        ReportMessage(QStringLiteral("Vorgang wurde abgebrochen!"));
        return RestoreOutcome::Cancelled;
    }
    if (!StillMayRestore())
        return RestoreOutcome::NoRight;
    return RestoreCheckedFile(path, checked);
}

} // namespace vendrana
