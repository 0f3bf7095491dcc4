// Procedures a lower module hands to the loop, which is above it: the
// first-steps assistant's link opens its window through the loop's command;
// without the loop a chosen link and a bill-of-materials print are program
// faults, never a silent nothing.
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/os/program_faults.h"
#include "platform/ui/ui.h"
#include "tests/loop/loop_fixture.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
namespace ui = platform::ui;

// Every fault message reported while a FaultCatcher is alive, in the order reported. The
// constructor clears it, so each test starts with an empty list and sees only its own faults.
QStringList g_faults;
// The hook that FaultCatcher installs. It only appends the message, so a program fault does not
// end the test and can be compared with the expected list afterwards.
void KeepFault(const QString& what)
{
    g_faults << what;
}

// Keeps the program faults of one test instead of failing it.
class FaultCatcher {
public:
    // Installs KeepFault and keeps whatever hook was set before, so the destructor can put that
    // hook back when the test ends.
    FaultCatcher() : previous_(platform::SetProgramFaultHook(KeepFault)) { g_faults.clear(); }
    ~FaultCatcher() { platform::SetProgramFaultHook(previous_); }
    // Copying is removed so that exactly one object restores the saved hook; a copy would restore
    // it a second time.
    FaultCatcher(const FaultCatcher&) = delete;
    FaultCatcher& operator=(const FaultCatcher&) = delete;

private:
    platform::ProgramFaultHook previous_;
};

constexpr int kCompanyLink = 2902; // "Firmendaten" of the first-steps assistant

class HookRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop::ResetProcessState();
        db = std::make_unique<testsupport::FreshDatabase>();
        scene = std::make_unique<scenario::Scenario>();
        looptest::PrepareSession(db->folder());
    }
    void TearDown() override
    {
        loop::ResetProcessState();
        scene.reset();
        db.reset();
    }
    std::unique_ptr<testsupport::FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
};

TEST_F(HookRoutes, AFirstStepsLinkOpensItsWindowThroughTheLoop)
{
    // The loop's handlers are installed before any window opens, so the first-steps link is routed
    // through the loop's command.
    loop::InstallLoopHandlers();
    OpenMainWindow();
    // The click is arranged before OpenInfoCenterWindow is called and takes effect while that call
    // runs. Afterwards the first-steps window is gone and the company data window is open.
    scenario::WhenWaiting([] { scenario::Click(kCompanyLink); });
    OpenInfoCenterWindow();
    EXPECT_FALSE(ui::WindowExists(FirstStepsWindowNo));
    EXPECT_TRUE(ui::WindowExists(CompanyDataWindowNo));
}

TEST_F(HookRoutes, WithoutTheLoopAChosenStepAndABillOfMaterialsPrintAreProgramFaults)
{
    // InstallLoopHandlers is not called, so the seams stay unset. The catcher records both faults
    // instead of letting them fail the test.
    FaultCatcher faults;
    OpenMainWindow();
    scenario::WhenWaiting([] { scenario::Click(kCompanyLink); });
    OpenInfoCenterWindow();
    EXPECT_FALSE(ui::WindowExists(CompanyDataWindowNo));

    // A set article SET with one component K1 of quantity 2, so the bill of materials has a row
    // and its print button reaches the printer seam.
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("SET")}});
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("K1")}});
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                               {QStringLiteral("ArtNr"), QStringLiteral("K1")},
                                               {QStringLiteral("Menge"), QStringLiteral("2")}});
    scenario::WhenWaiting([] { scenario::Click(masterdata::BomPrintButton); });
    masterdata::RunBillOfMaterialsDialog(QStringLiteral("SET"));
    EXPECT_FALSE(ui::WindowExists(BillOfMaterialsWindowNo));

    // Exactly two faults, in the order they happened: the link's first, then the print's.
    EXPECT_EQ(g_faults, (QStringList{QStringLiteral("unset seam FirstStepsOpener called"),
                                     QStringLiteral("unset seam BillOfMaterialsPrinter called")}));
}

} // namespace
