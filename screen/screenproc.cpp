/*
 * Turns window messages of screens and drawn objects into calls on Screen and ScreenObject. Both
 * screen procedures share one dispatcher, which finds the Screen stored on the window, calls a
 * handler and reports whether the message is finished; if not, that procedure's own default runs
 * next. Drawn-object windows take a shorter path: they paint their object and offer keys and left
 * clicks to its handler screen. Closing a screen here marks it and leaves the deletion to a later
 * sweep.
 */
#include "screen/screenproc.h"

#include <cctype>

#include "objects/ScreenObject.h"
#include "platform/controls.h"
#include "platform/ctl3d.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "platform/window.h"
#include "screen/control_attach.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/screens.h"

namespace {

// What the dispatcher made of a message; unhandled ones also go to the
// default procedure.
struct Dispatched {
    bool handled = false;
    LRESULT result = 0;
};

constexpr Dispatched NotHandled{};
constexpr Dispatched Handled(LRESULT result = 0) { return Dispatched{true, result}; }

bool IsArrowKey(WPARAM key) { return key >= VK_LEFT && key <= VK_DOWN; }

// Packed coordinates can be negative, for example on a monitor left of the main one: a low word of
// 0xFFF6 must read as -10, not 65526.
std::int16_t SignedLow(LPARAM value) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(value))); }
std::int16_t SignedHigh(LPARAM value) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(value))); }

// Moves the stored client rectangle to the new origin. A minimized window's position is not the
// screen's, so the last real one is kept.
void OnMove(Screen& screen, HWND window, LPARAM lParam) {
    if (IsIconic(window)) return;
    ScrRect rect = screen.Rect();
    MoveRect(rect, SignedLow(lParam), SignedHigh(lParam));
    screen.SetClientRect(rect);
}

// Only a size arrives, so right and bottom are counted from the stored left and top: top 20 and
// height 100 give bottom 120.
void OnSize(Screen& screen, HWND window, WPARAM kind, LPARAM lParam) {
    if (kind == SIZE_MINIMIZED || IsIconic(window)) return;
    ScrRect rect = screen.Rect();
    rect.bottom = static_cast<std::int16_t>(rect.top + HIWORD(static_cast<std::uintptr_t>(lParam)));
    rect.right = static_cast<std::int16_t>(rect.left + LOWORD(static_cast<std::uintptr_t>(lParam)));
    screen.SetClientRect(rect);
}

// Passes the focus on to the focused object's window. If that object has none, the screen window
// keeps the focus and its keys reach OnKey.
void OnSetFocus(Screen& screen) {
    ScreenObject* focused = screen.FocusedObject();
    if (focused != nullptr && focused->WindowHandle() != nullptr) SetFocus(focused->WindowHandle());
}

// BeginPaint validates the update region, so the default procedure, which still gets WM_PAINT
// afterwards, finds nothing left to paint.
void OnPaint(Screen& screen, HWND window) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr) screen.Paint(dc);
    EndPaint(window, &paint);
}

// The 3D look paints the client area in button face; a null pen leaves the
// right and bottom edges out, so the rectangle is one larger there.
Dispatched OnEraseBackground(Screen& screen, HWND window, HDC dc) {
    if (!screen.HasFlag(Screen3D)) return NotHandled;
    RECT client{};
    GetClientRect(window, &client);
    const ScopedSelect pen(dc, GetStockObject(NULL_PEN));
    const ScopedSelect brush(dc, FrameworkBrush(COLOR_BTNFACE));
    Rectangle(dc, client.left, client.top, client.right + 1, client.bottom + 1);
    return Handled(1);
}

Dispatched OnControlColor(Screen& screen, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!screen.HasFlag(Screen3D)) return NotHandled;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    const int kind = GetCtlColorKind(reinterpret_cast<HWND>(lParam));
    // The text background is set along with the brush; otherwise the text could stand in a box of
    // another color.
    if (HasFrameworkFlag(FlagPlatform3D) && (kind == CTLCOLOR_BTN || kind == CTLCOLOR_STATIC)) {
        SetBkColor(dc, FrameworkFaceColor());
        return Handled(reinterpret_cast<LRESULT>(FrameworkBrush(COLOR_BTNFACE)));
    }
    // Other control kinds come here, as do buttons and statics when the platform flag is off. A
    // null brush leaves the choice to the default procedure.
    if (HasFrameworkFlag(FlagCtl3d)) {
        if (const HBRUSH brush = Ctl3dCtlColorEx(message, wParam, lParam)) return Handled(reinterpret_cast<LRESULT>(brush));
    }
    return NotHandled;
}

// The screen's limits (minimum height, minimum width, maximum height,
// maximum width) are client sizes; the tracking sizes include the frame.
void OnGetMinMaxInfo(const Screen& screen, MINMAXINFO& info) {
    // The rectangle holds four separate sizes, not a position: a minimum width of 200 in left,
    // with frame edges of 4 and 4, gives 208.
    const ScrRect& limits = screen.Limits();
    const ScrRect frame = Screen::FrameThickness(screen.Kind());
    const LONG minWidth = limits.left + frame.left + frame.right;
    const LONG minHeight = limits.top + frame.top + frame.bottom;
    const LONG maxWidth = limits.right + frame.left + frame.right;
    const LONG maxHeight = limits.bottom + frame.top + frame.bottom;
    // The limits only tighten what Windows proposes: minimums are raised, maximums lowered.
    // ptMaxSize is capped too, as it governs the maximized window.
    if (info.ptMinTrackSize.x < minWidth) info.ptMinTrackSize.x = minWidth;
    if (info.ptMinTrackSize.y < minHeight) info.ptMinTrackSize.y = minHeight;
    if (info.ptMaxTrackSize.x > maxWidth) info.ptMaxTrackSize.x = maxWidth;
    if (info.ptMaxTrackSize.y > maxHeight) info.ptMaxTrackSize.y = maxHeight;
    if (info.ptMaxSize.x > maxWidth) info.ptMaxSize.x = maxWidth;
    if (info.ptMaxSize.y > maxHeight) info.ptMaxSize.y = maxHeight;
}

void OnMeasureItem(const Screen& screen, WPARAM controlId, MEASUREITEMSTRUCT& measure) {
    ScreenObject* object = screen.ObjectWithId(static_cast<std::int16_t>(controlId));
    if (object == nullptr) return;
    const int height = object->MeasureItem();
    if (height != 0) measure.itemHeight = static_cast<UINT>(height);
}

Dispatched OnDrawItem(const Screen& screen, const DRAWITEMSTRUCT& item) {
    ScreenObject* object = screen.ObjectWithId(static_cast<std::int16_t>(item.CtlID));
    if (object == nullptr || object->DrawItem(item) == 0) return NotHandled;
    return Handled();
}

// Answers a list box that asks which row a typed character selects. -1 tells it to do its own
// search; other negative answers mean something else to it, so they are all turned into -1.
Dispatched OnCharToItem(WPARAM wParam, LPARAM lParam) {
    const HWND listWindow = reinterpret_cast<HWND>(lParam);
    ScreenObject* object = ObjectOfWindow(listWindow);
    if (object == nullptr || object->WindowHandle() != listWindow) return Handled(-1);
    const int row = object->CharToItem(static_cast<std::uint8_t>(LOWORD(wParam)));
    return Handled(row >= 0 ? row : -1);
}

Dispatched OnKey(Screen& screen, UINT message, WPARAM wParam) {
    if (!IsScreenKeyMessage(message, wParam)) return NotHandled;
    if (screen.Key(KeyEventOf(message, wParam)) != 0) return Handled();
    return NotHandled;
}

void OnCommand(const Screen& screen, WPARAM wParam, LPARAM lParam) {
    ScreenObject* object = screen.ObjectWithId(static_cast<std::int16_t>(LOWORD(wParam)));
    if (object != nullptr) object->Notify(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
}

Dispatched OnSysCommand(Screen& screen, WPARAM wParam) {
    // Windows uses the low four bits internally, so they are masked off: 0xF063 still compares
    // equal to SC_CLOSE, 0xF060.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        // A refused close ends here. A granted one on a screen that is not running goes to the
        // default procedure, which leads to WM_DESTROY; ScreenClosed is set by then, so the close
        // handler is not asked twice.
        if (ScrCloseScreen(&screen) == 0) return Handled();
        // A running screen's window stays: its run hides it.
        if (ScrIsScreen(&screen) && screen.HasFlag(ScreenRunning)) return Handled();
        return NotHandled;
    case SC_MAXIMIZE:
        if (!screen.HasFlag(ScreenMaxBox)) return Handled();
        return NotHandled;
    default: return NotHandled;
    }
}

// The null object says that the click hit the screen's own window. The answer is dropped, so the
// default procedure runs either way.
void OnClick(Screen& screen, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{SignedLow(lParam), SignedHigh(lParam)};
    static_cast<void>(screen.Click(nullptr, ClickEventOf(message, wParam, point)));
}

Dispatched DispatchScreenMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Screen* screen = ScreenOfWindow(window);
    if (screen == nullptr) return NotHandled;
    switch (message) {
    case WM_DESTROY:
        // Covers a window destroyed without a granted close before. It goes whatever the close
        // handler answers, so the result is ignored.
        if (!screen->HasFlag(ScreenClosed)) static_cast<void>(ScrCloseScreen(screen));
        return NotHandled;
    case WM_MOVE: OnMove(*screen, window, lParam); return NotHandled;
    case WM_SIZE: OnSize(*screen, window, wParam, lParam); return NotHandled;
    case WM_SETFOCUS: OnSetFocus(*screen); return NotHandled;
    case WM_PAINT: OnPaint(*screen, window); return NotHandled;
    case WM_ERASEBKGND: return OnEraseBackground(*screen, window, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLOR: return OnControlColor(*screen, message, wParam, lParam);
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(*screen, *reinterpret_cast<MINMAXINFO*>(lParam)); return NotHandled;
    case WM_MEASUREITEM:
        OnMeasureItem(*screen, wParam, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return NotHandled;
    case WM_DRAWITEM: return OnDrawItem(*screen, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CHARTOITEM: return OnCharToItem(wParam, lParam);
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: return OnKey(*screen, message, wParam);
    case WM_COMMAND: OnCommand(*screen, wParam, lParam); return NotHandled;
    case WM_SYSCOMMAND: return OnSysCommand(*screen, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnClick(*screen, message, wParam, lParam); return NotHandled;
    default: return NotHandled;
    }
}

}  // namespace

// Reads offset 0 of the window's extra bytes, so the window's class must keep a Screen there;
// IsWindow only shows that the handle exists.
Screen* ScreenOfWindow(HWND window) {
    if (window == nullptr || !IsWindow(window)) return nullptr;
    return reinterpret_cast<Screen*>(GetWindowLongPtr(window, 0));
}

// Arrow keys produce no WM_CHAR, so their press is taken. Other presses are left out, or a typed
// letter would count twice.
bool IsScreenKeyMessage(UINT message, WPARAM wParam) {
    return message == WM_CHAR || message == WM_SYSCHAR || (message == WM_KEYDOWN && IsArrowKey(wParam));
}

ScrEvent KeyEventOf(UINT message, WPARAM wParam) {
    ScrEvent event{};
    event.character = static_cast<std::uint8_t>(wParam & 0xFF);
    if (message == WM_SYSCHAR) {
        event.character = static_cast<std::uint8_t>(std::toupper(event.character));
        event.modifiers = EvAlt;
        return event;
    }
    // Tells key codes from characters with the same number: VK_LEFT and '%' are both 0x25.
    event.arrowKey = (message == WM_KEYDOWN) ? 1 : 0;
    if (GetKeyState(VK_SHIFT) < 0) event.modifiers |= EvShift;
    if (GetKeyState(VK_CONTROL) < 0) event.modifiers |= EvControl;
    return event;
}

ScrEvent ClickEventOf(UINT message, WPARAM wParam, POINT point) {
    ScrEvent event{};
    event.point = ToScrPoint(point);
    // The mouse message carries Shift and Control in wParam but not Alt, so the key state is
    // asked; negative means down.
    if (GetKeyState(VK_MENU) < 0) event.modifiers |= EvAlt;
    if (wParam & MK_SHIFT) event.modifiers |= EvShift;
    if (wParam & MK_CONTROL) event.modifiers |= EvControl;
    if (message == WM_LBUTTONDBLCLK) event.modifiers |= EvDoubleClick;
    return event;
}

LRESULT SCRSCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Dispatched dispatched = DispatchScreenMessage(window, message, wParam, lParam);
    if (dispatched.handled) return dispatched.result;
    return DefWindowProc(window, message, wParam, lParam);
}

// DefMDIChildProc needs WM_MOVE, WM_SIZE, WM_SETFOCUS and WM_GETMINMAXINFO even after the child
// has acted on them, so the dispatcher must keep reporting these as not handled.
LRESULT SCRMDISCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Dispatched dispatched = DispatchScreenMessage(window, message, wParam, lParam);
    if (dispatched.handled) return dispatched.result;
    return DefMDIChildProc(window, message, wParam, lParam);
}

LRESULT SCRGENOBJPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ScreenObject* object = ObjectOfWindow(window);
    if (object == nullptr) return DefWindowProc(window, message, wParam, lParam);
    Screen& screen = *object->OwnerScreen().HandlerScreen();
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        if (dc != nullptr) object->PaintSelf(dc);
        EndPaint(window, &paint);
    } else if (message != WM_SYSCHAR && IsScreenKeyMessage(message, wParam)) {
        if (screen.Key(KeyEventOf(message, wParam)) != 0) return 0;
    } else if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        POINT point{SignedLow(lParam), SignedHigh(lParam)};
        // Click expects the screen window's coordinates: (5, 6) in an object whose window sits at
        // (30, 40) becomes (35, 46).
        MapWindowPoints(window, screen.WindowHandle(), &point, 1);
        // Click, like Key above, can run handlers that change the screen, so the code after it
        // uses only the window handle.
        if (screen.Click(object, ClickEventOf(message, wParam, point)) != 0) return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
