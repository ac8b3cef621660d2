// The system menu of each window: made on first use, greyed to fit the
// window's state when it opens, destroyed with the window.
#include <map>

#include "platform/controls/registry.h"
#include "platform/menu/internal.h"

namespace {

// Keeps one popup of SC_ commands per window and runs it on request. GetSystemMenu builds the menu
// at the first request and returns the same handle afterwards; TrackSystemMenu fetches it, updates
// the greying, runs the popup loop and posts the choice as WM_SYSCOMMAND. The map owns these
// menus, so ForgetMenus has to run when a window goes away, or its entry would stay behind.
std::map<HWND, HMENU>& SystemMenus() {
    static std::map<HWND, HMENU> menus;
    return menus;
}

// The styles are read once, here; a later style change shows after a revert has dropped the menu
// and the next request has rebuilt it.
HMENU MakeSystemMenu(HWND window) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const bool child = (style & WS_CHILD) != 0;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    if ((style & WS_THICKFRAME) != 0) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    if ((style & WS_MINIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    if ((style & WS_MAXIMIZEBOX) != 0) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (child) AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    return menu;
}

// Greys the items that do not apply to the window's present state.
void UpdateSystemMenu(HWND window, HMENU menu) {
    const bool zoomed = IsZoomed(window) != 0;
    const bool iconic = IsIconic(window) != 0;
    // A maximized window keeps Restore and Minimize but loses Move, Size and Maximize; a minimized
    // one loses Size and Minimize. Close is left alone, so greying set by the program survives.
    EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (zoomed || iconic ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | (zoomed ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | (zoomed || iconic ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (iconic ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | (zoomed ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

namespace ui {

void TrackSystemMenu(HWND window, POINT at) {
    if (MenuLoopRuns() || !IsWindow(window)) return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) return;
    UpdateSystemMenu(window, menu);
    // With the left button up the menu counts as opened by keyboard, and the loop then highlights
    // its first item.
    const bool keyboard = GetKeyState(VK_LBUTTON) >= 0;
    const UINT chosen = RunPopupLoop(window, menu, at, keyboard);
    // The window may have been destroyed while the loop dispatched messages.
    if (chosen != 0 && IsWindow(window)) PostMessage(window, WM_SYSCOMMAND, chosen, 0);
}

int SystemCloseGreyed(HWND window) {
    // The map is searched directly, because GetSystemMenu would create a menu just to answer the
    // question.
    const auto& menus = SystemMenus();
    const auto found = menus.find(window);
    if (found == menus.end() || !IsMenuHandle(found->second)) return 0;
    const UINT state = GetMenuState(found->second, SC_CLOSE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0 ? 1 : 0;
}

void ForgetMenus(HWND window, HMENU menu) {
    auto& menus = SystemMenus();
    auto found = menus.find(window);
    if (found != menus.end()) {
        DestroyMenu(found->second);
        menus.erase(found);
    }
    if (IsMenuHandle(menu)) DestroyMenu(menu);
}

}  // namespace ui

HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!IsWindow(window) || (GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_SYSMENU)) == 0) return nullptr;
    auto& menus = SystemMenus();
    auto found = menus.find(window);
    if (revert) {
        if (found != menus.end()) {
            DestroyMenu(found->second);
            menus.erase(found);
        }
        // Nothing is rebuilt here; the next call without revert makes the default menu.
        return nullptr;
    }
    // A program can destroy the menu it was given, so a stale handle is replaced by a new menu.
    if (found != menus.end() && ui::IsMenuHandle(found->second)) return found->second;
    HMENU menu = MakeSystemMenu(window);
    menus[window] = menu;
    return menu;
}
