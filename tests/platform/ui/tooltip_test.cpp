/*
 * Tests tooltips against a fake clock, so that no test has to wait in real time. The test bodies
 * queue pointer moves, clock steps and checks as a script, and Pump then works through it in
 * order; a check made directly in the body would run before the script does. SetUp gives a button
 * a tooltip, and the tests watch for a window of the tooltip class as the pointer rests, moves,
 * clicks or leaves, and as the tool is changed, disabled or destroyed.
 */
#include <string>

#include "fixture.h"
#include "support/ticks.h"

namespace {

// Runs on from test to test without a reset, so only differences between readings mean anything.
std::uint32_t g_now = 1000;
std::uint32_t FakeTicks() { return g_now; }

class TooltipTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Keeps the earlier source for TearDown, as the replacement would otherwise outlast the
        // test.
        m_previousTicks = SetTickSource(&FakeTicks);
        m_button = Child("BUTTON", "Pic", BS_PUSHBUTTON, 40, 40, 70, 70, 9);
        ASSERT_TRUE(SetWindowTooltip(m_button, "Customers"));
        Pump();
        records.clear();
    }
    void TearDown() override {
        SetTickSource(m_previousTicks);
        UiTest::TearDown();
    }
    static HWND Tip() { return FindWindow(TooltipClassName, nullptr); }
    // The step is queued, not taken at once, so it falls between the moves and checks around it.
    // The lambda copies ms because it runs after this call has returned.
    static void After(std::uint32_t ms) { ScriptCall([ms] { g_now += ms; }); }
    // Checks, once the queue has run dry, whether a tip shows.
    void ExpectTip(const char* text, int line) {
        // Only the pointer text is copied, so the string must live until Pump; literals do. The
        // caller's line is traced because a failure would otherwise point only into this lambda.
        ScriptCall([text, line] {
            SCOPED_TRACE("line " + std::to_string(line));
            HWND tip = Tip();
            if (text == nullptr) {
                EXPECT_EQ(tip, nullptr);
                return;
            }
            ASSERT_NE(tip, nullptr);
            EXPECT_TRUE(IsWindowVisible(tip));
            EXPECT_EQ(Text(tip), text);
        });
    }
    // Offsets are from the centre of a button 70 wide, so small values of dx stay on it.
    POINT Inside(int dx = 0) const {
        POINT point = WindowCentre(m_button);
        point.x += dx;
        return point;
    }

    HWND m_button = nullptr;
    TickSource m_previousTicks = nullptr;
};

TEST_F(TooltipTest, ShowsAfterTheRestAndGoesWhenThePointerLeaves) {
    ScriptMouseMove(Inside());
    // One millisecond short of the delay; the next step of 1 reaches it exactly.
    After(TooltipDelayMs - 1);
    ExpectTip(nullptr, __LINE__);
    After(1);
    ScriptCall([this] {
        HWND tip = Tip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(Text(tip), "Customers");
        EXPECT_NE(GetWindowLong(tip, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
        // Below the pointer, on the desktop, and the focus stays.
        RECT frame{};
        GetWindowRect(tip, &frame);
        EXPECT_GT(frame.top, Inside().y);
        EXPECT_GT(frame.right - frame.left, 30);
        EXPECT_LE(frame.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_NE(GetActiveWindow(), tip);
    });
    // Moving about on the tool keeps the tip.
    ScriptMouseMove(Inside(5));
    After(100);
    ExpectTip("Customers", __LINE__);
    // The button starts at 40, 40 in the parent, so 5, 5 is off it.
    ScriptMouseMove(ClientPoint(m_parent, 5, 5));
    After(100);
    ExpectTip(nullptr, __LINE__);
    Pump();
}

TEST_F(TooltipTest, EveryMoveStartsTheWaitAgain) {
    ScriptMouseMove(Inside());
    After(400);
    ScriptMouseMove(Inside(3));
    After(400);
    // 800 ms have passed since the first move but only 400 since the second, so a tip here would
    // mean the wait was not restarted. The next 100 make it 500.
    ExpectTip(nullptr, __LINE__);
    After(100);
    ExpectTip("Customers", __LINE__);
    Pump();
}

TEST_F(TooltipTest, APressTakesTheTipAwayUntilThePointerLeaves) {
    ScriptMouseMove(Inside());
    After(TooltipDelayMs);
    ExpectTip("Customers", __LINE__);
    ScriptClickAt(Inside());
    ExpectTip(nullptr, __LINE__);
    ScriptMouseMove(Inside(4));
    // Twice the delay with the pointer still on the button shows that the press holds the tip
    // back, not a wait that is too short.
    After(2 * TooltipDelayMs);
    ExpectTip(nullptr, __LINE__);
    // Out and back in: the tip comes again.
    ScriptMouseMove(ClientPoint(m_parent, 5, 5));
    After(100);
    ScriptMouseMove(Inside());
    After(TooltipDelayMs);
    ExpectTip("Customers", __LINE__);
    Pump();
    // The button still clicks as before.
    EXPECT_EQ(Notifications(9), std::vector<WORD>{BN_CLICKED});
}

TEST_F(TooltipTest, GoesWithItsToolAndCanBeChangedOrTakenAway) {
    ScriptMouseMove(Inside());
    After(TooltipDelayMs);
    ScriptCall([this] {
        ASSERT_NE(Tip(), nullptr);
        SetWindowTooltip(m_button, "Vendors");
        // The visible tip takes the new text within the call, with no new wait. Disabling and
        // destroying the tool are likewise checked at once, before other messages run.
        EXPECT_EQ(Text(Tip()), "Vendors");
        EnableWindow(m_button, FALSE);
        EXPECT_EQ(Tip(), nullptr);
        EnableWindow(m_button, TRUE);
    });
    ScriptMouseMove(Inside(2));
    After(TooltipDelayMs);
    ScriptCall([this] {
        ASSERT_NE(Tip(), nullptr);
        DestroyWindow(m_button);
        EXPECT_EQ(Tip(), nullptr);
    });
    Pump();
    // The first button is destroyed by now, so the last part needs a tool of its own.
    HWND other = Child("BUTTON", "Other", BS_PUSHBUTTON, 40, 40, 70, 70, 10);
    ASSERT_TRUE(SetWindowTooltip(other, "Items"));
    // A null text takes the tooltip away and still counts as success, unlike the null window at
    // the end.
    ASSERT_TRUE(SetWindowTooltip(other, nullptr));
    ScriptMouseMove(WindowCentre(other));
    After(TooltipDelayMs);
    ExpectTip(nullptr, __LINE__);
    Pump();
    EXPECT_FALSE(SetWindowTooltip(nullptr, "x"));
}

}  // namespace
