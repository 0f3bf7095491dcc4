#pragma once
// Every window number of the main program: the parts in app/base/windows/
// declare them, one line each, by the windows they belong to; this registry
// joins them for the few files that need every number (the uniqueness and
// next-free tests, the control blocks). A window's file includes its part
// only, so a change of one number rebuilds the files of that part. Add a
// window to its part before building it.
#include <array>
#include <utility>

#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/stock.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"

namespace vendrana {

// X(name, number): every window, part by part.
#define VENDRANA_WINDOW_NUMBERS(X)                                                                  \
    VENDRANA_WINDOWS_SHELL(X) VENDRANA_WINDOWS_SETTINGS(X) VENDRANA_WINDOWS_MASTERDATA(X)                     \
    VENDRANA_WINDOWS_STOCK(X) VENDRANA_WINDOWS_DOCUMENTS(X) VENDRANA_WINDOWS_OPENITEMS(X)                     \
    VENDRANA_WINDOWS_POS(X) VENDRANA_WINDOWS_REPORTS(X)

// Name and number of every window, in the order of the table above.
#define VENDRANA_WINDOW_LIST_ENTRY(name, number) std::pair<const char*, int>{#name, number},
inline constexpr auto AllWindowNumbers = std::to_array({VENDRANA_WINDOW_NUMBERS(VENDRANA_WINDOW_LIST_ENTRY)});
#undef VENDRANA_WINDOW_LIST_ENTRY

} // namespace vendrana
