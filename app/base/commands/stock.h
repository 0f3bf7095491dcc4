#pragma once
// The command numbers of the stock and the goods receipt ("Lager", part of "Einkauf").
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_STOCK(X) \
    X(CmdStoreCountedQuantity, 213)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_STOCK(X)                                                                  \
    X(CmdGoodsReceipt, 4553, .caption = "Wareneingang", .right = UserRight::RightPurchasing,             \
      .closesFirst = true, .kind = DocumentKind::PurchaseOrder, .group = HandlerGroup::GoodsReceipt)     \
    X(CmdOutstandingOrders, 4554, .caption = "Offene Bestellungen", .right = UserRight::RightPurchasing, \
      .group = HandlerGroup::GoodsReceipt)                                                               \
    X(CmdOrderProposal, 4557, .caption = "Bestellvorschlag", .right = UserRight::RightPurchasing,        \
      .group = HandlerGroup::ListPrintDialogs)                                                           \
    X(CmdStockManagement, 4570, .caption = "Lagerverwaltung", .closesFirst = true,                       \
      .group = HandlerGroup::Stock)                                                                      \
    X(CmdStockJournal, 4571, .caption = "Lager-Journal", .group = HandlerGroup::Stock)                   \
    X(CmdStocktaking, 4572, .caption = "Inventur", .group = HandlerGroup::Stock)                         \
    /* The valuation is at purchase prices. */                                                           \
    X(CmdStockValuation, 4573, .caption = "Lagerbewertung", .right = UserRight::RightPurchasePrices,     \
      .group = HandlerGroup::ListPrintDialogs)

VENDRANA_KEY_COMMANDS_STOCK(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_STOCK(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
