/*
 * Describes the main menu as plain data. FullMenu lays out titles, items and separators, and reads
 * each item's caption, key label and right from its command record; the "Neu" items take the
 * user's document labels. MenuForRights drops titles and items whose right the user lacks, also
 * inside submenus. MenuRightOfCommand finds the right a command needs, where an item without its
 * own right takes that of its title or parent. RightsFromDigits builds the same 1-based flags from
 * the stored digit string.
 */
#include "app/shell/commands.h"
#include "app/shell/workspace/menu_model.h"

namespace vendrana::workspace {

namespace {
QString Label(const QStringList& labels, int index)
{
    // 1-based; an index outside the list gives an empty caption, e.g. index 3 with two labels.
    return index >= 1 && index <= labels.size() ? labels.at(index - 1) : QString();
}

// A menu item of a command: caption, key label and right come from the
// command's record (app/shell/commands.h); the kinds under "Neu" show the
// user's label of their kind.
MenuItem Item(Command command, const QStringList& labels = {})
{
    const CommandRecord* record = FindCommandRecord(command);
    MenuItem item;
    item.command = command;
    if (record == nullptr)
        return item; // every menu command has a record; the menu test checks it
    // Items that show a kind label take it by the kind's labelIndex; all others use the record's
    // caption.
    item.caption = record->kindLabel && record->kind ? Label(labels, KindInfo(*record->kind).labelIndex)
                                                     : QString::fromUtf8(record->caption);
    item.shortcut = QString::fromUtf8(record->shortcut);
    item.right = record->right;
    return item;
}

MenuItem Separator()
{
    // Command 0 with no submenu, which isSeparator reports as a separator.
    return MenuItem{};
}

bool Has(const RightFlags& rights, UserRight right)
{
    // UserRight::None always passes; any other right needs its flag at RightIndex.
    return right == UserRight::None || rights[static_cast<size_t>(RightIndex(right))];
}

QVector<MenuItem> Filter(const QVector<MenuItem>& items, const RightFlags& rights)
{
    QVector<MenuItem> out;
    for (const MenuItem& item : items) {
        // Separators have no right, so they always pass. An item with a submenu is kept even when
        // every entry under it is dropped; it then has command 0 and an empty submenu, which
        // isSeparator reports as a separator.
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
        // An item without a right of its own takes its parent's, e.g. an item under a title that
        // needs purchasing reports purchasing.
        const UserRight own = item.right != UserRight::None ? item.right : inherited;
        // Only items without a submenu match; the search is depth-first and the first match wins.
        if (item.command == command && item.submenu.isEmpty())
            return own;
        if (!item.submenu.isEmpty())
            if (const auto found = RightIn(item.submenu, own, command))
                return found;
    }
    return std::nullopt;
}
} // namespace

std::optional<MenuItem> KindLabelItem(int command, const QStringList& docLabels)
{
    const CommandRecord* record = FindCommandRecord(static_cast<Command>(command));
    // Any int is looked up; commands with no record, or not shown by kind label, give
    // std::nullopt.
    if (record == nullptr || !record->kindLabel || !record->kind)
        return std::nullopt;
    return Item(static_cast<Command>(command), docLabels);
}

QVector<MenuTitle> FullMenu(const QStringList& labels)
{
    // Where each command stands: titles (with the right a title needs),
    // items, separators. What an item shows comes from its command's record.
    MenuItem newDocs;
    // "Neu" has command 0 and no right, so it always passes MenuForRights.
    newDocs.caption = QStringLiteral("Neu");
    for (const Command command : {CmdNewQuote, CmdNewOrder, CmdNewDeliveryNote, CmdNewInvoice, CmdNewCashSale,
                                  CmdNewPurchaseOrderFromNew, CmdNewIncomingInvoiceFromNew, CmdNewInquiryFromNew})
        newDocs.submenu.append(Item(command, labels));

    QVector<MenuTitle> menu;
    // A title's right gates the whole title in MenuForRights, and MenuRightOfCommand passes it
    // down to the items below.
    menu.append({QStringLiteral("Belegverwaltung"), UserRight::None,
                 {newDocs, Separator(), Item(CmdEditDocument), Item(CmdDeleteDocument), Item(CmdDocumentStatus),
                  Item(CmdPrintDocument), Separator(), Item(CmdDocumentJournal)}});
    menu.append({QStringLiteral("Touch-Funktionen"), UserRight::RightTouchTill,
                 {Item(CmdTouchTill), Item(CmdCashReports), Item(CmdCashManagement), Separator(),
                  Item(CmdTouchDocumentEntry), Separator(), Item(CmdTouchKeyLayout)}});
    menu.append({QStringLiteral("Offene Posten"), UserRight::RightOpenItems,
                 {Item(CmdOpenItems), Item(CmdOpenItemsList), Item(CmdDunning)}});
    menu.append({QStringLiteral("Stammdaten"), UserRight::RightMasterData,
                 {Item(CmdArticleMaster), Item(CmdCustomerMaster), Item(CmdSupplierMaster), Item(CmdProductGroups),
                  Item(CmdSpecialPriceLists), Item(CmdPaymentTerms), Item(CmdDeliveryTerms), Item(CmdCompanyData),
                  Item(CmdFormTexts)}});
    menu.append({QStringLiteral("Auswertungen"), UserRight::None,
                 {Item(CmdEvaluationOverall), Item(CmdEvaluationCustomers), Item(CmdEvaluationArticles),
                  Item(CmdEvaluationProductGroups), Item(CmdEvaluationSuppliers), Item(CmdEvaluationUsers),
                  Item(CmdEvaluationProjects), Item(CmdSerialNumberInquiry)}});
    menu.append({QStringLiteral("Einkauf"), UserRight::RightPurchasing,
                 {Item(CmdNewPurchaseOrder), Item(CmdGoodsReceipt), Item(CmdNewIncomingInvoice),
                  Item(CmdOutstandingOrders), Item(CmdNewInquiry), Item(CmdOrderProposal)}});
    menu.append({QStringLiteral("Lager"), UserRight::None,
                 {Item(CmdStockManagement), Item(CmdStockJournal), Item(CmdStocktaking), Item(CmdStockValuation)}});
    menu.append({QStringLiteral("Einstellungen"), UserRight::None, {Item(CmdOptions), Item(CmdUserManagement)}});
    menu.append({QStringLiteral("Datenbank"), UserRight::None,
                 {Item(CmdDataExport), Item(CmdDataImport), Item(CmdBackupDatabase), Item(CmdRestoreDatabase)}});
    menu.append({QStringLiteral("Exit"), UserRight::None, {Item(CmdQuit)}});
    menu.append({QStringLiteral("?"), UserRight::None, {Item(CmdManual), Item(CmdAbout)}});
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
