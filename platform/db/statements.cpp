// The statements run on the numbered connections: streaming queries and
// their rows, the stored rows read as bytes, updates, and statements
// prepared once and run many times.
#include "platform/db/connection_state.h"
#include "platform/db/database.h"
#include "platform/db/stored_rows.h"
#include "platform/text/money_bytes.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <sqlite3.h>

namespace platform::db {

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

} // namespace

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

} // namespace platform::db
