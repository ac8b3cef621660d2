/*
 * Exercises what happens outside a window's client area: menu bar, system menu, caption boxes, hit
 * tests, and moving or sizing by keyboard and mouse. The first fixture swaps the menu service's
 * hooks for recorders, so the tests can see which window and command reach them without real
 * menus. Input is scripted first and then consumed, either by Pump or by the tracking loop that a
 * system command starts. Expected positions follow from the fixture frame, which is 300 wide with
 * its left edge at 20.
 */
#include "CoreFixture.h"
#include "platform/detail/nonclient.h"

namespace {

struct HookCall {
    HWND window;
    WPARAM command;
    LPARAM lParam;
};
std::vector<HookCall> g_menuCalls;
std::vector<HWND> g_systemMenuCalls;
std::vector<HWND> g_destroyed;

// Replaces the non-client hooks for one test and restores the saved set afterwards, so other tests
// keep the real ones. The hooks are lambdas without captures and report through the globals above,
// which is why SetUp must clear those first.
class NonClient : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_saved = GetNonClientHooks();
        g_menuCalls.clear();
        g_systemMenuCalls.clear();
        g_destroyed.clear();
        NonClientHooks hooks;
        hooks.menuBarHeight = [](HWND, HMENU, int) { return 20; };
        hooks.trackMenuBar = [](HWND window, HMENU, WPARAM command, LPARAM lParam) {
            g_menuCalls.push_back(HookCall{window, command, lParam});
        };
        hooks.trackSystemMenu = [](HWND window, POINT) { g_systemMenuCalls.push_back(window); };
        hooks.windowDestroyed = [](HWND window, HMENU menu) {
            // Windows without a menu are left out, so the list names just those whose bar would
            // need freeing.
            if (menu != nullptr) g_destroyed.push_back(window);
        };
        SetNonClientHooks(hooks);
    }
    void TearDown() override {
        SetNonClientHooks(m_saved);
        CoreTest::TearDown();
    }
    // An opaque non-null handle is enough, since the recording hooks never look inside it. It must
    // not be given to code that expects a real menu.
    static HMENU FakeMenu() { return reinterpret_cast<HMENU>(std::uintptr_t{0x40}); }
    NonClientHooks m_saved;
};

TEST_F(NonClient, MenuBarTakesRoomAndItsHookGetsTheKeys) {
    HWND frame = Frame();
    RECT before;
    GetClientRect(frame, &before);
    ASSERT_TRUE(SetMenu(frame, FakeMenu()));
    RECT after;
    GetClientRect(frame, &after);
    EXPECT_EQ(before.bottom - 20, after.bottom);
    HWND child = Child(frame, 1, 0, 0, 20, 20);
    SetFocus(child);
    Pump();
    ScriptAltKey('F');               // a letter: the bar looks for its mnemonic
    ScriptKey(VK_MENU);              // Alt alone opens the bar
    ScriptKey(VK_F10);
    ScriptKey(VK_SPACE, ScriptAlt);  // the system menu
    Pump();
    // Four keys are scripted but three calls are expected, because Alt+Space goes to the system
    // menu hook instead.
    ASSERT_EQ(3u, g_menuCalls.size());
    EXPECT_EQ(frame, g_menuCalls[0].window) << "the top-level window's bar, though a child has the focus";
    EXPECT_EQ(SC_KEYMENU, g_menuCalls[0].command);
    // The mnemonic arrives in lower case although the key was scripted as 'F'; 0 stands for
    // opening the bar without a letter.
    EXPECT_EQ('f', g_menuCalls[0].lParam);
    EXPECT_EQ(0, g_menuCalls[1].lParam);
    EXPECT_EQ(0, g_menuCalls[2].lParam);
    EXPECT_EQ(std::vector<HWND>{frame}, g_systemMenuCalls);
    DestroyWindow(frame);
    EXPECT_EQ(std::vector<HWND>{frame}, g_destroyed) << "the menu service can free the bar";
}

TEST_F(NonClient, ClicksOnTheBarAndTheSystemBoxReachTheHooks) {
    HWND frame = Frame();
    SetMenu(frame, FakeMenu());
    Pump();
    RECT window;
    GetWindowRect(frame, &window);
    const RECT bar = NonClientMenuBarRect(frame);
    // The bar's rectangle is relative to the window's corner, so the window's screen position is
    // added before clicking.
    ScriptClickAt(POINT{window.left + bar.left + 5, window.top + bar.top + 5});
    const int frameSize = GetSystemMetrics(SM_CXFRAME);
    ScriptClickAt(POINT{window.left + frameSize + 6, window.top + frameSize + 6});
    Pump();
    ASSERT_EQ(1u, g_menuCalls.size());
    EXPECT_EQ(SC_MOUSEMENU, g_menuCalls[0].command);
    EXPECT_EQ(std::vector<HWND>{frame}, g_systemMenuCalls);
}

TEST_F(NonClient, CaptionBoxesMinimizeMaximizeAndClose) {
    HWND frame = Frame();
    Pump();
    s_log.clear();
    SendMessage(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(frame));
    RECT rect;
    GetClientRect(frame, &rect);
    // A maximized window is larger than the desktop by its sizing border on each side, so its
    // client spans the full 640 pixels of width.
    EXPECT_EQ(640, rect.right) << "the frame lies outside the desktop";
    bool sawMaximized = false;
    for (const Recorded& r : s_log) sawMaximized = sawMaximized || (r.message == WM_SIZE && r.wParam == SIZE_MAXIMIZED);
    EXPECT_TRUE(sawMaximized);
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    GetWindowRect(frame, &rect);
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(320, rect.right);
    SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(frame));
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsIconic(frame));

    HWND fixed = Frame("Fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    SendMessage(fixed, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(fixed)) << "no maximize box, no maximizing";
    DestroyWindow(fixed);

    Pump();
    GetWindowRect(frame, &rect);
    const int frameSize = GetSystemMetrics(SM_CXFRAME);
    // Measured from the top right corner: past the sizing border, then 8 pixels left and 9 down,
    // which lands inside the close box.
    const POINT closeBox{rect.right - frameSize - 8, rect.top + frameSize + 9};
    EXPECT_EQ(HTCLOSE, SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)));
    ScriptClickAt(closeBox);
    Pump();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(NonClient, AltF4ClosesTheTopLevelWindow) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 0, 0, 20, 20);
    SetFocus(child);
    // The focus is in the child, yet the frame must be the window that closes.
    ScriptKey(VK_F4, ScriptAlt);
    Pump();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(NonClient, HitTestsFindEveryPart) {
    HWND frame = Frame();
    SetMenu(frame, FakeMenu());
    RECT r;
    GetWindowRect(frame, &r);
    struct Case {
        const char* name;
        POINT point;
        LRESULT hit;
    };
    // The right and bottom of a RECT are exclusive, so the last pixel inside is at right - 1,
    // bottom - 1. The menu bar point at top + 30 relies on the 20-pixel height that the fixture's
    // hook returns.
    const Case cases[] = {
        {"top left corner", {r.left, r.top}, HTTOPLEFT},
        {"left edge", {r.left + 1, r.top + 100}, HTLEFT},
        {"bottom right", {r.right - 1, r.bottom - 1}, HTBOTTOMRIGHT},
        {"caption", {r.left + 100, r.top + 10}, HTCAPTION},
        {"menu bar", {r.left + 100, r.top + 30}, HTMENU},
        {"client", {r.left + 100, r.top + 100}, HTCLIENT},
        {"outside", {r.right + 5, r.top}, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hit, SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)));
    }
}

}  // namespace

namespace {

using Tracking = CoreTest;

TEST_F(Tracking, KeyboardMoveFollowsTheArrowsAndEscapeTakesItBack) {
    HWND frame = Frame();
    Pump();
    RECT start;
    GetWindowRect(frame, &start);
    // The keys are queued before SC_MOVE is sent, because SendMessage returns only after the move
    // has ended. Each arrow shifts the window by 8 pixels, Return accepts the position and Escape
    // restores the one before the move.
    ScriptKey(VK_RIGHT);
    ScriptKey(VK_DOWN);
    ScriptKey(VK_RETURN);
    SendMessage(frame, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT moved;
    GetWindowRect(frame, &moved);
    EXPECT_EQ(start.left + 8, moved.left);
    EXPECT_EQ(start.top + 8, moved.top);
    ScriptKey(VK_LEFT);
    ScriptKey(VK_ESCAPE);
    SendMessage(frame, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT cancelled;
    GetWindowRect(frame, &cancelled);
    EXPECT_EQ(moved.left, cancelled.left);
}

TEST_F(Tracking, DraggingTheBorderSizesWithinTheMinimumTrackSize) {
    static const LONG minimumWidth = 150;
    s_handler = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        // Changes only the minimum width; returning false lets normal handling of the message
        // continue.
        if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = minimumWidth;
        return false;
    };
    HWND frame = Frame();
    Pump();
    RECT r;
    GetWindowRect(frame, &r);
    // Halfway down the side, away from the corners, so that the drag changes the width alone.
    const POINT edge{r.right - 1, (r.top + r.bottom) / 2};
    ScriptMouseDown(edge);
    ScriptMouseMove(POINT{edge.x + 40, edge.y});
    ScriptMouseUp(POINT{edge.x + 40, edge.y});
    Pump();
    GetWindowRect(frame, &r);
    EXPECT_EQ(340, r.right - r.left);
    const POINT left{r.left, (r.top + r.bottom) / 2};
    ScriptMouseDown(left);
    // Moving the left edge 300 pixels to the right would leave 340 - 300 = 40, so the width stops
    // at the minimum of 150. The limit must hold back the dragged edge and not push the opposite
    // one.
    ScriptMouseMove(POINT{left.x + 300, left.y});
    ScriptMouseUp(POINT{left.x + 300, left.y});
    Pump();
    RECT narrowed;
    GetWindowRect(frame, &narrowed);
    EXPECT_EQ(minimumWidth, narrowed.right - narrowed.left);
    EXPECT_EQ(r.right, narrowed.right) << "the right edge stays where it was";
}

}  // namespace
