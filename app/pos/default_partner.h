#pragma once
// The partner a new touch document starts with. At the till it is the
// default till customer (`Einstellungen.Touchkunde`), asked for once when it
// is missing; in touch document entry the partner of the kind's most recent
// document.
#include <QString>

namespace vendrana::pos {

// Copies the address and the terms of CurrentSupplier into CurrentCustomer,
// where the touch windows read the partner of either side.
void TakeSupplierAddress();

// A condition in its field; a list shows no choice for a condition it does
// not hold, so an earlier partner's choice does not stay.
void ShowTouchCondition(int control, const QString& value);

// Empties the document fields of touch window `window` (82 or 115, control
// base `base`) and puts the partner of the next document in
// place: number, address, delivery and payment terms, "Adresse auf Bon
// drucken" unticked, the focus on the focus holder. False when no partner
// could be found or read and none was chosen: the message has been shown,
// and the caller closes the window (the program goes on).
bool SetTouchDefaultPartner(int window, int base);

} // namespace vendrana::pos
