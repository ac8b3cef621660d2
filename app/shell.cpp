#include "app/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "app/press_services.h"
#include "app/string_ids.h"
#include "objects/ScreenObject.h"
#include "platform/kernel.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/object_api.h"
#include "screen/screens.h"
#include "support/paths.h"
#include "support/text.h"

namespace {

constexpr int MainMenuId = 1;

// Empty, or an absolute path; a folder from ResolveStartFile ends in '/', so that the split at the
// last slash gives it an empty name.
std::string g_startFile;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder's real path with a trailing '/', empty when it is no folder.
std::string RealFolder(const std::string& folder) {
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr || !IsFolder(real)) return std::string();
    std::string result = real;
    if (result.empty() || result.back() != '/') result.push_back('/');
    return result;
}

// One empty entry: the application adds no commands of its own.
constexpr CommandEntry NoCommands[] = {{0, nullptr}};

// Loads the main screen and runs it until it is closed.
ShellOutcome RunMainScreen(PressServices& services) {
    Screen* screen = ScrLoadScreen(MainScreenId, MainScreenUserDataSize);
    if (screen == nullptr) {
        static_cast<void>(ScrMessageBoxId(MsgNote, WindowFailedText));
        return ShellOutcome::ScreenFailed;
    }
    SetMainScreenServices(screen, services);
    for (std::int16_t id = QuitButtonId; id <= LastListButtonId; ++id) {
        static_cast<void>(ScrSetObjectHandler(screen, id, HandlerActivate, &MainScreenHandler));
    }
    NameListButtons(screen);
    ScrRunModal(screen);
    return ShellOutcome::Finished;
}

ShellOutcome StartAndRun(PressServices& services) {
    if (!ScrStartup()) return ScrIsSecondInstance() ? ShellOutcome::SecondInstance : ShellOutcome::StartFailed;
    if (!ScrSetMainMenu(MainMenuId, &MainCommandHandler, &MainMenuStateHandler)) return ShellOutcome::StartFailed;
    if (!ScrSetCommandTable(NoCommands, 1)) return ShellOutcome::StartFailed;
    return RunMainScreen(services);
}

}  // namespace

ShellOutcome RunShell(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand) {
    ProgramPressServices services;
    return RunShell(instance, previousInstance, commandLine, showCommand, services);
}

ShellOutcome RunShell(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand,
                      PressServices& services) {
    ScrSetInstance(instance, previousInstance, commandLine, showCommand);
    const ShellOutcome outcome = StartAndRun(services);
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

std::string ResolveStartFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return std::string();
    const std::string given = path;
    if (IsFolder(given)) return RealFolder(given);
    const std::size_t slash = given.rfind('/');
    // The slash stays with the folder, so "/list.iif" looks in "/" and not in an empty path;
    // "list.iif" without one looks in ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : given.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    const std::string real = RealFolder(folder);
    if (real.empty() || name.empty()) return std::string();
    // The folder is real and ends in '/', so the name can follow directly; whether the file itself
    // exists is not asked.
    return real + name;
}

int SetStartFile(const char* path) {
    g_startFile = ResolveStartFile(path);
    return g_startFile.empty() ? 0 : 1;
}

bool TakeStartFile(char* directory, char* name) {
    char handedOver[InstanceTextSize] = {};
    // A hand-over replaces a start file kept earlier; text that does not begin with '/' is
    // ignored, since the split below needs a slash.
    if (TakeInstanceHandOver(handedOver, sizeof handedOver) && handedOver[0] == '/') g_startFile = handedOver;
    if (g_startFile.empty()) return false;
    const std::string path = g_startFile;
    // Cleared before the size check, so a path that is too long is dropped as well and not tried
    // at the next dialog.
    g_startFile.clear();
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string file = path.substr(slash + 1);
    // What does not fit the dialog's buffers is not offered at all.
    if (folder.size() >= static_cast<std::size_t>(PathDirectorySize) ||
        file.size() >= static_cast<std::size_t>(PathNameSize)) {
        return false;
    }
    CopyText(directory, PathDirectorySize, folder.c_str());
    CopyText(name, PathNameSize, file.c_str());
    return true;
}
