// The flat functions on whole screens, the ScreenRegistry that owns every
// live screen, and the sweep that deletes closed ones. A screen pointer is
// live while it is registered; every function here checks that first
// unless it says otherwise, so a stale pointer is harmless.
#pragma once

#include <cstdint>

#include "screen/Screen.h"
#include "screen/WindowStack.h"
#include "support/OwningArray.h"

// The live screens of the current framework context in loading order; it
// owns them.
OwningArray<Screen>& ScreenRegistry();
// The windows of the screens run through the modal stack, innermost last.
WindowStack& ModalStack();

// Loads, reads and opens SCRS id with size bytes of zeroed user data (0:
// none) and registers it; the window is left hidden. Null on any failure,
// with nothing left behind.
Screen* ScrLoadScreen(int resourceId, int userDataSize);
// 1 when the pointer is registered; never touches the screen.
[[nodiscard]] int ScrIsScreen(const Screen* screen);
// No liveness check; callers check first.
ScreenObject* ScrFindObject(Screen* screen, int objectId);
void* ScrGetUserData(Screen* screen);
void ScrSetScreenHandler(Screen* screen, int slot, ScrHandler handler);
// Marks the screen closed unless its close handler refuses; 1 granted.
int ScrCloseScreen(Screen* screen);
// Closes and deletes from the last screen backwards; 0 when a handler
// refused and ask is nonzero.
int ScrCloseAll(int ask);
// Removes and deletes every closed screen, from the first.
void ScrSweepScreens();
Screen* ScrActiveScreen();
void ScrShowScreen(Screen* screen, int show);
void ScrActivateScreen(Screen* screen);
int ScrUpdateScreen(Screen* screen);
void ScrGetScreenTitle(Screen* screen, char* buffer, int size);
int ScrSetScreenTitle(Screen* screen, const char* text);
void ScrSetModified(Screen* screen, int modified);
// No liveness check.
int ScrTestScreenFlags(const Screen* screen, std::uint16_t lowMask, std::uint16_t highMask);
// No liveness check; returns the new flags.
std::uint32_t ScrChangeScreenFlags(Screen* screen, std::uint32_t mask, int set);
int ScrCommitFocus(Screen* screen);
int ScrSetFocusObject(Screen* screen, int objectId, SelectionMode mode);
