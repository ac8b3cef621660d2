// Between the window manager and the menu service: the menu bar in a
// window's non-client area and the system menu. The menu service installs
// the hooks; without them windows have no menu bar and Alt+letter beeps.
// Also the scroll bars of WS_VSCROLL and WS_HSCROLL windows, whose room the
// window manager reserves and whose drawing and mouse the controls own.
// Not for the framework.
#pragma once

#include "platform/types.h"

struct NonClientHooks {
    // Height of the menu bar for the given window width (0: none).
    int (*menuBarHeight)(HWND window, HMENU menu, int width) = nullptr;
    // Paints the bar into a window context; bar is in window coordinates.
    void (*paintMenuBar)(HWND window, HMENU menu, HDC windowDc, RECT bar) = nullptr;
    // Runs the menu bar: command SC_KEYMENU (lParam the character, 0 for Alt
    // alone and F10) or SC_MOUSEMENU (lParam the screen point of the click).
    // It beeps when the character matches no mnemonic.
    void (*trackMenuBar)(HWND window, HMENU menu, WPARAM command, LPARAM lParam) = nullptr;
    // Opens the system menu of a WS_SYSMENU window below its box (Alt+Space,
    // a click on the box, Alt+- on an MDI child); screen point of the box.
    void (*trackSystemMenu)(HWND window, POINT at) = nullptr;
    // 1 when the Close item of the window's system menu is greyed: its
    // close box is drawn grey and cannot be pressed.
    int (*closeGreyed)(HWND window) = nullptr;
    // The window is being destroyed (its menu and system menu go with it).
    void (*windowDestroyed)(HWND window, HMENU menu) = nullptr;
    // Scroll bars: paint into the window context at bar (window coordinates);
    // vertical is 1 for the WS_VSCROLL bar.
    void (*paintScrollBar)(HWND window, HDC windowDc, RECT bar, int vertical) = nullptr;
    // A press on a scroll bar (HTVSCROLL or HTHSCROLL) at a screen point; the
    // hook tracks the mouse itself (with SetCapture and GetMessage).
    void (*trackScrollBar)(HWND window, LRESULT hitTest, POINT at) = nullptr;
};

void SetNonClientHooks(const NonClientHooks& hooks);
const NonClientHooks& GetNonClientHooks();

// The client width at which a window with a caption and a system menu
// (a dialog) shows text whole in its caption, beside its boxes.
int CaptionClientWidth(const char* text);

// Non-client geometry, in window coordinates (0, 0 at the window's top left).
RECT NonClientMenuBarRect(HWND window);  // empty when none
RECT NonClientScrollBarRect(HWND window, int vertical);
RECT NonClientClientRect(HWND window);
// Repaints the non-client area now (after a menu changes).
void RedrawNonClient(HWND window);
