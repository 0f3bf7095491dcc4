// The online backup against real SQLite files, with a second connection
// standing in for another workstation that writes at the same time.
#include "platform/db/database.h"
#include "tests/support/process_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace db = platform::db;

namespace {

constexpr int kBackupDb = 910;
constexpr int kBackupOther = 911;
constexpr int kCopy = 912;

class DatabaseBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("vendbase1.db"));
        target = dir.filePath(QStringLiteral("backup_vendbase1.db"));
        ASSERT_TRUE(db::CreateDatabase(kBackupDb, file)) << db::LastDatabaseError(kBackupDb).toStdString();
        // Enough rows with long texts to span many pages.
        Exec(kBackupDb, QStringLiteral("CREATE TABLE T (N, V)"));
        ASSERT_TRUE(db::RunInTransaction(kBackupDb, [&] {
            for (int i = 0; i < 200; ++i)
                if (!db::ExecuteUpdate(kBackupDb, QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                                       {QString::number(i), QString(500, QLatin1Char('x'))}))
                    return false;
            return true;
        }));
    }
    void TearDown() override
    {
        db::CloseDatabase(kCopy);
        db::CloseDatabase(kBackupOther);
        db::CloseDatabase(kBackupDb);
    }
    static void Exec(int connection, const QString& sql)
    {
        ASSERT_TRUE(db::ExecuteUpdate(connection, sql))
            << sql.toStdString() << ": " << db::LastDatabaseError(connection).toStdString();
    }
    // Opens the copy and checks that it is a whole database; returns its rows.
    static QString CheckedRowsOf(const QString& copy)
    {
        EXPECT_TRUE(db::OpenDatabase(kCopy, copy)) << db::LastDatabaseError(kCopy).toStdString();
        EXPECT_EQ(db::QueryValue(kCopy, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const QString rows = db::QueryValue(kCopy, QStringLiteral("SELECT count(*) FROM T"));
        db::CloseDatabase(kCopy);
        return rows;
    }
    QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString file;
    QString target;
};

TEST_F(DatabaseBackupTest, CopiesTheCommittedStateWhileAnotherConnectionHoldsAWriteTransaction)
{
    ASSERT_TRUE(db::OpenDatabase(kBackupOther, file));
    Exec(kBackupOther, QStringLiteral("BEGIN IMMEDIATE"));
    Exec(kBackupOther, QStringLiteral("DELETE FROM T WHERE N < '5'"));
    Exec(kBackupOther, QStringLiteral("INSERT INTO T VALUES ('uncommitted', 'y')"));

    ASSERT_TRUE(db::BackupDatabaseTo(kBackupDb, target)) << db::LastDatabaseError(kBackupDb).toStdString();
    EXPECT_TRUE(db::LastDatabaseError(kBackupDb).isEmpty());
    Exec(kBackupOther, QStringLiteral("ROLLBACK"));

    EXPECT_EQ(CheckedRowsOf(target), QStringLiteral("200"));
    // The own connection stays open and usable.
    EXPECT_TRUE(db::IsDatabaseOpen(kBackupDb));
    EXPECT_EQ(db::QueryValue(kBackupDb, QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("200"));
}

TEST_F(DatabaseBackupTest, WaitsForAWriterThatIsCommittingAndCopiesItsResult)
{
    // An exclusive lock keeps every reader out until the commit.
    ASSERT_TRUE(db::OpenDatabase(kBackupOther, file));
    Exec(kBackupOther, QStringLiteral("BEGIN EXCLUSIVE"));
    Exec(kBackupOther, QStringLiteral("INSERT INTO T VALUES ('new', 'y')"));
    // The writer commits once the backup has waited for its lock a noticeable
    // moment: the backup cannot have been taken before the commit.
    bool committed = false;
    const bool copied = [&] {
        const testsupport::BusyWaitObserverFor observer([&committed](bool waiting) {
            if (waiting && !committed)
                committed = db::ExecuteUpdate(kBackupOther, QStringLiteral("COMMIT"));
        });
        return db::BackupDatabaseTo(kBackupDb, target);
    }();
    EXPECT_TRUE(committed) << "the backup did not wait for the writer";
    ASSERT_TRUE(copied) << db::LastDatabaseError(kBackupDb).toStdString();
    EXPECT_EQ(CheckedRowsOf(target), QStringLiteral("201"));
}

// The database, its backups (also one that replaces an older, world-readable
// file) and the journal are readable by their owner and group only, whatever
// the process's umask would have allowed: they hold password hashes.
TEST_F(DatabaseBackupTest, DatabaseAndBackupsAreCreatedForOwnerAndGroupOnly)
{
    constexpr auto kOwnerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::WriteGroup;
    constexpr auto kOthers = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto modeOf = [](const QString& path) {
        return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    EXPECT_EQ(modeOf(file), kOwnerAndGroup);
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        const QString fresh = dir.filePath(QStringLiteral("neu_%1.db").arg(mask));
        EXPECT_TRUE(db::CreateDatabase(kCopy, fresh)) << db::LastDatabaseError(kCopy).toStdString();
        EXPECT_TRUE(db::ExecuteUpdate(kCopy, QStringLiteral("BEGIN; CREATE TABLE T (V)")));
        EXPECT_EQ(modeOf(fresh + QStringLiteral("-journal")) & kOthers, QFileDevice::Permissions());
        EXPECT_TRUE(db::ExecuteUpdate(kCopy, QStringLiteral("COMMIT")));
        db::CloseDatabase(kCopy);
        EXPECT_EQ(modeOf(fresh), kOwnerAndGroup);

        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.close();
        ASSERT_TRUE(QFile::setPermissions(target, kOwnerAndGroup | QFileDevice::ReadOther));
        ASSERT_TRUE(db::BackupDatabaseTo(kBackupDb, target)) << db::LastDatabaseError(kBackupDb).toStdString();
        EXPECT_EQ(modeOf(target), kOwnerAndGroup);
        ::umask(before);
    }
    // An existing database keeps the permissions its administrator gave it.
    db::CloseDatabase(kBackupDb);
    ASSERT_TRUE(QFile::setPermissions(file, kOwnerAndGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(db::CreateDatabase(kBackupDb, file));
    EXPECT_EQ(modeOf(file), kOwnerAndGroup | QFileDevice::ReadOther);
}

TEST_F(DatabaseBackupTest, OverwritesAnOlderFileAndLeavesNoTemporaryFile)
{
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'z'));
    old.close();

    ASSERT_TRUE(db::BackupDatabaseTo(kBackupDb, target)) << db::LastDatabaseError(kBackupDb).toStdString();
    EXPECT_EQ(CheckedRowsOf(target), QStringLiteral("200"));
    QStringList files = FilesInDir();
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("backup_vendbase1.db"), QStringLiteral("vendbase1.db")}));
}

// Two workstations backing up into one folder at once each write a copy of
// their own, and the previous backup is kept under the name the caller gives
// until the new one is written and checked.
TEST_F(DatabaseBackupTest, AnotherBackupInTheSameFolderIsLeftAloneAndThePreviousIsKept)
{
    ASSERT_TRUE(db::BackupDatabaseTo(kBackupDb, target)) << db::LastDatabaseError(kBackupDb).toStdString();
    // Another workstation is writing its copy right now.
    const QString other = dir.filePath(QStringLiteral(".backup_vendbase1.db.part"));
    QFile busy(other);
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    busy.write("halb geschrieben");
    busy.close();
    Exec(kBackupDb, QStringLiteral("INSERT INTO T VALUES ('neu', '')"));
    const QString previous = dir.filePath(QStringLiteral("backup_20261201-120000_vendbase1.db"));
    ASSERT_TRUE(db::BackupDatabaseTo(kBackupDb, target, previous)) << db::LastDatabaseError(kBackupDb).toStdString();
    EXPECT_EQ(CheckedRowsOf(target), QStringLiteral("201"));
    EXPECT_EQ(CheckedRowsOf(previous), QStringLiteral("200"));
    ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
    EXPECT_EQ(busy.readAll(), QByteArray("halb geschrieben"));
    QStringList files = FilesInDir();
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral(".backup_vendbase1.db.part"), QStringLiteral("backup_20261201-120000_vendbase1.db"),
                                  QStringLiteral("backup_vendbase1.db"), QStringLiteral("vendbase1.db")}));
}

TEST_F(DatabaseBackupTest, FailureIsReportedAndTheSourceStaysOpenAndUsable)
{
    struct Case {
        const char* name;
        QString target;
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("occupied/inner")));
    const Case cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("missing/backup_vendbase1.db"))},
        // The copy itself succeeds but cannot take the final name.
        {"name taken by a folder", dir.filePath(QStringLiteral("occupied"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(db::BackupDatabaseTo(kBackupDb, c.target));
        EXPECT_FALSE(db::LastDatabaseError(kBackupDb).isEmpty());
        EXPECT_TRUE(db::IsDatabaseOpen(kBackupDb));
        EXPECT_TRUE(db::ExecuteUpdate(kBackupDb, QStringLiteral("INSERT INTO T VALUES ('after', '')")))
            << db::LastDatabaseError(kBackupDb).toStdString();
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("vendbase1.db")});
    }
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("occupied/inner"))).exists());
    EXPECT_EQ(db::QueryValue(kBackupDb, QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("202"));
}

TEST_F(DatabaseBackupTest, AClosedConnectionIsAFailure)
{
    db::CloseDatabase(kBackupOther);
    EXPECT_FALSE(db::BackupDatabaseTo(kBackupOther, target));
    EXPECT_FALSE(db::LastDatabaseError(kBackupOther).isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
