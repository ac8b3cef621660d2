// Resources embedded in the program: custom records by kind name, strings,
// bitmaps, menus, accelerator tables and the icon, all found by kind and id.
//
// Each program registers one table of entries at start (the application's
// generated table, or a small table of a test). The bytes of an entry are:
//   custom kinds ("SCRS", "SCRF", "SCRB", ...): the exact record bytes
//   RT_STRING: the text of one string, without terminator
//   RT_BITMAP, RT_ICON: a whole BMP file (16 or more colours)
//   RT_MENU: menu text in resource-script form, for example
//       POPUP "&File"
//           MENUITEM "E&xit", 1032
//       END
//       POPUP "&Edit"
//           MENUITEM "&Undo\tCtrl+Z", 1033
//           MENUITEM SEPARATOR
//           MENUITEM "&Paste\tCtrl+V", 1036, GRAYED
//       END
//   RT_ACCELERATOR: one entry a line, "KEY, id[, VIRTKEY][, SHIFT][, CONTROL][, ALT]",
//       where KEY is a VK_ name or a quoted character: VK_DELETE, 1034, VIRTKEY, SHIFT
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int RT_BITMAP = 2;
constexpr int RT_ICON = 3;
constexpr int RT_MENU = 4;
constexpr int RT_STRING = 6;
constexpr int RT_ACCELERATOR = 9;

struct ResourceEntry {
    int type;          // one of the RT_ values, or 0 for a custom kind
    const char* kind;  // custom kind name (compared without regard to case), else null
    int id;
    const unsigned char* data;
    std::uint32_t size;
};

// Installs the program's resource table; entries must outlive their use.
void RegisterResources(const ResourceEntry* entries, int count);

// Custom resource by kind name; null when there is none.
HRSRC FindResource(HINSTANCE instance, int id, const char* kind);
// Standard resource by RT_ type; null when there is none.
HRSRC FindResource(HINSTANCE instance, int id, int type);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// Loads the resource's bytes into a movable memory block (0 on failure).
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL loaded);
BOOL UnlockResource(HGLOBAL loaded);
BOOL FreeResource(HGLOBAL loaded);

// Copies string id into buffer with the bounded copy; returns the number of
// characters stored, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);
