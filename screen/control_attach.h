// Attaching objects to their control windows: the control's procedure is
// replaced by SCRBUTTONPROC, and the object pointer and the previous
// procedure are kept in window properties, each split in two halves.
#pragma once

#include "platform/types.h"

class ScreenObject;

// Subclasses the object's window and records the object on it. On failure
// the previous procedure is back in place; 1 or 0.
[[nodiscard]] int AttachControl(ScreenObject& object);
// Removes the object properties, puts the previous procedure back and
// returns the procedure now installed.
WNDPROC DetachControl(ScreenObject& object);
// The object recorded on a window, or null.
ScreenObject* ObjectOfWindow(HWND window);
// The procedure the control had before it was attached, or null.
WNDPROC PreviousProcedureOf(HWND window);

// The procedure of every control window that an object creates.
LRESULT SCRBUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
