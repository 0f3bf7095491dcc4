#pragma once
// What the database layer's own files share about its SQLite connections.
// Not for use outside platform/db.
#include <QString>

#include <cstdint>

struct sqlite3;

namespace platform::db {

// The SQLite handle of the open connection `db`, or null (database.cpp).
sqlite3* ConnectionHandle(int db);
// The number of the opening of connection `db` (each opening has its own),
// 0 when it is not open (database.cpp).
std::uint64_t ConnectionOpening(int db);
// Ends the wait sign of `db` after statements run on its handle directly
// (database.cpp).
void EndConnectionWait(int db);
// Sets what LastDatabaseError(db) tells (database.cpp).
void SetConnectionError(int db, const QString& error);

// SQLite's own message in memory text; empty for none.
QString SqliteText(const char* msg);

// Copies every page of `source` into `target` with SQLite's backup
// interface, in one step and so in one write transaction of `target`. A lock
// held elsewhere is waited for (the connections' busy time-out) and retried
// a bounded number of times. Returns SQLite's reason, empty on success.
QString CopyAllPages(sqlite3* target, sqlite3* source);

} // namespace platform::db

namespace platform::db {

// The German words of failure_reasons.h's failures for SQLite's result code `code`
// (primary or extended) of a statement on the database `file`; empty for
// every other code (failure_reasons.cpp).
QString PlainFailureReasonOfCode(int code, const QString& file);

} // namespace platform::db
