// The MDI client ("MDICLIENT"): child windows with captions inside a frame
// window's client area, and the default frame and child procedures.
// Owned by the ui platform library.
#pragma once

#include "platform/types.h"

constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDIGETACTIVE = 0x0229;

// Client style: children keep every style they ask for; without it a child
// always gets a caption, system menu, thick frame and both boxes.
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

// lpCreateParams of the client's CreateWindowEx.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};

// lParam of WM_MDICREATE; lParam here reaches the child's WM_CREATE as
// the MDICREATESTRUCT pointer in its CREATESTRUCT's lpCreateParams.
struct MDICREATESTRUCT {
    const char* szClass;
    const char* szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};

// Registers "MDICLIENT"; called once, and again harmlessly.
BOOL RegisterMdiClient();

// The frame's default procedure: keeps the client filling the frame's
// client area, passes menu commands for children and WM_SYSCOMMAND on.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// The child's default procedure: activation, closing through the client,
// maximize and restore inside the client.
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes and Ctrl+F6 moves to the next child; returns 1 when used.
BOOL TranslateMDISysAccel(HWND client, const MSG* message);
