#pragma once
// Another workstation holding a lock on the database, as a worker process
// of the running test program, until the test lets it go:
//
//   testsupport::LockElsewhere lock;
//   ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
//   … what the lock makes fail …
//   lock.Release();
//
// and, once in each test program that uses it:
//
//   TEST(LockHolder, Worker) { testsupport::HoldLockAsWorker(); }
#include "tests/support/os/worker_processes.h"

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

enum class LockMode {
    // BEGIN EXCLUSIVE: every read and write of this workstation waits its
    // busy time-out and fails as busy.
    Exclusive,
    // BEGIN IMMEDIATE with a written row: reads go on, every write of this
    // workstation waits its busy time-out and fails as busy.
    Immediate,
    // No lock of the database: an idle Vendrana that has it open, holding
    // the in-use mark (platform::db::MarkDatabaseInUse).
    InUseMark,
};

class LockElsewhere {
public:
    LockElsewhere() = default;
    ~LockElsewhere();
    LockElsewhere(const LockElsewhere&) = delete;
    LockElsewhere& operator=(const LockElsewhere&) = delete;

    // Starts the worker "LockHolder.Worker" on `file` and returns once it
    // holds the lock; false when it could not take it. Once per object.
    bool Hold(const QString& file, LockMode mode);
    // Lets the worker commit and end; waits for it. Nothing when not holding.
    void Release();

private:
    QTemporaryDir dir_;
    WorkerProcesses worker_;
    bool holding_ = false;
};

// The worker's side: skips unless started as the worker, else takes the
// lock the parent asked for, says so and holds it until the parent releases it.
void HoldLockAsWorker();

} // namespace testsupport
