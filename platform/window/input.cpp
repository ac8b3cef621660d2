// Input events become messages here: mouse routing with capture, hit tests,
// mouse activation and our own double clicks; keys to the focus window,
// with Alt making them system keys; the key state seen by GetKeyState.
#include <algorithm>
#include <cstdlib>

#include "platform/script.h"
#include "platform/window/internal.h"

namespace {

// Both limits are inclusive: a second press 500 ms after the first still pairs with it, and one at
// 501 ms starts over. The distance is checked on each axis by itself, so a shift of 4 across and 4
// down passes.
constexpr DWORD DoubleClickMs = 500;
constexpr int DoubleClickDistance = 4;

// Button 2 is the right one and 3 the middle; any other number counts as the left. ClientMessage
// uses the same numbering, so the key state and the message agree.
int ButtonKey(int button) { return button == 2 ? VK_RBUTTON : button == 3 ? VK_MBUTTON : VK_LBUTTON; }

// Bit 0x80 means held and bit 0x01 is the toggle. Starting from 0x00, a press gives 0x81, the
// release 0x01, the next press 0x80 and its release 0x00. Codes outside 1 to 255 are ignored,
// which keeps the write inside the table.
void SetKey(std::uint8_t* state, int key, bool down) {
    if (key <= 0 || key > 255) return;
    if (down) {
        // Auto-repeat sends further presses while 0x80 is still set; without this test each of
        // them would flip the toggle.
        if ((state[key] & 0x80) == 0) state[key] ^= 0x01;  // toggle on each press
        state[key] |= 0x80;
    } else {
        state[key] &= static_cast<std::uint8_t>(~0x80);
    }
}

// A sided code also updates the general one, because Down, and through it MouseKeys and
// KeyMessage, asks only for VK_SHIFT, VK_CONTROL and VK_MENU.
void SetKeyWithSides(std::uint8_t* state, int key, bool down) {
    SetKey(state, key, down);
    if (key == VK_LSHIFT || key == VK_RSHIFT) SetKey(state, VK_SHIFT, down);
    if (key == VK_LCONTROL || key == VK_RCONTROL) SetKey(state, VK_CONTROL, down);
    if (key == VK_LMENU || key == VK_RMENU) SetKey(state, VK_MENU, down);
}

// Works on whichever table it is given: ProcessInputEvent passes keyState, NoteAsyncInput passes
// asyncKeyState. Moves, the wheel, text and display events change neither.
void ApplyToState(std::uint8_t* state, const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::MouseDown: SetKey(state, ButtonKey(event.button), true); break;
    case InputEvent::Kind::MouseUp: SetKey(state, ButtonKey(event.button), false); break;
    case InputEvent::Kind::KeyDown: SetKeyWithSides(state, event.virtualKey, true); break;
    case InputEvent::Kind::KeyUp: SetKeyWithSides(state, event.virtualKey, false); break;
    default: break;
    }
}

// There is no range check here, so the key must lie within 0 to 255; the callers pass VK_
// constants.
bool Down(int key) { return (Manager().keyState[key] & 0x80) != 0; }

// ProcessInputEvent has applied the event to keyState before this runs, so a left press carries
// MK_LBUTTON and its release no longer does.
WPARAM MouseKeys() {
    WPARAM keys = 0;
    if (Down(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (Down(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (Down(VK_SHIFT)) keys |= MK_SHIFT;
    if (Down(VK_CONTROL)) keys |= MK_CONTROL;
    return keys;
}

// The low word holds x and the high word y, each cut to 16 bits. Negative values survive as two's
// complement: x = -5 becomes 0xFFFB without spilling into y, and a receiver gets it back by
// reading the word as signed.
LPARAM PackPoint(POINT point) {
    return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(point.x)),
                      static_cast<WORD>(static_cast<std::int16_t>(point.y)));
}

// Relies on the Windows numbering, where down, up and double click follow one another:
// WM_LBUTTONDOWN is 0x201, the release 0x202, the double click 0x203. A release ignores twice.
UINT ClientMessage(int button, bool down, bool twice) {
    const UINT base = button == 2 ? WM_RBUTTONDOWN : button == 3 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    if (!down) return base + 1;
    return twice ? base + 2 : base;
}

// Same arithmetic as ClientMessage. The middle button falls through to the left button's messages
// here, and HitMouseMessage keeps that result from being delivered by returning false.
UINT NonClientMessage(int button, bool down, bool twice) {
    const UINT base = button == 2 ? WM_NCRBUTTONDOWN : WM_NCLBUTTONDOWN;
    if (!down) return base + 1;
    return twice ? base + 2 : base;
}

// The deepest enabled-or-not visible window under the point, skipping
// windows that answer HTTRANSPARENT (group boxes).
WindowData* TargetAt(POINT screen) {
    // WindowFromPoint yields null over the bare desktop. It also sends WM_NCHITTEST to child
    // windows on the way, so window code can run during this call.
    HWND hit = WindowFromPoint(screen);
    return FindWindowData(hit);
}

bool IsDoubleClick(WindowData* window, int button, POINT point, DWORD time, bool clientArea) {
    WindowManager& manager = Manager();
    // Client-area doubles go only to classes that ask for them with CS_DBLCLKS; on captions and
    // borders no class style is needed.
    const bool wanted = !clientArea || (window->windowClass->info.style & CS_DBLCLKS) != 0;
    // A press that completed a double cannot begin another, so four quick presses on one spot come
    // out as single, double, single, double.
    const bool twice = wanted && !manager.lastDownWasDouble && manager.lastDownWindow == window->handle &&
                       manager.lastDownButton == button && time - manager.lastDownTime <= DoubleClickMs &&
                       std::abs(point.x - manager.lastDownPoint.x) <= DoubleClickDistance &&
                       std::abs(point.y - manager.lastDownPoint.y) <= DoubleClickDistance;
    // The press is recorded whatever the verdict, and only after the comparison above has used the
    // previous one.
    manager.lastDownWindow = window->handle;
    manager.lastDownButton = button;
    manager.lastDownTime = time;
    manager.lastDownPoint = point;
    manager.lastDownWasDouble = twice;
    return twice;
}

// A press on a window of an inactive top-level window activates it first,
// unless the window says otherwise; 0 when the press is to be dropped.
bool MouseActivate(WindowData* target, LRESULT hit, UINT message) {
    // Each SendMessage below runs window code that may destroy windows, so handles are kept and
    // looked up again instead of trusting the pointers afterwards.
    WindowManager& manager = Manager();
    HWND handle = target->handle;
    WindowData* top = TopLevelOf(target);
    if (top == nullptr) return true;
    HWND topHandle = top->handle;
    // MDI children come forward before their top-level window does.
    for (WindowData* up = target; up != nullptr && up != top; up = up->parent) {
        // Only the nearest MDI child on the way up is told. The break also ends the walk before
        // another parent pointer is read, since the handler may have destroyed windows.
        if ((up->exStyle & WS_EX_MDICHILD) != 0) {
            SendMessage(up->handle, WM_CHILDACTIVATE, 0, 0);
            break;
        }
    }
    if (FindWindowData(handle) == nullptr) return false;
    if (manager.active == topHandle) return true;
    // The window under the pointer is asked, not its top-level window, which travels in wParam.
    // The hit code goes in the low word and the press message in the high word.
    const LRESULT answer = SendMessage(handle, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                                       MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (answer == MA_NOACTIVATEANDEAT) return false;
    // An answer of 0 counts as MA_ACTIVATE, so a procedure that returns 0 for messages it does not
    // know still gets activated. MA_NOACTIVATE skips this block and the press is still delivered.
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) {
        if (FindWindowData(topHandle) != nullptr) ActivateWindow(topHandle, WA_CLICKACTIVE);
    }
    // Activation sends messages of its own, so the clicked window may be gone by now even if it
    // wanted the press.
    return answer != MA_ACTIVATEANDEAT && FindWindowData(handle) != nullptr;
}

// The window with the capture gets every mouse event as a client message.
void CapturedMouseMessage(HWND captured, const InputEvent& event, MSG* out) {
    // Captured presses never become double clicks and are not recorded by IsDoubleClick. The point
    // may lie outside the client area and go negative. wParam keeps the MouseKeys value that
    // MouseMessage put there.
    const bool isMove = event.kind == InputEvent::Kind::MouseMove;
    POINT client = event.point;
    ScreenToClient(captured, &client);
    out->hwnd = captured;
    out->message = isMove ? WM_MOUSEMOVE : ClientMessage(event.button, event.kind == InputEvent::Kind::MouseDown, false);
    out->lParam = PackPoint(client);
}

// The message for a window that was hit: client or non-client by the hit
// test; false when there is none.
bool HitMouseMessage(HWND handle, LRESULT hit, const InputEvent& event, bool twice, MSG* out) {
    const bool isMove = event.kind == InputEvent::Kind::MouseMove;
    const bool isDown = event.kind == InputEvent::Kind::MouseDown;
    out->hwnd = handle;
    // Client messages keep the key flags in wParam and carry client coordinates. Non-client ones
    // below replace wParam with the hit code and stay in screen coordinates.
    if (hit == HTCLIENT) {
        POINT point = event.point;
        ScreenToClient(handle, &point);
        out->message = isMove ? WM_MOUSEMOVE : ClientMessage(event.button, isDown, twice);
        out->lParam = PackPoint(point);
        return true;
    }
    out->message = isMove ? WM_NCMOUSEMOVE : NonClientMessage(event.button, isDown, twice);
    out->wParam = static_cast<WPARAM>(hit);
    out->lParam = PackPoint(event.point);
    return event.button != 3 || isMove;  // no middle-button non-client messages
}

void MouseMessage(const InputEvent& event, MSG* out, bool* produced) {
    WindowManager& manager = Manager();
    const bool isMove = event.kind == InputEvent::Kind::MouseMove;
    const bool isDown = event.kind == InputEvent::Kind::MouseDown;
    // The position is stored before any early return, so GetCursorPos is right even when the event
    // yields no message.
    manager.cursor = event.point;
    // A click while Alt is held means that releasing Alt is no longer a lone Alt.
    if (isDown) manager.altAlone = false;
    *out = MSG{nullptr, 0, MouseKeys(), 0, event.time, event.point};
    if (WindowData* captured = FindWindowData(manager.capture); captured != nullptr) {
        CapturedMouseMessage(captured->handle, event, out);
        *produced = true;
        return;
    }
    WindowData* target = TargetAt(event.point);
    // A disabled window and its children get no input: the press goes nowhere.
    if (target == nullptr || !IsEnabledChain(target)) return;
    // From here on the handle is what counts: the hit test, WM_SETCURSOR and activation all run
    // window code, and after each the window is looked up again before the message is built.
    HWND handle = target->handle;
    const LRESULT hit = SendMessage(handle, WM_NCHITTEST, 0, PackPoint(event.point));
    target = FindWindowData(handle);
    if (target == nullptr || hit == HTNOWHERE || hit == HTERROR) return;
    SendMessage(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(isMove ? WM_MOUSEMOVE : WM_LBUTTONDOWN)));
    if (FindWindowData(handle) == nullptr) return;
    // A press refused by MouseActivate stops before IsDoubleClick, so it is not remembered as the
    // first half of a double click.
    if (isDown && !MouseActivate(target, hit, ClientMessage(event.button, true, false))) return;
    target = FindWindowData(handle);
    if (target == nullptr) return;
    // The isDown test comes first so that moves and releases do not overwrite the recorded press.
    const bool twice = isDown && IsDoubleClick(target, event.button, event.point, event.time, hit == HTCLIENT);
    if (HitMouseMessage(handle, hit, event, twice, out)) *produced = true;
}

// For typeAheadMs after typeAheadStart, swallows Return, Space and Escape presses meant for
// typeAheadWindow or a window inside it. With typeAheadMs at 300, a press 299 ms after the start
// is dropped and one at 300 ms passes. Zero turns the filter off, and releases are not filtered.
bool TypedAhead(const InputEvent& event, HWND target) {
    const WindowManager& manager = Manager();
    const int key = event.virtualKey;
    if (event.kind != InputEvent::Kind::KeyDown || manager.typeAheadMs == 0) return false;
    if (key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE) return false;
    if (target != manager.typeAheadWindow && IsChild(manager.typeAheadWindow, target) == FALSE) return false;
    return event.time - manager.typeAheadStart < manager.typeAheadMs;
}

void KeyMessage(const InputEvent& event, MSG* out, bool* produced) {
    WindowManager& manager = Manager();
    const bool down = event.kind == InputEvent::Kind::KeyDown;
    const int key = event.virtualKey;
    // A first press of Alt sets altAlone and a first press of another key clears it. Repeats of
    // Alt leave it as it is, so holding Alt for long still counts as alone.
    if (down && event.repeat == 0) manager.altAlone = key == VK_MENU;
    else if (down && key != VK_MENU) manager.altAlone = false;
    // Releasing Alt is a system key only when nothing came between.
    const bool alt = Down(VK_MENU) || (!down && key == VK_MENU && manager.altAlone);
    // On the release of Alt, keyState already shows it up, so the flag above depends on altAlone.
    // Control is read because it cancels the system meaning below.
    const bool control = Down(VK_CONTROL);
    HWND target = manager.focus;
    // Ctrl and Alt together, which is also how AltGr appears on many layouts, give ordinary key
    // messages so that characters can be typed. F10 is a system key with or without Alt.
    bool system = (alt && !control) || key == VK_F10;
    if (FindWindowData(target) == nullptr) {
        // No focus: keys go to the active window as system keys.
        target = manager.active;
        system = true;
    }
    WindowData* window = FindWindowData(target);
    // By this point altAlone has been updated, so a key that is dropped here still breaks a lone
    // Alt.
    if (window == nullptr || !IsEnabledChain(window) || TypedAhead(event, target)) return;
    // The typed character rides where the scan code would (bits 16 to 23)
    // until TranslateMessage makes WM_CHAR of it.
    LPARAM lParam = 1 | (static_cast<LPARAM>(down && !system ? event.character : 0) << 16);
    // Bit 0, set above, is a repeat count of 1. An ordinary press of 'a' (0x61) gives 0x00610001
    // before the flags. A release sets the repeat bit too, because the key was down before it.
    if (alt) lParam |= KF_ALTDOWN_BIT;
    if (event.repeat != 0) lParam |= KF_REPEAT_BIT;
    if (!down) lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    if (system) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    *out = MSG{target, message, static_cast<WPARAM>(key), lParam, event.time, manager.cursor};
    *produced = true;
}

// Text typed with Alt alone is dropped, since those keys travel as system keys, while Ctrl with
// Alt lets it through. Unlike KeyMessage there is no fallback to the active window: without a
// focus window the text is lost.
void TextMessage(const InputEvent& event, MSG* out, bool* produced) {
    WindowManager& manager = Manager();
    if (Down(VK_MENU) && !Down(VK_CONTROL)) return;
    WindowData* window = FindWindowData(manager.focus);
    if (window == nullptr || !IsEnabledChain(window) || event.character == 0) return;
    *out = MSG{window->handle, WM_CHAR, event.character, 1, event.time, manager.cursor};
    *produced = true;
}

// Walks the desktop's children from the back, as DeepestAt takes them front first, and so finds
// the rearmost window that is unowned, not a popup and not being destroyed. Hidden and disabled
// windows qualify. The desktop window must exist.
HWND MainFrameWindow() {
    WindowData* desktop = Manager().desktopWindow;
    for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
        WindowData* window = *it;
        if (window->owner == nullptr && (window->style & WS_POPUP) == 0 && !window->destroyed) return window->handle;
    }
    return nullptr;
}

// The display's close button (and SIGINT) closes the display's window, and
// so the main frame it holds, even while a modal run disables the frame;
// the frame decides what closing means at that moment.
HWND CloseRequestTarget() { return MainFrameWindow(); }

// A top-level window that now reaches past the desktop moves back inside
// it, its top-left corner (and so its caption) first when it is larger.
void BringInsideDesktop(SIZE size) {
    WindowManager& manager = Manager();
    // Handles are gathered first and the windows moved in a second pass, because SetWindowPos can
    // run window code that reorders or destroys the children being walked.
    std::vector<HWND> outside;
    for (WindowData* window : manager.desktopWindow->children) {
        if (window->destroyed || window->maximized || window->minimized || (window->style & WS_VISIBLE) == 0) continue;
        const RECT& r = window->rect;
        if (r.right > size.cx || r.bottom > size.cy || r.left < 0 || r.top < 0) outside.push_back(window->handle);
    }
    for (HWND handle : outside) {
        WindowData* window = FindWindowData(handle);
        if (window == nullptr) continue;
        const RECT r = window->rect;
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // On a desktop 1024 wide, a window 800 wide at 300 moves to min(300, 224) = 224. One 1200
        // wide gives min(300, -176) = -176, which the outer max turns into 0.
        const int x = std::max(0, std::min(static_cast<int>(r.left), static_cast<int>(size.cx) - width));
        const int y = std::max(0, std::min(static_cast<int>(r.top), static_cast<int>(size.cy) - height));
        // An oversized window already at 0, 0 is collected above but has nowhere better to go, so
        // it is left alone.
        if (x != r.left || y != r.top) SetWindowPos(handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ResizeDesktop(SIZE size) {
    WindowManager& manager = Manager();
    // Empty sizes are ignored, and so is a repeat of the current size, which would otherwise refit
    // and repaint everything for nothing.
    if (size.cx <= 0 || size.cy <= 0) return;
    if (size.cx == manager.desktop.width && size.cy == manager.desktop.height) return;
    // The surface and the desktop rectangle change first, so that window code run by the refit and
    // the moves below already sees the new size.
    manager.desktop.Resize(size.cx, size.cy, 0);
    manager.desktopWindow->rect = RECT{0, 0, size.cx, size.cy};
    RefitMaximizedChildren(manager.desktopWindow);
    BringInsideDesktop(size);
    InvalidateScreenArea(RECT{0, 0, size.cx, size.cy});
    MarkDirty(RECT{0, 0, size.cx, size.cy});
}

// The program as a whole gains or loses the keyboard: every top-level
// window hears of it, and the active one shows it in its caption.
void ActivateApplication(bool active) {
    WindowManager& manager = Manager();
    // Repeated notices of the same state stop here, so WM_ACTIVATEAPP goes out only on a real
    // change.
    if (manager.appActive == active) return;
    manager.appActive = active;
    std::vector<HWND> topLevel;
    // The handles are copied because a WM_ACTIVATEAPP handler may create, destroy or reorder
    // top-level windows.
    for (WindowData* window : manager.desktopWindow->children) topLevel.push_back(window->handle);
    for (HWND window : topLevel) SendMessage(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    if (FindWindowData(manager.active) != nullptr) SendMessage(manager.active, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    if (!active) {
        // A press in progress (a button held down, a drag) ends here: its
        // release goes to another program.
        if (FindWindowData(manager.capture) != nullptr) SendMessage(manager.capture, WM_CANCELMODE, 0, 0);
        // The WM_CANCELMODE handler may have released the capture itself; whatever is still held
        // is let go here.
        if (manager.capture != nullptr) ReleaseCapture();
        // Keys held when the keyboard went elsewhere will never come up here.
        for (int i = 0; i < 256; ++i) {
            // Clears the held bit but keeps the toggle: 0x81 becomes 0x01.
            manager.keyState[i] &= 0x01;
            manager.asyncKeyState[i] &= 0x01;
        }
        manager.altAlone = false;
    }
}

}  // namespace

// Called after focus, expose and framing events alike, as each may be the first sign of a change;
// when the answer is the same as before, nothing is refitted or repainted.
void UpdateDisplayFraming() {
    WindowManager& manager = Manager();
    if (manager.backend == nullptr || manager.displayLost || manager.desktopWindow == nullptr) return;
    const bool framed = manager.backend->DisplayFramesWindow() != 0;
    if (framed == manager.displayFramed) return;
    manager.displayFramed = framed;
    // The main window's caption comes or goes: its client area changes.
    RefitMaximizedChildren(manager.desktopWindow);
    InvalidateWindowTree(manager.desktopWindow, true);
}

// Touches the asynchronous table only. ProcessInputEvent updates the other one when it turns the
// event into a message, so between the two calls GetAsyncKeyState and GetKeyState can differ.
void NoteAsyncInput(const InputEvent& event) { ApplyToState(Manager().asyncKeyState, event); }

namespace {

// The window under the pointer scrolls, as a person expects of a list they
// point at; a window holding the mouse (an open drop-down list) keeps it,
// and with nothing under the pointer the focus takes it.
void WheelMessage(const InputEvent& event, MSG* out, bool* produced) {
    WindowManager& manager = Manager();
    manager.cursor = event.point;
    WindowData* window = FindWindowData(manager.capture);
    if (window == nullptr) window = TargetAt(event.point);
    if (window == nullptr) window = FindWindowData(manager.focus);
    if (window == nullptr || !IsEnabledChain(window)) return;
    // One notch is 120 units. A wheel value of -1 gives -120, carried as 0xFF88 in the high word
    // of wParam, with the key flags in the low word. The point stays in screen coordinates, unlike
    // that of the client mouse messages.
    const auto delta = static_cast<std::int16_t>(event.wheel * 120);
    *out = MSG{window->handle, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeys()), static_cast<WORD>(delta)),
               PackPoint(event.point), event.time, event.point};
    *produced = true;
}

// The display's close button: the window it closes, or the end.
void CloseRequestMessage(const InputEvent& event, MSG* out, bool* produced) {
    HWND target = CloseRequestTarget();
    // With no main window left to ask, the message loop itself is told to end, and produced stays
    // false.
    if (target == nullptr) {
        PostQuitMessage(0);
        return;
    }
    *out = MSG{target, WM_SYSCOMMAND, SC_CLOSE, 0, event.time, Manager().cursor};
    *produced = true;
}

}  // namespace

// The caller may use out only when produced comes back true: MouseMessage fills it early and can
// still return without a message.
void ProcessInputEvent(const InputEvent& event, MSG* out, bool* produced) {
    WindowManager& manager = Manager();
    *produced = false;
    // Must come before the dispatch, since the message builders read the key state as it is after
    // the event.
    ApplyToState(manager.keyState, event);
    switch (event.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp: MouseMessage(event, out, produced); break;
    case InputEvent::Kind::MouseWheel: WheelMessage(event, out, produced); break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: KeyMessage(event, out, produced); break;
    case InputEvent::Kind::Text: TextMessage(event, out, produced); break;
    case InputEvent::Kind::Resize: ResizeDesktop(event.size); break;
    case InputEvent::Kind::FocusGained:
    case InputEvent::Kind::FocusLost:
        ActivateApplication(event.kind == InputEvent::Kind::FocusGained);
        // A window manager frames the window once it has mapped it.
        UpdateDisplayFraming();
        break;
    case InputEvent::Kind::Expose:
        UpdateDisplayFraming();
        MarkDirty(RECT{0, 0, manager.desktop.width, manager.desktop.height});
        break;
    case InputEvent::Kind::Framing: UpdateDisplayFraming(); break;
    case InputEvent::Kind::Quit:
        // Alt+F4 of a window manager: the Alt released next ends a chord.
        manager.altAlone = false;
        CloseRequestMessage(event, out, produced);
        break;
    case InputEvent::Kind::KeyboardTaken: manager.altAlone = false; break;
    case InputEvent::Kind::Terminate: PostQuitMessage(0); break;
    case InputEvent::Kind::DisplayLost:
        // Set before the quit is posted, so that UpdateDisplayFraming no longer calls the backend.
        // The exit code 1 tells this end from an ordinary one, which posts 0.
        manager.displayLost = true;
        PostQuitMessage(1);
        break;
    default: break;
    }
}

// Clears toggles as well as held keys, unlike the loss of focus. With no last window the next
// press is a single click, and a zero typeAheadMs switches TypedAhead off. Cursor position,
// capture and focus are left as they are.
void ResetInputState() {
    WindowManager& manager = Manager();
    for (int i = 0; i < 256; ++i) {
        manager.keyState[i] = 0;
        manager.asyncKeyState[i] = 0;
    }
    manager.altAlone = false;
    manager.typeAheadMs = 0;
    manager.lastDownWindow = nullptr;
    manager.lastDownWasDouble = false;
}

short GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    const std::uint8_t state = Manager().keyState[virtualKey];
    // A held key gives 0xFF80, negative as a short, so testing the sign and testing 0x8000 both
    // work. Held and toggled together give 0xFF81.
    return static_cast<short>(((state & 0x80) != 0 ? 0xFF80 : 0) | (state & 0x01));
}

short GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    const std::uint8_t state = Manager().asyncKeyState[virtualKey];
    // Reports only whether the key is held; the toggle bit kept in this table is not passed on.
    return static_cast<short>((state & 0x80) != 0 ? 0x8000 : 0);
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = Manager().cursor;
    return TRUE;
}

// Changes the stored position only: no mouse message results, and the next mouse or wheel event
// overwrites it.
BOOL SetCursorPos(int x, int y) {
    Manager().cursor = POINT{x, y};
    return TRUE;
}

namespace {

// The value of marker is never read; its address identifies the cursor, so the table must stay
// where it is and hold one entry per id.
struct CursorEntry {
    int id;
    int marker;  // its handle is the address of this field
};
// The arrow must stay first, because LoadCursor falls back to entry 0 for an id it does not find.
CursorEntry g_cursors[] = {{IDC_ARROW, 0},    {IDC_IBEAM, 0},    {IDC_WAIT, 0},   {IDC_CROSS, 0},
                           {IDC_SIZENWSE, 0}, {IDC_SIZENESW, 0}, {IDC_SIZEWE, 0}, {IDC_SIZENS, 0},
                           {IDC_SIZEALL, 0}};
HCURSOR g_shown = nullptr;

// A handle that is not from the table, null included, is shown as the arrow.
int CursorIdOf(HCURSOR cursor) {
    for (CursorEntry& entry : g_cursors) {
        if (reinterpret_cast<HCURSOR>(&entry.marker) == cursor) return entry.id;
    }
    return IDC_ARROW;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE, int cursorId) {
    for (CursorEntry& entry : g_cursors) {
        if (entry.id == cursorId) return reinterpret_cast<HCURSOR>(&entry.marker);
    }
    return reinterpret_cast<HCURSOR>(&g_cursors[0].marker);
}

HCURSOR GetCursor() { return g_shown; }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = g_shown;
    // WM_SETCURSOR goes out with nearly every mouse event, so setting the same cursor again must
    // not reach the backend.
    if (cursor == g_shown) return previous;
    g_shown = cursor;
    if (Backend* backend = GetBackend(); backend != nullptr) backend->ShowCursorShape(CursorIdOf(cursor));
    return previous;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || point == nullptr) return FALSE;
    const POINT origin = ClientOriginOnScreen(data);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr || point == nullptr) return FALSE;
    const POINT origin = ClientOriginOnScreen(data);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

// Adds the source's client origin and subtracts the target's; a null, unknown or desktop handle
// stands for screen coordinates. From origin (100, 50) to (30, 80) the offset is (70, -30): point
// (5, 5) becomes (75, -25) and the result is 0xFFE20046.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT offset{0, 0};
    if (WindowData* source = FindWindowData(from); source != nullptr && source != Manager().desktopWindow) {
        const POINT origin = ClientOriginOnScreen(source);
        offset.x += origin.x;
        offset.y += origin.y;
    }
    if (WindowData* target = FindWindowData(to); target != nullptr && target != Manager().desktopWindow) {
        const POINT origin = ClientOriginOnScreen(target);
        offset.x -= origin.x;
        offset.y -= origin.y;
    }
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    // Both offsets as 16-bit words: a negative one sets the top bit.
    return static_cast<int>(MAKELONG(static_cast<WORD>(offset.x), static_cast<WORD>(offset.y)));
}

namespace {

// The first match wins, so the children must be ordered front to back. A hidden window hides its
// whole subtree, while a disabled one is still found; MouseMessage rejects it later.
WindowData* DeepestAt(WindowData* window, POINT screen) {
    for (WindowData* child : window->children) {
        if ((child->style & WS_VISIBLE) == 0 || child->destroyed) continue;
        if (!PointIn(WindowRectOnScreen(child), screen)) continue;
        // A child is cut off at its parent's client area, so a part hanging over the edge cannot
        // be hit. Top-level windows are exempt.
        if (!PointIn(ClientRectOnScreen(window), screen) && window != Manager().desktopWindow) continue;
        // Only WS_CHILD windows are asked. After HTTRANSPARENT the search goes on with the
        // siblings behind, and with none of them hit, the parent is the answer.
        if ((child->style & WS_CHILD) != 0) {
            const LRESULT hit = SendMessage(child->handle, WM_NCHITTEST, 0, PackPoint(screen));
            if (hit == HTTRANSPARENT) continue;
        }
        return DeepestAt(child, screen);
    }
    return window;
}

}  // namespace

HWND WindowFromPoint(POINT screenPoint) {
    WindowData* desktop = Manager().desktopWindow;
    if (desktop == nullptr) return nullptr;
    WindowData* found = DeepestAt(desktop, screenPoint);
    return found != desktop ? found->handle : nullptr;
}

// Looks at direct children only and, unlike WindowFromPoint, also finds hidden ones and sends no
// hit test. Outside the client area the result is null; inside it but on no child, the parent
// itself. The right and bottom edges are exclusive.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    WindowData* window = FindWindowData(parent);
    if (window == nullptr) return nullptr;
    const RECT client = ClientRectInWindow(window);
    if (clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= client.right - client.left ||
        clientPoint.y >= client.bottom - client.top) {
        return nullptr;
    }
    for (WindowData* child : window->children) {
        if (!child->destroyed && PointIn(child->rect, clientPoint)) return child->handle;
    }
    return parent;
}

// The centre is in screen coordinates, with halves cut off: edges 10 and 21 give 15. An unknown
// window gives (-1, -1).
POINT WindowCentre(HWND window) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return POINT{-1, -1};
    const RECT rect = WindowRectOnScreen(data);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
