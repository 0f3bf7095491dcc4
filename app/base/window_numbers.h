#pragma once
// Every window of the main program: the parts in app/base/windows/ declare
// them, one line each (X(name, number, fields of WindowRecord by name)), by
// the windows they belong to. This registry joins them and makes from those
// lines what the few files that need every window use: the list of numbers,
// the control blocks, the window each menu command opens, the close actions
// and the windows sharing control numbers (the control blocks' file, the
// uniqueness, next-free, block and close-action tests). A window's file includes its part only, which gives it
// the numbers, so a change of one line rebuilds the files of that part and
// these few. Add a window to its part before building it.
#include <array>
#include <cstddef>
#include <utility>

#include "app/base/commands/documents.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/openitems.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/shell.h"
#include "app/base/commands/stock.h"
#include "app/base/control_ranges.h"
#include "app/base/window_record.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"

namespace vendrana {

// X(name, number, fields): every window, part by part.
#define VENDRANA_WINDOW_NUMBERS(X)                                                                  \
    VENDRANA_WINDOWS_SHELL(X) VENDRANA_WINDOWS_SETTINGS(X) VENDRANA_WINDOWS_MASTERDATA(X)           \
    VENDRANA_WINDOWS_STOCK(X) VENDRANA_WINDOWS_DOCUMENTS(X) VENDRANA_WINDOWS_OPENITEMS(X)           \
    VENDRANA_WINDOWS_POS(X) VENDRANA_WINDOWS_REPORTS(X)

// Every window's record, in the order of the table above.
#define VENDRANA_WINDOW_RECORD(id, no, ...) WindowRecord{.number = no, .name = #id, __VA_ARGS__},
inline constexpr auto AllWindowRecords = std::to_array<WindowRecord>({VENDRANA_WINDOW_NUMBERS(VENDRANA_WINDOW_RECORD)});
#undef VENDRANA_WINDOW_RECORD

// Name and number of every window, in the order of the table above.
#define VENDRANA_WINDOW_LIST_ENTRY(id, no, ...) std::pair<const char*, int>{#id, no},
inline constexpr auto AllWindowNumbers = std::to_array({VENDRANA_WINDOW_NUMBERS(VENDRANA_WINDOW_LIST_ENTRY)});
#undef VENDRANA_WINDOW_LIST_ENTRY

namespace windowrecords {
constexpr std::size_t DeclaredBlockCount()
{
    std::size_t count = 0;
    for (const WindowRecord& window : AllWindowRecords)
        for (const ControlSpan& block : window.blocks)
            count += block.first <= block.last ? 1 : 0;
    return count;
}
} // namespace windowrecords

// The control blocks of every window as its line declares them; the blocks
// the document kind table gives are added by WindowControlBlocks().
inline constexpr auto AllControlRanges = [] {
    std::array<ControlRange, windowrecords::DeclaredBlockCount()> ranges{};
    std::size_t at = 0;
    for (const WindowRecord& window : AllWindowRecords)
        for (const ControlSpan& block : window.blocks)
            if (block.first <= block.last)
                ranges[at++] = {window.name, window.number, block.first, block.last};
    return ranges;
}();

// The window a menu command opens, as the window's line names it; -1 for a
// command no line names.
constexpr int WindowOpenedBy(Command command)
{
    for (const WindowRecord& window : AllWindowRecords)
        if (window.command == command)
            return window.number;
    return -1;
}

// What the close box of `window` does, as its line says.
constexpr CloseAction CloseActionOf(int window)
{
    for (const WindowRecord& record : AllWindowRecords)
        if (record.number == window)
            return record.closes;
    return CloseAction::ToInfoCenter;
}

// Windows whose blocks overlap, as their lines say (`.sharesBlocksWith`,
// the reason above the line): each pair {the window named, the window whose
// line names it}.
namespace windowrecords {
constexpr std::size_t SharingPairCount()
{
    std::size_t count = 0;
    for (const WindowRecord& window : AllWindowRecords)
        for (const OtherWindow& other : window.sharesBlocksWith)
            count += other.number >= 0 ? 1 : 0;
    return count;
}
} // namespace windowrecords

inline constexpr auto WindowsSharingControlNumbers = [] {
    std::array<std::pair<int, int>, windowrecords::SharingPairCount()> pairs{};
    std::size_t at = 0;
    for (const WindowRecord& window : AllWindowRecords)
        for (const OtherWindow& other : window.sharesBlocksWith)
            if (other.number >= 0)
                pairs[at++] = {other.number, window.number};
    return pairs;
}();

} // namespace vendrana
