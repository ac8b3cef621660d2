// The program listxfr: starts the platform and hands over to the shell.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/shell.h"
#include "platform/backend.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "resources/embedded.h"

namespace {

// The single-instance lock's name: one per user for this program.
constexpr const char* InstanceName = "LISTXFR";

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line.push_back(' ');
        line.append(argv[i]);
    }
    return line;
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The real window needs an X or Wayland session; without one the display
// library would pick a driver that shows nothing, and the program would run
// unseen.
bool HasDisplay() {
    const char* backend = std::getenv("LISTXFR_BACKEND");
    if (backend != nullptr && std::strcmp(backend, "headless") == 0) return true;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

int RunProgram(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("listxfr: no display available: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 1;
    }
    if (!StartPlatform(0, 0)) {
        std::fprintf(stderr, "listxfr: no display available: %s\n", PlatformStartError());
        return 1;
    }
    RegisterListxfrResources();
    // SIGINT and SIGTERM reach the message loop, which ends what runs.
    static_cast<void>(CatchTerminationSignals());
    HINSTANCE previous = nullptr;
    const HINSTANCE instance = InitInstance(InstanceName, &previous);
    // FILE: offered by this copy's first open dialog, or by the first copy's
    // next one when that copy is raised instead.
    if (argc > 1) {
        const std::string file = ResolveStartFile(argv[1]);
        if (previous != nullptr) {
            if (!file.empty()) static_cast<void>(SetInstanceHandOver(file.c_str()));
        } else {
            static_cast<void>(SetStartFile(argv[1]));
        }
    }
    const std::string commandLine = JoinArguments(argc, argv);
    const ShellOutcome outcome = RunShell(instance, previous, commandLine.c_str(), SW_SHOWDEFAULT);
    ReleaseInstance();
    const bool lost = DisplayConnectionLost() != 0;
    StopPlatform();
    ReleaseTerminationSignals();
    if (lost) {
        std::fputs("listxfr: the connection to the display was lost.\n", stderr);
        return 1;
    }
    if (outcome == ShellOutcome::StartFailed) {
        std::fputs("listxfr: the program could not be started.\n", stderr);
        return 1;
    }
    return outcome == ShellOutcome::ScreenFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("listxfr: out of memory.\n", stderr);
        return 1;
    }
}
