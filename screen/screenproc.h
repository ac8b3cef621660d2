// The window procedures of screen windows and drawn-object windows, and the
// dispatcher that turns their messages into calls of the Screen and its
// objects. Owned by the framework core.
#pragma once

#include "platform/types.h"
#include "screen/Screen.h"

// Popup screens (the class named with "SCREEN").
LRESULT SCRSCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// MDI child screens (the class named with "MDISCREEN").
LRESULT SCRMDISCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows of the drawn-object class (the class named with "GENOBJ").
LRESULT SCRGENOBJPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The screen stored on a screen window, or null (during creation, and once
// the screen let go of its window).
Screen* ScreenOfWindow(HWND window);

// The key events the procedures build, so a control's procedure builds the
// same ones. A key message is one when it is WM_CHAR, WM_SYSCHAR or the
// press of an arrow key.
bool IsScreenKeyMessage(UINT message, WPARAM wParam);
ScrEvent KeyEventOf(UINT message, WPARAM wParam);
// A left click at a point in the screen window's client coordinates.
ScrEvent ClickEventOf(UINT message, WPARAM wParam, POINT point);
