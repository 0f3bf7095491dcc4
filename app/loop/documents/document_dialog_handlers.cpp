// Dialogs of the document windows: attributes and serial numbers, calculation, delivery address, texts, status.
#include "app/loop/handler_installers.h"

namespace vendrana::loop {

void InstallDocumentDialogHandlers()
{
}

} // namespace vendrana::loop
