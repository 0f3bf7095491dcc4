#pragma once
// Copies of the running test program that each run one test as a worker,
// for tests of several workstations on one database at once. A worker
// prints "done" for each step it finished and "failed ..." for each that
// went wrong.
//
// The parent starts its workers on a database file, all at one moment:
//
//   testsupport::WorkerProcesses workstations;
//   const qint64 start = testsupport::WorkerProcesses::StartTogether();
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
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>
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

    // The start of a race for StartOn: every worker opens the database and
    // says it is ready; once all are, WaitForLines lets them go at once. No
    // worker waits longer than the slowest takes to start.
    static constexpr qint64 kTogether = -1;
    static qint64 StartTogether() { return kTogether; }

    // Starts a worker running test `filter` with `variables` added to this
    // process's environment (and the offscreen platform). False when it
    // could not be started.
    bool Start(const QString& filter, const WorkerVariables& variables);

    // Starts a worker running test `filter` on the database `file`, to begin
    // its work at once (startAt 0) or together with the others started with
    // StartTogether(), with `variables` added; the worker opens the file with
    // OpenWorkerDatabaseAndWait.
    bool StartOn(const QString& filter, const QString& file, qint64 startAt = 0,
                 const WorkerVariables& variables = {});

    // Lets the workers started together go, then waits for every worker:
    // each must end with code 0 and print no line "failed ...". Every line
    // the workers printed, worker after worker.
    QStringList WaitForLines();
    // The same for workers that may end killed (kill -9 at a chosen moment):
    // their exit is not checked.
    enum class Ending { Normally, MaybeKilled };
    QStringList WaitForLinesEndedBy(Ending ending);

    // WaitForLines, counting the lines "done" of all workers.
    int WaitForDone();

private:
    // Reads each waiting worker's output up to its line "ready" (kept in
    // readyOutput_), then tells all of them to go.
    void LetGoTogether();

    std::vector<std::unique_ptr<QProcess>> workers_;
    std::vector<bool> together_;
    std::vector<QByteArray> readyOutput_;
};

// A worker that stays for many steps, as a second workstation stays on for
// a working day: it opens the database once and then runs one step for each
// line the parent gives it, answering each with the lines it printed and a
// last line "done" (or "ended", when the step ended the worker's process, as
// a till switched off ends it). The parent waits for each answer before it
// goes on, so that the two processes act in turn.
//
//   testsupport::StepWorker other;
//   ASSERT_TRUE(other.StartOn(QStringLiteral("ShopSim.Worker"), db->file()));
//   const std::optional<QStringList> lines = other.Step(QStringLiteral("order|A1|5"));
//
// and the worker test reads its steps with ReadWorkerStep and answers each
// with AnswerWorkerStep.
class StepWorker {
public:
    StepWorker();
    ~StepWorker();  // Finish()
    StepWorker(const StepWorker&) = delete;
    StepWorker& operator=(const StepWorker&) = delete;

    // Starts a worker running test `filter` on the database `file`.
    bool StartOn(const QString& filter, const QString& file);
    // True from StartOn until the worker's end was checked (by Finish, or
    // by the step it ended in).
    bool Started() const;

    // Gives the worker one step (one line) and waits for its answer: the
    // lines it printed for the step (without "done"), or nothing when it
    // ended without answering (a test failure says how). A line "failed ..."
    // is a test failure. After a step that ended the worker, Started() is
    // false and the worker's end has been checked as by Finish().
    std::optional<QStringList> Step(const QString& step);

    // Step in two halves, for a worker that acts while its parent does:
    // Send gives the step and returns at once (false when no worker runs),
    // Await waits for its answer as Step does. Busy: a step was sent and
    // not awaited yet.
    bool Send(const QString& step);
    std::optional<QStringList> Await();
    bool Busy() const;

    // Closes the worker's input and waits for its end: code 0, or a test
    // failure. Nothing when no worker runs.
    void Finish();

private:
    std::unique_ptr<QProcess> process_;
    QByteArray lines_;  // what the worker printed that has not been answered yet
    QString sent_;      // the step sent and not awaited yet
};

// In the worker of a StepWorker: the next step its parent gave, or nothing
// when the parent closed the worker's input (the worker then ends).
std::optional<QString> ReadWorkerStep();

// In the worker of a StepWorker: the answer to a step, after the lines the
// step printed: "done", or "ended" when the worker ends after this step.
void AnswerWorkerStep(bool ending = false);

// In a worker test: true when this program was started as a worker by
// WorkerProcesses::StartOn or StepWorker::StartOn (otherwise the test skips).
bool IsWorker();

// In a worker test: opens the database the parent named as connection 0,
// as a workstation does (a busy database is waited for up to 30 s), and,
// when started together with others, says it is ready and waits for the
// parent to let all of them go. False when it cannot be opened.
bool OpenWorkerDatabaseAndWait();

} // namespace testsupport
