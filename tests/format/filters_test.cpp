/*
 * Checks the filters that decide which characters integer, date, number and time input accepts.
 * ExpectAccepts tries every code from -128 to 255 against an exact list, so an extra accepted
 * character fails as surely as a missing one. Filters that depend on a style are wrapped in a
 * lambda that fixes it, giving ExpectAccepts a function of the character alone.
 */
#include "format/filters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character code from -128 to 255 (a signed char as well as a key
// code), checked against the exact set a filter should accept.
template <typename Filter>
void ExpectAccepts(Filter filter, const std::string& accepted) {
    for (int ch = -128; ch <= 255; ++ch) {
        // The range test comes first, so codes outside 1 to 127 count as refused before the cast
        // to char could turn them into something else.
        const bool expected = ch > 0 && ch < 128 && accepted.find(static_cast<char>(ch)) != std::string::npos;
        EXPECT_EQ(filter(ch), expected ? 1 : 0) << "character " << ch;
    }
}

const std::string Digits = "0123456789";

TEST(IsIntegerChar, DigitsAndMinus) { ExpectAccepts(IsIntegerChar, Digits + "-"); }

TEST(IsDateChar, ParseableStylesOnly) {
    struct Case {
        int style;
        std::string accepted;
    };
    // The four styles with characters are the ones ParseDate reads; the others accept nothing.
    const Case cases[] = {{0, Digits + "/-"}, {2, Digits + "/-"}, {6, Digits + "/-"},
                          {8, Digits + "/-"}, {1, ""},           {3, ""},
                          {11, ""},           {12, ""},          {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ExpectAccepts([&](int ch) { return IsDateChar(ch, c.style); }, c.accepted);
    }
}

TEST(IsNumberChar, ByStyle) {
    struct Case {
        int style;
        std::string accepted;
    };
    const Case cases[] = {
        {0, Digits + "-."}, {1, Digits + "-.%"}, {2, Digits + "-.$,"}, {3, Digits + "-."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ExpectAccepts([&](int ch) { return IsNumberChar(ch, c.style); }, c.accepted);
    }
}

TEST(IsTimeChar, ByStyle) {
    struct Case {
        int style;
        std::string accepted;
    };
    const std::string letters = "AaMmPp";
    const Case cases[] = {
        {0, Digits + ":" + letters},       {1, Digits + ":" + letters + " "},
        {2, Digits + ":"},                 {3, Digits + ":" + letters},
        {4, Digits + ":" + letters + " "}, {5, Digits + ":"},
        {6, Digits + ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ExpectAccepts([&](int ch) { return IsTimeChar(ch, c.style); }, c.accepted);
    }
}

}  // namespace
