// The non-client area: frames, the caption with its boxes, hit testing,
// and moving and sizing windows with the mouse or the keyboard. The menu
// bar and the scroll bars are painted through the hooks of their owners.
#include <algorithm>
#include <cstring>

#include "platform/detail/nonclient.h"
#include "platform/gdi.h"
#include "platform/window/internal.h"

namespace {

// Starts value-initialised and is replaced as a whole by SetNonClientHooks. A hook may be null, so
// CloseOff and PaintNonClient test a pointer before calling through it.
NonClientHooks g_hooks;

// Drawing, hit testing and button tracking all take their boxes from this one layout, so what is
// painted and what can be clicked stay in step. An empty rectangle means the box is absent.
struct CaptionLayout {
    RECT strip{};       // the whole caption, window coordinates
    RECT systemBox{};   // empty when none
    RECT closeBox{};
    RECT maxBox{};
    RECT minBox{};
};

// CaptionClientWidth adds up the same box width, so a change here also changes the width it
// reports.
constexpr int BoxWidth = 16;
constexpr int BoxHeight = 14;

// Works inward from the right edge of the strip. With a frame of 4, a caption of 18, a width of
// 200 and all boxes present, the strip is 4..196 across and 4..22 down. The boxes start at y 6,
// with the system box at x 6..22, close at 178..194, maximize at 160..176 and minimize at
// 144..160.
CaptionLayout LayOutCaption(const WindowData* window) {
    CaptionLayout layout;
    const int height = CaptionHeightOf(window);
    // Without a caption all five rectangles stay empty, which callers read as nothing to draw or
    // hit.
    if (height == 0) return layout;
    const int frame = FrameThickness(window->style, window->exStyle);
    const int width = window->rect.right - window->rect.left;
    layout.strip = RECT{frame, frame, width - frame, frame + height};
    const int top = frame + (height - BoxHeight) / 2;
    int right = layout.strip.right - 2;
    if ((window->style & WS_SYSMENU) != 0) {
        layout.systemBox = RECT{frame + 2, top, frame + 2 + BoxWidth, top + BoxHeight};
        layout.closeBox = RECT{right - BoxWidth, top, right, top + BoxHeight};
        right -= BoxWidth + 2;
    }
    if ((window->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) != 0) {
        if ((window->style & WS_MAXIMIZEBOX) != 0) layout.maxBox = RECT{right - BoxWidth, top, right, top + BoxHeight};
        // The maximize slot is given up even when only the minimize box exists, so the minimize
        // box keeps the same place in both cases.
        right -= BoxWidth;
        if ((window->style & WS_MINIMIZEBOX) != 0) layout.minBox = RECT{right - BoxWidth, top, right, top + BoxHeight};
    }
    return layout;
}

// The right and bottom edges are exclusive, as FillRect has them. The brush lives only for this
// call.
void Fill(HDC dc, RECT rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Top and left in one colour, bottom and right in another, one pixel wide.
void Edge(HDC dc, RECT rect, COLORREF light, COLORREF dark) {
    // The light lines stop one pixel short, so the top right and bottom left corners belong to the
    // dark lines. For a 10 by 10 rectangle the top line covers x 0..8 and the right line takes x 9
    // for the full height.
    Fill(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, light);
    Fill(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, light);
    Fill(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
    Fill(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
}

RECT Inset(RECT rect, int by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// Expects a device context whose origin is the window's top left corner, since the outer rectangle
// starts at 0,0 and not at the window's place in its parent.
void DrawFrame(HDC dc, const WindowData* window) {
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    RECT outer{0, 0, width, height};
    const int frame = FrameThickness(window->style, window->exStyle);
    if (frame == 0) return;
    // A frame as thin as the plain border metric has no room for shading and gets a single flat
    // colour.
    if (frame == GetSystemMetrics(SM_CXBORDER)) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &outer, brush);
        DeleteObject(brush);
        return;
    }
    Edge(dc, outer, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    Edge(dc, Inset(outer, 1), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // The two shaded edges take rings 0 and 1, and the loop fills the rest one pixel at a time: a
    // frame of 4 leaves rings 2 and 3. Only a sizable frame shows the active or inactive colour
    // there; others use the button face.
    const int border = window->captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    for (int ring = 2; ring < frame; ++ring) {
        HBRUSH brush = CreateSolidBrush(GetSysColor((window->style & WS_THICKFRAME) != 0 ? border : COLOR_BTNFACE));
        RECT r = Inset(outer, ring);
        FrameRect(dc, &r, brush);
        DeleteObject(brush);
    }
}

// Pressed and raised differ only in which side is dark: putting the shadow colours at the top and
// left makes the box look sunken.
void DrawBoxFace(HDC dc, RECT box, bool pressed) {
    Fill(dc, box, GetSysColor(COLOR_BTNFACE));
    if (pressed) {
        Edge(dc, box, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Edge(dc, Inset(box, 1), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        Edge(dc, box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        Edge(dc, Inset(box, 1), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}

// A disabled window's boxes cannot be pressed: their glyphs are grey.
void DrawGlyph(HDC dc, RECT box, LRESULT which, bool pressed, bool maximized, bool disabled = false) {
    const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // The glyph moves one pixel right and down with a pressed face, so that it seems to sink along
    // with it.
    const int shift = pressed ? 1 : 0;
    const int cx = (box.left + box.right) / 2 + shift;
    const int cy = (box.top + box.bottom) / 2 + shift;
    switch (which) {
    case HTCLOSE:
        // Seven rows, each with a two-pixel dash on both diagonals; the two strokes meet in the
        // middle row, where i is 0.
        for (int i = -3; i <= 3; ++i) {
            Fill(dc, RECT{cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, ink);
            Fill(dc, RECT{cx - i - 1, cy + i, cx - i + 1, cy + i + 1}, ink);
        }
        break;
    case HTMINBUTTON:
        Fill(dc, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, ink);
        break;
    case HTMAXBUTTON:
        // Callers pass true here for minimized windows too, because the box then restores instead
        // of maximizing.
        if (maximized) {
            HBRUSH brush = CreateSolidBrush(ink);
            RECT back{cx - 2, cy - 5, cx + 5, cy + 1};
            RECT front{cx - 5, cy - 2, cx + 2, cy + 4};
            FrameRect(dc, &back, brush);
            Fill(dc, RECT{back.left, back.top + 1, back.right, back.top + 2}, ink);
            // The front pane is filled before it is outlined, to hide the part of the back pane
            // behind it. Drawing the back pane later would let its lines show through.
            Fill(dc, Inset(front, 0), GetSysColor(COLOR_BTNFACE));
            FrameRect(dc, &front, brush);
            Fill(dc, RECT{front.left, front.top + 1, front.right, front.top + 2}, ink);
            DeleteObject(brush);
        } else {
            HBRUSH brush = CreateSolidBrush(ink);
            RECT frame{cx - 5, cy - 5, cx + 4, cy + 4};
            FrameRect(dc, &frame, brush);
            Fill(dc, RECT{frame.left, frame.top + 1, frame.right, frame.top + 2}, ink);
            DeleteObject(brush);
        }
        break;
    case HTSYSMENU:
        Fill(dc, RECT{cx - 5, cy - 1, cx + 5, cy + 1}, ink);
        break;
    default:
        break;
    }
}

// Created on first use and then shared by painting and measuring, so callers must not delete it.
// If creation fails the result is null and the next call tries again.
HFONT CaptionFont() {
    static HFONT font = nullptr;
    if (font == nullptr) {
        font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "MS Sans Serif");
    }
    return font;
}

// Three things switch the close box off: a disabled window, a class with CS_NOCLOSE, or the
// closeGreyed hook answering nonzero. DrawCaption uses this to grey the glyph and
// TrackCaptionButton to refuse the press, so the two agree.
bool CloseOff(const WindowData* window) {
    if ((window->style & WS_DISABLED) != 0 || (window->windowClass->info.style & CS_NOCLOSE) != 0) return true;
    const NonClientHooks& hooks = GetNonClientHooks();
    return hooks.closeGreyed != nullptr && hooks.closeGreyed(window->handle) != 0;
}

void DrawCaption(HDC dc, const WindowData* window) {
    const CaptionLayout layout = LayOutCaption(window);
    if (RectEmpty(layout.strip)) return;
    const bool active = window->captionActive;
    const bool off = (window->style & WS_DISABLED) != 0;
    Fill(dc, layout.strip, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (!RectEmpty(layout.systemBox)) {
        DrawBoxFace(dc, layout.systemBox, false);
        DrawGlyph(dc, layout.systemBox, HTSYSMENU, false, false, off);
    }
    if (!RectEmpty(layout.closeBox)) {
        DrawBoxFace(dc, layout.closeBox, false);
        DrawGlyph(dc, layout.closeBox, HTCLOSE, false, false, CloseOff(window));
    }
    if (!RectEmpty(layout.maxBox)) {
        DrawBoxFace(dc, layout.maxBox, false);
        DrawGlyph(dc, layout.maxBox, HTMAXBUTTON, false, window->maximized || window->minimized, off);
    }
    if (!RectEmpty(layout.minBox)) {
        DrawBoxFace(dc, layout.minBox, false);
        DrawGlyph(dc, layout.minBox, HTMINBUTTON, false, false, off);
    }
    RECT text = layout.strip;
    // The title gets what the boxes leave. In a 200 pixel wide window with a frame of 4 and all
    // boxes, it runs from 22 + 4 = 26 to 144 - 2 = 142. Without a system box it starts 4 pixels
    // into the strip.
    text.left = (RectEmpty(layout.systemBox) ? layout.strip.left : layout.systemBox.right) + 4;
    for (const RECT& box : {layout.minBox, layout.maxBox, layout.closeBox}) {
        if (!RectEmpty(box)) text.right = std::min(text.right, box.left - 2);
    }
    // In a narrow window the boxes can use up the whole strip. Leaving here is harmless to the
    // device context, as nothing has been selected into it yet.
    if (RectEmpty(text) || window->text.empty()) return;
    // A null font means the context's own font is used, and then there is nothing to put back at
    // the end. Mode, colour and font are restored after the text is drawn.
    HGDIOBJ font = CaptionFont() != nullptr ? SelectObject(dc, CaptionFont()) : nullptr;
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next letter,
    // and a title that is too long ends in dots.
    DrawText(dc, window->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    if (font != nullptr) SelectObject(dc, font);
}

// The system box is not among the cases, so HTSYSMENU gives an empty rectangle and
// TrackCaptionButton does nothing for it.
RECT BoxFor(const CaptionLayout& layout, LRESULT hit) {
    switch (hit) {
    case HTCLOSE: return layout.closeBox;
    case HTMAXBUTTON: return layout.maxBox;
    case HTMINBUTTON: return layout.minBox;
    default: break;
    }
    return RECT{0, 0, 0, 0};
}

// Takes a handle and looks the window up afresh, because it is called while messages are being
// dispatched and the window may be gone by then. The layout is also worked out again, so the box
// is drawn where it is now.
void DrawBoxState(HWND handle, LRESULT hit, bool pressed) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return;
    const RECT box = BoxFor(LayOutCaption(window), hit);
    if (RectEmpty(box)) return;
    const WindowDC owner(handle, WindowDC::Area::Whole);
    HDC dc = owner.Get();
    if (dc == nullptr) return;
    DrawBoxFace(dc, box, pressed);
    DrawGlyph(dc, box, hit, pressed, window->maximized || window->minimized);
}

// The point is relative to the window's top left corner. Corners reach along the edges by the
// caption height, which makes them easier to grab than a square the size of the frame. With a
// frame of 4 and a corner of 18 in a window 200 wide, (10, 2) is HTTOPLEFT while (100, 2) is
// HTTOP.
LRESULT SizingHit(const WindowData* window, POINT p, int width, int height) {
    if ((window->style & WS_THICKFRAME) == 0 || window->maximized || window->minimized) return HTBORDER;
    const int frame = FrameThickness(window->style, window->exStyle);
    const int corner = GetSystemMetrics(SM_CYCAPTION);
    const bool left = p.x < frame, right = p.x >= width - frame;
    const bool top = p.y < frame, bottom = p.y >= height - frame;
    const bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
    // Corners must be tested before the plain edges, since a point in a corner also satisfies an
    // edge test.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

// Runs a tracking loop until the left button goes up (or Enter or Escape
// with the keyboard); track gets each new cursor position. 0 when cancelled.
template <typename Track>
int TrackLoop(HWND handle, Track track, bool byKeyboard) {
    // Holding the capture also serves as the loop's sign of life: when another window takes it, or
    // it is released, tracking ends.
    SetCapture(handle);
    int result = 1;
    MSG msg{};
    POINT cursor{};
    GetCursorPos(&cursor);
    // Messages for all windows are fetched, and those not used for tracking are dispatched below,
    // so painting and timers go on during a drag.
    while (GetMessage(&msg, nullptr, 0, 0) != FALSE) {
        // A dispatched message may have destroyed the window. This returns the same 0 as a cancel,
        // so callers check the handle again before they restore anything.
        if (FindWindowData(handle) == nullptr) return 0;
        if (GetCapture() != handle) break;  // the press was cancelled
        if (msg.message == WM_MOUSEMOVE) {
            // The position is read in screen coordinates instead of being taken from the message,
            // whose point is relative to a client area.
            GetCursorPos(&cursor);
            track(cursor);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || (byKeyboard && msg.message == WM_LBUTTONDOWN)) break;
        // Escape, Enter and the arrows work whatever byKeyboard says; that flag only lets a fresh
        // button press end the loop as well.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            const int key = static_cast<int>(msg.wParam);
            if (key == VK_ESCAPE) {
                result = 0;
                break;
            }
            if (key == VK_RETURN) break;
            const int step = 8;
            if (key == VK_LEFT) cursor.x -= step;
            if (key == VK_RIGHT) cursor.x += step;
            if (key == VK_UP) cursor.y -= step;
            if (key == VK_DOWN) cursor.y += step;
            // The four arrow codes are consecutive, from VK_LEFT to VK_DOWN. The real cursor is
            // moved along, so that a later mouse movement continues from the new place instead of
            // jumping back.
            if (key >= VK_LEFT && key <= VK_DOWN) {
                SetCursorPos(cursor.x, cursor.y);
                track(cursor);
            }
            continue;
        }
        // Characters, key releases and the remaining mouse messages are swallowed, so that no
        // window acts on input meant for the drag.
        if (msg.message == WM_CHAR || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
        DispatchMessage(&msg);
    }
    // GetMessage took the quit request off the queue when it ended this loop. Posting it again
    // lets the outer message loop end too.
    if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    // The capture may belong to another window by now, and that one must keep it.
    if (GetCapture() == handle) ReleaseCapture();
    return result;
}

}  // namespace

// Copies the whole set, so hooks left null in the argument replace ones that were set before.
void SetNonClientHooks(const NonClientHooks& hooks) { g_hooks = hooks; }

const NonClientHooks& GetNonClientHooks() { return g_hooks; }

// The client width at which a caption with a system box and a close box, but no minimize or
// maximize box, shows the text in full. A text 60 pixels wide gives 2 + 16 + 4 + 60 + 2 + 16 + 2 =
// 102. Null or empty text gives 0, as does a failure to get a device context.
int CaptionClientWidth(const char* text) {
    if (text == nullptr || text[0] == '\0') return 0;
    const WindowDC dc(nullptr);
    if (!dc) return 0;
    const ScopedSelect font(dc.Get(), CaptionFont());
    SIZE size{};
    GetTextExtentPoint32(dc.Get(), text, static_cast<int>(std::strlen(text)), &size);
    // As DrawCaption lays it out: the system box and 4 pixels, the text,
    // 2 pixels and the close box, 2 pixels from each edge of the strip.
    return 2 + BoxWidth + 4 + static_cast<int>(size.cx) + 2 + BoxWidth + 2;
}

// The bar lies inside the frame, directly under the caption, in window coordinates. Its height is
// asked for with the width it will have. With a frame of 4, a caption of 18, a window 200 wide and
// a bar height of 20, the result is 4,22 to 196,42.
RECT NonClientMenuBarRect(HWND handle) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return RECT{0, 0, 0, 0};
    const int frame = FrameThickness(window->style, window->exStyle);
    const int width = window->rect.right - window->rect.left - 2 * frame;
    const int height = MenuBarHeightOf(window, width);
    if (height <= 0) return RECT{0, 0, 0, 0};
    const int top = frame + CaptionHeightOf(window);
    return RECT{frame, top, frame + width, top + height};
}

// The bars sit just outside the client rectangle, the vertical one to its right and the horizontal
// one below. This relies on ClientRectInWindow having left that room. Neither bar covers the
// square where they would meet; PaintNonClient fills that.
RECT NonClientScrollBarRect(HWND handle, int vertical) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return RECT{0, 0, 0, 0};
    const RECT client = ClientRectInWindow(window);
    if (vertical != 0 && (window->style & WS_VSCROLL) != 0) {
        return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    }
    if (vertical == 0 && (window->style & WS_HSCROLL) != 0) {
        return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    return RECT{0, 0, 0, 0};
}

RECT NonClientClientRect(HWND handle) {
    WindowData* window = FindWindowData(handle);
    return window != nullptr ? ClientRectInWindow(window) : RECT{0, 0, 0, 0};
}

// Goes through WM_NCPAINT so that the window's own procedure has its say. The dirty mark is
// cleared first, so a mark set while the message is handled is not lost.
void RedrawNonClient(HWND handle) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || !IsVisibleChain(window)) return;
    window->frameDirty = false;
    SendMessage(handle, WM_NCPAINT, 1, 0);
}

// Paints straight to the whole-window context, from the frame inward. The caller must pass a live
// window; one hidden by itself or by a parent is skipped.
void PaintNonClient(WindowData* window) {
    HWND handle = window->handle;
    if (!IsVisibleChain(window)) return;
    const WindowDC owner(handle, WindowDC::Area::Whole);
    HDC dc = owner.Get();
    if (dc == nullptr) return;
    DrawFrame(dc, window);
    DrawCaption(dc, window);
    const RECT bar = NonClientMenuBarRect(handle);
    if (!RectEmpty(bar) && g_hooks.paintMenuBar != nullptr) g_hooks.paintMenuBar(handle, window->menu, dc, bar);
    for (int vertical = 0; vertical < 2; ++vertical) {
        const RECT scroll = NonClientScrollBarRect(handle, vertical);
        if (RectEmpty(scroll)) continue;
        if (g_hooks.paintScrollBar != nullptr) {
            g_hooks.paintScrollBar(handle, dc, scroll, vertical);
        } else {
            // Without a hook the bar's area still gets a plain colour, so no old pixels remain
            // there.
            Fill(dc, scroll, GetSysColor(COLOR_SCROLLBAR));
        }
    }
    // With both bars present, the square at the lower right belongs to neither and has to be
    // filled separately.
    if ((window->style & WS_VSCROLL) != 0 && (window->style & WS_HSCROLL) != 0) {
        const RECT client = ClientRectInWindow(window);
        Fill(dc, RECT{client.right, client.bottom, client.right + GetSystemMetrics(SM_CXVSCROLL),
                      client.bottom + GetSystemMetrics(SM_CYHSCROLL)},
             GetSysColor(COLOR_BTNFACE));
    }
}

// Turns the screen point into window coordinates, then tries the client area, caption, menu bar,
// scroll bars and frame in that order. Within the strip the boxes come before HTCAPTION, since
// they lie on top of it.
LRESULT NonClientHitTest(WindowData* window, POINT screen) {
    const RECT rect = WindowRectOnScreen(window);
    if (!PointIn(rect, screen)) return HTNOWHERE;
    const POINT p{screen.x - rect.left, screen.y - rect.top};
    const RECT client = ClientRectInWindow(window);
    if (PointIn(client, p)) return HTCLIENT;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const CaptionLayout layout = LayOutCaption(window);
    if (PointIn(layout.strip, p)) {
        if (PointIn(layout.systemBox, p)) return HTSYSMENU;
        if (PointIn(layout.closeBox, p)) return HTCLOSE;
        if (PointIn(layout.maxBox, p)) return HTMAXBUTTON;
        if (PointIn(layout.minBox, p)) return HTMINBUTTON;
        return HTCAPTION;
    }
    if (PointIn(NonClientMenuBarRect(window->handle), p)) return HTMENU;
    if (PointIn(NonClientScrollBarRect(window->handle, 1), p)) return HTVSCROLL;
    if (PointIn(NonClientScrollBarRect(window->handle, 0), p)) return HTHSCROLL;
    const int frame = FrameThickness(window->style, window->exStyle);
    if (p.x < frame || p.y < frame || p.x >= width - frame || p.y >= height - frame) {
        return SizingHit(window, p, width, height);
    }
    // What is left over, such as the square between two scroll bars, counts as border and starts
    // no sizing.
    return HTBORDER;
}

// Each step places the window from its original position plus the whole distance from the start,
// so rounding or skipped moves cannot add up. With a left edge of 50, a press at x 120 and the
// cursor now at 150, the new left edge is 80.
void RunMoveLoop(HWND handle, POINT start, bool byKeyboard) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || window->maximized) return;
    const RECT original = window->rect;
    const RECT bounds = ClientRectOnScreen(window->parent);
    auto track = [&](POINT cursor) {
        // Limits the cursor, not the window: the window may hang over the parent's edge, but the
        // grabbed point stays inside the parent's client area. The right and bottom bounds are
        // exclusive, hence the minus one.
        cursor.x = std::clamp(cursor.x, bounds.left, bounds.right - 1);
        cursor.y = std::clamp(cursor.y, bounds.top, bounds.bottom - 1);
        SetWindowPos(handle, nullptr, original.left + cursor.x - start.x, original.top + cursor.y - start.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // A 0 also comes back when the window was destroyed, so the handle is checked before the old
    // position is restored.
    if (TrackLoop(handle, track, byKeyboard) == 0 && FindWindowData(handle) != nullptr) {
        SetWindowPos(handle, nullptr, original.left, original.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void RunSizeLoop(HWND handle, LRESULT hit, POINT start) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || (window->style & WS_THICKFRAME) == 0 || window->maximized) return;
    const RECT original = window->rect;
    MINMAXINFO limits{};
    // The defaults are filled in before the window is asked, so a procedure that leaves the
    // structure alone still gets usable limits. They are asked for once and hold for the whole
    // drag.
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = POINT{32767, 32767};
    SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    auto track = [&](POINT cursor) {
        RECT r = original;
        const int dx = cursor.x - start.x;
        const int dy = cursor.y - start.y;
        // Only the edges named by the hit code follow the cursor; a corner code moves one edge in
        // each direction.
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left += dx;
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right += dx;
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top += dy;
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom += dy;
        const int width = std::clamp(static_cast<int>(r.right - r.left), static_cast<int>(limits.ptMinTrackSize.x),
                                     static_cast<int>(limits.ptMaxTrackSize.x));
        const int height = std::clamp(static_cast<int>(r.bottom - r.top), static_cast<int>(limits.ptMinTrackSize.y),
                                      static_cast<int>(limits.ptMaxTrackSize.y));
        // When the size hits a limit, the dragged edge gives way and the opposite one stays. For a
        // window at 100..300 with a minimum width of 112, dragging the left edge to 250 leaves 50,
        // which is raised to 112 and puts the left edge at 300 - 112 = 188. Adjusting the right
        // edge instead would push the window along.
        if (r.left != original.left) r.left = r.right - width; else r.right = r.left + width;
        if (r.top != original.top) r.top = r.bottom - height; else r.bottom = r.top + height;
        SetWindowPos(handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (TrackLoop(handle, track, false) == 0 && FindWindowData(handle) != nullptr) {
        SetWindowPos(handle, nullptr, original.left, original.top, original.right - original.left,
                     original.bottom - original.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A press on a caption box: pushed while the cursor is on it; the command
// follows when the button is released there.
void TrackCaptionButton(HWND handle, LRESULT hit) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return;
    const RECT box = BoxFor(LayOutCaption(window), hit);
    if (RectEmpty(box) || (hit == HTCLOSE && CloseOff(window))) return;
    bool pressed = true;
    DrawBoxState(handle, hit, true);
    // The box is kept in window coordinates, so the cursor is converted with the window's current
    // place on the screen, which may have changed since the press.
    auto inside = [&](POINT cursor) {
        WindowData* now = FindWindowData(handle);
        if (now == nullptr) return false;
        const RECT rect = WindowRectOnScreen(now);
        return PointIn(box, POINT{cursor.x - rect.left, cursor.y - rect.top});
    };
    POINT last{};
    auto track = [&](POINT cursor) {
        last = cursor;
        const bool on = inside(cursor);
        // Redraws only when the cursor crosses the edge of the box, not on each movement.
        if (on != pressed) DrawBoxState(handle, hit, on);
        pressed = on;
    };
    GetCursorPos(&last);
    const int finished = TrackLoop(handle, track, false);
    if (FindWindowData(handle) == nullptr) return;
    // The box is drawn raised before the command is sent, because the command may close the window
    // or change its layout.
    DrawBoxState(handle, hit, false);
    GetCursorPos(&last);
    if (finished == 0 || !inside(last)) return;
    // Messages ran during the tracking loop, so the pointer is fetched again instead of reusing
    // the one from before.
    window = FindWindowData(handle);
    WPARAM command = SC_CLOSE;
    if (hit == HTMINBUTTON) command = SC_MINIMIZE;
    // Matches the glyph: a maximized or minimized window shows the restore sign in this box and is
    // restored by it.
    if (hit == HTMAXBUTTON) command = window->maximized || window->minimized ? SC_RESTORE : SC_MAXIMIZE;
    // Sent last because the handler may destroy the window; nothing after this touches it. The
    // position passed along is in screen coordinates.
    SendMessage(handle, WM_SYSCOMMAND, command, MAKELPARAM(static_cast<WORD>(last.x), static_cast<WORD>(last.y)));
}
