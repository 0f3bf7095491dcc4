// Cash book and cash reports.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallCashReportHandlers()
{
}

} // namespace vendrana::loop
