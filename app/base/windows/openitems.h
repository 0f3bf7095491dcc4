#pragma once
// The window numbers of the open items and dunning windows: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_OPENITEMS(X) \
    X(OpenItemsWindowNo, 63)      \
    X(DunningListWindowNo, 65)    \
    X(OpenItemsPrintWindowNo, 76) \
    X(DunningLevelWindowNo, 78)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_OPENITEMS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
