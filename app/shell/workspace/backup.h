#pragma once
// Backup of the database file into a folder the user chooses.
#include <QString>

namespace vendrana::workspace {

inline const QString kBackupFileName = QStringLiteral("backup_vendbase1.db");

// Asks for the folder, closes the database, copies the file as
// "backup_vendbase1.db" (overwriting), opens the database again and reports.
// Cancelling the folder dialog does nothing. Returns whether a copy was made.
bool BackupDatabase();

} // namespace vendrana::workspace
