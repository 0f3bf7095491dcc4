// Goods receipt and purchasing printouts.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallGoodsReceiptHandlers()
{
}

} // namespace vendrana::loop
