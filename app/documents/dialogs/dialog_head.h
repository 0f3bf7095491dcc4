#pragma once
// What a document dialog does when its write was refused because the
// document was written at another workstation since the window showed it:
// it says so and goes on with the head as stored, keeping the user's entry
// for another OK.
#include "app/base/document_kinds.h"
#include "app/documents/dialogs/dialog_store.h"

#include <QString>

namespace vendrana::documents {

// The head stored under `number` taken as the one the dialog writes on,
// after a write refused because the document was written elsewhere since:
// says so with `whatHappened`. False when it could not be read (reported).
bool TakeStoredHeadForDialog(DocumentKind kind, const QString& number, DialogHead& head, const QString& whatHappened);

} // namespace vendrana::documents
