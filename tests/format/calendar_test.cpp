/*
 * Checks the conversion between calendar dates and day numbers, with the leap-year rule, month
 * tables and source of today that go with it. A few fixed dates pin the scale; then one sweep runs
 * day by day and others sample up to the 32-bit limit, turning numbers into dates and back. The
 * expected month lengths come from IsLeapYear and DaysInMonth, so the sweeps lean on the separate
 * tests of those two.
 */
#include "format/calendar.h"

#include "FixedToday.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

// The table holds 29 for February, so that month has to be decided by the year. It is indexed by
// month number from 1.
int MonthLength(int month, int year) {
    if (month == 2) return IsLeapYear(year) != 0 ? 29 : 28;
    return DaysInMonth[month];
}

void ExpectDate(const CalendarDate& actual, int month, int day, int year) {
    EXPECT_EQ(actual.month, month);
    EXPECT_EQ(actual.day, day);
    EXPECT_EQ(actual.year, year);
}

TEST(DayNumber, KnownDates) {
    struct Case {
        const char* name;
        int month, day, year;
        std::int32_t dayNumber;
    };
    // Day 0 is February 1 of year 0. That leap year has 366 - 31 = 335 days left from there, so
    // January 1 of year 1 is 335.
    const Case cases[] = {
        {"first day of year 1", 1, 1, 1, 335},
        {"1900", 1, 1, 1900, 693930},
        {"March 5, 1997", 3, 5, 1997, 729422},
        {"2000", 1, 1, 2000, 730454},
        {"leap day 2000", 2, 29, 2000, 730513},
        {"last day of 4000", 12, 31, 4000, 1461304},
        {"February 1 of year 0 is day 0", 2, 1, 0, 0},
        {"March 1 of year 0", 3, 1, 0, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DayNumber(c.month, c.day, c.year), c.dayNumber);
        ExpectDate(SplitDayNumber(c.dayNumber), c.month, c.day, c.year);
    }
}

// Every day of the years 1 to 4000 is one more than the day before, and
// SplitDayNumber gives back exactly the date it came from.
TEST(SplitDayNumber, InvertsDayNumberForEveryDayOfYears1To4000) {
    // This is 334, one less than January 1 of year 1, since the loop counts up before it compares.
    std::int32_t expected = DayNumber(12, 31, 0);
    int failures = 0;
    for (int year = 1; year <= 4000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= MonthLength(month, year); ++day) {
                ++expected;
                const std::int32_t n = DayNumber(month, day, year);
                const CalendarDate back = SplitDayNumber(n);
                if (n != expected || back.month != month || back.day != day || back.year != year) {
                    // Only the first ten are printed; the count still covers all 1460970 days.
                    if (++failures <= 10) {
                        ADD_FAILURE() << month << "/" << day << "/" << year << " -> " << n << " -> "
                                      << back.month << "/" << back.day << "/" << back.year;
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(expected, 1461304);
}

// Stored values that no parser makes (past the year 4000, or negative and
// so taken as unsigned) still split into real dates that DayNumber makes.
TEST(SplitDayNumber, GivesRealDatesForAll32BitValues) {
    int failures = 0;
    const auto check = [&failures](std::uint32_t n) {
        const CalendarDate date = SplitDayNumber(static_cast<std::int32_t>(n));
        // The month range is tested first: && stops there, so MonthLength never indexes its table
        // with a bad month.
        const bool valid = date.month >= 1 && date.month <= 12 && date.day >= 1 &&
                           date.day <= MonthLength(date.month, date.year);
        if (!valid || DayNumber(date.month, date.day, date.year) != static_cast<std::int32_t>(n)) {
            if (++failures <= 10) {
                ADD_FAILURE() << n << " -> " << date.month << "/" << date.day << "/" << date.year;
            }
        }
    };
    // 64 bits wide, because a 32-bit n would wrap past 0xFFFFFFFF and never end the loop.
    for (std::uint64_t n = 1461305; n <= 0xFFFFFFFFu; n += 4999) check(static_cast<std::uint32_t>(n));
    // The 30th century past 4000 is where the year estimate first runs early.
    for (std::uint32_t n = 10775000; n < 10778000; ++n) check(n);
    // Here the wrap is the end condition: after 0xFFFFFFFF comes 0, so the last 3001 values are
    // checked.
    for (std::uint32_t n = 0xFFFFFFFFu - 3000; n != 0; ++n) check(n);
    EXPECT_EQ(failures, 0);
    ExpectDate(SplitDayNumber(-1), 2, 19, 11759221);
    ExpectDate(SplitDayNumber(10776144), 3, 2, 29504);
}

TEST(IsLeapYear, GregorianRule) {
    struct Case {
        int year;
        int leap;
    };
    const Case cases[] = {{1996, 1}, {1997, 0}, {1900, 0}, {2000, 1}, {2100, 0},
                          {2400, 1}, {0, 1},    {4000, 1}, {3999, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
    }
}

TEST(TodayDayNumber, ComesFromTheInstalledSource) {
    {
        // Lives only in the inner block: its destructor puts the previous source back before the
        // clock is checked.
        FixedToday today(729422);
        EXPECT_EQ(TodayDayNumber(), 729422);
    }
    // With the source removed, today is the local date of the system clock.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    // tm_mon counts from 0 and tm_year from 1900: March 1997 is 2 and 97.
    const std::int32_t system = DayNumber(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    // A run across midnight may see the next day.
    EXPECT_TRUE(TodayDayNumber() == system || TodayDayNumber() == system + 1);
}

TEST(MonthTables, NamesAndLengths) {
    EXPECT_STREQ(MonthNames[1], "January");
    EXPECT_STREQ(MonthNames[9], "September");
    EXPECT_STREQ(MonthNames[12], "December");
    EXPECT_STREQ(MonthAbbreviations[5], "May");
    EXPECT_STREQ(MonthAbbreviations[6], "June");
    EXPECT_STREQ(MonthAbbreviations[7], "July");
    EXPECT_STREQ(MonthAbbreviations[9], "Sep.");
    EXPECT_EQ(DaysInMonth[2], 29);
    EXPECT_EQ(DateSeparator, '/');
}

}  // namespace
