#pragma once
// Backup of the database file into a folder the user chooses.
#include <QString>

namespace vendrana::workspace {

inline const QString kBackupFileName = QStringLiteral("backup_vendbase1.db");

// Asks for the folder (the dialog starts in the user's documents folder), copies the open database with SQLite's online backup
// as "backup_vendbase1.db" (overwriting; the connection stays open) and reports.
// Cancelling the folder dialog does nothing. Without the right of the
// restore (kWholeDatabaseRight) it asks nothing, copies nothing and says the
// missing right in the status line. Returns whether a copy was made.
bool BackupDatabase();

} // namespace vendrana::workspace
