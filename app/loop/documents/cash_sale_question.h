#pragma once
// The question before a change of a paid cash sale at the desk moves the
// till's cash level: the position steps and the head's save ask it.
#include "app/base/document_kinds.h"
#include "platform/text/money.h"

#include <QString>
#include <optional>

namespace vendrana::loop {

// A change of the stored cash sale `number` the desk opened for change
// (RememberStoredCashSaleAtDesk) that moves the till's cash level: its
// positions without `removedPosNr`, plus `addedBrutto`, paid by
// `newPaymentKind` when given. The user is told the difference the drawer
// gives or takes ("Nein" is the default button: Return books no money);
// true when the write may go on: nothing moves, or the answer is "Ja".
//
// Asked only on the document as stored: when the head the window shows
// (`shown`) is no longer the stored one (changed or deleted at another
// workstation), nothing is asked and true is returned, so that the write
// refuses the change with its own words before any money is named.
bool CashLevelChangeAgreed(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                           const QString& removedPosNr, const platform::Money& addedBrutto,
                           const std::optional<QString>& newPaymentKind = std::nullopt);

}  // namespace vendrana::loop
