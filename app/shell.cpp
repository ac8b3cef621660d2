#include "app/shell.h"

#include "objects/object_api.h"
#include "objects/ScreenObject.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/screens.h"

namespace {

constexpr int MainMenuId = 1;
constexpr int WindowFailedText = 16;

// One empty entry: the application adds no commands of its own.
constexpr CommandEntry NoCommands[] = {{0, nullptr}};

// Loads the main screen and runs it until it is closed.
ShellOutcome RunMainScreen() {
    Screen* screen = ScrLoadScreen(MainScreenId, MainScreenUserDataSize);
    if (screen == nullptr) {
        static_cast<void>(ScrMessageBoxId(MsgNote, WindowFailedText));
        return ShellOutcome::ScreenFailed;
    }
    for (std::int16_t id = QuitButtonId; id <= LastListButtonId; ++id) {
        static_cast<void>(ScrSetObjectHandler(screen, id, HandlerActivate, &MainScreenHandler));
    }
    ScrRunModal(screen);
    return ShellOutcome::Finished;
}

ShellOutcome StartAndRun() {
    if (!ScrStartup()) return ScrIsSecondInstance() ? ShellOutcome::SecondInstance : ShellOutcome::StartFailed;
    if (!ScrSetMainMenu(MainMenuId, &MainCommandHandler, &MainMenuStateHandler)) return ShellOutcome::StartFailed;
    if (!ScrSetCommandTable(NoCommands, 1)) return ShellOutcome::StartFailed;
    return RunMainScreen();
}

}  // namespace

ShellOutcome RunShell(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand) {
    ScrSetInstance(instance, previousInstance, commandLine, showCommand);
    const ShellOutcome outcome = StartAndRun();
    // Whatever start-up reached is released here; a second copy owns nothing.
    static_cast<void>(ScrCloseAll(0));
    static_cast<void>(ScrShutdown());
    return outcome;
}

int MainCommandHandler(Screen*, std::uint16_t commandId) {
    if (commandId != CommandCloseScreen) return 0;
    static_cast<void>(ScrCloseScreen(ScrActiveScreen()));
    return 1;
}

int MainMenuStateHandler(Screen*, std::uint16_t commandId) {
    if (commandId != CommandCloseScreen) return 0;
    return ScrActiveScreen() != nullptr ? 1 : 0;
}
