/*
 * Checks how seconds since midnight become text in six clock styles and how text becomes seconds
 * again, with -1 standing for no time. Tables fix the expected results in both directions. Loops
 * over the day then show that splitting and joining a time undo each other and that the parser
 * reads what the formatter writes. ParseTime removes spaces from the text it is given, so the
 * tests pass it writable copies and not literals.
 */
#include "format/times.h"

#include "format/flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Formatted(std::int32_t seconds, int style, int flags = 0) {
    char out[FormatTextSize];
    // The fill makes sure the terminator comes from FormatTime, also when the text is empty.
    std::memset(out, '#', sizeof out);
    FormatTime(seconds, out, style, flags);
    return out;
}

TEST(FormatTime, EveryStyle) {
    struct Case {
        const char* name;
        std::int32_t seconds;
        int style;
        const char* expected;
    };
    const std::int32_t evening = 21 * 3600 + 5 * 60 + 30;
    // Styles 0 to 2 leave out the seconds and 3 to 5 show them; within each three come a single
    // letter, AM or PM, and the 24-hour clock. On the 12-hour clock hour 21 is written 09 and hour
    // 0 is written 12.
    const Case cases[] = {
        {"style 0", evening, 0, "09:05P"},
        {"style 1", evening, 1, "09:05 PM"},
        {"style 2", evening, 2, "21:05"},
        {"style 3", evening, 3, "09:05:30P"},
        {"style 4", evening, 4, "09:05:30 PM"},
        {"style 5", evening, 5, "21:05:30"},
        {"unknown style is style 0", evening, 6, "09:05P"},
        {"midnight", 0, 0, "12:00A"},
        {"midnight on a 24-hour clock", 0, 5, "00:00:00"},
        {"noon", 43200, 1, "12:00 PM"},
        {"after noon", 45930, 5, "12:45:30"},
        {"one in the afternoon", 13 * 3600, 0, "01:00P"},
        {"last second", 86399, 4, "11:59:59 PM"},
        {"morning", 9 * 3600 + 5 * 60, 1, "09:05 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Formatted(c.seconds, c.style), c.expected);
    }
}

TEST(FormatTime, NoTimeIsEmptyInEveryStyleAndFlagsDoNothing) {
    // 6 and 7 lie past the known styles and must give an empty text for -1 as well.
    for (int style = 0; style <= 7; ++style) {
        SCOPED_TRACE(style);
        EXPECT_EQ(Formatted(-1, style), "");
        EXPECT_EQ(Formatted(-1, style, FmtBlankZero), "");
    }
    // Midnight has the value 0 but is a real time, so FmtBlankZero must not blank it.
    EXPECT_EQ(Formatted(0, 2, FmtBlankZero | FmtZeroPad), "00:00");
}

TEST(SplitTime, PartsAndInverse) {
    // 12 * 3600 + 45 * 60 + 30 is 45930.
    const TimeParts parts = SplitTime(45930);
    EXPECT_EQ(parts.hours, 12);
    EXPECT_EQ(parts.minutes, 45);
    EXPECT_EQ(parts.seconds, 30);
    EXPECT_EQ(TimeValue(12, 45, 30), 45930);
    for (std::int32_t s = 0; s < 86400; ++s) {
        const TimeParts p = SplitTime(s);
        // Fatal, so a broken conversion reports once and not for up to 86400 values.
        ASSERT_EQ(TimeValue(p.hours, p.minutes, p.seconds), s);
    }
}

// Refused texts and empty ones both store -1; the result tells them apart, 0 for refused and 1 for
// empty.
struct ParseCase {
    const char* name;
    const char* text;
    int result;
    std::int32_t seconds;
};

void ExpectParses(int style, const ParseCase* begin, const ParseCase* end) {
    for (const ParseCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->name) + " \"" + c->text + "\"");
        char text[FormatTextSize];
        // ParseTime edits its argument, so it gets a copy and the table's literal stays untouched.
        std::strcpy(text, c->text);
        std::int32_t out = 12345;
        EXPECT_EQ(ParseTime(text, style, out), c->result);
        EXPECT_EQ(out, c->seconds);
    }
}

constexpr std::int32_t Hm(int hours, int minutes) { return hours * 3600 + minutes * 60; }

TEST(ParseTime, HoursAndMinutes) {
    // Without a colon, one or two digits are hours, and with three or four the last two are
    // minutes, so "905P" is 9 and 05. A marker needs an hour from 1 to 12, and 12 with A becomes
    // 0. The overflowing hour is 2^32 + 9, which would pass as 9 if it wrapped at 32 bits.
    const ParseCase cases[] = {
        {"pm in lower case", "9:05 pm", 1, Hm(21, 5)},
        {"midnight", "12:00 AM", 1, 0},
        {"noon", "12:00 PM", 1, Hm(12, 0)},
        {"one pm", "1P", 1, Hm(13, 0)},
        {"four digits", "0905", 1, Hm(9, 5)},
        {"three digits with a marker", "905P", 1, Hm(21, 5)},
        {"hours alone", "9", 1, Hm(9, 0)},
        {"two digits", "23", 1, Hm(23, 0)},
        {"marker without M", "9:05a", 1, Hm(9, 5)},
        {"spaces anywhere", " 9 : 0 5 P M ", 1, Hm(21, 5)},
        {"one digit of minutes", "9:5", 1, Hm(9, 5)},
        {"lone colon is midnight", ":", 1, 0},
        {"empty is no time", "", 1, -1},
        {"only spaces is no time", "   ", 1, -1},
        {"13 with a marker", "13:00P", 0, -1},
        {"hour 0 with a marker", "0:30A", 0, -1},
        {"hour 24", "24:00", 0, -1},
        {"minute 60", "9:60", 0, -1},
        {"five digits", "09050", 0, -1},
        {"second colon", "9:05:30", 0, -1},
        {"two markers", "9:05AP", 0, -1},
        {"digits after the marker", "9P05", 0, -1},
        {"M without a marker", "9:05M", 0, -1},
        {"two Ms", "9:05PMM", 0, -1},
        {"marker alone", "PM", 0, -1},
        {"a dot", "9.05", 0, -1},
        {"overflowing hours", "4294967305:00", 0, -1},
    };
    // Styles 0 and 1 write different markers but must read the same texts alike.
    ExpectParses(1, std::begin(cases), std::end(cases));
    ExpectParses(0, std::begin(cases), std::end(cases));
}

TEST(ParseTime, LettersOnlyInTwelveHourStyles) {
    // "21 05" becomes "2105" once its space is gone and is then read as four digits.
    const ParseCase style2[] = {
        {"marker refused", "9:05P", 0, -1},
        {"24-hour clock", "21:05", 1, Hm(21, 5)},
        {"spaces are removed first", "21 05", 1, Hm(21, 5)},
    };
    ExpectParses(2, std::begin(style2), std::end(style2));
    const ParseCase style5[] = {
        {"marker refused", "9:05:30PM", 0, -1},
        {"seconds", "21:05:30", 1, Hm(21, 5) + 30},
    };
    ExpectParses(5, std::begin(style5), std::end(style5));
}

TEST(ParseTime, HoursMinutesAndSeconds) {
    // Five or six digits end in seconds, so "90530" is 9, 05 and 30, while four are still hours
    // and minutes. Missing or empty seconds count as 0.
    const ParseCase cases[] = {
        {"marker with M", "9:05:30PM", 1, Hm(21, 5) + 30},
        {"six digits", "090530", 1, Hm(9, 5) + 30},
        {"five digits", "90530", 1, Hm(9, 5) + 30},
        {"four digits", "0905", 1, Hm(9, 5)},
        {"no seconds", "9:05", 1, Hm(9, 5)},
        {"empty seconds", "9:05:", 1, Hm(9, 5)},
        {"midnight with a marker", "12:00:01 AM", 1, 1},
        {"second 60", "9:05:60", 0, -1},
        {"seven digits", "0905300", 0, -1},
        {"third colon", "9:05:30:1", 0, -1},
        {"empty is no time", "", 1, -1},
    };
    ExpectParses(4, std::begin(cases), std::end(cases));
    ExpectParses(3, std::begin(cases), std::end(cases));
}

TEST(ParseTime, OtherStylesFailAndStillRemoveSpaces) {
    char text[] = " 9 : 05 ";
    std::int32_t out = 12345;
    // FormatTime treats style 6 as style 0, but ParseTime refuses it, after the spaces have
    // already been removed.
    EXPECT_EQ(ParseTime(text, 6, out), 0);
    EXPECT_EQ(out, -1);
    EXPECT_STREQ(text, "9:05");
    char empty[] = "";
    // Empty text normally reads as no time with result 1; an unknown style makes it 0.
    EXPECT_EQ(ParseTime(empty, -1, out), 0);
    EXPECT_EQ(out, -1);
}

// Every time of day formats to a text that parses back in the same style,
// except that the minute styles drop the seconds.
TEST(ParseTime, ReadsBackWhatFormatTimeWrites) {
    // A step of 7 shares no factor with 60, so all seconds values still occur while the loop stays
    // short.
    for (std::int32_t s = 0; s < 86400; s += 7) {
        for (int style = 0; style <= 5; ++style) {
            std::string text = Formatted(s, style);
            std::int32_t out = 0;
            ASSERT_EQ(ParseTime(text.data(), style, out), 1) << text;
            // In a minute style 91 seconds is written as one minute past midnight and reads back
            // as 60.
            ASSERT_EQ(out, style <= 2 ? s - s % 60 : s) << text;
        }
    }
}

}  // namespace
