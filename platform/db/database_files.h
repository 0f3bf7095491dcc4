#pragma once
// Database files handled as wholes: restoring the open database from a file
// by its rows, copying a file that may be in use, telling whether it is.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::db {

// A table that a restore carries over: its name and the columns copied.
struct RestoredTable {
    QString name;
    QStringList columns;
};
// What a restore takes from a file and puts into the open database.
struct RestorePlan {
    // The tables read from the chosen file, each with the columns the file
    // and the program both hold (an older file lacks some).
    std::vector<RestoredTable> fromFile;
    // Every table and column of the program: what the open database gets.
    std::vector<RestoredTable> replaced;
    // The program's own CREATE statements.
    QStringList schema;
    // Run on the rebuilt file (closed when it is called) before anything of
    // the open database changes: fills what an older file lacked. Returns
    // why it failed, empty on success. May be empty.
    std::function<QString(const QString& rebuiltFile)> complete;
    // Run under the same exclusive lock once the rows were replaced, with
    // the data from before the restore attached as `vendrana_safety`: what
    // the restored data keeps of the data it replaces. May be empty.
    QStringList keptFromReplaced;
};
// Restores the database open under `db` from `sourceFile` by its rows, never
// by its schema: the rows of `plan.fromFile` are first copied from the file
// into a new database built from `plan.schema`, so nothing of the file's own
// triggers, views or constraints comes along and a row that breaks the
// program's unique indexes fails here; `plan.complete` then fills it. Then,
// under one exclusive lock of `db` (waiting for other workstations to
// finish), the current rows are copied into a new database `safetyCopy`
// built from the schema (replaced when it exists) and the rows of
// `plan.replaced` are replaced by the rebuilt ones; both commit together or
// not at all. `db` stays open. The rebuilt file lies beside `safetyCopy` as
// ".restore-<random>.db" while the restore runs.
// False on failure, with nothing changed; LastDatabaseError(db) tells why.
[[nodiscard]] bool RestoreRowsFrom(int db, const QString& sourceFile, const RestorePlan& plan,
                                   const QString& safetyCopy);

// Rows of `sql` read from `file` on a read-only connection of its own; the
// file is not changed. ok false with SQLite's reason on failure.
struct [[nodiscard]] FileRows {
    bool ok = false;
    QString error;
    std::vector<QStringList> rows;
};
[[nodiscard]] FileRows ReadDatabaseFileRows(const QString& file, const QString& sql);

// Copies the database file `from` into the new file `to` through SQLite's
// online backup, which waits for a writer of another workstation to finish
// (the busy time-out) and so never copies half of a transaction, then checks
// the copy (PRAGMA integrity_check). Returns why it failed, empty on success;
// a failed copy is removed.
[[nodiscard]] QString CopyDatabaseFile(const QString& from, const QString& to);

// True when another connection (also of another workstation) holds a lock on
// the database file right now: it is being read or written.
[[nodiscard]] bool DatabaseFileIsBusy(const QString& file);

// A running program marks the database file it works on: a shared lock on
// "<file>.inuse" beside it, held until the process ends (on a network share
// the file server keeps it, as it keeps the database's own locks). False
// when the mark cannot be made (a write-protected folder); the program
// works on all the same.
bool MarkDatabaseInUse(const QString& file);
// True when a program of another process, on this or another workstation,
// holds that mark now, idle or not. A process never sees its own mark.
[[nodiscard]] bool DatabaseInUse(const QString& file);

// Why `file`, a file of SQLite (by its header), is no sound database: its
// pages are damaged or it cannot be read as one. Empty when it is sound or
// is no SQLite file at all (missing, empty, text).
[[nodiscard]] QString DatabaseFileDamage(const QString& file);

} // namespace platform::db
