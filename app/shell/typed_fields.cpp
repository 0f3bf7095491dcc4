/*
 * Reads a typed or pad-entered number against a column's FieldRule, using the amount and quantity
 * decimals from Settings, and then settles the reading's outcome with the user. Value and Empty
 * pass unchanged, Rounded asks whether to go on, and Refused shows its message. TakeTypedField
 * also reads a control's text and puts the focus back into that control when nothing is taken.
 */
#include "app/shell/typed_fields.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_types.h"

namespace vendrana {

FieldDecimals SettingsDecimals()
{
    return {Settings.AmountDecimals, Settings.QtyDecimals};
}

namespace {
// A reading taken as every window takes it: a rounding is asked, a refusal said.
std::optional<FieldReading> TakeReading(const FieldReading& reading)
{
    switch (reading.outcome) {
    case FieldReading::Outcome::Value:
    case FieldReading::Outcome::Empty:
        return reading;
    case FieldReading::Outcome::Rounded:
        if (AskYesNo(MessageText().Text(reading.message).Break().Fixed(QStringLiteral("Wollen Sie fortfahren?")))
            == platform::ui::ReplyYes)
            return reading;
        return std::nullopt;
    case FieldReading::Outcome::Refused:
        break;
    }
    // Reached only by Refused, which breaks out of the switch; a Rounded reading answered No
    // returns earlier and shows nothing more.
    ReportMessage(reading.message);
    return std::nullopt;
}
} // namespace

std::optional<FieldReading> TakeTypedText(const QString& text, const FieldRule& rule, const QString& label)
{
    return TakeReading(ReadTypedField(text, rule, SettingsDecimals(), label));
}

std::optional<FieldReading> TakePadDigits(const QString& digits, const FieldRule& rule, const QString& label,
                                          bool whole)
{
    return TakeReading(ReadPadDigits(digits, rule, SettingsDecimals(), label, whole));
}

std::optional<FieldReading> TakeTypedField(int control, const FieldRule& rule, const QString& label)
{
    std::optional<FieldReading> reading = TakeTypedText(platform::ui::ControlText(control), rule, label);
    // Nullopt covers both a refusal and a No to the rounding question, so either way the control
    // gets the focus back.
    if (!reading)
        platform::ui::FocusControl(control);
    return reading;
}

}  // namespace vendrana
