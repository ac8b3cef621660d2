/*
 * Tests the tick helpers against a fake clock, so waits finish without real time passing. The
 * fixture resets the clock's globals, installs it as the tick source and puts the previous source
 * back afterwards. The tests cover elapsed time in tenths of a second, also across the 32-bit
 * wrap, and how promptly a wait ends.
 */
#include "support/ticks.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A hand-stepped clock: every reading advances it by g_step milliseconds.
std::uint32_t g_now = 0;
std::uint32_t g_step = 0;
int g_readings = 0;

std::uint32_t SteppedTicks() {
    ++g_readings;
    // The value from before the step is returned, so after a reading g_now is one step ahead of
    // what the caller saw.
    const std::uint32_t now = g_now;
    g_now += g_step;
    return now;
}

class TicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 0;
        g_step = 0;
        g_readings = 0;
        m_previous = SetTickSource(SteppedTicks);
    }
    void TearDown() override { SetTickSource(m_previous); }

private:
    TickSource m_previous = nullptr;
};

TEST_F(TicksTest, SourceReplacesTheClock) {
    g_now = 1234;
    EXPECT_EQ(TickCount(), 1234u);
    // Each call hands back the source it replaced. The stepped clock is put back at once, leaving
    // the fixture's state as it was.
    EXPECT_EQ(SetTickSource(nullptr), SteppedTicks);
    EXPECT_EQ(SetTickSource(SteppedTicks), nullptr);
}

TEST_F(TicksTest, TenthsElapsed) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t now;
        int tenths;
        int expected;
    };
    // One tenth is 100 ms. From 0xFFFFFFA0 the wrap is 96 ms away, so a reading of 0x60 means 192
    // ms and is too early for two tenths, while 0x68 means exactly 200 ms and is due.
    const Case cases[] = {
        {"not yet", 1000, 1199, 2, 0},
        {"exactly", 1000, 1200, 2, 1},
        {"later", 1000, 5000, 2, 1},
        {"zero tenths", 1000, 1000, 0, 1},
        {"negative tenths", 1000, 1000, -3, 1},
        {"across the wrap, not yet", 0xFFFFFFA0u, 0x00000060u, 2, 0},
        {"across the wrap, due", 0xFFFFFFA0u, 0x00000068u, 2, 1},
        {"start just before the wrap", 0xFFFFFFFFu, 0x000000C7u, 2, 1},
        {"target wraps, now does not", 0xFFFFFF00u, 0xFFFFFF10u, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_now = c.now;
        EXPECT_EQ(TenthsElapsed(c.start, c.tenths), c.expected);
    }
}

TEST_F(TicksTest, WaitTenthsPollsUntilDue) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t step;
        int tenths;
    };
    const Case cases[] = {
        {"one tenth", 5000, 7, 1},
        {"five tenths", 0, 30, 5},
        {"across the wrap", 0xFFFFFFC0u, 9, 1},
        {"coarse clock across the wrap", 0xFFFFFF9Cu, 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_now = c.start;
        g_step = c.step;
        WaitTenths(c.tenths);
        // Unsigned subtraction keeps this right across the wrap. In the first case, readings 7 ms
        // apart first reach 100 at 105, which lies within 100 to 106; one poll more would give 112
        // and fail.
        const std::uint32_t waited = g_now - c.start - c.step;  // time of the last reading
        const std::uint32_t wanted = static_cast<std::uint32_t>(c.tenths) * 100u;
        EXPECT_GE(waited, wanted);
        EXPECT_LT(waited, wanted + c.step) << "polled past the end";
    }
}

TEST_F(TicksTest, WaitOfNothingReturnsAtOnce) {
    // The clock has to move for a mistaken wait to end. Polling for even one tenth would take
    // about 100 readings, far above the limit of 4 shared by both calls.
    g_step = 1;
    WaitTenths(0);
    WaitTenths(-1);
    EXPECT_LE(g_readings, 4);
}

}  // namespace
