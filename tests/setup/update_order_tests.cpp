// An update replaces the programs only after the database's schema has
// committed: ended at any moment before (killed, or meeting a write lock
// taken meanwhile), it leaves the old programs on the old schema, never new
// programs on an old schema.
#include "install_fixture.h"

#include "tests/support/os/lock_holder.h"
#include "tests/support/os/worker_processes.h"

#include <QFile>
#include <QProcessEnvironment>
#include <csignal>
#include <algorithm>
#include <iostream>

using namespace setup;
using setuptest::InstallWorld;

namespace {

constexpr char kInstallVariable[] = "VENDRANA_UPDATE_INSTALL_FOLDER";
constexpr char kMediaVariable[] = "VENDRANA_UPDATE_MEDIA_FOLDER";
constexpr char kKillAtVariable[] = "VENDRANA_UPDATE_KILL_AT";

class UpdateOrderTest : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        if (HasFatalFailure())
            return;
        install_ = home_ + "Vendrana/";
        ASSERT_EQ(Run(Options(install_, ExistingInstallation::NoInstallation, InstallMode::ModeSingleOrServer)).outcome,
                  InstallOutcome::Completed);
    }
    // The installation as the previous release left it: its program, and a
    // schema without the trigger that hands the cash level on.
    void MakeItPrevious()
    {
        Write(install_ + "Vendrana", "old program");
        ASSERT_TRUE(platform::db::OpenDatabase(kCheckConnection, install_ + "vendbase1.db"));
        ASSERT_TRUE(platform::db::ExecuteUpdate(kCheckConnection, QStringLiteral("DROP TRIGGER Barzahlung_Kassastand")));
        platform::db::CloseDatabase(kCheckConnection);
    }
    bool NewProgram() { return Read(install_ + "Vendrana") == Read(media_ + "Vendrana"); }
    bool NewSchema()
    {
        return DbValue(install_ + "vendbase1.db",
                       "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'Barzahlung_Kassastand'")
               == "1";
    }

    QString install_;
};

// The update run by a worker, which kills itself (kill -9) at its status
// line number VENDRANA_UPDATE_KILL_AT; it prints "done" when it got there,
// "ran through" when the run ended first.
TEST(UpdateKilled, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the update order tests";
    const QString install = qEnvironmentVariable(kInstallVariable);
    const int killAt = qEnvironmentVariable(kKillAtVariable).toInt();
    setup::ResetSetupState();
    setup::SetupState.PauseMilliseconds = 0;
    setup::InstallOptions o;
    o.sourceFolder = qEnvironmentVariable(kMediaVariable);
    o.installFolder = install;
    o.parentFolder = platform::os::ParentFolder(install);
    o.existing = ExistingInstallation::DatabaseInstallation;
    o.mode = InstallMode::ModeSingleOrServer;
    o.desktopFolder = platform::os::DesktopFolder();
    o.startMenuFolder = platform::os::ApplicationsFolder();
    int lines = 0;
    setup::InstallCallbacks cb;
    cb.report.status = [&](const QString&) {
        if (++lines == killAt) {
            std::cout << "done" << std::endl;
            std::raise(SIGKILL);
        }
    };
    cb.report.phase = cb.report.status;
    cb.report.progress = [](int, int) {};
    cb.report.message = [](const QString&, const QString&, setup::schema::MessageKind) { return setup::schema::kReplyOk; };
    (void)setup::RunInstallation(o, cb);
    std::cout << "ran through " << lines << std::endl;
}

// Killed at moments spread over the whole update (every status line it
// shows up to the last), the installation has either its old program or a
// new schema under its new one.
TEST_F(UpdateOrderTest, KilledAtAnyMomentNeverLeavesNewProgramsOverAnOldSchema)
{
    MakeItPrevious();
    // How many lines a whole update shows, counted on a copy of the world.
    int lines = 0;
    {
        const QByteArray program = Read(install_ + "Vendrana");
        const QByteArray database = Read(install_ + "vendbase1.db");
        statuses_.clear();
        ASSERT_EQ(Run(Options(install_, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer))
                      .outcome,
                  InstallOutcome::Completed);
        lines = static_cast<int>(statuses_.size());
        ASSERT_TRUE(NewProgram() && NewSchema());
        Write(install_ + "Vendrana", program);
        Write(install_ + "vendbase1.db", database);
        ASSERT_FALSE(NewSchema());
    }
    ASSERT_GT(lines, 5);
    constexpr int kMoments = 12;
    for (int k = 1; k <= kMoments; ++k) {
        const int killAt = std::max(1, lines * k / kMoments);
        SCOPED_TRACE(killAt);
        testsupport::WorkerProcesses worker;
        ASSERT_TRUE(worker.StartOn(QStringLiteral("UpdateKilled.Worker"), install_ + "vendbase1.db", 0,
                                   {{QString::fromLatin1(kInstallVariable), install_},
                                    {QString::fromLatin1(kMediaVariable), media_},
                                    {QString::fromLatin1(kKillAtVariable), QString::number(killAt)}}));
        (void)worker.WaitForLinesEndedBy(testsupport::WorkerProcesses::Ending::MaybeKilled);
        EXPECT_TRUE(!NewProgram() || NewSchema()) << "new program over the old schema";
        // The next moment starts from the previous release again.
        Write(install_ + "Vendrana", "old program");
        if (NewSchema())
            MakeItPrevious();
    }
}

// A workstation takes the write lock after Setup's check and holds it: the
// schema cannot be changed ("Setup wird abgebrochen"), and the programs stay
// the old ones.
TEST_F(UpdateOrderTest, AWriteLockTakenMeanwhileLeavesTheOldPrograms)
{
    MakeItPrevious();
    testsupport::LockElsewhere other;
    bool taken = false;
    setup::InstallCallbacks cb;
    cb.report.status = [&](const QString& line) {
        if (!taken) {
            taken = true;
            ASSERT_TRUE(other.Hold(install_ + "vendbase1.db", testsupport::LockMode::Immediate));
        }
        // A short wait for the lock once the database is open.
        if (line.startsWith(QStringLiteral("Datenbank wird")))
            platform::db::SetBusyTimeout(setup::schema::kLocalConnection, 100);
    };
    cb.report.phase = cb.report.status;
    cb.report.progress = [](int, int) {};
    cb.report.message = [this](const QString& text, const QString& title, setup::schema::MessageKind) {
        messages_.append(title + "|" + text);
        return setup::schema::kReplyOk;
    };
    const InstallResult r = setup::RunInstallation(
        Options(install_, ExistingInstallation::DatabaseInstallation, InstallMode::ModeSingleOrServer), cb);
    other.Release();
    EXPECT_EQ(r.outcome, InstallOutcome::Ended);
    EXPECT_TRUE(messages_.join(" / ").contains("Setup wird abgebrochen")) << messages_.join(" / ").toStdString();
    EXPECT_EQ(Read(install_ + "Vendrana"), "old program");
    EXPECT_FALSE(NewSchema());
}

} // namespace
