#include "screen/modal.h"

#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "screen/FrameworkContext.h"
#include "screen/Screen.h"
#include "screen/framework.h"
#include "screen/screens.h"
#include "screen/framework.h"
#include "support/ItemArray.h"

namespace {

constexpr int ModalAcceleratorTable = 1;

// The quit message ends every loop on its way out: each one that meets it
// puts it back for the loop around it.
void PassOnQuit(const MSG& message) {
    ScrContext().ending = true;
    PostQuitMessage(static_cast<int>(message.wParam));
}

void DisableOtherScreens(Screen* screen, DisableRequest request) {
    const OwningArray<Screen>& registry = ScreenRegistry();
    for (std::int16_t i = 0; i < registry.Count(); ++i) {
        Screen* other = registry.At(i);
        if (other != nullptr && other != screen) other->SetDisabled(request);
    }
}

// The start of a run: on the modal stack, shown, the rest disabled; false
// when the stack is full and the screen was closed instead.
bool BeginRun(Screen* screen) {
    const HWND window = screen->WindowHandle();
    if (!ModalStack().Push(window)) {
        static_cast<void>(ScrCloseScreen(screen));
        return false;
    }
    screen->ChangeFlags(ScreenRunning, true);
    ShowWindow(window, SW_SHOW);
    if (++ScrContext().modalDepth == 1 && ScrFrameWindow() != nullptr) EnableWindow(ScrFrameWindow(), FALSE);
    DisableOtherScreens(screen, DisableRequest::Disable);
    return true;
}

// The end of a run. The screen may be closed, or already deleted by a
// handler that ran ScrCloseAll.
void EndRun(Screen* screen) {
    DisableOtherScreens(screen, DisableRequest::Enable);
    if (--ScrContext().modalDepth == 0 && ScrFrameWindow() != nullptr) EnableWindow(ScrFrameWindow(), TRUE);
    ModalStack().Pop();
    if (const HWND top = ModalStack().Top()) SetFocus(top);
    if (!ScrIsScreen(screen)) return;
    if (screen->WindowHandle() != nullptr) ShowWindow(screen->WindowHandle(), SW_HIDE);
    screen->ChangeFlags(ScreenRunning, false);
}

bool RunIsOver(Screen* screen) { return !ScrIsScreen(screen) || screen->HasFlag(ScreenClosed); }

enum class Pass { Idle, Dispatched, Quit };

// Dispatches waiting messages until the queue is empty or the screen is
// finished.
Pass DispatchWaiting(Screen* screen) {
    MSG message{};
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) return Pass::Idle;
    do {
        if (message.message == WM_QUIT) {
            PassOnQuit(message);
            return Pass::Quit;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
        // A handler that closed the screen ends the run at once.
        if (RunIsOver(screen)) return Pass::Dispatched;
    } while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    return Pass::Dispatched;
}

}  // namespace

void ScrRunModal(Screen* screen) {
    if (!ScrIsScreen(screen) || !BeginRun(screen)) return;
    while (!RunIsOver(screen)) {
        ScrSweepScreens();
        const Pass pass = DispatchWaiting(screen);
        // The program is ending: the run ends as a cancel would, the
        // screen stays for ScrCloseAll.
        if (pass == Pass::Quit) break;
        // Sleep until input arrives rather than polling an empty queue.
        if (pass == Pass::Idle && !RunIsOver(screen)) WaitMessage();
    }
    EndRun(screen);
}

void ScrShowModeless(Screen* screen) {
    if (!ScrIsScreen(screen)) return;
    static_cast<void>(BeginRun(screen));
}

void ScrHideModeless(Screen* screen) {
    if (!ScrIsScreen(screen)) return;
    EndRun(screen);
}

int ScrModalDepth() { return ScrContext().modalDepth; }

void ScrMessageLoop() {
    const HACCEL accelerators = LoadAccelerators(ScrInstance(), ModalAcceleratorTable);
    MSG message{};
    while (GetMessage(&message, nullptr, 0, 0)) {
        const bool consumed =
            (ScrMdiClient() != nullptr && TranslateMDISysAccel(ScrMdiClient(), &message)) ||
            (accelerators != nullptr && TranslateAccelerator(ScrFrameWindow(), accelerators, &message));
        if (!consumed) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        ScrSweepScreens();
    }
    if (accelerators != nullptr) DestroyAcceleratorTable(accelerators);
}

int ScrEnding() {
    bool& ending = ScrContext().ending;
    if (ending) return 1;
    MSG message{};
    if (PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && message.message == WM_QUIT) ending = true;
    return ending ? 1 : 0;
}

int ScrPumpMessages() {
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PassOnQuit(message);
            break;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return 1;
}
