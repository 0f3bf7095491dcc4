// Date values are plain civil-calendar arithmetic on the wall-clock fields:
// no time_t, no localtime, so daylight saving never moves a value and every
// day is exactly 86,400 seconds long.
#include "platform/time/datetime.h"
#include "platform/text/text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

namespace {

// Converts between seconds counted from 1970-01-01 00:00:00 on the wall clock and calendar fields,
// and formats, parses and shifts such values. Split turns a value into Fields by floor-dividing it
// into days and seconds of the day, then runs the day count through CivilFromDays; Join checks
// Fields and goes back through DaysFromCivil. FormatDateTime and ParseDateTime walk a mask of %
// tokens over these Fields. AddToDate shifts months and years on the fields but every other unit
// on the raw seconds. WallClock reads a function-local QDateTime that tests can set, and uses the
// real clock while that moment is invalid.
constexpr std::int64_t SecondsPerDay = 86400;
constexpr int MinYear = 1;
constexpr int MaxYear = 9999;

// Rounds the quotient toward negative infinity where C++ division truncates toward zero:
// FloorDiv(-1, 86400) is -1, not 0, so the last second before 1970 falls on day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Without multiplying back: FloorDiv(a, b) * b overflows for values near the
// ends of the range (a date value read from a damaged field).
std::int64_t FloorMod(std::int64_t a, std::int64_t b)
{
    std::int64_t r = a % b;
    // Moves a truncated remainder onto the sign of b: FloorMod(-1, 86400) gives -1 + 86400 =
    // 86399, which Split reads as 23:59:59.
    if (r != 0 && ((r < 0) != (b < 0)))
        r += b;
    return r;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // Years are counted from March, so a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Eras are 400-year cycles of 146097 days; yoe is the year within the era, 0..399.
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12; // March = 0
    // (153 * mp + 2) / 5 gives the days before each month of the March-based year: mp 0 (March)
    // gives 0, mp 1 (April) gives 31.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y becomes 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// Undoes DaysFromCivil: shifts the count to the same March-based start, splits off 400-year eras,
// then finds the year of the era from the day of the era, with the /1460, /36524 and /146096 terms
// taking out the leap days.
Civil CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // mp 10 and 11 are January and February, which belong to the next civil year.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(std::int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The defaults are the fields ParseDateTime keeps for every token its mask lacks.
struct Fields {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Floor division keeps the seconds of the day in 0..86399 for negative values, so -1 splits into
// day -1 and 86399 seconds, 1969-12-31 23:59:59.
Fields Split(DateValue value)
{
    const std::int64_t days = FloorDiv(value, SecondsPerDay);
    const std::int64_t rest = FloorMod(value, SecondsPerDay);
    const Civil c = CivilFromDays(days);
    Fields f;
    f.year = c.year;
    f.month = c.month;
    f.day = c.day;
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    return f;
}

// InvalidDate for fields that name no real moment, or whose value would be
// the reserved -1 (1969-12-31 23:59:59 cannot be represented).
DateValue Join(const Fields& f)
{
    // The month is checked first, because DaysInMonth returns 0 outside 1..12.
    if (f.year < MinYear || f.year > MaxYear || f.month < 1 || f.month > 12)
        return InvalidDate;
    if (f.day < 1 || f.day > DaysInMonth(static_cast<int>(f.year), f.month))
        return InvalidDate;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
        return InvalidDate;
    // For 2024-02-29 12:00:00: DaysFromCivil gives 19782, and 19782 * 86400 + 43200 = 1709208000.
    return DaysFromCivil(f.year, f.month, f.day) * SecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
}

// The value range that Join can produce: 0001-01-01 .. 9999-12-31 23:59:59.
const DateValue LowestValue = DaysFromCivil(MinYear, 1, 1) * SecondsPerDay;
// One second before the midnight that follows 9999-12-31.
const DateValue HighestValue = DaysFromCivil(MaxYear, 12, 31) * SecondsPerDay + SecondsPerDay - 1;

// Writes the last two decimal digits with zero padding: 7 gives "07", 2024 gives "24".
void AppendTwoDigits(QString& out, std::int64_t n)
{
    out.append(QLatin1Char(static_cast<char>('0' + n / 10 % 10)));
    out.append(QLatin1Char(static_cast<char>('0' + n % 10)));
}

// mid stops at the end of the mask, so a token cut short there does not match, and its characters
// are then copied or compared one by one.
bool MaskHas(const QString& mask, qsizetype at, QLatin1StringView token)
{
    return mask.mid(at, token.size()) == token;
}


// Reads exactly `count` ASCII digits at `at`.
bool ReadDigits(const QString& text, qsizetype& at, int count, int& value)
{
    // Checked before any character is read, so a text that ends early fails instead of being
    // indexed past its end.
    if (at + count > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    at += count;
    return true;
}

} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return Days[month - 1];
}

QString TodayText()
{
    return FormatDateTime(DayMask, CurrentDate());
}

DateValue MakeDate(int year, int month, int day, int hour, int minute, int second)
{
    return Join({.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second});
}

namespace {
QDateTime& FixedMoment()
{
    // A default QDateTime is invalid, so WallClock uses the real clock until a test sets a moment.
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime WallClock()
{
    const QDateTime& fixed = FixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void SetWallClockForTests(const QDateTime& moment)
{
    FixedMoment() = moment;
}

QDateTime FixedWallClockForTests()
{
    return FixedMoment();
}

DateValue CurrentDate()
{
    // The wall clock's fields, whatever the offset to UTC is right now.
    const QDateTime now = WallClock();
    const QDate d = now.date();
    const QTime t = now.time();
    return MakeDate(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// Walks the mask once; for 2024-02-29 under "%dd.%mm.%yyyy" it appends "29", ".", "02", "." and
// then "20" and "24", giving "29.02.2024".
QString FormatDateTime(const QString& mask, DateValue value)
{
    // Only values that Join can produce are formatted, which keeps Split's year within 1..9999.
    if (value == InvalidDate || value < LowestValue || value > HighestValue)
        return QString();
    const Fields f = Split(value);
    QString out;
    out.reserve(mask.size() + 8);
    for (qsizetype i = 0; i < mask.size();) {
        if (mask[i] == QLatin1Char('%')) {
            // Tried before the three-character tokens, because its "%yy" prefix would otherwise be
            // read as the short year.
            if (MaskHas(mask, i, QLatin1StringView("%yyyy"))) {
                AppendTwoDigits(out, f.year / 100);
                AppendTwoDigits(out, f.year % 100);
                i += 5;
                continue;
            }
            struct Token {
                const char* name;
                std::int64_t value;
            };
            const Token tokens[] = {{"%yy", f.year % 100}, {"%mm", f.month},  {"%dd", f.day},
                                    {"%hh", f.hour},       {"%ii", f.minute}, {"%ss", f.second}};
            bool matched = false;
            for (const Token& token : tokens) {
                if (MaskHas(mask, i, QLatin1StringView(token.name))) {
                    AppendTwoDigits(out, token.value);
                    i += 3;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out.append(mask[i]);
        ++i;
    }
    return out;
}

// Strict reading: every field has exactly the digits the mask gives it
// ("1.2.2024" does not match "%dd.%mm.%yyyy"), every other mask character must
// be there as it is, and nothing but blanks may follow. Blanks around the whole
// text (and around the mask) are ignored. "%yy" means 2000 + yy. Fields the mask lacks are
// 1970-01-01 00:00:00's.
DateValue ParseDateTime(const QString& rawMask, const QString& rawText)
{
    // Both sides are trimmed, so blanks at the ends of the mask demand no blanks in the text.
    const QString mask = TrimBlanks(rawMask);
    const QString text = TrimBlanks(rawText);

    Fields f;
    qsizetype at = 0;
    for (qsizetype i = 0; i < mask.size();) {
        if (mask[i] == QLatin1Char('%')) {
            int n = 0;
            if (MaskHas(mask, i, QLatin1StringView("%yyyy"))) {
                if (!ReadDigits(text, at, 4, n))
                    return InvalidDate;
                f.year = n;
                i += 5;
                continue;
            }
            struct Token {
                const char* name;
                int Fields::*member;
            };
            static const Token tokens[] = {{"%mm", &Fields::month}, {"%dd", &Fields::day},
                                           {"%hh", &Fields::hour},  {"%ii", &Fields::minute},
                                           {"%ss", &Fields::second}};
            if (MaskHas(mask, i, QLatin1StringView("%yy"))) {
                if (!ReadDigits(text, at, 2, n))
                    return InvalidDate;
                // Two-digit years read as 2000..2099: "24" becomes 2024.
                f.year = 2000 + n;
                i += 3;
                continue;
            }
            bool matched = false;
            for (const Token& token : tokens) {
                if (MaskHas(mask, i, QLatin1StringView(token.name))) {
                    if (!ReadDigits(text, at, 2, n))
                        return InvalidDate;
                    f.*token.member = n;
                    i += 3;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        // Any other mask character, including a % that starts no token, must stand in the text at
        // exactly this place.
        if (at >= text.size() || text[at] != mask[i])
            return InvalidDate;
        ++at;
        ++i;
    }
    // Text left after the mask ends is refused: "31.12.2024x" does not match DayMask.
    if (at != text.size())
        return InvalidDate;
    // Join does the calendar checks, so "31.02.2024" is read up to here and only then refused.
    return Join(f);
}

DateValue AddToDate(DateValue value, DateUnit unit, std::int64_t amount)
{
    if (value == InvalidDate || value < LowestValue || value > HighestValue)
        return InvalidDate;
    // Beyond these the result is outside the supported years anyway; the bound
    // also keeps the multiplications below from overflowing.
    constexpr std::int64_t Limit = 400000000000LL;
    if (amount > Limit || amount < -Limit)
        return InvalidDate;

    std::int64_t seconds = 0;
    switch (unit) {
    case DateUnit::UnitYear:
    case DateUnit::UnitMonth: {
        Fields f = Split(value);
        const std::int64_t months = unit == DateUnit::UnitYear ? amount * 12 : amount;
        // Counts months from year 0 so that floor division carries into the year in both
        // directions: 2024-11-30 plus 3 months is 24298 + 3 = 24301, which gives year 2025, month
        // 2.
        const std::int64_t total = f.year * 12 + (f.month - 1) + months;
        f.year = FloorDiv(total, 12);
        f.month = static_cast<int>(FloorMod(total, 12)) + 1;
        if (f.year < MinYear || f.year > MaxYear)
            return InvalidDate;
        const int last = DaysInMonth(static_cast<int>(f.year), f.month);
        // The day drops to the month's last day: 2025-02-31 becomes 2025-02-28, and 2024-01-31
        // plus one month gives 2024-02-29.
        if (f.day > last)
            f.day = last;
        return Join(f);
    }
    // Weeks and smaller units are added to the seconds directly and checked against the supported
    // range afterwards.
    case DateUnit::UnitWeek: seconds = amount * 7 * SecondsPerDay; break;
    case DateUnit::UnitDay: seconds = amount * SecondsPerDay; break;
    case DateUnit::UnitHour: seconds = amount * 3600; break;
    case DateUnit::UnitMinute: seconds = amount * 60; break;
    case DateUnit::UnitSecond: seconds = amount; break;
    }
    const DateValue result = value + seconds;
    if (result < LowestValue || result > HighestValue)
        return InvalidDate;
    return result; // may be -1, which is then the invalid date
}

int YearOf(DateValue value)
{
    return value == InvalidDate ? 0 : static_cast<int>(Split(value).year);
}
int MonthOf(DateValue value) { return value == InvalidDate ? 0 : Split(value).month; }
int DayOf(DateValue value) { return value == InvalidDate ? 0 : Split(value).day; }
int HourOf(DateValue value) { return value == InvalidDate ? 0 : Split(value).hour; }
int MinuteOf(DateValue value) { return value == InvalidDate ? 0 : Split(value).minute; }
int SecondOf(DateValue value) { return value == InvalidDate ? 0 : Split(value).second; }

int DayOfWeek(DateValue value)
{
    if (value == InvalidDate)
        return 0;
    // 1970-01-01 was a Thursday.
    return static_cast<int>(FloorMod(FloorDiv(value, SecondsPerDay) + 4, 7));
}

int DayOfYear(DateValue value)
{
    if (value == InvalidDate)
        return 0;
    const std::int64_t days = FloorDiv(value, SecondsPerDay);
    const Civil c = CivilFromDays(days);
    // Counted from 1 on January 1 of the same year: 2024-02-29 gives 19782 - 19723 + 1 = 60.
    return static_cast<int>(days - DaysFromCivil(c.year, 1, 1)) + 1;
}

} // namespace platform
