/*
 * Checks the flag helpers on 8-, 16- and 32-bit words: a test yields 0 or 1, and setting or
 * clearing changes just the mask bits that fit in the word. The cases lean on masks wider than the
 * word and on the top bit, where sign extension or integer promotion could give a wrong answer.
 */
#include "support/flags.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Flags, TestTakesTheWidthOfTheWord) {
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"8-bit hit", TestFlag(std::uint8_t{0x81}, 0x80), 1},
        {"8-bit miss", TestFlag(std::uint8_t{0x81}, 0x02), 0},
        {"8-bit, mask above the word", TestFlag(std::uint8_t{0xFF}, 0x100), 0},
        {"16-bit hit", TestFlag(std::uint16_t{0x8000}, 0x8000), 1},
        {"16-bit, mask above the word", TestFlag(std::uint16_t{0xFFFF}, 0x10000), 0},
        {"16-bit signed word", TestFlag(std::int16_t{-32768}, 0x8000), 1},
        {"32-bit top bit", TestFlag(std::uint32_t{0x80000000u}, 0x80000000u), 1},
        {"32-bit any of several", TestFlag(std::uint32_t{0x10}, 0x30), 1},
        {"zero mask", TestFlag(std::uint32_t{0xFFFFFFFFu}, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(Flags, SetAndClear) {
    std::uint8_t narrow = 0x0F;
    // 0x1F0 cut to eight bits is 0xF0, and 0x0F | 0xF0 gives 0xFF. Clearing 0x81 next removes the
    // top and bottom bits, leaving 0x7E.
    SetFlag(&narrow, 0x1F0, 1);
    EXPECT_EQ(narrow, 0xFF) << "bits above 8 are dropped";
    SetFlag(&narrow, 0x81, 0);
    EXPECT_EQ(narrow, 0x7E);

    std::uint16_t word = 0;
    SetFlag(&word, 0x8001, 2);
    EXPECT_EQ(word, 0x8001) << "any nonzero on sets";
    SetFlag(&word, 0x0001, 0);
    EXPECT_EQ(word, 0x8000);

    std::int16_t signedWord = 0;
    SetFlag(&signedWord, 0x8000, 1);
    EXPECT_EQ(signedWord, -32768);
    SetFlag(&signedWord, 0x8000, 0);
    EXPECT_EQ(signedWord, 0);

    std::uint32_t wide = 0x80000000u;
    SetFlag(&wide, 0x00010000u, 1);
    EXPECT_EQ(wide, 0x80010000u);
    SetFlag(&wide, 0xFFFFFFFFu, 0);
    EXPECT_EQ(wide, 0u);

    // The cast gives the null pointer a word type. There is nothing to compare, so the test passes
    // if the call simply returns.
    SetFlag(static_cast<std::uint16_t*>(nullptr), 1, 1);
}

static_assert(TestFlag(std::uint8_t{4}, 4) == 1);
static_assert(!FlagWord<bool> && !FlagWord<std::uint64_t>);

}  // namespace
