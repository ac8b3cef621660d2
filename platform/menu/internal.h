// Menu objects as the menu service keeps them. Internal to the ui platform
// library.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/window.h"

struct MenuItem {
    UINT flags = 0;        // MF_ bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
    UINT id = 0;           // command id; 0 for separators and popups
    HMENU popup = nullptr; // owned
    std::string text;      // label, then a tab and the shortcut text
};

struct MenuObject {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

namespace ui {

bool IsMenuHandle(HMENU menu);
// The item a position or command refers to; for MF_BYCOMMAND the search goes
// into popups and returns the menu that holds the item.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, HMENU* holder, int* position);

// The menu loop (platform/menu/tracking.cpp): whether one runs, and a
// popup's loop, which gives the command chosen or 0.
bool MenuLoopRuns();
UINT RunPopupLoop(HWND owner, HMENU menu, POINT at, bool keyboard);
// The system menu (platform/menu/sysmenu.cpp).
void TrackSystemMenu(HWND window, POINT at);

// 1 when the window has a system menu whose Close item is greyed.
int SystemCloseGreyed(HWND window);
}  // namespace ui
