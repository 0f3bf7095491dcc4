#pragma once
// Dates as whole seconds since 1970-01-01 00:00:00 *local time* (the clock on
// the wall, not UTC): the value of a date does not depend on daylight saving.
// -1 is an invalid date.
#include <QString>
#include <cstdint>

namespace platform {

using DateValue = std::int64_t;
constexpr DateValue InvalidDate = -1;

enum class DateUnit { UnitYear, UnitMonth, UnitWeek, UnitDay, UnitHour, UnitMinute, UnitSecond };

// Masks use %yyyy %yy %mm %dd %hh %ii %ss; every other character is copied.
QString FormatDateTime(const QString& mask, DateValue value);
// Reads `text` by `mask`; -1 when it does not match or names no real date.
DateValue ParseDateTime(const QString& mask, const QString& text);
// Adding months (or years) lowers the day to the month's last valid day.
DateValue AddToDate(DateValue value, DateUnit unit, std::int64_t amount);
DateValue MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The local clock now.
DateValue CurrentDate();

int YearOf(DateValue value);
int MonthOf(DateValue value);
int DayOf(DateValue value);
int HourOf(DateValue value);
int MinuteOf(DateValue value);
int SecondOf(DateValue value);
// 0 Sunday .. 6 Saturday
int DayOfWeek(DateValue value);
// 1 .. 366
int DayOfYear(DateValue value);
int DaysInMonth(int year, int month);

} // namespace platform
