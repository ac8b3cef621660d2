/*
 * Carries screens from loading to deletion. ScrLoadScreen builds a screen and hands it to the
 * registry; ScrCloseScreen only sets ScreenClosed, so code still running on the screen can finish,
 * and ScrSweepScreens or ScrCloseAll deletes it later. Handlers may run message loops that sweep,
 * so a screen pointer has to be checked again after a handler returns.
 */
#include "screen/screens.h"

#include <memory>
#include <utility>

#include "objects/ScreenObject.h"
#include "platform/mdi.h"
#include "platform/window.h"
#include "screen/FrameworkContext.h"
#include "screen/framework.h"
#include "screen/resource_tables.h"
#include "support/OwningArray.h"
#include "support/text.h"

namespace {

// ScrSweepScreens relies on getting null past the last entry to end its loop.
Screen* RegisteredAt(std::int16_t index) { return ScreenRegistry().At(index); }

std::int16_t IndexOfScreen(const Screen* screen) { return ScreenRegistry().IndexOf(screen); }

// The flag is set before the destructor runs, so a WM_DESTROY that still finds the screen does not
// start another close.
void DeleteScreen(std::unique_ptr<Screen> screen) {
    if (screen != nullptr) screen->ChangeFlags(ScreenClosed, true);
}

int Open(Screen& screen, ResourceStream& stream, int userDataSize) {
    if (userDataSize != 0 && !screen.AllocateUserData(userDataSize)) return 0;
    if (!screen.Read(stream)) return 0;
    return screen.Open();
}

}  // namespace

OwningArray<Screen>& ScreenRegistry() { return ScrContext().screens; }
WindowStack& ModalStack() { return ScrContext().modalStack; }

Screen* ScrLoadScreen(int resourceId, int userDataSize) {
    Screen* loaded = nullptr;
    const int read = ReadResourceRecord(KindScreen, resourceId, [&](ResourceStream& stream) {
        auto screen = std::make_unique<Screen>();
        screen->SetResourceId(static_cast<std::int16_t>(resourceId));
        // Append hands ownership to the registry, so the address to return is noted first. Until
        // then the screen is unregistered, and ScrIsScreen gives 0 for it during Read and Open.
        Screen* opened = screen.get();
        if (!Open(*screen, stream, userDataSize) || !ScreenRegistry().Append(screen)) {
            DeleteScreen(std::move(screen));
            return 0;
        }
        loaded = opened;
        return 1;
    });
    return read == 1 ? loaded : nullptr;
}

int ScrIsScreen(const Screen* screen) { return IndexOfScreen(screen) >= 0 ? 1 : 0; }

// The id is narrowed to 16 bits: 65537 would look up object 1.
ScreenObject* ScrFindObject(Screen* screen, int objectId) {
    if (screen == nullptr) return nullptr;
    return screen->ObjectWithId(static_cast<std::int16_t>(objectId));
}

void* ScrGetUserData(Screen* screen) {
    if (!ScrIsScreen(screen)) return nullptr;
    return screen->UserData();
}

void ScrSetScreenHandler(Screen* screen, int slot, ScrHandler handler) {
    if (!ScrIsScreen(screen)) return;
    screen->SetHandler(slot, handler);
}

// The handler's third argument, 1, says that it may refuse; ScrCloseAll passes ask there. A screen
// already closed is granted without asking again.
int ScrCloseScreen(Screen* screen) {
    if (!ScrIsScreen(screen)) return 0;
    if (screen->HasFlag(ScreenClosed)) return 1;
    if (const ScrHandler close = screen->Handler(HandlerClose)) {
        if (close(screen, 0, 1, 0, 0, 0) == 0) return 0;
    }
    // The handler may have closed the screen itself; marking again is harmless.
    if (ScrIsScreen(screen)) screen->ChangeFlags(ScreenClosed, true);
    return 1;
}

// With ask zero a refusal is ignored. With ask nonzero it stops the loop, but screens handled
// before it are already deleted.
int ScrCloseAll(int ask) {
    while (Screen* screen = ScreenRegistry().Last()) {
        if (!screen->HasFlag(ScreenClosed)) {
            if (const ScrHandler close = screen->Handler(HandlerClose)) {
                const std::int16_t answer = close(screen, 0, static_cast<ScrWord>(ask), 0, 0, 0);
                if (answer == 0 && ask != 0) return 0;
            }
        }
        // The handler may have run loops that swept this screen already.
        const std::int16_t index = IndexOfScreen(screen);
        if (index < 0) continue;
        // The index was looked up afresh because a handler may have loaded screens, so this one
        // need not be last any more.
        DeleteScreen(ScreenRegistry().Take(index));
    }
    return 1;
}

void ScrSweepScreens() {
    std::int16_t index = 0;
    while (Screen* screen = RegisteredAt(index)) {
        if (!screen->HasFlag(ScreenClosed)) {
            ++index;
            continue;
        }
        // The index stays, since the next entry moves into the gap: with closed screens at 1 and
        // 2, both are taken at index 1.
        DeleteScreen(ScreenRegistry().Take(index));
    }
}

// A modal screen takes precedence over the active MDI child. With neither, or when the window
// belongs to no registered screen, the result is null.
Screen* ScrActiveScreen() {
    HWND active = nullptr;
    if (ModalStack().Count() > 0) {
        active = ModalStack().Top();
    } else if (ScrMdiClient() != nullptr) {
        active = reinterpret_cast<HWND>(SendMessage(ScrMdiClient(), WM_MDIGETACTIVE, 0, 0));
    }
    if (active == nullptr) return nullptr;
    for (std::int16_t i = 0; i < ScreenRegistry().Count(); ++i) {
        Screen* screen = RegisteredAt(i);
        if (screen != nullptr && screen->WindowHandle() == active) return screen;
    }
    return nullptr;
}

void ScrShowScreen(Screen* screen, int show) {
    if (!ScrIsScreen(screen) || screen->WindowHandle() == nullptr) return;
    const HWND window = screen->WindowHandle();
    if (show == 0) {
        ShowWindow(window, SW_HIDE);
        return;
    }
    ShowWindow(window, SW_SHOW);
    if (ScrMdiClient() != nullptr) SendMessage(ScrMdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    // The screen's WM_SETFOCUS handling passes the focus on to its focused object.
    SetFocus(window);
}

void ScrActivateScreen(Screen* screen) {
    if (!ScrIsScreen(screen) || screen->WindowHandle() == nullptr) return;
    // Unlike SW_SHOW in ScrShowScreen, SW_SHOWNORMAL also restores a minimized or maximized
    // window.
    ShowWindow(screen->WindowHandle(), SW_SHOWNORMAL);
    SetFocus(screen->WindowHandle());
}

int ScrUpdateScreen(Screen* screen) {
    if (ScrIsScreen(screen) && screen->WindowHandle() != nullptr) UpdateWindow(screen->WindowHandle());
    return 0;
}

void ScrGetScreenTitle(Screen* screen, char* buffer, int size) {
    if (!ScrIsScreen(screen)) return;
    CopyText(buffer, size, screen->Title() == nullptr ? "" : screen->Title());
}

int ScrSetScreenTitle(Screen* screen, const char* text) {
    if (!ScrIsScreen(screen)) return 0;
    return screen->SetTitle(text);
}

void ScrSetModified(Screen* screen, int modified) {
    if (!ScrIsScreen(screen)) return;
    const bool wanted = modified != 0;
    // Only a real change is notified. The flag changes before the call, so a handler that sets the
    // same value again returns here instead of recursing.
    if (screen->HasFlag(ScreenModified) == wanted) return;
    screen->ChangeFlags(ScreenModified, wanted);
    if (const ScrHandler notify = screen->Handler(HandlerNotify)) notify(screen, 2, 0, 0, 0, 0);
}

// One matching bit in either half is enough: flags 0x00010004 match lowMask 4 or highMask 1, but
// not lowMask 1 alone.
int ScrTestScreenFlags(const Screen* screen, std::uint16_t lowMask, std::uint16_t highMask) {
    if (screen == nullptr) return 0;
    const std::uint32_t flags = screen->Flags();
    return ((lowMask & (flags & 0xFFFF)) != 0 || (highMask & (flags >> 16)) != 0) ? 1 : 0;
}

std::uint32_t ScrChangeScreenFlags(Screen* screen, std::uint32_t mask, int set) {
    if (screen == nullptr) return 0;
    return screen->ChangeFlags(mask, set != 0);
}

int ScrCommitFocus(Screen* screen) {
    if (!ScrIsScreen(screen)) return 0;
    ScreenObject* focused = screen->FocusedObject();
    return focused == nullptr ? 1 : focused->Validate();
}

int ScrSetFocusObject(Screen* screen, int objectId, SelectionMode mode) {
    if (!ScrIsScreen(screen)) return 0;
    // -1 clears the focus and is tested before narrowing. An unknown id returns 0 and leaves the
    // focus alone.
    if (objectId == -1) return screen->SetFocusObject(nullptr, mode);
    ScreenObject* object = screen->ObjectWithId(static_cast<std::int16_t>(objectId));
    if (object == nullptr) return 0;
    return screen->SetFocusObject(object, mode);
}
