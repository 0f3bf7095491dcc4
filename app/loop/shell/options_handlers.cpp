// Window 73: the options.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallOptionsHandlers()
{
}

} // namespace vendrana::loop
