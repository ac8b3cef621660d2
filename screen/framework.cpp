#include "screen/framework.h"

#include "platform/kernel.h"
#include "support/text.h"

namespace {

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

FrameworkState g_state;

constexpr const char* AtomNames[4] = {"TrellisBaseObjAtomLow", "TrellisBaseObjAtomHigh",
                                      "TrellisWndProcAtomLow", "TrellisWndProcAtomHigh"};

void BuildClassName(char* destination, const char* base, const char* suffix) {
    CopyText(destination, 256, base);
    AppendText(destination, 256, suffix);
}

}  // namespace

void ScrSetInstance(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine,
                    int showCommand) {
    g_state.instance = instance;
    g_state.previousInstance = previousInstance;
    g_state.commandLine = commandLine;
    g_state.showCommand = showCommand;
}

HINSTANCE ScrInstance() { return g_state.instance; }
HINSTANCE ScrPreviousInstance() { return g_state.previousInstance; }
const char* ScrCommandLine() { return g_state.commandLine; }
int ScrShowCommand() { return g_state.showCommand; }

void ScrSetFrameWindows(HWND frame, HWND mdiClient) {
    g_state.frame = frame;
    g_state.mdiClient = mdiClient;
}

HWND ScrFrameWindow() { return g_state.frame; }
HWND ScrMdiClient() { return g_state.mdiClient; }

void ScrSetFrameworkFlags(int flags) { g_state.flags = flags; }
int ScrFrameworkFlags() { return g_state.flags; }
int HasFrameworkFlag(int mask) { return (g_state.flags & mask) != 0 ? 1 : 0; }

void ScrSetClassNames(const char* className) {
    CopyText(g_state.className, 256, className);
    BuildClassName(g_state.screenClassName, g_state.className, "SCREEN");
    BuildClassName(g_state.mdiScreenClassName, g_state.className, "MDISCREEN");
    BuildClassName(g_state.genObjClassName, g_state.className, "GENOBJ");
}

const char* ScrClassName() { return g_state.className; }
const char* ScrScreenClassName() { return g_state.screenClassName; }
const char* ScrMdiScreenClassName() { return g_state.mdiScreenClassName; }
const char* ScrGenObjClassName() { return g_state.genObjClassName; }

int ScrAddPropertyAtoms() {
    int ok = 1;
    for (int i = 0; i < 4; ++i) {
        g_state.atoms[i] = GlobalAddAtom(AtomNames[i]);
        if (g_state.atoms[i] == 0) ok = 0;
    }
    return ok;
}

void ScrDeletePropertyAtoms() {
    for (ATOM& atom : g_state.atoms) {
        if (atom != 0) GlobalDeleteAtom(atom);
        atom = 0;
    }
}

ATOM ScrPropertyAtom(PropertyAtom which) { return g_state.atoms[static_cast<int>(which)]; }
