/*
 * Checks window creation, destruction, focus, properties, coordinates, timers and the message
 * queue through the recording procedure of CoreTest. Messages are logged in s_log, and a test may
 * install s_handler to answer one itself by setting the result and returning true. Several tests
 * clear the log just before the step they measure, then compare the whole log or the part that
 * MessagesAmong picks. Posted messages and timers show up there only once the queue is pumped or a
 * message is dispatched.
 */
#include <cstring>

#include "CoreFixture.h"
#include "platform/kernel.h"
#include "support/ticks.h"

namespace {

using Windows = CoreTest;

// The creation list is compared whole, so an extra message fails it; the showing list is filtered
// to five messages, so others may come between them.
TEST_F(Windows, CreationSendsMessagesInOrder) {
    HWND frame = Frame("Frame", WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, frame);
    const std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(expected, Messages(frame));
    EXPECT_FALSE(IsWindowVisible(frame));

    s_log.clear();
    ShowWindow(frame, SW_SHOW);
    const std::vector<UINT> shown{WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS};
    EXPECT_EQ(shown, MessagesAmong({WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}, frame));
    EXPECT_EQ(frame, GetActiveWindow());
    EXPECT_EQ(frame, GetFocus());
}

TEST_F(Windows, CreateStructCarriesTheArguments) {
    // Static, so the handler can use it without a capture. The frame's own WM_CREATE fills it
    // first and the child's then overwrites it, so the checks below see the child's arguments.
    static CREATESTRUCT seen;
    static int parameter = 7;
    s_handler = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_CREATE) seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
        return false;
    };
    HWND frame = Frame();
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "RECORD", "Child", WS_CHILD | WS_VISIBLE, 5, 6, 70, 80, frame,
                                ControlId(42), nullptr, &parameter);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(&parameter, seen.lpCreateParams);
    EXPECT_EQ(frame, seen.hwndParent);
    EXPECT_EQ(5, seen.x);
    EXPECT_EQ(6, seen.y);
    EXPECT_EQ(70, seen.cx);
    EXPECT_EQ(80, seen.cy);
    EXPECT_STREQ("Child", seen.lpszName);
    EXPECT_EQ(static_cast<DWORD>(WS_EX_CLIENTEDGE), seen.dwExStyle);
    EXPECT_EQ(42, GetDlgCtrlID(child));
    EXPECT_EQ(child, GetDlgItem(frame, 42));
    EXPECT_EQ(frame, GetParent(child));
}

TEST_F(Windows, CreateFailsWhenCreateRefuses) {
    // An answer of -1 to WM_CREATE cancels the creation, so the caller gets null instead of a
    // window.
    s_handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE) return false;
        *result = -1;
        return true;
    };
    EXPECT_EQ(nullptr, Frame());
    EXPECT_EQ(nullptr, CreateWindowEx(0, "NO SUCH CLASS", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Windows, DestroyReachesParentThenChildrenAndForgetsHandles) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 0, 0, 50, 50);
    HWND grandchild = Child(child, 2, 0, 0, 10, 10);
    s_log.clear();
    ASSERT_TRUE(DestroyWindow(frame));
    // WM_DESTROY goes from the frame inward, then WM_NCDESTROY comes back from the innermost
    // window outward. Pairs are kept because the window matters here as much as the message.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Recorded& r : s_log) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.window, r.message);
    }
    const std::vector<std::pair<HWND, UINT>> expected{
        {frame, WM_DESTROY},          {child, WM_DESTROY},         {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY},   {child, WM_NCDESTROY},       {frame, WM_NCDESTROY}};
    EXPECT_EQ(expected, order);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ(nullptr, GetActiveWindow());
}

TEST_F(Windows, OwnedPopupsAreDestroyedWithTheirOwnerAndStayAbove) {
    HWND frame = Frame();
    HWND popup = CreateWindowEx(0, "RECORD", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 100, 80, frame,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(frame, GetWindow(popup, GW_OWNER));
    EXPECT_EQ(frame, GetParent(popup));
    // Activating the owner must not lift it over its popup. The point 60, 60 lies in the popup,
    // which spans 40 to 140 by 40 to 120.
    SetActiveWindow(frame);
    EXPECT_EQ(popup, GetTopWindow(nullptr)) << "an owned window stays above its owner";
    EXPECT_EQ(popup, WindowFromPoint(POINT{60, 60}));
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(Windows, ExtraBytesHoldAPointerInFourDeclaredBytes) {
    HWND frame = Frame();
    int target = 0;
    const auto pointer = reinterpret_cast<std::intptr_t>(&target);
    // The 0 returned is the value stored before. The pointer is read back before the word at
    // offset 2 is written, as that offset falls within the pointer's bytes.
    EXPECT_EQ(0, SetWindowLongPtr(frame, 0, pointer));
    EXPECT_EQ(pointer, GetWindowLongPtr(frame, 0));
    SetWindowWord(frame, 2, 0xBEEF);
    EXPECT_EQ(0xBEEF, GetWindowWord(frame, 2));
    EXPECT_EQ(0, GetWindowLongPtr(frame, 64)) << "outside the window data";
    EXPECT_EQ(0, SetWindowLongPtr(frame, -100, 5));
}

TEST_F(Windows, StyleIdAndTextCanBeReadAndWritten) {
    HWND frame = Frame("First");
    HWND child = Child(frame, 3, 0, 0, 10, 10);
    SetWindowLongPtr(child, GWLP_ID, 9);
    EXPECT_EQ(9, GetDlgCtrlID(child));
    SetWindowLongPtr(child, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_NE(0u, static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE)) & WS_BORDER);
    // Room for three characters and the null, so the 12-character title is cut to "Sec" and the
    // count returned is 3.
    char text[4];
    SetWindowText(frame, "Second title");
    EXPECT_EQ(12, GetWindowTextLength(frame));
    EXPECT_EQ(3, GetWindowText(frame, text, sizeof(text)));
    EXPECT_STREQ("Sec", text);
    EXPECT_EQ(frame, FindWindow("record", "Second title"));
    EXPECT_EQ(nullptr, FindWindow("RECORD", "First"));
}

LRESULT g_previousCalls = 0;
// The procedure Subclass stands in front of. It must be set before Subclass receives a message,
// since each one is passed on through it.
WNDPROC g_previous = nullptr;

LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 100 + CallWindowProc(g_previous, window, message, wParam, lParam);
    return CallWindowProc(g_previous, window, message, wParam, lParam);
}

TEST_F(Windows, SubclassingCallsThePreviousProcedure) {
    HWND frame = Frame();
    s_handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_USER) return false;
        ++g_previousCalls;
        *result = 5;
        return true;
    };
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(Subclass)));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(&CoreTest::RecordingProcedure), g_previous);
    EXPECT_EQ(Subclass, GetWindowProc(frame));
    // Subclass adds 100 to the 5 that the handler answers; once the old procedure is back, the
    // same message gives 5.
    EXPECT_EQ(105, SendMessage(frame, WM_USER, 0, 0));
    EXPECT_EQ(1, g_previousCalls);
    SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(g_previous));
    EXPECT_EQ(5, SendMessage(frame, WM_USER, 0, 0));
}

TEST_F(Windows, PropertiesAreKeyedByAtoms) {
    HWND frame = Frame();
    const ATOM low = GlobalAddAtom("TestAtomLow");
    const ATOM high = GlobalAddAtom("TestAtomHigh");
    ASSERT_NE(0, low);
    ASSERT_NE(low, high);
    EXPECT_EQ(low, GlobalFindAtom("testatomlow"));
    // Atoms count their additions. This one has now been added twice, so the first delete below
    // leaves it findable and the second removes it; 0 from GlobalDeleteAtom means success.
    EXPECT_EQ(low, GlobalAddAtom("TESTATOMLOW")) << "the same name gives the same atom";
    EXPECT_TRUE(SetProp(frame, low, 0x1234));
    EXPECT_TRUE(SetProp(frame, high, 0x5678));
    EXPECT_EQ(0x1234u, GetProp(frame, low));
    EXPECT_EQ(0x5678u, GetProp(frame, "TestAtomHigh"));
    EXPECT_EQ(0x1234u, RemoveProp(frame, low));
    EXPECT_FALSE(HasProp(frame, low));
    EXPECT_EQ(0u, GetProp(frame, low));
    EXPECT_EQ(0, GlobalDeleteAtom(low));
    EXPECT_EQ(low, GlobalFindAtom("TestAtomLow")) << "added twice, deleted once";
    EXPECT_EQ(0, GlobalDeleteAtom(low));
    EXPECT_EQ(0, GlobalFindAtom("TestAtomLow"));
    EXPECT_EQ(0, GlobalAddAtom(""));
    EXPECT_EQ(0, GlobalDeleteAtom(high));
}

TEST_F(Windows, SentMessagesRunAtOncePostedOnesThroughTheQueue) {
    HWND frame = Frame();
    Pump();
    s_log.clear();
    PostMessage(frame, WM_USER + 1, 1, 2);
    EXPECT_EQ(0u, MessagesAmong({WM_USER + 1}).size()) << "posting does not call the procedure";
    // Sent after the post yet logged before it, because SendMessage calls the procedure directly.
    SendMessage(frame, WM_USER + 2, 0, 0);
    EXPECT_EQ(std::vector<UINT>{WM_USER + 2}, MessagesAmong({WM_USER + 1, WM_USER + 2}));
    MSG msg;
    // PM_NOREMOVE only looks, so the next peek finds the same message again. It reaches the log at
    // DispatchMessage.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(WM_USER + 1, msg.message);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_USER + 1, msg.message);
    EXPECT_EQ(1u, msg.wParam);
    EXPECT_EQ(2, msg.lParam);
    DispatchMessage(&msg);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 2, WM_USER + 1}), MessagesAmong({WM_USER + 1, WM_USER + 2}));
    PostQuitMessage(3);
    // WM_QUIT makes GetMessage return zero, which ends a message loop, and carries the exit code 3
    // in wParam.
    ASSERT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(Windows, DefaultProcedureClosesAndDestroys) {
    HWND frame = Frame();
    // The default procedure turns SC_CLOSE into WM_CLOSE and answers that by destroying the
    // window.
    SendMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(frame));
    const std::vector<UINT> expected{WM_SYSCOMMAND, WM_CLOSE};
    EXPECT_EQ(expected, MessagesAmong({WM_SYSCOMMAND, WM_CLOSE}));
}

TEST_F(Windows, FocusMovesWithKillAndSetFocus) {
    HWND frame = Frame();
    HWND first = Child(frame, 1, 0, 0, 20, 20);
    HWND second = Child(frame, 2, 30, 0, 20, 20);
    SetFocus(first);
    s_log.clear();
    EXPECT_EQ(first, SetFocus(second));
    // Exactly two messages: the window losing the focus is told first, and each wParam names the
    // other window.
    ASSERT_EQ(2u, s_log.size());
    EXPECT_EQ(first, s_log[0].window);
    EXPECT_EQ(WM_KILLFOCUS, s_log[0].message);
    EXPECT_EQ(reinterpret_cast<WPARAM>(second), s_log[0].wParam);
    EXPECT_EQ(second, s_log[1].window);
    EXPECT_EQ(WM_SETFOCUS, s_log[1].message);
    EXPECT_EQ(reinterpret_cast<WPARAM>(first), s_log[1].wParam);
    // The focus is on a child of the frame, not on the frame itself, and still has to go.
    EnableWindow(frame, FALSE);
    EXPECT_EQ(nullptr, GetFocus()) << "disabling takes the focus away";
}

TEST_F(Windows, ScreenAndClientCoordinatesMap) {
    HWND frame = Frame("Frame", WS_POPUP | WS_BORDER | WS_VISIBLE);
    HWND child = Child(frame, 1, 10, 20, 50, 50);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // Frame origin 20, border 1 and the child's own offset add up to 31 and 41. The same border on
    // both sides takes 2 from the client size, so 300 by 200 gives 298 by 198.
    EXPECT_EQ(20 + 1 + 10, p.x);
    EXPECT_EQ(20 + 1 + 20, p.y);
    ScreenToClient(frame, &p);
    EXPECT_EQ(10, p.x);
    EXPECT_EQ(20, p.y);
    RECT rect;
    GetClientRect(frame, &rect);
    EXPECT_EQ(298, rect.right);
    EXPECT_EQ(198, rect.bottom);
    GetWindowRect(child, &rect);
    EXPECT_EQ(31, rect.left);
    EXPECT_EQ(81, rect.right);
}

TEST_F(Windows, MappedPointsAnswerTheOffsetAsTwoSignedWords) {
    HWND frame = Frame("Frame", WS_POPUP | WS_BORDER | WS_VISIBLE);
    HWND child = Child(frame, 1, 10, 20, 50, 50);
    POINT points[2] = {{0, 0}, {5, 5}};
    // The answer packs the x offset in the low word and the y offset in the high one. Without the
    // cast to short, -10 would read as 65526. The second point shows the shift: 5 less 20 is -15.
    const int inward = MapWindowPoints(frame, child, points, 2);
    EXPECT_EQ(-10, points[0].x);
    EXPECT_EQ(-15, points[1].y);
    EXPECT_EQ(-10, static_cast<short>(LOWORD(inward)));
    EXPECT_EQ(-20, static_cast<short>(HIWORD(inward)));
    const int outward = MapWindowPoints(child, frame, points, 2);
    EXPECT_EQ(0, points[0].x);
    EXPECT_EQ(5, points[1].y);
    EXPECT_EQ(10, static_cast<short>(LOWORD(outward)));
    EXPECT_EQ(20, static_cast<short>(HIWORD(outward)));
}

}  // namespace

namespace {

TEST_F(Windows, HidingAnInnerModalWindowActivatesTheOuterOne) {
    HWND frame = Frame();
    auto popup = [frame](const char* title) {
        return CreateWindowEx(0, "RECORD", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, frame, nullptr,
                              nullptr, nullptr);
    };
    HWND outer = popup("Outer");
    // With the frame disabled, hiding the inner popup has to activate the other popup, though the
    // frame owns both. Once both are hidden the frame gets the activation even while disabled.
    EnableWindow(frame, FALSE);
    HWND inner = popup("Inner");
    ASSERT_EQ(inner, GetActiveWindow());
    ShowWindow(inner, SW_HIDE);
    EXPECT_EQ(outer, GetActiveWindow()) << "not the disabled frame";
    EXPECT_EQ(outer, GetFocus());
    ShowWindow(outer, SW_HIDE);
    EXPECT_EQ(frame, GetActiveWindow()) << "with nothing else left, the owner";
    EnableWindow(frame, TRUE);
}

}  // namespace

namespace {

// Stands in for the clock, so time moves only when the test moves it.
std::uint32_t g_now = 1000;
std::uint32_t FakeTicks() { return g_now; }

TEST_F(Windows, TimersFireWhenDueAndOnlyWhenTheQueueIsEmpty) {
    const TickSource previous = SetTickSource(FakeTicks);
    g_now = 1000;
    HWND frame = Frame();
    Pump();
    ASSERT_EQ(7u, SetTimer(frame, 7, 100, nullptr));
    s_log.clear();
    Pump();
    EXPECT_TRUE(MessagesAmong({WM_TIMER}).empty());
    g_now += 100;
    // Posted when the timer set at 1000 is already due at 1100, and still handled first. The next
    // firing is due at 1200, so a second pump at 1100 stays quiet.
    PostMessage(frame, WM_USER, 0, 0);
    Pump();
    EXPECT_EQ((std::vector<UINT>{WM_USER, WM_TIMER}), MessagesAmong({WM_USER, WM_TIMER}));
    s_log.clear();
    Pump();
    EXPECT_TRUE(MessagesAmong({WM_TIMER}).empty()) << "the next one is due a period later";
    // The clock then goes to 2100, past several more periods, and a killed timer must stay silent.
    EXPECT_TRUE(KillTimer(frame, 7));
    g_now += 1000;
    Pump();
    EXPECT_TRUE(MessagesAmong({WM_TIMER}).empty());
    SetTickSource(previous);
}

}  // namespace

namespace {

TEST_F(Windows, AFilteredGetMessageWaitsOnlyForItsWindow) {
    HWND first = Frame("First");
    HWND second = Frame("Second");
    Pump();
    PostMessage(first, WM_USER, 1, 0);
    // The filter must pass over the message already posted to the first window; this scripted post
    // gives GetMessage one it can return. The wParam values 1 and 2 tell the two apart.
    ScriptCall([second] { PostMessage(second, WM_USER, 2, 0); });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, second, 0, 0));
    EXPECT_EQ(second, msg.hwnd);
    EXPECT_EQ(2u, msg.wParam);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(first, msg.hwnd) << "the other window's message is still waiting";
}

}  // namespace
