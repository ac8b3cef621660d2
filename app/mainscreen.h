// The main screen's list buttons: the file choice, the option screen, the
// conversion and its result message. Owned by the application.
#pragma once

#include <cstdint>

#include "convert/ConversionTypes.h"
#include "objects/handlers.h"

class PressServices;
class Screen;

// The main screen's user data: whom its presses reach.
struct MainScreenData {
    PressServices* services;
};
constexpr int MainScreenUserDataSize = sizeof(MainScreenData);

// The activation handler of objects 1 to 7; 1 when it closed the screen.
std::int16_t MainScreenHandler(Screen* screen, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d);
// Gives each list button its list's name as a tip; the pictures carry none.
void NameListButtons(Screen* screen);

// The open dialog for the IIF export; directory (PathDirectorySize bytes)
// and name (PathNameSize bytes) receive the choice, which is an export
// holding kind's list. False on cancel.
[[nodiscard]] bool ChooseExportFile(ListKind kind, char* directory, char* name);
// The save dialog proposing defaultName; it keeps the user until the
// chosen file can be written and is not the file at exportPath.
[[nodiscard]] bool ChooseOutputFile(const char* defaultName, char* directory, char* name,
                                    const char* exportPath = nullptr);
// Hands the screen's presses to services, which outlive the screen. The
// screen was loaded with MainScreenUserDataSize bytes of user data.
void SetMainScreenServices(Screen* screen, PressServices& services);
