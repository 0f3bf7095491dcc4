#pragma once
// The command numbers of the master data ("Stammdaten").
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

#define VENDRANA_KEY_COMMANDS_MASTERDATA(X)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_MASTERDATA(X)                                                            \
    X(CmdArticleMaster, 4526, .key = CmdArticleMasterKey, .caption = "Artikel", .shortcut = "F6",       \
      .right = UserRight::RightMasterData, .closesFirst = true, .group = HandlerGroup::ArticleWindow)   \
    X(CmdCustomerMaster, 4527, .key = CmdCustomerMasterKey, .caption = "Kunden", .shortcut = "F7",      \
      .right = UserRight::RightMasterData, .closesFirst = true,                                         \
      .group = HandlerGroup::PartnersAndCompany)                                                        \
    X(CmdSupplierMaster, 4528, .key = CmdSupplierMasterKey, .caption = "Lieferanten", .shortcut = "F8", \
      .right = UserRight::RightMasterData, .closesFirst = true,                                         \
      .group = HandlerGroup::PartnersAndCompany)                                                        \
    X(CmdProductGroups, 4529, .caption = "Warengruppen", .right = UserRight::RightMasterData,           \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdSpecialPriceLists, 4530, .caption = "Sonder-Preislisten", .right = UserRight::RightMasterData, \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdPaymentTerms, 4531, .caption = "Zahlungskonditionen", .right = UserRight::RightMasterData,     \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdDeliveryTerms, 4532, .caption = "Lieferkonditionen", .right = UserRight::RightMasterData,      \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdCompanyData, 4533, .caption = "Firmen-Stammdaten", .right = UserRight::RightMasterData,        \
      .closesFirst = true, .group = HandlerGroup::PartnersAndCompany)

VENDRANA_KEY_COMMANDS_MASTERDATA(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_MASTERDATA(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
