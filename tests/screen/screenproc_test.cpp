/*
 * Opens small test screens in real windows, sends them Windows messages and checks what the
 * screen's window procedure makes of them: an event for the screen, a notification for an object,
 * a changed rectangle, painted pixels or a closed screen. The screen records are built in memory
 * and registered before the framework starts, and each test then loads one by its id. Tests of
 * events use a recording subclass whose overrides store what arrives, while tests of pixels, sizes
 * and closing use the framework's own class. The framework's points and rectangles put the
 * vertical value first, the reverse of Win32.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame_fixture.h"
#include "objects/ListBoxObject.h"
#include "objects/PushButtonObject.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "screen/control_attach.h"
#include "screen/screenproc.h"
#include "support/ResourceStream.h"

namespace {

constexpr int PlainId = 200;
constexpr int ThreeDId = 201;
constexpr int MdiId = 202;
constexpr int MdiMaxBoxId = 203;
constexpr int ListId = 204;
constexpr int PictureId = 205;
// Flag bits for the record header, joined with EveryScreenBit in SetUp. A screen loaded from a
// record with ThreeDBit has the Screen3D flag set, which the colour tests depend on.
constexpr std::uint32_t SysMenuBit = 0x0004;
constexpr std::uint32_t MaxBoxBit = 0x0008;
constexpr std::uint32_t ThreeDBit = 0x0080;

// One WM_COMMAND as the button saw it: the control handle comes from lParam and the code from the
// high word of wParam.
struct Notified {
    HWND control;
    int code;
};

// A push button that records its notifications and paints.
class RecordingButton : public PushButtonObject {
public:
    explicit RecordingButton(Screen& screen) : PushButtonObject(screen) {}
    void Notify(HWND control, int code) override { notified.push_back({control, code}); }
    // Counts the request and draws nothing, so a test that looks at pixels has to load its screen
    // with ScrLoadScreen instead.
    void PaintSelf(HDC) override { ++paints; }
    // Accepts the focus whatever the base class would answer, so the focus test does not hang on
    // the state of the button.
    int CanFocus() override { return 1; }
    std::vector<Notified> notified;
    int paints = 0;
};

// A screen that records the keys and clicks its procedure gives it.
class RecordingScreen : public Screen {
public:
    // Replaces the push-button type alone. Every other type code goes to the base class, so the
    // rest of a record is built as in an ordinary screen.
    std::unique_ptr<ScreenObject> CreateObject(std::int16_t typeCode) override {
        if (typeCode == static_cast<std::int16_t>(ObjectType::PushButton)) return std::make_unique<RecordingButton>(*this);
        return Screen::CreateObject(typeCode);
    }
    int Click(ScreenObject* object, const ScrEvent& event) override {
        clicks.push_back({object, event});
        return 0;
    }
    int Key(const ScrEvent& event) override {
        keys.push_back(event);
        return keyAnswer;
    }
    // The cast is unchecked and holds only while object 1 is a push button made by CreateObject
    // above. A missing object stays null, which the callers can test for.
    RecordingButton* Button() const { return static_cast<RecordingButton*>(ObjectWithId(1)); }

    // The object is null when the click hit the screen window itself. The pointers are borrowed
    // from the screen and end with it.
    std::vector<std::pair<ScreenObject*, ScrEvent>> clicks;
    std::vector<ScrEvent> keys;
    int keyAnswer = 1;
};

// Reads and opens a recording screen from its record and registers it,
// as ScrLoadScreen does for the framework's own class.
RecordingScreen* LoadRecordingScreen(int id) {
    auto screen = std::make_unique<RecordingScreen>();
    screen->SetResourceId(static_cast<std::int16_t>(id));
    const int read = ReadResourceRecord(KindScreen, id, [&](ResourceStream& stream) { return screen->Read(stream); });
    // Reading must answer exactly 1 and the window must open. On either failure the unique_ptr
    // deletes the half-built screen and the caller gets null.
    if (read != 1 || !screen->Open()) return nullptr;
    // Taken before Append, which gets the unique_ptr by reference and has to take the screen over:
    // otherwise the screen would be deleted on return and the result would dangle.
    RecordingScreen* opened = screen.get();
    if (!ScreenRegistry().Append(screen)) return nullptr;
    return opened;
}

// Two lists that differ in the first word after the object data, 20 against 0.
// ListRowHeightAnswersMeasureItem expects 20 as the row height of list 1 and no answer for list 2.
RecordBuilder ListScreen() {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Lists", 2, 40, 40, 200, 300);
    record.Object(5, 1, 10, 10, 100, 120, 0, 0x10000).I16(20).I16(0);
    record.Object(5, 2, 10, 130, 100, 240, 0, 0x10000).I16(0).I16(0);
    return record;
}

class ScreenProcTest : public StartedFrameTest {
protected:
    // The records are registered before Start, and the result is asserted here because a fatal
    // failure in SetUp makes gtest skip the test body, which could do nothing useful without a
    // running framework.
    void SetUp() override {
        StartedFrameTest::SetUp();
        m_resources.AddProgramTexts();
        m_resources.AddScreen(PlainId, PopupWithButtons("Plain", KindPopupCaption, EveryScreenBit | SysMenuBit));
        m_resources.AddScreen(ThreeDId, PopupWithButtons("3D", KindPopupCaption, EveryScreenBit | ThreeDBit));
        m_resources.AddScreen(MdiId, PopupWithButtons("Child", KindMdiSizable, EveryScreenBit | SysMenuBit));
        m_resources.AddScreen(MdiMaxBoxId,
                              PopupWithButtons("Big", KindMdiSizable, EveryScreenBit | SysMenuBit | MaxBoxBit));
        m_resources.AddScreen(ListId, ListScreen());
        RecordBuilder pictures;
        pictures.Header5(KindPopupBorder, EveryScreenBit, "Pictures", 1, 40, 40, 200, 300);
        // The rectangle is 84 - 10 = 74 high and 81 - 10 = 71 wide, the size of the item rectangle
        // that PictureButtonDrawRequestsChooseTheState passes.
        pictures.Object(9, 1, 10, 10, 84, 81, 0, 0, 0, 0, "Untitled").I16(0);
        m_resources.AddScreen(PictureId, pictures);
        Start();
        ASSERT_EQ(m_started, 1);
    }

    // Shows the screen only if it was loaded. Null is passed on, so each test asserts the result
    // before using it.
    RecordingScreen* ShownRecordingScreen(int id) {
        RecordingScreen* screen = LoadRecordingScreen(id);
        if (screen == nullptr) return nullptr;
        ScrShowScreen(screen, 1);
        return screen;
    }
};

// An arrow's virtual key code is also the code of a printable character: VK_LEFT is 0x25, the same
// as '%', and VK_DOWN is 0x28, the same as '('. The event therefore needs arrowKey beside the
// character, and the table sends both members of each pair. Presses of keys other than arrows must
// give no event on WM_KEYDOWN.
TEST_F(ScreenProcTest, KeyMessagesReachTheScreenAsEvents) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        bool reaches;
        std::uint8_t character;
        std::uint8_t modifiers;
        std::uint8_t arrowKey;
    };
    const Case cases[] = {
        {"typed letter", WM_CHAR, 'a', true, 'a', 0, 0},
        {"left arrow press", WM_KEYDOWN, VK_LEFT, true, 0x25, 0, 1},
        {"down arrow press", WM_KEYDOWN, VK_DOWN, true, 0x28, 0, 1},
        {"typed percent is no arrow", WM_CHAR, '%', true, 0x25, 0, 0},
        {"typed parenthesis is no arrow", WM_CHAR, '(', true, 0x28, 0, 0},
        {"other key press", WM_KEYDOWN, VK_F1, false, 0, 0, 0},
        {"home key press", WM_KEYDOWN, VK_HOME, false, 0, 0, 0},
        {"alt letter is upper case", WM_SYSCHAR, 'q', true, 'Q', EvAlt, 0},
    };
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen serves all cases, so the events of the case before have to go or the count
        // below would be wrong.
        screen->keys.clear();
        // SendMessage calls the window procedure directly. No message loop turns the WM_KEYDOWN
        // into a further WM_CHAR, so each case tests a single message.
        SendMessage(screen->WindowHandle(), c.message, c.key, 0);
        ASSERT_EQ(screen->keys.size(), c.reaches ? 1u : 0u);
        if (!c.reaches) continue;
        EXPECT_EQ(screen->keys[0].character, c.character);
        EXPECT_EQ(screen->keys[0].modifiers, c.modifiers);
        EXPECT_EQ(screen->keys[0].arrowKey, c.arrowKey);
        EXPECT_EQ(screen->keys[0].point, (ScrPoint{0, 0}));
    }
}

// Here the keys run through the message pump, with Shift and Control held by the script, because
// neither WM_CHAR nor WM_KEYDOWN carries those two keys in its parameters. The screen window takes
// the focus first, since keyboard input goes to the focused window.
TEST_F(ScreenProcTest, ShiftAndControlComeFromTheKeyboard) {
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    SetFocus(screen->WindowHandle());
    ScriptKey('A', ScriptShift);
    ScriptKey(VK_RIGHT, ScriptControl);
    ScriptCall([] {});
    static_cast<void>(ScrPumpMessages());
    // Two keys must give two events. The press of 'A' arrives as WM_KEYDOWN and again as WM_CHAR,
    // and only the second may count.
    ASSERT_EQ(screen->keys.size(), 2u);
    EXPECT_EQ(screen->keys[0].character, 'A');
    EXPECT_EQ(screen->keys[0].modifiers, EvShift);
    EXPECT_EQ(screen->keys[1].character, 0x27);
    EXPECT_EQ(screen->keys[1].arrowKey, 1);
    EXPECT_EQ(screen->keys[1].modifiers, EvControl);
}

TEST_F(ScreenProcTest, ClicksOnTheScreenReachClickWithoutAnObject) {
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    POINT inside{150, 100};
    // The script clicks at a place on the desktop, so the client point has to be converted first.
    ClientToScreen(screen->WindowHandle(), &inside);
    ScriptClickAt(inside);
    ScriptCall([] {});
    static_cast<void>(ScrPumpMessages());
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0].first, nullptr);
    // The client point was x 150, y 100. The event holds the vertical value first, hence {100,
    // 150}.
    EXPECT_EQ(screen->clicks[0].second.point, (ScrPoint{100, 150}));
    EXPECT_EQ(screen->clicks[0].second.modifiers, 0);

    struct Case {
        const char* name;
        UINT message;
        WPARAM keys;
        std::uint8_t modifiers;
    };
    // These messages are sent without any scripted key, so Shift and Control can come only from
    // the MK_ bits in wParam. The double click adds its own bit to them instead of replacing them.
    const Case cases[] = {
        {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, EvDoubleClick},
        {"shift click", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, EvShift},
        {"control double click", WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, EvDoubleClick | EvControl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->clicks.clear();
        SendMessage(screen->WindowHandle(), c.message, c.keys, MAKELPARAM(7, 9));
        ASSERT_EQ(screen->clicks.size(), 1u);
        // MAKELPARAM(7, 9) means x 7 and y 9, which becomes {9, 7} in the event.
        EXPECT_EQ(screen->clicks[0].second.point, (ScrPoint{9, 7}));
        EXPECT_EQ(screen->clicks[0].second.modifiers, c.modifiers);
    }
}

// The low word of wParam chooses the object and the high word is the code handed to its Notify.
// The first command names object 1, the second id 9, and the single recorded entry shows that the
// second did not end up at the button.
TEST_F(ScreenProcTest, CommandGoesToTheObjectWithThatId) {
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    RecordingButton* button = screen->Button();
    ASSERT_NE(button, nullptr);
    SendMessage(screen->WindowHandle(), WM_COMMAND, MAKEWPARAM(1, BN_DOUBLECLICKED),
                reinterpret_cast<LPARAM>(button->WindowHandle()));
    SendMessage(screen->WindowHandle(), WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);
    ASSERT_EQ(button->notified.size(), 1u);
    EXPECT_EQ(button->notified[0].control, button->WindowHandle());
    EXPECT_EQ(button->notified[0].code, BN_DOUBLECLICKED);
}

TEST_F(ScreenProcTest, FocusOnTheScreenWindowMovesToTheFocusedObject) {
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ScrSetFocusObject(screen, 2, SelectNone), 1);
    ASSERT_EQ(GetFocus(), screen->ObjectWithId(2)->WindowHandle());
    // The focus first leaves the screen altogether, so that the next call is a true return to the
    // screen window and gives it WM_SETFOCUS.
    SetFocus(ScrFrameWindow());
    SetFocus(screen->WindowHandle());
    EXPECT_EQ(GetFocus(), screen->ObjectWithId(2)->WindowHandle());
}

// WM_SIZE brings a new width and height and must leave the top left corner alone; WM_MOVE brings a
// new corner and must keep the size. The messages are only sent, the window itself is not resized,
// so the rectangle can have changed through the procedure alone.
TEST_F(ScreenProcTest, MoveAndSizeKeepTheScreenRectangle) {
    Screen* screen = ScrLoadScreen(MdiId, 0);
    ASSERT_NE(screen, nullptr);
    const ScrRect before = screen->Rect();
    SendMessage(screen->WindowHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 150));
    EXPECT_EQ(screen->Rect(), (ScrRect{before.top, before.left, static_cast<std::int16_t>(before.top + 150),
                                       static_cast<std::int16_t>(before.left + 300)}));
    SendMessage(screen->WindowHandle(), WM_MOVE, 0, MAKELPARAM(15, 25));
    // The corner is now top 25, left 15. With the size from before, bottom is 25 + 150 = 175 and
    // right is 15 + 300 = 315.
    EXPECT_EQ(screen->Rect(), (ScrRect{25, 15, 175, 315}));
    // Minimizing reports a size of 0 by 0. Taking it over would lose the size to which the window
    // is restored.
    SendMessage(screen->WindowHandle(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(screen->Rect(), (ScrRect{25, 15, 175, 315}));
}

TEST_F(ScreenProcTest, MinMaxInfoKeepsTheClientInsideTheLimits) {
    Screen* screen = ScrLoadScreen(MdiId, 0);
    ASSERT_NE(screen, nullptr);
    // The record's limits equal its client size, 260 by 120.
    const ScrRect frame = Screen::FrameThickness(screen->Kind());
    // The limits apply to the client area, but MINMAXINFO speaks of whole windows, so the frame on
    // both sides is added before comparing.
    const LONG width = 260 + frame.left + frame.right;
    const LONG height = 120 + frame.top + frame.bottom;
    struct Case {
        const char* name;
        MINMAXINFO given;
        MINMAXINFO expected;
    };
    const POINT none{0, 0};
    // The members are ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize and ptMaxTrackSize. A
    // minimum of 10 by 10 is raised to the limit and a maximum of 2000 by 2000 lowered to it. The
    // second case has a minimum above its maximum and still comes back unchanged, so each value is
    // compared with the limit and not with the others.
    const Case cases[] = {
        {"raised and lowered", {none, {2000, 2000}, none, {10, 10}, {2000, 2000}},
         {none, {width, height}, none, {width, height}, {width, height}}},
        {"already inside stays", {none, {100, 50}, none, {500, 400}, {100, 50}},
         {none, {100, 50}, none, {500, 400}, {100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The procedure writes its answer into the structure it is given, so each case works on a
        // copy.
        MINMAXINFO info = c.given;
        SendMessage(screen->WindowHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, c.expected.ptMinTrackSize.x);
        EXPECT_EQ(info.ptMinTrackSize.y, c.expected.ptMinTrackSize.y);
        EXPECT_EQ(info.ptMaxTrackSize.x, c.expected.ptMaxTrackSize.x);
        EXPECT_EQ(info.ptMaxTrackSize.y, c.expected.ptMaxTrackSize.y);
        EXPECT_EQ(info.ptMaxSize.x, c.expected.ptMaxSize.x);
        EXPECT_EQ(info.ptMaxSize.y, c.expected.ptMaxSize.y);
    }
}

COLORREF PixelOfClient(HWND window, int x, int y) {
    const HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// A 3D screen has to fill its own background, while a plain one leaves it to the brush of the
// window class. WM_ERASEBKGND is sent by hand with a device context, so the result does not wait
// for a paint message.
TEST_F(ScreenProcTest, ThreeDimensionalScreensEraseInButtonFace) {
    struct Case {
        const char* name;
        int id;
        COLORREF background;
    };
    const Case cases[] = {
        {"3D look", ThreeDId, GetSysColor(COLOR_BTNFACE)},
        {"plain look keeps the white class brush", PlainId, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen* screen = ScrLoadScreen(c.id, 0);
        ASSERT_NE(screen, nullptr);
        const HWND window = screen->WindowHandle();
        ShowWindow(window, SW_SHOW);
        const HDC dc = GetDC(window);
        SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
        RECT client{};
        GetClientRect(window, &client);
        // Corners away from the objects, the last row and column included.
        EXPECT_EQ(PixelOfClient(window, client.right - 1, client.bottom - 1), c.background);
        EXPECT_EQ(PixelOfClient(window, 0, client.bottom - 1), c.background);
        EXPECT_EQ(PixelOfClient(window, client.right - 1, 0), c.background);
        // Closing only marks the screen; the sweep removes it. Doing both here keeps the first
        // screen from covering the window of the next case.
        static_cast<void>(ScrCloseScreen(screen));
        ScrSweepScreens();
    }
}

TEST_F(ScreenProcTest, ThreeDimensionalScreensColourButtonsAndStatics) {
    Screen* screen = ScrLoadScreen(ThreeDId, 0);
    ASSERT_NE(screen, nullptr);
    const HWND window = screen->WindowHandle();
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        const HWND control = screen->ObjectWithId(static_cast<std::int16_t>(id))->WindowHandle();
        const HDC dc = GetDC(control);
        // An odd marker colour, set first so that finding the face colour afterwards proves that
        // the message handler set it.
        SetBkColor(dc, RGB(1, 2, 3));
        // The answer to WM_CTLCOLOR is the background brush itself, returned as a number.
        const LRESULT brush = SendMessage(window, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(control));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), FrameworkBrush(COLOR_BTNFACE));
        EXPECT_EQ(GetBkColor(dc), FrameworkFaceColor());
        ReleaseDC(control, dc);
    }
    Screen* plain = ScrLoadScreen(PlainId, 0);
    ASSERT_NE(plain, nullptr);
    const HWND control = plain->ObjectWithId(1)->WindowHandle();
    const HDC dc = GetDC(control);
    const LRESULT brush =
        SendMessage(plain->WindowHandle(), WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    // A plain screen may answer with another brush or none, as long as it is not the one for the
    // 3D look.
    EXPECT_NE(reinterpret_cast<HBRUSH>(brush), FrameworkBrush(COLOR_BTNFACE));
    ReleaseDC(control, dc);
}

// A platform older than 3.90 leaves the colours to the 3D-controls library.
TEST_F(ScreenProcTest, OlderPlatformsTakeControlColoursFromTheLibrary) {
    // SetUp has already started the framework on the default version, so everything is taken down
    // and started again. SetReportedVersion stands between the platform start and Start because
    // the two flags checked below are expected to follow from the version seen at startup.
    static_cast<void>(ScrShutdown());
    StopPlatform();
    ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, DesktopWidth, DesktopHeight));
    SetReportedVersion(3, 10);
    Start();
    ASSERT_EQ(m_started, 1);
    ASSERT_FALSE(HasFrameworkFlag(FlagPlatform3D));
    ASSERT_TRUE(HasFrameworkFlag(FlagCtl3d));
    Screen* screen = ScrLoadScreen(ThreeDId, 0);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->HasFlag(Screen3D));
    const HWND control = screen->ObjectWithId(1)->WindowHandle();
    const HDC dc = GetDC(control);
    const WPARAM wParam = reinterpret_cast<WPARAM>(dc);
    const LPARAM lParam = reinterpret_cast<LPARAM>(control);
    const HBRUSH library = Ctl3dCtlColorEx(WM_CTLCOLOR, wParam, lParam);
    // Without this check two null brushes would compare equal and the test would pass with no
    // colouring at all.
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessage(screen->WindowHandle(), WM_CTLCOLOR, wParam, lParam)), library);
    ReleaseDC(control, dc);
}

// The close handler is a plain function pointer and can capture nothing, so its answer and its
// record of calls are globals. Each test sets both before it installs the handler.
std::int16_t g_closeAnswer = 1;
std::vector<ScrWord> g_closeCalls;
std::int16_t AnsweringCloseHandler(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    g_closeCalls.push_back(a);
    return g_closeAnswer;
}

// A refused close changes nothing. A granted one sets ScreenClosed, and whether the window
// survives depends on whether a run is under way: a running screen is hidden and keeps its window,
// any other loses it at once.
TEST_F(ScreenProcTest, CloseBoxAsksTheScreenAndKeepsARunningWindow) {
    struct Case {
        const char* name;
        std::int16_t answer;
        bool running;
        bool closed;
        bool windowStays;
    };
    const Case cases[] = {
        {"refused", 0, false, false, true},
        {"granted, not running: the platform destroys it", 1, false, true, false},
        {"granted while running: the run hides it", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_closeCalls.clear();
        g_closeAnswer = c.answer;
        Screen* screen = ScrLoadScreen(PlainId, 0);
        ASSERT_NE(screen, nullptr);
        ScrSetScreenHandler(screen, HandlerClose, &AnsweringCloseHandler);
        if (c.running) ScrShowModeless(screen);
        // Read before the message, because the second case destroys the window and IsWindow still
        // needs the handle afterwards.
        const HWND window = screen->WindowHandle();
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        // One question per close, also in the second case, where destroying the window could ask
        // the handler again.
        EXPECT_EQ(g_closeCalls, std::vector<ScrWord>({1}));
        EXPECT_TRUE(ScrIsScreen(screen));
        EXPECT_EQ(screen->HasFlag(ScreenClosed), c.closed);
        EXPECT_EQ(IsWindow(window) != 0, c.windowStays);
        if (c.running) ScrHideModeless(screen);
        g_closeAnswer = 1;
        // The handler is taken out before ScrCloseAll, so the screen that refused in the first
        // case can be closed and no more calls are recorded.
        ScrSetScreenHandler(screen, HandlerClose, nullptr);
        static_cast<void>(ScrCloseAll(0));
    }
}

// The window is destroyed directly, without a close command first. The handler must still be asked
// once and the screen marked closed, and the screen object stays registered until the sweep, so
// pointers to it hold until then.
TEST_F(ScreenProcTest, DestroyingAnOpenScreenWindowAsksTheCloseHandler) {
    g_closeCalls.clear();
    g_closeAnswer = 1;
    Screen* screen = ScrLoadScreen(PlainId, 0);
    ASSERT_NE(screen, nullptr);
    ScrSetScreenHandler(screen, HandlerClose, &AnsweringCloseHandler);
    DestroyWindow(screen->WindowHandle());
    EXPECT_EQ(g_closeCalls, std::vector<ScrWord>({1}));
    EXPECT_TRUE(screen->HasFlag(ScreenClosed));
    ScrSweepScreens();
    EXPECT_FALSE(ScrIsScreen(screen));
}

// The decision rests on the screen's own flag, which the record behind MdiId lacks, and not on the
// window style. That is why the test adds WS_MAXIMIZEBOX by hand and still expects the old size.
TEST_F(ScreenProcTest, MaximizeIsIgnoredWithoutTheMaximizeBoxFlag) {
    Screen* screen = ScrLoadScreen(MdiId, 0);
    ASSERT_NE(screen, nullptr);
    ScrShowScreen(screen, 1);
    const HWND window = screen->WindowHandle();
    // Even a window that offers the box stays as it is.
    SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | static_cast<LONG>(WS_MAXIMIZEBOX));
    RECT before{};
    GetWindowRect(window, &before);
    SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RECT after{};
    GetWindowRect(window, &after);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(ScreenProcTest, ListRowHeightAnswersMeasureItem) {
    Screen* screen = ScrLoadScreen(ListId, 0);
    ASSERT_NE(screen, nullptr);
    // The structure starts with a height of 13. List 1 has a height of its own and writes 20; list
    // 2 has 0 and id 7 is not in the record, so both must leave the 13 standing.
    for (const auto& [id, height] : {std::pair{1, 20u}, std::pair{2, 13u}, std::pair{7, 13u}}) {
        SCOPED_TRACE(id);
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(id), 0, 0, 13, 0};
        SendMessage(screen->WindowHandle(), WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&measure));
        EXPECT_EQ(measure.itemHeight, height);
    }
}

// The drawing is checked at the edges of the item rectangle. Right and bottom are exclusive in a
// RECT, so for {20, 30, 120, 50} the last filled pixel is (119, 49), while (120, 49) and (20, 50)
// must keep the black laid down before.
TEST_F(ScreenProcTest, ListRowsGetTheSelectionColours) {
    Screen* screen = ScrLoadScreen(ListId, 0);
    ASSERT_NE(screen, nullptr);
    const HWND window = screen->WindowHandle();
    ShowWindow(window, SW_SHOW);
    struct Case {
        const char* name;
        UINT state;
        COLORREF fill;
    };
    const Case cases[] = {
        {"selected", ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT)},
        {"plain", 0, GetSysColor(COLOR_WINDOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HDC dc = GetDC(window);
        RECT fill{0, 0, 200, 150};
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Remembered because drawing a row changes the text colour for its own use and must put
        // the old one back into the caller's device context.
        const COLORREF text = GetTextColor(dc);
        DRAWITEMSTRUCT item{ODT_LISTBOX, 1, 0, ODA_DRAWENTIRE, c.state, screen->ObjectWithId(1)->WindowHandle(), dc,
                            RECT{20, 30, 120, 50}, 0};
        SendMessage(window, WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(GetPixel(dc, 20, 30), c.fill);
        EXPECT_EQ(GetPixel(dc, 119, 49), c.fill);
        EXPECT_EQ(GetPixel(dc, 120, 49), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 20, 50), RGB(0, 0, 0));
        EXPECT_EQ(GetTextColor(dc), text);
        ReleaseDC(window, dc);
    }
}

// The state bits choose between the raised and the pressed look, with pressed before disabled.
// ODA_FOCUS asks for the focus mark alone, so the bevel pixel stays black there. In the pressed
// look the mark begins one pixel further right and down, at (24, 34) instead of (23, 33).
TEST_F(ScreenProcTest, PictureButtonDrawRequestsChooseTheState) {
    Screen* screen = ScrLoadScreen(PictureId, 0);
    ASSERT_NE(screen, nullptr);
    const HWND window = screen->WindowHandle();
    ShowWindow(window, SW_SHOW);
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        const char* name;
        UINT action;
        UINT state;
        COLORREF bevel;      // at (left + 1, top + 1)
        POINT focusPixel;    // where the focus mark starts, or (-1, -1)
    };
    const POINT none{-1, -1};
    const Case cases[] = {
        {"normal", ODA_DRAWENTIRE, 0, highlight, none},
        {"pressed", ODA_SELECT, ODS_SELECTED, shadow, none},
        {"pressed wins over disabled", ODA_DRAWENTIRE, ODS_SELECTED | ODS_DISABLED, shadow, none},
        {"disabled is raised", ODA_DRAWENTIRE, ODS_DISABLED, highlight, none},
        {"focus with the drawing", ODA_DRAWENTIRE, ODS_FOCUS, highlight, {23, 33}},
        {"focus alone", ODA_FOCUS, 0, black, {23, 33}},
        {"focus alone while pressed", ODA_FOCUS, ODS_SELECTED, black, {24, 34}},
    };
    // Draws one request on black and reads a pixel of the window.
    auto draw = [&](UINT action, UINT state, POINT at) {
        const HDC dc = GetDC(window);
        RECT fill{0, 0, 200, 150};
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The item has the size of the record's rectangle but lies elsewhere, so the drawing must
        // follow the rectangle in the request and not the object's own place.
        DRAWITEMSTRUCT item{ODT_BUTTON, 1, 0, action, state, screen->ObjectWithId(1)->WindowHandle(), dc,
                            RECT{20, 30, 91, 104}, 0};
        SendMessage(window, WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item));
        const COLORREF pixel = GetPixel(dc, at.x, at.y);
        // Nothing outside the item rectangle.
        EXPECT_EQ(GetPixel(dc, 19, 29), black);
        EXPECT_EQ(GetPixel(dc, 91, 104), black);
        ReleaseDC(window, dc);
        return pixel;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.action, c.state, POINT{21, 31}), c.bevel);
        if (c.focusPixel.x < 0) continue;
        // The focus mark changes its first pixel from what the request
        // without the focus draws there.
        const COLORREF withoutFocus = c.action == ODA_FOCUS ? black : draw(c.action, c.state & ~ODS_FOCUS, c.focusPixel);
        // Only a difference is asked for, since the colour of the mark may depend on the pixel
        // beneath it.
        EXPECT_NE(draw(c.action, c.state, c.focusPixel), withoutFocus);
    }
}

// Sends messages to a child window of the framework's class for drawn objects. The window finds
// its object through two window properties; keys then go to the screen's Key, clicks to its Click
// together with the object, and painting to the object's PaintSelf.
TEST_F(ScreenProcTest, DrawnObjectWindowsPassPaintKeysAndClicksOn) {
    RecordingScreen* screen = ShownRecordingScreen(PlainId);
    ASSERT_NE(screen, nullptr);
    RecordingButton* button = screen->Button();
    const HWND drawn = CreateWindowEx(0, ScrGenObjClassName(), "", WS_CHILD | WS_VISIBLE, 30, 60, 40, 20,
                                      screen->WindowHandle(), ControlId(50), ScrInstance(), nullptr);
    ASSERT_NE(drawn, nullptr);
    // Without an object the window is left to the default procedure.
    SendMessage(drawn, WM_CHAR, 'x', 0);
    EXPECT_TRUE(screen->keys.empty());

    // Converted to ScreenObject first, because that is the type compared after reading it back,
    // and a base pointer need not equal the derived one. The address is then split into its low
    // and high 32 bits, one property for each.
    const auto pointer = reinterpret_cast<std::uintptr_t>(static_cast<ScreenObject*>(button));
    ASSERT_TRUE(SetProp(drawn, ScrPropertyAtom(PropertyAtom::ObjectLow), pointer & 0xFFFFFFFFu));
    ASSERT_TRUE(SetProp(drawn, ScrPropertyAtom(PropertyAtom::ObjectHigh), static_cast<std::uint64_t>(pointer) >> 32));
    ASSERT_EQ(ObjectOfWindow(drawn), button);
    SendMessage(drawn, WM_CHAR, 'x', 0);
    SendMessage(drawn, WM_KEYDOWN, VK_UP, 0);
    SendMessage(drawn, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
    // UpdateWindow sends WM_PAINT at once, but only if some part of the window is invalid, so the
    // whole window is invalidated first.
    InvalidateRect(drawn, nullptr, TRUE);
    UpdateWindow(drawn);
    ASSERT_EQ(screen->keys.size(), 2u);
    EXPECT_EQ(screen->keys[0].character, 'x');
    EXPECT_EQ(screen->keys[1].arrowKey, 1);
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0].first, button);
    // The click was at x 5, y 6 in the child, which lies at x 30, y 60. In the screen that is 60 +
    // 6 = 66 down and 30 + 5 = 35 across.
    EXPECT_EQ(screen->clicks[0].second.point, (ScrPoint{66, 35}));
    EXPECT_EQ(button->paints, 1);
    // Win32 expects a window's properties to be removed before the window is destroyed.
    RemoveProp(drawn, ScrPropertyAtom(PropertyAtom::ObjectLow));
    RemoveProp(drawn, ScrPropertyAtom(PropertyAtom::ObjectHigh));
}

}  // namespace
