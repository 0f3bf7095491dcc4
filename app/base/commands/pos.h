#pragma once
// The command numbers of the till, the touch entry and the cash reports ("Touch-Funktionen").
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_POS(X)                                               \
    X(CmdDeleteKeyAssignment, 212)                                                 \
    X(CmdTouchClear, 40210)                                                        \
    X(CmdTouchBackspace, 40211)                                                    \
    X(CmdTouchDigitFirst, 40400)    /* 40400..40409: the digit keys 0..9 */        \
    X(CmdTouchPadDigitFirst, 40410) /* 40410..40419: the number-pad digits 0..9 */ \
    X(CmdTouchEnter, 40999)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_POS(X)                                                               \
    X(CmdTouchTill, 4582, .key = CmdTouchTillKey, .caption = "Kassensystem", .shortcut = "F10",     \
      .right = UserRight::RightTouchTill, .closesFirst = true, .group = HandlerGroup::TouchWindows) \
    X(CmdCashReports, 4584, .caption = "Kassenberichte", .right = UserRight::RightTouchTill,        \
      .closesFirst = true, .group = HandlerGroup::CashReports)                                      \
    X(CmdCashManagement, 4585, .caption = "Bargeld-Verwaltung", .right = UserRight::RightTouchTill, \
      .closesFirst = true, .group = HandlerGroup::CashReports)                                      \
    X(CmdTouchDocumentEntry, 4586, .key = CmdTouchDocumentEntryKey, .caption = "Belegerfassung",    \
      .shortcut = "F11", .right = UserRight::RightTouchTill, .kind = DocumentKind::CashSale,        \
      .touchBase = true, .group = HandlerGroup::TouchWindows)                                       \
    X(CmdTouchKeyLayout, 4583, .caption = "Tastenbelegung", .right = UserRight::RightTouchTill,     \
      .closesFirst = true, .group = HandlerGroup::TouchWindows)

VENDRANA_KEY_COMMANDS_POS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_POS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
