/*
 * Feeds scripted mouse, keyboard and display events through the platform's message queue and
 * checks which windows hear of them, in what order and with what parameters. The script calls line
 * up steps, which play when a loop asks for messages, be it Pump, a loop in the test or a nested
 * one in a window procedure. A typical test opens windows, pumps, clears s_log to drop the
 * start-up messages, scripts its input, pumps again and filters the log. Where a window has to
 * react, s_handler gets a function without captures, which shares data with the test through
 * statics and globals.
 */
#include "CoreFixture.h"
#include "platform/kernel.h"

namespace {

using Input = CoreTest;

POINT ClientPointOnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

TEST_F(Input, ClicksReachTheWindowUnderTheCursorInClientCoordinates) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 10, 10, 40, 40);
    Pump();
    s_log.clear();
    ScriptClickAt(ClientPointOnScreen(child, 5, 7));
    Pump();
    const auto clicks = MessagesAmong({WM_LBUTTONDOWN, WM_LBUTTONUP}, child);
    ASSERT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}), clicks);
    // The point was given as (5, 7) in the child, which sits at (10, 10) in the frame; the message
    // must carry it back in child coordinates, x in the low word and y in the high one.
    for (const Recorded& r : s_log) {
        if (r.window != child || r.message != WM_LBUTTONDOWN) continue;
        EXPECT_EQ(5, LOWORD(r.lParam));
        EXPECT_EQ(7, HIWORD(r.lParam));
        EXPECT_EQ(MK_LBUTTON, r.wParam);
    }
    EXPECT_TRUE(MessagesAmong({WM_LBUTTONDOWN}, frame).empty());
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndCloseClicks) {
    WNDCLASS plain{};
    // The class shares the recording procedure, so its messages land in the same log, but sets no
    // CS_DBLCLKS, without which a second quick press is sent as a plain WM_LBUTTONDOWN.
    plain.lpfnWndProc = RecordingProcedure;
    plain.lpszClassName = "PLAIN";
    ASSERT_NE(0, RegisterClass(&plain));
    HWND frame = Frame();
    HWND withDouble = Child(frame, 1, 0, 0, 40, 40);
    HWND without = CreateWindowEx(0, "PLAIN", "", WS_CHILD | WS_VISIBLE, 50, 0, 40, 40, frame, ControlId(2), nullptr,
                                  nullptr);
    Pump();
    s_log.clear();
    ScriptDoubleClickAt(ClientPointOnScreen(withDouble, 5, 5));
    ScriptDoubleClickAt(ClientPointOnScreen(without, 5, 5));
    // The clicks in the other window have come between, so this one starts afresh as a single
    // press; hence one double click among four presses.
    ScriptClickAt(ClientPointOnScreen(withDouble, 5, 5));
    ScriptClickAt(ClientPointOnScreen(withDouble, 25, 25));  // too far for a double click
    Pump();
    const std::vector<UINT> downs{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN}),
              MessagesAmong(downs, withDouble));
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}), MessagesAmong(downs, without));
}

TEST_F(Input, DisabledWindowsAndTheirChildrenGetNoInput) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 10, 10, 40, 40);
    HWND popup = CreateWindowEx(0, "RECORD", "Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 100, 80, frame,
                                nullptr, nullptr, nullptr);
    EnableWindow(frame, FALSE);
    SetFocus(popup);
    Pump();
    s_log.clear();
    ScriptClickAt(ClientPointOnScreen(child, 5, 5));
    ScriptClickAt(ClientPointOnScreen(frame, 100, 100));
    ScriptClickAt(POINT{60, 30});  // the frame's caption
    Pump();
    // Passes if the message belongs to another window or lies outside the mouse range. The
    // non-client press and the activation are barred for all windows, so the popup may not be
    // activated anew either.
    for (const Recorded& r : s_log) {
        EXPECT_TRUE((r.window != frame && r.window != child) || r.message < WM_MOUSEFIRST || r.message > WM_MOUSELAST)
            << "mouse message " << r.message << " reached a disabled window";
        EXPECT_NE(static_cast<UINT>(WM_NCLBUTTONDOWN), r.message);
        EXPECT_NE(static_cast<UINT>(WM_ACTIVATE), r.message) << "the click activated nothing";
    }
    EXPECT_EQ(popup, GetActiveWindow());
    EXPECT_EQ(popup, GetFocus());
    // The same click must arrive once the frame is enabled, which shows that the silence above
    // came from disabling and not from a misplaced point.
    EnableWindow(frame, TRUE);
    s_log.clear();
    ScriptClickAt(ClientPointOnScreen(child, 5, 5));
    Pump();
    EXPECT_EQ(std::vector<UINT>{WM_LBUTTONDOWN}, MessagesAmong({WM_LBUTTONDOWN}, child));
}

TEST_F(Input, CaptureRoutesTheMouseToTheCapturingWindow) {
    HWND frame = Frame();
    HWND left = Child(frame, 1, 0, 0, 40, 40);
    HWND right = Child(frame, 2, 100, 0, 40, 40);
    Pump();
    SetCapture(left);
    s_log.clear();
    ScriptClickAt(ClientPointOnScreen(right, 5, 5));
    Pump();
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}), MessagesAmong({WM_LBUTTONDOWN, WM_LBUTTONUP}, left));
    EXPECT_TRUE(MessagesAmong({WM_LBUTTONDOWN}, right).empty());
    for (const Recorded& r : s_log) {
        if (r.window != left || r.message != WM_LBUTTONDOWN) continue;
        // The capturing child's left edge is at 0 and the click at 100 + 5, so it sees x = 105,
        // outside its width of 40. Coordinates are read as signed, since under capture the mouse
        // can also be left of the window.
        EXPECT_EQ(105, static_cast<std::int16_t>(LOWORD(r.lParam)));
    }
    ReleaseCapture();
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND frame = Frame();
    HWND child = Child(frame, 1, 0, 0, 40, 40);
    SetFocus(child);
    Pump();
    s_log.clear();
    ScriptType("a(");
    ScriptKey(VK_RETURN);
    ScriptKey('C', ScriptControl);
    Pump();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Recorded& r : s_log) {
        if (r.window == child && (r.message == WM_KEYDOWN || r.message == WM_CHAR)) seen.emplace_back(r.message, r.wParam);
    }
    // The script types "(" as Shift with 9, so both keys go down before the character. Ctrl+C
    // yields character 3, the letter's place in the alphabet. Releases are not collected.
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'},       {WM_CHAR, 'a'},          {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, '9'},
        {WM_CHAR, '('},          {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},        {WM_KEYDOWN, VK_CONTROL},
        {WM_KEYDOWN, 'C'},       {WM_CHAR, 3}};
    EXPECT_EQ(expected, seen);
}

TEST_F(Input, KeyStateIsThatOfTheMessageBeingProcessed) {
    // Static, so that the handler can reach it without a capture; cleared because it outlives the
    // test when tests are repeated in one process.
    static std::vector<std::pair<WPARAM, bool>> shiftAtChar;
    shiftAtChar.clear();
    s_handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        // GetKeyState is negative while the key is down. Shift is pressed for the capital alone,
        // so 'a' must see it up and 'B' must see it down.
        if (message == WM_CHAR) shiftAtChar.emplace_back(wParam, GetKeyState(VK_SHIFT) < 0);
        return false;
    };
    HWND frame = Frame();
    SetFocus(frame);
    ScriptType("aB");
    // Everything is queued before any of it is processed.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    const std::vector<std::pair<WPARAM, bool>> expected{{'a', false}, {'B', true}};
    EXPECT_EQ(expected, shiftAtChar);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// A peek for one kind of message (the quit a loop looks for) finds other
// messages waiting: the queue has not run dry, so it plays no more of the
// script. It played all of it before, and a script that feeds itself never
// let the peek return.
TEST_F(Input, AFilteredPeekStopsPlayingTheScriptOnceMessagesWait) {
    HWND frame = Frame();
    SetFocus(frame);
    ScriptKey('A');
    ScriptKey('B');
    ScriptKey('C');
    MSG msg;
    // No quit is waiting, so the peek fails, but some steps of the three keys must be left; the
    // unfiltered loop afterwards plays the rest.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_GT(ScriptRemaining(), 0);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(ScriptRemaining(), 0);
}

TEST_F(Input, AltWithALetterIsASystemCharacterAndBeepsWithoutAMenu) {
    HWND frame = Frame();
    SetFocus(frame);
    Pump();
    s_log.clear();
    const int beeps = BeepCount();
    ScriptAltKey('Q');
    Pump();
    // Alt and Q each give a WM_SYSKEYDOWN. Q goes up first, while Alt is still held, as
    // WM_SYSKEYUP; Alt's own release is then a plain WM_KEYUP.
    EXPECT_EQ((std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSCOMMAND, WM_SYSKEYUP, WM_KEYUP}),
              MessagesAmong({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR, WM_KEYUP, WM_SYSCOMMAND}, frame));
    for (const Recorded& r : s_log) {
        if (r.message == WM_SYSCHAR) {
            EXPECT_EQ(static_cast<WPARAM>('q'), r.wParam);
        }
        if (r.message == WM_SYSCOMMAND) {
            // The system uses the low four bits of the command for itself, so they are masked off
            // before comparing.
            EXPECT_EQ(SC_KEYMENU, r.wParam & 0xFFF0);
            EXPECT_EQ('q', r.lParam);
        }
    }
    EXPECT_EQ(beeps + 1, BeepCount());
}

// Alt released with nothing between opens the menu; released after a
// window manager took a chord of it (Alt+F4 closes, Alt+Tab switches), it
// opens nothing.
TEST_F(Input, AltEndingAChordOpensNoMenu) {
    struct Case {
        const char* name;
        void (*between)();
        bool menu;
    } const cases[] = {
        {"Alt alone", [] {}, true},
        {"Alt+F4 of a window manager: a close request between", [] { ScriptCloseRequest(); }, false},
        {"Alt+Tab of a window manager: the keyboard taken between", [] { ScriptKeyboardTaken(); }, false},
    };
    // The close request is only recorded: the frame stays.
    s_handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        *result = 0;
        return message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE;
    };
    HWND frame = Frame();
    SetFocus(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pump();
        s_log.clear();
        // Press and release are scripted apart so that the case's step falls between them, as a
        // window manager's would.
        ScriptKeyDown(VK_MENU);
        c.between();
        ScriptKeyUp(VK_MENU);
        Pump();
        bool opened = false;
        for (const Recorded& r : s_log) {
            // A zero lParam means the menu was asked for with Alt alone; with a letter, as in the
            // Alt+Q test, lParam holds the character.
            if (r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_KEYMENU && r.lParam == 0) opened = true;
        }
        EXPECT_EQ(c.menu, opened);
    }
    s_handler = nullptr;
}

TEST_F(Input, ClickOnAnInactiveWindowActivatesIt) {
    HWND first = Frame("First");
    HWND second = CreateWindowEx(0, "RECORD", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 250, 200, 150, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_EQ(second, GetActiveWindow());
    Pump();
    s_log.clear();
    ScriptClickAt(ClientPointOnScreen(first, 10, 10));
    Pump();
    EXPECT_EQ(first, GetActiveWindow());
    EXPECT_EQ(first, GetTopWindow(nullptr));
    // The window is first asked whether the click may activate it, then activated, and the press
    // that caused all this is still delivered to it.
    const auto order = MessagesAmong({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}, first);
    EXPECT_EQ((std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}), order);
}

TEST_F(Input, DraggingTheCaptionMovesTheWindow) {
    HWND frame = Frame();
    RECT before;
    GetWindowRect(frame, &before);
    // Scripted points are screen coordinates, as is the window rectangle: 60 in and 10 down from
    // its corner is on the caption. The move and the release use the same offset, (30, 15), which
    // the window must follow.
    const POINT grab{before.left + 60, before.top + 10};
    ScriptMouseDown(grab);
    ScriptMouseMove(POINT{grab.x + 30, grab.y + 15});
    ScriptMouseUp(POINT{grab.x + 30, grab.y + 15});
    Pump();
    RECT after;
    GetWindowRect(frame, &after);
    EXPECT_EQ(before.left + 30, after.left);
    EXPECT_EQ(before.top + 15, after.top);
    EXPECT_EQ(nullptr, GetCapture());
}

// A procedure that runs its own loop, as a modal screen does, until a
// button-like child is clicked.
bool g_modalDone = false;
int g_modalDepth = 0;

TEST_F(Input, ScriptDrivesANestedModalLoop) {
    g_modalDone = false;
    g_modalDepth = 0;
    s_handler = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_USER) {
            ++g_modalDepth;
            HWND popup = CreateWindowEx(0, "RECORD", "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100,
                                        window, nullptr, nullptr, nullptr);
            CreateWindowEx(0, "RECORD", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, popup, ControlId(1), nullptr,
                           nullptr);
            EnableWindow(window, FALSE);
            MSG msg;
            // The flag is tested first, so the loop ends right after the dispatch that set it and
            // does not wait for one more message. GetMessage returns 0 on WM_QUIT, which ends the
            // loop as well.
            while (!g_modalDone && GetMessage(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            // The owner is enabled before the popup goes; in the other order the system could not
            // activate it and might turn to another window.
            EnableWindow(window, TRUE);
            DestroyWindow(popup);
            return true;
        }
        if (message == WM_LBUTTONUP && GetDlgCtrlID(window) == 1) g_modalDone = true;
        return false;
    };
    HWND frame = Frame();
    // The whole script has to be lined up before SendMessage, which does not return until the
    // nested loop is over; the wait keeps the clicks from running before the dialog exists.
    ScriptWaitVisible("Dialog");
    ScriptClickAt(POINT{60, 60});  // on the disabled frame: nothing
    ScriptCall([] { EXPECT_FALSE(g_modalDone); });
    ScriptClickWindow("RECORD", "OK");
    SendMessage(frame, WM_USER, 0, 0);
    EXPECT_TRUE(g_modalDone);
    EXPECT_EQ(1, g_modalDepth);
    EXPECT_EQ(0, ScriptRemaining());
    EXPECT_EQ(0, ScriptExhaustedCount());
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(Input, AnEmptyScriptEndsAWaitingLoopWithQuit) {
    static int reports = 0;
    reports = 0;
    SetScriptExhaustedHandler([](const char*) { ++reports; });
    Frame();
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        // A limit, so that a loop whose quit never comes fails instead of running on for good.
        ASSERT_LT(++dispatched, 1000);
    }
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(1, reports);
}

}  // namespace

namespace {

TEST_F(Input, ResizingTheDisplayRefitsMaximizedWindows) {
    HWND frame = Frame();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    Pump();
    s_log.clear();
    ScriptResizeDesktop(800, 500);
    Pump();
    EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(500, GetDesktopFramebuffer()->height);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(800, client.right);
    bool sized = false;
    for (const Recorded& r : s_log) sized = sized || (r.message == WM_SIZE && LOWORD(r.lParam) == 800);
    EXPECT_TRUE(sized);
}

// A display window made smaller keeps every popup reachable: those that
// would reach past the new edges move back in, a larger one keeps its
// top-left corner on the desktop, and one that fits stays.
TEST_F(Input, ShrinkingTheDisplayMovesPopupsBackInside) {
    HWND frame = Frame();
    // The rectangle before is left, top, right, bottom. The first popup is 200 by 160, so on a
    // desktop of 600 by 500 it goes to 600 - 200 = 400 and 500 - 160 = 340. The second, 700 by
    // 560, fits neither way and goes to (0, 0).
    struct Case {
        const char* name;
        RECT before;
        POINT after;
    } const cases[] = {
        {"past the right and bottom edges", {600, 400, 800, 560}, {400, 340}},
        {"larger than the desktop", {300, 200, 1000, 760}, {0, 0}},
        {"inside", {10, 20, 110, 120}, {10, 20}},
    };
    std::vector<HWND> popups;
    for (const Case& c : cases) {
        popups.push_back(CreateWindowEx(0, "RECORD", c.name, WS_POPUP | WS_CAPTION | WS_VISIBLE, c.before.left,
                                        c.before.top, c.before.right - c.before.left, c.before.bottom - c.before.top,
                                        frame, nullptr, nullptr, nullptr));
    }
    Pump();
    ScriptResizeDesktop(600, 500);
    Pump();
    for (std::size_t i = 0; i < popups.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        RECT rect;
        GetWindowRect(popups[i], &rect);
        EXPECT_EQ(rect.left, cases[i].after.x);
        EXPECT_EQ(rect.top, cases[i].after.y);
        EXPECT_EQ(rect.right - rect.left, cases[i].before.right - cases[i].before.left);
    }
}

TEST_F(Input, AWaitForAWindowThatNeverShowsIsReported) {
    static std::string reason;
    reason.clear();
    SetScriptExhaustedHandler([](const char* why) { reason = why; });
    // No window of that title is opened here, so the wait cannot be met; the loop ends when the
    // script gives up, and the report has to name the title.
    ScriptWaitVisible("Never");
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    EXPECT_NE(std::string::npos, reason.find("Never")) << reason;
}

}  // namespace

namespace {

TEST_F(Input, TheCursorFollowsTheClassAndTheSizingFrame) {
    WNDCLASS text{};
    text.lpfnWndProc = DefWindowProc;
    text.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    text.lpszClassName = "TEXTLIKE";
    ASSERT_NE(0, RegisterClass(&text));
    HWND frame = Frame();
    HWND field = CreateWindowEx(0, "TEXTLIKE", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, frame, ControlId(1),
                                nullptr, nullptr);
    Pump();
    ScriptMouseMove(ClientPointOnScreen(field, 5, 5));
    Pump();
    EXPECT_EQ(LoadCursor(nullptr, IDC_IBEAM), GetCursor());
    RECT r;
    GetWindowRect(frame, &r);
    // One pixel in from the left edge, halfway down, is the sizing border well away from its
    // corners, so the cursor is the horizontal double arrow.
    ScriptMouseMove(POINT{r.left + 1, (r.top + r.bottom) / 2});
    Pump();
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEWE), GetCursor());
    ScriptMouseMove(ClientPointOnScreen(frame, 150, 100));
    Pump();
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor()) << "a class without a cursor shows the arrow";
}

}  // namespace

namespace {

TEST_F(Input, CharactersComeOnlyThroughTranslation) {
    HWND frame = Frame();
    SetFocus(frame);
    Pump();
    s_log.clear();
    ScriptType("x\xE9");  // a key with its character, and a character with no key
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    // The 'x' key needs TranslateMessage to become a WM_CHAR, and the loop above leaves that call
    // out; 0xE9 has no key and arrives as a WM_CHAR without it.
    std::vector<WPARAM> characters;
    for (const Recorded& r : s_log) {
        if (r.message == WM_CHAR) characters.push_back(r.wParam);
    }
    EXPECT_EQ(std::vector<WPARAM>{0xE9}, characters) << "without TranslateMessage only the keyless character";
}

}  // namespace

namespace {

// Takes every close command, so the windows stay for the next look.
bool KeepOnClose(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_CLOSE) return false;
    *result = 0;
    return true;
}

class CloseRequest : public CoreTest {
protected:
    // Keeps one entry for each close command in order of arrival, so comparing with a list of one
    // window also catches a request sent twice or to a second window.
    static std::vector<HWND> CloseTargets() {
        std::vector<HWND> targets;
        for (const Recorded& r : s_log) {
            if (r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_CLOSE) targets.push_back(r.window);
        }
        return targets;
    }
    // The popup is owned by the frame, so destroying the frame at the end of a case takes it
    // along.
    static HWND Popup(HWND owner) {
        return CreateWindowEx(0, "RECORD", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 120, 80, owner, nullptr,
                              nullptr, nullptr);
    }
};

// The display's close button closes the display's window, which holds the
// frame: the frame hears of it even under an active modal popup.
TEST_F(CloseRequest, GoesToTheFrameWhateverIsActive) {
    struct Case {
        const char* name;
        void (*arrange)(HWND frame, HWND popup);
    };
    const Case cases[] = {
        {"a modal popup over the disabled frame",
         [](HWND frame, HWND popup) {
             EnableWindow(frame, FALSE);
             SetActiveWindow(popup);
         }},
        {"the frame itself active", [](HWND frame, HWND) { SetActiveWindow(frame); }},
        {"no window active", [](HWND, HWND) { SetActiveWindow(nullptr); }},
    };
    s_handler = &KeepOnClose;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = Frame();
        HWND popup = Popup(frame);
        Pump();
        c.arrange(frame, popup);
        s_log.clear();
        ScriptCloseRequest();
        Pump();
        EXPECT_EQ(CloseTargets(), std::vector<HWND>{frame});
        DestroyWindow(frame);
        Pump();
    }
}

TEST_F(CloseRequest, WithNoFrameEndsTheQueue) {
    ScriptCloseRequest();
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        ASSERT_LT(++dispatched, 1000);
    }
    EXPECT_EQ(WM_QUIT, msg.message);
    // The quit must come from the close request, not from the script running out, which ends a
    // loop with the same message.
    EXPECT_EQ(0, ScriptExhaustedCount());
}

}  // namespace
