#pragma once
// Taking a typed number into a column by the column's one statement
// (app/base/field_rules.h), as every window does it: a refusal is shown
// once, naming the field and what was typed; a number with more decimals
// than the column keeps is asked before it is taken rounded.
#include "app/base/field_rules.h"
#include <optional>

namespace vendrana {

// The decimals of the settings.
FieldDecimals SettingsDecimals();

// The reading of `text` for the column of `rule`, or nullopt when it is
// refused (the message is shown) or the rounding question is answered No.
std::optional<FieldReading> TakeTypedText(const QString& text, const FieldRule& rule,
                                          const QString& label = QString());

// As TakeTypedText for the digits typed on a number pad (ReadPadDigits):
// the refusal names the digits as typed and says how the pad takes them.
std::optional<FieldReading> TakePadDigits(const QString& digits, const FieldRule& rule, const QString& label,
                                          bool whole = false);

// As TakeTypedText for the text of `control`; on nullopt the focus goes back
// into that control.
std::optional<FieldReading> TakeTypedField(int control, const FieldRule& rule, const QString& label = QString());

}  // namespace vendrana
