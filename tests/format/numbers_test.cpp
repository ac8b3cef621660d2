/*
 * Runs the integer, number and currency formatters and the two parsers over tables of inputs and
 * compares the exact text or value that comes back. Formatting goes through small wrappers that
 * supply the output buffer and hand back its contents as a string, so a table row holds just the
 * arguments and the expected text. Longer inputs get tests of their own, which check where the
 * text is cut. The last test switches the process locale and sets it to "C" again, since the
 * setting is shared with whatever runs afterwards.
 */
#include "format/numbers.h"

#include "format/flags.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Formats into a 256-byte buffer followed by guard bytes, and checks that
// nothing was written past the buffer.
template <typename Format>
std::string Bounded(Format format) {
    // The formatters get a pointer and no size, so they must keep to FormatTextSize themselves.
    // The 16 extra bytes belong to the same array, so a short overrun is caught without damaging
    // other memory.
    char out[FormatTextSize + 16];
    // A non-zero fill also exposes a missing terminator: the returned text would run on into '#'
    // characters and match no expectation.
    std::memset(out, '#', sizeof out);
    format(out);
    for (int i = FormatTextSize; i < static_cast<int>(sizeof out); ++i) {
        EXPECT_EQ(out[i], '#') << "written past the buffer at " << i;
    }
    // strnlen stops at the buffer size, so an unterminated result comes back 256 long. The tests
    // that ask for a size of 255 therefore also prove that the terminator sits in the last byte.
    return std::string(out, strnlen(out, FormatTextSize));
}

std::string Integer(std::int32_t value, int flags, int width) {
    return Bounded([&](char* out) { FormatInteger(value, out, flags, width); });
}

// In the tables below style 0 is plain, 1 is percent and 2 is currency; other values give an empty
// text.
std::string Number(double value, int style, int decimals, int flags, int width) {
    return Bounded([&](char* out) { FormatNumber(value, out, style, decimals, flags, width); });
}

std::string Currency(double value, int decimals) {
    return Bounded([&](char* out) { FormatCurrency(value, out, decimals); });
}

TEST(FormatInteger, FlagsAndWidth) {
    struct Case {
        const char* name;
        std::int32_t value;
        int flags;
        int width;
        const char* expected;
    };
    // The sign takes one of the padded places: -5 at width 4 gets two zeros and becomes "-005". A
    // negative width pads on the right with spaces, so 42 at -5 gets three of them. The smallest
    // value is written as a subtraction because 2147483648 does not fit a 32-bit int before the
    // minus is applied.
    const Case cases[] = {
        {"zero blanked", 0, FmtBlankZero, 0, ""},
        {"zero shown", 0, 0, 0, "0"},
        {"zero padded", 0, FmtZeroPad, 3, "000"},
        {"zero blanked before padding", 0, FmtBlankZero | FmtZeroPad, 3, ""},
        {"minus counts in the width", -5, FmtZeroPad, 4, "-005"},
        {"width without the flag", 42, 0, 4, "42"},
        {"wider than the width", 12345, FmtZeroPad, 3, "12345"},
        {"largest", 2147483647, 0, 0, "2147483647"},
        {"smallest", -2147483647 - 1, 0, 0, "-2147483648"},
        {"negative width left-justifies", 42, FmtZeroPad, -5, "42   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Integer(c.value, c.flags, c.width), c.expected);
    }
}

// A field's width is 16-bit; padding stops at the 255 characters a buffer
// holds and keeps the digits.
TEST(FormatInteger, WideWidthStaysInTheBuffer) {
    const std::string text = Integer(-5, FmtZeroPad, 32000);
    // Fatal on purpose: substr(252) below throws when the text is shorter than that.
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text.front(), '-');
    // Position 252 starts the last three of 255 characters, so the zeros fill the middle and the
    // digit still comes last.
    EXPECT_EQ(text.substr(252), "005");
    EXPECT_EQ(Integer(7, FmtZeroPad, -32000), "7" + std::string(254, ' '));
}

TEST(FormatNumber, Styles) {
    struct Case {
        const char* name;
        double value;
        int style;
        int decimals;
        int flags;
        int width;
        const char* expected;
    };
    // Plain numbers round exact ties to even: 0.125 is exact in binary and gives "0.12", and 2.5
    // gives "2". Percent multiplies by 100 first, and its width leaves out the sign, so 0.05 at
    // width 5 becomes "005.0" plus "%". Infinity is padded with spaces even when zeros are asked
    // for.
    const Case cases[] = {
        {"plain", 3.14159, 0, 2, 0, 0, "3.14"},
        {"zero padded", 3.14159, 0, 2, FmtZeroPad, 8, "00003.14"},
        {"width without the flag", 3.14159, 0, 2, 0, 8, "3.14"},
        {"negative zero padded", -3.5, 0, 1, FmtZeroPad, 6, "-003.5"},
        {"no decimals", 2.5, 0, 0, 0, 0, "2"},
        {"exact tie rounds to even", 0.125, 0, 2, 0, 0, "0.12"},
        {"rounds up", 0.126, 0, 2, 0, 0, "0.13"},
        {"zero blanked", 0.0, 0, 2, FmtBlankZero, 0, ""},
        {"negative zero blanked", -0.0, 1, 2, FmtBlankZero, 0, ""},
        {"zero shown", 0.0, 0, 2, 0, 0, "0.00"},
        {"large", 1e15, 0, 0, 0, 0, "1000000000000000"},
        {"percent", 0.25, 1, 0, 0, 0, "25%"},
        {"percent with decimals", 0.125, 1, 1, 0, 0, "12.5%"},
        {"percent zero padded", 0.05, 1, 1, FmtZeroPad, 5, "005.0%"},
        {"currency", 1234.5, 2, 2, 0, 0, "$1,234.50"},
        {"currency ignores padding", 1234.5, 2, 2, FmtZeroPad, 12, "$1,234.50"},
        {"currency zero blanked", 0.0, 2, 2, FmtBlankZero, 0, ""},
        {"unknown style", 3.0, 7, 2, 0, 0, ""},
        {"negative style", 3.0, -1, 2, 0, 0, ""},
        {"infinity", std::numeric_limits<double>::infinity(), 0, 2, 0, 0, "inf"},
        {"infinity padded with spaces", -std::numeric_limits<double>::infinity(), 0, 2,
         FmtZeroPad, 6, "  -inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, 2, 0, 0, "nan"},
        {"negative decimals mean six", 1.5, 0, -1, 0, 0, "1.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Number(c.value, c.style, c.decimals, c.flags, c.width), c.expected);
    }
}

TEST(FormatNumber, LongTextsStayInTheBuffer) {
    // 1e300 has 301 digits before the point, so the cut at 255 falls inside the whole part.
    const std::string huge = Number(1e300, 0, 2, 0, 0);
    ASSERT_EQ(huge.size(), 255u);
    EXPECT_EQ(huge.substr(0, 4), "1000");
    // "50." and 255 decimals already need 258 characters. The text must start with the digits and
    // not with padding zeros, although the width asks for far more.
    const std::string decimals = Number(0.5, 1, 255, FmtZeroPad, 32000);
    ASSERT_EQ(decimals.size(), 255u);
    EXPECT_EQ(decimals.substr(0, 4), "50.0");
}

TEST(FormatCurrency, Digits) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* expected;
    };
    // Currency rounds halves away from zero, so 2.5 gives "$3" where the plain style gives "2".
    // Long texts keep their right end: 1e20 needs 21 digits, 6 commas, ".00" and the dollar,
    // exactly 31 characters. With a minus the dollar no longer fits, and -1e22 needs 33 characters
    // before the dollar, so its sign and leading "10" go too.
    const Case cases[] = {
        {"grouped", 1234.5, 2, "$1,234.50"},
        {"negative", -1234.5, 2, "$-1,234.50"},
        {"small rounds down", 0.004, 2, "$0.00"},
        {"half rounds away from zero", -0.5, 0, "$-1"},
        {"half rounds up", 2.5, 0, "$3"},
        {"millions", 1000000, 0, "$1,000,000"},
        {"three digits have no comma", 999, 0, "$999"},
        {"four digits", 1000, 1, "$1,000.0"},
        {"zero", 0.0, 2, "$0.00"},
        {"negative zero", -0.0, 2, "$0.00"},
        {"below a cent", 0.999, 2, "$1.00"},
        {"thirty-one characters fit", 1e20, 2, "$100,000,000,000,000,000,000.00"},
        {"the dollar dropped first", -1e20, 2, "-100,000,000,000,000,000,000.00"},
        {"then the sign and digits", -1e22, 2, ",000,000,000,000,000,000,000.00"},
        {"infinity", std::numeric_limits<double>::infinity(), 2, "$inf"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), 2, "$-inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 2, "$nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Currency(c.value, c.decimals), c.expected);
    }
}

// The digit loops end when the 31 places are full, however large the value.
TEST(FormatCurrency, HugeValuesFillThirtyOnePlaces) {
    for (int decimals : {0, 2, 255}) {
        SCOPED_TRACE(decimals);
        const std::string text = Currency(-std::numeric_limits<double>::max(), decimals);
        ASSERT_EQ(text.size(), 31u);
        // The sign and the dollar stand in front of the digits, so neither may appear once the
        // digits fill every place.
        EXPECT_EQ(text.find_first_not_of("0123456789,."), std::string::npos) << text;
    }
}

TEST(FormatCurrency, ClearsThirtyTwoBytes) {
    char out[FormatTextSize];
    std::memset(out, '#', sizeof out);
    FormatCurrency(5, out, 0);
    EXPECT_STREQ(out, "$5");
    // "$5" takes positions 0 and 1. The rest of the first 32 bytes must be zeroed, and the byte
    // after them must keep its fill.
    for (int i = 2; i < 32; ++i) EXPECT_EQ(out[i], '\0') << i;
    EXPECT_EQ(out[32], '#');
}

TEST(ParseInteger, Texts) {
    struct Case {
        const char* name;
        const char* text;
        int result;
        std::int32_t value;
    };
    // A foreign character refuses the whole text and stores 0, but a later minus merely ends the
    // reading, so "12-3" gives 12 and "--5" gives 0. Values out of range are clamped and still
    // count as read. The high byte is negative where char is signed and must be refused like other
    // non-digits.
    const Case cases[] = {
        {"leading zeros", "007", 1, 7},
        {"negative", "-42", 1, -42},
        {"stops at a second minus", "12-3", 1, 12},
        {"decimal point", "1.5", 0, 0},
        {"empty", "", 1, 0},
        {"lone minus", "-", 1, 0},
        {"double minus reads nothing", "--5", 1, 0},
        {"plus sign", "+5", 0, 0},
        {"space", " 5", 0, 0},
        {"largest", "2147483647", 1, 2147483647},
        {"smallest", "-2147483648", 1, -2147483647 - 1},
        {"too large clamps", "2147483648", 1, 2147483647},
        {"far too small clamps", "-99999999999999999999999", 1, -2147483647 - 1},
        {"high byte", "5\xB5", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 12345, so a parser that returned without storing a value would be
        // noticed.
        std::int32_t out = 12345;
        EXPECT_EQ(ParseInteger(c.text, out), c.result);
        EXPECT_EQ(out, c.value);
    }
}

TEST(ParseNumber, Texts) {
    struct Case {
        const char* name;
        const char* text;
        int style;
        int result;
        double value;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // 1e400 lies above the largest double, about 1.8e308, and the next text lies below the
    // smallest one. Both strings are named locals because the table keeps their c_str() pointers.
    const std::string tooLarge = "1" + std::string(400, '0');
    const std::string tooSmall = "-0." + std::string(400, '0') + "1";
    // The style decides which signs are accepted: the dollar and comma pass in currency, and the
    // percent sign passes in percent, where the value is divided by 100, so "12.5%" gives 0.125.
    const Case cases[] = {
        {"currency", "$1,234.50", 2, 1, 1234.5},
        {"negative currency", "$-1,234.50", 2, 1, -1234.5},
        {"percent", "12.5%", 1, 1, 0.125},
        {"comma in plain", "1,234", 0, 0, 0.0},
        {"dollar in percent", "$5", 1, 0, 0.0},
        {"percent in currency", "5%", 2, 0, 0.0},
        {"lone minus", "-", 0, 1, 0.0},
        {"lone point", ".", 0, 1, 0.0},
        {"empty", "", 0, 1, 0.0},
        {"leading point", ".5", 0, 1, 0.5},
        {"negative leading point", "-.5", 0, 1, -0.5},
        {"trailing point", "5.", 0, 1, 5.0},
        {"stops at a second point", "1.2.3", 0, 1, 1.2},
        {"stops at a later minus", "3-4", 0, 1, 3.0},
        {"unknown style reads as plain", "2.5", 9, 1, 2.5},
        {"unknown style refuses a comma", "2,5", 9, 0, 0.0},
        {"exponent letter", "1e5", 0, 0, 0.0},
        {"space", "1 5", 0, 0, 0.0},
        {"nearest double", "0.1", 0, 1, 0.1},
        {"too large", tooLarge.c_str(), 0, 1, infinity},
        {"too small", tooSmall.c_str(), 0, 1, -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out = 12345;
        EXPECT_EQ(ParseNumber(c.text, c.style, out), c.result);
        // The comparison is exact, so "0.1" must give the same double as the literal. Zeros of
        // either sign compare equal.
        EXPECT_EQ(out, c.value);
    }
}

// Another locale's decimal comma must change nothing.
TEST(Numbers, IgnoreTheUserLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* found = nullptr;
    for (const char* name : names) {
        // setlocale returns null and changes nothing when the name is not installed, so the loop
        // can simply try the next spelling.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(Number(3.14159, 0, 2, 0, 0), "3.14");
    double out = 0;
    EXPECT_EQ(ParseNumber("3.5", 0, out), 1);
    EXPECT_EQ(out, 3.5);
    // The checks above are non-fatal so that this line is reached even when they fail; otherwise
    // later tests would run in the foreign locale.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
