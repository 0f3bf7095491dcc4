// Evaluation windows, serial numbers, overall turnover.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallEvaluationHandlers()
{
}

} // namespace vendrana::loop
