// Tables read in parts by several connections at once: every row once, in
// stored order when the parts are taken in their order, all from one state
// of the file, or the read is given up as a whole.
#include "platform/db/database.h"
#include "platform/db/rows_in_parts.h"
#include "platform/db/stored_rows.h"

#include <QStringList>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace db = platform::db;

namespace {

constexpr int kPartsDb = 910;
constexpr int kPartsOther = 911;

class RowsInPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("parts.db"));
        ASSERT_TRUE(db::CreateDatabase(kPartsDb, file)) << db::LastDatabaseError(kPartsDb).toStdString();
        // Rowids with gaps (rows deleted), a NULL and a text with a character
        // beyond ASCII, in two tables.
        Exec(QStringLiteral("CREATE TABLE T(K, V)"));
        Exec(QStringLiteral("CREATE TABLE U(K)"));
        for (int i = 1; i <= 40; ++i)
            Exec(QStringLiteral("INSERT INTO T(K, V) VALUES (?, ?)"),
                 {QStringLiteral("K%1").arg(i), i == 7 ? QStringLiteral("Müller") : QStringLiteral("v%1").arg(i % 5)});
        Exec(QStringLiteral("UPDATE T SET V = NULL WHERE K = 'K3'"));
        Exec(QStringLiteral("DELETE FROM T WHERE rowid IN (2, 10, 11, 12, 25)"));
        for (int i = 1; i <= 9; ++i)
            Exec(QStringLiteral("INSERT INTO U(K) VALUES (?)"), {QStringLiteral("U%1").arg(i)});
        db::PartsTuning tuning;
        tuning.workers = 3;
        tuning.rowsPerPart = 4;
        tuning.leastRows = 0;
        db::SetPartsTuning(tuning);
    }
    void TearDown() override
    {
        db::SetPartsTuning({});
        db::CloseDatabase(kPartsDb);
        db::CloseDatabase(kPartsOther);
    }
    void Exec(const QString& sql, const db::Params& params = {})
    {
        ASSERT_TRUE(db::ExecuteUpdate(kPartsDb, sql, params))
            << sql.toStdString() << ": " << db::LastDatabaseError(kPartsDb).toStdString();
    }
    // One line per row of `sql` on the program's connection.
    QStringList ReadAlone(const QString& sql)
    {
        QStringList rows;
        const db::StoredRowsRead read = db::ReadStoredRows(kPartsDb, sql, {}, [&](const db::StoredRow& row) {
            rows << Line(row);
        });
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        return rows;
    }
    static QString Line(const db::StoredRow& row)
    {
        return row.Text(0) + QLatin1Char('|') + (row.IsNull(1) ? QStringLiteral("NULL") : row.Text(1));
    }
    std::vector<db::TableInParts> Tables() const
    {
        return {{QStringLiteral("T"), QStringLiteral("K, V")}, {QStringLiteral("U"), QStringLiteral("K, NULL")}};
    }

    QTemporaryDir dir;
    QString file;
};

// The rows of every part, each part's in the order read, and the parts in
// the order they were finished, with how many of one table were being
// finished at once.
struct PartRows {
    std::mutex mutex;
    std::vector<QStringList> parts;
    std::vector<std::size_t> finished;
    std::vector<int> finishing{0, 0};
    int mostAtOnce = 0;
    void Add(std::size_t part, const QString& line)
    {
        std::lock_guard lock(mutex);
        parts[part] << line;
    }
    void Finish(std::size_t part, std::size_t table)
    {
        {
            std::lock_guard lock(mutex);
            mostAtOnce = std::max(mostAtOnce, ++finishing[table]);
            finished.push_back(part);
        }
        std::this_thread::yield();
        std::lock_guard lock(mutex);
        --finishing[table];
    }
};

TEST_F(RowsInPartsTest, PartsTakenInOrderGiveEveryRowOnceInStoredOrder)
{
    struct Case {
        int workers;
        std::int64_t rowsPerPart;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 4}, Case{4, 7}, Case{2, 1000}}) {
        SCOPED_TRACE(c.rowsPerPart);
        db::PartsTuning tuning;
        tuning.workers = c.workers;
        tuning.rowsPerPart = c.rowsPerPart;
        tuning.leastRows = 0;
        db::SetPartsTuning(tuning);
        const db::PartsReadCounts before = db::CountedPartsReads();
        db::RowsInParts reader(kPartsDb, Tables());
        ASSERT_TRUE(reader.planned());
        const std::vector<db::TablePart>& parts = reader.parts();
        // The tables in their order, each from the lowest to the highest rowid.
        EXPECT_EQ(parts.front().table, 0u);
        EXPECT_EQ(parts.front().first, std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(parts.back().table, 1u);
        EXPECT_EQ(parts.back().last, std::numeric_limits<std::int64_t>::max());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].table == parts[i - 1].table) {
                EXPECT_EQ(parts[i].first, parts[i - 1].last + 1);
            }
        }
        if (c.rowsPerPart < 10) {
            EXPECT_GT(parts.size(), 4u);
        }
        PartRows seen;
        seen.parts.resize(parts.size());
        ASSERT_TRUE(reader.Start([&](std::size_t part, const db::StoredRow& row) { seen.Add(part, Line(row)); },
                                 [&](std::size_t part) { seen.Finish(part, parts[part].table); }));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ASSERT_TRUE(reader.WaitForPart(i));
            std::lock_guard lock(seen.mutex);
            EXPECT_NE(std::find(seen.finished.begin(), seen.finished.end(), i), seen.finished.end());
        }
        ASSERT_TRUE(reader.Finish());
        // Each table's parts finished one after the other in their order.
        EXPECT_EQ(seen.mostAtOnce, 1);
        ASSERT_EQ(seen.finished.size(), parts.size());
        for (std::size_t table : {0u, 1u}) {
            std::vector<std::size_t> order;
            for (std::size_t part : seen.finished)
                if (parts[part].table == table)
                    order.push_back(part);
            EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << table;
        }
        EXPECT_EQ(reader.mark(), db::ReadContentsMark(kPartsDb).mark);
        QStringList tableT, tableU;
        for (std::size_t i = 0; i < parts.size(); ++i)
            (parts[i].table == 0 ? tableT : tableU) << seen.parts[i];
        EXPECT_EQ(tableT, ReadAlone(QStringLiteral("SELECT K, V FROM T")));
        EXPECT_EQ(tableU, ReadAlone(QStringLiteral("SELECT K, NULL FROM U")));
        EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);
    }
}

// Not split: too few rows, a transaction open on the program's connection
// (the workers would not see what it has not committed), a missing table.
TEST_F(RowsInPartsTest, ReadsThatAreNotSplit)
{
    db::PartsTuning tuning = db::CurrentPartsTuning();
    tuning.leastRows = 45;
    db::SetPartsTuning(tuning);
    EXPECT_FALSE(db::RowsInParts(kPartsDb, {{QStringLiteral("T"), QStringLiteral("K")}}).planned());
    EXPECT_TRUE(db::RowsInParts(kPartsDb, Tables()).planned());
    tuning.leastRows = 0;
    db::SetPartsTuning(tuning);
    bool plannedInside = true;
    ASSERT_TRUE(db::RunInReadTransaction(kPartsDb, [&] {
        plannedInside = db::RowsInParts(kPartsDb, Tables()).planned();
        return true;
    }));
    EXPECT_FALSE(plannedInside);
    EXPECT_FALSE(db::RowsInParts(kPartsDb, {{QStringLiteral("Fehlt"), QStringLiteral("K")}}).planned());
}

// A worker that cannot open the file, or a commit while the workers begin
// their reads: the read is given up as a whole, never partly used.
TEST_F(RowsInPartsTest, AFailingWorkerOrACommitMeanwhileGivesTheReadUp)
{
    struct Case {
        const char* what;
        bool missingFile;
    };
    for (const Case& c : {Case{"missing file", true}, Case{"commit meanwhile", false}}) {
        SCOPED_TRACE(c.what);
        db::PartsTuning tuning;
        tuning.workers = 3;
        tuning.rowsPerPart = 4;
        tuning.leastRows = 0;
        if (c.missingFile)
            tuning.workerFile = dir.filePath(QStringLiteral("fehlt.db"));
        else
            tuning.beforeWorkers = [&] {
                ASSERT_TRUE(db::OpenDatabase(kPartsOther, file));
                ASSERT_TRUE(db::ExecuteUpdate(kPartsOther, QStringLiteral("INSERT INTO U(K) VALUES ('neu')")));
                db::CloseDatabase(kPartsOther);
            };
        db::SetPartsTuning(tuning);
        const db::PartsReadCounts before = db::CountedPartsReads();
        db::RowsInParts reader(kPartsDb, Tables());
        ASSERT_TRUE(reader.planned());
        EXPECT_FALSE(reader.Start([](std::size_t, const db::StoredRow&) {}));
        EXPECT_FALSE(reader.WaitForPart(0));
        EXPECT_FALSE(reader.Finish());
        EXPECT_EQ(db::CountedPartsReads().givenUp, before.givenUp + 1);
        EXPECT_EQ(db::CountedPartsReads().done, before.done);
    }
}

} // namespace
