/*
 * Adopts the head as it is stored now after a dialog's write was refused because the document
 * changed elsewhere, and reports the change.
 */
#include "app/documents/dialogs/dialog_head.h"

#include "app/base/database_number.h"
#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/documents/gone_document.h"

namespace vendrana::documents {

bool TakeStoredHeadForDialog(DocumentKind kind, const QString& number, DialogHead& head, const QString& whatHappened)
{
    const FingerprintRead stored = ReadHeadFingerprint(kind, number, kDb);
    if (!stored.ok) {
        ReportQueryFailure(PlaceChangedDocumentRead, stored.error);
        return false;
    }
    // The stored fingerprint replaces the shown one, so the dialog's next OK is checked against
    // this head.
    head.shown = stored.fingerprint;
    head.changedElsewhere = true;
    ReportMessage(ChangedDocumentText(kind, number, whatHappened));
    return true;
}

} // namespace vendrana::documents
