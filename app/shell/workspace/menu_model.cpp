#include "app/shell/workspace/menu_model.h"

namespace vendrana::workspace {

namespace {
MenuItem Item(int command, const QString& caption, const QString& shortcut = {}, int right = 0)
{
    MenuItem item;
    item.command = command;
    item.caption = caption;
    item.shortcut = shortcut;
    item.right = right;
    return item;
}

MenuItem Separator()
{
    return MenuItem{};
}

QString Label(const QStringList& labels, int index)
{
    return index >= 1 && index <= labels.size() ? labels.at(index - 1) : QString();
}

bool Has(const RightFlags& rights, int right)
{
    return right <= 0 || (right < static_cast<int>(rights.size()) && rights[static_cast<size_t>(right)]);
}

QVector<MenuItem> Filter(const QVector<MenuItem>& items, const RightFlags& rights)
{
    QVector<MenuItem> out;
    for (const MenuItem& item : items) {
        if (!Has(rights, item.right))
            continue;
        MenuItem copy = item;
        if (!item.submenu.isEmpty())
            copy.submenu = Filter(item.submenu, rights);
        out.append(copy);
    }
    return out;
}

int RightIn(const QVector<MenuItem>& items, int inherited, int command)
{
    for (const MenuItem& item : items) {
        const int own = item.right > 0 ? item.right : inherited;
        if (item.command == command && item.submenu.isEmpty())
            return own;
        if (!item.submenu.isEmpty()) {
            const int found = RightIn(item.submenu, own, command);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}
} // namespace

QVector<MenuTitle> FullMenu(const QStringList& labels)
{
    QVector<MenuTitle> menu;

    // The purchase kinds under "Neu" need the purchasing right, as they do
    // under "Einkauf".
    MenuItem newDocs;
    newDocs.caption = QStringLiteral("Neu");
    newDocs.submenu = {
        Item(4501, Label(labels, 1), QStringLiteral("F1")),
        Item(4505, Label(labels, 2), QStringLiteral("F2")),
        Item(4509, Label(labels, 3), QStringLiteral("F3")),
        Item(4513, Label(labels, 4), QStringLiteral("F4")),
        Item(4518, Label(labels, 5), QStringLiteral("F5")),
        Item(4514, Label(labels, 6), QStringLiteral("F9"), 2),
        Item(4515, Label(labels, 7), {}, 2),
        Item(4516, Label(labels, 8), {}, 2),
    };
    menu.append({QStringLiteral("Belegverwaltung"), 0,
                 {newDocs, Separator(), Item(4502, QStringLiteral("Ändern")), Item(4503, QStringLiteral("Löschen")),
                  Item(4504, QStringLiteral("Status")), Item(4507, QStringLiteral("Drucken")), Separator(),
                  Item(4506, QStringLiteral("Journaldruck"))}});
    menu.append({QStringLiteral("Touch-Funktionen"), 8,
                 {Item(4582, QStringLiteral("Kassensystem"), QStringLiteral("F10")),
                  Item(4584, QStringLiteral("Kassenberichte")), Item(4585, QStringLiteral("Bargeld-Verwaltung")),
                  Separator(), Item(4586, QStringLiteral("Belegerfassung"), QStringLiteral("F11")), Separator(),
                  Item(4583, QStringLiteral("Tastenbelegung"))}});
    menu.append({QStringLiteral("Offene Posten"), 4,
                 {Item(4517, QStringLiteral("OP-Verwaltung")), Item(4581, QStringLiteral("OP-Liste")),
                  Item(4580, QStringLiteral("Mahnwesen"))}});
    menu.append({QStringLiteral("Stammdaten"), 5,
                 {Item(4526, QStringLiteral("Artikel"), QStringLiteral("F6")),
                  Item(4527, QStringLiteral("Kunden"), QStringLiteral("F7")),
                  Item(4528, QStringLiteral("Lieferanten"), QStringLiteral("F8")),
                  Item(4529, QStringLiteral("Warengruppen")), Item(4530, QStringLiteral("Sonder-Preislisten")),
                  Item(4531, QStringLiteral("Zahlungskonditionen")), Item(4532, QStringLiteral("Lieferkonditionen")),
                  Item(4533, QStringLiteral("Firmen-Stammdaten")), Item(4535, QStringLiteral("Formulartexte"))}});
    menu.append({QStringLiteral("Auswertungen"), 0,
                 {Item(4544, QStringLiteral("Gesamt")), Item(4540, QStringLiteral("Kunden")),
                  Item(4541, QStringLiteral("Artikel")), Item(4542, QStringLiteral("Warengruppen")),
                  Item(4543, QStringLiteral("Lieferanten")), Item(4546, QStringLiteral("Benutzer")),
                  Item(4547, QStringLiteral("Projekte")), Item(4548, QStringLiteral("Seriennummern"))}});
    menu.append({QStringLiteral("Einkauf"), 2,
                 {Item(4550, QStringLiteral("Bestellung"), QStringLiteral("F9")),
                  Item(4553, QStringLiteral("Wareneingang")), Item(4555, QStringLiteral("Eingangsrechnung")),
                  Item(4554, QStringLiteral("Offene Bestellungen")), Item(4556, QStringLiteral("Anfrage")),
                  Item(4557, QStringLiteral("Bestellvorschlag"))}});
    menu.append({QStringLiteral("Lager"), 0,
                 {Item(4570, QStringLiteral("Lagerverwaltung")), Item(4571, QStringLiteral("Lager-Journal")),
                  Item(4572, QStringLiteral("Inventur")), Item(4573, QStringLiteral("Lagerbewertung"))}});
    menu.append({QStringLiteral("Einstellungen"), 0,
                 {Item(4560, QStringLiteral("Optionen"), {}, 6),
                  Item(4561, QStringLiteral("Benutzerverwaltung"), {}, 7)}});
    menu.append({QStringLiteral("Datenbank"), 0,
                 {Item(4545, QStringLiteral("Datenexport")), Item(4534, QStringLiteral("Datenimport")),
                  Item(4598, QStringLiteral("Datenbank sichern")), Item(4597, QStringLiteral("Datenbank rücksichern"))}});
    menu.append({QStringLiteral("Exit"), 0, {Item(4599, QStringLiteral("Programm beenden"))}});
    menu.append({QStringLiteral("?"), 0, {Item(4562, QStringLiteral("Handbuch")), Item(4563, QStringLiteral("Info"))}});
    return menu;
}

QVector<MenuTitle> MenuForRights(const QVector<MenuTitle>& menu, const RightFlags& rights)
{
    QVector<MenuTitle> out;
    for (const MenuTitle& title : menu) {
        if (!Has(rights, title.right))
            continue;
        MenuTitle copy = title;
        copy.items = Filter(title.items, rights);
        out.append(copy);
    }
    return out;
}

int MenuRightOfCommand(const QVector<MenuTitle>& menu, int command)
{
    for (const MenuTitle& title : menu) {
        const int found = RightIn(title.items, title.right, command);
        if (found >= 0)
            return found;
    }
    return -1;
}

RightFlags RightsFromDigits(const QString& digits)
{
    RightFlags rights{};
    for (int i = 1; i <= 8; ++i)
        rights[static_cast<size_t>(i)] = digits.size() >= i && digits.at(i - 1) == QLatin1Char('1');
    return rights;
}

} // namespace vendrana::workspace
