// The headless backend's input script, for tests and fuzzing: steps are
// played one at a time, each when the message queue has run dry (in
// GetMessage, PeekMessage and WaitMessage). Points are in screen (desktop)
// coordinates. Owned by platform/backends/.
#pragma once

#include <functional>

#include "platform/backend.h"

constexpr int ScriptShift = 1;
constexpr int ScriptControl = 2;
constexpr int ScriptAlt = 4;

void ScriptClickAt(POINT point);
void ScriptDoubleClickAt(POINT point);
void ScriptRightClickAt(POINT point);
// Clicks the centre of the first visible window of the class (null: any)
// whose text is text (null: any); the step fails the script when none.
void ScriptClickWindow(const char* className, const char* text);
void ScriptMouseDown(POINT point);
void ScriptMouseUp(POINT point);
void ScriptMouseMove(POINT point);
// Turns the mouse wheel over a point: notches away from the user (scrolling
// up) are positive.
void ScriptWheel(POINT point, int notches);
// Presses and releases a key with the modifiers held around it.
void ScriptKey(int virtualKey, int modifiers = 0);
void ScriptKeyDown(int virtualKey);
void ScriptKeyUp(int virtualKey);
void ScriptAltKey(int virtualKey);  // Alt down, key, Alt up
// Types text: key press, character and release for each character.
void ScriptType(const char* text);
// Holds the script until a visible top-level window has this title.
void ScriptWaitVisible(const char* title);
// Asks the program to end, as the display's close button or a termination
// signal does.
void ScriptCloseRequest();
// Another program takes the keyboard for a while, as a window manager's
// shortcut (Alt+Tab) does.
void ScriptKeyboardTaken();
// Ends the program as SIGTERM does.
void ScriptTerminate();
// Loses the display's connection, as when the X server ends.
void ScriptLoseDisplay();
// A window manager starts (1) or ends (0) framing the display's window.
void ScriptDisplayFramed(int framed);
// Resizes the desktop, as a user resizing the display's window would.
void ScriptResizeDesktop(int width, int height);
// Runs a test's function (for example to check state mid-script).
void ScriptCall(std::function<void()> step);
void ScriptClear();
int ScriptRemaining();
// Called when a wait for input finds the queue and the script empty. The
// default prints the reason and posts WM_QUIT; a second time it aborts, so
// a test never hangs.
using ScriptExhaustedHandler = void (*)(const char* reason);
void SetScriptExhaustedHandler(ScriptExhaustedHandler handler);  // null: default
int ScriptExhaustedCount();

// How often the headless display was asked to show the desktop (tests check
// that drawing reaches the display without waiting for the queue).
int HeadlessPresentCount();

// Desktop point of the centre of a window (for scripts).
POINT WindowCentre(HWND window);
