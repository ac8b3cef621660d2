// The window manager's own state: the window tree, classes, queues, focus,
// capture and key state. Private to platform/window/ and the backends.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/surface.h"
#include "platform/raster/rects.h"
#include "platform/window.h"

struct WindowClassData {
    std::string name;
    std::string menuName;
    WNDCLASS info{};  // lpszClassName and lpszMenuName point into the strings above
    std::vector<std::uint8_t> classExtra;
    int windowCount = 0;
};

struct WindowData {
    HWND handle = nullptr;
    std::shared_ptr<WindowClassData> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::intptr_t id = 0;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    std::uintptr_t userData = 0;
    std::string text;
    WindowData* parent = nullptr;  // the desktop for top-level windows
    WindowData* owner = nullptr;   // top-level windows only
    std::vector<WindowData*> children;  // front (top of the z-order) first
    RECT rect{};  // window rectangle in the parent's client coordinates
    std::vector<std::uint8_t> extra;
    std::vector<std::pair<ATOM, std::uintptr_t>> props;
    std::vector<RECT> update;  // invalid client area, client coordinates
    bool erase = false;
    bool frameDirty = false;
    bool captionActive = false;
    bool destroying = false;
    bool destroyed = false;
    bool minimized = false;
    bool maximized = false;
    RECT normalRect{};
    int ctlColorKind = -1;
    bool redrawOff = false;
};

struct TimerEntry {
    HWND window;
    UINT id;
    UINT period;
    DWORD due;
};

struct WindowManager {
    int started = 0;
    std::unique_ptr<Backend> backend;
    Framebuffer desktop;
    std::unordered_map<std::uintptr_t, std::unique_ptr<WindowData>> windows;
    std::vector<std::unique_ptr<WindowData>> graveyard;  // freed when no message is in progress
    std::vector<std::shared_ptr<WindowClassData>> classes;
    std::uintptr_t nextSerial = 1;
    WindowData* desktopWindow = nullptr;

    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    std::vector<TimerEntry> timers;
    bool quitPosted = false;
    bool displayLost = false;  // the backend is not called again
    bool displayFramed = false;  // a window manager gives the display a title bar
    int quitCode = 0;
    int dispatchDepth = 0;
    int sendDepth = 0;
    MSG current{};  // the message being processed (time, point)

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool appActive = true;

    // Key state at the time of the current message, and now.
    std::uint8_t keyState[256] = {};
    std::uint8_t asyncKeyState[256] = {};
    bool altAlone = false;
    // Presses of the answering keys in this time after a window came up
    // were typed for what was there before (DiscardTypedKeys).
    HWND typeAheadWindow = nullptr;
    DWORD typeAheadStart = 0;
    DWORD typeAheadMs = 0;
    POINT cursor{};

    // Double clicks are decided here, not by the display.
    DWORD lastDownTime = 0;
    POINT lastDownPoint{};
    int lastDownButton = 0;
    HWND lastDownWindow = nullptr;
    bool lastDownWasDouble = false;

    DWORD lastPoll = 0;
    bool dirty = false;
    RECT dirtyRect{};
    std::string startError;
    int cascade = 0;
    std::string shownTitle;
};

WindowManager& Manager();
WindowData* FindWindowData(HWND window);  // null when not a live window
HWND HandleOf(const WindowData* window);

// Geometry (platform/window/geometry.cpp).
POINT ClientOriginOnScreen(const WindowData* window);
POINT WindowOriginOnScreen(const WindowData* window);
RECT WindowRectOnScreen(const WindowData* window);
RECT ClientRectInWindow(const WindowData* window);  // in window coordinates
RECT ClientRectOnScreen(const WindowData* window);
bool IsVisibleChain(const WindowData* window);
bool IsEnabledChain(const WindowData* window);
bool IsTopLevel(const WindowData* window);
WindowData* TopLevelOf(WindowData* window);
int FrameThickness(DWORD style, DWORD exStyle);
int CaptionHeight(DWORD style);
// The caption a window draws: none for the display's main window where
// the window manager's title bar already shows its title.
int CaptionHeightOf(const WindowData* window);
int MenuBarHeightOf(const WindowData* window, int width);

// Painting (platform/window/paint.cpp).
ClipRegion VisibleRegion(const WindowData* window, bool clientOnly);
void InvalidateWindowTree(WindowData* window, bool frameToo);
void InvalidateScreenArea(const RECT& screenRect);
void MarkDirty(const RECT& screenRect);
void PresentDirty();
WindowData* NextWindowToPaint();
void PaintWindowNow(WindowData* window);
void UpdateDisplayTitle();
void ReleaseAllContexts();
void ResetSysColors();

// Non-client area (platform/window/nonclient.cpp).
void PaintNonClient(WindowData* window);
LRESULT NonClientHitTest(WindowData* window, POINT screenPoint);
void RunMoveLoop(HWND window, POINT start, bool byKeyboard);
void RunSizeLoop(HWND window, LRESULT hitTest, POINT start);
void TrackCaptionButton(HWND window, LRESULT hitTest);

// WM_SYSCOMMAND for the default window procedure (platform/window/syscommand.cpp).
LRESULT DefaultSysCommand(WindowData* window, WPARAM wParam, LPARAM lParam);

// Windows (platform/window/windows.cpp).
void SetWindowRectInternal(WindowData* window, RECT rect, UINT flags);
void MinimizeWindow(WindowData* window);
void MaximizeWindow(WindowData* window);
void RestoreWindow(WindowData* window);
void ResetWindowManager();
void RefitMaximizedChildren(WindowData* parent);
void DestroyAllWindows();

// Activation and focus (platform/window/activation.cpp).
void ActivateWindow(HWND window, WORD how);
void ChooseNewActiveWindow(HWND leaving);

// Input (platform/window/input.cpp).
// Asks the backend whether a window manager frames the display and lays
// the main window out again when that changed.
void UpdateDisplayFraming();
void ProcessInputEvent(const InputEvent& event, MSG* out, bool* produced);
void NoteAsyncInput(const InputEvent& event);
void ResetInputState();

// Messages (platform/window/messages.cpp).
int PollBackend(bool force);
void CollectGraveyard();
