#include "app/masterdata/record_deletion.h"

#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/base/window_numbers.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/user_management_window.h"

namespace vendrana::masterdata {

const std::vector<DeleteCase>& DeleteCases()
{
    constexpr auto master = UserRight::RightMasterData;
    static const std::vector<DeleteCase> cases{
        {DeleteList::Articles, ArticleMasterWindowNo, ArticleList, 0, master, 24069, 24069, true},
        {DeleteList::Customers, CustomerMasterWindowNo, CustomerList, 0, master, 24178, 24184, false},
        {DeleteList::Suppliers, SupplierMasterWindowNo, SupplierList, 0, master, 24285, 24291, false},
        {DeleteList::ProductGroups, ProductGroupMasterWindowNo, ProductGroupDesign().List(), -1, master, 24358, 24364,
         false},
        {DeleteList::DeliveryTerms, DeliveryTermsMasterWindowNo, DeliveryTermsDesign().List(), -1, master, 24450,
         24456, false},
        {DeleteList::PaymentTerms, PaymentTermsMasterWindowNo, PaymentTermsDesign().List(), -1, master, 24541, 24547,
         false},
        {DeleteList::PriceLists, SpecialPriceListsWindowNo, PriceListNames, -1, master, 24885, 24891, false},
        {DeleteList::PriceListArticles, SpecialPriceListsWindowNo, PriceListRows, 0, master, 24927, 24935, false},
        {DeleteList::StoragePlaces, StockManagementWindowNo, stock::StockPlaces, 0, std::nullopt, 24717, 24723, false},
        {DeleteList::Users, UserManagementWindowNo, users::UserList, 1, UserRight::RightUserAdmin, 24981, 24987, false},
        {DeleteList::ExportTemplates, DataExportWindowNo, transfer::ExportTemplates, -1, std::nullopt, 24581, 24587, false},
        {DeleteList::ImportTemplates, DataImportWindowNo, transfer::ImportTemplates, -1, std::nullopt, 24621, 24621, true},
    };
    return cases;
}

const DeleteCase* FindDeleteCase(int window, int control)
{
    for (const DeleteCase& c : DeleteCases())
        if (c.window == window && c.control == control)
            return &c;
    return nullptr;
}

} // namespace vendrana::masterdata
