// The application shell's start and end, and the handlers of the main
// screen and the frame menu. Owned by the application.
#pragma once

#include <cstdint>
#include <string>

#include "app/mainscreen.h"
#include "objects/handlers.h"
#include "platform/types.h"

class Screen;

// The main screen's resource id and its objects: Quit, then the list
// buttons in list order.
constexpr int MainScreenId = 128;
constexpr std::int16_t QuitButtonId = 1;
constexpr std::int16_t FirstListButtonId = 2;
constexpr std::int16_t LastListButtonId = 7;

// The menu command that closes the active screen.
constexpr std::uint16_t CommandCloseScreen = 1027;

// How a run of the program ended.
enum class ShellOutcome {
    Finished,         // the main screen ran and was closed
    SecondInstance,   // another copy was raised instead
    StartFailed,      // the framework or the menu could not be set up
    ScreenFailed,     // the main screen could not be loaded (the user was told)
};

// Starts the framework, runs the main screen until it closes and shuts
// everything down again. The presses reach services, the program's own
// when none are given.
ShellOutcome RunShell(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand);
ShellOutcome RunShell(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand,
                      PressServices& services);

// The file the program was started with (or that a second copy handed
// over): the next open dialog starts in its folder with its name. The path
// is taken relative to the current folder; a folder gives the folder alone;
// a path whose folder does not exist is ignored. 1 when kept.
[[nodiscard]] int SetStartFile(const char* path);
// The full path to hand to a first copy (a folder ends in '/'); empty when
// the path is ignored.
std::string ResolveStartFile(const char* path);
// Splits and forgets the file to offer (a second copy's hand-over first);
// false when there is none. directory PathDirectorySize, name PathNameSize.
bool TakeStartFile(char* directory, char* name);

// The frame menu's command handler and menu-state handler.
int MainCommandHandler(Screen* screen, std::uint16_t commandId);
int MainMenuStateHandler(Screen* screen, std::uint16_t commandId);
