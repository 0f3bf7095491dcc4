// Conversion between date values and Qt's calendar dates (for date controls).
#include "platform/time/datetime.h"

namespace platform {

QDate ToQDate(DateValue value)
{
    if (value == InvalidDate)
        return QDate();
    return QDate(YearOf(value), MonthOf(value), DayOf(value));
}

DateValue FromQDate(QDate date)
{
    if (!date.isValid())
        return InvalidDate;
    return MakeDate(date.year(), date.month(), date.day());
}

} // namespace platform
