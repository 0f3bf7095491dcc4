#pragma once
// The record of a window, its fields by name. The records stand in the
// parts of app/base/windows/, one line per window, and are joined in
// app/base/window_numbers.h; the window number, its control blocks, the
// menu command that opens it and what its close box does are all made from
// that line. A window's files include its part, which names no record: the
// constants are its numbers only.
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

// One window: X(name, number, fields of WindowRecord by name, in the order
// declared here); what is left out keeps its default (no block, no command,
// closes to the InfoCenter).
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
};

} // namespace vendrana
