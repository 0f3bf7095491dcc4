#include "platform/db/rows_in_parts.h"

#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/sql_keys.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace platform::db {

namespace {

PartsTuning& Tuning()
{
    static PartsTuning tuning;
    return tuning;
}

PartsReadCounts& Counts()
{
    static PartsReadCounts counts;
    return counts;
}

// The smallest and largest rowid of `table`; false when they cannot be read
// (no such table, a table without rowid). An empty table has none.
bool RowidRange(int db, const QString& table, std::optional<std::pair<std::int64_t, std::int64_t>>* range)
{
    // Each on its own, so that each is found at an end of the table's tree
    // (both in one SELECT would read every row).
    Query q = QueryDatabase(db, QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(table));
    if (!q.NextRow())
        return false;
    bool ok1 = false, ok2 = false;
    const std::int64_t first = q.ColumnText(0).toLongLong(&ok1);
    const std::int64_t last = q.ColumnText(1).toLongLong(&ok2);
    if (ok1 && ok2 && first <= last)
        *range = std::make_pair(first, last);
    return q.ok();
}

// Splits the rowids of one table into parts of about `rowsPerPart` rowids;
// the first part reaches down and the last up to every possible rowid, so
// that rows added after the range was read are not missed (the read in
// parts then fails anyway, on the contents mark).
void AddParts(std::size_t table, const std::optional<std::pair<std::int64_t, std::int64_t>>& range,
              std::int64_t rowsPerPart, std::vector<TablePart>& parts)
{
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    if (!range) {
        parts.push_back({table, kLowest, kHighest});
        return;
    }
    // Spans beyond 2^62 rowids (rowids chosen at random) are split as if
    // they were that wide; only the balance suffers.
    const auto span = static_cast<std::uint64_t>(range->second) - static_cast<std::uint64_t>(range->first) + 1;
    const std::uint64_t perPart = static_cast<std::uint64_t>(std::max<std::int64_t>(1, rowsPerPart));
    const std::uint64_t count = std::clamp<std::uint64_t>((span + perPart - 1) / perPart, 1, 4096);
    const std::uint64_t step = span / count;
    std::int64_t first = kLowest;
    for (std::uint64_t i = 1; i <= count; ++i) {
        const std::int64_t next = i == count ? kHighest
                                             : static_cast<std::int64_t>(static_cast<std::uint64_t>(range->first) + i * step);
        parts.push_back({table, first, i == count ? kHighest : next - 1});
        first = next;
    }
}

} // namespace

void SetPartsTuning(const PartsTuning& tuning)
{
    Tuning() = tuning;
}

const PartsTuning& CurrentPartsTuning()
{
    return Tuning();
}

PartsReadCounts CountedPartsReads()
{
    return Counts();
}

struct RowsInParts::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> nextPart{0};
    std::vector<char> read;  // per part: its rows read, under `mutex`
    std::vector<char> done;  // per part: read and finished, under `mutex`
    // Per table: the part to be finished next, under `mutex`.
    std::vector<std::size_t> nextToFinish;
    int begun = 0;           // workers whose read has begun or ended, under `mutex`
    std::vector<std::thread> threads;
    PartRowSink sink;
    PartFinish finish;
    QByteArray file;
    std::vector<QByteArray> sql; // per table
};

RowsInParts::RowsInParts(int db, std::vector<TableInParts> tables) : db_(db), tables_(std::move(tables))
{
    const PartsTuning& tuning = Tuning();
    sqlite3* handle = ConnectionHandle(db);
    if (!handle || !sqlite3_get_autocommit(handle))
        return;
    std::vector<TablePart> parts;
    std::uint64_t rows = 0;
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        std::optional<std::pair<std::int64_t, std::int64_t>> range;
        if (!RowidRange(db, tables_[t].table, &range))
            return;
        if (range)
            rows += std::min<std::uint64_t>(static_cast<std::uint64_t>(range->second) - static_cast<std::uint64_t>(range->first),
                                            std::uint64_t{1} << 40) + 1;
        AddParts(t, range, tuning.rowsPerPart, parts);
    }
    if (rows < static_cast<std::uint64_t>(std::max<std::int64_t>(0, tuning.leastRows)))
        return;
    parts_ = std::move(parts);
}

RowsInParts::~RowsInParts()
{
    if (shared_ && !finished_) {
        Fail();
        Finish();
    }
}

void RowsInParts::Fail()
{
    shared_->failed = true;
    std::lock_guard lock(shared_->mutex);
    shared_->changed.notify_all();
}

bool RowsInParts::Start(PartRowSink sink, PartFinish finish)
{
    if (!planned() || shared_)
        return false;
    shared_ = std::make_shared<Shared>();
    Shared& s = *shared_;
    s.read.assign(parts_.size(), 0);
    s.done.assign(parts_.size(), 0);
    s.nextToFinish.assign(tables_.size(), parts_.size());
    for (std::size_t i = parts_.size(); i-- > 0;)
        s.nextToFinish[parts_[i].table] = i;
    s.sink = std::move(sink);
    s.finish = std::move(finish);
    const PartsTuning& tuning = Tuning();
    const auto giveUp = [&] {
        s.failed = true;
        finished_ = true;
        ++Counts().givenUp;
        return false;
    };
    const ContentsMarkRead before = ReadContentsMark(db_);
    if (!before.ok || !before.mark)
        return giveUp();
    mark_ = before.mark;
    if (tuning.beforeWorkers)
        tuning.beforeWorkers();
    // The file as SQLite found it when the connection was opened (a full
    // path, whatever the working folder is now).
    const char* opened = sqlite3_db_filename(ConnectionHandle(db_), "main");
    s.file = tuning.workerFile.isEmpty() ? QByteArray(opened ? opened : "") : tuning.workerFile.toUtf8();
    if (s.file.isEmpty()) // a database in memory: nothing for other connections
        return giveUp();
    for (const TableInParts& table : tables_)
        s.sql.push_back(ToDatabaseText(QStringLiteral("SELECT ") + table.columns + QStringLiteral(" FROM ")
                                       + table.table + QStringLiteral(" WHERE rowid BETWEEN ?1 AND ?2")));
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The caller's thread puts the parts together meanwhile: one hardware
    // thread is left to it. More than four workers did not read faster on
    // a machine of eight (busy with other work).
    int workers = tuning.workers > 0 ? tuning.workers : std::clamp(hardware - 1, 1, 4);
    workers = std::max(1, std::min(workers, static_cast<int>(parts_.size())));
    try {
        for (int w = 0; w < workers; ++w)
            s.threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) { // no thread to be had: read as before
        workers = static_cast<int>(s.threads.size());
        Fail();
    }
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.begun == workers; });
    }
    // Every worker now reads one state of the file: the one of the first
    // mark unless something was committed meanwhile.
    if (!s.failed) {
        const ContentsMarkRead after = ReadContentsMark(db_);
        if (!after.ok || after.mark != mark_)
            Fail();
    }
    return !s.failed;
}

void RowsInParts::Work()
{
    Shared& s = *shared_;
    bool begun = false;
    const auto begin = [&] {
        if (begun)
            return;
        begun = true;
        std::lock_guard lock(s.mutex);
        ++s.begun;
        s.changed.notify_all();
    };
    sqlite3* h = nullptr;
    // No busy handler: a worker kept out by a lock gives the read up at
    // once, and the program's connection reads (and waits) as before.
    if (sqlite3_open_v2(s.file.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || RegisterKeyRuleFunction(h) != SQLITE_OK || sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        Fail();
        begin();
        return;
    }
    std::vector<sqlite3_stmt*> statements(tables_.size(), nullptr);
    while (!s.failed) {
        const std::size_t index = s.nextPart.fetch_add(1);
        if (index >= parts_.size())
            break;
        const TablePart& part = parts_[index];
        sqlite3_stmt*& stmt = statements[part.table];
        if (!stmt) {
            const QByteArray& sql = s.sql[part.table];
            if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                Fail();
                break;
            }
        }
        // Rowids are numbers of our own making, bound as such so that the
        // range is searched in the table's tree.
        sqlite3_bind_int64(stmt, 1, part.first);
        sqlite3_bind_int64(stmt, 2, part.last);
        const StoredRow row(stmt, sqlite3_column_count(stmt));
        int rc = sqlite3_step(stmt);
        begin();
        for (unsigned rows = 1; rc == SQLITE_ROW; ++rows) {
            s.sink(index, row);
            if ((rows & 1023) == 0 && s.failed)
                break;
            rc = sqlite3_step(stmt);
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            Fail();
            break;
        }
        {
            std::lock_guard lock(s.mutex);
            s.read[index] = 1;
            // The worker finishing the part before it finishes this one.
            if (s.nextToFinish[part.table] != index)
                continue;
        }
        FinishInOrder(index);
    }
    begin();
    for (sqlite3_stmt* stmt : statements)
        sqlite3_finalize(stmt);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
}

void RowsInParts::FinishInOrder(std::size_t index)
{
    Shared& s = *shared_;
    const std::size_t table = parts_[index].table;
    for (;;) {
        if (s.finish && !s.failed)
            s.finish(index);
        std::lock_guard lock(s.mutex);
        s.done[index] = 1;
        s.changed.notify_all();
        const std::size_t next = index + 1;
        if (next < parts_.size() && parts_[next].table == table && s.read[next]) {
            index = next;
            continue;
        }
        s.nextToFinish[table] = next;
        return;
    }
}

bool RowsInParts::WaitForPart(std::size_t index)
{
    if (!shared_ || index >= parts_.size())
        return false;
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.done[index] || s.failed; });
    return s.done[index] && !s.failed;
}

void RowsInParts::GiveUp()
{
    if (shared_)
        Fail();
}

bool RowsInParts::Finish()
{
    if (!shared_)
        return false;
    if (finished_)
        return result_;
    Shared& s = *shared_;
    for (std::thread& thread : s.threads)
        thread.join();
    finished_ = true;
    result_ = !s.failed && std::all_of(s.done.begin(), s.done.end(), [](char d) { return d != 0; });
    ++(result_ ? Counts().done : Counts().givenUp);
    return result_;
}

} // namespace platform::db
