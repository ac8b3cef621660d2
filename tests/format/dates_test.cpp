/*
 * Checks how day numbers are written as text in the numbered styles and how typed text is read
 * back into day numbers. Tables of cases run through Formatted for output and ExpectParses for
 * input, and a final sweep joins both directions. Input without a year takes it from today, so the
 * tests that need one keep a FixedToday alive while they parse. In the tables, result 1 with day 0
 * means empty input, and result 0 with day 0 means rejected text.
 */
#include "format/dates.h"

#include "FixedToday.h"
#include "format/calendar.h"
#include "format/flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr std::int32_t March5_1997 = 729422;

std::string Formatted(std::int32_t dayNumber, int style, int flags = 0) {
    char out[FormatTextSize];
    // Leaves no zero byte in the buffer, so the returned string ends only where FormatDate wrote a
    // terminator; the blanked cases cannot pass on leftover zeros.
    std::memset(out, '#', sizeof out);
    FormatDate(dayNumber, out, style, flags);
    return out;
}

TEST(FormatDate, EveryStyle) {
    struct Case {
        const char* name;
        std::int32_t dayNumber;
        int style;
        int flags;
        const char* expected;
    };
    // Styles 12 and -1 fall back to style 0. Day 0 is a real date, February 1 of year 0, and
    // prints as 02/01/00 unless FmtBlankZero empties it.
    const Case cases[] = {
        {"style 0", March5_1997, 0, 0, "03/05/97"},
        {"style 1", March5_1997, 1, 0, "030597"},
        {"style 2", March5_1997, 2, 0, "03/05/1997"},
        {"style 3", March5_1997, 3, 0, "Mar. 5, 1997"},
        {"style 4", March5_1997, 4, 0, "March 5, 1997"},
        {"style 5", March5_1997, 5, 0, "March 5"},
        {"style 6", March5_1997, 6, 0, "03/97"},
        {"style 7", March5_1997, 7, 0, "0397"},
        {"style 8", March5_1997, 8, 0, "03/1997"},
        {"style 9", March5_1997, 9, 0, "Mar. 1997"},
        {"style 10", March5_1997, 10, 0, "March 1997"},
        {"style 11", March5_1997, 11, 0, "03/05"},
        {"unknown style 12 is style 0", March5_1997, 12, 0, "03/05/97"},
        {"negative style is style 0", March5_1997, -1, 0, "03/05/97"},
        {"May is written out", DayNumber(5, 17, 2003), 3, 0, "May 17, 2003"},
        {"September abbreviated", DayNumber(9, 30, 2008), 9, 0, "Sep. 2008"},
        {"year 2000 two digits", DayNumber(1, 1, 2000), 0, 0, "01/01/00"},
        {"year 100 four digits", DayNumber(1, 1, 100), 2, 0, "01/01/0100"},
        {"zero blanked", 0, 0, FmtBlankZero, ""},
        {"zero blanked in a named style", 0, 4, FmtBlankZero, ""},
        {"zero without the flag is day 0", 0, 0, 0, "02/01/00"},
        {"zero padding has no effect", March5_1997, 0, FmtZeroPad, "03/05/97"},
        {"blank flag leaves other days", March5_1997, 2, FmtBlankZero, "03/05/1997"},
        {"negative value taken as unsigned", -1, 4, 0, "February 19, 11759221"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Formatted(c.dayNumber, c.style, c.flags), c.expected);
    }
}

struct ParseCase {
    const char* name;
    const char* text;
    int result;
    std::int32_t dayNumber;
};

// Takes a range so that one table can run under several styles.
void ExpectParses(int style, const ParseCase* begin, const ParseCase* end) {
    for (const ParseCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->name) + " \"" + c->text + "\"");
        // Neither 0 nor a day used in the tables, so a parse that leaves out untouched fails the
        // check, on rejected text as well.
        std::int32_t out = 12345;
        EXPECT_EQ(ParseDate(c->text, style, out), c->result);
        EXPECT_EQ(out, c->dayNumber);
    }
}

// "Today" is fixed on a day whose year differs from every other year in the
// table, so a row that wrongly took the current year shows.
std::int32_t Today() { return DayNumber(6, 13, 2021); }

TEST(ParseDate, FullDateStyles) {
    FixedToday today(Today());
    // Years up to 50 mean 20xx and 51 to 99 mean 19xx; from 100 to 4000 they are taken as written.
    // Without separators the digits are split by place: "305" is month 3, day 05, and "1232" is
    // month 12, day 32, so it fails.
    const ParseCase cases[] = {
        {"short year", "3/5/97", 1, March5_1997},
        {"dashes and long year", "3-5-1997", 1, March5_1997},
        {"six digits", "030597", 1, March5_1997},
        {"eight digits", "03051997", 1, March5_1997},
        {"mixed separators", "3/5-97", 1, March5_1997},
        {"four digits take the current year", "0305", 1, DayNumber(3, 5, 2021)},
        {"three digits take the current year", "305", 1, DayNumber(3, 5, 2021)},
        {"one separator takes the current year", "12/25", 1, DayNumber(12, 25, 2021)},
        {"leap day of a common year", "2/29/97", 0, 0},
        {"leap day of 2000", "2/29/00", 1, DayNumber(2, 29, 2000)},
        {"leap day of 1900", "2/29/1900", 0, 0},
        {"year 50 is 2050", "1/1/50", 1, DayNumber(1, 1, 2050)},
        {"year 51 is 1951", "1/1/51", 1, DayNumber(1, 1, 1951)},
        {"year 0 is 2000", "1/1/0", 1, DayNumber(1, 1, 2000)},
        {"empty year is 2000", "1/1/", 1, DayNumber(1, 1, 2000)},
        {"year 100 stays", "1/1/100", 1, DayNumber(1, 1, 100)},
        {"year 4000", "12/31/4000", 1, 1461304},
        {"year 4001", "1/1/4001", 0, 0},
        {"month 13", "13/1/97", 0, 0},
        {"month 0", "0/1/97", 0, 0},
        {"day 32", "1/32/97", 0, 0},
        {"April 31", "4/31/97", 0, 0},
        {"day 0", "1/0/97", 0, 0},
        {"third separator", "5/3/97/1", 0, 0},
        {"digits out of every range", "1232", 0, 0},
        {"five digits below the range", "10099", 0, 0},
        {"nine digits", "123199999", 0, 0},
        {"no digits", "/", 0, 0},
        {"empty text is no date", "", 1, 0},
        {"letters", "3/5/9x", 0, 0},
        {"a space", "3/5/ 97", 0, 0},
        // 4294967296 + 305 wraps to 305 in 32 bits; it must not become 03/05.
        {"overflowing digits", "4294967601", 0, 0},
        {"overflowing month", "4294967299/5/97", 0, 0},
    };
    // Styles 0 and 2 print the year differently but accept the same input.
    ExpectParses(0, std::begin(cases), std::end(cases));
    ExpectParses(2, std::begin(cases), std::end(cases));
}

TEST(ParseDate, TakesTheCurrentYearFromToday) {
    {
        // Both FixedToday objects share one static day number, so this one has to be gone before
        // the next is made.
        FixedToday today(March5_1997);
        std::int32_t out = 0;
        EXPECT_EQ(ParseDate("0305", 0, out), 1);
        EXPECT_EQ(out, March5_1997);
    }
    FixedToday today(DayNumber(12, 31, 2030));
    std::int32_t out = 0;
    EXPECT_EQ(ParseDate("0305", 0, out), 1);
    EXPECT_EQ(out, DayNumber(3, 5, 2030));
    // A month alone in style 6 gets the current year and day 1.
    EXPECT_EQ(ParseDate("3", 6, out), 1);
    EXPECT_EQ(out, DayNumber(3, 1, 2030));
}

TEST(ParseDate, MonthYearStyles) {
    FixedToday today(Today());
    const std::int32_t march1997 = DayNumber(3, 1, 1997);
    // An accepted date falls on day 1 of its month. "397" is month 3 of 97, while a lone "13" is
    // read as a month and fails. A second separator is refused, since these styles have no day.
    const ParseCase cases[] = {
        {"separated", "3/97", 1, march1997},
        {"three digits", "397", 1, march1997},
        {"four digits", "0397", 1, march1997},
        {"six digits", "031997", 1, march1997},
        {"dash and long year", "03-1997", 1, march1997},
        {"month alone takes the current year", "3", 1, DayNumber(3, 1, 2021)},
        {"empty year is 2000", "12/", 1, DayNumber(12, 1, 2000)},
        {"year 51", "1/51", 1, DayNumber(1, 1, 1951)},
        {"month 13 alone", "13", 0, 0},
        {"month 0 alone", "0", 0, 0},
        {"two digits past 12", "99", 0, 0},
        {"four digits past month 12", "1300", 0, 0},
        {"month 13 with year", "13/97", 0, 0},
        {"year 4001", "1/4001", 0, 0},
        {"second separator", "3/5/97", 0, 0},
        {"seven digits", "1231997", 0, 0},
        {"empty text is no date", "", 1, 0},
    };
    ExpectParses(6, std::begin(cases), std::end(cases));
    ExpectParses(8, std::begin(cases), std::end(cases));
}

TEST(ParseDate, DisplayOnlyStylesFailEvenWhenEmpty) {
    // Empty text succeeds in styles 0, 2, 6 and 8. In these it has to fail, so an unsuitable style
    // outweighs empty text.
    for (int style : {1, 3, 4, 5, 7, 9, 10, 11, 12, -1}) {
        SCOPED_TRACE(style);
        std::int32_t out = 12345;
        EXPECT_EQ(ParseDate("", style, out), 0);
        EXPECT_EQ(out, 0);
        EXPECT_EQ(ParseDate("3/5/97", style, out), 0);
        EXPECT_EQ(out, 0);
    }
}

// Every parseable date formats back to a text that parses to the same day.
TEST(ParseDate, ReadsBackWhatFormatDateWrites) {
    FixedToday today(Today());
    // Exactly the hundred years that two digits can name: 1950 would print as 50 and read back as
    // 2050. Steps of 7 days give 5218 dates.
    for (std::int32_t n = DayNumber(1, 1, 1951); n <= DayNumber(12, 31, 2050); n += 7) {
        for (int style : {0, 2}) {
            std::int32_t out = 0;
            ASSERT_EQ(ParseDate(Formatted(n, style).c_str(), style, out), 1) << n;
            ASSERT_EQ(out, n) << Formatted(n, style);
        }
    }
}

}  // namespace
