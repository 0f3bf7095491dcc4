// Stock window, transfer, stocktaking, stock journal.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallStockHandlers()
{
}

} // namespace vendrana::loop
