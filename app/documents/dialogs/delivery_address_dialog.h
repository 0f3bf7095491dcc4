#pragma once
// The delivery address dialog (window 71, "Lieferadresse"): the head's
// delivery address in an editor that a customer's address can fill, stored
// on OK. A modal dialog with its own event loop.
#include "app/base/document_kinds.h"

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
// `shown`: the head the window shows (see SaveDeliveryAddress).
DeliveryAddressOutcome RunDeliveryAddressDialog(DocumentKind kind, const QString& number, int parentWindow,
                                                const std::optional<HeadFingerprint>& shown = std::nullopt);

} // namespace vendrana::documents
