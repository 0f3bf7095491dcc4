#pragma once
// The state of the numbered SQLite connections and of the statements run on
// them, shared by the database layer's connection file (database.cpp:
// opening, errors, waits, transactions) and its statement file
// (statements.cpp: queries, stored rows, updates, statements run many
// times). Not for use outside platform/db.
#include "platform/db/database.h"
#include "platform/db/db_internal.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace platform::db {

class QueryData;

// Decodes into `target`, reusing its buffer when it is not shared (boundary.cpp).
void AssignDatabaseText(QString& target, const char* utf8, int length);
// Appends the stored form of `text` to `out` (boundary.cpp).
void AppendDatabaseText(QByteArray& out, QStringView text);
void AppendDatabaseTextFromWindows1252(QByteArray& out, QByteArrayView bytes);
void AppendDatabaseTextFromUtf8(QByteArray& out, QByteArrayView bytes);
bool AppendDatabaseTextAsWindows1252(QByteArray& out, const char* utf8, int length);

// Every opening of a connection gets the next number, so that what was read
// through an earlier opening is never taken for what a later one reads.
std::uint64_t NextOpening();

struct Connection {
    sqlite3* handle = nullptr;
    const std::uint64_t opening = NextOpening();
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

// The connection entry under `db` (also for a failed open, so that its error
// can be read); null when nothing was ever opened under that number.
std::shared_ptr<Connection> Entry(int db);
// The open connection under `db`, or null.
std::shared_ptr<Connection> Open(int db);
QString NotOpenError(int db);
// What SetPrepareObserver set: told every statement before it is prepared.
PrepareObserver& Preparing();
// Tells the busy-wait observer that a wait began or ended.
void NotifyWait(bool waiting);

// True when a transaction of ours is open but SQLite has ended it on its own;
// the connection's error is then its cause. Nothing may run any more until
// RunInTransaction has unwound, or the steps left would each be committed
// on their own.
inline bool TransactionLost(Connection& c)
{
    if (c.transactionDepth == 0 || !c.handle || !sqlite3_get_autocommit(c.handle))
        return false;
    if (c.lostTransactionCause.isEmpty())
        c.lostTransactionCause = QStringLiteral("Die Transaktion wurde von der Datenbank abgebrochen");
    c.error = c.lostTransactionCause;
    return true;
}

// Ends the wait sign after a statement that had to wait.
inline void EndBusyWait(Connection& c)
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

// ---------------------------------------------------------------------------
// Query data

// The text of NULL, of an unknown column and of a query without a row.
inline const QString& NoText()
{
    // QString::utf16() gives a null text a buffer of its own in place, even
    // through a const reference (Money::ReadStored reads a text that way):
    // made null again, or every NULL read afterwards would be a non-null "".
    thread_local QString none;
    if (!none.isNull())
        none = QString();
    return none;
}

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

} // namespace platform::db
