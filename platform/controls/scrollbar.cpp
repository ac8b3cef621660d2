// The scroll bars of WS_VSCROLL and WS_HSCROLL windows: range, position,
// drawing in the non-client area and tracking a press.
#include <map>

#include "platform/controls.h"
#include "platform/controls/look.h"
#include "platform/controls/registry.h"
#include "platform/detail/nonclient.h"

namespace {

// The range includes both ends. Equal ends, as in a fresh state, mean there is nothing to scroll
// and no thumb is laid out.
struct ScrollState {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

// Index 0 is the horizontal bar and index 1 the vertical one, as StateOf picks them.
struct WindowBars {
    ScrollState bars[2];
};

// Scroll state of each window with a bar, dropped when the window goes.
std::map<HWND, WindowBars>& Bars() {
    static std::map<HWND, WindowBars> bars;
    return bars;
}

// Looking up an unknown window adds an entry of zeros, so even a query such as GetScrollPos
// creates state. References into the map stay valid while other windows are added, but not once
// ForgetScrollBars erases this one.
ScrollState& StateOf(HWND window, int bar) { return Bars()[window].bars[bar == SB_VERT ? 1 : 0]; }

void RedrawBar(HWND window) { RedrawNonClient(window); }

// Geometry of one bar: the two arrow boxes and the thumb along its length.
struct BarLayout {
    RECT first;
    RECT second;
    RECT track;
    RECT thumb;
    bool hasThumb;
};

// Works in the coordinates of bar, for painting and hit testing alike, so what is drawn and what
// is pressed agree. The thumb is a square as long as the bar is thick, whatever the range.
BarLayout Layout(const ScrollState& state, RECT bar, bool vertical) {
    BarLayout layout{};
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // A bar too short for two square arrows splits its length between them: 20 long and 16 thick
    // gives arrows of 10 and no track.
    const int arrow = length < 2 * thickness ? length / 2 : thickness;
    if (vertical) {
        layout.first = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
        layout.second = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
        layout.track = RECT{bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
    } else {
        layout.first = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
        layout.second = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
        layout.track = RECT{bar.left + arrow, bar.top, bar.right - arrow, bar.bottom};
    }
    const int trackLength = length - 2 * arrow;
    // These two conditions also keep the divisor below above zero and leave the thumb at least one
    // pixel of travel.
    layout.hasThumb = state.maximum > state.minimum && trackLength > thickness;
    if (!layout.hasThumb) return layout;
    const int span = trackLength - thickness;
    // The position is scaled to the thumb's free travel, with a 64-bit product to avoid overflow.
    // With a bar 116 long and 16 thick, the track is 84 and the travel 68, so position 50 of 0 to
    // 100 puts the thumb 34 pixels in.
    const int offset = static_cast<int>(static_cast<long long>(state.position - state.minimum) * span /
                                        (state.maximum - state.minimum));
    if (vertical) {
        layout.thumb = RECT{bar.left, layout.track.top + offset, bar.right, layout.track.top + offset + thickness};
    } else {
        layout.thumb = RECT{layout.track.left + offset, bar.top, layout.track.left + offset + thickness, bar.bottom};
    }
    return layout;
}

void DrawBox(HDC dc, RECT box) {
    ui::FillSolid(dc, box, GetSysColor(COLOR_BTNFACE));
    UniqueGdiObject frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)));
    FrameRect(dc, &box, static_cast<HBRUSH>(frame.Get()));
    // The raised edge goes inside the one-pixel frame just drawn.
    ui::DrawRaisedEdge(dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
}

void DrawSideArrow(HDC dc, RECT r, bool pointLeft, COLORREF colour) {
    const int width = 4;
    const int height = 7;
    const int left = r.left + (r.right - r.left - width) / 2;
    const int top = r.top + (r.bottom - r.top - height) / 2;
    for (int column = 0; column < width; ++column) {
        // Pointing left, the columns are 1, 3, 5 and 7 pixels tall; pointing right reverses them.
        const int inset = pointLeft ? width - 1 - column : column;
        ui::DrawVertical(dc, left + column, top + inset, top + height - inset, colour);
    }
}

void PaintScrollBar(HWND window, HDC dc, RECT bar, int vertical) {
    const ScrollState& state = StateOf(window, vertical != 0 ? SB_VERT : SB_HORZ);
    const BarLayout layout = Layout(state, bar, vertical != 0);
    ui::FillSolid(dc, layout.track, GetSysColor(COLOR_SCROLLBAR));
    UniqueGdiObject frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)));
    FrameRect(dc, &layout.track, static_cast<HBRUSH>(frame.Get()));
    // The arrows are greyed when there is nothing to scroll or the window is disabled.
    const COLORREF ink = GetSysColor(layout.hasThumb && IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
    DrawBox(dc, layout.first);
    DrawBox(dc, layout.second);
    if (vertical != 0) {
        ui::DrawArrow(dc, layout.first, true, ink);
        ui::DrawArrow(dc, layout.second, false, ink);
    } else {
        DrawSideArrow(dc, layout.first, true, ink);
        DrawSideArrow(dc, layout.second, false, ink);
    }
    // The thumb comes last because it lies over the track and its frame.
    if (layout.hasThumb) DrawBox(dc, layout.thumb);
}

// Right and bottom are exclusive, so a point on the border between two adjoining parts belongs to
// just one of them.
bool InRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The tracking code only reports through here and never stores a position itself. The thumb moves
// when the window answers by setting a new position.
void SendScroll(HWND window, bool vertical, WORD code, int position) {
    SendMessage(window, vertical ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

// Window coordinates of a screen point.
POINT ToWindow(HWND window, POINT screen) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return POINT{screen.x - frame.left, screen.y - frame.top};
}

void TrackThumb(HWND window, bool vertical, RECT bar, POINT start) {
    ScrollState& state = StateOf(window, vertical ? SB_VERT : SB_HORZ);
    // Laid out once: the drag is measured against the thumb and track as they were at the press,
    // even while the window's answers move the drawn thumb.
    const BarLayout layout = Layout(state, bar, vertical);
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    const int span = (vertical ? layout.track.bottom - layout.track.top : layout.track.right - layout.track.left) - thickness;
    // Distance from the thumb's leading edge to the pointer, subtracted on each move so that the
    // thumb does not jump to the pointer.
    const int grab = vertical ? start.y - layout.thumb.top : start.x - layout.thumb.left;
    int position = state.position;
    SetCapture(window);
    MSG message{};
    while (GetMessage(&message, nullptr, 0, 0)) {
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            // The coordinates are signed: under capture the pointer can be left of or above the
            // client area.
            POINT screen{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(message.lParam))),
                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(message.lParam)))};
            // Mouse messages carry client coordinates of their own window, while the bar is laid
            // out in window coordinates, so the point goes by way of the screen.
            ClientToScreen(message.hwnd, &screen);
            const POINT at = ToWindow(window, screen);
            const int offset = (vertical ? at.y - layout.track.top : at.x - layout.track.left) - grab;
            if (span > 0) {
                const int clamped = offset < 0 ? 0 : (offset > span ? span : offset);
                // The reverse of the scaling in Layout: 34 pixels of a travel of 68 over 0 to 100
                // gives 50. Clamping the offset first keeps the position within the range however
                // far the pointer strays.
                position = state.minimum + static_cast<int>(static_cast<long long>(clamped) *
                                                            (state.maximum - state.minimum) / span);
            }
            // The release has updated position above; it is reported after the loop as
            // SB_THUMBPOSITION instead of as one more track step.
            if (message.message == WM_LBUTTONUP) break;
            SendScroll(window, vertical, SB_THUMBTRACK, position);
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == static_cast<WPARAM>(VK_ESCAPE)) break;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // This loop has taken WM_QUIT off the queue, so it is posted again for the outer message loop
    // to end on.
    if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
    // Dispatched messages may have moved the capture elsewhere, so it is released only if still
    // held here.
    if (GetCapture() == window) ReleaseCapture();
    SendScroll(window, vertical, SB_THUMBPOSITION, position);
    SendScroll(window, vertical, SB_ENDSCROLL, 0);
}

// The part of a bar under a window point, as the scroll code it sends.
int PartAt(const BarLayout& layout, bool vertical, POINT point) {
    // Arrows are tested before the thumb is considered, so they answer even on a bar that has
    // none.
    if (InRect(layout.first, point)) return SB_LINEUP;
    if (InRect(layout.second, point)) return SB_LINEDOWN;
    if (!layout.hasThumb) return -1;
    // The thumb lies inside the track, so it must be tested first.
    if (InRect(layout.thumb, point)) return SB_THUMBTRACK;
    if (!InRect(layout.track, point)) return -1;
    const bool before = vertical ? point.y < layout.thumb.top : point.x < layout.thumb.left;
    return before ? SB_PAGEUP : SB_PAGEDOWN;
}

// A press held down waits the longer first delay, then repeats at the short interval.
constexpr UINT RepeatTimer = 0x5C;
constexpr UINT FirstRepeatMs = 400;
constexpr UINT RepeatMs = 60;

// Arrows and the track repeat while the button is held over them.
void TrackRepeat(HWND window, bool vertical, RECT bar, int part) {
    // The first step is sent at once, so a quick click scrolls before any timer fires.
    SendScroll(window, vertical, static_cast<WORD>(part), 0);
    SetCapture(window);
    SetTimer(window, RepeatTimer, FirstRepeatMs, nullptr);
    // Stays at -1 until the first mouse move; until then the pointer is taken to be still on the
    // pressed part.
    POINT mouse{-1, -1};
    MSG message{};
    bool quit = false;
    while (true) {
        if (!GetMessage(&message, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (message.message == WM_LBUTTONUP) break;
        if (message.message == WM_MOUSEMOVE) {
            POINT screen{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(message.lParam))),
                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(message.lParam)))};
            ClientToScreen(message.hwnd, &screen);
            mouse = ToWindow(window, screen);
            continue;
        }
        if (message.message == WM_TIMER && message.hwnd == window && message.wParam == RepeatTimer) {
            // Laid out afresh at each tick because the window may have moved the thumb. Once a
            // move has given the pointer's place, paging pauses when the thumb arrives under it,
            // since PartAt then no longer returns the pressed part.
            const BarLayout layout = Layout(StateOf(window, vertical ? SB_VERT : SB_HORZ), bar, vertical);
            if (mouse.x < 0 || PartAt(layout, vertical, mouse) == part) SendScroll(window, vertical, static_cast<WORD>(part), 0);
            // Setting the same timer id again replaces the first delay with the repeat interval.
            SetTimer(window, RepeatTimer, RepeatMs, nullptr);
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == static_cast<WPARAM>(VK_ESCAPE)) break;
        // Other mouse messages are dropped, so a second button or the wheel does nothing during
        // the press.
        if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
        // A dispatched message may have destroyed the window. Going on would send to a dead
        // handle, and StateOf would add an entry for it again.
        if (!IsWindow(window)) return;
    }
    KillTimer(window, RepeatTimer);
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
    if (GetCapture() == window) ReleaseCapture();
    SendScroll(window, vertical, SB_ENDSCROLL, 0);
}

// Entry point for a press on a bar, with the point in screen coordinates. It returns only when the
// press has ended, as both trackers run their own message loop.
void TrackScrollBar(HWND window, LRESULT hitTest, POINT at) {
    if (!IsWindowEnabled(window)) return;
    const bool vertical = hitTest == HTVSCROLL;
    const RECT bar = NonClientScrollBarRect(window, vertical ? 1 : 0);
    const BarLayout layout = Layout(StateOf(window, vertical ? SB_VERT : SB_HORZ), bar, vertical);
    const POINT point = ToWindow(window, at);
    const int part = PartAt(layout, vertical, point);
    if (part == SB_THUMBTRACK) {
        TrackThumb(window, vertical, bar, point);
        return;
    }
    // The test includes zero because SB_LINEUP is 0; only -1 means no part was hit.
    if (part >= 0) TrackRepeat(window, vertical, bar, part);
}

}  // namespace

// Clamps to the current range and returns the old position: with 0 to 100, a request for 130
// stores 100. Set the range first, or a new position is cut to the old one. No scroll message is
// sent.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    ScrollState& state = StateOf(window, bar);
    const int previous = state.position;
    if (position < state.minimum) position = state.minimum;
    if (position > state.maximum) position = state.maximum;
    state.position = position;
    if (redraw && previous != position) RedrawBar(window);
    return previous;
}

int GetScrollPos(HWND window, int bar) { return StateOf(window, bar).position; }

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    ScrollState& state = StateOf(window, bar);
    state.minimum = minimum;
    state.maximum = maximum;
    // The position is pulled into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
    if (state.position > maximum) state.position = maximum;
    if (state.position < minimum) state.position = minimum;
    if (redraw) RedrawBar(window);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    const ScrollState& state = StateOf(window, bar);
    // Either pointer may be null when the caller wants only the other end.
    if (minimum != nullptr) *minimum = state.minimum;
    if (maximum != nullptr) *maximum = state.maximum;
    return TRUE;
}

namespace ui {

// Called when a window is destroyed, so that a later window given the same handle value does not
// inherit its range and position.
void ForgetScrollBars(HWND window) { Bars().erase(window); }

void SetScrollState(HWND window, int bar, int maximum, int position, bool redraw, bool force) {
    // The leading :: picks this file's lookup; inside ui the plain name would find the StateOf
    // template of look.h.
    ScrollState& state = ::StateOf(window, bar);
    // A copy, not a reference, since the fields are overwritten before the comparison.
    const ScrollState before = state;
    state.minimum = 0;
    state.maximum = maximum;
    state.position = position < 0 ? 0 : (position > maximum ? maximum : position);
    const bool moved = before.minimum != state.minimum || before.maximum != state.maximum || before.position != state.position;
    if (redraw && (moved || force)) RedrawBar(window);
}

int WheelLines(WPARAM wParam) {
    constexpr int Notch = 120;
    constexpr int LinesPerNotch = 3;
    // The high word is a signed distance, so turning back gives a negative count: 240 gives 6 and
    // -120 gives -3. Multiplying first keeps part notches, 40 giving 1, while 30 truncates to 0.
    return static_cast<short>(HIWORD(wParam)) * LinesPerNotch / Notch;
}

void InstallScrollBarHooks(NonClientHooks& hooks) {
    // Only these two entries are set; the rest of the caller's hooks stay as they were.
    hooks.paintScrollBar = PaintScrollBar;
    hooks.trackScrollBar = TrackScrollBar;
}

}  // namespace ui
