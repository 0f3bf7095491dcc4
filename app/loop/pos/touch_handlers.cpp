// The touch till and touch document entry.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallTouchHandlers()
{
}

} // namespace vendrana::loop
