// Kernel services: tick count, platform version, movable memory blocks,
// the default beep, clipboard text, the module instance and the
// single-instance rule. Owned by platform/kernel/.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Milliseconds since an arbitrary start, 32-bit and wrapping (TickCount).
DWORD GetTickCount();

// The platform version in the classic layout: low byte of the low word the
// major version, high byte the minor. Our layer reports 3.95: its own
// controls are already three-dimensional. Tests may change the report.
DWORD GetVersion();
constexpr int PlatformVersionMajor = 3;
constexpr int PlatformVersionMinor = 95;
void SetReportedVersion(int major, int minor);

// Movable memory over the memory service. Every block is zero-filled, so
// GMEM_ZEROINIT changes nothing; GMEM_FIXED blocks are movable too.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
[[nodiscard]] HGLOBAL GlobalAlloc(UINT flags, DWORD size);
[[nodiscard]] HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);   // nonzero while still locked
DWORD GlobalSize(HGLOBAL block);
DWORD GlobalCompact(DWORD wanted);  // the largest block that could now be had

// Global atoms: names (compared without regard to case) with reference
// counts; values from 0xC000. 0 when the name is empty or too long (255).
ATOM GlobalAddAtom(const char* name);
ATOM GlobalFindAtom(const char* name);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success, the atom on failure
UINT GlobalGetAtomName(ATOM atom, char* buffer, int size);

// The default beep (0 or any MB_ icon value); headless counts it.
BOOL MessageBeep(UINT type);
int BeepCount();

// Clipboard text. CF_TEXT data is a zero-terminated string in a memory
// block with CR LF line ends; the display's clipboard is kept in step.
constexpr UINT CF_TEXT = 1;
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of the block on success.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// The clipboard keeps the block; valid until the clipboard changes.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Simpler forms for the controls (no open or close needed).
BOOL SetClipboardText(const char* text);
// Copies the text (with the bounded copy) into buffer; the length, 0 when none.
int GetClipboardText(char* buffer, int size);
int GetClipboardTextLength();

// The module instance. InitInstance claims the single-instance lock named
// appName for this user; previous is set to a non-null handle when another
// copy already holds it (that copy's windows are then reachable through
// FindWindow). Call once, before the first window.
HINSTANCE InitInstance(const char* appName, HINSTANCE* previous);
HINSTANCE GetModuleInstance();
// Stops listening and releases the lock (also at exit).
void ReleaseInstance();
// A line of text that travels with the raise request of a second copy (a
// file to offer): at most InstanceTextSize - 1 printable bytes; 0 when it
// is refused. The first copy keeps the last one it received until taken.
constexpr int InstanceTextSize = 1024;
[[nodiscard]] int SetInstanceHandOver(const char* text);
// 1 with the text in buffer (bounded copy) and forgotten; 0 when none.
[[nodiscard]] int TakeInstanceHandOver(char* buffer, int size);

// SIGINT and SIGTERM become requests of the message loop: SIGINT asks to
// close as the display's close button does, SIGTERM ends the program (the
// loops see the quit message). 1 or 0; the release restores the old
// handlers.
int CatchTerminationSignals();
void ReleaseTerminationSignals();

// Full path of the running program; the length stored.
DWORD GetModuleFileName(HINSTANCE instance, char* buffer, DWORD size);
