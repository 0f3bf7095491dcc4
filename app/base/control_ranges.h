#pragma once
// The blocks of control numbers the windows of the main program take. The
// loop finds a control by its number in any open window (focus keys, a
// shortcut bound to a control number), so two windows that can be open at
// once must not share a number. A window declares its blocks on its line in
// its part under app/base/windows/ (`.blocks = {{2800, 2829}, {2898, 2899}}`)
// and names its controls in its header as an enum inside them
// (app/shell/workspace/note_dialog.h); a new window takes free blocks there
// first. The registry (app/base/window_numbers.h) makes the list of blocks
// from those lines (AllControlRanges) and, from their `.sharesBlocksWith`,
// which windows share numbers (WindowsSharingControlNumbers).
//
// Windows built from a table take their blocks from it: the document
// windows and the touch entry window their kind's base plus the offsets of
// document_kinds.h, the InfoCenter the kinds' list numbers
// (WindowControlBlocks derives them); the code-table and evaluation windows
// take their base from their line (FirstControlOf), and their menu command
// (MenuCommandOf). The labels under picture buttons, 9700..9899
// (HideButtonCaptions), belong to every window: each keeps its own
// (PictureButtonLabels).
//
// The tests in tests/loop check that blocks of different windows do not
// overlap unless one's line names the other (WindowsSharingControlNumbers),
// that each window's enum lies in its blocks, and open every window to check
// that each control it creates lies in a block of its window, and that no
// block meets a band of command numbers (CommandBands in
// app/base/commands/bands.h: a click route also runs for a command of its
// control's number); they print the free numbers between the blocks and the
// bands.
#include <string_view>
#include <vector>

#include "app/base/commands/command.h"

namespace vendrana {

struct ControlRange {
    std::string_view name;
    int window;
    int first;
    int last;
};

// The first number of the first block `window` declares, for a window
// whose numbers are counted from it:
// `.base = FirstControlOf(ProductGroupMasterWindowNo)`.
int FirstControlOf(int window);

// The menu command that opens `window`, as its line names it; none
// (Command{}) for a window no menu command opens. A table of windows names
// the window only and takes its command from here:
// `RegisterCommandAction(MenuCommandOf(design.window), …)`.
Command MenuCommandOf(int window);

// The labels under picture buttons: each window keeps its own.
inline constexpr ControlRange PictureButtonLabels{"PictureButtonLabels", -1, 9700, 9899};

// Every window's blocks: those the windows declare and those the document
// kind table gives (each kind's desk window its code + 0..99, the touch
// entry window each touch base + 0..99, the till the cash sale's, the
// InfoCenter each kind's list). Containers made without a number (below 0)
// are no one's.
std::vector<ControlRange> WindowControlBlocks();

} // namespace vendrana
