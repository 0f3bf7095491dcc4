// List printing and export, print-option dialogs.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallListPrintHandlers()
{
}

} // namespace vendrana::loop
