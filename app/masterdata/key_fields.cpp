#include "app/masterdata/key_fields.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

QString TakeKeyField(int control, KeyCase keyCase)
{
    const QString typed = ui::ControlText(control);
    const QString trimmed = platform::Trimmed(typed);
    const QString key = keyCase == KeyCase::AsTyped ? trimmed : platform::UpperCase(trimmed);
    const QString shown = keyCase == KeyCase::UpperInField ? trimmed : key;
    if (shown != typed)
        ui::SetControlText(control, shown);
    return key;
}

} // namespace vendrana::masterdata
