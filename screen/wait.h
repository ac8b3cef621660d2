// Wait windows: the small screen (SCRS 7) that long work shows, with a
// message line, twelve dots that advance as the work reports progress and
// an optional Stop button that the work polls. Owned by the framework core.
#pragma once

#include <cstdint>

class Screen;

// The wait window's user data block, 12 bytes as the screen stores it.
// lastTick is unaligned in it: read the fields by value, never bind a
// reference or pointer to one.
#pragma pack(push, 2)
struct WaitState {
    std::int16_t dot;           // dots drawn in this cycle, 0 to 12
    std::uint32_t lastTick;     // tick count of the last dot step
    std::int16_t canStop;       // the Stop button is offered
    std::int16_t stopRequested;  // Stop was pressed and not yet reset
    std::int16_t closeAllowed;  // ScrWaitClose was called
};
#pragma pack(pop)
static_assert(sizeof(WaitState) == 12);

// The least time between two dot steps, in milliseconds.
constexpr std::uint32_t WaitDotIntervalMs = 200;

// Loads and shows the wait window modeless with the message (null: string
// 13, "Please wait...") and, when canStop is nonzero, a focused Stop
// button. Null when the screen cannot be loaded.
Screen* ScrWaitOpen(const char* message, int canStop);
// Shows a new message (unless null), advances the dots at most once per
// interval and dispatches waiting messages. Returns stopRequested; 0 for a
// null or no longer live window.
int ScrWaitStep(Screen* wait, const char* message);
// 1 when the next ScrWaitStep advances the dots, so that a message that
// changes with them (a share read) is set no more often.
int ScrWaitStepIsDue(Screen* wait);
void ScrWaitResetStop(Screen* wait);
// Presses Stop on the innermost running wait window that offers it, as a
// close request during long work does; 1 when there was one.
int ScrWaitRequestStop();
// Allows the close and closes the screen; it is deleted at the next sweep.
void ScrWaitClose(Screen* wait);
