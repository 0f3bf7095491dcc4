#pragma once
// The windows of the open items and dunning windows: one line each, X(name,
// number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_OPENITEMS(X)                                                                                  \
    X(OpenItemsWindowNo, 63, .blocks = {{3600, 3699}}, .command = CmdOpenItems)                                        \
    X(DunningListWindowNo, 65, .blocks = {{3500, 3599}}, .command = CmdDunning)                                        \
    X(OpenItemsPrintWindowNo, 76, .blocks = {{420, 429}}, .command = CmdOpenItemsList,                                 \
      .closes = CloseAction::Cancel)                                                                                   \
    X(DunningLevelWindowNo, 78, .blocks = {{1710, 1719}})

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_OPENITEMS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
