#pragma once
// The database layer: numbered connections to SQLite files, queries that stream
// their rows, updates with bound text values, and transactions.
//
// Text boundary (platform/db/stored_text.h): a character the Windows code page holds is stored as the
// Unicode character of its Windows-1252 byte ("€" as U+0080; existing files depend on it), any other
// ("Ł", "ş", an emoji) as itself; only C1 controls without a byte and lone surrogate halves become "?".
// Reading reverses it. A copy or fingerprint of a row the program wrote is kept in its stored form.
//
// Every bound value is bound as text, so a key column without type affinity
// compares '5' with '5' and never with the integer 5.
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

// Database files that the system creates (the database itself, its backups
// and the safety copy taken before a restore) can be read and written by
// their owner and the owner's group only: they hold password hashes and all
// business data. Workstations sharing a database over a server share reach
// it as members of that group (or as the share's one user); the journal
// files SQLite makes beside the database take the same permissions.
inline constexpr QFileDevice::Permissions kDatabaseFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
// Creates the empty file `file` (which must not exist yet) with those
// permissions; SQLite takes an empty file for an empty database. False,
// with the reason in `error`, when it cannot.
[[nodiscard]] bool CreateDatabaseFileForOwnerAndGroup(const QString& file, QString* error);

// Opens an existing file read-write under `db`. Never creates the file: a
// missing file, or a file that is not a database (probed with a query), is a
// failure and LastDatabaseError tells why. Busy time-out 20,000 ms (see
// SetBusyTimeout), foreign keys off. An open connection under the same number is closed first.
[[nodiscard]] bool OpenDatabase(int db, const QString& file);
// Like OpenDatabase, but creates the file when it is missing (Setup only).
[[nodiscard]] bool CreateDatabase(int db, const QString& file);
void CloseDatabase(int db);
[[nodiscard]] bool IsDatabaseOpen(int db);
[[nodiscard]] QString DatabaseFile(int db);

// The error text of the last failed operation on `db` (empty after success).
[[nodiscard]] QString LastDatabaseError(int db);
// True when the last failed operation on `db` (its LastDatabaseError) failed
// because another connection, usually another workstation, held a lock
// beyond the busy time-out (SQLite's BUSY or LOCKED): trying again later
// may succeed, and writing to the same database now would only wait again.
[[nodiscard]] bool IsBusyError(int db);
// True when the last failed operation on `db` failed because SQLite found
// the file damaged (CORRUPT: overwritten or missing pages) or no database
// (NOTADB). Recognised from the error's code, without checking the file.
[[nodiscard]] bool IsDamagedError(int db);
// What such a failure means, in German, for the user (SQLite's own text is
// English); also what CheckDatabaseFile says of a damaged file.
[[nodiscard]] QString DamagedFileReason();

// How long a statement on `db` waits for another connection's lock before it
// fails as busy. Applies to the open connection and to later opens under that
// number; kDefaultBusyTimeoutMs is what every connection starts with (tests
// shorten it and set it back).
inline constexpr int kDefaultBusyTimeoutMs = 20000;
void SetBusyTimeout(int db, int milliseconds);

// While it lives, a statement on the open connection `db` that meets
// another connection's lock fails as busy at once instead of waiting: for a
// look that may be put off to the next action.
class [[nodiscard]] WithoutBusyWait {
public:
    explicit WithoutBusyWait(int db);
    ~WithoutBusyWait();
    WithoutBusyWait(const WithoutBusyWait&) = delete;
    WithoutBusyWait& operator=(const WithoutBusyWait&) = delete;

private:
    int db_;
    int previous_ = -1;
};

// Told when a statement on any connection has waited a noticeable moment
// for another connection's lock (`waiting` true, once per wait) and again
// when that wait has ended (`waiting` false), whether the lock came free or
// the busy time-out passed. The program shows a wait cursor and a status
// text meanwhile. Called on the waiting connection's thread; {} removes it.
using BusyWaitObserver = std::function<void(bool waiting)>;
void SetBusyWaitObserver(BusyWaitObserver observer);

// For tests that act between two statements of one step (another
// workstation committing just then): told each query's and update's text
// on its connection before it is prepared, on the preparing thread. Set and
// removed ({}) only while no other thread runs statements.
using PrepareObserver = std::function<void(int db, const QString& sql)>;
void SetPrepareObserver(PrepareObserver observer);

// True when the open connection `db` can only read (the file is write
// protected, so SQLite opened it read-only although asked for read-write).
[[nodiscard]] bool IsDatabaseReadOnly(int db);

// Copies the database open under `db` into `targetFile` (created or
// overwritten) with SQLite's online backup: other connections, also of other
// workstations, may go on writing; the copy is the last committed state.
// `db` stays open. The copy is written under a temporary name of its own in
// the target folder (two workstations backing up into one folder never meet
// there), checked (PRAGMA integrity_check) and only then renamed into place,
// so a failed backup never leaves a partial file under `targetFile` and never
// takes the place of the previous one. With `keepPreviousAs`, an existing
// `targetFile` is first renamed to that name. False on failure;
// LastDatabaseError(db) tells why.
[[nodiscard]] bool BackupDatabaseTo(int db, const QString& targetFile, const QString& keepPreviousAs = {});

// What is wrong with a database file chosen from outside (CheckDatabaseFile).
enum class DatabaseFileFault {
    None,
    FileError,     // missing, not a plain file, or not readable: `error` is the file system's reason
    NotADatabase,  // readable, but SQLite cannot read it as a database
    Damaged,       // PRAGMA integrity_check did not answer "ok"
    MissingTables, // a database, but without every table of `requiredTables`
};
struct FileTable {
    QString name;
    QStringList columns; // in the file's order
};
struct [[nodiscard]] DatabaseFileCheck {
    DatabaseFileFault fault = DatabaseFileFault::None;
    QString error; // German, with the file system's or SQLite's own text after it
    // Every table of the file with its columns (filled once the file reads
    // as a sound database), for comparing it with a schema.
    std::vector<FileTable> tables;
    bool ok() const { return fault == DatabaseFileFault::None; }
};
// Opens `file` read-only on a connection of its own and checks it: a readable
// SQLite database whose integrity check passes and that holds every table of
// `requiredTables` (names compared without case). Changes nothing.
[[nodiscard]] DatabaseFileCheck CheckDatabaseFile(const QString& file, const QStringList& requiredTables);

// Replaces the contents of the database open under `db` with those of
// `sourceFile` through SQLite's backup interface: all pages are written in
// one write transaction of `db` under its locks, so other connections (also
// of other workstations) see the old database or the restored one, never a
// half-written file. `db` stays open. Check the source with CheckDatabaseFile
// first. False on failure; LastDatabaseError(db) tells why.
[[nodiscard]] bool RestoreDatabaseFrom(int db, const QString& sourceFile);

using Params = QStringList;

class QueryData;

// One query with its own prepared statement. Rows are streamed: NextRow moves
// to the next row; an update on the same connection while rows are read does
// not end the query.
class Query {
public:
    Query();
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // False when the statement could not be prepared or a step failed.
    bool ok() const;
    QString error() const;

    // Moves to the next row (the first on the first call); false at the end
    // or on failure (then ok() is false).
    [[nodiscard]] bool NextRow();
    // Starts again from the first row; false when there is none.
    [[nodiscard]] bool FirstRow();

    [[nodiscard]] int ColumnCount() const;
    [[nodiscard]] QString ColumnName(int index) const;
    // The column's text in the current row. The reference stays as it is
    // until the query moves to another row (or ends): a value kept longer is
    // kept as a copy (QString), which costs nothing until the next row.
    [[nodiscard]] const QString& ColumnText(int index) const;
    // By name, case-insensitive. With repeated names (T.* joins) the last
    // column of that name wins. Empty text for an unknown name or NULL.
    [[nodiscard]] const QString& ColumnText(const QString& name) const;
    [[nodiscard]] bool HasColumn(const QString& name) const;
    // Puts the column's text into `target`, as target = ColumnText(index)
    // would, but into target's own buffer when nobody else holds it and the
    // text fits: for texts kept row after row in the same places (a list
    // refilled while typing), without an allocation per cell.
    void ReadColumnText(int index, QString& target) const;
    // Appends the column's text in the Windows code page to `out`, as
    // ToWindows1252(ColumnText(index)) would, without making a QString:
    // for writing many rows to a file. False, appending nothing, when the
    // text holds a character the code page lacks (stored as itself).
    [[nodiscard]] bool AppendColumnWindows1252(int index, QByteArray& out) const;

private:
    friend Query QueryDatabase(int, const QString&, const Params&);
    std::unique_ptr<QueryData> d;
};

// Prepares and binds `sql` on connection `db`. Check ok() on the result.
[[nodiscard]] Query QueryDatabase(int db, const QString& sql, const Params& params = {});

// Runs `sql` (several statements separated by ";" run in turn and stop at the
// first failure). `params` are bound to the placeholders of the statements in
// order. Returns false on failure; LastDatabaseError tells why.
[[nodiscard]] bool ExecuteUpdate(int db, const QString& sql, const Params& params = {});
// Rows inserted, updated or deleted by the last successful ExecuteUpdate on
// `db`, all its statements together.
[[nodiscard]] int ChangedRows(int db);

// An update addressed to one row by its key (UPDATE ... WHERE key = ?,
// DELETE ... WHERE key = ?), where no changed row means the row is gone, for
// instance deleted at another workstation meanwhile, and must not pass for
// success. A key that matches several rows changes them all and counts as
// done (ChangedRows tells how many).
enum class RowUpdate {
    Changed,      // the statement ran and changed at least one row
    NoRowChanged, // the statement ran but changed nothing; LastDatabaseError is kNoRowChanged
    Failed,       // the statement failed; LastDatabaseError tells why
};
inline constexpr char kNoRowChanged[] = "no row changed";
[[nodiscard]] RowUpdate ExecuteUpdateOfOneRow(int db, const QString& sql, const Params& params = {});
[[nodiscard]] QString LastInsertRowId(int db);

// One statement prepared once and run many times with new values, for long
// runs of the same insert or update (imports): no text is parsed again and
// the values are converted into one buffer reused from run to run. Values
// are bound as text, like everywhere. A statement ends with its connection.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the statement could not be prepared (error() and
    // LastDatabaseError tell why) or its connection was closed.
    bool ok() const;
    QString error() const;
    // How many values one run binds.
    [[nodiscard]] int ParameterCount() const;

    // Binds `count` values from `values` to the placeholders in order, runs
    // the statement to its end and makes it ready for the next run. False on
    // failure, with the reason in LastDatabaseError; a failed run leaves
    // the statement usable. `count` must equal ParameterCount().
    [[nodiscard]] bool Run(const QStringView* values, qsizetype count);
    [[nodiscard]] bool Run(const Params& values);
    // The same with values given as text in the Windows code page (bytes as
    // read from a text file): stored as the characters they stand for.
    [[nodiscard]] bool RunWindows1252(const QByteArrayView* values, qsizetype count);
    // The same with values given as UTF-8 text (a file read as UTF-8):
    // stored as any text is (StoredText), no character made "?".
    [[nodiscard]] bool RunUtf8(const QByteArrayView* values, qsizetype count);
    // Rows inserted, updated or deleted by the last successful run.
    [[nodiscard]] int ChangedRows() const;

private:
    friend Statement PrepareStatement(int, const QString&);
    std::unique_ptr<QueryData> d;
};
// Prepares `sql` (one statement) on connection `db`. Check ok() on the result.
[[nodiscard]] Statement PrepareStatement(int db, const QString& sql);

// Convenience: first column of the first row, or `fallback` when there is no
// row. `ok` (if given) is false when the query failed.
[[nodiscard]] QString QueryValue(int db, const QString& sql, const Params& params = {},
                   const QString& fallback = {}, bool* ok = nullptr);

// How a store's result takes the end of its database work: `result.ok` says
// whether the work ran to its end, and on failure `result.error` holds the
// database's own reason (a busy database says so), for the German message the
// window puts before it. Returns result.ok, so a caller can add its own
// clean-up on failure. Fits every result with `bool ok` and `QString error`.
//
//     while (q.NextRow())
//         read.rows.push_back(q.ColumnText(0));
//     TakeOutcome(q, read);
template <typename Result>
bool TakeOutcome(const Query& q, Result& result)
{
    result.ok = q.ok();
    if (!result.ok)
        result.error = q.error();
    return result.ok;
}
// The same for an update on `db` that did (`done`) or did not run.
template <typename Result>
bool TakeOutcome(bool done, int db, Result& result)
{
    result.ok = done;
    if (!done)
        result.error = LastDatabaseError(db);
    return done;
}
// The same for an update of one row: a statement that changed no row is a
// failure too, with kNoRowChanged as its reason.
template <typename Result>
bool TakeOutcome(RowUpdate update, int db, Result& result)
{
    return TakeOutcome(update == RowUpdate::Changed, db, result);
}
// The same, with `missing` as the reason when no row changed: the row is
// gone, for instance deleted at another workstation meanwhile.
template <typename Result>
bool TakeOutcome(RowUpdate update, int db, Result& result, const QString& missing)
{
    if (!TakeOutcome(update, db, result) && update == RowUpdate::NoRowChanged)
        result.error = missing;
    return result.ok;
}
// The same at the end of a result's own transaction (RunInTransaction's
// `committed`): a step that failed has named its reason already; when none
// did, BEGIN or COMMIT failed and the database's reason is taken.
template <typename Result>
bool TakeCommit(bool committed, int db, Result& result)
{
    result.ok = committed;
    if (!committed && result.error.isEmpty())
        result.error = LastDatabaseError(db);
    return committed;
}

// BEGIN IMMEDIATE ... COMMIT. `work` returns true to commit; false, or a
// failing commit, rolls back. Returns whether the work was committed.
// Nested calls on the same connection run inside the outer transaction.
// After some failures (a full disk, an I/O error, no memory) SQLite ends the
// transaction on its own: from then on every query, update and statement
// run of the work fails at once with that failure's text as
// LastDatabaseError, nothing is committed step by step, and the commit is
// not tried, so the caller reports the real cause. Such causes are named
// in German, SQLite's own text following in brackets.
[[nodiscard]] bool RunInTransaction(int db, const std::function<bool()>& work);
// BEGIN DEFERRED ... COMMIT, for reads that must see one state of the file
// (a head and its positions, several tables added up): no other connection
// can commit a change between the work's queries, and the work waits for
// no writer until its first query, which waits like any read. `work`
// returns true when its reads ran; false, or a failing commit, rolls back.
// Returns whether the work ran to its end; on failure LastDatabaseError
// (or the reason the work took) says why, a busy file as busy, just as for
// RunInTransaction. Inside a transaction on the same connection it joins
// that one. Take its end with TakeCommit like a write's.
[[nodiscard]] bool RunInReadTransaction(int db, const std::function<bool()>& work);
[[nodiscard]] bool InTransaction(int db);

// Names of the tables, and columns of one table, in the file's own order
// (used to check table and column names that come from outside).
[[nodiscard]] QStringList TableNames(int db);
[[nodiscard]] QStringList ColumnNames(int db, const QString& table);

// The boundary mapping itself (exposed for tests and for raw readers).
[[nodiscard]] QByteArray ToDatabaseText(const QString& text);
[[nodiscard]] QString FromDatabaseText(const char* utf8, int length);

} // namespace platform::db
