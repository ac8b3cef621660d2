/*
 * Runs the whole program through RunShell on a headless platform and plays scripted input into it.
 * A test queues its steps before the run starts; the shell's message loop then plays them, and
 * callbacks among the steps look at the live windows and leave what they saw in g_run or in static
 * locals, which the test body examines once RunShell has returned. A script has to end the program
 * itself, by Quit, a close request or a menu command, or else the run goes on. The fixture gives
 * each test a fresh context, platform and resource table, and tests that run the shell repeatedly
 * renew the first two between rounds.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "../screen/fresh_context.h"
#include "app/shell.h"
#include "objects/ScreenObject.h"
#include "platform/controls.h"
#include "platform/detail/nonclient.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/script.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/modal.h"
#include "screen/resource_tables.h"
#include "screen/screens.h"
#include "support/ItemArray.h"
#include "support/ticks.h"

namespace {

constexpr const char* FrameTitle = "Talvero/QuickBooks Conversion Utility: Version 1.0.1";
constexpr const char* MainTitle = "Talvero Conversion Utility";

// What a callback saw during a run, kept for the checks after it. The initial values differ from
// those a good run leaves, so a callback that never ran shows up as a failed expectation.
struct RunView {
    bool sawMain = false;
    HWND frame = nullptr;
    int closeScreenEnabled = -1;
    int fonts = 0;
    int pictures = 0;
    std::string boxCaption;
};
RunView g_run;

// Gives null when there is no active screen and also when another screen is the active one, so a
// result that is not null also proves that the main screen is in front.
Screen* MainScreen() {
    Screen* screen = ScrActiveScreen();
    return screen != nullptr && screen->ResourceId() == MainScreenId ? screen : nullptr;
}

// Plays as a script step while the shell runs, since the windows, fonts and pictures it looks at
// are gone afterwards. A failed ASSERT leaves this function alone; the run goes on, and the steps
// queued behind it still end the program.
void LookAtTheMainScreen() {
    // The handle is kept so that ExpectEverythingReleased can ask after the run whether the frame
    // was destroyed.
    g_run.frame = ScrFrameWindow();
    Screen* screen = MainScreen();
    ASSERT_NE(screen, nullptr);
    g_run.sawMain = IsWindowVisible(screen->WindowHandle()) != 0;
    // Keys reach the main screen: its window, or one of its controls, has the focus.
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == screen->WindowHandle() || IsChild(screen->WindowHandle(), focus));
    EXPECT_FALSE(IsWindowEnabled(ScrFrameWindow()));
    // The loop counts through the ids, so the Quit button and the list buttons must keep
    // consecutive numbers, with Quit first.
    for (std::int16_t id = QuitButtonId; id <= LastListButtonId; ++id) {
        ASSERT_NE(ScrFindObject(screen, id), nullptr) << id;
        EXPECT_EQ(ScrFindObject(screen, id)->ActivationHandler(), &MainScreenHandler) << id;
    }
    // Asked here while the main screen is active, which must give 1;
    // CommandHandlersOnlyKnowTheCloseCommand asks the same without a screen and gets 0.
    g_run.closeScreenEnabled = MainMenuStateHandler(nullptr, CommandCloseScreen);
    g_run.fonts = FontTable().Count();
    g_run.pictures = PictureTable().Count();
}

class ShellTest : public ::testing::Test {
protected:
    // The context is renewed before the platform starts, and the resources are registered before
    // any run, because the shell takes its main screen from them. The later rounds inside a test
    // rely on this one registration.
    void SetUp() override {
        g_run = RunView{};
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
        RegisterListxfrResources();
    }
    // Leftover script steps are dropped first so that none can play into the next test. The
    // context goes while the platform is still up, and the resource table is emptied last.
    void TearDown() override {
        ScriptClear();
        m_context.Drop();
        StopPlatform();
        RegisterResources(nullptr, 0);
    }

    // A previous instance other than null stands for a copy that is already running and sends
    // RunShell down its second-copy path.
    static ShellOutcome Run(HINSTANCE previous = nullptr) {
        return RunShell(GetModuleInstance(), previous, "", SW_SHOWDEFAULT);
    }

    // Holds for failed runs as well as finished ones. A callback must have stored g_run.frame
    // during the run, because a null handle is no window in any case and would prove nothing.
    static void ExpectEverythingReleased() {
        EXPECT_FALSE(IsWindow(g_run.frame));
        EXPECT_EQ(FontTable().Count(), 0);
        EXPECT_EQ(PictureTable().Count(), 0);
        EXPECT_EQ(ScreenRegistry().Count(), 0);
        EXPECT_EQ(GlobalFindAtom("TrellisBaseObjAtomLow"), 0);
    }

    RenewableContext m_context;
};

// The same run three times, with a different way out each time. The look at the main screen is
// queued ahead of the press, so it plays while the program is still whole.
TEST_F(ShellTest, QuitAltQOrACloseRequestEndsTheProgram) {
    struct Case {
        const char* name;
        void (*press)();
    };
    const Case cases[] = {
        {"click on Quit", [] { ScriptClickWindow("BUTTON", "&Quit"); }},
        {"Alt+Q", [] { ScriptAltKey('Q'); }},
        // The display's close button or a termination signal, while the
        // frame is disabled under the main screen's modal run.
        {"close request", [] { ScriptCloseRequest(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or a callback that failed to run would pass on the values of the
        // case before.
        g_run = RunView{};
        ScriptWaitVisible(MainTitle);
        ScriptCall(&LookAtTheMainScreen);
        c.press();
        EXPECT_EQ(Run(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_TRUE(g_run.sawMain);
        EXPECT_EQ(g_run.closeScreenEnabled, 1);
        // Font 0 and six fonts, six pictures, while the program ran.
        EXPECT_EQ(g_run.fonts, 7);
        EXPECT_EQ(g_run.pictures, 6);
        ExpectEverythingReleased();
        // Back to the state SetUp left, for the next case. After the last case this leaves a
        // platform running, which TearDown stops.
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

// Pixels of a colour in a rectangle of the window (window coordinates).
int CountColour(HWND window, RECT area, int colorIndex) {
    // The window DC covers the frame, caption and menu bar too, with its origin at the window's
    // top left corner; a client DC could not reach those parts.
    const COLORREF wanted = GetSysColor(colorIndex);
    const HDC dc = GetWindowDC(window);
    int count = 0;
    // Right and bottom are exclusive, as usual for a RECT, so an empty rectangle counts 0.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += GetPixel(dc, x, y) == wanted ? 1 : 0;
    }
    ReleaseDC(window, dc);
    return count;
}

// Measurements of one state of the frame. The -1 marks a look that was never taken, since a real
// count cannot be negative.
struct FrameLook {
    int clientTop = -1;  // client area's top below the window's top
    int boxInk = -1;     // caption box pixels in the glyphs' normal ink (edges too)
    int barInk = -1;     // menu bar text pixels in the normal ink
};

FrameLook LookAtTheFrame() {
    FrameLook look;
    const HWND frame = ScrFrameWindow();
    RECT window{};
    GetWindowRect(frame, &window);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    // Both values are screen coordinates, so the difference is the height of all that lies above
    // the client area: border, caption and menu bar.
    look.clientTop = origin.y - window.top;
    const int edge = GetSystemMetrics(SM_CXFRAME);
    // Only the width is needed, as CountColour works from the window's own corner. With a width of
    // 800 and an edge of 4, the box area runs from column 736 up to but not including 796.
    const int width = window.right - window.left;
    // The caption's boxes sit at its right end, clear of the title.
    look.boxInk = CountColour(frame, RECT{width - edge - 60, edge, width - edge, edge + GetSystemMetrics(SM_CYCAPTION) - 1},
                              COLOR_BTNTEXT);
    // The bar's last row is its dividing line.
    RECT bar = NonClientMenuBarRect(frame);
    bar.bottom -= 1;
    look.barInk = CountColour(frame, bar, COLOR_MENUTEXT);
    return look;
}

// The frame is disabled while the main screen runs, so its menus and
// caption boxes cannot work: they are drawn grey. Under a window manager
// the display's title bar shows the frame's title, and the frame draws no
// caption of its own.
TEST_F(ShellTest, TheFrameShowsItsMenusOffAndLeavesTheCaptionToAWindowManager) {
    // Static because the callbacks capture nothing and still have to hand their results to the
    // test body.
    static FrameLook bare;
    static FrameLook enabled;
    static FrameLook framed;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        bare = LookAtTheFrame();
        // The enabled look is left to the next script step and not taken right here, so that the
        // change of state comes before the measurement.
        EnableWindow(ScrFrameWindow(), TRUE);
    });
    ScriptCall([] {
        enabled = LookAtTheFrame();
        // Disabled again before the framed look, so that the third measurement differs from the
        // first in the window manager alone and its menu bar is grey too.
        EnableWindow(ScrFrameWindow(), FALSE);
        ScriptDisplayFramed(1);
        ScriptCall([] {
            framed = LookAtTheFrame();
            ScriptAltKey('Q');
        });
    });
    EXPECT_EQ(Run(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    // The glyphs lose their black ink; the boxes' dark edges keep theirs.
    EXPECT_LT(bare.boxInk, enabled.boxInk);
    EXPECT_EQ(bare.barInk, 0);
    EXPECT_GT(enabled.barInk, 0);
    // The client area moves up by the caption's height less one border. With a caption of 19 and a
    // border of 1, its top lies 18 pixels higher under a window manager.
    EXPECT_EQ(bare.clientTop - framed.clientTop, GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(framed.barInk, 0);
}

TEST_F(ShellTest, ListButtonsCanceledAtTheOpenDialogKeepTheScreen) {
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        Screen* screen = MainScreen();
        ASSERT_NE(screen, nullptr);
        for (std::int16_t id = FirstListButtonId; id <= LastListButtonId; ++id) {
            // The click positions are worked out while the steps are being queued, before any
            // dialog has opened; this holds because the buttons stay where they are.
            ScriptClickAt(WindowCentre(ScrFindObject(screen, id)->WindowHandle()));
            ScriptWaitVisible("Open QuickBooks Export File:");
            ScriptKey(VK_ESCAPE);
        }
        // Nested so that the checks are queued behind the clicks and Escapes of all the list
        // buttons.
        ScriptCall([] {
            // Looked up afresh: the callback captures nothing, and a dialog or other screen left
            // in front would give null here.
            Screen* main = MainScreen();
            ASSERT_NE(main, nullptr);
            EXPECT_FALSE(main->HasFlag(ScreenClosed));
            // The last button pressed holds the focus.
            EXPECT_EQ(GetFocus(), ScrFindObject(main, LastListButtonId)->WindowHandle());
            ScriptAltKey('Q');
        });
    });
    EXPECT_EQ(Run(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
}

TEST_F(ShellTest, MenuCommandsCloseTheMainScreen) {
    struct Case {
        const char* name;
        std::uint16_t command;
    };
    for (const Case c : {Case{"File Exit", CommandExit}, Case{"close the active screen", CommandCloseScreen}}) {
        SCOPED_TRACE(c.name);
        g_run = RunView{};
        // Static for the callback that captures nothing, and assigned on a line of its own because
        // a static initializer would run in the first round only.
        static std::uint16_t command;
        command = c.command;
        ScriptWaitVisible(MainTitle);
        ScriptCall(&LookAtTheMainScreen);
        // Posted straight to the frame. A disabled window gets no mouse or keyboard input, but
        // posted messages still reach it, so the command arrives although the menus are off.
        ScriptCall([] { PostMessage(ScrFrameWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0); });
        EXPECT_EQ(Run(), ShellOutcome::Finished);
        EXPECT_TRUE(g_run.sawMain);
        ExpectEverythingReleased();
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

// Calls the handlers directly, without a shell. The command handler answers 0 for CommandExit even
// though posting that command ends a run, so the exit does not depend on a nonzero answer here.
TEST_F(ShellTest, CommandHandlersOnlyKnowTheCloseCommand) {
    EXPECT_EQ(MainCommandHandler(nullptr, CommandExit), 0);
    EXPECT_EQ(MainCommandHandler(nullptr, 1035), 0);
    EXPECT_EQ(MainMenuStateHandler(nullptr, 1035), 0);
    // Without an active screen the close command is greyed.
    EXPECT_EQ(MainMenuStateHandler(nullptr, CommandCloseScreen), 0);
}

TEST_F(ShellTest, MissingMainScreenIsReportedInANoteBox) {
    int count = 0;
    const ResourceEntry* all = ListxfrResources(&count);
    // Static so that the entries outlive the test body: RegisterResources receives a bare pointer,
    // and TearDown, which replaces the table, runs after the body's locals are gone.
    static std::vector<ResourceEntry> withoutMain;
    withoutMain.clear();
    for (int i = 0; i < count; ++i) {
        // An entry may have no kind, so null is tested before the comparison. Kind and id must
        // both match, which keeps resources of other kinds that share the id.
        const bool isMain = all[i].kind != nullptr && strcasecmp(all[i].kind, "SCRS") == 0 && all[i].id == MainScreenId;
        if (!isMain) withoutMain.push_back(all[i]);
    }
    RegisterResources(withoutMain.data(), static_cast<int>(withoutMain.size()));
    // No wait for the main title comes first, because that screen never appears in this run. The
    // caption is copied while the box stands, since Return closes it.
    ScriptCall([] {
        const HWND box = FindWindow(MessageBoxClassName, nullptr);
        ASSERT_NE(box, nullptr);
        char caption[32] = {};
        GetWindowText(box, caption, sizeof caption);
        g_run.boxCaption = caption;
        g_run.frame = ScrFrameWindow();
        ScriptKey(VK_RETURN);
    });
    EXPECT_EQ(Run(), ShellOutcome::ScreenFailed);
    EXPECT_EQ(g_run.boxCaption, "Note");
    ExpectEverythingReleased();
}

LRESULT FirstCopyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// No script is queued: the second copy has to return by itself, without a main loop to end.
TEST_F(ShellTest, SecondCopyRaisesTheFirstAndEnds) {
    WNDCLASS firstClass{};
    firstClass.lpfnWndProc = &FirstCopyProc;
    firstClass.lpszClassName = "LISTXFR";
    ASSERT_NE(RegisterClass(&firstClass), 0);
    const HWND first = CreateWindowEx(0, "LISTXFR", FrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    // Minimized first, so that finding it no longer iconic afterwards proves that the second copy
    // restored it.
    ShowWindow(first, SW_SHOWMINIMIZED);
    EXPECT_EQ(Run(GetModuleInstance()), ShellOutcome::SecondInstance);
    EXPECT_FALSE(IsIconic(first));
    // With no registered screens and no frame window, the second copy left nothing of its own
    // behind.
    EXPECT_EQ(ScreenRegistry().Count(), 0);
    EXPECT_EQ(ScrFrameWindow(), nullptr);
}

// Writes the main screen as the program shows it, for the documentation.
TEST_F(ShellTest, MainScreenScreenshot) {
    static const std::string path = std::string(LISTXFR_SCREENSHOT_DIR) + "/main-screen.png";
    static int saved = 0;
    // Set again here because the static initializer does not run a second time when the test is
    // repeated in one process.
    saved = 0;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        Screen* screen = MainScreen();
        ASSERT_NE(screen, nullptr);
        // Frame first, then the screen, then the waiting messages, so that painting still pending
        // is on the desktop before it is saved.
        UpdateWindow(ScrFrameWindow());
        UpdateWindow(screen->WindowHandle());
        static_cast<void>(ScrPumpMessages());
        saved = SaveDesktopPng(path.c_str());
        // Fires the Quit button's handler directly, which ends the run without a further input
        // step.
        static_cast<void>(ScrFindObject(screen, QuitButtonId)->Fire(0, 0, 0, 0));
    });
    EXPECT_EQ(Run(), ShellOutcome::Finished);
    EXPECT_EQ(saved, 1) << path;
}

// The clock that tooltips see during the test. It moves only when a script step adds to it, so the
// delay neither slows the test nor depends on the machine's speed.
std::uint32_t g_fakeNow = 5000;
std::uint32_t FakeTicks() { return g_fakeNow; }

// Each picture button names its list in a tip after the pointer rests on
// it; the tip goes when the pointer leaves and when the button is pressed.
TEST_F(ShellTest, ListButtonsNameTheirListsInTips) {
    const TickSource previous = SetTickSource(&FakeTicks);
    static const std::pair<std::int16_t, const char*> Buttons[] = {
        {2, "Accounts"}, {3, "Customers"}, {4, "Vendors"}, {5, "Employees"}, {6, "Other Names"}, {7, "Items"},
    };
    static std::vector<std::string> shown;
    static bool goneOnLeave = false;
    static bool goneOnPress = false;
    shown.clear();
    goneOnLeave = goneOnPress = false;
    static const auto tip = [] { return FindWindow(TooltipClassName, nullptr); };
    // Gives an empty string when no tip is up, so a missing tip becomes an entry that differs from
    // the expected name and does not shift the ones after it.
    static const auto tipText = [] {
        char text[64] = {};
        if (tip() != nullptr) GetWindowText(tip(), text, sizeof text);
        return std::string(text);
    };
    // Uses the screen without a null check, so it may be called only while the main screen is
    // active.
    static const auto centre = [](std::int16_t id) { return WindowCentre(ScrFindObject(MainScreen(), id)->WindowHandle()); };
    // The clock is advanced in a queued step. Adding to it directly would happen while the script
    // is still being built, before the pointer has moved onto the button.
    static const auto rest = [] { ScriptCall([] { g_fakeNow += TooltipDelayMs; }); };
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        for (const auto& [id, name] : Buttons) {
            ScriptMouseMove(centre(id));
            rest();
            ScriptCall([] { shown.push_back(tipText()); });
        }
        // Onto the screen's face between the titles: the tip goes.
        ScriptMouseMove(POINT{centre(2).x, centre(2).y - 60});
        ScriptCall([] { g_fakeNow += 100; });
        ScriptCall([] { goneOnLeave = tip() == nullptr; });
        // The pointer rests on the button once more so that a tip is due again before the press;
        // otherwise its absence afterwards would say nothing about the press.
        ScriptMouseMove(centre(2));
        rest();
        ScriptClickAt(centre(2));
        ScriptWaitVisible("Open QuickBooks Export File:");
        ScriptCall([] { goneOnPress = tip() == nullptr; });
        ScriptKey(VK_ESCAPE);
        ScriptCall([] { ScriptClickAt(centre(QuitButtonId)); });
    });
    EXPECT_EQ(Run(), ShellOutcome::Finished);
    // The real clock returns before the checks, so a failed expectation cannot leave the fake one
    // to later tests.
    SetTickSource(previous);
    std::vector<std::string> expected;
    for (const auto& [id, name] : Buttons) expected.push_back(name);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(goneOnLeave);
    EXPECT_TRUE(goneOnPress);
}

}  // namespace
