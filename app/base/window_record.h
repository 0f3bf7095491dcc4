#pragma once
// The record of a window, its fields by name. The records stand in the
// parts of app/base/windows/, one line per window, and are joined in
// app/base/window_numbers.h; the window number, its control blocks, the
// menu command that opens it and what its close box does are all made from
// that line, and so are the windows it shares control numbers with. A
// window's files include its part, which names no record: the constants are
// its numbers only.
#include "app/base/commands/command.h"

namespace vendrana {

// A block of control numbers, first..last; an unused one is empty.
struct ControlSpan {
    int first = 0;
    int last = -1;
};

// What the close box of a window does.
enum class CloseAction {
    // The loop's default: the window closes like Esc and the InfoCenter
    // shows (a modal dialog's own loop takes its close box first).
    ToInfoCenter,
    // The window's cancel, which its handler file registers
    // (RegisterCloseAction); a test checks the registrations against the
    // records.
    Cancel,
};

inline constexpr int MaxBlocksOfAWindow = 3;

// Another window a line names by its number constant; none by default.
struct OtherWindow {
    int number = -1;
    constexpr OtherWindow() = default;
    // Implicit, so that a line names windows as a plain list:
    // `.sharesBlocksWith = {ImportProgressWindowNo, CountListProgressWindowNo}`.
    constexpr OtherWindow(int window) : number(window) {}
};

inline constexpr int MaxWindowsSharingBlocks = 2;

// One window: X(name, number, fields of WindowRecord by name, in the order
// declared here); what is left out keeps its default (no block, no command,
// closes to the InfoCenter, shares no number).
struct WindowRecord {
    int number;
    const char* name;
    // Its control blocks: the loop finds a control by its number in any open
    // window, so no two windows that can be open at once share one. Windows
    // built from the document kind table take theirs from it
    // (WindowControlBlocks in app/base/control_ranges.h).
    ControlSpan blocks[MaxBlocksOfAWindow] = {};
    // The menu command that opens it; none where another window's button, a
    // row, a run or the start-up opens it.
    Command command{};
    CloseAction closes = CloseAction::ToInfoCenter;
    // Windows declared on an earlier line (in the order of the registry) whose blocks overlap this one's,
    // with the reason in a comment above the line: as a rule the program
    // never shows the two at the same time. The registry makes the pairs
    // from them (WindowsSharingControlNumbers); any other overlap fails the
    // block test.
    OtherWindow sharesBlocksWith[MaxWindowsSharingBlocks] = {};
};

} // namespace vendrana
