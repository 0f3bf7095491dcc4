#pragma once
// The windows of the main window, the InfoCenter, the login and the first
// steps: one line each, X(name, number, fields of WindowRecord by name, in the
// order app/base/window_record.h declares them). A file includes the parts
// whose windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_SHELL(X)                                                                                      \
    X(MainWindowNo, 0)                                                                                                 \
    X(FirstStepsWindowNo, 1, .blocks = {{2900, 2919}})                                                                 \
    /* its tabs and buttons, its notes; the kinds' lists come from the kind table */                                   \
    X(InfoCenterWindowNo, 2, .blocks = {{800, 849}, {2840, 2859}})                                                     \
    X(LoginWindowNo, 69, .blocks = {{1660, 1689}})                                                                     \
    X(SplashWindowNo, 72, .blocks = {{400, 404}})

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_SHELL(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

// The status bar of the main window: field 0 the program, 1 the window in
// front, 2 the last message.
inline constexpr int MainStatusBar = 90;

} // namespace vendrana
