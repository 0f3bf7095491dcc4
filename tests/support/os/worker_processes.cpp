#include "tests/support/os/worker_processes.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char* const kDatabaseVariable = "VENDRANA_WORKER_DB";
const char* const kStartVariable = "VENDRANA_WORKER_START";

} // namespace

WorkerProcesses::WorkerProcesses() = default;
WorkerProcesses::~WorkerProcesses() = default;

qint64 WorkerProcesses::StartInAMoment()
{
    return QDateTime::currentMSecsSinceEpoch() + 1500;
}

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
    return true;
}

bool WorkerProcesses::StartOn(const QString& filter, const QString& file, qint64 startAt,
                              const WorkerVariables& variables)
{
    WorkerVariables all = variables;
    all.emplace_back(QString::fromLatin1(kDatabaseVariable), file);
    all.emplace_back(QString::fromLatin1(kStartVariable), QString::number(startAt));
    return Start(filter, all);
}

QStringList WorkerProcesses::WaitForLines()
{
    QStringList lines;
    for (auto& process : workers_) {
        // An event loop of the test may have seen the worker end already,
        // and waitForFinished then says false.
        EXPECT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(300000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'))) {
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
    const qint64 start = qEnvironmentVariable(kStartVariable).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    return true;
}

} // namespace testsupport
