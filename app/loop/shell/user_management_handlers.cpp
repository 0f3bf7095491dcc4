// Window 68: user management.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallUserManagementHandlers()
{
}

} // namespace vendrana::loop
