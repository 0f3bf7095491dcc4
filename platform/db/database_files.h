#pragma once
// Database files handled as wholes: restoring the open database from a file
// by its rows, copying a file that may be in use, telling whether it is.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

// A table that a restore carries over: its name and the columns copied.
struct RestoredTable {
    QString name;
    QStringList columns;
};
// Restores the database open under `db` from `sourceFile` by its rows, never
// by its schema: the rows of `tables` are first copied from the file into a
// new database built from `schema` (the program's own CREATE statements), so
// nothing of the file's own triggers, views or constraints comes along and a
// row that breaks the program's unique indexes fails here. Then, under one
// exclusive lock of `db` (waiting for other workstations to finish), the
// current rows are copied into a new database `safetyCopy` built from
// `schema` (replaced when it exists) and the rows of `tables` are replaced by
// the rebuilt ones; both commit together or not at all. `db` stays open.
// False on failure, with nothing changed; LastDatabaseError(db) tells why.
[[nodiscard]] bool RestoreRowsFrom(int db, const QString& sourceFile, const std::vector<RestoredTable>& tables,
                                   const QStringList& schema, const QString& safetyCopy);

// Copies the database file `from` into the new file `to` through SQLite's
// online backup, which waits for a writer of another workstation to finish
// (the busy time-out) and so never copies half of a transaction, then checks
// the copy (PRAGMA integrity_check). Returns why it failed, empty on success;
// a failed copy is removed.
[[nodiscard]] QString CopyDatabaseFile(const QString& from, const QString& to);

// True when another connection (also of another workstation) holds a lock on
// the database file right now: it is being read or written.
[[nodiscard]] bool DatabaseFileIsBusy(const QString& file);

} // namespace platform::db
