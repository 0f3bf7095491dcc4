#pragma once
// The platform event queue.
//
// User actions on the program's windows are put into one FIFO queue; the
// program takes them out with WaitForEvent, which pumps Qt (a nested
// QEventLoop, so deleteLater and timers run) until the queue holds an event.
// A modal dialog runs its own loop simply by calling WaitForEvent again.
//
// Which user actions queue what:
//   - a button, image button, check box or option button clicked:
//       EventControl, action ActionLeftClick (0);
//   - a report list / list box / image box: left click 0, right click 1,
//       double click 2 (see ui_lists.h);
//   - a text field, editor or editable combo box edited by the user, a combo
//       or list box entry chosen, a date, tab, spin or track value changed by
//       the user: ActionTextChanged (768);
//   - a text field, editor, combo box, date picker or spin losing the focus to
//       anything (also when the program moves the focus, a control is
//       disabled or hidden), except when its window merely loses activation
//       or a popup opens: ActionFocusLost (14001), queued BEFORE the click
//       that took the focus;
//   - a menu item, popup-menu item or keyboard shortcut: EventCommand with
//       its command number;
//   - the close box of any window: EventCloseWindow for that window; the
//       window is NOT closed (the program decides).
// Windows being destroyed queue nothing.
#include "platform/ui/ui_types.h"

#include <vector>

namespace platform::ui {

struct Event {
    int kind = EventNone; // EventControl, EventCommand, EventCloseWindow
    int number = -1;      // control or command number (-1 for a close)
    int action = 0;       // for EventControl
    int window = -1;      // window the event came from (-1 unknown)
};

// Blocks until the queue holds an event (no time-out), takes it as the
// current event and returns its kind.
int WaitForEvent();
// Like WaitForEvent, but returns EventNone after `milliseconds` without an
// event (0: only what Qt has pending now).
int WaitForEventTimeout(int milliseconds);

// The current event (the last one taken by WaitForEvent).
int EventControlNumber();
int EventCommandNumber(); // same value as EventControlNumber
int EventControlAction();
int EventWindowNumber();
int EventKind();
Event CurrentEvent();

// Queue management (program and tests).
void PostEvent(const Event& event);
void PostEvent(int kind, int number, int action = 0, int window = -1);
int PendingEventCount();
bool PeekEvent(Event* event); // the next event without taking it; false when empty
std::vector<Event> DrainEvents(); // takes every queued event
void ClearEvents();

// Processes pending Qt events (no waiting) without taking queue events.
void ProcessPendingUiEvents();

// Waits `milliseconds` while the windows keep painting and user actions are
// queued (nothing is taken from the queue). 0 or less returns at once after
// processing what Qt has pending.
void PauseMilliseconds(int milliseconds);

} // namespace platform::ui
