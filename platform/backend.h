// The display behind the window manager, and how a program or a test starts
// the platform. Two backends implement Backend: "sdl" (one SDL2 window
// showing the virtual desktop) and "headless" (no display; input comes from
// a script played whenever the queue runs dry). Owned by platform/backends/.
#pragma once

#include <memory>
#include <string>

#include "platform/raster/Framebuffer.h"
#include "platform/types.h"

// One input event in desktop coordinates. Keys carry virtual-key codes, and
// a key press that types a character carries it too (our 8-bit code page,
// Latin-1), which TranslateMessage turns into WM_CHAR. Text is a character
// typed with no key press of its own (an input method).
struct InputEvent {
    enum class Kind {
        None, MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Text, Resize, Quit, Expose,
        FocusGained, FocusLost,  // the display's window gained or lost the keyboard
        Terminate,    // the program must end (SIGTERM): the loops see the quit message
        DisplayLost,  // the display's connection is gone: end with status 1
        Framing,      // whether a window manager frames the display may have changed
        KeyboardTaken,  // another program took the keys for a while (a shortcut)
    };
    Kind kind = Kind::None;
    POINT point{};        // mouse kinds
    int button = 0;       // 1 left, 2 right, 3 middle
    int wheel = 0;        // notches, positive away from the user
    int virtualKey = 0;   // KeyDown, KeyUp
    int repeat = 0;       // KeyDown: auto-repeat
    unsigned char character = 0;  // Text, and KeyDown when the key types it
    SIZE size{};          // Resize: the new desktop size
    int framed = 0;       // Framing (headless): a window manager frames the display
    DWORD time = 0;       // tick count when it happened
};

// The message loop as a backend feeds it (platform/window/messages.cpp).
class InputLoop {
public:
    // Whether a read is due: not within a few milliseconds of the last one,
    // unless forced. Notes the read.
    virtual bool ReadDue(bool force) = 0;
    // Before each read: what a second copy of the program asked for.
    virtual void BeforeRead() = 0;
    virtual void Take(const InputEvent& event) = 0;
    // Shows what was drawn since the last time.
    virtual void PresentDrawn() = 0;
    // Reads again, with the loop's own checks first; 1 when anything came.
    virtual int ReadAgain() = 0;
    virtual int MillisecondsToNextTimer() = 0;

protected:
    ~InputLoop() = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Moves what waits into the loop; 1 when anything came. A display is
    // read when due, shows what was drawn first and gives every event it
    // has.
    virtual int Read(InputLoop& loop, bool force);
    // Moves into the loop, without waiting, every event the display already
    // holds.
    virtual void TakeWaiting(InputLoop& loop);
    // Waits for something new until the next timer; 0 when nothing ever
    // will come.
    virtual int Wait(InputLoop& loop);
    // Opens the display with a desktop of about this size; 1 or 0.
    [[nodiscard]] virtual int Open(int width, int height) = 0;
    virtual SIZE DesktopSize() const = 0;
    // Shows the area (desktop coordinates) of the desktop framebuffer.
    virtual void Present(const Framebuffer& desktop, const RECT& area) = 0;
    // 1 when an event was taken; never waits.
    [[nodiscard]] virtual int PollEvent(InputEvent* event) = 0;
    // Waits up to timeoutMs (negative: no limit) for an event; 1 when taken.
    [[nodiscard]] virtual int WaitEvent(InputEvent* event, int timeoutMs) = 0;
    virtual void SetTitle(const char* title) = 0;
    // Brings the display's window to the front (a second copy asked for it).
    virtual void Raise() {}
    // Names the display the window is on, so that one copy runs per
    // display; empty where there is only one (headless).
    virtual std::string DisplayName() const { return std::string(); }
    // 1 when a window manager frames the display's window with a title bar
    // of its own.
    virtual int DisplayFramesWindow() { return 0; }
    // Sounds the default beep where the display can.
    virtual void Beep() {}
    // Shows a standard cursor (an IDC_ id) over the desktop.
    virtual void ShowCursorShape(int) {}
    // Clipboard text in UTF-8 on the display's side.
    virtual int SetClipboardText(const std::string& text) = 0;
    virtual int GetClipboardText(std::string* text) = 0;
};

enum class BackendKind { Headless, Sdl };

// Starts the platform with the backend named by LISTXFR_BACKEND
// ("headless" or "sdl", sdl when unset). Width and height 0 take the
// backend's default desktop (1024 by 768). The sdl window is maximized and
// its desktop fills it, each pixel a square of LISTXFR_SCALE (1 to 8)
// pixels; unset, 2 on screens with room for the default desktop twice, else
// 1 (platform/backends/windowplan.h). 0 when no display answers; only X and
// Wayland count. PlatformStartError says why.
[[nodiscard]] int StartPlatform(int width, int height);
[[nodiscard]] int StartPlatformWith(BackendKind kind, int width, int height);
const char* PlatformStartError();
// 1 once the display's connection was lost; the program should end with
// status 1.
int DisplayConnectionLost();
// Destroys every window, forgets classes, timers, queue and script, and
// closes the display. The platform can be started again (tests do).
void StopPlatform();
int IsPlatformStarted();
Backend* GetBackend();
Framebuffer* GetDesktopFramebuffer();
// Writes the desktop as a PNG file; 1 or 0.
[[nodiscard]] int SaveDesktopPng(const char* path);

