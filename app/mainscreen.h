// The main screen's list buttons: the file choice, the option screen, the
// conversion and its result message. Owned by the application.
#pragma once

#include <string>

#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"
#include "objects/handlers.h"

class Screen;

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
// The "Note" message of the result; displayName fills the missing-list
// text. A failure's file and cause, when given, follow on a second line.
void ShowConversionResult(ConversionResult result, const char* displayName, const std::string& cause = {});
// After a conversion: tells, in a second note, how many values the import
// format's column widths cut and where the first is. Nothing when none.
// Hands a shown note's text to the result hook.
void NoteResultShown(const char* text);

// Test hook: called with each result text just before it is shown.
using ResultShownHook = void (*)(const char* text);
void SetResultShownHook(ResultShownHook hook);
// Test hook: called with what a press handed to the engine and the result.
using ConversionDoneHook = void (*)(ListKind kind, const ConversionRequest& choices, ConversionResult result);
void SetConversionDoneHook(ConversionDoneHook hook);
