// Sales lists: the third button of the article, product-group, user,
// customer and supplier evaluation windows runs the list's modal dialog.
#include "app/loop/handler_installers.h"
#include "app/loop/seams.h"
#include "app/reports/saleslists/sales_list_dialog.h"

namespace vendrana::loop {

namespace {

std::function<void()> SalesListDialogOf(reports::SalesListMember member)
{
    // A failed print has been told (a read with its place, a refused job by the
    // list frame); a cancelled dialog needs nothing more.
    return [member] { (void)reports::RunSalesListDialog(member); };
}

} // namespace

void InstallSalesListHandlers()
{
    using reports::SalesListMember;
    LoopSeams.RunArticleSalesListDialog = SalesListDialogOf(SalesListMember::Article);
    LoopSeams.RunProductGroupSalesListDialog = SalesListDialogOf(SalesListMember::ProductGroup);
    LoopSeams.RunUserSalesListDialog = SalesListDialogOf(SalesListMember::User);
    LoopSeams.RunCustomerSalesListDialog = SalesListDialogOf(SalesListMember::Customer);
    LoopSeams.RunSupplierSalesListDialog = SalesListDialogOf(SalesListMember::Supplier);
}

} // namespace vendrana::loop
