#pragma once
// The command numbers of the InfoCenter's keyboard aliases of menu commands, the end of the
// program and the manual.
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_SHELL(X) \
    X(CmdNewQuoteKey, 101)             \
    X(CmdNewOrderKey, 102)             \
    X(CmdNewDeliveryNoteKey, 103)      \
    X(CmdNewInvoiceKey, 104)           \
    X(CmdNewCashSaleKey, 105)          \
    X(CmdArticleMasterKey, 106)        \
    X(CmdCustomerMasterKey, 107)       \
    X(CmdSupplierMasterKey, 108)       \
    X(CmdNewPurchaseOrderKey, 109)     \
    X(CmdTouchTillKey, 110)            \
    X(CmdTouchDocumentEntryKey, 111)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_SHELL(X)                                \
    X(CmdQuit, 4599, .key = CmdQuitKey, .caption = "Programm beenden", \
      .group = HandlerGroup::NotesAndInfoCenter)                       \
    X(CmdManual, 4562, .caption = "Handbuch", .group = HandlerGroup::NotesAndInfoCenter)

VENDRANA_KEY_COMMANDS_SHELL(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_SHELL(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
