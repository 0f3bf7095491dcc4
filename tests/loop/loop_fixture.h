#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, driven through the scenario driver.
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/shell/shared_state.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/ui/scenario.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace looptest {

// Rights as the user record keeps them ("11111111").
void SetRights(const QString& digits);
// The session, settings and labels of a logged-in user; the data folder is
// `dataFolder` (with button pictures written into its Image folder).
void PrepareSession(const QString& dataFolder, const QString& rights = QStringLiteral("11111111"));
// Writes small BMP pictures for the InfoCenter and dialog buttons.
void WriteButtonPictures(const QString& dataFolder);
// One row in each table the first-steps assistant probes.
void SeedMasterData(testsupport::TempDatabase& db);

// Counts how often a command's action ran; the action opens nothing.
struct ActionCounter {
    explicit ActionCounter(int command);
    int count = 0;
};

class LoopTest : public ::testing::Test {
protected:
    explicit LoopTest(const QString& rights = QStringLiteral("11111111")) : rights_(rights) {}
    void SetUp() override;
    void TearDown() override;
    // Runs the loop over what is queued.
    static int Run() { return vendrana::loop::RunPendingEvents(); }
    // Rebuilds main window and InfoCenter for other rights.
    void Restart(const QString& rights);

    std::unique_ptr<testsupport::FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
    QString rights_;
};

// A LoopTest of the cash desk's windows: what they print goes to the print
// test hook `hook`, amounts have two decimals, the touch colour is set.
class CashDeskTest : public LoopTest {
protected:
    explicit CashDeskTest(const QString& rights) : LoopTest(rights) {}
    void SetUp() override
    {
        LoopTest::SetUp();
        hook = std::make_unique<platform::print::testing::PrintTestHook>();
        vendrana::Settings.AmountDecimals = 2;
        vendrana::Settings.AreaColours[10] = 0xE0F0FF;
    }
    void TearDown() override
    {
        hook.reset();
        LoopTest::TearDown();
    }

    std::unique_ptr<platform::print::testing::PrintTestHook> hook;
};

} // namespace looptest
