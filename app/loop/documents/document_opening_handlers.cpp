// Opening, deleting and converting documents.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallDocumentOpeningHandlers()
{
}

} // namespace vendrana::loop
