#pragma once
// Every row of a few large tables read by several connections at once: each
// table is split into parts by rowid ranges, and a few worker threads, each
// on a read-only connection of its own to the same file, read the parts in
// one read transaction each. The caller builds what it keeps from each part
// on the worker's thread and puts the parts together in their order, so that
// the result is that of one read of the tables in stored order.
//
// All parts come from one state of the file: the contents mark of the
// program's connection is taken before the workers start and again once
// every worker has begun its transaction; when anything was committed in
// between (in either journal mode), or a worker cannot open the file, is
// kept out by a lock or fails, the read in parts fails as a whole and the
// caller reads the tables as before on its own connection. Never used
// inside a transaction of the program's connection: the workers would not
// see what it has not committed yet.
#include "platform/db/stored_rows.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

// A table read in parts: `columns` (a column list of the program, never
// text from users) of every row of `table`.
struct TableInParts {
    QString table;
    QString columns;
};

// One part: the rows of tables[table] whose rowid lies in [first, last].
struct TablePart {
    std::size_t table = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// How reads are split. A read over fewer rowids than `leastRows` is not
// split at all (opening the workers' connections would cost more than it
// saves). Tests make the parts tiny and may point the workers at another
// file (one they cannot open) or act while the workers begin.
struct PartsTuning {
    int workers = 0; // 0: the hardware threads but one, at most 4
    std::int64_t rowsPerPart = 32768;
    std::int64_t leastRows = 100000;
    QString workerFile; // empty: the file of the program's connection
    // Runs on the caller's thread after the first contents mark is taken
    // and before any worker starts.
    std::function<void()> beforeWorkers;
};
void SetPartsTuning(const PartsTuning& tuning);
const PartsTuning& CurrentPartsTuning();

// How many reads in parts ran to their end, and how many were given up
// (for tests: the fallback is otherwise invisible, as it should be).
struct PartsReadCounts {
    int done = 0;
    int givenUp = 0;
};
PartsReadCounts CountedPartsReads();

// The rows of one part, handed over on the worker's thread.
using PartRowSink = std::function<void(std::size_t part, const StoredRow& row)>;
// Called on a worker's thread once a part's rows are all read, for the parts
// of each table one after the other in their order (those of different
// tables at the same time): for work that must see the parts in order but
// need not wait for the caller's thread.
using PartFinish = std::function<void(std::size_t part)>;

class RowsInParts {
public:
    // Plans the parts of `tables` (each table's parts in rowid order, the
    // tables in the order given) on connection `db`, reading only each
    // table's smallest and largest rowid. planned() is false when the read
    // is not to be split (too few rows, a transaction open, a table without
    // rowid or any failure): read the tables otherwise.
    RowsInParts(int db, std::vector<TableInParts> tables);
    ~RowsInParts();
    RowsInParts(const RowsInParts&) = delete;
    RowsInParts& operator=(const RowsInParts&) = delete;

    bool planned() const { return !parts_.empty(); }
    const std::vector<TablePart>& parts() const { return parts_; }

    // Starts the workers; `sink` gets every row of every part, on the
    // workers' threads, each part on one thread, and `finish` (when given)
    // each part after its rows. Returns once every worker has begun its
    // read and the contents are known to be those of the mark taken
    // before: false when the read in parts failed already.
    bool Start(PartRowSink sink, PartFinish finish = {});
    // Waits until part `index` has been read to its end and finished. False
    // once the read in parts has failed: nothing of it is to be used.
    bool WaitForPart(std::size_t index);
    // Stops the workers after their current row: nothing of the read is
    // to be used.
    void GiveUp();
    // Waits for every worker. True when every part was read from the
    // state of the database that mark() names.
    bool Finish();
    // The contents mark of connection `db` that the parts were read at.
    const std::optional<ContentsMark>& mark() const { return mark_; }

private:
    struct Shared;
    void Work();
    void FinishInOrder(std::size_t index);
    void Fail();

    int db_;
    std::vector<TableInParts> tables_;
    std::vector<TablePart> parts_;
    std::optional<ContentsMark> mark_;
    std::shared_ptr<Shared> shared_;
    bool finished_ = false;
    bool result_ = false;
};

} // namespace platform::db
