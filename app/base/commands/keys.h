#pragma once
// The command numbers of the keys every window knows (handled by the loop or by the window
// in front).
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_KEYS(X)                                         \
    /* End: the end of the program on the InfoCenter (the key of CmdQuit); */ \
    /* every window binds it.                                              */ \
    X(CmdQuitKey, 120)                                                        \
    X(CmdReturnInfoCenter, 130)                                               \
    X(CmdNextField, 225)                                                      \
    X(CmdNextControlByReturn, 200)                                            \
    X(CmdNextControlByPageDown, 201)                                          \
    X(CmdCloseWindowKey, 205)                                                 \
    X(CmdDeleteRow, 210)                                                      \
    X(CmdShiftDelete, 211)                                                    \
    X(CmdCalculationKey, 222)                                                 \
    X(CmdArticleSearchKey, 223)                                               \
    X(CmdPartnerSearchKey, 224)

#define VENDRANA_MENU_COMMANDS_KEYS(X)

VENDRANA_KEY_COMMANDS_KEYS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_KEYS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
