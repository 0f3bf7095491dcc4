#pragma once
// The main menu as data: titles and items in their order, with the right
// that each title or item needs. The main window turns it into a menu bar.
#include "app/shell/user_rights.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace vendrana::workspace {

// Rights are numbered 1..8 as the user record keeps them; 0 means none.
using RightFlags = std::array<bool, 9>; // index 1..8 used

struct MenuItem {
    int command = 0;     // a Command; 0: separator
    QString caption;     // text before the tab
    QString shortcut;    // label after the tab ("F1"), may be empty
    UserRight right = UserRight::None;
    QVector<MenuItem> submenu; // a submenu when not empty ("Neu")
    bool isSeparator() const { return command == 0 && submenu.isEmpty(); }
};

struct MenuTitle {
    QString caption;
    UserRight right = UserRight::None;
    QVector<MenuItem> items;
};

// The full menu with the document labels of the user (index 1..8 as in
// `DocLabels.DocLabel`: Angebot, Auftrag, Lieferschein, Rechnung, Barverkauf,
// Bestellung, Eingangsrechnung, Anfrage). Labels missing from the list are
// shown empty.
QVector<MenuTitle> FullMenu(const QStringList& docLabels);

// The item of `command` when its caption is the user's label of its kind
// (the kinds under "Neu"), with the label from `docLabels` as in FullMenu;
// std::nullopt for every other command.
std::optional<MenuItem> KindLabelItem(int command, const QStringList& docLabels);

// The menu the user sees: titles and items whose right the user lacks are
// left out (their separators stay where they are).
QVector<MenuTitle> MenuForRights(const QVector<MenuTitle>& menu, const RightFlags& rights);

// The right a command's menu title or item needs (UserRight::None when
// none); std::nullopt when the command is not in the menu.
std::optional<UserRight> MenuRightOfCommand(const QVector<MenuTitle>& menu, int command);

// Parses the digits of `Benutzer.Berechtigungen` ("10110001"): flag i is set
// when digit i is 1.
RightFlags RightsFromDigits(const QString& digits);

} // namespace vendrana::workspace
