/*
 * Serves the menu command records from the shared command list as the command table and finds
 * entries by command number or keyboard alias. It also keeps one process-wide map from command
 * number to attached action. Lookups of actions go through ActionCommandOf, so a record whose
 * actionOf names another command shares that command's action.
 */
#include "app/loop/command_table.h"
#include "app/shell/commands.h"

#include <map>

namespace vendrana::loop {

std::span<const CommandEntry> CommandTable()
{
    return MenuCommandRecords;
}

const CommandEntry* FindCommand(int command)
{
    return FindCommandRecord(command);
}

const CommandEntry* FindCommandByKey(int key)
{
    // Key 0 means no alias, so it never matches records that lack one.
    if (key == 0)
        return nullptr;
    for (const CommandEntry& entry : CommandTable())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

int ActionCommandOf(int command)
{
    const CommandEntry* entry = FindCommand(command);
    // An actionOf of 0 means the command runs its own action.
    return entry != nullptr && entry->actionOf != 0 ? entry->actionOf : command;
}

Command NewDocumentCommand(DocumentKind kind)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.opensEmptyDocument && entry.kind == kind && ActionCommandOf(entry.command) == entry.command)
            return entry.command;
    return CmdNewInvoice; // every kind has one; not reached
}

namespace {
std::map<int, CommandAction>& Actions()
{
    // Created on first use, which avoids any static initialisation order between files.
    static std::map<int, CommandAction> actions;
    return actions;
}
} // namespace

void RegisterCommandAction(int command, CommandAction action)
{
    if (action)
        Actions()[command] = std::move(action);
    else
        Actions().erase(command);
}

bool HasCommandAction(int command)
{
    // Checked under the action command, so an aliased command counts as having its target's
    // action.
    return Actions().count(ActionCommandOf(command)) != 0;
}

void ClearCommandActions()
{
    Actions().clear();
}

const CommandAction* CommandActionOf(int command)
{
    auto it = Actions().find(ActionCommandOf(command));
    return it == Actions().end() ? nullptr : &it->second;
}

} // namespace vendrana::loop
