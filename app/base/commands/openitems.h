#pragma once
// The command numbers of the open items ("Offene Posten").
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

#define VENDRANA_KEY_COMMANDS_OPENITEMS(X)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_OPENITEMS(X)                                                              \
    X(CmdOpenItems, 4517, .caption = "OP-Verwaltung", .right = UserRight::RightOpenItems,                \
      .closesFirst = true, .group = HandlerGroup::OpenItems)                                             \
    X(CmdOpenItemsList, 4581, .caption = "OP-Liste", .right = UserRight::RightOpenItems,                 \
      .group = HandlerGroup::OpenItems)                                                                  \
    X(CmdDunning, 4580, .caption = "Mahnwesen", .right = UserRight::RightOpenItems, .closesFirst = true, \
      .group = HandlerGroup::OpenItems)

VENDRANA_KEY_COMMANDS_OPENITEMS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_OPENITEMS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
