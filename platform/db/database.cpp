// Numbered SQLite connections: opening and closing, their errors, waits for
// another connection's lock, and transactions. The statements run on them
// are in statements.cpp.
#include "platform/db/connection_state.h"
#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/sql_keys.h"
#include "platform/os/text_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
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

namespace {
std::atomic<std::uint64_t> lastOpening{0};
} // namespace

std::uint64_t NextOpening()
{
    return ++lastOpening;
}

namespace {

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

// Runs one statement of an update text without touching the connection's
// error (used for ROLLBACK, which must not hide the error that caused it).
int RawExec(sqlite3* handle, const char* sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

} // namespace

QString Connection::HandleError() const
{
    const char* msg = handle ? sqlite3_errmsg(handle) : "database is not open";
    errorCode = handle ? sqlite3_extended_errcode(handle) : SQLITE_MISUSE;
    codeError = SqliteText(msg);
    // A failure the user can act on is said plainly (the file or folder
    // named, or another workstation holding the database); the causes that
    // may end a transaction keep SQLite's text after their German words.
    if (const QString plain = PlainFailureReasonOfCode(errorCode, file); !plain.isEmpty())
        codeError = plain;
    else if (const QString german = GermanCause(errorCode); !german.isEmpty())
        codeError = german + QStringLiteral(" (") + codeError + QLatin1Char(')');
    // The failed step took the whole transaction with it: everything after
    // it fails with this cause, and the commit is never tried.
    if (transactionDepth > 0 && handle && sqlite3_get_autocommit(handle) && lostTransactionCause.isEmpty())
        const_cast<Connection*>(this)->lostTransactionCause = codeError;
    return codeError;
}

std::shared_ptr<Connection> Entry(int db)
{
    std::lock_guard lock(registryMutex);
    auto it = Registry().find(db);
    return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<Connection> Open(int db)
{
    auto c = Entry(db);
    return (c && c->handle) ? c : nullptr;
}

QString NotOpenError(int db)
{
    return QStringLiteral("database %1 is not open").arg(db);
}

PrepareObserver& Preparing()
{
    static PrepareObserver observer;
    return observer;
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
    // The key rule's function (sql_keys.h) for every query of the programs.
    if (const int registered = RegisterKeyRuleFunction(handle); registered != SQLITE_OK) {
        c->error = SqliteText(sqlite3_errstr(registered)) + QStringLiteral(": ") + file;
        sqlite3_close_v2(handle);
        return false;
    }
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

WithoutBusyWait::WithoutBusyWait(int db) : db_(db)
{
    if (auto c = Open(db)) {
        previous_ = c->busyTimeoutMs;
        c->busyTimeoutMs = 0;
    }
}

WithoutBusyWait::~WithoutBusyWait()
{
    if (previous_ < 0)
        return;
    if (auto c = Open(db_))
        c->busyTimeoutMs = previous_;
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
