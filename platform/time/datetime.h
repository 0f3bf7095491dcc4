#pragma once
// Dates as whole seconds since 1970-01-01 00:00:00 *local time* (the clock on
// the wall, not UTC): the value of a date does not depend on daylight saving.
// -1 is an invalid date (so 1969-12-31 23:59:59 cannot be represented).
// Supported years: 1 to 9999; earlier dates are negative values.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform {

using DateValue = std::int64_t;
constexpr DateValue InvalidDate = -1;

enum class DateUnit { UnitYear, UnitMonth, UnitWeek, UnitDay, UnitHour, UnitMinute, UnitSecond };

// Masks use %yyyy %yy %mm %dd %hh %ii %ss (two digits each, zero-padded;
// %yy the last two digits of the year); every other character is copied.
// An invalid date formats as an empty text.
QString FormatDateTime(const QString& mask, DateValue value);
// Reads `text` by `mask`; -1 when it does not match or names no real date.
// Strict: each field needs exactly its digits ("1.2.2024" does not match
// "%dd.%mm.%yyyy"); blanks around the text are allowed; %yy reads as 2000 + yy;
// fields the mask lacks are those of 1970-01-01 00:00:00.
DateValue ParseDateTime(const QString& mask, const QString& text);
// Adding months (or years) lowers the day to the month's last valid day.
// An invalid date, or a result outside the supported years, gives -1.
DateValue AddToDate(DateValue value, DateUnit unit, std::int64_t amount);
// -1 for fields that name no real date and time (31.02., hour 24, ...).
DateValue MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The local wall clock now. Every reading of "now" or "today" in the programs
// goes through it, so that tests can fix the moment they run at.
QDateTime WallClock();
// Fixes WallClock() at `moment` (an invalid QDateTime returns to the real clock).
// For tests only.
void SetWallClockForTests(const QDateTime& moment);
// The moment WallClock() is fixed at; invalid while it is the real clock.
QDateTime FixedWallClockForTests();
// The local clock now.
DateValue CurrentDate();
// The same value under the name the window code uses for "now".
inline DateValue CurrentDateTime() { return CurrentDate(); }

// A day as the programs show and store it ("31.12.2024").
inline const QString DayMask = QStringLiteral("%dd.%mm.%yyyy");
// Today by DayMask.
QString TodayText();

// The parts of a date; 0 for the invalid date.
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
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// The calendar day of a value as a QDate (the time of day is dropped); an
// invalid QDate for the invalid value.
QDate ToQDate(DateValue value);
// Midnight of `date`; -1 for an invalid date or one outside years 1 to 9999.
DateValue FromQDate(QDate date);

} // namespace platform
