/*
 * Starts copies of the running test program as workers and talks to them through their
 * environment, standard input and standard output. WorkerProcesses starts one or more copies, each
 * filtered to a single test, and names in the environment the database to open and whether to wait
 * for the others. For workers started together, it reads each one's output up to "ready", then
 * writes "go" to all of them, and finally waits for every exit and gathers the printed lines.
 * StepWorker keeps one copy running and trades one line per step, reading until "done" or "ended".
 * The worker-side functions read the steps, print the answers and open the named database.
 */
#include "tests/support/os/worker_processes.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <cstdio>
#include <iostream>
#include <string>

namespace testsupport {

namespace {

const char* const kDatabaseVariable = "VENDRANA_WORKER_DB";
const char* const kStartVariable = "VENDRANA_WORKER_START";
const char* const kTogetherValue = "together";
// The last line of a step worker's answer to a step.
const QByteArray kStepDone = QByteArrayLiteral("done\n");
const QByteArray kStepEnded = QByteArrayLiteral("ended\n");

// A copy of this test program running test `filter`, with `variables` added
// to this process's environment (and the offscreen platform); nothing when
// it could not be started.
std::unique_ptr<QProcess> StartCopy(const QString& filter, const WorkerVariables& variables)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    // The offscreen platform lets a worker run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    // applicationFilePath is this very test program, so the filter picks one of its own tests to
    // run in the copy.
    process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    // A copy not started within 10 s is dropped with its QProcess, and the caller sees null.
    if (!process->waitForStarted(10000))
        return nullptr;
    return process;
}

} // namespace

WorkerProcesses::WorkerProcesses() = default;
WorkerProcesses::~WorkerProcesses() = default;

bool WorkerProcesses::Start(const QString& filter, const WorkerVariables& variables)
{
    std::unique_ptr<QProcess> process = StartCopy(filter, variables);
    if (!process)
        return false;
    // The three vectors grow together, so index k means the same worker in each of them.
    workers_.push_back(std::move(process));
    together_.push_back(false);
    readyOutput_.emplace_back();
    return true;
}

bool WorkerProcesses::StartOn(const QString& filter, const QString& file, qint64 startAt,
                              const WorkerVariables& variables)
{
    WorkerVariables all = variables;
    // The database variable is what makes IsWorker true in the copy; the start variable is
    // "together" only for a race start and otherwise empty, which is what
    // OpenWorkerDatabaseAndWait compares against.
    all.emplace_back(QString::fromLatin1(kDatabaseVariable), file);
    all.emplace_back(QString::fromLatin1(kStartVariable),
                     startAt == kTogether ? QString::fromLatin1(kTogetherValue) : QString());
    if (!Start(filter, all))
        return false;
    // Start pushed false, so the race flag is set only once the start has succeeded.
    together_.back() = startAt == kTogether;
    return true;
}

void WorkerProcesses::LetGoTogether()
{
    bool any = false;
    for (std::size_t k = 0; k < workers_.size(); ++k) {
        // The flag is cleared as the worker is read, so a later WaitForLines does not wait for
        // "ready" from the same worker again.
        if (!together_[k])
            continue;
        together_[k] = false;
        any = true;
        QProcess& process = *workers_[k];
        // A worker that ends before it is ready has failed: its end shows.
        bool ready = false;
        // Each round waits up to 60 s for more output and stops when none comes, for example when
        // the worker ended, which leaves ready false.
        while (!ready && (process.canReadLine() || process.waitForReadyRead(60000))) {
            while (!ready && process.canReadLine()) {
                const QByteArray line = process.readLine();
                ready = line == QByteArrayLiteral("ready\n");
                if (!ready)
                    readyOutput_[k] += line;
            }
        }
        EXPECT_TRUE(ready) << "worker " << k << " never got ready";
    }
    if (!any)
        return;
    // "go" is sent only after every waiting worker is ready, so none starts before the slowest
    // one. Closing each input also ends any later read of it in the worker.
    for (auto& process : workers_) {
        process->write("go\n");
        process->closeWriteChannel();
    }
}

QStringList WorkerProcesses::WaitForLines()
{
    return WaitForLinesEndedBy(Ending::Normally);
}

QStringList WorkerProcesses::WaitForLinesEndedBy(Ending ending)
{
    // Without this step, workers started together would wait for "go" until the time-out below
    // runs out.
    LetGoTogether();
    QStringList lines;
    for (std::size_t k = 0; k < workers_.size(); ++k) {
        QProcess* process = workers_[k].get();
        // An event loop of the test may have seen the worker end already,
        // and waitForFinished then says false.
        EXPECT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(300000));
        if (ending == Ending::Normally) {
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0);
        }
        const QByteArray output = readyOutput_[k] + process->readAllStandardOutput();
        // The split leaves an empty string after the final newline: for "done\n" it gives "done"
        // and "".
        for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("failed"))) << line.toStdString();
            lines << line;
        }
    }
    return lines;
}

int WorkerProcesses::WaitForDone()
{
    // Only lines that are exactly "done" are counted, across all workers.
    return static_cast<int>(WaitForLines().count(QStringLiteral("done")));
}

StepWorker::StepWorker() = default;

StepWorker::~StepWorker()
{
    Finish();
}

bool StepWorker::StartOn(const QString& filter, const QString& file)
{
    // Any earlier worker is ended and its exit checked before the new one is started.
    Finish();
    process_ = StartCopy(filter, {{QString::fromLatin1(kDatabaseVariable), file}});
    lines_.clear();
    return process_ != nullptr;
}

bool StepWorker::Started() const
{
    return process_ != nullptr;
}

std::optional<QStringList> StepWorker::Step(const QString& step)
{
    if (!Send(step))
        return std::nullopt;
    return Await();
}

bool StepWorker::Send(const QString& step)
{
    if (!process_) {
        ADD_FAILURE() << "no worker for the step " << step.toStdString();
        return false;
    }
    // The newline ends the step, because the worker reads it with std::getline.
    process_->write(step.toUtf8() + '\n');
    sent_ = step;
    return true;
}

bool StepWorker::Busy() const
{
    return process_ != nullptr && !sent_.isEmpty();
}

std::optional<QStringList> StepWorker::Await()
{
    if (!process_)
        return std::nullopt;
    // sent_ is cleared as the wait begins, so Busy() is false from here on, even when the wait
    // fails.
    const QString step = std::exchange(sent_, QString());
    QStringList lines;
    for (;;) {
        while (process_->canReadLine()) {
            const QByteArray line = process_->readLine();
            if (line != kStepDone && line != kStepEnded) {
                // canReadLine guarantees a whole line, so chopped(1) removes only its newline.
                lines << QString::fromUtf8(line.chopped(1));
                continue;
            }
            // "failed" lines are checked only when the answer arrives, so each failure carries
            // every line of the step for context.
            for (const QString& printed : lines)
                EXPECT_FALSE(printed.startsWith(QStringLiteral("failed")))
                    << printed.toStdString() << "\nthe worker printed for the step " << step.toStdString() << ":\n"
                    << lines.join(QLatin1Char('\n')).toStdString();
            // Finish checks for exit code 0 and resets process_, so Started() turns false.
            if (line == kStepEnded)
                Finish();
            return lines;
        }
        // A worker that ends (or stops answering) in the middle of a step has
        // failed: what it printed shows how.
        if (process_->state() == QProcess::NotRunning || !process_->waitForReadyRead(300000)) {
            // A short wait for the end makes the exit code worth printing.
            process_->waitForFinished(1000);
            ADD_FAILURE() << "the worker did not finish the step " << step.toStdString() << " (exit code "
                          << process_->exitCode() << "); it printed:\n"
                          << lines.join(QLatin1Char('\n')).toStdString() << "\n"
                          << process_->readAllStandardOutput().toStdString();
            // The process is dropped without the exit checks of Finish.
            process_.reset();
            return std::nullopt;
        }
    }
}

void StepWorker::Finish()
{
    sent_.clear();
    if (!process_)
        return;
    // Closing the input makes the worker's next ReadWorkerStep return nothing, and so ends the
    // worker.
    process_->closeWriteChannel();
    // An event loop of the test may have seen the worker end already,
    // and waitForFinished then says false.
    EXPECT_TRUE(process_->state() == QProcess::NotRunning || process_->waitForFinished(300000));
    EXPECT_EQ(process_->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_->exitCode(), 0) << process_->readAllStandardOutput().toStdString();
    process_.reset();
}

std::optional<QString> ReadWorkerStep()
{
    std::string line;
    // At end of input, which is what the parent's Finish causes, there is no step.
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return QString::fromStdString(line);
}

void AnswerWorkerStep(bool ending)
{
    // The flush matters because stdout to a pipe is buffered, and the parent blocks until this
    // line arrives.
    std::fputs((ending ? kStepEnded : kStepDone).constData(), stdout);
    std::fflush(stdout);
}

bool IsWorker()
{
    return !qEnvironmentVariable(kDatabaseVariable).isEmpty();
}

bool OpenWorkerDatabaseAndWait()
{
    namespace db = platform::db;
    // The busy time-out is set on connection 0 before the open, so it is in force from the first
    // access.
    db::SetBusyTimeout(0, 30000);
    if (!db::OpenDatabase(0, qEnvironmentVariable(kDatabaseVariable)))
        return false;
    if (qEnvironmentVariable(kStartVariable) == QLatin1String(kTogetherValue)) {
        // std::endl flushes "ready" to the parent. getline then blocks until the parent writes
        // "go" or closes the input.
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
    }
    return true;
}

} // namespace testsupport
