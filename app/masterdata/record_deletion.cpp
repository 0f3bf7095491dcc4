/*
 * Maps each list the Delete key serves to one DeleteCase row: the window and control that show it,
 * the key column, the right needed and the message places of a failed delete. DeleteCases builds
 * the table on its first call as a function-local static, so every caller shares the same rows and
 * a pointer FindDeleteCase returns stays valid for the rest of the run. FindDeleteCase scans those
 * rows in order and returns the first whose window and control both match.
 */
#include "app/masterdata/record_deletion.h"

#include "app/base/message_places.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/user_management_window.h"

namespace vendrana::masterdata {

const std::vector<DeleteCase>& DeleteCases()
{
    // Nine lists need the master-data right, users need the user-admin right, and storage places
    // and both template lists carry nullopt.
    constexpr auto master = UserRight::RightMasterData;
    // The initializer runs once, so the lists' values such as ProductGroupDesign().List() are also
    // taken once, at the first call.
    static const std::vector<DeleteCase> cases{
        {DeleteList::Articles, ArticleMasterWindowNo, ArticleList, 0, master, PlaceArticleDeleteCheck, PlaceArticleDeleteCheck, true},
        {DeleteList::Customers, CustomerMasterWindowNo, CustomerList, 0, master, PlaceCustomerDelete, PlaceCustomerDeleteWithLanguage, false},
        {DeleteList::Suppliers, SupplierMasterWindowNo, SupplierList, 0, master, PlaceSupplierDelete, PlaceSupplierDeleteWithLanguage, false},
        {DeleteList::ProductGroups, ProductGroupMasterWindowNo, ProductGroupDesign().List(), -1, master, PlaceProductGroupDelete, PlaceProductGroupDeleteWithLanguage,
         false},
        {DeleteList::DeliveryTerms, DeliveryTermsMasterWindowNo, DeliveryTermsDesign().List(), -1, master, PlaceDeliveryTermsDelete,
         PlaceDeliveryTermsDeleteWithLanguage, false},
        {DeleteList::PaymentTerms, PaymentTermsMasterWindowNo, PaymentTermsDesign().List(), -1, master, PlacePaymentTermsDelete, PlacePaymentTermsDeleteWithLanguage,
         false},
        {DeleteList::PriceLists, SpecialPriceListsWindowNo, PriceListNames, -1, master, PlacePriceListDelete, PlacePriceListDeleteWithLanguage, false},
        {DeleteList::PriceListArticles, SpecialPriceListsWindowNo, PriceListRows, 0, master, PlacePriceListArticleDelete, PlacePriceListArticleDeleteWithLanguage, false},
        {DeleteList::StoragePlaces, StockManagementWindowNo, stock::StockPlaces, 0, std::nullopt, PlaceStoragePlaceDelete, PlaceStoragePlaceDeleteWithLanguage, false},
        {DeleteList::Users, UserManagementWindowNo, users::UserList, 1, UserRight::RightUserAdmin, PlaceUserDelete, PlaceUserDeleteWithLanguage, false},
        {DeleteList::ExportTemplates, DataExportWindowNo, transfer::ExportTemplates, -1, std::nullopt, PlaceExportTemplateDelete, PlaceExportTemplateDeleteWithLanguage, false},
        {DeleteList::ImportTemplates, DataImportWindowNo, transfer::ImportTemplates, -1, std::nullopt, PlaceImportTemplateDelete, PlaceImportTemplateDelete, true},
    };
    return cases;
}

const DeleteCase* FindDeleteCase(int window, int control)
{
    // A linear scan over twelve rows: the price-list window serves both whole lists and their
    // articles, so the window number alone does not identify the list and the control must match
    // as well.
    for (const DeleteCase& c : DeleteCases())
        if (c.window == window && c.control == control)
            return &c;
    return nullptr;
}

} // namespace vendrana::masterdata
