// Every window the program opens creates its controls inside the blocks the
// registry gives it (app/base/control_ranges.h): the loop finds a control by
// its number in any open window, so a control outside its window's blocks
// may take another window's number. The test opens the windows as a user
// does, through the menu commands and the buttons and keys of the windows
// they open, and looks at every open window after each step, modal dialogs
// while they wait.
#include "tests/loop/loop_fixture.h"

#include "app/base/control_ranges.h"
#include "app/base/document_kinds.h"
#include "app/base/window_numbers.h"
#include "app/shell/commands.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

bool InBlockOf(const std::vector<ControlRange>& blocks, int window, int control)
{
    // Containers made without a number are no one's; every window keeps its
    // own picture-button labels.
    if (control < 0 || (control >= PictureButtonLabels.first && control <= PictureButtonLabels.last))
        return true;
    return std::any_of(blocks.begin(), blocks.end(), [&](const ControlRange& block) {
        return block.window == window && block.first <= control && control <= block.last;
    });
}

class WindowControlBlocksTest : public looptest::LoopTest {
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        scene->Forgive(); // the test cancels whatever a window asks
        hook = std::make_unique<platform::print::testing::PrintTestHook>();
    }
    void TearDown() override
    {
        hook.reset();
        LoopTest::TearDown();
    }

    // Every control of every open window: those outside their window's
    // blocks are noted with the step that showed them.
    void LookAtOpenWindows(const std::string& step)
    {
        for (int window : ui::OpenWindowNumbers()) {
            opened.insert(window);
            for (const ui::ControlInfo& control : ui::ControlsOfWindow(window))
                if (!InBlockOf(blocks, window, control.number))
                    outside[{window, control.number}] = step;
        }
    }
    // Closes the modal dialogs a step opens, looking at them first.
    void CloseModalsOf(const std::string& step)
    {
        for (int i = 0; i < 4; ++i)
            scenario::WhenWaiting([this, step] {
                LookAtOpenWindows(step + " (modal)");
                scenario::CloseBox(scenario::Front());
            });
    }
    void RunStep(const std::string& step, const std::function<void()>& act)
    {
        CloseModalsOf(step);
        act();
        scenario::Pump();
        Run();
        LookAtOpenWindows(step);
        (void)scenario::DropLeftovers();
    }
    void CloseToInfoCenter()
    {
        for (int pass = 0; pass < 3; ++pass)
            for (int window : ui::OpenWindowNumbers())
                if (window != MainWindowNo && window != InfoCenterWindowNo && ui::WindowExists(window))
                    loop::CloseWindowAndShowInfoCenter(window);
        (void)scenario::DropLeftovers();
        Run();
    }

    const std::vector<ControlRange> blocks = WindowControlBlocks();
    std::set<int> opened;
    std::map<std::pair<int, int>, std::string> outside;
    std::unique_ptr<platform::print::testing::PrintTestHook> hook;
};

TEST_F(WindowControlBlocksTest, EveryControlAWindowCreatesLiesInItsBlocks)
{
    // The InfoCenter builds a tab's list when the tab is first shown.
    for (int page = 0; page <= 8; ++page)
        RunStep("InfoCenter tab " + std::to_string(page),
                [page] { scenario::ChooseTab(workspace::TabPanel, page, InfoCenterWindowNo); });
    RunStep("InfoCenter tab 0", [] { scenario::ChooseTab(workspace::TabPanel, 0, InfoCenterWindowNo); });
    RunStep("new note", [] { scenario::Click(workspace::BtnNew, InfoCenterWindowNo); });
    CloseToInfoCenter();

    for (const CommandRecord& record : MenuCommandRecords) {
        // The end of the program and the manual (a file the desktop opens)
        // open no window of the program.
        if (record.command == CmdQuit || record.command == CmdManual)
            continue;
        RunStep(record.name, [&record] { scenario::Command(record.command); });
        // The document windows' own dialogs: searches, calculation,
        // delivery address, texts.
        if (record.opensEmptyDocument && record.kind) {
            const int base = static_cast<int>(*record.kind);
            for (DocControlOffset button : {DocButtonPartnerSearch, DocButtonArticleSearch, DocButtonDeliveryAddress,
                                            DocButtonTexts, DocButtonCalculation}) {
                if (ui::ControlExists(DocControl(base, button)))
                    RunStep(std::string(record.name) + " button " + std::to_string(button),
                            [base, button] { scenario::Click(DocControl(base, button)); });
            }
        }
        CloseToInfoCenter();
    }

    for (const auto& [where, step] : outside)
        ADD_FAILURE() << "window " << where.first << " creates control " << where.second
                      << " outside its blocks (" << step << ")";
    // The windows the walk does not reach yet (the dialogs of other windows'
    // buttons): their enums are checked against the registry in
    // number_registries_tests.cpp.
    std::string unreached;
    for (const auto& [name, number] : AllWindowNumbers)
        if (!opened.count(number))
            unreached += std::string(" ") + name;
    std::cout << "Windows the walk does not open:" << unreached << '\n';
    // The scan reached the windows it is meant to look at.
    for (int window : {int(ArticleMasterWindowNo), int(ProductGroupMasterWindowNo), int(InvoiceDocumentWindowNo),
                       int(PurchaseOrderDocumentWindowNo), int(NoteDialogWindowNo), int(OptionsWindowNo)})
        EXPECT_TRUE(opened.count(window)) << "window " << window << " was not opened";
}

} // namespace
