/*
 * Runs a dialog's own event loop and tests the events it hands on. RunModal marks the window as
 * running its own loop for as long as it runs. It waits for events while the window exists and
 * keeps only control, command and close events of that window or of no window. It passes each of
 * those to the handler until the handler answers Leave.
 */
#include "platform/ui/ui_modal.h"

#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/ui_windows.h"

namespace platform::ui {

namespace {
// Marks the window as running its own loop while RunModal runs (a nested
// loop of the same window keeps the mark until the outer one ends).
class OwnLoopMark {
public:
    explicit OwnLoopMark(int window) : window_(window)
    {
        if (detail::WindowRecord* w = detail::FindWindow(window_)) {
            before_ = w->ownLoop;
            w->ownLoop = true;
        }
    }
    // When the window is gone by then, there is nothing to restore.
    ~OwnLoopMark()
    {
        if (detail::WindowRecord* w = detail::FindWindow(window_))
            w->ownLoop = before_;
    }
    OwnLoopMark(const OwnLoopMark&) = delete;
    OwnLoopMark& operator=(const OwnLoopMark&) = delete;

private:
    int window_;
    bool before_ = false;
};
} // namespace

void RunModal(int window, const ModalHandler& onEvent)
{
    const OwnLoopMark mark(window);
    // This is checked before each wait, so a handler that destroys the window ends the loop
    // without being called again.
    while (WindowExists(window)) {
        WaitForEvent();
        const Event event = CurrentEvent();
        if (event.window != window && event.window != -1)
            continue;
        if (event.kind != EventControl && event.kind != EventCommand && event.kind != EventCloseWindow)
            continue;
        if (onEvent(event) == ModalStep::Leave)
            return;
    }
}

bool IsClickOn(const Event& event, int control)
{
    if (event.number != control)
        return false;
    return event.kind == EventCommand || (event.kind == EventControl && event.action == ActionLeftClick);
}

bool IsControlAction(const Event& event, int control, int action)
{
    return event.kind == EventControl && event.number == control && event.action == action;
}

} // namespace platform::ui
