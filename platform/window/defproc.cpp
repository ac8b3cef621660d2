// The default window procedure: what a window does with the messages its
// own procedure passes on.
#include <cstring>

#include "platform/detail/nonclient.h"
#include "platform/gdi.h"
#include "platform/window/internal.h"
#include "support/text.h"

namespace {

// Answers the window messages that a program's own procedure leaves alone, from painting and
// caption clicks to text, cursor and focus. DefWindowProc looks up the window's data and switches
// on the message, handing the longer cases to helpers. Caption drags, frame drags and menu keys
// become WM_SYSCOMMAND sent back through the window's procedure, so a program can step in before
// DefaultSysCommand runs. Several cases for child windows ask the parent first or pass the message
// up to it. The altAlone and capture fields of Manager() are shared with the input code, which
// sets altAlone before a key message arrives here.
POINT UnpackPoint(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// Key commands go to the top-level window, since the focus is often on a control inside it while
// the menu bar and the close command belong to the frame.
HWND RootOf(WindowData* window) {
    WindowData* top = TopLevelOf(window);
    return top != nullptr ? top->handle : window->handle;
}

// Small values are colour indexes plus one, which keeps index 0 apart from "no brush": a value of
// 6 gives GetSysColorBrush(5). Null comes back as null, and OnEraseBackground then leaves the
// erasing undone.
HBRUSH ClassBrush(const WindowData* window) {
    HBRUSH brush = window->windowClass->info.hbrBackground;
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // (HBRUSH)(COLOR_x + 1) names a system colour.
    if (value != 0 && value <= static_cast<std::uintptr_t>(COLOR_COUNT)) {
        return GetSysColorBrush(static_cast<int>(value) - 1);
    }
    return brush;
}

// GetVersion holds the major number in the low byte and the minor number in the next. 0x5F03 reads
// as 3.95 and passes, 0x0A03 reads as 3.10 and does not.
bool PlatformIs3D() {
    const DWORD version = GetVersion();
    const int major = static_cast<int>(version & 0xFF);
    const int minor = static_cast<int>((version >> 8) & 0xFF);
    return major > 3 || (major == 3 && minor >= 90);
}

// A window whose class paints a white background (a screen without the 3D
// look): texts and marks on it keep the window colour instead of the
// button face, so they do not show as grey patches.
bool HasWhiteBackground(HWND window) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return false;
    HBRUSH brush = data->windowClass->info.hbrBackground;
    return brush != nullptr && (brush == reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) ||
                                brush == GetSysColorBrush(COLOR_WINDOW));
}

// The text background set on the DC and the returned brush come from the same colour index, so the
// letters sit on the same colour as the area around them. Edit fields and list boxes keep the
// window colour; a static or button takes the button face only on a 3D platform and when its
// parent is not white.
LRESULT DefaultControlColour(WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    const int kind = GetCtlColorKind(control);
    int background = COLOR_WINDOW;
    int text = COLOR_WINDOWTEXT;
    const bool onWhite = (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_BTN) && HasWhiteBackground(GetParent(control));
    if (kind == CTLCOLOR_SCROLLBAR) {
        background = COLOR_SCROLLBAR;
    } else if (PlatformIs3D() && !onWhite && kind != CTLCOLOR_EDIT && kind != CTLCOLOR_LISTBOX) {
        background = COLOR_BTNFACE;
        text = kind == CTLCOLOR_BTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT;
    }
    if (dc != nullptr) {
        SetBkColor(dc, GetSysColor(background));
        SetTextColor(dc, GetSysColor(text));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// Turns a press on the frame into a system command, with the place that was hit added to the
// command's low bits: a caption press sends SC_MOVE + HTCAPTION, 0xF012 in the Windows numbering.
LRESULT OnNonClientDown(WindowData* window, WPARAM hit, LPARAM lParam) {
    HWND handle = window->handle;
    const LRESULT where = static_cast<LRESULT>(hit);
    switch (where) {
    case HTCAPTION:
        // A minimized window does not start a move from its caption.
        if (window->minimized) return 0;
        return SendMessage(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
    case HTSYSMENU:
        return SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
    case HTMENU:
        return SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
        TrackCaptionButton(handle, where);
        return 0;
    case HTVSCROLL:
    case HTHSCROLL:
        // Scroll bars are served through a hook; with none installed the press is dropped.
        if (GetNonClientHooks().trackScrollBar != nullptr) {
            GetNonClientHooks().trackScrollBar(handle, where, UnpackPoint(lParam));
        }
        return 0;
    default:
        break;
    }
    // Relies on the eight sizing codes being consecutive. HTLEFT (10) gives SC_SIZE + 1 and
    // HTBOTTOMRIGHT (17) gives SC_SIZE + 8, so the command tells which edge or corner is dragged.
    if (where >= HTLEFT && where <= HTBOTTOMRIGHT) {
        return SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(where - HTLEFT + 1), lParam);
    }
    return 0;
}

// The system menu box closes the window. A caption toggles: a minimized or maximized window is
// restored, and another is maximized only if its style has a maximize box.
LRESULT OnNonClientDoubleClick(WindowData* window, WPARAM hit) {
    HWND handle = window->handle;
    if (static_cast<LRESULT>(hit) == HTSYSMENU) return SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (static_cast<LRESULT>(hit) != HTCAPTION) return 0;
    if (window->minimized || window->maximized) return SendMessage(handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    if ((window->style & WS_MAXIMIZEBOX) != 0) return SendMessage(handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return 0;
}

// A null pointer clears the text. The string must end in a zero, since no length comes with the
// message.
LRESULT OnSetText(WindowData* window, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    window->text = text != nullptr ? text : "";
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
    // non-zero test would also match a window that only has a border.
    if ((window->style & WS_CAPTION) == WS_CAPTION) RedrawNonClient(window->handle);
    UpdateDisplayTitle();
    return TRUE;
}

// Returns the number of characters that ended up in the buffer, measured after the copy, so a text
// cut short reports its shortened length. WM_GETTEXTLENGTH reports the full length without the
// final zero, so a caller needs one more byte than that.
LRESULT OnGetText(WindowData* window, WPARAM wParam, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    const int size = static_cast<int>(wParam);
    if (buffer == nullptr || size <= 0) return 0;
    CopyText(buffer, size, window->text.c_str());
    return static_cast<LRESULT>(std::strlen(buffer));
}

// A parent may choose the cursor over its children; otherwise the class
// cursor in the client area and the sizing arrows on a sizing frame.
LRESULT OnSetCursor(WindowData* window, WPARAM wParam, LPARAM lParam) {
    // Each parent that passes the message on asks its own parent in turn, so the outermost window
    // is the first to decide. TRUE means the cursor is settled and no one below may change it.
    if ((window->style & WS_CHILD) != 0 && window->parent != nullptr &&
        SendMessage(window->parent->handle, WM_SETCURSOR, wParam, lParam) != 0) {
        return TRUE;
    }
    const auto hit = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    // When a child has passed the message up, wParam still names the child. Answering FALSE for
    // its client area keeps the parent's class cursor from covering the child's own.
    if (reinterpret_cast<HWND>(wParam) != window->handle && hit == HTCLIENT) return FALSE;
    int shape = IDC_ARROW;
    switch (hit) {
    case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
    }
    HCURSOR cursor = LoadCursor(nullptr, shape);
    // The class cursor counts in the client area only; on a caption or border the arrow or sizing
    // shape stays.
    if (hit == HTCLIENT && window->windowClass->info.hCursor != nullptr) cursor = window->windowClass->info.hCursor;
    SetCursor(cursor);
    return TRUE;
}

// The return value tells the sender whether the background was painted: 0 when the class has no
// brush or there is no DC, 1 after the fill.
LRESULT OnEraseBackground(WindowData* window, WPARAM wParam) {
    HBRUSH brush = ClassBrush(window);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (brush == nullptr || dc == nullptr) return 0;
    const RECT client = ClientRectInWindow(window);
    // The client rectangle is measured from the window's corner, but the DC draws from the client
    // corner, so only its size is used here.
    const RECT area{0, 0, client.right - client.left, client.bottom - client.top};
    FillRect(dc, &area, brush);
    return 1;
}

// The flag must be set before the redraw, which paints the caption from it.
LRESULT OnNcActivate(WindowData* window, WPARAM active) {
    window->captionActive = active != FALSE;
    RedrawNonClient(window->handle);
    return TRUE;
}

// The Alt bit is tested because keys also arrive as system keys when no window has the focus. F4
// alone must not close the window then.
LRESULT OnSysKeyDown(WindowData* window, WPARAM key, LPARAM lParam) {
    if (key == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0) SendMessage(RootOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Releasing Alt opens the menu only if no other key or mouse press came in between, which
// KeyMessage and MouseMessage record in altAlone. F10 needs no such test.
LRESULT OnSysKeyUp(WindowData* window, WPARAM key) {
    if ((key == VK_MENU && Manager().altAlone) || key == VK_F10) {
        // Cleared before the send, so whatever the command runs starts with the flag off.
        Manager().altAlone = false;
        SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    return 0;
}

// BeginPaint and EndPaint mark the damaged area as painted even though nothing is drawn; without
// them WM_PAINT would keep coming back.
LRESULT OnPaint(HWND handle) {
    PAINTSTRUCT paint;
    if (BeginPaint(handle, &paint) != nullptr) EndPaint(handle, &paint);
    return 0;
}

// A parent's non-zero answer wins, and 0 counts as no opinion. If every window up the chain leaves
// this to the default, the top-level window answers MA_ACTIVATE and that travels back down.
LRESULT OnMouseActivate(WindowData* window, WPARAM wParam, LPARAM lParam) {
    if ((window->style & WS_CHILD) != 0 && window->parent != nullptr) {
        const LRESULT answer = SendMessage(window->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer != 0) return answer;
    }
    return MA_ACTIVATE;
}

// WM_MOVE and WM_SIZE are sent from here, so a procedure that keeps WM_WINDOWPOSCHANGED to itself
// also skips these two.
LRESULT OnWindowPosChanged(WindowData* window, const WINDOWPOS* position) {
    if (position == nullptr) return 0;
    HWND handle = window->handle;
    const RECT client = ClientRectInWindow(window);
    if ((position->flags & SWP_NOMOVE) == 0) {
        // WM_MOVE carries the client corner in the parent's client coordinates: a window at left
        // 100 with a client offset of 4 reports 104.
        SendMessage(handle, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(window->rect.left + client.left),
                               static_cast<WORD>(window->rect.top + client.top)));
    }
    // The WM_MOVE handler may have destroyed the window, so it is looked up again before its
    // fields are read.
    if ((position->flags & SWP_NOSIZE) == 0 && FindWindowData(handle) != nullptr) {
        // Minimized is tested first, so a window with both flags set reports SIZE_MINIMIZED.
        const WPARAM kind = window->minimized ? SIZE_MINIMIZED : window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(handle, WM_SIZE, kind,
                    MAKELPARAM(static_cast<WORD>(client.right - client.left),
                               static_cast<WORD>(client.bottom - client.top)));
    }
    return 0;
}

// A child passes the wheel on to its parent.
LRESULT OnMouseWheel(WindowData* window, WPARAM wParam, LPARAM lParam) {
    if ((window->style & WS_CHILD) == 0 || window->parent == nullptr) return 0;
    return SendMessage(window->parent->handle, WM_MOUSEWHEEL, wParam, lParam);
}

}  // namespace

// A handle with no window data gets 0 for any message. Messages without a case also return 0,
// which callers read as not handled or as no objection, depending on the message.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return 0;
    switch (message) {
    // A procedure that passes WM_NCCREATE on must get TRUE back, as FALSE refuses the creation.
    case WM_NCCREATE: return TRUE;
    case WM_NCPAINT: PaintNonClient(window); return 0;
    case WM_NCACTIVATE: return OnNcActivate(window, wParam);
    case WM_NCHITTEST: return NonClientHitTest(window, UnpackPoint(lParam));
    case WM_NCLBUTTONDOWN: return OnNonClientDown(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return OnNonClientDoubleClick(window, wParam);
    case WM_SYSCOMMAND: return DefaultSysCommand(window, wParam, lParam);
    // Destroying is the last step: the window pointer must not be used after it.
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSKEYDOWN: return OnSysKeyDown(window, wParam, lParam);
    case WM_SYSKEYUP: return OnSysKeyUp(window, wParam);
    case WM_SYSCHAR:
        // Alt and a letter: the window's menu bar looks for the mnemonic.
        SendMessage(RootOf(window), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_ERASEBKGND: return OnEraseBackground(window, wParam);
    case WM_SETCURSOR: return OnSetCursor(window, wParam, lParam);
    case WM_PAINT: return OnPaint(handle);
    case WM_SETTEXT: return OnSetText(window, lParam);
    case WM_GETTEXT: return OnGetText(window, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_CTLCOLOR: return DefaultControlColour(wParam, lParam);
    case WM_MOUSEACTIVATE: return OnMouseActivate(window, wParam, lParam);
    case WM_ACTIVATE:
        // The high word is non-zero when the window is minimized; it then gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(handle);
        return 0;
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_CANCELMODE:
        // Only the holder lets go, so a cancel sent to one window does not take the mouse from
        // another.
        if (Manager().capture == handle) ReleaseCapture();
        return 0;
    // Just records the state; turning redraw on again paints nothing here, so the caller has to
    // invalidate.
    case WM_SETREDRAW: window->redrawOff = wParam == FALSE; return 0;
    case WM_MOUSEWHEEL: return OnMouseWheel(window, wParam, lParam);
    case WM_CHARTOITEM:
    // -1 tells the list box to go on with its own handling of the key.
    case WM_VKEYTOITEM: return -1;
    default: return 0;
    }
}

// Lets a subclassing procedure call on even when it has no previous procedure stored: null falls
// back to the default one.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr) return DefWindowProc(window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}
