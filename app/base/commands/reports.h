#pragma once
// The command numbers of the evaluations ("Auswertungen") and the list popup menu.
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_REPORTS(X) \
    X(CmdPrintList, 4591)                \
    X(CmdExportList, 4592)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_REPORTS(X)                                               \
    X(CmdEvaluationOverall, 4544, .caption = "Gesamt", .closesFirst = true,             \
      .group = HandlerGroup::OverallAndSerialNumbers)                                   \
    X(CmdEvaluationCustomers, 4540, .caption = "Kunden", .closesFirst = true,           \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdEvaluationArticles, 4541, .caption = "Artikel", .closesFirst = true,           \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdEvaluationProductGroups, 4542, .caption = "Warengruppen", .closesFirst = true, \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdEvaluationSuppliers, 4543, .caption = "Lieferanten", .closesFirst = true,      \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdEvaluationUsers, 4546, .caption = "Benutzer", .closesFirst = true,             \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdEvaluationProjects, 4547, .caption = "Projekte", .closesFirst = true,          \
      .group = HandlerGroup::Evaluations)                                               \
    X(CmdSerialNumberInquiry, 4548, .caption = "Seriennummern", .closesFirst = true,    \
      .group = HandlerGroup::OverallAndSerialNumbers)

VENDRANA_KEY_COMMANDS_REPORTS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_REPORTS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
