#pragma once
// The command table: every menu command with its keyboard alias, the right
// that guards it, whether the open content window is closed first, and the
// document kind it sets. The records are declared once, in the parts of
// app/base/commands/ joined in app/shell/commands.h; the main menu is built from
// the same records. Actions are attached by the modules that own the windows
// (RegisterCommandAction); a command without an action is shown disabled in
// the menu and does nothing.
#include "app/shell/command_record.h"

#include <functional>
#include <span>

namespace vendrana::loop {

using CommandEntry = CommandRecord;

std::span<const CommandEntry> CommandTable();
const CommandEntry* FindCommand(int command);
// The command whose keyboard alias is `key` (101..111 F1..F11, 120 End).
const CommandEntry* FindCommandByKey(int key);
// The "Neu" command that opens an empty document of `kind` (the purchase
// kinds open through "Einkauf").
Command NewDocumentCommand(DocumentKind kind);

// The command whose action runs for `command`: its record's `actionOf` (the
// purchase kinds under "Neu" run the actions of "Einkauf"), else itself.
int ActionCommandOf(int command);

using CommandAction = std::function<void()>;
// Attaches (or with an empty function detaches) the action of a command.
// Menu items whose command has no action are shown disabled.
void RegisterCommandAction(int command, CommandAction action);
bool HasCommandAction(int command);
const CommandAction* CommandActionOf(int command);
// Detaches every action (tests, process reset).
void ClearCommandActions();

} // namespace vendrana::loop
