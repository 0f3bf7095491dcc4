#pragma once
// How a window's handlers join the loop.
//
// A window registers its handler for its own window number in its handler
// group; the loop offers it only the events that belong to that window (see
// EventBelongsTo) and only while the window is open. Inside, a table of
// routes from control number and action to a function replaces long
// if/else chains:
//
//     RegisterWindowRoutes(HandlerGroup::NotesAndInfoCenter, NoteDialogWindowNo, {
//         OnClick(NoteOk, SaveNote),
//         OnClick(NoteCancel, CloseNoteDialog),
//     });
//
// A window with special needs (several windows, commands of any window)
// registers a plain handler with RegisterHandler instead.
#include "app/loop/event_loop.h"
#include "platform/ui/ui_events.h"

#include <functional>
#include <vector>

namespace vendrana::loop {

// True when `event` comes from window `window`: its own window number, or an
// event without a window (-1) or a command of the main window's menu bar
// while `window` is the one in front. A shortcut belongs to the window that
// bound it.
bool EventBelongsTo(const platform::ui::Event& event, int window);

// Registers `handler` in `group` for the events of window `window`.
void RegisterWindowHandler(HandlerGroup group, int window, Handler handler);

// What a route reacts to.
enum class Trigger {
    Click,        // left click, or a command with the control's number
    DoubleClick,
    RightClick,
    TextChanged,
    FocusLost,
    AnyAction,    // every control event of the control
    Command,      // a command (menu item or shortcut) with this number
};

struct Route {
    int number;
    Trigger trigger;
    std::function<void()> run;
};

inline Route OnClick(int control, std::function<void()> run) { return {control, Trigger::Click, std::move(run)}; }
inline Route OnDoubleClick(int control, std::function<void()> run)
{
    return {control, Trigger::DoubleClick, std::move(run)};
}
inline Route OnRightClick(int control, std::function<void()> run)
{
    return {control, Trigger::RightClick, std::move(run)};
}
inline Route OnTextChanged(int control, std::function<void()> run)
{
    return {control, Trigger::TextChanged, std::move(run)};
}
inline Route OnFocusLost(int control, std::function<void()> run)
{
    return {control, Trigger::FocusLost, std::move(run)};
}
inline Route OnAnyAction(int control, std::function<void()> run)
{
    return {control, Trigger::AnyAction, std::move(run)};
}
inline Route OnCommand(int command, std::function<void()> run) { return {command, Trigger::Command, std::move(run)}; }

// True when `route` matches `event`.
bool RouteMatches(const Route& route, const platform::ui::Event& event);
// Runs the first route that matches; false when none did.
bool RunFirstRoute(const std::vector<Route>& routes, const platform::ui::Event& event);

// Registers a window handler that runs the first matching route.
void RegisterWindowRoutes(HandlerGroup group, int window, std::vector<Route> routes);

// After a field of `window` refused its value on leaving it: the click (or
// the shortcut of `controls`) that took the focus away is still queued and
// must not act on what the refusal left (an emptied field); the queued
// clicks and commands of `controls` that belong to the window are dropped.
void DropQueuedClicks(int window, const std::vector<int>& controls);

// True when a change of `control` of `window` by the user (a tab or entry
// chosen) is still queued: the click that took the focus from a field whose
// focus-lost handler runs now. The control already shows the user's choice;
// the handler keeps it instead of presetting the control.
bool ChangeQueued(int window, int control);

// True when a click on `cancel` of `window` is still queued: the click that
// took the focus from a field whose focus-lost handler runs now. A window
// being cancelled does not check or look up the field it leaves: a refusal
// or a question would only stand before the window closes.
bool CancelQueued(int window, int cancel);

} // namespace vendrana::loop
