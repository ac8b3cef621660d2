// The application frame: start-up and shut-down of the framework, the frame
// window's procedure with the frame menu and the application's command
// routing, and the drawing objects every screen shares. Owned by the
// framework core; one instance per process.
#pragma once

#include <cstdint>

#include "objects/handlers.h"
#include "platform/types.h"

class Screen;

// The framework's own Exit command, always enabled.
constexpr std::uint16_t CommandExit = 1032;

// The application's command handler and enable query, called with a null
// screen and the command id; nonzero means handled, respectively enabled.
using MenuCommandHandler = int (*)(Screen* screen, std::uint16_t commandId);

// One row of the application's command table; the routine is called with
// (active screen or null, 0, 0, 0, 0, 0).
struct CommandEntry {
    std::uint16_t commandId;
    ScrHandler routine;
};

// Starts the framework: class names, the single-instance rule, classes,
// atoms, drawing objects, the maximized frame and the fonts and pictures.
// 0 on the first failed step, leaving what exists to ScrShutdown. It
// starts the current framework context, which has not run before: a
// second run of the framework takes a fresh one.
[[nodiscard]] int ScrStartup();
// Closes every screen without asking and releases everything in a fixed
// order; nonzero when the frame window was destroyed.
int ScrShutdown();
// 1 when start-up found another running copy.
[[nodiscard]] int ScrIsSecondInstance();

// Loads the menu resource and attaches it to the frame; only then stores
// the two functions (either may be null). 1 or 0.
[[nodiscard]] int ScrSetMainMenu(int menuId, MenuCommandHandler commandHandler,
                                 MenuCommandHandler enableQuery);
// The table stays owned by the caller. Returns 1.
int ScrSetCommandTable(const CommandEntry* entries, int count);

// The frame window's procedure.
LRESULT SCRMAINPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The shared drawing objects by system colour index: brushes for 6 and 15,
// pens for 6, 15, 16 and 20; null for any other index.
HBRUSH FrameworkBrush(int colorIndex);
HPEN FrameworkPen(int colorIndex);
// The button-face colour as read when the drawing objects were made.
COLORREF FrameworkFaceColor();
// Deletes and recreates the brushes and pens from the current colours.
void ScrCreateDrawingObjects();
void ScrDeleteDrawingObjects();

