/*
 * Holds a database lock in a worker copy of the test program and signals across processes with two
 * files in a temporary folder. Hold starts the worker with the database, the paths of a "ready"
 * and a "release" file and the mode in its environment, then polls until the ready file appears.
 * HoldLockAsWorker takes the lock or the in-use mark, creates the ready file and polls for the
 * release file; Release creates that file and waits for the worker's single "done". Both sides
 * stop polling after a deadline.
 */
#include "tests/support/os/lock_holder.h"

#include "platform/db/database.h"
#include "platform/db/database_files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

namespace {
const char kReady[] = "VENDRANA_LOCK_READY";
const char kRelease[] = "VENDRANA_LOCK_RELEASE";
const char kMode[] = "VENDRANA_LOCK_MODE";

const char kImmediate[] = "immediate";
const char kInUseMark[] = "mark";

// The statements that take each lock; the row written under IMMEDIATE
// makes the transaction a writer's for as long as it is held.
QString LockStatement(const QString& mode)
{
    // The UPDATE sets a column to its own value, so it changes no data but still makes the
    // transaction a writer.
    return mode == QLatin1String(kImmediate) ? QStringLiteral("BEGIN IMMEDIATE; UPDATE Firmenstamm SET Name2 = Name2")
                                             : QStringLiteral("BEGIN EXCLUSIVE");
}

bool WaitForFile(const QString& path, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The loop polls every 10 ms and returns false once the deadline has passed.
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}
} // namespace

LockElsewhere::~LockElsewhere()
{
    Release();
}

bool LockElsewhere::Hold(const QString& file, LockMode mode)
{
    const QString ready = dir_.filePath(QStringLiteral("ready"));
    if (!worker_.StartOn(QStringLiteral("LockHolder.Worker"), file, 0,
                         {{QString::fromLatin1(kReady), ready},
                          {QString::fromLatin1(kRelease), dir_.filePath(QStringLiteral("release"))},
                          {QString::fromLatin1(kMode),
                           QString::fromLatin1(mode == LockMode::Immediate   ? kImmediate
                                               : mode == LockMode::InUseMark ? kInUseMark
                                                                             : "exclusive")}}))
        return false;
    // holding_ is set as soon as the worker runs, even if it never gets ready, so that Release and
    // the destructor still end it.
    holding_ = true;
    // A worker that could not lock prints "failed" and never creates the file, so this returns
    // false after 60 s.
    return WaitForFile(ready, 60000);
}

void LockElsewhere::Release()
{
    if (!holding_)
        return;
    // The flag is cleared first, so a second Release, or the destructor after one, does nothing.
    holding_ = false;
    // Opening for writing creates the empty file, and its existence alone is the signal.
    QFile(dir_.filePath(QStringLiteral("release"))).open(QIODevice::WriteOnly);
    // The worker prints "done" once, after its wait and commit; any "failed" line it printed
    // counts as a test failure in WaitForLines.
    EXPECT_EQ(worker_.WaitForDone(), 1);
}

void HoldLockAsWorker()
{
    if (!IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the busy database tests";
    const QString ready = qEnvironmentVariable(kReady);
    const QString release = qEnvironmentVariable(kRelease);
    const bool mark = qEnvironmentVariable(kMode) == QLatin1String(kInUseMark);
    const QString statement = LockStatement(qEnvironmentVariable(kMode));
    ASSERT_TRUE(OpenWorkerDatabaseAndWait());
    namespace db = platform::db;
    // A failure here returns before the ready file exists, which makes the parent's Hold time out.
    if (mark ? !db::MarkDatabaseInUse(db::DatabaseFile(0)) : !db::ExecuteUpdate(0, statement)) {
        std::cout << "failed lock " << db::LastDatabaseError(0).toStdString() << std::endl;
        return;
    }
    QFile(ready).open(QIODevice::WriteOnly);
    // If the release file never appears within 120 s, the worker still commits and ends.
    if (!WaitForFile(release, 120000))
        std::cout << "failed release never asked" << std::endl;
    // The in-use mark opened no transaction, so there is nothing to commit.
    if (!mark && !db::ExecuteUpdate(0, QStringLiteral("COMMIT")))
        std::cout << "failed commit " << db::LastDatabaseError(0).toStdString() << std::endl;
    std::cout << "done" << std::endl;
    db::CloseDatabase(0);
}

} // namespace testsupport
