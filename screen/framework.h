// The framework's module state that screens read, and objects ask of
// their screen through ObjectHost: the instance, the frame window and its
// MDI client, the window class names, the framework flags and the four
// window-property atoms. The framework context (screen/FrameworkContext.h)
// owns it; start-up fills it, and tests without a frame set the parts
// they need.
#pragma once

#include "platform/types.h"

// The 3D-controls library accepted the registration.
constexpr int FlagCtl3d = 1;
// The platform draws three-dimensional controls itself (version 3.90 on).
constexpr int FlagPlatform3D = 2;

struct FrameworkState {
    HINSTANCE instance = nullptr;
    HINSTANCE previousInstance = nullptr;
    const char* commandLine = nullptr;
    int showCommand = 0;
    HWND frame = nullptr;
    HWND mdiClient = nullptr;
    int flags = 0;
    char className[256] = {};
    char screenClassName[256] = {};
    char mdiScreenClassName[256] = {};
    char genObjClassName[256] = {};
    ATOM atoms[4] = {};
};

// The functions below read and write the state of the current framework
// context (ScrContext()).

void ScrSetInstance(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine,
                    int showCommand);
HINSTANCE ScrInstance();
HINSTANCE ScrPreviousInstance();
const char* ScrCommandLine();
int ScrShowCommand();

void ScrSetFrameWindows(HWND frame, HWND mdiClient);
HWND ScrFrameWindow();
HWND ScrMdiClient();

void ScrSetFrameworkFlags(int flags);
int ScrFrameworkFlags();
// 1 when a flag of the mask is set.
[[nodiscard]] int HasFrameworkFlag(int mask);

// Builds the screen, MDI screen and drawn-object class names from the
// application's class name (each bounded to 256 bytes).
void ScrSetClassNames(const char* className);
const char* ScrClassName();
const char* ScrScreenClassName();
const char* ScrMdiScreenClassName();
const char* ScrGenObjClassName();

// The window properties that carry an object and a control's previous
// procedure on its window, each value split in two halves.
enum class PropertyAtom { ObjectLow, ObjectHigh, ProcedureLow, ProcedureHigh };
// Adds the four global atoms; 0 when any of them cannot be had.
[[nodiscard]] int ScrAddPropertyAtoms();
void ScrDeletePropertyAtoms();
ATOM ScrPropertyAtom(PropertyAtom which);
