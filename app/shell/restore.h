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
// columns of tables it has ("Kunden.Web"). Empty when the file holds every
// table and column (more is fine: a newer release's file).
QStringList MissingSchemaParts(const std::vector<platform::db::FileTable>& tables);

// Name of the safety copy of the current database, kept in the data folder
// before a restore overwrites it.
inline const QString kRestoreSafetyCopyName = QStringLiteral("vor_ruecksicherung_vendbase1.db");
// The new safety copy is written under this name first; it replaces the
// previous one only after the restore succeeded, so that restoring the
// safety copy itself never destroys it.
inline const QString kRestoreNewSafetyCopyName = QStringLiteral("vor_ruecksicherung_vendbase1.db.neu");

enum class RestoreOutcome {
    Cancelled,     // no file chosen, or No to the question
    Refused,       // not a database of this system (or of an older release), nothing changed
    NoRight,       // the user lacks "Grundeinstellungen"
    Failed,        // the copy failed; the database was left or put back as it was
    Restored,      // the database now holds the chosen file's data
};

// The restore command: asks for the file and the confirmation, checks the
// file before anything changes, keeps a safety copy of the current database
// in the data folder, then writes the chosen file into the open database
// (connection 0) through SQLite's backup interface and reports. On Restored
// the caller ends the program.
RestoreOutcome RunDatabaseRestore();

// The steps after the dialogs, for callers that already have the file:
// check, safety copy, restore, messages.
RestoreOutcome RestoreDatabaseFile(const QString& path);

// The folder of the last successful backup on this workstation (kept in the
// installation's settings file), where the restore's and the backup's
// dialogs start; empty when none is known.
QString LastBackupFolder();
// Remembers it; false when the settings file cannot be written.
bool RememberBackupFolder(const QString& folder);

} // namespace vendrana
