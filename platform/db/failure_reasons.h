#pragma once
// The database failures a user can act on, said in German instead of
// SQLite's English text: a database that cannot be written (its file or
// its folder is write protected, or the file is gone: each named), and a
// database another workstation holds (try again). Every failed statement
// of a connection words its LastDatabaseError so; PlainFailureReason words
// SQLite's own text where a failure was read from a handle of its own (the
// backup, the restore).
#include <QString>

namespace platform::db {

// Said of a database another workstation holds beyond the busy time-out.
QString DatabaseBusyReason();

// Why nothing can be written into the database `file`: the file is gone,
// the file cannot be written, or its folder cannot be written (SQLite makes
// its journal there), with the system's reason; when both can be written
// now, that the file was write protected when it was opened.
QString ReadOnlyReason(const QString& file);

// SQLite's own text of a failure (as sqlite3_errmsg gives it) in German
// when it is one of those above: a write on a read-only database, a busy or
// locked database, a file that cannot be opened for the write (the folder
// or the file gone or write protected); empty for every other text.
QString PlainFailureReason(const QString& sqliteText, const QString& file);

} // namespace platform::db
