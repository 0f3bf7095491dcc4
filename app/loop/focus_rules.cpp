/*
 * Picks the control the next-field key moves the focus to, by tab order or by control number; 0
 * means no target.
 */
#include "app/loop/focus_rules.h"

namespace vendrana::loop {

int NextFieldTarget(std::span<const int> tabOrder, int focused, const std::function<bool(int)>& controlExists)
{
    int target = 0;
    if (focused < 0)
        return 0;
    const size_t last = tabOrder.size() < 101 ? tabOrder.size() : 101;
    // Reads at most slot 100. With order {0,5,7,5,9} and focused 5, slots 1 and 3 both match, so 9
    // wins.
    for (size_t i = 1; i + 1 < last && i <= 99; ++i) {
        const int next = tabOrder[i + 1];
        if (tabOrder[i] == focused && next != 0 && controlExists(next))
            target = next;
    }
    return target;
}

int NextControlTarget(int focused, const std::function<bool(int)>& controlExists)
{
    if (focused < 0)
        return 0;
    return controlExists(focused + 1) ? focused + 1 : 0;
}

} // namespace vendrana::loop
