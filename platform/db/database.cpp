// Numbered SQLite connections, streaming queries, updates and transactions.
#include "platform/db/database.h"
#include "platform/db/stored_rows.h"
#include "platform/text/money_bytes.h"
#include "platform/db/db_internal.h"
#include "platform/os/text_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {

QString SqliteText(const char* msg)
{
    return msg ? FromDatabaseText(msg, static_cast<int>(std::strlen(msg))) : QString();
}

// Decodes into `target`, reusing its buffer when it is not shared (boundary.cpp).
void AssignDatabaseText(QString& target, const char* utf8, int length);
// Appends the stored form of `text` to `out` (boundary.cpp).
void AppendDatabaseText(QByteArray& out, QStringView text);
void AppendDatabaseTextFromWindows1252(QByteArray& out, QByteArrayView bytes);
void AppendDatabaseTextFromUtf8(QByteArray& out, QByteArrayView bytes);
bool AppendDatabaseTextAsWindows1252(QByteArray& out, const char* utf8, int length);

namespace {

// The rows the statement just stepped changed itself: the rows the
// database's triggers changed for it (the change marks of the document
// heads) are not the caller's. `before` is the connection's total before
// the statement; a statement that changed nothing leaves the last count of
// another statement in sqlite3_changes64, so that is read only after a change.
qint64 RowsChangedByStatement(sqlite3* handle, qint64 before)
{
    return sqlite3_total_changes64(handle) == before ? 0 : sqlite3_changes64(handle);
}

// Every opening of a connection gets the next number, so that what was read
// through an earlier opening is never taken for what a later one reads.
std::atomic<std::uint64_t> lastOpening{0};

struct Connection {
    sqlite3* handle = nullptr;
    const std::uint64_t opening = ++lastOpening;
    QString file;
    QString error;
    // The SQLite result code behind the last error read from the handle, and
    // that error's text: IsBusyError holds only while `error` is still it.
    mutable int errorCode = SQLITE_OK;
    mutable QString codeError;
    qint64 changedRows = 0;
    int transactionDepth = 0;
    bool rollbackOnly = false;
    // SQLite ended the open transaction on its own after a failed step (a
    // full disk, an I/O error, no memory): why, in the words of that step.
    QString lostTransactionCause;
    std::set<QueryData*> queries;
    // Waiting for another connection's lock (see WaitForLock).
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool waitShown = false;
    std::chrono::steady_clock::time_point waitStart;

    ~Connection() { Close(); }
    void Close();
    QString HandleError() const;
};

std::mutex registryMutex;
std::map<int, std::shared_ptr<Connection>>& Registry()
{
    static std::map<int, std::shared_ptr<Connection>> registry;
    return registry;
}

BusyWaitObserver& Observer()
{
    static BusyWaitObserver observer;
    return observer;
}

PrepareObserver& Preparing()
{
    static PrepareObserver observer;
    return observer;
}

// Busy time-outs set for connection numbers (under registryMutex).
std::map<int, int>& BusyTimeouts()
{
    static std::map<int, int> timeouts;
    return timeouts;
}

int BusyTimeoutOf(int db)
{
    std::lock_guard lock(registryMutex);
    auto it = BusyTimeouts().find(db);
    return it == BusyTimeouts().end() ? kDefaultBusyTimeoutMs : it->second;
}

// The connection entry under `db` (also for a failed open, so that its error
// can be read); null when nothing was ever opened under that number.
std::shared_ptr<Connection> Entry(int db)
{
    std::lock_guard lock(registryMutex);
    auto it = Registry().find(db);
    return it == Registry().end() ? nullptr : it->second;
}

// The open connection under `db`, or null.
std::shared_ptr<Connection> Open(int db)
{
    auto c = Entry(db);
    return (c && c->handle) ? c : nullptr;
}

QString NotOpenError(int db)
{
    return QStringLiteral("database %1 is not open").arg(db);
}

// The German words for the failures after which SQLite may end a
// transaction on its own; empty for the others, whose own text is shown.
QString GermanCause(int code)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger oder die Datenbank ist voll");
    case SQLITE_IOERR:
        return QStringLiteral("Fehler beim Lesen oder Schreiben der Datenbankdatei");
    case SQLITE_NOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    default:
        return {};
    }
}

QString Connection::HandleError() const
{
    const char* msg = handle ? sqlite3_errmsg(handle) : "database is not open";
    errorCode = handle ? sqlite3_extended_errcode(handle) : SQLITE_MISUSE;
    codeError = SqliteText(msg);
    const QString german = GermanCause(errorCode);
    if (!german.isEmpty())
        codeError = german + QStringLiteral(" (") + codeError + QLatin1Char(')');
    // The failed step took the whole transaction with it: everything after
    // it fails with this cause, and the commit is never tried.
    if (transactionDepth > 0 && handle && sqlite3_get_autocommit(handle) && lostTransactionCause.isEmpty())
        const_cast<Connection*>(this)->lostTransactionCause = codeError;
    return codeError;
}

// True when a transaction of ours is open but SQLite has ended it on its own;
// the connection's error is then its cause. Nothing may run any more until
// RunInTransaction has unwound, or the steps left would each be committed
// on their own.
bool TransactionLost(Connection& c)
{
    if (c.transactionDepth == 0 || !c.handle || !sqlite3_get_autocommit(c.handle))
        return false;
    if (c.lostTransactionCause.isEmpty())
        c.lostTransactionCause = QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen");
    c.error = c.lostTransactionCause;
    return true;
}

void NotifyWait(bool waiting)
{
    BusyWaitObserver observer;
    {
        std::lock_guard lock(registryMutex);
        observer = Observer();
    }
    if (observer)
        observer(waiting);
}

// A wait for another connection's lock shorter than this shows nothing, so
// that the short waits of ordinary work side by side do not flicker.
constexpr int kWaitSignAfterMs = 250;

// SQLite's busy handler: waits for the lock with growing pauses, like its
// own time-out, until the connection's busy time-out has passed; tells the
// observer once a wait lasts long enough to be noticed.
int WaitForLock(void* arg, int count)
{
    auto* c = static_cast<Connection*>(arg);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        c->waitStart = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - c->waitStart).count();
    if (waited >= c->busyTimeoutMs)
        return 0;
    if (!c->waitShown && waited >= kWaitSignAfterMs) {
        c->waitShown = true;
        NotifyWait(true);
    }
    static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kPauseCount = static_cast<int>(sizeof kPauses / sizeof kPauses[0]);
    qint64 pause = count < kPauseCount ? kPauses[count] : 100;
    pause = std::min<qint64>(pause, c->busyTimeoutMs - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    return 1;
}

// Ends the wait sign after a statement that had to wait.
void EndBusyWait(Connection& c)
{
    if (!c.waitShown)
        return;
    c.waitShown = false;
    NotifyWait(false);
}

struct WaitEnd {
    Connection& c;
    ~WaitEnd() { EndBusyWait(c); }
};

// Binds `params` from `next` on to the placeholders of `stmt`, all as text.
// Returns an error text, empty on success.
QString BindParams(sqlite3_stmt* stmt, const Params& params, qsizetype& next)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (next + count > params.size())
        return QStringLiteral("too few parameters: the statement needs %1, %2 left")
            .arg(count)
            .arg(params.size() - next);
    for (int i = 1; i <= count; ++i) {
        const QByteArray value = ToDatabaseText(params.at(next++));
        // constData() is never null, so an empty value is bound as '' and not NULL.
        const int rc = sqlite3_bind_text(stmt, i, value.constData(), static_cast<int>(value.size()),
                                         SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) {
            return SqliteText(sqlite3_errstr(rc));
        }
    }
    return {};
}

// Runs one statement of an update text without touching the connection's
// error (used for ROLLBACK, which must not hide the error that caused it).
int RawExec(sqlite3* handle, const char* sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

} // namespace

bool CreateDatabaseFileForOwnerAndGroup(const QString& file, QString* error)
{
    // Made exclusively (never through a link planted there); a failure says
    // why in German: a read-only or lost share, a missing folder, no room.
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0660);
    if (fd < 0) {
        const int failure = errno;
        if (error)
            *error = QStringLiteral("%1 kann nicht angelegt werden: %2").arg(file, os::FileWriteFailureText(failure));
        return false;
    }
    // The process's umask may have taken away more than wanted (the group's
    // right to write, which the other workstations of a share need).
    const bool moded = ::fchmod(fd, 0660) == 0;
    const int failure = errno;
    ::close(fd);
    if (!moded) {
        if (error)
            *error = QStringLiteral("Die Zugriffsrechte von %1 können nicht gesetzt werden: %2")
                         .arg(file, os::FileWriteFailureText(failure));
        QFile::remove(file);
        return false;
    }
    return true;
}

namespace {

bool OpenWith(int db, const QString& file, int flags)
{
    CloseDatabase(db);
    auto c = std::make_shared<Connection>();
    c->file = file;
    {
        std::lock_guard lock(registryMutex);
        Registry()[db] = c;
    }
    if (file.isEmpty()) {
        c->error = QStringLiteral("no database file given");
        return false;
    }
    // A new file is made first, readable by nobody but its owner and group:
    // SQLite itself would make it readable by every local user.
    if ((flags & SQLITE_OPEN_CREATE) && !QFileInfo::exists(file)
        && !CreateDatabaseFileForOwnerAndGroup(file, &c->error))
        return false;
    const QByteArray name = file.toUtf8();
    sqlite3* handle = nullptr;
    // A connection belongs to one thread at a time; no per-call locking.
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        c->error = SqliteText(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)) + QStringLiteral(": ") + file;
        sqlite3_close_v2(handle);
        return false;
    }
    c->busyTimeoutMs = BusyTimeoutOf(db);
    sqlite3_busy_handler(handle, WaitForLock, c.get());
    // Probe: a file that is not a database fails here, not at the first read.
    const int probe = RawExec(handle, "PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master");
    EndBusyWait(*c);
    if (probe != SQLITE_OK) {
        c->error = SqliteText(sqlite3_errmsg(handle)) + QStringLiteral(": ") + file;
        c->errorCode = sqlite3_extended_errcode(handle);
        c->codeError = c->error;
        sqlite3_close_v2(handle);
        return false;
    }
    c->handle = handle;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Query data

namespace {
// The text of NULL, of an unknown column and of a query without a row.
const QString& NoText()
{
    // QString::utf16() gives a null text a buffer of its own in place, even
    // through a const reference (Money::ReadStored reads a text that way):
    // made null again, or every NULL read afterwards would be a non-null "".
    thread_local QString none;
    if (!none.isNull())
        none = QString();
    return none;
}
} // namespace

namespace {
// A column's value in the current row as stored (UTF-8), and its length;
// null text for NULL.
struct StoredColumnText {
    const char* text = nullptr;
    int length = 0;
};
// The column's value is looked up once for its text and its length
// (sqlite3_column_text and sqlite3_column_bytes would each look it up and
// check the statement again). sqlite3_column_value hands out an unprotected
// value, which is safe here: a connection is used by one thread at a time.
// As with sqlite3_column_text, the text is asked for before its length.
inline StoredColumnText ColumnStoredText(sqlite3_stmt* stmt, int index)
{
    sqlite3_value* value = sqlite3_column_value(stmt, index);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text, text ? sqlite3_value_bytes(value) : 0};
}
} // namespace

class QueryData {
public:
    std::shared_ptr<Connection> conn;
    sqlite3_stmt* stmt = nullptr;
    QString error;
    bool failed = false;
    bool firstStepPending = false; // the first row was fetched by QueryDatabase
    bool hasRow = false;
    bool atEnd = false;
    int columnCount = 0;

    // Name lookup: lower-case name -> index (last one wins), built once; and
    // the names as callers spell them, so that repeated lookups hash once.
    mutable bool namesBuilt = false;
    mutable QHash<QString, int> lowerNames;
    mutable QHash<QString, int> spelledNames;
    // Readers ask for the same names in the same order on every row: the
    // sequence of the first row is kept, and a name equal to the expected
    // next one needs no hashing at all.
    struct Slot {
        QString name;
        int index;
    };
    static constexpr std::size_t kMaxSlots = 256;
    mutable std::vector<Slot> sequence;
    // The last text handed out per column: its buffer is reused for the next
    // row once the caller has let go of it.
    mutable std::vector<QString> cache;
    mutable std::size_t cursor = 0;
    // A statement run many times (Statement): the values of one run in their
    // stored form, one after the other, and where each one starts.
    QByteArray values;
    std::vector<qsizetype> valueStarts;
    std::vector<QStringView> views;
    qint64 changed = 0;

    ~QueryData() { Finalize(); }

    void Finalize()
    {
        if (stmt) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        if (conn) {
            conn->queries.erase(this);
        }
        hasRow = false;
    }

    void Fail(const QString& text)
    {
        failed = true;
        hasRow = false;
        error = text;
        if (conn)
            conn->error = text;
    }

    // One sqlite3_step; records the outcome.
    bool Step()
    {
        if (TransactionLost(*conn)) {
            Fail(conn->error);
            return false;
        }
        const int rc = sqlite3_step(stmt);
        EndBusyWait(*conn);
        cursor = 0;
        if (rc == SQLITE_ROW) {
            hasRow = true;
            return true;
        }
        hasRow = false;
        if (rc == SQLITE_DONE) {
            atEnd = true;
            return false;
        }
        Fail(conn->HandleError());
        return false;
    }

    void BuildNames() const
    {
        namesBuilt = true;
        for (int i = 0; i < columnCount; ++i) {
            const char* n = sqlite3_column_name(stmt, i);
            if (!n)
                continue;
            lowerNames.insert(FromDatabaseText(n, static_cast<int>(std::strlen(n))).toLower(), i);
        }
    }

    // The text of column `index` of the current row (which must exist):
    // the column's kept text, refilled. Readers take millions of these, so
    // it stays here, next to the name lookup, for the compiler to inline.
    const QString& Text(int index) const
    {
        if (index < 0 || index >= columnCount)
            return NoText();
        const StoredColumnText stored = ColumnStoredText(stmt, index);
        if (!stored.text)
            return NoText();
        QString& slot = cache[static_cast<std::size_t>(index)];
        AssignDatabaseText(slot, stored.text, stored.length);
        return slot;
    }

    // The same into the caller's `target`.
    void TextInto(int index, QString& target) const
    {
        StoredColumnText stored;
        if (index >= 0 && index < columnCount)
            stored = ColumnStoredText(stmt, index);
        AssignDatabaseText(target, stored.text, stored.length);
    }

    // The column of `name`, -1 for none. The usual case, the name expected
    // next, is kept small enough to be inlined; the rest is LookUp.
    int IndexOf(const QString& name) const
    {
        if (!stmt)
            return -1;
        if (cursor < sequence.size()) {
            const Slot& expected = sequence[cursor];
            // Mostly the very same text (a literal or the caller's list of
            // names): equal without comparing the characters.
            const bool same = expected.name.size() == name.size()
                              && (expected.name.constData() == name.constData() || expected.name == name);
            if (same) {
                ++cursor;
                return expected.index;
            }
        }
        return LookUp(name);
    }

    Q_NEVER_INLINE int LookUp(const QString& name) const
    {
        int index;
        auto hit = spelledNames.constFind(name);
        if (hit != spelledNames.cend()) {
            index = hit.value();
        } else {
            if (!namesBuilt)
                BuildNames();
            index = lowerNames.value(name.toLower(), -1);
            spelledNames.insert(name, index);
        }
        // Still learning the sequence (first row, or the same order so far).
        if (cursor == sequence.size() && sequence.size() < kMaxSlots) {
            sequence.push_back({name, index});
            ++cursor;
        }
        return index;
    }
};

void Connection::Close()
{
    // Queries still alive are ended first so that the file is really closed.
    while (!queries.empty()) {
        QueryData* q = *queries.begin();
        q->Finalize();
        q->failed = true;
        q->error = QStringLiteral("database closed");
    }
    if (handle) {
        sqlite3_close_v2(handle);
        handle = nullptr;
    }
    transactionDepth = 0;
    rollbackOnly = false;
    lostTransactionCause.clear();
    EndBusyWait(*this);
}

// ---------------------------------------------------------------------------
// Connections

bool OpenDatabase(int db, const QString& file)
{
    return OpenWith(db, file, SQLITE_OPEN_READWRITE);
}

bool CreateDatabase(int db, const QString& file)
{
    return OpenWith(db, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void CloseDatabase(int db)
{
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(registryMutex);
        auto it = Registry().find(db);
        if (it == Registry().end())
            return;
        c = it->second;
        Registry().erase(it);
    }
    c->Close();
}

bool IsDatabaseOpen(int db)
{
    return Open(db) != nullptr;
}

QString DatabaseFile(int db)
{
    auto c = Open(db);
    return c ? c->file : QString();
}

QString LastDatabaseError(int db)
{
    auto c = Entry(db);
    return c ? c->error : NotOpenError(db);
}

bool IsBusyError(int db)
{
    auto c = Entry(db);
    if (!c || c->error.isEmpty() || c->error != c->codeError)
        return false;
    const int primary = c->errorCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamagedError(int db)
{
    auto c = Entry(db);
    if (!c || c->error.isEmpty() || c->error != c->codeError)
        return false;
    const int primary = c->errorCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SetBusyTimeout(int db, int milliseconds)
{
    {
        std::lock_guard lock(registryMutex);
        if (milliseconds == kDefaultBusyTimeoutMs)
            BusyTimeouts().erase(db);
        else
            BusyTimeouts()[db] = milliseconds;
    }
    if (auto c = Open(db))
        c->busyTimeoutMs = milliseconds;
}

void SetPrepareObserver(PrepareObserver observer)
{
    Preparing() = std::move(observer);
}

void SetBusyWaitObserver(BusyWaitObserver observer)
{
    std::lock_guard lock(registryMutex);
    Observer() = std::move(observer);
}

bool IsDatabaseReadOnly(int db)
{
    auto c = Open(db);
    return c && sqlite3_db_readonly(c->handle, "main") == 1;
}

// Layer-internal (db_internal.h).
sqlite3* ConnectionHandle(int db)
{
    auto c = Open(db);
    return c ? c->handle : nullptr;
}

std::uint64_t ConnectionOpening(int db)
{
    auto c = Open(db);
    return c ? c->opening : 0;
}

void EndConnectionWait(int db)
{
    if (auto c = Open(db))
        EndBusyWait(*c);
}

void SetConnectionError(int db, const QString& error)
{
    if (auto c = Entry(db))
        c->error = error;
}

// ---------------------------------------------------------------------------
// Queries

Query::Query() = default;
Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

bool Query::ok() const
{
    return d && !d->failed;
}

QString Query::error() const
{
    return d ? d->error : QStringLiteral("no query");
}

bool Query::NextRow()
{
    if (!d || d->failed || !d->stmt)
        return false;
    if (d->firstStepPending) {
        d->firstStepPending = false;
        d->cursor = 0;
        return d->hasRow;
    }
    if (d->atEnd)
        return false;
    return d->Step();
}

bool Query::FirstRow()
{
    if (!d || !d->stmt)
        return false;
    sqlite3_reset(d->stmt);
    d->failed = false;
    d->error.clear();
    d->atEnd = false;
    d->firstStepPending = false;
    return d->Step();
}

int Query::ColumnCount() const
{
    return d ? d->columnCount : 0;
}

QString Query::ColumnName(int index) const
{
    if (!d || !d->stmt || index < 0 || index >= d->columnCount)
        return {};
    return SqliteText(sqlite3_column_name(d->stmt, index));
}

const QString& Query::ColumnText(int index) const
{
    if (!d || !d->hasRow)
        return NoText();
    return d->Text(index);
}

bool Query::AppendColumnWindows1252(int index, QByteArray& out) const
{
    if (!d || !d->hasRow || index < 0 || index >= d->columnCount)
        return true;
    const StoredColumnText stored = ColumnStoredText(d->stmt, index);
    return AppendDatabaseTextAsWindows1252(out, stored.text, stored.length);
}

const QString& Query::ColumnText(const QString& name) const
{
    if (!d || !d->hasRow)
        return NoText();
    return d->Text(d->IndexOf(name));
}

void Query::ReadColumnText(int index, QString& target) const
{
    if (!d || !d->hasRow)
        target = QString();
    else
        d->TextInto(index, target);
}

bool Query::HasColumn(const QString& name) const
{
    return d && d->IndexOf(name) >= 0;
}

namespace {
// Opens connection `db` for `d`, registers `d` with it (so that closing the
// connection finalizes the statement) and prepares `sql`. With `onlyOne`,
// text after the first statement other than blanks and ";" is refused: it
// would silently not run. The check runs here, while the converted text
// that SQLite's tail pointer points into is still alive. False, with the
// error recorded, when the connection is not open, the statement does not
// prepare (it is then finalized) or the text holds no statement.
bool OpenAndPrepare(QueryData& d, int db, const QString& sql, bool onlyOne = false)
{
    d.conn = Open(db);
    if (!d.conn) {
        d.failed = true;
        d.error = NotOpenError(db);
        if (auto e = Entry(db))
            e->error = d.error;
        return false;
    }
    if (const PrepareObserver& preparing = Preparing())
        preparing(db, sql);
    d.conn->queries.insert(&d);
    const QByteArray text = ToDatabaseText(sql);
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(d.conn->handle, text.constData(), static_cast<int>(text.size()), &d.stmt,
                                      &tail);
    EndBusyWait(*d.conn);
    if (rc != SQLITE_OK) {
        d.Fail(d.conn->HandleError());
        d.Finalize();
        return false;
    }
    if (!d.stmt) {
        d.Fail(QStringLiteral("no statement to run"));
        return false;
    }
    if (onlyOne) {
        const char* end = text.constData() + text.size();
        for (; tail && tail < end; ++tail)
            if (*tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t' && *tail != ';') {
                d.Fail(QStringLiteral("more than one statement"));
                d.Finalize();
                return false;
            }
    }
    return true;
}
} // namespace

namespace {
// Prepares `sql` for `d` on connection `db` and binds `params`; false, with
// the error recorded, when that fails.
bool PrepareAndBind(QueryData& d, int db, const QString& sql, const Params& params)
{
    if (!OpenAndPrepare(d, db, sql))
        return false;
    qsizetype next = 0;
    QString bindError = BindParams(d.stmt, params, next);
    if (bindError.isEmpty() && next != params.size())
        bindError = QStringLiteral("too many parameters: %1 given, the statement takes %2")
                        .arg(params.size())
                        .arg(next);
    if (!bindError.isEmpty()) {
        d.Fail(bindError);
        d.Finalize();
        return false;
    }
    d.columnCount = sqlite3_column_count(d.stmt);
    d.cache.resize(static_cast<std::size_t>(d.columnCount));
    return true;
}
} // namespace

Query QueryDatabase(int db, const QString& sql, const Params& params)
{
    Query q;
    q.d = std::make_unique<QueryData>();
    QueryData& d = *q.d;
    if (!PrepareAndBind(d, db, sql, params))
        return q;
    // The first row is fetched now, so that a failing read is seen by ok()
    // right away, before the caller writes anything.
    d.Step();
    d.firstStepPending = !d.failed;
    if (!d.failed)
        d.conn->error.clear();
    return q;
}

// ---------------------------------------------------------------------------
// Stored rows

std::string_view StoredRow::Bytes(int index) const
{
    if (index < 0 || index >= columns_)
        return {};
    const StoredColumnText stored = ColumnStoredText(stmt_, index);
    if (!stored.text)
        return {};
    return {stored.text, static_cast<std::size_t>(stored.length)};
}

std::string_view StoredRow::Bytes(int index, bool* null) const
{
    if (index < 0 || index >= columns_) {
        *null = true;
        return {};
    }
    sqlite3_value* value = sqlite3_column_value(stmt_, index);
    *null = sqlite3_value_type(value) == SQLITE_NULL;
    if (*null)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

std::string_view StoredRow::KeyBytes(int index, bool* null) const
{
    if (index < 0 || index >= columns_) {
        *null = true;
        return {};
    }
    sqlite3_value* value = sqlite3_column_value(stmt_, index);
    const int type = sqlite3_value_type(value);
    *null = type == SQLITE_NULL;
    if (*null)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const auto length = static_cast<std::size_t>(sqlite3_value_bytes(value));
    if (type == SQLITE_TEXT)
        return text ? std::string_view(text, length) : std::string_view();
    // 0xFF begins no stored text (stored texts are UTF-8): the kind after
    // it keeps an integer, a real and a blob of the same bytes apart too.
    // SQL finds the integer 200 equal to the real 200.0: both key as the integer.
    key_.clear();
    key_.push_back('\xFF');
    if (type == SQLITE_FLOAT) {
        const double real = sqlite3_value_double(value);
        if (std::isfinite(real) && real == std::floor(real) && std::fabs(real) < 9.0e18) {
            key_.push_back('i');
            key_.append(std::to_string(static_cast<long long>(real)));
            return key_;
        }
    }
    key_.push_back(type == SQLITE_INTEGER ? 'i' : type == SQLITE_FLOAT ? 'f' : 'b');
    if (text)
        key_.append(text, length);
    return key_;
}

bool StoredRow::IsNull(int index) const
{
    return index < 0 || index >= columns_ || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

QString StoredRow::Text(int index) const
{
    const std::string_view bytes = Bytes(index);
    return FromDatabaseText(bytes.data(), static_cast<int>(bytes.size()));
}

Money StoredRow::Amount(int index) const
{
    const std::string_view bytes = Bytes(index);
    return ReadStoredBytes(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

StoredRowsRead ReadStoredRows(int db, const QString& sql, const Params& params,
                              const std::function<void(const StoredRow&)>& row)
{
    QueryData d;
    if (PrepareAndBind(d, db, sql, params)) {
        const StoredRow current(d.stmt, d.columnCount);
        while (d.Step())
            row(current);
    }
    if (d.failed)
        return {false, d.error};
    d.conn->error.clear();
    return {true, QString()};
}


QString QueryValue(int db, const QString& sql, const Params& params, const QString& fallback,
                   bool* ok)
{
    Query q = QueryDatabase(db, sql, params);
    const bool row = q.NextRow();
    if (ok)
        *ok = q.ok();
    return row ? q.ColumnText(0) : fallback;
}

// ---------------------------------------------------------------------------
// Updates

bool ExecuteUpdate(int db, const QString& sql, const Params& params)
{
    auto c = Open(db);
    if (!c) {
        if (auto e = Entry(db))
            e->error = NotOpenError(db);
        return false;
    }
    if (TransactionLost(*c))
        return false;
    if (const PrepareObserver& preparing = Preparing())
        preparing(db, sql);
    WaitEnd waitEnd{*c};
    const QByteArray text = ToDatabaseText(sql);
    const char* pos = text.constData();
    const char* end = pos + text.size();
    qsizetype next = 0;
    qint64 changed = 0;
    while (pos < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(c->handle, pos, static_cast<int>(end - pos), &stmt, &tail);
        if (rc != SQLITE_OK) {
            c->error = c->HandleError();
            sqlite3_finalize(stmt);
            return false;
        }
        pos = tail;
        if (!stmt) // only blanks or comments left
            break;
        const QString bindError = BindParams(stmt, params, next);
        if (!bindError.isEmpty()) {
            c->error = bindError;
            sqlite3_finalize(stmt);
            return false;
        }
        const qint64 before = sqlite3_total_changes64(c->handle);
        do {
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            c->error = c->HandleError();
            sqlite3_finalize(stmt);
            return false;
        }
        changed += RowsChangedByStatement(c->handle, before);
        sqlite3_finalize(stmt);
    }
    if (next != params.size()) {
        c->error = QStringLiteral("too many parameters: %1 given, the statements take %2")
                       .arg(params.size())
                       .arg(next);
        return false;
    }
    c->changedRows = changed;
    c->error.clear();
    return true;
}

int ChangedRows(int db)
{
    auto c = Open(db);
    return c ? static_cast<int>(c->changedRows) : 0;
}

RowUpdate ExecuteUpdateOfOneRow(int db, const QString& sql, const Params& params)
{
    if (!ExecuteUpdate(db, sql, params))
        return RowUpdate::Failed;
    auto c = Open(db);
    if (c && c->changedRows > 0)
        return RowUpdate::Changed;
    if (c)
        c->error = QString::fromLatin1(kNoRowChanged);
    return RowUpdate::NoRowChanged;
}

QString LastInsertRowId(int db)
{
    auto c = Open(db);
    return c ? QString::number(sqlite3_last_insert_rowid(c->handle)) : QString();
}

// ---------------------------------------------------------------------------
// Statements run many times

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

bool Statement::ok() const
{
    return d && d->stmt && !d->failed;
}

QString Statement::error() const
{
    return d ? d->error : QStringLiteral("no statement");
}

int Statement::ParameterCount() const
{
    return d && d->stmt ? sqlite3_bind_parameter_count(d->stmt) : 0;
}

int Statement::ChangedRows() const
{
    return d ? static_cast<int>(d->changed) : 0;
}

bool Statement::Run(const Params& values)
{
    if (!d)
        return Run(nullptr, values.size());
    d->views.assign(values.cbegin(), values.cend());
    return Run(d->views.data(), values.size());
}

namespace {
// Converts `count` values into the statement's buffer with `append`, binds
// them and runs the statement once.
template <typename View, typename Append>
bool RunStatement(QueryData* d, const View* values, qsizetype count, Append append)
{
    if (!d || !d->stmt || !d->conn || !d->conn->handle) {
        const QString text = d && d->failed ? d->error : QStringLiteral("statement is not prepared");
        if (d && d->conn)
            d->conn->error = text;
        return false;
    }
    Connection& c = *d->conn;
    if (TransactionLost(c))
        return false;
    WaitEnd waitEnd{c};
    sqlite3_stmt* stmt = d->stmt;
    const int needed = sqlite3_bind_parameter_count(stmt);
    if (count != needed) {
        c.error = QStringLiteral("%1 parameters given, the statement takes %2").arg(count).arg(needed);
        return false;
    }
    // All values are converted first: the buffer may move while it grows.
    d->values.resize(0);
    d->valueStarts.resize(static_cast<std::size_t>(count) + 1);
    for (qsizetype i = 0; i < count; ++i) {
        d->valueStarts[static_cast<std::size_t>(i)] = d->values.size();
        append(d->values, values[i]);
    }
    d->valueStarts[static_cast<std::size_t>(count)] = d->values.size();
    // The buffer stays unchanged until the next run, so SQLite may read it
    // in place. constData() is never null: an empty value is '' and not NULL.
    const char* base = d->values.constData();
    for (int i = 0; i < needed; ++i) {
        const qsizetype start = d->valueStarts[static_cast<std::size_t>(i)];
        const qsizetype end = d->valueStarts[static_cast<std::size_t>(i) + 1];
        const int rc = sqlite3_bind_text(stmt, i + 1, base + start, static_cast<int>(end - start), SQLITE_STATIC);
        if (rc != SQLITE_OK) {
            c.error = c.HandleError();
            return false;
        }
    }
    const qint64 before = sqlite3_total_changes64(c.handle);
    int rc;
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        c.error = c.HandleError();
        sqlite3_reset(stmt);
        return false;
    }
    d->changed = RowsChangedByStatement(c.handle, before);
    sqlite3_reset(stmt);
    c.changedRows = d->changed;
    c.error.clear();
    return true;
}
} // namespace

bool Statement::Run(const QStringView* values, qsizetype count)
{
    return RunStatement(d.get(), values, count, AppendDatabaseText);
}

bool Statement::RunWindows1252(const QByteArrayView* values, qsizetype count)
{
    return RunStatement(d.get(), values, count, AppendDatabaseTextFromWindows1252);
}

bool Statement::RunUtf8(const QByteArrayView* values, qsizetype count)
{
    return RunStatement(d.get(), values, count, AppendDatabaseTextFromUtf8);
}

Statement PrepareStatement(int db, const QString& sql)
{
    Statement s;
    s.d = std::make_unique<QueryData>();
    QueryData& d = *s.d;
    if (!OpenAndPrepare(d, db, sql, true)) {
        d.Finalize();
        return s;
    }
    d.conn->error.clear();
    return s;
}

// ---------------------------------------------------------------------------
// Transactions

namespace {

bool RunTransaction(int db, const std::function<bool()>& work, const QString& begin)
{
    auto c = Open(db);
    if (!c) {
        if (auto e = Entry(db))
            e->error = NotOpenError(db);
        return false;
    }
    if (c->transactionDepth > 0) {
        // Joins the outer transaction; a failure here rolls back the whole one.
        ++c->transactionDepth;
        bool done = false;
        try {
            done = work();
        } catch (...) {
            --c->transactionDepth;
            c->rollbackOnly = true;
            throw;
        }
        --c->transactionDepth;
        if (!done)
            c->rollbackOnly = true;
        if (TransactionLost(*c)) {
            c->rollbackOnly = true;
            return false;
        }
        return done;
    }

    if (!ExecuteUpdate(db, begin))
        return false;
    c->transactionDepth = 1;
    c->rollbackOnly = false;
    c->lostTransactionCause.clear();
    auto rollback = [&] {
        c->transactionDepth = 0;
        c->rollbackOnly = false;
        c->lostTransactionCause.clear();
        if (c->handle && !sqlite3_get_autocommit(c->handle))
            RawExec(c->handle, "ROLLBACK");
    };
    bool done = false;
    try {
        done = work();
    } catch (...) {
        rollback();
        throw;
    }
    if (!c->handle) // closed inside the work: SQLite rolled it back
        return false;
    // SQLite ended the transaction on its own: the error is the cause of
    // that, not the commit that would find no transaction.
    if (TransactionLost(*c)) {
        rollback();
        return false;
    }
    if (!done || c->rollbackOnly) {
        rollback();
        return false;
    }
    WaitEnd waitEnd{*c};
    if (RawExec(c->handle, "COMMIT") != SQLITE_OK) {
        c->error = c->HandleError();
        rollback();
        return false;
    }
    c->transactionDepth = 0;
    c->error.clear();
    return true;
}

} // namespace

bool RunInTransaction(int db, const std::function<bool()>& work)
{
    return RunTransaction(db, work, QStringLiteral("BEGIN IMMEDIATE"));
}

bool RunInReadTransaction(int db, const std::function<bool()>& work)
{
    return RunTransaction(db, work, QStringLiteral("BEGIN DEFERRED"));
}

bool InTransaction(int db)
{
    auto c = Open(db);
    return c && (c->transactionDepth > 0 || !sqlite3_get_autocommit(c->handle));
}

// ---------------------------------------------------------------------------
// Catalogue

QStringList TableNames(int db)
{
    QStringList names;
    Query q = QueryDatabase(db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.NextRow())
        names << q.ColumnText(0);
    return names;
}

QStringList ColumnNames(int db, const QString& table)
{
    QStringList names;
    Query q = QueryDatabase(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                            {table});
    while (q.NextRow())
        names << q.ColumnText(0);
    return names;
}

} // namespace platform::db
