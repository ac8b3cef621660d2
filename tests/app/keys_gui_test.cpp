// Keys typed faster than the program takes them: an Enter meant for the
// dialog before must not reach the wait window's Stop, which comes up in
// its place; an Enter typed once the wait window could be seen still does.
#include <gtest/gtest.h>

#include <string>

#include "conversion_fixture.h"
#include "support/ticks.h"

namespace {

// Each reading of the clock is a millisecond later, and a step of the
// script may move it on by more, so time depends on no real clock.
std::uint32_t g_now = 0;
std::uint32_t StepClock() { return ++g_now; }

class TypeAhead : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_now = 0;
        m_previousClock = SetTickSource(&StepClock);
    }
    void TearDown() override {
        SetTickSource(m_previousClock);
        ConversionTest::TearDown();
    }
    TickSource m_previousClock = nullptr;
};

std::string g_input;
std::uint32_t g_later = 0;
std::string g_output;

TEST_F(TypeAhead, EnterAsTheWaitWindowComesUpIsNoStop) {
    struct Case {
        const char* name;
        std::uint32_t later;  // milliseconds after the wait window came up
        int stopQuestions;
        const char* output;
    } const cases[] = {
        {"typed with the dialog's OK, before the window could be seen", 0, 0, "ahead.txt"},
        {"typed a second after the window came up", 1000, 1, "later.txt"},
    };
    g_input = CopyIn("customers_many.iif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        g_later = c.later;
        g_output = c.output;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptClickMainButton(3);
            ScriptType(g_input.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible(SaveTitle);
            ScriptType(g_output.c_str());
            ScriptKey(VK_RETURN);
            ScriptOption(Press::Option::JobCardsDefault);
            ScriptWaitVisible(WaitTitle);
            ScriptCall([] { g_now += g_later; });
            ScriptKey(VK_RETURN);
            if (g_later != 0) {
                // Stop asks first; Cancel lets the conversion go on.
                ScriptWaitVisible("Stop");
                ScriptCall([] { g_seen.stopQuestions += FindWindow(MessageBoxClassName, "Stop") != nullptr ? 1 : 0; });
                ScriptKey(VK_ESCAPE);
            }
            ScriptWaitVisible("Note");
            ScriptCall([] { g_now += 1000; });
            ScriptKey(VK_RETURN);
            ScriptAltKey('Q');
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_EQ(g_seen.stopQuestions, c.stopQuestions);
        ASSERT_EQ(g_seen.results.size(), 1u);
        EXPECT_EQ(ReadFile(m_folder + "/" + c.output), ConvertWithCli("customers", g_input, m_folder, ""));
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

}  // namespace
