#pragma once
// The own event loop of a modal dialog or wizard page.
//
// A dialog builds its window, then hands its event function to RunModal. The
// helper takes events until the function says Leave or the window is gone.
// Events of other windows are dropped: while the dialog is open they cannot
// belong to anything that waits (its owner takes no input). Events whose
// window is unknown (-1, e.g. a shortcut without a window) go to the dialog.
#include "platform/ui/ui_events.h"

#include <functional>

namespace platform::ui {

enum class ModalStep { Continue, Leave };
using ModalHandler = std::function<ModalStep(const Event&)>;

void RunModal(int window, const ModalHandler& onEvent);

// A left click on `control`, or a command with the control's number (a
// shortcut bound to the control acts as a click on it).
bool IsClickOn(const Event& event, int control);
// A control event of `control` with action `action`.
bool IsControlAction(const Event& event, int control, int action);

} // namespace platform::ui
