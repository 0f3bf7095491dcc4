// Touch key layout editor with its caption and colour dialogs.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallKeyLayoutHandlers()
{
}

} // namespace vendrana::loop
