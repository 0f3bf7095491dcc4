// Date values to and from Qt's calendar dates, across 1970 and the edges.
#include "platform/time/datetime.h"

#include <gtest/gtest.h>

namespace {

TEST(QDateConversion, RoundTripsAcrossTheSupportedYears)
{
    const QDate days[] = {QDate(1, 1, 1),     QDate(1900, 2, 28),  QDate(1969, 12, 31), QDate(1970, 1, 1),
                          QDate(2024, 2, 29), QDate(9999, 12, 31)};
    for (const QDate& day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const platform::DateValue value = platform::FromQDate(day);
        EXPECT_EQ(value, platform::MakeDate(day.year(), day.month(), day.day()));
        EXPECT_EQ(platform::ToQDate(value), day);
    }
    EXPECT_EQ(platform::FromQDate(QDate(1969, 12, 31)), -86400);
}

TEST(QDateConversion, DropsTheTimeOfDayAndMapsInvalidBothWays)
{
    // One second before 1970 is the invalid value; other times keep their day.
    EXPECT_EQ(platform::ToQDate(platform::MakeDate(1969, 12, 31, 23, 0, 0)), QDate(1969, 12, 31));
    EXPECT_EQ(platform::ToQDate(platform::MakeDate(1950, 6, 1, 12, 30, 5)), QDate(1950, 6, 1));
    EXPECT_FALSE(platform::ToQDate(platform::InvalidDate).isValid());
    EXPECT_EQ(platform::FromQDate(QDate()), platform::InvalidDate);
    EXPECT_EQ(platform::FromQDate(QDate(10000, 1, 1)), platform::InvalidDate);
    EXPECT_EQ(platform::FromQDate(QDate(-5, 1, 1)), platform::InvalidDate);
}

} // namespace
