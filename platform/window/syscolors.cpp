// System colours (the classic grey three-dimensional scheme) and metrics.
#include "platform/gdi.h"
#include "platform/window/internal.h"

namespace {

constexpr COLORREF DefaultColours[COLOR_COUNT] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // dark shadow
    RGB(192, 192, 192),  // light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

COLORREF g_colours[COLOR_COUNT];
bool g_coloursSet = false;
HBRUSH g_brushes[COLOR_COUNT] = {};
// Brushes of colours since changed stay alive: a window may still use one.
std::vector<HBRUSH> g_retired;

void EnsureColours() {
    if (g_coloursSet) return;
    for (int i = 0; i < COLOR_COUNT; ++i) g_colours[i] = DefaultColours[i];
    g_coloursSet = true;
}

}  // namespace

COLORREF GetSysColor(int index) {
    EnsureColours();
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return g_colours[index];
}

HBRUSH GetSysColorBrush(int index) {
    EnsureColours();
    if (index < 0 || index >= COLOR_COUNT) return nullptr;
    if (g_brushes[index] == nullptr) g_brushes[index] = CreateSolidBrush(g_colours[index]);
    return g_brushes[index];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colours) {
    EnsureColours();
    if (count <= 0 || indices == nullptr || colours == nullptr) return FALSE;
    for (int i = 0; i < count; ++i) {
        const int index = indices[i];
        if (index < 0 || index >= COLOR_COUNT) continue;
        g_colours[index] = colours[i];
        if (g_brushes[index] != nullptr) {
            g_retired.push_back(g_brushes[index]);
            g_brushes[index] = nullptr;
        }
    }
    WindowData* desktop = Manager().desktopWindow;
    if (desktop == nullptr) return TRUE;
    std::vector<HWND> topLevel;
    for (WindowData* window : desktop->children) topLevel.push_back(window->handle);
    for (HWND window : topLevel) SendMessage(window, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateScreenArea(RECT{0, 0, Manager().desktop.width, Manager().desktop.height});
    return TRUE;
}

void ResetSysColors() {
    for (HBRUSH& brush : g_brushes) {
        if (brush != nullptr) DeleteObject(brush);
        brush = nullptr;
    }
    for (HBRUSH brush : g_retired) DeleteObject(brush);
    g_retired.clear();
    g_coloursSet = false;
}

// Frames: 1-pixel borders, a 3-pixel dialog frame (4 with its border), a
// 4-pixel sizing frame and an 18-pixel caption strip (SM_CYCAPTION counts
// its 1-pixel border as the classic platform did). One row a metric, x
// beside y, reads better than rows merged by value.
// NOLINTBEGIN(bugprone-branch-clone)
int GetSystemMetrics(int index) {
    const WindowManager& manager = Manager();
    const int width = manager.desktop.width;
    const int height = manager.desktop.height;
    switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 3;
    case SM_CYDLGFRAME: return 3;
    case SM_CYVTHUMB: return 16;
    case SM_CXHTHUMB: return 16;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return width;
    case SM_CYFULLSCREEN: return height - 19;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 16;
    case SM_CXHSCROLL: return 16;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 16;
    case SM_CYSIZE: return 14;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 75;
    case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_CXEDGE: return 2;
    case SM_CYEDGE: return 2;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 27;
    case SM_CXMAXIMIZED: return width + 8;
    case SM_CYMAXIMIZED: return height + 8;
    default: break;
    }
    return 0;
}
// NOLINTEND(bugprone-branch-clone)
