#pragma once
// Menus (numbered) and per-window keyboard shortcuts.
//
// A menu bar is built in order: CreateMenuBar, then MenuTitle / MenuItem /
// MenuSeparator / OpenSubMenu ... CloseSubMenu. A tab character in an item's
// text separates the key label shown at the right ("Artikel\tF6"); the label
// binds no key (bind keys with AddKeyboardShortcut). Choosing an item queues
// EventCommand with the item's command number and the window of the menu.
#include "platform/ui/ui_types.h"

#include <QList>
#include <QString>
#include <Qt>

class QKeyEvent;

namespace platform::ui {

// Menu bar `menu` on window `window` (replaces a menu of that number).
bool CreateMenuBar(int menu, int window);
// Popup menu `menu`; fill it with MenuItem / MenuSeparator / OpenSubMenu.
bool CreatePopupMenu(int menu);
// Makes `menu` the menu that MenuTitle / MenuItem ... add to (CreateMenuBar
// and CreatePopupMenu do this already).
bool UseMenu(int menu);
void FreeMenu(int menu);
bool MenuExists(int menu);

void MenuTitle(const QString& text);        // new title of the menu bar
void MenuItem(int command, const QString& text);
void MenuSeparator();
void OpenSubMenu(const QString& text);
void CloseSubMenu();

// Shows popup menu `menu` at the mouse cursor (or at the given screen
// position) and returns at once; choosing an item queues EventCommand.
void ShowContextMenu(int menu, int window = -1);
void ShowContextMenuAt(int menu, int screenX, int screenY, int window = -1);

void DisableMenuItem(int menu, int command, bool disabled);
bool MenuItemDisabled(int menu, int command);
void SetMenuItemText(int menu, int command, const QString& text);
QString MenuItemText(int menu, int command); // with the "\t" key label
bool MenuHasItem(int menu, int command);
QList<int> MenuCommands(int menu);           // in menu order, submenus included
int MenuTitleCount(int menu);
QString MenuTitleText(int menu, int index);
void SetMenuTitleText(int menu, int index, const QString& text);
void DisableMenuTitle(int menu, int index, bool disabled);
QList<int> MenuNumbers();        // every existing menu, ascending
int MenuBarOfWindow(int window); // number of the window's menu bar, -1 none
// Triggers item `command` as if the user chose it (queues EventCommand);
// false when no enabled item has that number.
bool TriggerMenuItem(int menu, int command);

// ---------------------------------------------------------------------------
// Keyboard shortcuts: key = Windows virtual-key code + KeyShift / KeyCtrl /
// KeyAlt. A bound key queues EventCommand(command) and never reaches the
// focused control. The table of the window in front is consulted first, then
// the tables of the windows it is embedded in. Keypad Enter counts as Return.
void AddKeyboardShortcut(int window, int key, int command);
inline void BindShortcutKey(int window, int key, int command) { AddKeyboardShortcut(window, key, command); }
void RemoveKeyboardShortcut(int window, int key);
void RemoveAllKeyboardShortcuts(int window);
int KeyboardShortcutCommand(int window, int key); // -1 when not bound

// The key number of a key event (0 when it has none) and the Qt key with
// modifiers for a key number (0 when none): the one mapping of the layer.
int VirtualKeyOfKeyEvent(const QKeyEvent* event);
int QtKeyOfVirtualKey(int key, Qt::KeyboardModifiers* modifiers);

} // namespace platform::ui
