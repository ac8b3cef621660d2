// Where windows are: window and client rectangles, frame sizes, and the
// walk up the tree to screen coordinates.
#include "platform/detail/nonclient.h"
#include "platform/window/internal.h"

// Works out window and client rectangles from each window's stored rect, style and chain of
// parents. A stored rect is relative to the parent's client area, so screen positions come from
// walking up and adding each parent's offset. ClientRectInWindow is the centre of it: it takes
// frame, caption, menu bar and scroll bars off the window's size, and the screen functions and
// GetClientRect build on the result. AdjustWindowRectEx goes the other way and has to add the same
// parts. Nothing is cached here, so a changed style counts from the next call.
bool IsTopLevel(const WindowData* window) {
    return window != nullptr && window->parent != nullptr && window->parent->parent == nullptr &&
           window != Manager().desktopWindow;
}

// Stops at the window whose parent has no parent, a direct child of the desktop. For a button in a
// panel in a frame it returns the frame; the desktop returns itself, and null returns null.
WindowData* TopLevelOf(WindowData* window) {
    while (window != nullptr && window->parent != nullptr && window->parent->parent != nullptr) {
        window = window->parent;
    }
    return window;
}

// The order decides: a sizing frame wins over a dialog frame, and that over a thin border.
// WS_CAPTION includes both WS_DLGFRAME and WS_BORDER, so a captioned window without the other
// styles gets the thin border. One value serves all four sides.
int FrameThickness(DWORD style, DWORD exStyle) {
    if ((style & WS_THICKFRAME) != 0) return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) != 0 ||
        ((style & WS_DLGFRAME) != 0 && (style & WS_BORDER) == 0)) {
        return GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
    }
    if ((style & WS_BORDER) != 0) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// The caption strip sits inside the frame; with the frame's top edge the
// top of the client area is SM_CYCAPTION (plus frame) below the window top.
int CaptionHeight(DWORD style) {
    if ((style & WS_CAPTION) != WS_CAPTION) return 0;
    return GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
}

// When the display already draws a frame round the program, the maximized main window leaves out
// its own caption. Popups, children and owned windows keep theirs.
int CaptionHeightOf(const WindowData* window) {
    const bool displays = Manager().displayFramed && window->maximized && IsTopLevel(window) &&
                          window->owner == nullptr && (window->style & (WS_POPUP | WS_CHILD)) == 0;
    return displays ? 0 : CaptionHeight(window->style);
}

// The height is asked for a given width, as a bar may need more rows when it is narrow. Without a
// menu hook there is no bar and no space is kept for one.
int MenuBarHeightOf(const WindowData* window, int width) {
    if (window->menu == nullptr || (window->style & WS_CHILD) != 0) return 0;
    const NonClientHooks& hooks = GetNonClientHooks();
    if (hooks.menuBarHeight == nullptr) return 0;
    return hooks.menuBarHeight(window->handle, window->menu, width);
}

// The result is relative to the window's own top-left corner. A 200 by 100 window with a frame of
// 4 and a caption of 19 has the client area {4, 23, 196, 96}.
RECT ClientRectInWindow(const WindowData* window) {
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    if (window == Manager().desktopWindow) return RECT{0, 0, width, height};
    const int frame = FrameThickness(window->style, window->exStyle);
    RECT client{frame, frame, width - frame, height - frame};
    client.top += CaptionHeightOf(window);
    // The menu is measured before the scroll bars are taken off, because it spans the full width
    // inside the frame.
    client.top += MenuBarHeightOf(window, client.right - client.left);
    if ((window->style & WS_VSCROLL) != 0) client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if ((window->style & WS_HSCROLL) != 0) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own decorations gets an empty client area, not one with a negative
    // size.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

// A child at (10, 10) in a frame at (100, 50) whose client offset is (4, 23) lies at (114, 83) on
// the screen.
POINT WindowOriginOnScreen(const WindowData* window) {
    POINT origin{window->rect.left, window->rect.top};
    for (const WindowData* parent = window->parent; parent != nullptr; parent = parent->parent) {
        const RECT client = ClientRectInWindow(parent);
        origin.x += parent->rect.left + client.left;
        origin.y += parent->rect.top + client.top;
    }
    return origin;
}

POINT ClientOriginOnScreen(const WindowData* window) {
    const POINT origin = WindowOriginOnScreen(window);
    const RECT client = ClientRectInWindow(window);
    return POINT{origin.x + client.left, origin.y + client.top};
}

RECT WindowRectOnScreen(const WindowData* window) {
    const POINT origin = WindowOriginOnScreen(window);
    return RECT{origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
                origin.y + window->rect.bottom - window->rect.top};
}

RECT ClientRectOnScreen(const WindowData* window) {
    const POINT origin = WindowOriginOnScreen(window);
    // The client rectangle already includes the offset inside the window, so it is shifted by the
    // window's origin; the client origin would count that offset twice.
    return OffsetRectBy(ClientRectInWindow(window), origin.x, origin.y);
}

// The walk has to arrive at the desktop: a hidden or destroyed ancestor hides everything below it,
// and a chain that ends elsewhere is not on the screen.
bool IsVisibleChain(const WindowData* window) {
    for (; window != nullptr; window = window->parent) {
        if (window == Manager().desktopWindow) return true;
        if ((window->style & WS_VISIBLE) == 0 || window->destroyed) return false;
    }
    return false;
}

// One disabled ancestor is enough to block input. Null, or a chain that does not lead to the
// desktop, counts as disabled.
bool IsEnabledChain(const WindowData* window) {
    for (; window != nullptr && window != Manager().desktopWindow; window = window->parent) {
        if ((window->style & WS_DISABLED) != 0) return false;
    }
    return window != nullptr;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = WindowRectOnScreen(window);
    return TRUE;
}

// The corner is always (0, 0), so right and bottom are the width and height.
BOOL GetClientRect(HWND handle, RECT* rect) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    const RECT client = ClientRectInWindow(window);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

// Grows a wanted client rectangle to the window rectangle around it. The menu counts as a single
// row of SM_CYMENU, whatever the width, so a bar that takes more rows leaves less client height
// than was asked for.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    const int frame = FrameThickness(style, exStyle);
    rect->left -= frame;
    rect->right += frame;
    rect->top -= frame + CaptionHeight(style) + (hasMenu != FALSE ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->bottom += frame;
    if ((style & WS_VSCROLL) != 0) rect->right += GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) != 0) rect->bottom += GetSystemMetrics(SM_CYHSCROLL);
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) { return AdjustWindowRectEx(rect, style, hasMenu, 0); }
