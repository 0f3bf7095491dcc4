// The read helpers that tell their own end: a count, and a read transaction
// whose BEGIN fails before its work runs.
#include "platform/db/database.h"
#include "platform/db/reads.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace db = platform::db;

namespace {

constexpr int kReadsDb = 910;

class DatabaseReadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db::CreateDatabase(kReadsDb, dir.filePath(QStringLiteral("reads.db"))));
        ASSERT_TRUE(db::ExecuteUpdate(kReadsDb, QStringLiteral("CREATE TABLE T (K)")));
        ASSERT_TRUE(db::ExecuteUpdate(kReadsDb, QStringLiteral("INSERT INTO T VALUES ('a'), ('b'), ('b')")));
    }
    void TearDown() override { db::CloseDatabase(kReadsDb); }
    QTemporaryDir dir;
};

TEST_F(DatabaseReadsTest, ACountIsTheNumberOrTheFailureWithItsReason)
{
    const db::CountRead all = db::CountRows(kReadsDb, QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_TRUE(all.ok);
    EXPECT_EQ(all.count, 3);
    const db::CountRead some = db::CountRows(kReadsDb, QStringLiteral("SELECT COUNT(*) FROM T WHERE K = ?"), {QStringLiteral("b")});
    EXPECT_TRUE(some.ok);
    EXPECT_EQ(some.count, 2);
    // A failed count is no zero: a caller cannot take it for an empty table.
    const db::CountRead missing = db::CountRows(kReadsDb, QStringLiteral("SELECT COUNT(*) FROM Fehlt"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("Fehlt"))) << missing.error.toStdString();
    const db::CountRead closed = db::CountRows(kReadsDb + 1, QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_FALSE(closed.ok);
    EXPECT_FALSE(closed.error.isEmpty());
}

TEST_F(DatabaseReadsTest, AReadTransactionTellsAFailedBeginItself)
{
    int ran = 0;
    const db::ReadTransaction read = db::ReadInTransaction(kReadsDb, [&] { return ++ran > 0; });
    EXPECT_TRUE(read.began);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.error.isEmpty());

    // A work that fails names its own reason; the transaction adds none.
    const db::ReadTransaction failed = db::ReadInTransaction(kReadsDb, [] { return false; });
    EXPECT_TRUE(failed.began);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.isEmpty());

    // A BEGIN that fails (here: SQLite is in a transaction the layer did not
    // start) runs no work and says why.
    ASSERT_TRUE(db::ExecuteUpdate(kReadsDb, QStringLiteral("BEGIN")));
    ran = 0;
    const db::ReadTransaction refused = db::ReadInTransaction(kReadsDb, [&] { return ++ran > 0; });
    EXPECT_FALSE(refused.began);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(refused.error.isEmpty());
    ASSERT_TRUE(db::ExecuteUpdate(kReadsDb, QStringLiteral("ROLLBACK")));

    // On a connection that is not open.
    const db::ReadTransaction closed = db::ReadInTransaction(kReadsDb + 1, [] { return true; });
    EXPECT_FALSE(closed.began);
    EXPECT_FALSE(closed.error.isEmpty());
}

} // namespace
