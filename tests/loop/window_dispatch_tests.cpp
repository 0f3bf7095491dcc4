// The window dispatch: routes match by control and trigger, a window's
// handler sees only its own events, and the modal helper leaves on request
// and drops the events of other windows.
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/shared_state.h"
#include "app/base/window_numbers.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using loop::Trigger;

// Builds a control event in the field order kind, control number, action, window; the route tests
// pass no window and get 5, while the dispatch tests pass the window they mean.
ui::Event ControlEvent(int number, int action, int window = 5)
{
    return {ui::EventControl, number, action, window};
}

// A command event has action 0, and its number is the command; the "shortcut bound to the control"
// case matches that number against a route's control number.
ui::Event CommandEvent(int number, int window = 5)
{
    return {ui::EventCommand, number, 0, window};
}

// emplace fails on a repeated number, and `it` then points at the name that took the number first,
// so the message names both windows.
TEST(WindowNumbers, AreUnique)
{
    std::map<int, std::string> seen;
    for (const auto& [name, number] : AllWindowNumbers) {
        const auto [it, inserted] = seen.emplace(number, name);
        EXPECT_TRUE(inserted) << name << " and " << it->second << " share " << number;
    }
}

// Each case checks one trigger against one event for a route on control 10; `matches` is what
// RouteMatches must return.
TEST(Routes, MatchByControlAndTrigger)
{
    struct Case {
        const char* what;
        Trigger trigger;
        ui::Event event;
        bool matches;
    };
    const Case cases[] = {
        {"left click", Trigger::Click, ControlEvent(10, ui::ActionLeftClick), true},
        {"shortcut bound to the control", Trigger::Click, CommandEvent(10), true},
        {"right click is no click", Trigger::Click, ControlEvent(10, ui::ActionRightClick), false},
        {"focus lost is no click", Trigger::Click, ControlEvent(10, ui::ActionFocusLost), false},
        {"other control", Trigger::Click, ControlEvent(11, ui::ActionLeftClick), false},
        {"double click", Trigger::DoubleClick, ControlEvent(10, ui::ActionDoubleClick), true},
        {"double click wants the control event", Trigger::DoubleClick, CommandEvent(10), false},
        {"right click", Trigger::RightClick, ControlEvent(10, ui::ActionRightClick), true},
        {"text changed", Trigger::TextChanged, ControlEvent(10, ui::ActionTextChanged), true},
        {"focus lost", Trigger::FocusLost, ControlEvent(10, ui::ActionFocusLost), true},
        {"focus lost is not text changed", Trigger::TextChanged, ControlEvent(10, ui::ActionFocusLost), false},
        {"any action", Trigger::AnyAction, ControlEvent(10, ui::ActionTextChanged), true},
        {"any action wants a control event", Trigger::AnyAction, CommandEvent(10), false},
        {"command", Trigger::Command, CommandEvent(10), true},
        {"command is not a click", Trigger::Command, ControlEvent(10, ui::ActionLeftClick), false},
    };
    for (const Case& c : cases) {
        // Each case gets a new route with an empty action, because only matching is checked here
        // and nothing is run.
        const loop::Route route{10, c.trigger, [] {}};
        EXPECT_EQ(loop::RouteMatches(route, c.event), c.matches) << c.what;
    }
}

// Routes are tried in order and only the first match runs. A left click matches OnClick (1) before
// OnAnyAction. Focus lost skips OnClick and matches OnAnyAction (2), so OnFocusLost (3) never
// runs. Control 12 matches nothing, and the call returns false.
TEST(Routes, OnlyTheFirstMatchingRouteRuns)
{
    std::vector<int> ran;
    const std::vector<loop::Route> routes = {
        loop::OnClick(10, [&] { ran.push_back(1); }),
        loop::OnAnyAction(10, [&] { ran.push_back(2); }),
        loop::OnFocusLost(10, [&] { ran.push_back(3); }),
    };
    EXPECT_TRUE(loop::RunFirstRoute(routes, ControlEvent(10, ui::ActionLeftClick)));
    EXPECT_TRUE(loop::RunFirstRoute(routes, ControlEvent(10, ui::ActionFocusLost)));
    EXPECT_FALSE(loop::RunFirstRoute(routes, ControlEvent(12, ui::ActionLeftClick)));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Sets up a main window and two content windows, 7 and 8, each with an OK button numbered 70, so
// dispatch has to tell the same control number apart by window. ResetProcessState runs before and
// after each test so every test starts from the same process state.
class WindowDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop::ResetProcessState();
        ui::CreateNumberedWindow(MainWindowNo, 0, 0, 400, 300, QStringLiteral("Haupt"), ui::WindowTitleBar);
        ui::CreateNumberedWindow(7, 10, 10, 200, 100, QStringLiteral("A"), ui::ContentWindowStyle, MainWindowNo);
        // CreateButton takes no window; each button goes into the window created just before it,
        // and the tests below rely on that.
        ui::CreateButton(70, 10, 10, 80, 24, QStringLiteral("OK"));
        ui::CreateNumberedWindow(8, 10, 10, 200, 100, QStringLiteral("B"), ui::ContentWindowStyle, MainWindowNo);
        ui::CreateButton(70, 10, 10, 80, 24, QStringLiteral("OK"));
    }
    void TearDown() override { loop::ResetProcessState(); }

    scenario::Scenario scene;
};

TEST_F(WindowDispatchTest, AHandlerSeesOnlyItsOwnWindow)
{
    int clicksOfA = 0;
    int clicksOfB = 0;
    // Routes are registered per window number, under a different handler group for each window.
    loop::RegisterWindowRoutes(loop::HandlerGroup::ArticleWindow, 7, {loop::OnClick(70, [&] { ++clicksOfA; })});
    loop::RegisterWindowRoutes(loop::HandlerGroup::PartnersAndCompany, 8, {loop::OnClick(70, [&] { ++clicksOfB; })});

    // Both windows use control number 70; the click goes to its own window.
    loop::RunLoopTurn({ui::EventControl, 70, ui::ActionLeftClick, 8});
    EXPECT_EQ(clicksOfA, 0);
    EXPECT_EQ(clicksOfB, 1);

    // An event without a window belongs to the window in front.
    ui::BringWindowToFront(7);
    // Window -1 means no window, so the event goes to window 7, which was just brought to the
    // front.
    loop::RunLoopTurn({ui::EventControl, 70, ui::ActionLeftClick, -1});
    EXPECT_EQ(clicksOfA, 1);
    EXPECT_EQ(clicksOfB, 1);

    // A closed window hears nothing.
    ui::DestroyNumberedWindow(7);
    // Window 7 is gone, so an event addressed to it reaches no handler and clicksOfA stays 1.
    loop::RunLoopTurn({ui::EventControl, 70, ui::ActionLeftClick, 7});
    EXPECT_EQ(clicksOfA, 1);
}

// A menu command sent with the main window's number is dispatched to the window in front. The
// route on window 7 therefore fires only after 7 is brought forward.
TEST_F(WindowDispatchTest, MenuCommandsGoToTheWindowInFront)
{
    int commands = 0;
    loop::RegisterWindowRoutes(loop::HandlerGroup::ArticleWindow, 7, {loop::OnCommand(4999, [&] { ++commands; })});
    ui::BringWindowToFront(8);
    loop::RunLoopTurn({ui::EventCommand, 4999, 0, MainWindowNo});
    EXPECT_EQ(commands, 0) << "window 8 is in front";
    ui::BringWindowToFront(7);
    loop::RunLoopTurn({ui::EventCommand, 4999, 0, MainWindowNo});
    EXPECT_EQ(commands, 1);
}

// Four events are queued before RunModal on dialog 9. The one for window 8 is dropped before the
// callback sees it. Control 91 reaches the callback even though it has no route. The first click
// on 90 returns Leave, so the fourth event stays queued: seen is {91, 90} and one event is
// pending.
TEST_F(WindowDispatchTest, ModalLoopLeavesOnRequestAndDropsOtherWindows)
{
    ui::CreateNumberedWindow(9, 0, 0, 200, 100, QStringLiteral("Dialog"), ui::DialogStyle, MainWindowNo);
    ui::CreateButton(90, 10, 10, 80, 24, QStringLiteral("OK"));
    ui::PostEvent(ui::EventControl, 70, ui::ActionLeftClick, 8); // another window: dropped
    ui::PostEvent(ui::EventControl, 91, ui::ActionLeftClick, 9); // the dialog, no route
    ui::PostEvent(ui::EventControl, 90, ui::ActionLeftClick, 9); // leaves
    ui::PostEvent(ui::EventControl, 90, ui::ActionLeftClick, 9); // stays queued
    std::vector<int> seen;
    ui::RunModal(9, [&](const ui::Event& event) {
        seen.push_back(event.number);
        // Leave ends the modal loop after this event; Continue waits for the next one.
        return ui::IsClickOn(event, 90) ? ui::ModalStep::Leave : ui::ModalStep::Continue;
    });
    EXPECT_EQ(seen, (std::vector<int>{91, 90}));
    EXPECT_EQ(ui::PendingEventCount(), 1);
}

} // namespace
} // namespace vendrana
