#pragma once
// The question before a change of a paid cash sale at the desk moves the
// till's cash level: the position steps and the head's save ask it.
#include "app/base/document_kinds.h"
#include "app/loop/cash_level_question.h"
#include "platform/text/money.h"

#include <QString>
#include <optional>

namespace vendrana::loop {

// A change of the stored cash sale `number` the desk opened for change
// (RememberStoredCashSaleAtDesk) that moves the till's cash level: its
// positions without `removedPosNr`, plus `addedBrutto`, paid by
// `newPaymentKind` when given. The user is told the difference the drawer
// gives or takes and the level before and after it ("Nein" is the default
// button: Return books no money); agreed when the write may go on: nothing
// moves, or the answer is "Ja". `moved`: asked again because the level
// moved since the last question (said first). The answer carries the level
// the question named, for the write to book only on it
// (BookOnShownCashLevel). A change that pays cash out is a void of that
// part of the sale: without the right to void it is refused (MayVoidSale)
// before any question, and not agreed.
//
// Asked only on the document as stored: when the head the window shows
// (`shown`) is no longer the stored one (changed or deleted at another
// workstation), nothing is asked and the answer is agreed without a level,
// so that the write refuses the change with its own words before any money
// is named.
// Whether `number` is the stored cash sale the desk opened for change
// (RememberStoredCashSaleAtDesk).
bool IsStoredCashSaleAtDesk(const QString& number);

CashQuestionAnswer CashLevelChangeAgreed(DocumentKind kind, const QString& number,
                                         const std::optional<HeadFingerprint>& shown, const QString& removedPosNr,
                                         const platform::Money& addedBrutto,
                                         const std::optional<QString>& newPaymentKind = std::nullopt,
                                         bool moved = false);

}  // namespace vendrana::loop
