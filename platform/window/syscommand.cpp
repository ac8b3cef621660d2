// WM_SYSCOMMAND as the default window procedure carries it out: close,
// move, size, minimise, maximise, restore, and the system menu and the
// menu bar opened by key or by mouse.
#include "platform/detail/nonclient.h"
#include "platform/window/internal.h"

namespace {

// Beeps when the hook is not set or the window lacks WS_SYSMENU. The menu opens in screen
// coordinates just under the caption: a window at (100, 50) with frame 4 and caption 20 gives
// (104, 74).
void OpenSystemMenu(WindowData* window) {
    const NonClientHooks& hooks = GetNonClientHooks();
    if (hooks.trackSystemMenu == nullptr || (window->style & WS_SYSMENU) == 0) {
        MessageBeep(0);
        return;
    }
    const RECT rect = WindowRectOnScreen(window);
    const int frame = FrameThickness(window->style, window->exStyle);
    hooks.trackSystemMenu(window->handle, POINT{rect.left + frame, rect.top + frame + CaptionHeightOf(window)});
}

// By keyboard the pointer goes to the middle of the caption first.
void Move(WindowData* window, WPARAM wParam) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The low four bits of SC_MOVE carry a hit code: 0xF012 gives 2, HTCAPTION, a drag by mouse;
    // 0xF010 gives 0, the keyboard.
    const bool byKeyboard = (wParam & 0x000F) != static_cast<WPARAM>(HTCAPTION);
    if (byKeyboard) {
        const RECT rect = WindowRectOnScreen(window);
        cursor = POINT{(rect.left + rect.right) / 2, rect.top + GetSystemMetrics(SM_CYCAPTION) / 2};
        SetCursorPos(cursor.x, cursor.y);
    }
    // The loop must start from the point just given to SetCursorPos, so cursor was changed along
    // with the real pointer.
    RunMoveLoop(window->handle, cursor, byKeyboard);
}

void Size(WindowData* window, WPARAM wParam) {
    POINT cursor{};
    GetCursorPos(&cursor);
    // Low bits 1 to 8 become HTLEFT to HTBOTTOMRIGHT: 0xF008 gives 8 + 10 - 1 = 17, the bottom
    // right corner.
    const LRESULT hit = static_cast<LRESULT>(wParam & 0x000F) + HTLEFT - 1;
    RunSizeLoop(window->handle, hit, cursor);
}

// lParam: the character typed with Alt (space: the system menu), or 0 for
// Alt or F10 alone. Alt and Space opens the system menu even over a menu
// bar; Alt alone opens it only where there is no menu bar.
void KeyMenu(WindowData* window, LPARAM lParam) {
    const NonClientHooks& hooks = GetNonClientHooks();
    const bool menuBar = window->menu != nullptr && (window->style & WS_CHILD) == 0 && hooks.trackMenuBar != nullptr;
    const bool systemMenu = lParam == ' ' || (!menuBar && lParam == 0 && (window->style & WS_SYSMENU) != 0);
    if (systemMenu) {
        OpenSystemMenu(window);
    } else if (menuBar) {
        hooks.trackMenuBar(window->handle, window->menu, SC_KEYMENU, lParam);
    } else if (lParam != 0) {
        MessageBeep(0);
    }
}

void MouseMenu(WindowData* window, WPARAM wParam, LPARAM lParam) {
    const NonClientHooks& hooks = GetNonClientHooks();
    if ((wParam & 0x000F) == static_cast<WPARAM>(HTSYSMENU)) {
        OpenSystemMenu(window);
    } else if (window->menu != nullptr && hooks.trackMenuBar != nullptr) {
        hooks.trackMenuBar(window->handle, window->menu, SC_MOUSEMENU, lParam);
    }
}

}  // namespace

LRESULT DefaultSysCommand(WindowData* window, WPARAM wParam, LPARAM lParam) {
    HWND handle = window->handle;
    // The low four bits are masked off because they hold a hit code, which Move, Size and
    // MouseMenu read from the unmasked wParam.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        if ((window->windowClass->info.style & CS_NOCLOSE) == 0) SendMessage(handle, WM_CLOSE, 0, 0);
        return 0;
    case SC_MOVE: Move(window, wParam); return 0;
    case SC_SIZE: Size(window, wParam); return 0;
    case SC_MINIMIZE:
        if ((window->style & WS_MINIMIZEBOX) != 0) ShowWindow(handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        if ((window->style & WS_MAXIMIZEBOX) != 0) ShowWindow(handle, SW_SHOWMAXIMIZED);
        return 0;
    case SC_RESTORE:
        // The test matters because SW_RESTORE also shows the window, so a hidden window of normal
        // size would otherwise appear.
        if (window->minimized || window->maximized) ShowWindow(handle, SW_RESTORE);
        return 0;
    case SC_KEYMENU: KeyMenu(window, lParam); return 0;
    case SC_MOUSEMENU: MouseMenu(window, wParam, lParam); return 0;
    default: return 0;
    }
}
