#pragma once
// The command table as data: every menu command and keyboard alias with the
// right that guards it, whether the open content window is closed first, and
// the document kind it sets. Actions are attached by the modules that own the
// windows (RegisterCommandAction); a command without an action is shown
// disabled in the menu and does nothing.
#include <QString>
#include <functional>
#include <vector>

namespace vendrana::loop {

inline constexpr int kNoKind = -1;

struct CommandEntry {
    int command;
    const char* name;
    int key;          // keyboard alias on the InfoCenter (101..111, 120), 0 when none
    int right;        // right of the menu title or item, 0 when none
    bool closesFirst; // CloseChildWindow before the action
    int kind;         // value for OpenDocument.CurrentDocBase, kNoKind when none
    bool opensEmptyDocument; // sets OpenDocument.EditExistingDoc := 0 first
};

const std::vector<CommandEntry>& CommandTable();
const CommandEntry* FindCommand(int command);
// The command whose keyboard alias is `key` (101..111 F1..F11, 120 End).
const CommandEntry* FindCommandByKey(int key);

// Key and command numbers handled in the command block besides the table.
enum LoopCommand {
    CmdReturnInfoCenter = 130,
    CmdNextField = 150,
    CmdNextControlByReturn = 200,
    CmdNextControlByPageDown = 201,
    CmdCloseWindowKey = 205,
    CmdDeleteKey = 210,
    CmdCalculationKey = 222,
    CmdArticleSearchKey = 223,
    CmdPartnerSearchKey = 224,
    CmdQuit = 4599,
};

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

} // namespace vendrana::loop
