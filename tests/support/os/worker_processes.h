#pragma once
// Copies of the running test program that each run one test as a worker,
// for tests of several workstations on one database at once. A worker
// prints "done" for each step it finished and "failed ..." for each that
// went wrong. Header only.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

class WorkerProcesses {
public:
    // Starts a worker running test `filter` with `variables` added to this
    // process's environment (and the offscreen platform). False when it
    // could not be started.
    bool Start(const QString& filter, const std::vector<std::pair<QString, QString>>& variables)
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

    // Waits for every worker: each must end with code 0 and print no line
    // "failed ...". The number of "done" lines of all workers.
    int WaitForDone()
    {
        int done = 0;
        for (auto& process : workers_) {
            EXPECT_TRUE(process->waitForFinished(300000));
            EXPECT_EQ(process->exitCode(), 0);
            for (const QString& line : QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'))) {
                EXPECT_FALSE(line.startsWith(QStringLiteral("failed"))) << line.toStdString();
                done += line == QStringLiteral("done") ? 1 : 0;
            }
        }
        return done;
    }

private:
    std::vector<std::unique_ptr<QProcess>> workers_;
};

} // namespace testsupport
