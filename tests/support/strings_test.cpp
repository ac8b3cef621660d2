/*
 * Checks space removal and case conversion, both done in place on a caller's buffer. Each function
 * returns the pointer it was given, and null comes straight back as null. Tables of inputs pin
 * down which characters count as spaces or letters, since tabs and bytes above ASCII have to stay
 * untouched.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RemoveSpaces, Modes) {
    struct Case {
        const char* name;
        const char* text;
        int mode;
        const char* expected;
    };
    // Bit 1 trims the front and bit 2 the back, so 3 trims both. Mode 0 is a separate case that
    // removes inner spaces too, and 4 has neither end bit, so the text stays whole.
    const Case cases[] = {
        {"mode 0: every space", " 9 : 05 pm ", SpacesAll, "9:05pm"},
        {"mode 3: both ends", " 9 : 05 pm ", SpacesOuter, "9 : 05 pm"},
        {"mode 2: trailing", " 9 : 05 pm ", SpacesTrailing, " 9 : 05 pm"},
        {"mode 1: leading", " 9 : 05 pm ", SpacesLeading, "9 : 05 pm "},
        {"runs of spaces", "   a  b   ", SpacesOuter, "a  b"},
        {"tabs stay", "\t a\t ", SpacesAll, "\ta\t"},
        {"tabs stop the trim", " \ta\t ", SpacesOuter, "\ta\t"},
        {"only spaces, mode 0", "    ", SpacesAll, ""},
        {"only spaces, mode 1", "    ", SpacesLeading, ""},
        {"only spaces, mode 2", "    ", SpacesTrailing, ""},
        {"empty", "", SpacesOuter, ""},
        {"no end bits", " a ", 4, " a "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buffer = c.text;
        EXPECT_EQ(RemoveSpaces(buffer.data(), c.mode), buffer.data());
        // The comparison stops at the terminator because the std::string keeps its old length
        // after the text inside it gets shorter.
        EXPECT_STREQ(buffer.c_str(), c.expected);
    }
    EXPECT_EQ(RemoveSpaces(nullptr, SpacesAll), nullptr);
}

TEST(CaseConversion, AsciiLettersOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* upper;
        const char* lower;
    };
    // The characters @ [ ` { sit directly beside A, Z, a and z in ASCII, so a range that is off by
    // one would change them. 0xE9 and 0xC9 differ by 0x20, just as ASCII letter cases do, yet must
    // not be converted.
    const Case cases[] = {
        {"letters", "Accounts Payable", "ACCOUNTS PAYABLE", "accounts payable"},
        {"edges of the alphabet", "azAZ@[`{", "AZAZ@[`{", "azaz@[`{"},
        {"digits and punctuation", "1099-MISC", "1099-MISC", "1099-misc"},
        {"high bytes unchanged", "caf\xe9 \xc9", "CAF\xe9 \xc9", "caf\xe9 \xc9"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string upper = c.text;
        EXPECT_EQ(UpperCaseText(upper.data()), upper.data());
        EXPECT_EQ(upper, c.upper);
        std::string lower = c.text;
        EXPECT_EQ(LowerCaseText(lower.data()), lower.data());
        EXPECT_EQ(lower, c.lower);
    }
    EXPECT_EQ(UpperCaseText(nullptr), nullptr);
    EXPECT_EQ(LowerCaseText(nullptr), nullptr);
}

}  // namespace
