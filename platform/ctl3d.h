// Our small three-dimensional controls library: the applications register
// with it, and it colours and subclasses single controls so they draw with
// the sunken and raised look. Owned by the ui platform library.
//
// The platform reports version 3.95 (see GetVersion in platform/kernel.h),
// which tells the framework that the standard controls already draw
// themselves three-dimensionally: they do. The library still works for
// programs that ask for it; it then only paints the grey backgrounds and
// the sunken frame of a subclassed control.
#pragma once

#include "platform/types.h"

// Registration may fail (for example when a test forbids it); without it
// the other calls do nothing and return 0.
BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dIsRegistered();
// Re-reads the system colours after WM_SYSCOLORCHANGE.
BOOL Ctl3dColorChange();
// For WM_CTLCOLOR (wParam = HDC, lParam = child): sets the context's
// colours and returns the brush to paint the control's background with,
// or null to leave the default colours.
HBRUSH Ctl3dCtlColorEx(UINT message, WPARAM wParam, LPARAM lParam);
// Subclasses one control so that its parent area around it shows a sunken
// frame and its background is button face where that suits the class.
BOOL Ctl3dSubclassCtl(HWND control);

// Test hook: makes the next registrations fail (TRUE) or succeed (FALSE).
void Ctl3dRefuseRegistration(BOOL refuse);
