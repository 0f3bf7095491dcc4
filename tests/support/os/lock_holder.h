#pragma once
// Another workstation holding the database's exclusive lock, as a worker
// process of the running test program: while it holds the lock, every read
// of this workstation waits its busy time-out and fails as busy.
//
//   testsupport::ExclusiveLockElsewhere lock;
//   ASSERT_TRUE(lock.Hold(db->file()));
//   … the reads that fail …
//   lock.Release();
//
// and, once in each test program that uses it:
//
//   TEST(ExclusiveLockHolder, Worker) { testsupport::HoldExclusiveLockAsWorker(); }
#include "tests/support/os/worker_processes.h"

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ExclusiveLockElsewhere {
public:
    ExclusiveLockElsewhere() = default;
    ~ExclusiveLockElsewhere();
    ExclusiveLockElsewhere(const ExclusiveLockElsewhere&) = delete;
    ExclusiveLockElsewhere& operator=(const ExclusiveLockElsewhere&) = delete;

    // Starts the worker "ExclusiveLockHolder.Worker" on `file` and returns
    // once it holds the lock; false when it could not take it.
    bool Hold(const QString& file);
    // Lets the worker commit and end; waits for it.
    void Release();

private:
    QTemporaryDir dir_;
    WorkerProcesses worker_;
    bool holding_ = false;
};

// The worker's side: skips unless started as the worker, else takes the
// lock, says so and holds it until the parent releases it.
void HoldExclusiveLockAsWorker();

} // namespace testsupport
