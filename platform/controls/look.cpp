/*
 * Draws the shared look of the controls from filled rectangles and does a few window chores they
 * have in common. The edges and arrows come down to one-pixel lines, each a FillSolid call, so
 * right and bottom coordinates are exclusive. Colours come from the system palette at draw time or
 * from the caller, and nothing is kept between calls. RegisterControlClass reserves the window
 * bytes where the state helpers of look.h keep their pointer, so it must run before a window of
 * that class is created.
 */
#include "platform/controls/look.h"

#include <cctype>
#include <string>

namespace ui {

// The first single "&" decides: "Save && E&xit" gives 'X'. The loop stops one character short of
// the end, so a trailing "&" counts for nothing and text[i + 1] stays in range.
char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Step past the second "&" as well, or "a&&b" would report B.
            ++i;
            continue;
        }
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // cast.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

void FillSolid(HDC dc, RECT rect, COLORREF colour) {
    UniqueGdiObject brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

void DrawHorizontal(HDC dc, int left, int right, int y, COLORREF colour) {
    // An empty or reversed span draws nothing, so callers may pass rectangles too small for their
    // edges. From 2 to 5 colours pixels 2, 3 and 4.
    if (right <= left) return;
    FillSolid(dc, RECT{left, y, right, y + 1}, colour);
}

void DrawVertical(HDC dc, int x, int top, int bottom, COLORREF colour) {
    if (bottom <= top) return;
    FillSolid(dc, RECT{x, top, x + 1, bottom}, colour);
}

void DrawButtonFace(HDC dc, RECT r, bool pushed, bool isDefault) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (isDefault) {
        // The heavier frame of the default button: a full black ring outside.
        UniqueGdiObject brush(CreateSolidBrush(frame));
        FrameRect(dc, &r, static_cast<HBRUSH>(brush.Get()));
        // r is a copy, so shrinking it moves the rest of the drawing inside the ring without
        // touching the caller's rectangle.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    FillSolid(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, face);
    // Black frame with the corner pixels left out (the rounded look).
    DrawHorizontal(dc, r.left + 1, r.right - 1, r.top, frame);
    DrawHorizontal(dc, r.left + 1, r.right - 1, r.bottom - 1, frame);
    DrawVertical(dc, r.left, r.top + 1, r.bottom - 1, frame);
    DrawVertical(dc, r.right - 1, r.top + 1, r.bottom - 1, frame);
    if (pushed) {
        DrawHorizontal(dc, r.left + 1, r.right - 1, r.top + 1, shadow);
        DrawVertical(dc, r.left + 1, r.top + 1, r.bottom - 1, shadow);
        return;
    }
    // Light lines stop one pixel short, leaving the shared corners to the shadow. In a 10 by 10
    // face the first pass lights columns 1 to 7 of row 1 and shades columns 1 to 8 of row 8.
    for (int i = 1; i <= 2; ++i) {
        DrawHorizontal(dc, r.left + i, r.right - i - 1, r.top + i, light);
        DrawVertical(dc, r.left + i, r.top + i, r.bottom - i - 1, light);
        DrawHorizontal(dc, r.left + i, r.right - i, r.bottom - i - 1, shadow);
        DrawVertical(dc, r.right - i - 1, r.top + i, r.bottom - i, shadow);
    }
}

void DrawSunkenEdge(HDC dc, RECT r) {
    DrawHorizontal(dc, r.left, r.right - 1, r.top, GetSysColor(COLOR_BTNSHADOW));
    DrawVertical(dc, r.left, r.top, r.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
    DrawHorizontal(dc, r.left + 1, r.right - 2, r.top + 1, GetSysColor(COLOR_WINDOWFRAME));
    DrawVertical(dc, r.left + 1, r.top + 1, r.bottom - 2, GetSysColor(COLOR_WINDOWFRAME));
    DrawHorizontal(dc, r.left, r.right, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawVertical(dc, r.right - 1, r.top, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawHorizontal(dc, r.left + 1, r.right - 1, r.bottom - 2, GetSysColor(COLOR_BTNFACE));
    DrawVertical(dc, r.right - 2, r.top + 1, r.bottom - 1, GetSysColor(COLOR_BTNFACE));
}

void DrawRaisedEdge(HDC dc, RECT r) {
    DrawHorizontal(dc, r.left, r.right - 1, r.top, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawVertical(dc, r.left, r.top, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawHorizontal(dc, r.left, r.right, r.bottom - 1, GetSysColor(COLOR_BTNSHADOW));
    DrawVertical(dc, r.right - 1, r.top, r.bottom, GetSysColor(COLOR_BTNSHADOW));
}

void DrawArrow(HDC dc, RECT r, bool pointUp, COLORREF colour) {
    const int width = 7;
    const int height = 4;
    const int left = r.left + (r.right - r.left - width) / 2;
    const int top = r.top + (r.bottom - r.top - height) / 2;
    for (int row = 0; row < height; ++row) {
        // Pointing down, the rows are 7, 5, 3 and 1 pixels wide; pointing up reverses them.
        const int inset = pointUp ? height - 1 - row : row;
        DrawHorizontal(dc, left + inset, left + width - inset, top + row, colour);
    }
}

void DrawEtchedText(HDC dc, const char* text, RECT rect, UINT format) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The highlight copy goes first so that the shadow copy covers it where they overlap.
    RECT shifted{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    DrawText(dc, text, -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawText(dc, text, -1, &rect, format);
    SetTextColor(dc, previous);
    SetBkMode(dc, mode);
}

void DrawControlText(HDC dc, const char* text, RECT rect, UINT format, bool disabled) {
    if (disabled) {
        DrawEtchedText(dc, text, rect, format);
        return;
    }
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &rect, format);
    SetBkMode(dc, mode);
}

HFONT DefaultControlFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int FontCellHeight(HFONT font) {
    const WindowDC dc(nullptr);
    // 13 stands in when there is no screen DC or no usable metrics, so callers get a positive
    // height.
    if (!dc) return 13;
    const ScopedSelect select(dc.Get(), font != nullptr ? font : DefaultControlFont());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc.Get(), &metrics);
    return metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 13;
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLength(window);
    // One extra character for the terminator that GetWindowText writes; the resize below drops it
    // again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int stored = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(stored > 0 ? stored : 0));
    return text;
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    // SendMessage returns only after the parent has handled the notification.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

BOOL RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int cursor) {
    WNDCLASS existing{};
    // A class already registered counts as success, so registering twice is harmless.
    if (GetClassInfo(nullptr, name, &existing)) return TRUE;
    WNDCLASS windowClass{};
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = static_cast<int>(sizeof(void*));
    windowClass.hCursor = LoadCursor(nullptr, cursor);
    // Without a class brush DefWindowProc erases nothing, which leaves the background to each
    // control's own painting.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = name;
    return RegisterClass(&windowClass) != 0 ? TRUE : FALSE;
}

}  // namespace ui
