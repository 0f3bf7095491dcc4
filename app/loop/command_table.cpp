#include "app/loop/command_table.h"

#include <map>

namespace vendrana::loop {

const std::vector<CommandEntry>& CommandTable()
{
    // command, name, key, right, closes first, kind, opens an empty document
    static const std::vector<CommandEntry> table = {
        {4501, "CmdNewQuote", 101, 0, true, 6000, true},
        {4505, "CmdNewOrder", 102, 0, true, 7000, true},
        {4509, "CmdNewDeliveryNote", 103, 0, true, 2000, true},
        {4513, "CmdNewInvoice", 104, 0, true, 3000, true},
        {4518, "CmdNewCashSale", 105, 0, true, 4000, true},
        // The purchase kinds under "Neu" open the same windows as "Einkauf"
        // and are guarded by the same purchasing right.
        {4514, "CmdNewPurchaseOrderFromNew", 0, 2, true, 0, true},
        {4515, "CmdNewIncomingInvoiceFromNew", 0, 2, true, 9000, true},
        {4516, "CmdNewInquiryFromNew", 0, 2, true, 9500, true},
        {4502, "CmdEditDocument", 0, 0, false, kNoKind, false},
        {4503, "CmdDeleteDocument", 0, 0, false, kNoKind, false},
        {4504, "CmdDocumentStatus", 0, 0, false, kNoKind, false},
        {4507, "CmdPrintDocument", 0, 0, false, kNoKind, false},
        {4506, "CmdDocumentJournal", 0, 0, false, kNoKind, false},
        {4582, "CmdTouchTill", 110, 8, true, kNoKind, false},
        {4584, "CmdCashReports", 0, 8, true, kNoKind, false},
        {4585, "CmdCashManagement", 0, 8, true, kNoKind, false},
        {4586, "CmdTouchDocumentEntry", 111, 8, false, 8200, false},
        {4583, "CmdTouchKeyLayout", 0, 8, true, kNoKind, false},
        {4517, "CmdOpenItems", 0, 4, true, kNoKind, false},
        {4581, "CmdOpenItemsList", 0, 4, false, kNoKind, false},
        {4580, "CmdDunning", 0, 4, true, kNoKind, false},
        {4526, "CmdArticleMaster", 106, 5, true, kNoKind, false},
        {4527, "CmdCustomerMaster", 107, 5, true, kNoKind, false},
        {4528, "CmdSupplierMaster", 108, 5, true, kNoKind, false},
        {4529, "CmdProductGroups", 0, 5, true, kNoKind, false},
        {4530, "CmdSpecialPriceLists", 0, 5, true, kNoKind, false},
        {4531, "CmdPaymentTerms", 0, 5, true, kNoKind, false},
        {4532, "CmdDeliveryTerms", 0, 5, true, kNoKind, false},
        {4533, "CmdCompanyData", 0, 5, true, kNoKind, false},
        {4535, "CmdFormTexts", 0, 5, true, kNoKind, false},
        {4544, "CmdEvaluationOverall", 0, 0, true, kNoKind, false},
        {4540, "CmdEvaluationCustomers", 0, 0, true, kNoKind, false},
        {4541, "CmdEvaluationArticles", 0, 0, true, kNoKind, false},
        {4542, "CmdEvaluationProductGroups", 0, 0, true, kNoKind, false},
        {4543, "CmdEvaluationSuppliers", 0, 0, true, kNoKind, false},
        {4546, "CmdEvaluationUsers", 0, 0, true, kNoKind, false},
        {4547, "CmdEvaluationProjects", 0, 0, true, kNoKind, false},
        {4548, "CmdSerialNumberInquiry", 0, 0, true, kNoKind, false},
        {4550, "CmdNewPurchaseOrder", 109, 2, true, 0, true},
        {4553, "CmdGoodsReceipt", 0, 2, true, 0, false},
        {4555, "CmdNewIncomingInvoice", 0, 2, true, 9000, true},
        {4554, "CmdOutstandingOrders", 0, 2, false, kNoKind, false},
        {4556, "CmdNewInquiry", 0, 2, true, 9500, true},
        {4557, "CmdOrderProposal", 0, 2, false, kNoKind, false},
        {4570, "CmdStockManagement", 0, 0, true, kNoKind, false},
        {4571, "CmdStockJournal", 0, 0, false, kNoKind, false},
        {4572, "CmdStocktaking", 0, 0, false, kNoKind, false},
        {4573, "CmdStockValuation", 0, 0, false, kNoKind, false},
        {4560, "CmdOptions", 0, 6, true, kNoKind, false},
        {4561, "CmdUserManagement", 0, 7, true, kNoKind, false},
        {4545, "CmdDataExport", 0, 0, true, kNoKind, false},
        {4534, "CmdDataImport", 0, 0, true, kNoKind, false},
        {4598, "CmdBackupDatabase", 0, 0, false, kNoKind, false},
        {4597, "CmdRestoreDatabase", 0, 0, false, kNoKind, false},
        {4599, "CmdQuit", 120, 0, false, kNoKind, false},
        {4562, "CmdManual", 0, 0, false, kNoKind, false},
        {4563, "CmdAbout", 0, 0, true, kNoKind, false},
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
    case 4514: return 4550;
    case 4515: return 4555;
    case 4516: return 4556;
    default: return command;
    }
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

const CommandAction* CommandActionOf(int command)
{
    auto it = Actions().find(ActionCommandOf(command));
    return it == Actions().end() ? nullptr : &it->second;
}

} // namespace vendrana::loop
