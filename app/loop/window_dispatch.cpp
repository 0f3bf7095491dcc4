/*
 * Narrows loop events down to one window and dispatches them through route tables, and adds
 * helpers that look into the pending event queue. RegisterWindowHandler wraps a handler in an
 * EventBelongsTo check before registering it in a handler group. RegisterWindowRoutes registers
 * such a handler, whose closure runs the first matching Route. The queue helpers first let the UI
 * deliver pending events, then drain the whole queue and post the events back in their drained
 * order, so the loop still receives them afterwards; DropQueuedClicks alone holds some back.
 */
#include "app/loop/window_dispatch.h"

#include "app/shell/shared_state.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/ui_modal.h"
#include "platform/ui/ui_windows.h"

#include <algorithm>

namespace vendrana::loop {

namespace ui = platform::ui;

bool EventBelongsTo(const ui::Event& event, int window)
{
    // A closed window owns no event, so its handler stops acting as soon as it is gone, even for
    // events that still carry its number.
    if (!ui::WindowExists(window))
        return false;
    if (event.window == window)
        return true;
    // Menu commands come from the main window's menu bar; they act on the
    // window in front, as events without a window do.
    const bool fromMenuBar = event.kind == ui::EventCommand && event.window == 0;
    // Window numbers below zero mean no window; for example, an event with window -1 reaches
    // window 5 only while UiState.ActiveWindowNo is 5.
    return (event.window < 0 || fromMenuBar) && UiState.ActiveWindowNo == window;
}

void RegisterWindowHandler(HandlerGroup group, int window, Handler handler)
{
    // An empty handler is not registered, so the loop never calls an empty std::function.
    if (!handler)
        return;
    RegisterHandler(group, [window, handler = std::move(handler)](const ui::Event& event) {
        if (EventBelongsTo(event, window))
            handler(event);
    });
}

bool RouteMatches(const Route& route, const ui::Event& event)
{
    if (event.number != route.number)
        return false;
    const bool control = event.kind == ui::EventControl;
    switch (route.trigger) {
    // A command with the route's number also counts as a click, so a menu item or shortcut sharing
    // a button's number acts like that button.
    case Trigger::Click: return event.kind == ui::EventCommand || (control && event.action == ui::ActionLeftClick);
    case Trigger::DoubleClick: return control && event.action == ui::ActionDoubleClick;
    case Trigger::RightClick: return control && event.action == ui::ActionRightClick;
    case Trigger::TextChanged: return control && event.action == ui::ActionTextChanged;
    case Trigger::FocusLost: return control && event.action == ui::ActionFocusLost;
    case Trigger::AnyAction: return control;
    case Trigger::Command: return event.kind == ui::EventCommand;
    }
    return false;
}

bool RunFirstRoute(const std::vector<Route>& routes, const ui::Event& event)
{
    for (const Route& route : routes)
        if (RouteMatches(route, event) && route.run) {
            // The copy keeps the function alive even if running it re-registers the window and
            // destroys the route table that holds it.
            const auto run = route.run; // the route may re-register its window
            run();
            return true;
        }
    return false;
}

void RegisterWindowRoutes(HandlerGroup group, int window, std::vector<Route> routes)
{
    RegisterWindowHandler(group, window, [routes = std::move(routes)](const ui::Event& event) {
        RunFirstRoute(routes, event);
    });
}

void DropQueuedClicks(int window, const std::vector<int>& controls)
{
    ui::ProcessPendingUiEvents();
    std::vector<ui::Event> kept;
    for (const ui::Event& queued : ui::DrainEvents()) {
        const bool click = std::find(controls.begin(), controls.end(), queued.number) != controls.end()
                           && ui::IsClickOn(queued, queued.number) && EventBelongsTo(queued, window);
        // Only clicks on the listed controls of this window are dropped; every other event is
        // reposted in its original order.
        if (!click)
            kept.push_back(queued);
    }
    for (const ui::Event& queued : kept)
        ui::PostEvent(queued);
}

bool ChangeQueued(int window, int control)
{
    ui::ProcessPendingUiEvents();
    const std::vector<ui::Event> queued = ui::DrainEvents();
    // Every drained event is posted back before the check, so looking at the queue consumes
    // nothing.
    for (const ui::Event& event : queued)
        ui::PostEvent(event);
    return std::any_of(queued.begin(), queued.end(), [&](const ui::Event& event) {
        return ui::IsControlAction(event, control, ui::ActionTextChanged) && EventBelongsTo(event, window);
    });
}

bool CancelQueued(int window, int cancel)
{
    ui::ProcessPendingUiEvents();
    const std::vector<ui::Event> queued = ui::DrainEvents();
    // As in ChangeQueued, the queue is restored unchanged and only inspected.
    for (const ui::Event& event : queued)
        ui::PostEvent(event);
    return std::any_of(queued.begin(), queued.end(), [&](const ui::Event& event) {
        return event.number == cancel && ui::IsClickOn(event, cancel) && EventBelongsTo(event, window);
    });
}

} // namespace vendrana::loop
