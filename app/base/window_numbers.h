#pragma once
// Every window of the main program: the parts in app/base/windows/ declare
// them, one line each (X(name, number, fields of WindowRecord by name)), by
// the windows they belong to. This registry joins them and makes from those
// lines what the few files that need every window use: the list of numbers,
// the control blocks, the window each menu command opens and the close
// actions (the control blocks' file, the uniqueness, next-free, block and
// close-action tests). A window's file includes its part only, which gives it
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

// Windows whose blocks overlap, each pair with the reason: as a rule the
// program never shows them at the same time (each content window closes the
// one before it; a progress window belongs to the one run that shows it).
inline constexpr std::array<std::pair<int, int>, 14> WindowsSharingControlNumbers{{
    {OptionsWindowNo, CashReportWindowNo},               // content windows
    // The start-up windows close before the main window opens another.
    {LoginWindowNo, UserManagementWindowNo},
    {SplashWindowNo, OutstandingOrdersPrintWindowNo},
    // Not so: a sales-list dialog opens over its evaluation window; its
    // controls (base + 61 to 63, 70 to 73, 78 and 79) are numbers of that
    // window's block that the window does not use.
    {ArticleSalesListWindowNo, ArticleEvaluationWindowNo},
    {ProductGroupSalesListWindowNo, ProductGroupEvaluationWindowNo},
    {UserSalesListWindowNo, UserEvaluationWindowNo},
    {CustomerSalesListWindowNo, CustomerEvaluationWindowNo},
    {SupplierSalesListWindowNo, SupplierEvaluationWindowNo},
    {ImportProgressWindowNo, CountListProgressWindowNo}, // progress of one run each
    {ImportProgressWindowNo, StocktakingBookingProgressWindowNo},
    {CountListProgressWindowNo, StocktakingBookingProgressWindowNo},
    {ExportProgressWindowNo, KeyLayerProgressWindowNo},
    {CashManagementWindowNo, ChangeWindowNo}, // the change dialog belongs to the till
    // Not so: the entry window opens over the till, and both take the pad and
    // the article keys at the same numbers; their handlers address the window
    // in front.
    {TouchTillWindowNo, TouchDocumentEntryWindowNo},
}};

} // namespace vendrana
