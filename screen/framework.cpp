/*
 * Keeps the state of the current framework context behind plain setters and getters. Each function
 * goes through State(), so a change of context changes the values they all see. What has not been
 * set yet reads as null, 0 or an empty name. The property atoms are acquired from the system here,
 * so adding them has to be paired with deleting them.
 */
#include "screen/framework.h"

#include "platform/kernel.h"
#include "screen/FrameworkContext.h"
#include "support/text.h"

namespace {

FrameworkState& State() { return ScrContext().state; }

// Same order as PropertyAtom, whose value indexes the atoms: ProcedureLow is 2 and stands for
// "TrellisWndProcAtomLow".
constexpr const char* AtomNames[4] = {"TrellisBaseObjAtomLow", "TrellisBaseObjAtomHigh",
                                      "TrellisWndProcAtomLow", "TrellisWndProcAtomHigh"};

void BuildClassName(char* destination, const char* base, const char* suffix) {
    CopyText(destination, 256, base);
    AppendText(destination, 256, suffix);
}

}  // namespace

void ScrSetInstance(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine,
                    int showCommand) {
    State().instance = instance;
    State().previousInstance = previousInstance;
    // Only the pointer is kept, so the string must outlive its readers.
    State().commandLine = commandLine;
    State().showCommand = showCommand;
}

HINSTANCE ScrInstance() { return State().instance; }
HINSTANCE ScrPreviousInstance() { return State().previousInstance; }
const char* ScrCommandLine() { return State().commandLine; }
int ScrShowCommand() { return State().showCommand; }

void ScrSetFrameWindows(HWND frame, HWND mdiClient) {
    State().frame = frame;
    State().mdiClient = mdiClient;
}

HWND ScrFrameWindow() { return State().frame; }
HWND ScrMdiClient() { return State().mdiClient; }

void ScrSetFrameworkFlags(int flags) { State().flags = flags; }
int ScrFrameworkFlags() { return State().flags; }
int HasFrameworkFlag(int mask) { return (State().flags & mask) != 0 ? 1 : 0; }

void ScrSetClassNames(const char* className) {
    // Stored first, because the other names are built from this copy: "App" gives "AppSCREEN",
    // "AppMDISCREEN" and "AppGENOBJ".
    CopyText(State().className, 256, className);
    BuildClassName(State().screenClassName, State().className, "SCREEN");
    BuildClassName(State().mdiScreenClassName, State().className, "MDISCREEN");
    BuildClassName(State().genObjClassName, State().className, "GENOBJ");
}

const char* ScrClassName() { return State().className; }
const char* ScrScreenClassName() { return State().screenClassName; }
const char* ScrMdiScreenClassName() { return State().mdiScreenClassName; }
const char* ScrGenObjClassName() { return State().genObjClassName; }

int ScrAddPropertyAtoms() {
    int ok = 1;
    for (int i = 0; i < 4; ++i) {
        State().atoms[i] = GlobalAddAtom(AtomNames[i]);
        // A failure does not end the loop; each slot holds an atom or 0, so ScrDeletePropertyAtoms
        // can release a partial set.
        if (State().atoms[i] == 0) ok = 0;
    }
    return ok;
}

void ScrDeletePropertyAtoms() {
    for (ATOM& atom : State().atoms) {
        if (atom != 0) GlobalDeleteAtom(atom);
        // Global atoms are reference counted, so the slot is cleared to keep a second call from
        // dropping a reference twice.
        atom = 0;
    }
}

ATOM ScrPropertyAtom(PropertyAtom which) { return State().atoms[static_cast<int>(which)]; }
