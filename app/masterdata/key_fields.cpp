#include "app/masterdata/key_fields.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

QString TakeKeyField(int control, KeyCase keyCase)
{
    const QString typed = ui::ControlText(control);
    const QString trimmed = platform::Trimmed(typed);
    const QString key = keyCase == KeyCase::Upper ? platform::UpperCase(trimmed) : trimmed;
    if (key != typed)
        ui::SetControlText(control, key);
    return key;
}

} // namespace vendrana::masterdata
