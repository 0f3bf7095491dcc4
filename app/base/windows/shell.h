#pragma once
// The window numbers of the main window, the InfoCenter, the login and the
// first steps: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_SHELL(X) \
    X(MainWindowNo, 0)       \
    X(FirstStepsWindowNo, 1) \
    X(InfoCenterWindowNo, 2) \
    X(LoginWindowNo, 69)     \
    X(SplashWindowNo, 72)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_SHELL(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

// The status bar of the main window: field 0 the program, 1 the window in
// front, 2 the last message.
inline constexpr int MainStatusBar = 90;

} // namespace vendrana
