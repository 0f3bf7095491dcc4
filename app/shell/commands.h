#pragma once
// Every command number of the main program, joined from the parts in
// app/base/commands/ (one line each, by the windows they belong to), with
// the records of the menu commands.
//
// Menu commands carry one record each: the command table of the loop
// (app/loop/command_table.h) and the main menu
// (app/shell/workspace/menu_model.cpp) are both built from it. The menu model
// only places the commands under their titles; caption, shortcut label and
// right come from here. The uniqueness test in tests/loop checks that no
// number and no name is given twice and that the menu agrees with the table.
// Only the few files that need every command include this registry (the
// command table, the menu, the tests of the numbers); a window's files
// include the parts they name.
#include "app/base/commands/bands.h"
#include "app/base/commands/documents.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/openitems.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/shell.h"
#include "app/base/commands/stock.h"
#include "app/shell/command_record.h"

#include <array>
#include <string_view>
#include <utility>

namespace vendrana {

// Commands without a menu record, part by part: X(name, number).
#define VENDRANA_KEY_COMMANDS(X)                                                                       \
    VENDRANA_KEY_COMMANDS_SHELL(X) VENDRANA_KEY_COMMANDS_KEYS(X) VENDRANA_KEY_COMMANDS_SETTINGS(X)     \
    VENDRANA_KEY_COMMANDS_MASTERDATA(X) VENDRANA_KEY_COMMANDS_STOCK(X)                                 \
    VENDRANA_KEY_COMMANDS_DOCUMENTS(X) VENDRANA_KEY_COMMANDS_OPENITEMS(X) VENDRANA_KEY_COMMANDS_POS(X) \
    VENDRANA_KEY_COMMANDS_REPORTS(X)

// The menu commands, part by part: X(name, number, fields of CommandRecord
// by name). Where an item goes in the menu is said in menu_model.cpp.
#define VENDRANA_MENU_COMMANDS(X)                                                                         \
    VENDRANA_MENU_COMMANDS_DOCUMENTS(X) VENDRANA_MENU_COMMANDS_POS(X) VENDRANA_MENU_COMMANDS_OPENITEMS(X) \
    VENDRANA_MENU_COMMANDS_MASTERDATA(X) VENDRANA_MENU_COMMANDS_SETTINGS(X)                               \
    VENDRANA_MENU_COMMANDS_REPORTS(X) VENDRANA_MENU_COMMANDS_STOCK(X) VENDRANA_MENU_COMMANDS_SHELL(X)     \
    VENDRANA_MENU_COMMANDS_KEYS(X)

#define VENDRANA_COMMAND_RECORD(id, number, ...) CommandRecord{.command = id, .name = #id, __VA_ARGS__},
inline constexpr auto MenuCommandRecords = std::to_array({VENDRANA_MENU_COMMANDS(VENDRANA_COMMAND_RECORD)});
#undef VENDRANA_COMMAND_RECORD

// The record of a menu command; nullptr for every other number.
constexpr const CommandRecord* FindCommandRecord(int command)
{
    for (const CommandRecord& record : MenuCommandRecords)
        if (record.command == command)
            return &record;
    return nullptr;
}

// Name and number of every command, keys and menu commands alike.
#define VENDRANA_COMMAND_LIST_ENTRY(id, number, ...) std::pair<std::string_view, int>{#id, number},
inline constexpr auto AllCommandNumbers = std::to_array(
    {VENDRANA_KEY_COMMANDS(VENDRANA_COMMAND_LIST_ENTRY) VENDRANA_MENU_COMMANDS(VENDRANA_COMMAND_LIST_ENTRY)});
#undef VENDRANA_COMMAND_LIST_ENTRY

} // namespace vendrana
