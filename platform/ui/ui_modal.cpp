#include "platform/ui/ui_modal.h"

#include "platform/ui/ui_types.h"
#include "platform/ui/ui_windows.h"

namespace platform::ui {

void RunModal(int window, const ModalHandler& onEvent)
{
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
