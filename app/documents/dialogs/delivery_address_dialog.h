#pragma once
// The delivery address dialog (window 71, "Lieferadresse"): the head's
// delivery address in an editor that a customer's address can fill, stored
// on OK. A modal dialog with its own event loop.
#include "app/base/document_kinds.h"
#include "app/documents/dialogs/dialog_store.h"

#include <QString>
#include <optional>

namespace vendrana::documents {

enum DeliveryAddressControl {
    DeliveryAddressCustomerLabel = 350,
    DeliveryAddressCustomerNo = 351,
    DeliveryAddressSearch = 352,
    DeliveryAddressEditor = 355,
    DeliveryAddressOk = 358,
    DeliveryAddressCancel = 359,
    DeliveryAddressOkCaption = 9802,
    DeliveryAddressCancelCaption = 9803,
};

enum class DeliveryAddressOutcome {
    Stored,    // OK, the head holds the editor's text
    NotStored, // OK, but the update failed or found no head (reported)
    Cancelled, // Abbrechen or the close box
};

// Runs the dialog for head `number` of `kind`; `parentWindow` is the
// document window it belongs to. A customer taken up in the dialog leaves
// its address in CurrentCustomer (Name1 to Ort).
// `head`: the head the window shows, and the one the dialog left (see
// DialogHead; none: the head is not checked). A document written elsewhere
// meanwhile is said to be so, and the dialog stays open with the text for
// another OK.
DeliveryAddressOutcome RunDeliveryAddressDialog(DocumentKind kind, const QString& number, int parentWindow,
                                                DialogHead* head = nullptr);

} // namespace vendrana::documents
