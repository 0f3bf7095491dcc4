// Open items, payments, dunning.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallOpenItemsHandlers()
{
}

} // namespace vendrana::loop
