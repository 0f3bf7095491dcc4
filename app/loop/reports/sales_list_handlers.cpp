// Sales lists: the third button of the article, product-group, user,
// customer and supplier evaluation windows runs the list's modal dialog.
#include "app/loop/handler_installers.h"
#include "app/loop/seams.h"
#include "app/reports/saleslists/sales_list_dialog.h"

namespace vendrana::loop {

void InstallSalesListHandlers()
{
    // A failed print has been told (a read with its place, a refused job by the
    // list frame); a cancelled dialog needs nothing more.
    LoopSeams.RunSalesListDialog = [](reports::SalesListMember member) { (void)reports::RunSalesListDialog(member); };
}

} // namespace vendrana::loop
