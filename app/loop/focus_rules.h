#pragma once
// Where the next-field key moves the focus.
#include <functional>
#include <span>

namespace vendrana::loop {

// Walks slots 1..99 of the tab order (slot 0 is unused): wherever slot i
// holds `focused` and slot i + 1 names an existing control, that control is
// the target; the walk does not stop at the first match, so the last match
// wins. 0 when there is none (the last filled slot has no successor).
int NextFieldTarget(std::span<const int> tabOrder, int focused, const std::function<bool(int)>& controlExists);

// Return or PageDown in a window without a tab order: the control with the
// next number, 0 when there is none.
int NextControlTarget(int focused, const std::function<bool(int)>& controlExists);

} // namespace vendrana::loop
