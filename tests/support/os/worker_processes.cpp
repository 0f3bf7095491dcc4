#include "tests/support/os/worker_processes.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace testsupport {

namespace {

const char* const kDatabaseVariable = "VENDRANA_WORKER_DB";
const char* const kStartVariable = "VENDRANA_WORKER_START";
const char* const kTogetherValue = "together";

} // namespace

WorkerProcesses::WorkerProcesses() = default;
WorkerProcesses::~WorkerProcesses() = default;

bool WorkerProcesses::Start(const QString& filter, const WorkerVariables& variables)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!process->waitForStarted(10000))
        return false;
    workers_.push_back(std::move(process));
    together_.push_back(false);
    readyOutput_.emplace_back();
    return true;
}

bool WorkerProcesses::StartOn(const QString& filter, const QString& file, qint64 startAt,
                              const WorkerVariables& variables)
{
    WorkerVariables all = variables;
    all.emplace_back(QString::fromLatin1(kDatabaseVariable), file);
    all.emplace_back(QString::fromLatin1(kStartVariable),
                     startAt == kTogether ? QString::fromLatin1(kTogetherValue) : QString());
    if (!Start(filter, all))
        return false;
    together_.back() = startAt == kTogether;
    return true;
}

void WorkerProcesses::LetGoTogether()
{
    bool any = false;
    for (std::size_t k = 0; k < workers_.size(); ++k) {
        if (!together_[k])
            continue;
        together_[k] = false;
        any = true;
        QProcess& process = *workers_[k];
        // A worker that ends before it is ready has failed: its end shows.
        bool ready = false;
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
    for (auto& process : workers_) {
        process->write("go\n");
        process->closeWriteChannel();
    }
}

QStringList WorkerProcesses::WaitForLines()
{
    LetGoTogether();
    QStringList lines;
    for (std::size_t k = 0; k < workers_.size(); ++k) {
        QProcess* process = workers_[k].get();
        // An event loop of the test may have seen the worker end already,
        // and waitForFinished then says false.
        EXPECT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(300000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        const QByteArray output = readyOutput_[k] + process->readAllStandardOutput();
        for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("failed"))) << line.toStdString();
            lines << line;
        }
    }
    return lines;
}

int WorkerProcesses::WaitForDone()
{
    return static_cast<int>(WaitForLines().count(QStringLiteral("done")));
}

bool IsWorker()
{
    return !qEnvironmentVariable(kDatabaseVariable).isEmpty();
}

bool OpenWorkerDatabaseAndWait()
{
    namespace db = platform::db;
    db::SetBusyTimeout(0, 30000);
    if (!db::OpenDatabase(0, qEnvironmentVariable(kDatabaseVariable)))
        return false;
    if (qEnvironmentVariable(kStartVariable) == QLatin1String(kTogetherValue)) {
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
    }
    return true;
}

} // namespace testsupport
