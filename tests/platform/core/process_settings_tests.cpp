// The guards of process-wide settings set them back when a test body ends
// early at a failed ASSERT, so that the next suites of the same program run
// with the settings they expect.
#include "platform/db/database.h"
#include "platform/db/rows_in_parts.h"
#include "platform/os/program_faults.h"
#include "platform/time/datetime.h"
#include "tests/support/process_settings.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

namespace db = platform::db;

// Connection number for the database this test opens itself, to check that no prepare observer is
// left behind.
constexpr int kGuardDb = 61;
// Counts statements reported to a prepare observer; g_faults counts the reports that reach
// CountFault.
int g_prepared = 0;
int g_faults = 0;

void CountFault(const QString&) { ++g_faults; }

// Each of these changes a setting under its guard and then fails.
void FailWithTinyParts()
{
    // Both rowsPerPart and leastRows differ from the default tuning, so the checks after the
    // failure can tell a restored tuning from one that was left behind.
    db::PartsTuning tuning;
    tuning.workers = 2;
    tuning.rowsPerPart = 1;
    tuning.leastRows = 0;
    const testsupport::PartsTuningFor parts(tuning);
    // ASSERT returns from this helper, so the guard's destructor runs on the way out, while
    // EXPECT_FATAL_FAILURE catches the failure instead of failing the test.
    ASSERT_TRUE(false) << "failed with tiny parts";
}

void FailAtAnotherMoment()
{
    const testsupport::WallClockAt clock(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    ASSERT_TRUE(false) << "failed at another moment";
}

void FailWhileObservingStatements()
{
    const testsupport::PrepareObserverFor observer([](int, const QString&) { ++g_prepared; });
    ASSERT_TRUE(false) << "failed while observing";
}

void FailWithAnotherFaultHook()
{
    // Replaces the counting hook set by the test with none; afterwards a reported fault must reach
    // CountFault again.
    const testsupport::ProgramFaultHookFor hook(nullptr);
    ASSERT_TRUE(false) << "failed with another hook";
}

TEST(ProcessSettingsGuards, AFailedAssertLeavesNoSettingBehind)
{
    // These outer guards stay for the whole test, so each inner guard must restore these values
    // and not the defaults.
    const QDateTime moment(QDate(2026, 12, 15), QTime(12, 0));
    const testsupport::WallClockAt outer(moment);
    const testsupport::ProgramFaultHookFor counting(CountFault);

    EXPECT_FATAL_FAILURE(FailWithTinyParts(), "failed with tiny parts");
    EXPECT_EQ(db::CurrentPartsTuning().leastRows, db::PartsTuning{}.leastRows);
    EXPECT_EQ(db::CurrentPartsTuning().rowsPerPart, db::PartsTuning{}.rowsPerPart);

    EXPECT_FATAL_FAILURE(FailAtAnotherMoment(), "failed at another moment");
    EXPECT_EQ(platform::WallClock(), moment);

    EXPECT_FATAL_FAILURE(FailWhileObservingStatements(), "failed while observing");
    QTemporaryDir dir;
    ASSERT_TRUE(db::CreateDatabase(kGuardDb, dir.filePath(QStringLiteral("guards.db"))));
    // The counter is reset after creating the database, so only the statement of ExecuteUpdate
    // could reach a leftover observer; zero shows none is installed.
    g_prepared = 0;
    EXPECT_TRUE(db::ExecuteUpdate(kGuardDb, QStringLiteral("CREATE TABLE T (V)")));
    db::CloseDatabase(kGuardDb);
    EXPECT_EQ(g_prepared, 0);

    EXPECT_FATAL_FAILURE(FailWithAnotherFaultHook(), "failed with another hook");
    g_faults = 0;
    // Exactly one counted report means the counting hook of this test is back in place.
    platform::ReportProgramFault(QStringLiteral("test fault"));
    EXPECT_EQ(g_faults, 1);
}

} // namespace
