/*
 * Reads key fields. TakeKeyField trims the typed key, upper-cases it unless asked not to, and
 * writes it back when it differs from the field. The refusal functions report a key that
 * KeyRefusal rejects and give the field the focus again.
 */
#include "app/masterdata/key_fields.h"
#include "app/base/keys.h"

#include "app/shell/messages.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

QString TakeKeyField(int control, KeyCase keyCase)
{
    const QString typed = ui::ControlText(control);
    const QString trimmed = TypedKey(typed);
    // Example: typed " ab1 " with UpperInField gives the key "AB1", while the field is set to
    // "ab1".
    const QString key = keyCase == KeyCase::AsTyped ? trimmed : UpperKey(typed);
    const QString shown = keyCase == KeyCase::UpperInField ? trimmed : key;
    if (shown != typed)
        ui::SetControlText(control, shown);
    return key;
}

// A storage place is checked by exactly the same rule as a key.
bool RefusePlaceOutsideCodePage(int control, const QString& what)
{
    return RefuseKeyOutsideCodePage(control, what);
}

bool RefuseKeyOutsideCodePage(int control, const QString& what)
{
    const QString refusal = KeyRefusal(what, TypedKey(ui::ControlText(control)));
    if (refusal.isEmpty())
        return false;
    ReportMessage(refusal);
    ui::FocusControl(control);
    return true;
}

} // namespace vendrana::masterdata
