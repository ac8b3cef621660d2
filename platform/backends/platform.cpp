// Starting and stopping the platform: the backend, the desktop and its
// window, and the tidy end that lets tests start again.
#include <cstdlib>
#include <cstring>

#include "platform/backends/backends.h"
#include "platform/detail/services.h"
#include "platform/raster/png.h"
#include "platform/script.h"
#include "platform/window/internal.h"

WindowData* NewWindowData();

namespace {

constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 768;
constexpr const char* DesktopClass = "#32769";

LRESULT DesktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

void CreateDesktop() {
    WindowManager& manager = Manager();
    WNDCLASS desktopClass{};
    desktopClass.lpfnWndProc = DesktopProcedure;
    // A class background may be a system colour index plus one instead of a real brush; the one
    // keeps colour 0 distinct from a null brush.
    desktopClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BACKGROUND + 1));
    desktopClass.lpszClassName = DesktopClass;
    (void)RegisterClass(&desktopClass);
    WindowData* desktop = NewWindowData();
    desktop->windowClass = manager.classes.back();
    // The desktop is assembled here without CreateWindow, so its class's count is raised by hand.
    // StopPlatform puts it back to zero.
    desktop->windowClass->windowCount++;
    desktop->procedure = DesktopProcedure;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->rect = RECT{0, 0, manager.desktop.width, manager.desktop.height};
    manager.desktopWindow = desktop;
    InvalidateWindowTree(desktop, false);
}

}  // namespace

int StartPlatform(int width, int height) {
    const char* name = std::getenv("LISTXFR_BACKEND");
    if (name != nullptr && std::strcmp(name, "headless") == 0) {
        if (StartPlatformWith(BackendKind::Headless, width, height) == 0) return 0;
        // Lets a script outside the process (a package check) see the
        // program start and end on its own, as at a close button.
        const char* close = std::getenv("LISTXFR_HEADLESS_CLOSE");
        if (close != nullptr && close[0] != '\0') ScriptCloseRequest();
        return 1;
    }
    // Unset, empty and "sdl" all go on to SDL. Any other name fails here with a message instead of
    // falling back, so a misspelt "headless" does not open a window.
    if (name != nullptr && name[0] != '\0' && std::strcmp(name, "sdl") != 0) {
        Manager().startError = std::string("unknown LISTXFR_BACKEND \"") + name + "\" (use headless or sdl)";
        return 0;
    }
    return StartPlatformWith(BackendKind::Sdl, width, height);
}

int StartPlatformWith(BackendKind kind, int width, int height) {
    WindowManager& manager = Manager();
    // A second start succeeds without doing anything: the running backend stays, whatever kind or
    // size is asked for now.
    if (manager.started) return 1;
    manager.startError.clear();
    std::unique_ptr<Backend> backend;
    if (kind == BackendKind::Headless) {
        backend = MakeHeadlessBackend();
    } else {
        backend = MakeSdlBackend(&manager.startError);
        if (backend == nullptr) return 0;
    }
    // Each side falls back on its own, so 0 by 600 opens as 1024 by 600. On failure the local
    // pointer destroys the backend and started stays 0, which leaves a later call free to try
    // again.
    if (backend->Open(width > 0 ? width : DefaultWidth, height > 0 ? height : DefaultHeight) == 0) {
        if (manager.startError.empty()) manager.startError = "the display could not be opened";
        return 0;
    }
    // The framebuffer takes the size the opened backend reports, which need not be the one
    // requested. It must be asked before the move below empties the local pointer.
    const SIZE size = backend->DesktopSize();
    manager.backend = std::move(backend);
    manager.desktop.Resize(size.cx, size.cy, 0);
    manager.started = 1;
    manager.lastPoll = 0;
    ResetInputState();
    // Needs the framebuffer already resized, because the desktop window's rectangle is copied from
    // its width and height.
    CreateDesktop();
    manager.displayFramed = manager.backend->DisplayFramesWindow() != 0;
    return 1;
}

// Returns 1 only when at least one event was taken; 0 means either that no read was due or that
// the queue was empty. Drawn content is presented before the queue is drained.
int Backend::Read(InputLoop& loop, bool force) {
    if (!loop.ReadDue(force)) return 0;
    loop.BeforeRead();
    loop.PresentDrawn();
    int got = 0;
    InputEvent event;
    while (PollEvent(&event) != 0) {
        loop.Take(event);
        got = 1;
    }
    return got;
}

// Drains the queue as Read does, but without asking whether a read is due and without presenting.
void Backend::TakeWaiting(InputLoop& loop) {
    InputEvent event;
    while (PollEvent(&event) != 0) loop.Take(event);
}

// The wait is bounded by the next timer. The result is 1 on a timeout too, so it does not tell the
// caller whether an event came.
int Backend::Wait(InputLoop& loop) {
    InputEvent event;
    if (WaitEvent(&event, loop.MillisecondsToNextTimer()) != 0) {
        loop.Take(event);
        (void)loop.ReadAgain();
    }
    return 1;
}

// Points into the manager's own string: a later start attempt can change it, so copy the text to
// keep it.
const char* PlatformStartError() { return Manager().startError.c_str(); }

int DisplayConnectionLost() { return Manager().displayLost ? 1 : 0; }

void StopPlatform() {
    WindowManager& manager = Manager();
    if (!manager.started) return;
    // Windows and contexts go first, while the backend, the desktop pixels and the started flag
    // are still in place.
    DestroyAllWindows();
    ReleaseAllContexts();
    manager.windows.clear();
    manager.graveyard.clear();
    manager.desktopWindow = nullptr;
    manager.posted.clear();
    manager.input.clear();
    manager.timers.clear();
    manager.quitPosted = false;
    manager.displayLost = false;
    manager.displayFramed = false;
    manager.focus = manager.active = manager.capture = nullptr;
    manager.dirty = false;
    manager.shownTitle.clear();
    manager.cascade = 0;
    ResetInputState();
    ResetScript();
    ResetClipboard();
    ResetSysColors();
    // Registered classes outlive the stop; only their window counts return to zero.
    for (auto& entry : manager.classes) entry->windowCount = 0;
    manager.backend.reset();
    manager.desktop = Framebuffer{};
    manager.started = 0;
}

int IsPlatformStarted() { return Manager().started; }

Backend* GetBackend() { return Manager().backend.get(); }

// The address is that of a manager member, so it is not the caller's to free, and StopPlatform
// empties what it points to.
Framebuffer* GetDesktopFramebuffer() { return Manager().started ? &Manager().desktop : nullptr; }

int SaveDesktopPng(const char* path) {
    if (!Manager().started || path == nullptr) return 0;
    return WritePng(Manager().desktop, path);
}
