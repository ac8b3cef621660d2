// Menus, the menu bar of a top-level window, popup tracking, accelerator
// tables and the system menu. Owned by the ui platform library.
//
// A menu bar is drawn in the non-client area of its window under the
// caption; clicking it or pressing Alt (or Alt with an underlined letter,
// or F10) opens it. WM_INITMENU (wParam = the bar) goes to the window before
// a menu opens; the chosen item arrives as WM_COMMAND (wParam = MAKEWPARAM(id,
// 0), lParam 0), a system-menu item as WM_SYSCOMMAND.
#pragma once

#include "platform/types.h"

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every popup inside it.
BOOL DestroyMenu(HMENU menu);
// newItem is the command id, or the popup's HMENU (cast) with MF_POPUP; the
// menu then owns the popup.
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t newItem, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t newItem, const char* text);
// DeleteMenu destroys a popup item's menu; RemoveMenu gives it back.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Returns the previous state (MF_ENABLED, MF_GRAYED or MF_DISABLED), or -1
// when the item does not exist.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// The command id at a position; -1 for a popup or a bad position (0 for a
// separator).
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_ flags; for a popup, the item count in the high byte.
// -1 when the item does not exist.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);

// Menu text of an RT_MENU resource; null when it is missing or malformed.
HMENU LoadMenu(HINSTANCE instance, int id);
// Parses menu text in the resource form (see platform/resources.h).
HMENU LoadMenuText(const char* text, int length);

// SetMenu, GetMenu and DrawMenuBar are the window manager's (window.h).

// Shows a popup at screen point (x, y) and tracks it modally. With
// TPM_RETURNCMD it returns the chosen id (0 for none) and sends nothing;
// otherwise it posts WM_COMMAND to owner and returns nonzero when an item
// was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);

// The window's system menu (Restore, Move, Size, Minimize, Maximize and
// Close as its styles offer). revert = TRUE restores the default one and
// returns null.
HMENU GetSystemMenu(HWND window, BOOL revert);

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

HACCEL LoadAccelerators(HINSTANCE instance, int id);
// Parses accelerator text in the resource form; null when malformed.
HACCEL LoadAcceleratorsText(const char* text, int length);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// When message is a key press matching an entry, sends WM_COMMAND
// (MAKEWPARAM(cmd, 1), 0) to window and returns 1; otherwise 0.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* message);
