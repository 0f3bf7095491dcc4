#pragma once
// The command numbers of the settings, the database and the about box.
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

#define VENDRANA_KEY_COMMANDS_SETTINGS(X)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_SETTINGS(X)                                                             \
    X(CmdFormTexts, 4535, .caption = "Formulartexte", .right = UserRight::RightMasterData,             \
      .closesFirst = true, .group = HandlerGroup::SettingsWindows)                                     \
    X(CmdOptions, 4560, .caption = "Optionen", .right = UserRight::RightSettings, .closesFirst = true, \
      .group = HandlerGroup::SettingsWindows)                                                          \
    X(CmdUserManagement, 4561, .caption = "Benutzerverwaltung", .right = UserRight::RightUserAdmin,    \
      .closesFirst = true, .group = HandlerGroup::SettingsWindows)                                     \
    /* "Datenbank": the restore replaces every workstation's data, a settings matter; */               \
    /* the backup holds all of it, and needs the same right.                        */                 \
    X(CmdDataExport, 4545, .caption = "Datenexport", .closesFirst = true,                              \
      .group = HandlerGroup::AboutExportImport)                                                        \
    X(CmdDataImport, 4534, .caption = "Datenimport", .right = UserRight::RightSettings,                \
      .closesFirst = true, .group = HandlerGroup::AboutExportImport)                                   \
    X(CmdBackupDatabase, 4598, .caption = "Datenbank sichern", .right = kWholeDatabaseRight,           \
      .group = HandlerGroup::NotesAndInfoCenter)                                                       \
    X(CmdRestoreDatabase, 4597, .caption = "Datenbank rücksichern", .right = kWholeDatabaseRight,      \
      .group = HandlerGroup::AboutExportImport)                                                        \
    X(CmdAbout, 4563, .caption = "Info", .closesFirst = true, .group = HandlerGroup::AboutExportImport)

VENDRANA_KEY_COMMANDS_SETTINGS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_SETTINGS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
