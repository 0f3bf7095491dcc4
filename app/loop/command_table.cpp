#include "app/loop/command_table.h"

#include <map>

namespace vendrana::loop {

const std::vector<CommandEntry>& CommandTable()
{
    // command, name, key, right, closes first, kind, opens an empty document,
    // touch base of the kind
    static const std::vector<CommandEntry> table = {
        {CmdNewQuote, "CmdNewQuote", 101, UserRight::None, true, DocumentKind::Quote, true},
        {CmdNewOrder, "CmdNewOrder", 102, UserRight::None, true, DocumentKind::Order, true},
        {CmdNewDeliveryNote, "CmdNewDeliveryNote", 103, UserRight::None, true, DocumentKind::DeliveryNote, true},
        {CmdNewInvoice, "CmdNewInvoice", 104, UserRight::None, true, DocumentKind::Invoice, true},
        {CmdNewCashSale, "CmdNewCashSale", 105, UserRight::None, true, DocumentKind::CashSale, true},
        // The purchase kinds under "Neu" open the same windows as "Einkauf"
        // and are guarded by the same purchasing right.
        {CmdNewPurchaseOrderFromNew, "CmdNewPurchaseOrderFromNew", 0, UserRight::RightPurchasing, true, DocumentKind::PurchaseOrder, true},
        {CmdNewIncomingInvoiceFromNew, "CmdNewIncomingInvoiceFromNew", 0, UserRight::RightPurchasing, true, DocumentKind::IncomingInvoice, true},
        {CmdNewInquiryFromNew, "CmdNewInquiryFromNew", 0, UserRight::RightPurchasing, true, DocumentKind::Inquiry, true},
        {CmdEditDocument, "CmdEditDocument", 0, UserRight::None, false, std::nullopt, false},
        {CmdDeleteDocument, "CmdDeleteDocument", 0, UserRight::None, false, std::nullopt, false},
        {CmdDocumentStatus, "CmdDocumentStatus", 0, UserRight::None, false, std::nullopt, false},
        {CmdPrintDocument, "CmdPrintDocument", 0, UserRight::None, false, std::nullopt, false},
        {CmdDocumentJournal, "CmdDocumentJournal", 0, UserRight::None, false, std::nullopt, false},
        {CmdTouchTill, "CmdTouchTill", 110, UserRight::RightTouchTill, true, std::nullopt, false},
        {CmdCashReports, "CmdCashReports", 0, UserRight::RightTouchTill, true, std::nullopt, false},
        {CmdCashManagement, "CmdCashManagement", 0, UserRight::RightTouchTill, true, std::nullopt, false},
        {CmdTouchDocumentEntry, "CmdTouchDocumentEntry", 111, UserRight::RightTouchTill, false, DocumentKind::CashSale, false, true},
        {CmdTouchKeyLayout, "CmdTouchKeyLayout", 0, UserRight::RightTouchTill, true, std::nullopt, false},
        {CmdOpenItems, "CmdOpenItems", 0, UserRight::RightOpenItems, true, std::nullopt, false},
        {CmdOpenItemsList, "CmdOpenItemsList", 0, UserRight::RightOpenItems, false, std::nullopt, false},
        {CmdDunning, "CmdDunning", 0, UserRight::RightOpenItems, true, std::nullopt, false},
        {CmdArticleMaster, "CmdArticleMaster", 106, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdCustomerMaster, "CmdCustomerMaster", 107, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdSupplierMaster, "CmdSupplierMaster", 108, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdProductGroups, "CmdProductGroups", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdSpecialPriceLists, "CmdSpecialPriceLists", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdPaymentTerms, "CmdPaymentTerms", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdDeliveryTerms, "CmdDeliveryTerms", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdCompanyData, "CmdCompanyData", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdFormTexts, "CmdFormTexts", 0, UserRight::RightMasterData, true, std::nullopt, false},
        {CmdEvaluationOverall, "CmdEvaluationOverall", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationCustomers, "CmdEvaluationCustomers", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationArticles, "CmdEvaluationArticles", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationProductGroups, "CmdEvaluationProductGroups", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationSuppliers, "CmdEvaluationSuppliers", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationUsers, "CmdEvaluationUsers", 0, UserRight::None, true, std::nullopt, false},
        {CmdEvaluationProjects, "CmdEvaluationProjects", 0, UserRight::None, true, std::nullopt, false},
        {CmdSerialNumberInquiry, "CmdSerialNumberInquiry", 0, UserRight::None, true, std::nullopt, false},
        {CmdNewPurchaseOrder, "CmdNewPurchaseOrder", 109, UserRight::RightPurchasing, true, DocumentKind::PurchaseOrder, true},
        {CmdGoodsReceipt, "CmdGoodsReceipt", 0, UserRight::RightPurchasing, true, DocumentKind::PurchaseOrder, false},
        {CmdNewIncomingInvoice, "CmdNewIncomingInvoice", 0, UserRight::RightPurchasing, true, DocumentKind::IncomingInvoice, true},
        {CmdOutstandingOrders, "CmdOutstandingOrders", 0, UserRight::RightPurchasing, false, std::nullopt, false},
        {CmdNewInquiry, "CmdNewInquiry", 0, UserRight::RightPurchasing, true, DocumentKind::Inquiry, true},
        {CmdOrderProposal, "CmdOrderProposal", 0, UserRight::RightPurchasing, false, std::nullopt, false},
        {CmdStockManagement, "CmdStockManagement", 0, UserRight::None, true, std::nullopt, false},
        {CmdStockJournal, "CmdStockJournal", 0, UserRight::None, false, std::nullopt, false},
        {CmdStocktaking, "CmdStocktaking", 0, UserRight::None, false, std::nullopt, false},
        {CmdStockValuation, "CmdStockValuation", 0, UserRight::None, false, std::nullopt, false},
        {CmdOptions, "CmdOptions", 0, UserRight::RightSettings, true, std::nullopt, false},
        {CmdUserManagement, "CmdUserManagement", 0, UserRight::RightUserAdmin, true, std::nullopt, false},
        {CmdDataExport, "CmdDataExport", 0, UserRight::None, true, std::nullopt, false},
        {CmdDataImport, "CmdDataImport", 0, UserRight::RightSettings, true, std::nullopt, false},
        {CmdBackupDatabase, "CmdBackupDatabase", 0, UserRight::None, false, std::nullopt, false},
        {CmdRestoreDatabase, "CmdRestoreDatabase", 0, UserRight::RightSettings, false, std::nullopt, false},
        {CmdQuit, "CmdQuit", 120, UserRight::None, false, std::nullopt, false},
        {CmdManual, "CmdManual", 0, UserRight::None, false, std::nullopt, false},
        {CmdAbout, "CmdAbout", 0, UserRight::None, true, std::nullopt, false},
    };
    return table;
}

const CommandEntry* FindCommand(int command)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.command == command)
            return &entry;
    return nullptr;
}

const CommandEntry* FindCommandByKey(int key)
{
    if (key == 0)
        return nullptr;
    for (const CommandEntry& entry : CommandTable())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

int ActionCommandOf(int command)
{
    switch (command) {
    case CmdNewPurchaseOrderFromNew: return CmdNewPurchaseOrder;
    case CmdNewIncomingInvoiceFromNew: return CmdNewIncomingInvoice;
    case CmdNewInquiryFromNew: return CmdNewInquiry;
    default: return command;
    }
}

Command NewDocumentCommand(DocumentKind kind)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.opensEmptyDocument && entry.kind == kind && ActionCommandOf(entry.command) == entry.command)
            return entry.command;
    return CmdNewInvoice; // every kind has one; not reached
}

namespace {
std::map<int, CommandAction>& Actions()
{
    static std::map<int, CommandAction> actions;
    return actions;
}
} // namespace

void RegisterCommandAction(int command, CommandAction action)
{
    if (action)
        Actions()[command] = std::move(action);
    else
        Actions().erase(command);
}

bool HasCommandAction(int command)
{
    return Actions().count(ActionCommandOf(command)) != 0;
}

void ClearCommandActions()
{
    Actions().clear();
}

const CommandAction* CommandActionOf(int command)
{
    auto it = Actions().find(ActionCommandOf(command));
    return it == Actions().end() ? nullptr : &it->second;
}

} // namespace vendrana::loop
