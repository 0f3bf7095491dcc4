// Positions of the document windows: save, delete, delivery charge.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallPositionHandlers()
{
}

} // namespace vendrana::loop
