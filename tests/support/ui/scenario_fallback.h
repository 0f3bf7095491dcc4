#pragma once
// What a user does when a window waits for him and the scenario has no step
// left for it (see scenario.h, WhenWaiting): the fallback acts and returns
// true, or has nothing to do and returns false (WaitForEvent then waits and
// gives up after the scenario's time-out). It stays until replaced, removed
// with {} or the scenario's end. Used where actions are not scripted by hand
// (the randomized shop closes a window it did not expect).
#include <functional>

namespace scenario {

void WhenNothingLeft(std::function<bool()> fallback);

} // namespace scenario
