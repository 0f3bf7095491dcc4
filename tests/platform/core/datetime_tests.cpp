// Date values: wall-clock seconds since 1970, masks, month arithmetic.
#include "platform/time/datetime.h"
#include "tests/support/process_settings.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

using platform::AddToDate;
using platform::DateUnit;
using platform::DateValue;
using platform::FormatDateTime;
using platform::InvalidDate;
using platform::MakeDate;
using platform::ParseDateTime;

// Day-only mask; %dd, %mm and %yyyy are two-digit day, two-digit month and four-digit year, and
// every other character is copied or matched literally.
const QString DayMask = QStringLiteral("%dd.%mm.%yyyy");
// Full mask adds %hh hours, %ii minutes and %ss seconds; the AddToDate and round-trip tests read
// and write values through it.
const QString FullMask = QStringLiteral("%dd.%mm.%yyyy %hh:%ii:%ss");

// Turns a value into full-mask text, so a failed check prints a readable date instead of a raw
// second count.
QString Full(DateValue value)
{
    return FormatDateTime(FullMask, value);
}

// Sets TZ for the lifetime of the object and restores it afterwards.
class ScopedTimeZone {
public:
    // Saves the current TZ before overwriting it. An optional tells "TZ was unset" apart from "TZ
    // was set", so the destructor can restore either state.
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous_ = std::string(old);
        // Overwrite flag 1 replaces any existing TZ, and tzset makes the C library reread it;
        // without tzset, mktime in ElapsedLocal could keep using the old zone.
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved TZ or removes it, then calls tzset again so later tests see the process's
    // original zone.
    ~ScopedTimeZone()
    {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Copying is deleted because two copies would each restore TZ in their destructors.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set on construction.
    std::optional<std::string> previous_;
};

// Values count wall-clock seconds from 1970-01-01 00:00:00 with no zone offset, so each day is
// exactly 86400 seconds.
TEST(DateValueTest, SecondsSince1970OnTheWallClock)
{
    EXPECT_EQ(MakeDate(1970, 1, 1), 0);
    EXPECT_EQ(MakeDate(1970, 1, 2), 86400);
    // One hour, two minutes and three seconds: 3600 + 120 + 3 = 3723.
    EXPECT_EQ(MakeDate(1970, 1, 1, 1, 2, 3), 3723);
    // 946684800 / 86400 = 10957 whole days from 1970 to 2000.
    EXPECT_EQ(MakeDate(2000, 1, 1), 946684800);
    // 951868800 - 946684800 = 5184000 = 60 days, that is 31 for January plus 29 for February, so
    // 2000 counts as a leap year.
    EXPECT_EQ(MakeDate(2000, 3, 1), 951868800); // across a leap day of a century year
    // Dates before 1970 are negative, counting back from zero.
    EXPECT_EQ(MakeDate(1969, 12, 31), -86400);
    EXPECT_EQ(MakeDate(1969, 12, 31, 23, 59, 58), -2);
}

// Each case must come back field by field from MakeDate, including both ends of the year range 1
// and 9999.
TEST(DateValueTest, PartsOfAValue)
{
    struct Case {
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}, {1999, 12, 31, 12, 30, 45},
        {2100, 3, 1, 6, 7, 8}, {1955, 6, 15, 0, 0, 1},    {2999, 12, 31, 23, 59, 59},
        {1, 1, 1, 0, 0, 0},    {9999, 12, 31, 23, 59, 59},
    };
    for (const auto& c : cases) {
        const DateValue v = MakeDate(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // ASSERT stops this case before the field checks, which would be meaningless on the
        // invalid date.
        ASSERT_NE(v, InvalidDate) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(platform::YearOf(v), c.year);
        EXPECT_EQ(platform::MonthOf(v), c.month);
        EXPECT_EQ(platform::DayOf(v), c.day);
        EXPECT_EQ(platform::HourOf(v), c.hour);
        EXPECT_EQ(platform::MinuteOf(v), c.minute);
        EXPECT_EQ(platform::SecondOf(v), c.second);
    }
    // The invalid date yields 0 for year and month, not the fields of the second it would
    // otherwise name.
    EXPECT_EQ(platform::YearOf(InvalidDate), 0);
    EXPECT_EQ(platform::MonthOf(InvalidDate), 0);
}

// A date field read from a damaged row can hold any 64-bit number; taking it
// apart must stay within the field ranges (no arithmetic overflow on the way).
TEST(DateValueTest, PartsOfValuesAtTheEndsOfTheRange)
{
    // Both extremes of the 64-bit range and the value just above the minimum must still yield
    // fields inside their normal ranges. Formatting must give an empty string and adding a day
    // must give the invalid date, since the year is outside 1 to 9999.
    for (const DateValue v : {std::numeric_limits<DateValue>::min(), std::numeric_limits<DateValue>::min() + 1,
                              std::numeric_limits<DateValue>::max()}) {
        const int hour = platform::HourOf(v);
        const int minute = platform::MinuteOf(v);
        const int second = platform::SecondOf(v);
        EXPECT_TRUE(hour >= 0 && hour <= 23) << v;
        EXPECT_TRUE(minute >= 0 && minute <= 59) << v;
        EXPECT_TRUE(second >= 0 && second <= 59) << v;
        const int month = platform::MonthOf(v);
        EXPECT_TRUE(month >= 1 && month <= 12) << v;
        const int weekday = platform::DayOfWeek(v);
        EXPECT_TRUE(weekday >= 0 && weekday <= 6) << v;
        EXPECT_EQ(platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy"), v), QString()) << v;
        EXPECT_EQ(platform::AddToDate(v, platform::DateUnit::UnitDay, 1), InvalidDate) << v;
    }
    // 1970-01-01 minus one second is the invalid date; one more back is a real moment.
    EXPECT_EQ(platform::HourOf(-2), 23);
    // -2 is two seconds before midnight, so the time of day is 23:59:58; the parts come out
    // floored, not negative.
    EXPECT_EQ(platform::SecondOf(-2), 58);
}

// Each call has one field outside its range or a day its month lacks; 1900 has no 29 February
// because century years need divisibility by 400.
TEST(DateValueTest, ImpossibleFieldsGiveTheInvalidDate)
{
    EXPECT_EQ(MakeDate(2024, 2, 30), InvalidDate);
    EXPECT_EQ(MakeDate(2023, 2, 29), InvalidDate);
    EXPECT_EQ(MakeDate(1900, 2, 29), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 4, 31), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 13, 1), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 0, 1), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 1, 0), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 1, 1, 24), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 1, 1, 0, 60), InvalidDate);
    EXPECT_EQ(MakeDate(2024, 1, 1, 0, 0, 60), InvalidDate);
    // Years are limited to 1 through 9999.
    EXPECT_EQ(MakeDate(0, 1, 1), InvalidDate);
    EXPECT_EQ(MakeDate(10000, 1, 1), InvalidDate);
    // the one second whose value is the invalid date itself
    EXPECT_EQ(MakeDate(1969, 12, 31, 23, 59, 59), InvalidDate);
}

// A month outside 1 to 12 gives 0 days rather than an error.
TEST(CalendarTest, DaysInMonthAndLeapYears)
{
    EXPECT_EQ(platform::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(platform::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(platform::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(platform::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(platform::DaysInMonth(2024, 4), 30);
    EXPECT_EQ(platform::DaysInMonth(2024, 12), 31);
    EXPECT_EQ(platform::DaysInMonth(2024, 13), 0);
}

// Weekdays run 0 for Sunday to 6 for Saturday; the value 4 for 1970-01-01 anchors the count.
TEST(CalendarTest, DayOfWeekAndDayOfYear)
{
    EXPECT_EQ(platform::DayOfWeek(MakeDate(1970, 1, 1)), 4); // Thursday
    EXPECT_EQ(platform::DayOfWeek(MakeDate(2024, 2, 29, 23, 59, 59)), 4);
    EXPECT_EQ(platform::DayOfWeek(MakeDate(2026, 12, 14)), 1);
    EXPECT_EQ(platform::DayOfWeek(MakeDate(2026, 12, 13)), 0);
    // Five days before that Thursday, 4 - 5 wraps to 6, so the day count is floored for negative
    // values.
    EXPECT_EQ(platform::DayOfWeek(MakeDate(1969, 12, 27, 12)), 6); // before 1970 too

    // Day of year starts at 1; 1 March is 31 + 29 + 1 = 61 in 2024 and 31 + 28 + 1 = 60 in 2023.
    EXPECT_EQ(platform::DayOfYear(MakeDate(2024, 1, 1)), 1);
    EXPECT_EQ(platform::DayOfYear(MakeDate(2024, 3, 1)), 61);
    EXPECT_EQ(platform::DayOfYear(MakeDate(2023, 3, 1)), 60);
    // Time of day does not move the day of year.
    EXPECT_EQ(platform::DayOfYear(MakeDate(2024, 12, 31, 23)), 366);
    EXPECT_EQ(platform::DayOfYear(MakeDate(2023, 12, 31)), 365);
}

// One AddToDate case: start and expected result are full-mask text, and amount may be negative or
// zero.
struct AddCase {
    const char* from;
    DateUnit unit;
    std::int64_t amount;
    const char* expected;
};

// Month and year steps keep the time of day and clamp the day to the target month's length. For
// example, 31.01.2024 plus 13 months is February 2025, which has 28 days, so the result is
// 28.02.2025.
TEST(AddToDateTest, MonthsAndYearsLowerTheDayToTheMonthsLastDay)
{
    const AddCase cases[] = {
        {"31.01.2024 10:11:12", DateUnit::UnitMonth, 1, "29.02.2024 10:11:12"},
        {"31.01.2023 00:00:00", DateUnit::UnitMonth, 1, "28.02.2023 00:00:00"},
        {"31.03.2024 00:00:00", DateUnit::UnitMonth, -1, "29.02.2024 00:00:00"},
        {"31.05.2024 00:00:00", DateUnit::UnitMonth, 1, "30.06.2024 00:00:00"},
        {"31.12.2024 00:00:00", DateUnit::UnitMonth, -1, "30.11.2024 00:00:00"},
        {"15.11.2024 08:00:00", DateUnit::UnitMonth, 3, "15.02.2025 08:00:00"},
        {"15.01.2024 08:00:00", DateUnit::UnitMonth, -1, "15.12.2023 08:00:00"},
        {"15.01.2024 08:00:00", DateUnit::UnitMonth, -25, "15.12.2021 08:00:00"},
        {"31.01.2024 00:00:00", DateUnit::UnitMonth, 13, "28.02.2025 00:00:00"},
        {"31.01.2024 00:00:00", DateUnit::UnitMonth, 0, "31.01.2024 00:00:00"},
        {"29.02.2024 12:00:00", DateUnit::UnitYear, 1, "28.02.2025 12:00:00"},
        {"29.02.2024 12:00:00", DateUnit::UnitYear, -1, "28.02.2023 12:00:00"},
        {"29.02.2024 12:00:00", DateUnit::UnitYear, 4, "29.02.2028 12:00:00"},
        {"14.12.2026 09:00:00", DateUnit::UnitYear, -1, "14.12.2025 09:00:00"},
        {"15.03.1970 00:00:00", DateUnit::UnitYear, -1, "15.03.1969 00:00:00"},
    };
    for (const auto& c : cases) {
        // Parsing the start text also tests that the full mask reads back what it writes.
        const DateValue from = ParseDateTime(FullMask, QString::fromLatin1(c.from));
        ASSERT_NE(from, InvalidDate) << c.from;
        EXPECT_EQ(Full(AddToDate(from, c.unit, c.amount)).toStdString(), c.expected)
            << c.from << " + " << c.amount;
    }
}

// Day, week, hour, minute and second steps are fixed second counts, so they roll over months and
// years, e.g. 25.12.2024 plus two weeks (14 days) is 08.01.2025.
TEST(AddToDateTest, FixedUnitsAddSeconds)
{
    const AddCase cases[] = {
        {"28.02.2024 23:30:00", DateUnit::UnitDay, 1, "29.02.2024 23:30:00"},
        {"28.02.2023 23:30:00", DateUnit::UnitDay, 1, "01.03.2023 23:30:00"},
        {"01.01.2024 00:00:00", DateUnit::UnitDay, -1, "31.12.2023 00:00:00"},
        {"25.12.2024 00:00:00", DateUnit::UnitWeek, 2, "08.01.2025 00:00:00"},
        {"31.12.2024 23:00:00", DateUnit::UnitHour, 2, "01.01.2025 01:00:00"},
        {"01.01.2024 00:00:30", DateUnit::UnitMinute, -1, "31.12.2023 23:59:30"},
        {"31.12.2024 23:59:59", DateUnit::UnitSecond, 1, "01.01.2025 00:00:00"},
    };
    for (const auto& c : cases) {
        const DateValue from = ParseDateTime(FullMask, QString::fromLatin1(c.from));
        ASSERT_NE(from, InvalidDate) << c.from;
        EXPECT_EQ(Full(AddToDate(from, c.unit, c.amount)).toStdString(), c.expected)
            << c.from << " + " << c.amount;
    }
}

// The invalid date, results past year 9999 or before year 1, and amounts whose seconds overflow 64
// bits must all give the invalid date instead of wrapping.
TEST(AddToDateTest, InvalidInOrOutOfRangeGivesInvalid)
{
    EXPECT_EQ(AddToDate(InvalidDate, DateUnit::UnitDay, 1), InvalidDate);
    EXPECT_EQ(AddToDate(MakeDate(9999, 12, 31), DateUnit::UnitDay, 1), InvalidDate);
    EXPECT_EQ(AddToDate(MakeDate(9999, 12, 1), DateUnit::UnitMonth, 1), InvalidDate);
    // 2024 minus 5000 years is below year 1.
    EXPECT_EQ(AddToDate(MakeDate(2024, 1, 1), DateUnit::UnitYear, -5000), InvalidDate);
    EXPECT_EQ(AddToDate(MakeDate(2024, 1, 1), DateUnit::UnitSecond, std::numeric_limits<std::int64_t>::max()), InvalidDate);
    EXPECT_EQ(AddToDate(MakeDate(2024, 1, 1), DateUnit::UnitWeek, std::numeric_limits<std::int64_t>::min()), InvalidDate);
}

// Real seconds between two local midnights as the C library counts them.
double ElapsedLocal(int year, int month, int day, int year2, int month2, int day2)
{
    // tm_isdst = -1 lets mktime decide whether daylight saving applies, and difftime returns the
    // real seconds between the two local midnights.
    std::tm a{};
    a.tm_year = year - 1900;
    a.tm_mon = month - 1;
    a.tm_mday = day;
    a.tm_isdst = -1;
    std::tm b{};
    b.tm_year = year2 - 1900;
    b.tm_mon = month2 - 1;
    b.tm_mday = day2;
    b.tm_isdst = -1;
    return std::difftime(std::mktime(&b), std::mktime(&a));
}

// The zone must not change values, because values are wall-clock fields.
TEST(DaylightSavingTest, DayAcrossAChangeIsExactly86400Seconds)
{
    // Values are wall-clock fields: the process's time zone must not matter.
    ScopedTimeZone berlin("Europe/Berlin");
    // The zone is really in effect: these days are 23 and 25 hours long.
    ASSERT_EQ(ElapsedLocal(2024, 3, 31, 2024, 4, 1), 82800.0);
    // 90000 seconds is 25 hours, the day the clock falls back; the 82800 above is the 23-hour day.
    ASSERT_EQ(ElapsedLocal(2024, 10, 27, 2024, 10, 28), 90000.0);

    // spring forward: 31.03.2024, the wall clock jumps from 02:00 to 03:00
    EXPECT_EQ(MakeDate(2024, 4, 1) - MakeDate(2024, 3, 31), 86400);
    // Adding one day to 01:00 gives 01:00 the next day, even though the real day was 23 hours
    // long.
    EXPECT_EQ(AddToDate(MakeDate(2024, 3, 31, 1), DateUnit::UnitDay, 1), MakeDate(2024, 4, 1, 1));
    // Two hours from 01:00 is plain 7200 seconds, which lands on 03:00 across the skipped hour.
    EXPECT_EQ(AddToDate(MakeDate(2024, 3, 31, 1), DateUnit::UnitHour, 2), MakeDate(2024, 3, 31, 3));
    // fall back: 27.10.2024, 03:00 becomes 02:00 again
    EXPECT_EQ(MakeDate(2024, 10, 28) - MakeDate(2024, 10, 27), 86400);
    // 24 hours across the 25-hour day still gives 12:00 on the next day.
    EXPECT_EQ(AddToDate(MakeDate(2024, 10, 27, 12), DateUnit::UnitHour, 24), MakeDate(2024, 10, 28, 12));
    // a wall time the clock skipped still names itself
    const DateValue skipped = ParseDateTime(FullMask, QStringLiteral("31.03.2024 02:30:00"));
    ASSERT_NE(skipped, InvalidDate);
    EXPECT_EQ(Full(skipped), QStringLiteral("31.03.2024 02:30:00"));
    // 1711843200 is exactly 19813 × 86400, a whole number of days with no Berlin offset applied.
    EXPECT_EQ(MakeDate(2024, 3, 31), 1711843200);
}

// Each zone has a different offset from UTC, so a value taken in UTC instead of local time would
// leave the before/after bracket in the non-UTC zones.
TEST(CurrentDateTest, ReadsTheLocalWallClock)
{
    for (const char* zone : {"UTC", "Europe/Berlin", "Pacific/Kiritimati"}) {
        ScopedTimeZone tz(zone);
        // Reads the local wall clock through Qt and drops milliseconds, so the second-resolution
        // CurrentDate can fall between two such readings.
        const auto wall = [] {
            const QDateTime now = QDateTime::currentDateTime();
            return MakeDate(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                            now.time().minute(), now.time().second());
        };
        const DateValue before = wall();
        const DateValue now = platform::CurrentDate();
        const DateValue after = wall();
        EXPECT_LE(before, now) << zone;
        EXPECT_LE(now, after) << zone;
    }
}

TEST(CurrentDateTest, FollowsAFixedWallClockAndReturnsToTheRealOne)
{
    // While this object lives, CurrentDate and WallClock must both report the fixed moment it
    // holds.
    const testsupport::WallClockAt clock(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(platform::CurrentDate(), MakeDate(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(platform::WallClock().date(), QDate(2024, 2, 29));
    // A null QDateTime returns to the real clock, which the year check tells apart from the fixed
    // 2024 moment.
    clock.Set(QDateTime());
    EXPECT_GE(platform::WallClock().date().year(), 2026);
}

TEST(FormatDateTimeTest, MasksAndLiterals)
{
    // The fields are single-digit on purpose, so each mask must show its zero padding.
    const DateValue v = MakeDate(2024, 3, 5, 7, 8, 9);
    struct Case {
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {"%dd.%mm.%yyyy", "05.03.2024"},
        {"%dd.%mm.%yyyy %hh.%ii", "05.03.2024 07.08"},
        {"%yyyy-%mm-%ddT%hh:%ii:%ss", "2024-03-05T07:08:09"},
        {"%dd.%mm.%yy", "05.03.24"},
        {"Datum: %dd/%mm", "Datum: 05/03"},
        {"%x %y %%dd 100%", "%x %y %05 100%"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.mask), v).toStdString(), c.expected) << c.mask;

    // Four-digit years are zero-padded, and %yy keeps only the last two digits, so 2100 prints
    // "00".
    EXPECT_EQ(FormatDateTime(DayMask, MakeDate(99, 1, 2)), QStringLiteral("02.01.0099"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("%yy"), MakeDate(2100, 1, 2)), QStringLiteral("00"));
    // The invalid date formats as an empty string.
    EXPECT_EQ(FormatDateTime(DayMask, InvalidDate), QString());
}

TEST(ParseDateTimeTest, RoundTripsThroughEveryMask)
{
    const DateValue values[] = {
        MakeDate(2024, 2, 29, 23, 59, 59), MakeDate(1970, 1, 1), MakeDate(1960, 7, 4, 1, 2, 3),
        MakeDate(2999, 12, 31, 12, 0, 0),  MakeDate(2038, 1, 19, 3, 14, 8),
    };
    for (const DateValue v : values) {
        EXPECT_EQ(ParseDateTime(FullMask, Full(v)), v) << Full(v).toStdString();
        const DateValue day = MakeDate(platform::YearOf(v), platform::MonthOf(v), platform::DayOf(v));
        // The day mask drops the time, so the round trip yields midnight of the same day.
        EXPECT_EQ(ParseDateTime(DayMask, FormatDateTime(DayMask, v)), day);
    }
    // A date before 1970 parses to a negative value.
    EXPECT_LT(ParseDateTime(DayMask, QStringLiteral("04.07.1960")), 0);
}

TEST(ParseDateTimeTest, ReadsTheFieldsTheMaskNames)
{
    EXPECT_EQ(ParseDateTime(QStringLiteral("%dd.%mm.%yy"), QStringLiteral("01.02.24")), MakeDate(2024, 2, 1));
    // A two-digit year is read as 2000 plus its value, so "99" is 2099, not 1999.
    EXPECT_EQ(ParseDateTime(QStringLiteral("%dd.%mm.%yy"), QStringLiteral("01.02.99")), MakeDate(2099, 2, 1));
    EXPECT_EQ(ParseDateTime(QStringLiteral("%yyyy%mm%dd"), QStringLiteral("20241231")), MakeDate(2024, 12, 31));
    // A mask without date fields places the time on 1970-01-01, giving 13 × 3600 + 45 × 60 =
    // 49500.
    EXPECT_EQ(ParseDateTime(QStringLiteral("%hh:%ii"), QStringLiteral("13:45")), MakeDate(1970, 1, 1, 13, 45));
    // Surrounding spaces are ignored.
    EXPECT_EQ(ParseDateTime(DayMask, QStringLiteral(" 01.02.2024 ")), MakeDate(2024, 2, 1));
    EXPECT_EQ(ParseDateTime(QStringLiteral("%dd.%mm.%yyyy %hh.%ii"), QStringLiteral("14.12.2026 09.05")),
              MakeDate(2026, 12, 14, 9, 5));
}

// Parsing is strict: the text must match the mask exactly, every field needs its full digit count,
// and the fields must name a real date and time.
TEST(ParseDateTimeTest, RejectsTextThatDoesNotMatchOrNamesNoDate)
{
    struct Case {
        const char* mask;
        const char* text;
    };
    const Case cases[] = {
        {"%dd.%mm.%yyyy", "31.02.2024"},
        {"%dd.%mm.%yyyy", "29.02.2023"},
        {"%dd.%mm.%yyyy", "31.04.2024"},
        {"%dd.%mm.%yyyy", "00.01.2024"},
        {"%dd.%mm.%yyyy", "01.13.2024"},
        {"%dd.%mm.%yyyy", "01.01.0000"},
        {"%dd.%mm.%yyyy", "1.2.2024"},       // each field needs its two digits
        {"%dd.%mm.%yyyy", "01.02.24"},
        {"%dd.%mm.%yyyy", "01/02/2024"},
        {"%dd.%mm.%yyyy", "01.02.2024x"},
        {"%dd.%mm.%yyyy", "01.02.2024 12:00"},
        {"%dd.%mm.%yyyy", "ab.cd.efgh"},
        {"%dd.%mm.%yyyy", "-1.02.2024"},
        {"%dd.%mm.%yyyy", ""},
        {"%dd.%mm.%yyyy %hh:%ii", "01.02.2024"},
        {"%hh:%ii:%ss", "24:00:00"},
        {"%hh:%ii:%ss", "12:60:00"},
        {"%hh:%ii:%ss", "12:00:60"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDateTime(QString::fromLatin1(c.mask), QString::fromLatin1(c.text)), InvalidDate)
            << c.mask << " / " << c.text;
    }
    // The day before 1970-01-01 parses to exactly one day back.
    EXPECT_EQ(ParseDateTime(DayMask, QStringLiteral("31.12.1969")), -86400); // before 1970 is negative
    // unrepresentable: its value would be the invalid date
    EXPECT_EQ(ParseDateTime(FullMask, QStringLiteral("31.12.1969 23:59:59")), InvalidDate);
}

// Date-only values are midnights, so ordinary comparison orders them by day and differences are
// whole days.
TEST(ParseDateTimeTest, DateOnlyValuesCompareAsWholeDays)
{
    const DateValue from = ParseDateTime(DayMask, QStringLiteral("01.01.2024"));
    const DateValue to = ParseDateTime(DayMask, QStringLiteral("31.01.2024"));
    const DateValue last = ParseDateTime(DayMask, QStringLiteral("31.01.2024"));
    const DateValue after = ParseDateTime(DayMask, QStringLiteral("01.02.2024"));
    EXPECT_LE(from, last);
    EXPECT_LE(last, to);
    EXPECT_GT(after, to);
    // 31 January is 30 days after 1 January: 30 × 86400 = 2592000.
    EXPECT_EQ(to - from, 30 * 86400);
}

} // namespace
