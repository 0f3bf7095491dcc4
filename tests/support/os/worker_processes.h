#pragma once
// Copies of the running test program that each run one test as a worker,
// for tests of several workstations on one database at once. A worker
// prints "done" for each step it finished and "failed ..." for each that
// went wrong.
//
// The parent starts its workers on a database file, all at one moment:
//
//   testsupport::WorkerProcesses workstations;
//   const qint64 start = testsupport::WorkerProcesses::StartInAMoment();
//   for (int k = 0; k < 2; ++k)
//       ASSERT_TRUE(workstations.StartOn(QStringLiteral("StockBookingRace.Worker"), db->file(), start));
//   EXPECT_EQ(workstations.WaitForDone(), 2);
//
// and the worker test joins in:
//
//   TEST(StockBookingRace, Worker)
//   {
//       if (!testsupport::IsWorker())
//           GTEST_SKIP() << "runs as a child of the stock booking race test";
//       ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
//       …
//   }
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

class QProcess;

namespace testsupport {

using WorkerVariables = std::vector<std::pair<QString, QString>>;

class WorkerProcesses {
public:
    WorkerProcesses();
    ~WorkerProcesses();
    WorkerProcesses(const WorkerProcesses&) = delete;
    WorkerProcesses& operator=(const WorkerProcesses&) = delete;

    // A start moment for every worker of a race (milliseconds since the
    // epoch), far enough ahead for all of them to be running by then.
    static qint64 StartInAMoment();

    // Starts a worker running test `filter` with `variables` added to this
    // process's environment (and the offscreen platform). False when it
    // could not be started.
    bool Start(const QString& filter, const WorkerVariables& variables);

    // Starts a worker running test `filter` on the database `file`, to begin
    // its work at `startAt` (0: at once), with `variables` added; the worker
    // opens the file with OpenWorkerDatabaseAndWait.
    bool StartOn(const QString& filter, const QString& file, qint64 startAt = 0,
                 const WorkerVariables& variables = {});

    // Waits for every worker: each must end with code 0 and print no line
    // "failed ...". Every line the workers printed, worker after worker.
    QStringList WaitForLines();

    // WaitForLines, counting the lines "done" of all workers.
    int WaitForDone();

private:
    std::vector<std::unique_ptr<QProcess>> workers_;
};

// In a worker test: true when this program was started as a worker by
// WorkerProcesses::StartOn (otherwise the test skips).
bool IsWorker();

// In a worker test: opens the database the parent named as connection 0,
// as a workstation does (a busy database is waited for up to 30 s), and
// waits for the start moment the parent set. False when it cannot be opened.
bool OpenWorkerDatabaseAndWait();

} // namespace testsupport
