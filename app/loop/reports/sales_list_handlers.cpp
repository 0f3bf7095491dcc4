// Sales lists.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallSalesListHandlers()
{
}

} // namespace vendrana::loop
