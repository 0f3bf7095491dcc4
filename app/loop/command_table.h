#pragma once
// The command table as data: every menu command and keyboard alias with the
// right that guards it, whether the open content window is closed first, and
// the document kind it sets. Actions are attached by the modules that own the
// windows (RegisterCommandAction); a command without an action is shown
// disabled in the menu and does nothing.
#include "app/base/document_kinds.h"
#include "app/shell/commands.h"
#include "app/shell/user_rights.h"

#include <functional>
#include <optional>
#include <vector>

namespace vendrana::loop {

struct CommandEntry {
    Command command;
    const char* name;
    int key;          // keyboard alias on the InfoCenter (101..111, 120), 0 when none
    UserRight right;  // right of the menu title or item
    bool closesFirst; // CloseChildWindow before the action
    std::optional<DocumentKind> kind; // set as OpenDocument.CurrentDocBase before the action
    bool opensEmptyDocument; // sets OpenDocument.EditExistingDoc := 0 first
    bool touchBase = false;  // the kind's touch base instead of its code (touch entry)
};

const std::vector<CommandEntry>& CommandTable();
const CommandEntry* FindCommand(int command);
// The command whose keyboard alias is `key` (101..111 F1..F11, 120 End).
const CommandEntry* FindCommandByKey(int key);
// The "Neu" command that opens an empty document of `kind` (the purchase
// kinds open through "Einkauf").
Command NewDocumentCommand(DocumentKind kind);

// The command whose action runs for `command`: the purchase kinds under
// "Neu" (4514, 4515, 4516) run the actions of "Einkauf" (4550, 4555, 4556);
// every other command its own.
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
