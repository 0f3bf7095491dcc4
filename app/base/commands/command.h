#pragma once
// The type of a command number. A command arrives as an EventCommand with
// its number: a menu item, a popup-menu item or a keyboard shortcut. A
// shortcut whose number equals a control's number acts as a click on that
// control, so windows also bind keys straight to their control numbers
// (those numbers are the window's, not commands).
//
// The commands are declared in parts by the windows they belong to
// (app/base/commands/*.h, one line each); app/shell/commands.h joins them
// with the menu records for the few files that need every command. A file
// includes the parts whose commands it names, so a change of one command
// number rebuilds the files of that part.
namespace vendrana {

// The enumerators are declared in the parts, one constant each.
enum Command : int {};

// X(name, number, ...): the constant of a part's line.
#define VENDRANA_COMMAND_CONSTANT(name, number, ...) inline constexpr Command name{number};

} // namespace vendrana
