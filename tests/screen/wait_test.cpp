// Wait windows on the program's own resources: opening, the dot steps
// paced by the tick count, Stop, closing and the sweep; and the other
// screens of the program that carry edit fields, opened and shown.
#ifdef LISTXFR_HAVE_EMBEDDED_RESOURCES

#include <gtest/gtest.h>

#include <strings.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fresh_context.h"
#include "objects/EditFieldObject.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/edit_api.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/modal.h"
#include "screen/object_api.h"
#include "screen/screens.h"
#include "screen/wait.h"
#include "support/ticks.h"

namespace {

// Object ids on the wait screen: 1 is the message line, 2 to 13 are the places of the twelve dots,
// and 14 is the Stop button.
constexpr int StopButtonId = 14;
constexpr int DotCount = 12;
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// The tick count the tests set by hand; with a step, every reading moves
// it on (the pushed look of a button waits on it).
std::uint32_t g_now = 0;
// Zero holds the clock still, which the tests of exact times need. Tests that press Stop with the
// keyboard set 1, because a wait for time to pass would not end on a clock that stands still.
std::uint32_t g_step = 0;

// Returns the value from before the step: with g_now at 1000 and a step of 1 the readings are
// 1000, 1001, 1002. The sum is unsigned and wraps past its largest value like a real tick count.
std::uint32_t TestTicks() {
    const std::uint32_t now = g_now;
    g_now += g_step;
    return now;
}

class WaitTest : public ::testing::Test {
protected:
    // The context is renewed before anything else, the resources are registered before the
    // framework starts, and the test clock goes in last. It starts at 1000 in every test, a number
    // that some tests count on.
    void SetUp() override {
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 800, 600));
        RegisterListxfrResources();
        ScrSetInstance(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT);
        ASSERT_EQ(ScrStartup(), 1);
        g_now = 1000;
        g_step = 0;
        m_previousTicks = SetTickSource(&TestTicks);
    }

    void TearDown() override {
        // The old clock returns before the shutdown, so nothing that runs there depends on a clock
        // that may be standing still.
        SetTickSource(m_previousTicks);
        static_cast<void>(ScrShutdown());
        // Input that a failed test left in the script would otherwise be played into the next one.
        ScriptClear();
        SetScriptExhaustedHandler(nullptr);
        m_context.Drop();
        StopPlatform();
        RegisterResources(nullptr, 0);
    }

    // The state hangs on the screen as its user data, so the reference holds only while the screen
    // exists: after ScrWaitClose it can still be read, after the sweep no longer.
    static WaitState& StateOf(Screen* wait) { return *static_cast<WaitState*>(ScrGetUserData(wait)); }

    // The buffer has room for 63 characters, more than the 26 the line holds, so a shortened text
    // in a test was cut by the line and not here.
    static std::string MessageOf(Screen* wait) {
        char text[64] = {};
        GetWindowText(ScrFindObject(wait, 1)->WindowHandle(), text, sizeof text);
        return text;
    }

    static COLORREF PixelAt(Screen* wait, int x, int y) {
        const HWND window = wait->WindowHandle();
        const HDC dc = GetDC(window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }

    // The centre pixel of each dot's place.
    static std::vector<COLORREF> DotCentres(Screen* wait) {
        std::vector<COLORREF> centres;
        for (int i = 0; i < DotCount; ++i) {
            ScrRect place{};
            // An EXPECT and not an ASSERT, because gtest allows the fatal form only in functions
            // that return void.
            EXPECT_EQ(ScrGetObjectRect(wait, i + 2, &place), 1);
            centres.push_back(PixelAt(wait, (place.left + place.right) / 2, (place.top + place.bottom) / 2));
        }
        return centres;
    }

    // Which dots are drawn, as 'x' (black) and '.'.
    static std::string Dots(Screen* wait) {
        std::string dots;
        for (const COLORREF centre : DotCentres(wait)) dots += centre == Black ? 'x' : '.';
        return dots;
    }

    TickSource m_previousTicks = nullptr;
    RenewableContext m_context;
};

TEST_F(WaitTest, OpenShowsTheMessageAndAFocusedStopButton) {
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->ResourceId(), 7);
    EXPECT_TRUE(IsWindowVisible(wait->WindowHandle()));
    EXPECT_EQ(ScrActiveScreen(), wait);
    // The wait window runs modally, so the frame behind it must not take input.
    EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));
    EXPECT_EQ(MessageOf(wait), "Converting Data");
    const ScreenObject* stop = ScrFindObject(wait, StopButtonId);
    EXPECT_TRUE(IsWindowVisible(stop->WindowHandle()));
    EXPECT_EQ(wait->FocusedObject(), stop);
    EXPECT_EQ(GetFocus(), stop->WindowHandle());
    const WaitState& state = StateOf(wait);
    EXPECT_EQ(state.canStop, 1);
    EXPECT_EQ(state.dot, 0);
    EXPECT_EQ(state.stopRequested, 0);
    EXPECT_EQ(state.closeAllowed, 0);
    // Looked at before the first ScrWaitStep, since that step draws a dot at once.
    EXPECT_EQ(Dots(wait), "............");
    // The message line is only shown, in the normal text colour (an
    // enabled static), and holds 26 characters.
    const HWND line = ScrFindObject(wait, 1)->WindowHandle();
    EXPECT_TRUE(IsWindowEnabled(line));
    char className[16] = {};
    GetClassName(line, className, sizeof className);
    EXPECT_STREQ(className, "STATIC");
    EXPECT_FALSE(ScrFindObject(wait, 1)->CanFocus());
    // A step with a message replaces the text. The line keeps the first 26 characters, which end
    // in the middle of "twenty".
    ScrWaitStep(wait, "A message longer than twenty-six characters");
    EXPECT_EQ(MessageOf(wait), "A message longer than twen");
}

// A null message gives the standard text. With 0 as the second argument the Stop button still
// exists but is hidden, and neither key may set the stop request.
TEST_F(WaitTest, WithoutAMessageItSaysPleaseWaitAndWithoutStopEnterAndEscapeDoNothing) {
    g_step = 1;
    Screen* wait = ScrWaitOpen(nullptr, 0);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(MessageOf(wait), "Please wait...");
    const ScreenObject* stop = ScrFindObject(wait, StopButtonId);
    EXPECT_TRUE(stop->HasFlag(ObjHidden));
    EXPECT_FALSE(IsWindowVisible(stop->WindowHandle()));
    EXPECT_EQ(StateOf(wait).canStop, 0);
    for (const int key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        ScriptKey(key);
        EXPECT_EQ(ScrWaitStep(wait, nullptr), 0);
        // Shows that the step really took the key from the script. Without it the test would also
        // pass if the key had never been delivered.
        EXPECT_EQ(ScriptRemaining(), 0);
    }
    EXPECT_EQ(StateOf(wait).stopRequested, 0);
}

// The stop request is a state and not a single event: the step that handles the press returns 1,
// and so does each later one until ScrWaitResetStop clears it. The reset also lets the next way of
// pressing begin at 0.
TEST_F(WaitTest, StopIsSeenByTheNextStepUntilReset) {
    g_step = 1;
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    // Keys come once the window has been seen.
    g_now += 1000;
    struct Press {
        const char* name;
        void (*script)();
    };
    const Press presses[] = {
        {"Enter", [] { ScriptKey(VK_RETURN); }},
        {"Escape", [] { ScriptKey(VK_ESCAPE); }},
        {"click", [] { ScriptClickWindow("BUTTON", "Stop"); }},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        EXPECT_EQ(ScrWaitStep(wait, nullptr), 0);
        press.script();
        EXPECT_EQ(ScrWaitStep(wait, nullptr), 1);
        EXPECT_EQ(ScrWaitStep(wait, nullptr), 1) << "stays until reset";
        ScrWaitResetStop(wait);
        EXPECT_EQ(StateOf(wait).stopRequested, 0);
    }
}

// Enter, Space and Escape typed as the window comes up were meant for the
// window before it (a quick double Enter in a dialog): they press no Stop.
// A click, and the same keys a little later, do.
TEST_F(WaitTest, KeysTypedAsTheWindowComesUpPressNoStop) {
    g_step = 1;
    struct Press {
        const char* name;
        void (*script)();
        std::uint32_t later;  // milliseconds after the window came up
        int stop;
    } const presses[] = {
        {"Enter at once", [] { ScriptKey(VK_RETURN); }, 0, 0},
        {"Space at once", [] { ScriptKey(VK_SPACE); }, 0, 0},
        {"Escape at once", [] { ScriptKey(VK_ESCAPE); }, 0, 0},
        {"a click at once", [] { ScriptClickWindow("BUTTON", "Stop"); }, 0, 1},
        {"Enter after a second", [] { ScriptKey(VK_RETURN); }, 1000, 1},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        Screen* wait = ScrWaitOpen("Converting Data", 1);
        ASSERT_NE(wait, nullptr);
        g_now += press.later;
        press.script();
        // This step handles the input and its own answer is not looked at; the next one reports
        // whether a stop was noted.
        static_cast<void>(ScrWaitStep(wait, nullptr));
        EXPECT_EQ(ScrWaitStep(wait, nullptr), press.stop);
        EXPECT_EQ(ScriptRemaining(), 0);
        ScrWaitClose(wait);
        // Each case needs a window that has just come up, so the old one is closed and swept away
        // before the next opens.
        ScrSweepScreens();
    }
}

// The first step draws a dot at once and the next is due only 200 ms later. The clock moves by one
// on every tenth call, so the thousand calls span 1000 to 1100, and however often the step is
// called a second dot may not appear.
TEST_F(WaitTest, AThousandStepsWithinATenthOfASecondDrawAtMostOneDot) {
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    for (int call = 0; call < 1000; ++call) {
        if (call % 10 == 9) ++g_now;
        ScrWaitStep(wait, nullptr);
    }
    EXPECT_EQ(g_now, 1100u);
    EXPECT_EQ(StateOf(wait).dot, 1);
    EXPECT_EQ(Dots(wait), "x...........");
}

// The dot value in the state is the number of dots on show. It climbs from 1 to 12, the thirteenth
// step sets it back to 0 and wipes all the places, and the fourteenth begins again with the first.
TEST_F(WaitTest, OneStepPerSecondDrawsOneDotEachAndTheThirteenthErases) {
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    for (int call = 1; call <= DotCount; ++call) {
        SCOPED_TRACE(call);
        ScrWaitStep(wait, nullptr);
        g_now += 1000;
        EXPECT_EQ(StateOf(wait).dot, call);
        EXPECT_EQ(Dots(wait), std::string(static_cast<std::size_t>(call), 'x') +
                                  std::string(static_cast<std::size_t>(DotCount - call), '.'));
    }
    ScrWaitStep(wait, nullptr);
    g_now += 1000;
    EXPECT_EQ(StateOf(wait).dot, 0);
    EXPECT_EQ(DotCentres(wait), std::vector<COLORREF>(DotCount, White)) << "erased with white";
    ScrWaitStep(wait, nullptr);
    EXPECT_EQ(Dots(wait), "x...........");
    // A filled ellipse in the place: the corners and the outside stay.
    ScrRect place{};
    ASSERT_EQ(ScrGetObjectRect(wait, 2, &place), 1);
    EXPECT_EQ(PixelAt(wait, place.left + 4, place.top + 1), Black);
    EXPECT_EQ(PixelAt(wait, place.left + 1, place.top + 4), Black);
    // Right and bottom are exclusive, so the last pixel inside is one less, and place.right itself
    // already lies outside.
    for (const POINT corner : {POINT{place.left, place.top}, POINT{place.right - 1, place.bottom - 1}}) {
        EXPECT_NE(PixelAt(wait, corner.x, corner.y), Black);
    }
    EXPECT_NE(PixelAt(wait, place.left - 1, place.top + 4), Black);
    EXPECT_NE(PixelAt(wait, place.right, place.top + 4), Black);
}

// The time passed has to be taken as an unsigned difference, which stays right when the count
// wraps. From 0xFFFFFF00 to 0xD0 it is 256 + 208 = 464 ms, enough for a second dot; from
// 0xFFFFFFC0 to 0x24 it is 64 + 36 = 100 ms, too little. Exactly 200 ms is enough.
TEST_F(WaitTest, DotsArePacedByTheTickCountAcrossItsWrap) {
    struct Case {
        const char* name;
        std::uint32_t first;
        std::uint32_t second;
        int dots;
    };
    const Case cases[] = {
        {"199 ms later", 5000, 5199, 1},
        {"200 ms later", 5000, 5200, 2},
        {"across the wrap, 464 ms later", 0xFFFFFF00u, 0x000000D0u, 2},
        {"across the wrap, 100 ms later", 0xFFFFFFC0u, 0x00000024u, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen* wait = ScrWaitOpen("Converting Data", 1);
        ASSERT_NE(wait, nullptr);
        g_now = c.first;
        ScrWaitStep(wait, nullptr);
        const std::uint32_t lastTick = StateOf(wait).lastTick;
        // The first step stores the tick it read, and the second step is measured from there, not
        // from the opening of the window.
        EXPECT_EQ(lastTick, c.first);
        g_now = c.second;
        ScrWaitStep(wait, nullptr);
        EXPECT_EQ(StateOf(wait).dot, c.dots);
        ScrWaitClose(wait);
        ScrSweepScreens();
    }
}

// Both the close command and ScrCloseScreen are refused while closeAllowed is 0. ScrWaitClose sets
// it to 1, hides the window, enables the frame again and ends the modal run.
TEST_F(WaitTest, TheUserCannotCloseItButWaitCloseDoes) {
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    SendMessage(wait->WindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ScrCloseScreen(wait), 0);
    EXPECT_FALSE(wait->HasFlag(ScreenClosed));
    EXPECT_TRUE(IsWindowVisible(wait->WindowHandle()));

    ScrWaitClose(wait);
    EXPECT_TRUE(wait->HasFlag(ScreenClosed));
    EXPECT_EQ(StateOf(wait).closeAllowed, 1);
    EXPECT_FALSE(IsWindowVisible(wait->WindowHandle()));
    EXPECT_TRUE(IsWindowEnabled(ScrFrameWindow()));
    EXPECT_EQ(ScrModalDepth(), 0);
    EXPECT_EQ(ModalStack().Count(), 0);
}

TEST_F(WaitTest, AfterCloseStepsWorkUntilTheSweepAndThenDoNothing) {
    g_step = 1;
    Screen* wait = ScrWaitOpen("Converting Data", 1);
    ASSERT_NE(wait, nullptr);
    g_now += 1000;
    ScriptKey(VK_RETURN);
    ASSERT_EQ(ScrWaitStep(wait, nullptr), 1);
    ScrWaitClose(wait);
    ASSERT_EQ(ScrIsScreen(wait), 1);
    // The stop request from before the close is still set, so the step answers 1 and still changes
    // the text: between close and sweep the screen and its state are intact.
    EXPECT_EQ(ScrWaitStep(wait, "Still here"), 1);
    EXPECT_EQ(MessageOf(wait), "Still here");
    ScrWaitClose(wait);
    EXPECT_EQ(ScrModalDepth(), 0) << "a second close ends no second run";

    ScrSweepScreens();
    ASSERT_EQ(ScrIsScreen(wait), 0);
    // The screen is gone and the pointer dangles, so these calls may only look it up among the
    // known screens, not read through it. Null must be harmless in the same way.
    EXPECT_EQ(ScrWaitStep(wait, "Gone"), 0);
    ScrWaitResetStop(wait);
    ScrWaitClose(wait);
    EXPECT_EQ(ScrWaitStep(nullptr, "None"), 0);
    ScrWaitResetStop(nullptr);
    ScrWaitClose(nullptr);
}

// Registers the program's resources without screen 7 and opens a wait window. It must return null
// and leave neither a screen in the registry nor a modal run behind.
TEST_F(WaitTest, OpenFailsWithoutTheWaitScreen) {
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    std::vector<ResourceEntry> withoutWait;
    for (int i = 0; i < count; ++i) {
        const bool isWait = entries[i].kind != nullptr && strcasecmp(entries[i].kind, "SCRS") == 0 &&
                            entries[i].id == 7;
        if (!isWait) withoutWait.push_back(entries[i]);
    }
    RegisterResources(withoutWait.data(), static_cast<int>(withoutWait.size()));
    const int screens = ScreenRegistry().Count();
    EXPECT_EQ(ScrWaitOpen("Converting Data", 1), nullptr);
    EXPECT_EQ(ScreenRegistry().Count(), screens);
    EXPECT_EQ(ScrModalDepth(), 0);
    // The full table goes back before the local vector ends. The checks above are EXPECTs, so this
    // line is reached even when one of them fails.
    RegisterListxfrResources();
}

// The screens that carry edit fields load, show and take values.
class ProgramScreenTest : public WaitTest {};

// Fields that only show text come in two forms: a disabled EDIT window or an enabled STATIC one.
// Both count as edit fields for AsEditField, and neither may take the focus. The Error screen has
// no field to check and is only opened and shown.
TEST_F(ProgramScreenTest, CarriedScreensOpenAndShow) {
    struct Field {
        int id;
        const char* windowClass;
        bool enabled;
    };
    struct Case {
        int screenId;
        const char* title;
        std::vector<Field> fields;
    };
    const Case cases[] = {
        {2, "Printing", {{2, "EDIT", false}, {4, "EDIT", false}}},
        {5, "Error", {}},
        {6, "Wait Known", {{1, "STATIC", true}, {2, "STATIC", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Screen* screen = ScrLoadScreen(c.screenId, 0);
        ASSERT_NE(screen, nullptr);
        ScrShowModeless(screen);
        ScrPumpMessages();
        EXPECT_TRUE(IsWindowVisible(screen->WindowHandle()));
        char title[32] = {};
        ScrGetScreenTitle(screen, title, sizeof title);
        EXPECT_STREQ(title, c.title);
        for (const Field& field : c.fields) {
            SCOPED_TRACE(field.id);
            const EditFieldObject* object = AsEditField(ScrFindObject(screen, field.id));
            ASSERT_NE(object, nullptr);
            char className[16] = {};
            GetClassName(object->WindowHandle(), className, sizeof className);
            EXPECT_STREQ(className, field.windowClass);
            EXPECT_EQ(IsWindowEnabled(object->WindowHandle()) != 0, field.enabled);
            EXPECT_TRUE(IsWindowVisible(object->WindowHandle()));
            // CanFocus is not a const method, hence the cast.
            EXPECT_EQ(const_cast<EditFieldObject*>(object)->CanFocus(), 0);
        }
        ScrHideModeless(screen);
        static_cast<void>(ScrCloseScreen(screen));
        ScrSweepScreens();
    }
}

// The last argument of ScrSetObjectText gives the form of the value: 2 passes a 16-bit number,
// which field 4 shows as "12", and 0 passes a zero-terminated string.
TEST_F(ProgramScreenTest, CarriedFieldsShowTheirValues) {
    Screen* printing = ScrLoadScreen(2, 0);
    Screen* waitKnown = ScrLoadScreen(6, 0);
    ASSERT_NE(printing, nullptr);
    ASSERT_NE(waitKnown, nullptr);
    const std::int16_t page = 12;
    ScrSetObjectText(printing, 4, &page, 2);
    ScrSetObjectText(printing, 2, "Printing the report", 0);
    const std::string longLine(300, 'w');
    ScrSetObjectText(waitKnown, 1, longLine.c_str(), 0);
    // Longer than the 300 characters put in, so the cut to 256 can come only from the field.
    char text[400] = {};
    GetWindowText(ScrFindObject(printing, 4)->WindowHandle(), text, sizeof text);
    EXPECT_STREQ(text, "12");
    GetWindowText(ScrFindObject(printing, 2)->WindowHandle(), text, sizeof text);
    EXPECT_STREQ(text, "Printing the report");
    // The display-only line holds its 256 characters.
    GetWindowText(ScrFindObject(waitKnown, 1)->WindowHandle(), text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(256, 'w'));
}

// The account fields hold 32-bit numbers, passed with size 4. Zero is shown as an empty field, and
// 4100 must come back unchanged; its four digits just fit the limit of four characters.
TEST_F(ProgramScreenTest, ItemAccountFieldsAreBlankForZeroAndDrawTheSunkenFrame) {
    Screen* accounts = ScrLoadScreen(130, 0);
    ASSERT_NE(accounts, nullptr);
    ScrShowModeless(accounts);
    for (int id = 7; id <= 9; ++id) {
        SCOPED_TRACE(id);
        const std::int32_t zero = 0;
        const std::int32_t number = 4100;
        ScrSetObjectText(accounts, id, &zero, 4);
        char text[8] = {};
        const HWND window = ScrFindObject(accounts, id)->WindowHandle();
        GetWindowText(window, text, sizeof text);
        EXPECT_STREQ(text, "");
        ScrSetObjectText(accounts, id, &number, 4);
        std::int32_t back = 0;
        ScrGetObjectText(accounts, id, &back, 4);
        EXPECT_EQ(back, 4100);
        EXPECT_EQ(SendMessage(window, EM_GETLIMITTEXT, 0, 0), 4);
    }
    // Lets the waiting paint messages run, since the frame pixels are read from the window below.
    ScrPumpMessages();
    ScrRect r{};
    ASSERT_EQ(ScrGetObjectRect(accounts, 7, &r), 1);
    ASSERT_TRUE(accounts->HasFlag(Screen3D));
    const HDC dc = GetDC(accounts->WindowHandle());
    // The frame lies outside the field and is read from the outside in: shadow three pixels away,
    // window frame colour two, white one. Because right and bottom are exclusive, right + 2 is
    // also the third pixel outside, where the highlight edge runs.
    EXPECT_EQ(GetPixel(dc, r.left - 3, r.top - 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, r.left - 2, r.top - 2), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc, r.left - 1, r.top - 1), White);
    EXPECT_EQ(GetPixel(dc, r.right + 2, r.bottom + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(accounts->WindowHandle(), dc);
    ScrHideModeless(accounts);
}

}  // namespace

#endif  // LISTXFR_HAVE_EMBEDDED_RESOURCES
