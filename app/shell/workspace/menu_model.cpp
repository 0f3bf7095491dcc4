#include "app/shell/workspace/menu_model.h"

namespace vendrana::workspace {

namespace {
MenuItem Item(Command command, const QString& caption, const QString& shortcut = {},
              UserRight right = UserRight::None)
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

bool Has(const RightFlags& rights, UserRight right)
{
    return right == UserRight::None || rights[static_cast<size_t>(RightIndex(right))];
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

std::optional<UserRight> RightIn(const QVector<MenuItem>& items, UserRight inherited, int command)
{
    for (const MenuItem& item : items) {
        const UserRight own = item.right != UserRight::None ? item.right : inherited;
        if (item.command == command && item.submenu.isEmpty())
            return own;
        if (!item.submenu.isEmpty())
            if (const auto found = RightIn(item.submenu, own, command))
                return found;
    }
    return std::nullopt;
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
        Item(CmdNewQuote, Label(labels, 1), QStringLiteral("F1")),
        Item(CmdNewOrder, Label(labels, 2), QStringLiteral("F2")),
        Item(CmdNewDeliveryNote, Label(labels, 3), QStringLiteral("F3")),
        Item(CmdNewInvoice, Label(labels, 4), QStringLiteral("F4")),
        Item(CmdNewCashSale, Label(labels, 5), QStringLiteral("F5")),
        Item(CmdNewPurchaseOrderFromNew, Label(labels, 6), QStringLiteral("F9"), UserRight::RightPurchasing),
        Item(CmdNewIncomingInvoiceFromNew, Label(labels, 7), {}, UserRight::RightPurchasing),
        Item(CmdNewInquiryFromNew, Label(labels, 8), {}, UserRight::RightPurchasing),
    };
    menu.append({QStringLiteral("Belegverwaltung"), UserRight::None,
                 {newDocs, Separator(), Item(CmdEditDocument, QStringLiteral("Ändern")), Item(CmdDeleteDocument, QStringLiteral("Löschen")),
                  Item(CmdDocumentStatus, QStringLiteral("Status")), Item(CmdPrintDocument, QStringLiteral("Drucken")), Separator(),
                  Item(CmdDocumentJournal, QStringLiteral("Journaldruck"))}});
    menu.append({QStringLiteral("Touch-Funktionen"), UserRight::RightTouchTill,
                 {Item(CmdTouchTill, QStringLiteral("Kassensystem"), QStringLiteral("F10")),
                  Item(CmdCashReports, QStringLiteral("Kassenberichte")), Item(CmdCashManagement, QStringLiteral("Bargeld-Verwaltung")),
                  Separator(), Item(CmdTouchDocumentEntry, QStringLiteral("Belegerfassung"), QStringLiteral("F11")), Separator(),
                  Item(CmdTouchKeyLayout, QStringLiteral("Tastenbelegung"))}});
    menu.append({QStringLiteral("Offene Posten"), UserRight::RightOpenItems,
                 {Item(CmdOpenItems, QStringLiteral("OP-Verwaltung")), Item(CmdOpenItemsList, QStringLiteral("OP-Liste")),
                  Item(CmdDunning, QStringLiteral("Mahnwesen"))}});
    menu.append({QStringLiteral("Stammdaten"), UserRight::RightMasterData,
                 {Item(CmdArticleMaster, QStringLiteral("Artikel"), QStringLiteral("F6")),
                  Item(CmdCustomerMaster, QStringLiteral("Kunden"), QStringLiteral("F7")),
                  Item(CmdSupplierMaster, QStringLiteral("Lieferanten"), QStringLiteral("F8")),
                  Item(CmdProductGroups, QStringLiteral("Warengruppen")), Item(CmdSpecialPriceLists, QStringLiteral("Sonder-Preislisten")),
                  Item(CmdPaymentTerms, QStringLiteral("Zahlungskonditionen")), Item(CmdDeliveryTerms, QStringLiteral("Lieferkonditionen")),
                  Item(CmdCompanyData, QStringLiteral("Firmen-Stammdaten")), Item(CmdFormTexts, QStringLiteral("Formulartexte"))}});
    menu.append({QStringLiteral("Auswertungen"), UserRight::None,
                 {Item(CmdEvaluationOverall, QStringLiteral("Gesamt")), Item(CmdEvaluationCustomers, QStringLiteral("Kunden")),
                  Item(CmdEvaluationArticles, QStringLiteral("Artikel")), Item(CmdEvaluationProductGroups, QStringLiteral("Warengruppen")),
                  Item(CmdEvaluationSuppliers, QStringLiteral("Lieferanten")), Item(CmdEvaluationUsers, QStringLiteral("Benutzer")),
                  Item(CmdEvaluationProjects, QStringLiteral("Projekte")), Item(CmdSerialNumberInquiry, QStringLiteral("Seriennummern"))}});
    menu.append({QStringLiteral("Einkauf"), UserRight::RightPurchasing,
                 {Item(CmdNewPurchaseOrder, QStringLiteral("Bestellung"), QStringLiteral("F9")),
                  Item(CmdGoodsReceipt, QStringLiteral("Wareneingang")), Item(CmdNewIncomingInvoice, QStringLiteral("Eingangsrechnung")),
                  Item(CmdOutstandingOrders, QStringLiteral("Offene Bestellungen")), Item(CmdNewInquiry, QStringLiteral("Anfrage")),
                  Item(CmdOrderProposal, QStringLiteral("Bestellvorschlag"))}});
    menu.append({QStringLiteral("Lager"), UserRight::None,
                 {Item(CmdStockManagement, QStringLiteral("Lagerverwaltung")), Item(CmdStockJournal, QStringLiteral("Lager-Journal")),
                  Item(CmdStocktaking, QStringLiteral("Inventur")), Item(CmdStockValuation, QStringLiteral("Lagerbewertung"))}});
    menu.append({QStringLiteral("Einstellungen"), UserRight::None,
                 {Item(CmdOptions, QStringLiteral("Optionen"), {}, UserRight::RightSettings),
                  Item(CmdUserManagement, QStringLiteral("Benutzerverwaltung"), {}, UserRight::RightUserAdmin)}});
    menu.append({QStringLiteral("Datenbank"), UserRight::None,
                 {Item(CmdDataExport, QStringLiteral("Datenexport")),
                  Item(CmdDataImport, QStringLiteral("Datenimport"), {}, UserRight::RightSettings),
                  Item(CmdBackupDatabase, QStringLiteral("Datenbank sichern")),
                  // The restore replaces every workstation's data: a settings matter.
                  Item(CmdRestoreDatabase, QStringLiteral("Datenbank rücksichern"), {}, UserRight::RightSettings)}});
    menu.append({QStringLiteral("Exit"), UserRight::None, {Item(CmdQuit, QStringLiteral("Programm beenden"))}});
    menu.append({QStringLiteral("?"), UserRight::None, {Item(CmdManual, QStringLiteral("Handbuch")), Item(CmdAbout, QStringLiteral("Info"))}});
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

std::optional<UserRight> MenuRightOfCommand(const QVector<MenuTitle>& menu, int command)
{
    for (const MenuTitle& title : menu)
        if (const auto found = RightIn(title.items, title.right, command))
            return found;
    return std::nullopt;
}

RightFlags RightsFromDigits(const QString& digits)
{
    RightFlags rights{};
    for (int i = 1; i <= 8; ++i)
        rights[static_cast<size_t>(i)] = digits.size() >= i && digits.at(i - 1) == QLatin1Char('1');
    return rights;
}

} // namespace vendrana::workspace
