#pragma once
// The record of a menu command (its fields by name); the records themselves
// stand in the parts of app/base/commands/ and are joined in
// app/shell/commands.h. A file that reads a record without naming every
// command includes this header only.
#include "app/base/commands/command.h"
#include "app/base/document_kinds.h"
#include "app/shell/handler_groups.h"
#include "app/shell/user_rights.h"

#include <optional>

namespace vendrana {

// One menu command. Texts are UTF-8 literals.
struct CommandRecord {
    Command command;
    const char* name;
    int key = 0;                  // keyboard alias on the InfoCenter (a Cmd…Key), 0 when none
    const char* caption = "";     // menu caption before the tab
    bool kindLabel = false;       // caption: the user's label of `kind` (DocLabels.DocLabel)
    const char* shortcut = "";    // key label after the tab ("F1"), may be empty
    UserRight right = UserRight::None; // right of the menu title or item; also guards the key
    bool closesFirst = false;     // CloseChildWindow before the action
    std::optional<DocumentKind> kind; // set as OpenDocument.CurrentDocBase before the action
    bool opensEmptyDocument = false;  // sets OpenDocument.EditExistingDoc := 0 first
    bool touchBase = false;       // the kind's touch base instead of its code (touch entry)
    int actionOf = 0;             // runs the action of that command instead of its own; 0: its own
    // The handler group that acts on the command: its handler file attaches
    // the command's action (RegisterCommandAction), or, with `byRoutes`, its
    // routes take the command from the window in front (OnCommand). Every
    // menu record names one; a test checks that each has its action.
    HandlerGroup group = HandlerGroup::Count;
    bool byRoutes = false;
};

} // namespace vendrana
