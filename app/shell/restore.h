#pragma once
// Restore of the database file from a backup the user chooses. The restore
// replaces every workstation's data, so it needs the right "Grundeinstellungen".
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana {

// A file is offered for restore only when its name ends in exactly
// "vendbase1.db" (the backup "backup_vendbase1.db" or another installation's
// database file); case counts.
bool IsRestoreFileName(const QString& path);

// Tables that a database of this system has held in every release; a file
// without one of them belongs to another program.
const QStringList& RestoreRequiredTables();

// What a database file lacks of the program's schema: tables ("Notizen") and
// columns of tables it has ("Kunden.Web"), as an older release's file does.
// The restore fills them as Setup's update does.
QStringList MissingSchemaParts(const std::vector<platform::db::FileTable>& tables);
// What a database file holds beyond the program's schema: tables and
// columns ("Kunden.Bemerkung") of a newer release, which a restore would
// drop; such a file is refused. SQLite's own tables do not count.
QStringList UnknownSchemaParts(const std::vector<platform::db::FileTable>& tables);

// The same for the database open under `db` (its catalogue), and the
// program's triggers it lacks or holds in another form ("Trigger …").
QStringList MissingSchemaPartsOfDatabase(int db);
// The first of `parts` joined for a message ("A, B, …").
QString NamedSchemaParts(const QStringList& parts);

// The message for a database file that is damaged (`damage`, the reason):
// it names the newest backup and the safety copy of the last restore, where
// there are any, and how to put one in place of the damaged file.
QString DamagedDatabaseText(const QString& file, const QString& damage);

// The backups in the folder of the last backup made here, newest first
// ("backup_vendbase1.db" and the previous ones kept under their date).
QStringList KnownBackupFiles();

// What a restore killed half-way left in the data folder: its rebuilt files
// (".restore-*.db") are removed; a new safety copy that holds the data of a
// restore that went through replaces the old safety copy, one that does not
// is removed. Files another workstation works on right now stay.
void RemoveStaleRestoreFiles();

// Name of the safety copy of the current database, kept in the data folder
// before a restore overwrites it.
inline const QString kRestoreSafetyCopyName = QStringLiteral("vor_ruecksicherung_vendbase1.db");
// The new safety copy is written under this name first; it replaces the
// previous one only after the restore succeeded, so that restoring the
// safety copy itself never destroys it.
inline const QString kRestoreNewSafetyCopyName = QStringLiteral("vor_ruecksicherung_vendbase1.db.neu");

enum class RestoreOutcome {
    Cancelled,     // no file chosen, or No to the question
    Refused,       // not a database of this system, of a newer release, or nobody could administer; nothing changed
    NoRight,       // the user lacks "Grundeinstellungen"
    Failed,        // the copy failed; the database was left or put back as it was
    Restored,      // the database now holds the chosen file's data
};

// The restore command: asks for the file, checks it, asks for the
// confirmation, keeps a safety copy of the current database
// in the data folder, then writes the chosen file into the open database
// (connection 0) through SQLite's backup interface and reports. On Restored
// the caller ends the program.
RestoreOutcome RunDatabaseRestore();

// The steps after the dialogs, for callers that already have the file:
// check, safety copy, restore (an older release's file filled as Setup's
// update fills it), messages.
RestoreOutcome RestoreDatabaseFile(const QString& path);

// The folder of the last successful backup on this workstation (kept in the
// installation's settings file), where the restore's and the backup's
// dialogs start; empty when none is known.
QString LastBackupFolder();
// Remembers it; false when the settings file cannot be written.
bool RememberBackupFolder(const QString& folder);

} // namespace vendrana
