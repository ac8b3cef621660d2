// Creating and destroying windows, z-order, showing, moving and sizing,
// minimizing and maximizing, enabling and parents.
#include <algorithm>
#include <cstring>

#include "platform/detail/nonclient.h"
#include "platform/detail/services.h"
#include "platform/window/internal.h"

WindowData* NewWindowData();
std::shared_ptr<WindowClassData> LookUpClass(const char* name);

void RefitMaximizedChildren(WindowData* parent);

namespace {

// Both the width of an iconic window and the step between iconic places. MinimizeWindow compares
// left edges for equality, so the two uses must keep the same value.
constexpr int MinimizedWidth = 160;

// Unlinks the window from its parent's list but leaves window->parent set; SetParent then stores a
// new parent, while FreeTree drops the window.
void RemoveFromParent(WindowData* window) {
    if (window->parent == nullptr) return;
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
}

bool IsTopmost(const WindowData* window) { return (window->exStyle & WS_EX_TOPMOST) != 0; }

// Top-level windows: topmost ones first, owned windows above their owners.
void PlaceAtTop(WindowData* window) {
    // The children list is the z-order, front first. The window is taken out before the insertion
    // point is sought, so it can't be counted among its own siblings or appear twice. The parent
    // must not be null.
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    auto at = siblings.begin();
    if (window->parent == Manager().desktopWindow && !IsTopmost(window)) {
        while (at != siblings.end() && IsTopmost(*at)) ++at;
    }
    siblings.insert(at, window);
    if (window->parent != Manager().desktopWindow) return;
    // Owned windows are collected before any is moved, because PlaceAtTop changes the list being
    // walked.
    std::vector<WindowData*> owned;
    for (WindowData* other : siblings) {
        if (other != window && other->owner == window) owned.push_back(other);
    }
    // Going backwards keeps the order among owned windows. With W just placed and the list W, A,
    // B, where W owns A and B, placing B gives B, W, A and then placing A gives A, B, W. The
    // recursion carries along windows owned by A and B in turn.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) PlaceAtTop(*it);
}

// The back of the list is the bottom. Unlike PlaceAtTop, this leaves owned windows where they are
// and does not look at the topmost style.
void PlaceAtBottom(WindowData* window) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    siblings.push_back(window);
}

// A default x decides y too, and a default width decides the height, so the y or height passed
// with it is ignored. Default places step down a diagonal and start again after eight windows: a
// cascade count of 9 gives one step, the same as a count of 1. On an 800 by 600 desktop the
// default size is 600 by 450.
RECT DefaultTopLevelRect(int x, int y, int width, int height) {
    WindowManager& manager = Manager();
    const int screenWidth = manager.desktop.width;
    const int screenHeight = manager.desktop.height;
    if (x == CW_USEDEFAULT) {
        const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = y = step * (manager.cascade++ % 8);
    }
    if (width == CW_USEDEFAULT) {
        width = screenWidth * 3 / 4;
        height = screenHeight * 3 / 4;
    }
    return RECT{x, y, x + width, y + height};
}

// WM_SIZE carries the client size and WM_MOVE the client origin, which is the window's own
// position plus the client offset inside it. A window at (10, 20) whose client area starts at (4,
// 24) reports (14, 44).
void SendSizeAndMove(WindowData* window) {
    HWND handle = window->handle;
    const RECT client = ClientRectInWindow(window);
    const WPARAM kind = window->minimized ? SIZE_MINIMIZED : window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(handle, WM_SIZE, kind,
                MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    // The WM_SIZE handler may destroy, move or resize the window, so both the data and the client
    // rectangle are fetched again before WM_MOVE.
    window = FindWindowData(handle);
    if (window == nullptr) return;
    const RECT clientNow = ClientRectInWindow(window);
    SendMessage(handle, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(window->rect.left + clientNow.left),
                           static_cast<WORD>(window->rect.top + clientNow.top)));
}

// Clears what the manager still holds under this handle. Timers and posted messages must go as
// well, or they would remain queued for a window that no longer exists. FreeTree calls this after
// WM_NCDESTROY, so timers or messages added by that last handler are dropped too.
void ForgetWindowState(WindowData* window) {
    WindowManager& manager = Manager();
    HWND handle = window->handle;
    if (manager.focus == handle) manager.focus = nullptr;
    if (manager.active == handle) manager.active = nullptr;
    if (manager.capture == handle) manager.capture = nullptr;
    if (manager.lastDownWindow == handle) manager.lastDownWindow = nullptr;
    manager.timers.erase(std::remove_if(manager.timers.begin(), manager.timers.end(),
                                        [handle](const TimerEntry& t) { return t.window == handle; }),
                         manager.timers.end());
    manager.posted.erase(std::remove_if(manager.posted.begin(), manager.posted.end(),
                                        [handle](const MSG& m) { return m.hwnd == handle; }),
                         manager.posted.end());
}

// Sends WM_DESTROY from the parent down while the whole tree is still linked; FreeTree then
// releases it from the bottom up.
void SendDestroyTree(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return;
    // Handles are gathered after the parent has handled WM_DESTROY, since that handler may have
    // created or destroyed children. They are kept instead of pointers so that a child destroyed
    // by a sibling's handler can be noticed and passed over.
    std::vector<HWND> children;
    for (WindowData* child : window->children) children.push_back(child->handle);
    for (HWND child : children) {
        if (FindWindowData(child) != nullptr) SendDestroyTree(child);
    }
}

void FreeTree(WindowData* window) {
    // A copy is needed because freeing a child erases it from window->children, which would upset
    // a loop over the original list.
    std::vector<WindowData*> children = window->children;
    for (WindowData* child : children) FreeTree(child);
    HWND handle = window->handle;
    // WM_NCDESTROY goes out while the window is still registered, so its procedure can still use
    // the handle. The state is forgotten and the entry removed only afterwards.
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    ForgetWindowState(window);
    const NonClientHooks& hooks = GetNonClientHooks();
    if (hooks.windowDestroyed != nullptr) hooks.windowDestroyed(handle, window->menu);
    window->destroyed = true;
    // Balances the increment in AllocateWindow, so the class count follows the windows that still
    // exist.
    window->windowClass->windowCount--;
    RemoveFromParent(window);
    WindowManager& manager = Manager();
    auto found = manager.windows.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != manager.windows.end()) {
        // Ownership moves to the graveyard, so erasing the map entry does not delete the data
        // here. Callers further up the stack may still hold a pointer to it.
        manager.graveyard.push_back(std::move(found->second));
        manager.windows.erase(found);
    }
}

}  // namespace

namespace {

// The arguments of one creation, passed on to AllocateWindow and SendCreation. For a child, rect
// is relative to the parent and menu holds the child's id. For other windows, parent is the one
// from which the owner is found. The strings are borrowed from the caller of CreateWindowEx and
// are not copied here.
struct Creation {
    DWORD exStyle;
    const char* className;
    const char* windowName;
    DWORD style;
    RECT rect;
    WindowData* parent;
    HMENU menu;
    HINSTANCE instance;
};

WindowData* AllocateWindow(const Creation& c, std::shared_ptr<WindowClassData> windowClass) {
    WindowManager& manager = Manager();
    WindowData* window = NewWindowData();
    window->windowClass = windowClass;
    windowClass->windowCount++;
    window->procedure = windowClass->info.lpfnWndProc;
    // WS_VISIBLE is held back until ShowAtCreation. If it were set now, ShowState would find the
    // window already visible and return without sending WM_SHOWWINDOW or invalidating anything.
    window->style = c.style & ~WS_VISIBLE;
    window->exStyle = c.exStyle;
    window->instance = c.instance;
    window->text = c.windowName != nullptr ? c.windowName : "";
    window->extra.assign(static_cast<std::size_t>(windowClass->info.cbWndExtra) + sizeof(void*), 0);
    window->rect = c.rect;
    // Gives RestoreWindow a rectangle to return to even when the window is first shown maximized
    // or minimized.
    window->normalRect = c.rect;
    // A new child goes to the back of the list, below its siblings, and c.parent must not be null.
    // A top-level window goes to the front through PlaceAtTop.
    if ((c.style & WS_CHILD) != 0) {
        window->parent = c.parent;
        window->id = reinterpret_cast<std::intptr_t>(c.menu);
        c.parent->children.push_back(window);
    } else {
        window->parent = manager.desktopWindow;
        // An owner is always a top-level window: if the caller names a child control, the window
        // above it becomes the owner. This must be set before PlaceAtTop, which reads the owners
        // of the windows in the list.
        window->owner = c.parent != nullptr ? TopLevelOf(c.parent) : nullptr;
        window->menu = c.menu;
        PlaceAtTop(window);
    }
    return window;
}

// What the window writes into limits is not read back. MaximizeWindow asks again when the values
// are needed.
void SendCreationLimits(HWND handle) {
    const WindowManager& manager = Manager();
    MINMAXINFO limits{};
    limits.ptMaxSize = POINT{manager.desktop.width, manager.desktop.height};
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = POINT{manager.desktop.width + 2 * GetSystemMetrics(SM_CXFRAME),
                                  manager.desktop.height + 2 * GetSystemMetrics(SM_CYFRAME)};
    SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
}

// WM_NCCREATE and WM_CREATE; false (with the window gone) when refused.
bool SendCreation(HWND handle, const Creation& c, void* param) {
    const RECT& r = c.rect;
    // CREATESTRUCT lists height before width and y before x, hence the order of these values.
    CREATESTRUCT create{param, c.instance, c.menu, HandleOf(c.parent), r.bottom - r.top, r.right - r.left,
                        r.top, r.left, static_cast<LONG>(c.style), c.windowName, c.className, c.exStyle};
    // The two refusals differ: WM_NCCREATE refuses with 0, WM_CREATE with -1. Either handler may
    // also destroy the window itself, so its existence is checked after each, and the short
    // circuit keeps WM_CREATE from going to a window already refused or gone.
    const bool made = SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) != 0 &&
                      FindWindowData(handle) != nullptr &&
                      SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) != -1 &&
                      FindWindowData(handle) != nullptr;
    if (!made && FindWindowData(handle) != nullptr) DestroyWindow(handle);
    return made;
}

void ShowAtCreation(HWND handle, DWORD style) {
    // Maximized wins when both size styles are given. These two cases do not need WS_VISIBLE,
    // because ShowWindow makes the window visible after changing its size state.
    if ((style & WS_MAXIMIZE) != 0) {
        ShowWindow(handle, SW_SHOWMAXIMIZED);
    } else if ((style & WS_MINIMIZE) != 0) {
        ShowWindow(handle, SW_SHOWMINNOACTIVE);
    } else if ((style & WS_VISIBLE) != 0) {
        ShowWindow(handle, SW_SHOW);
    }
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    if (!Manager().started) return nullptr;
    auto windowClass = LookUpClass(className);
    if (windowClass == nullptr) return nullptr;
    WindowData* parentData = parent != nullptr ? FindWindowData(parent) : nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // A child can't exist without a live parent, and AllocateWindow relies on this check. For a
    // top-level window, a parent handle that is not found merely leaves it without an owner.
    if (child && parentData == nullptr) return nullptr;
    if (child && x == CW_USEDEFAULT) x = y = 0;
    if (child && width == CW_USEDEFAULT) width = height = 0;
    const RECT rect = child ? RECT{x, y, x + width, y + height} : DefaultTopLevelRect(x, y, width, height);
    const Creation creation{exStyle, className, windowName, style, rect, parentData, menu, instance};
    HWND handle = AllocateWindow(creation, windowClass)->handle;
    // WS_CAPTION is made of two bits, so it is compared as a whole; a plain border alone shares
    // one of them and must not count.
    if ((style & WS_CAPTION) == WS_CAPTION && !child) SendCreationLimits(handle);
    if (!SendCreation(handle, creation, param)) return nullptr;
    SendSizeAndMove(FindWindowData(handle));
    // From here on each message may run a handler that destroys the window, so the handle is
    // looked up again after each step, and null is returned once it is gone.
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return nullptr;
    if (child && (exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(window->id)),
                    reinterpret_cast<LPARAM>(handle));
        if (FindWindowData(handle) == nullptr) return nullptr;
    }
    ShowAtCreation(handle, style);
    return FindWindowData(handle) != nullptr ? handle : nullptr;
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND handle) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || window == Manager().desktopWindow || window->destroying) return FALSE;
    // Marks the window before any handler runs. A nested DestroyWindow on the same handle, for
    // example from its WM_DESTROY handler, then returns FALSE instead of freeing the tree twice.
    window->destroying = true;
    // Owned windows go first, as they would be useless without the owner.
    if (IsTopLevel(window)) {
        // Handles are copied first because destroying an owned window changes the desktop's child
        // list. Windows owned by those go in the nested calls.
        std::vector<HWND> owned;
        for (WindowData* other : Manager().desktopWindow->children) {
            if (other->owner == window) owned.push_back(other->handle);
        }
        for (HWND other : owned) DestroyWindow(other);
    }
    window = FindWindowData(handle);
    if (window == nullptr) return TRUE;
    // Visibility and screen area are taken now, since neither can be worked out once the tree is
    // freed. They are used at the end to repaint what was underneath.
    const bool wasVisible = IsVisibleChain(window);
    const RECT screenRect = WindowRectOnScreen(window);
    if ((window->style & WS_CHILD) != 0 && (window->exStyle & WS_EX_NOPARENTNOTIFY) == 0 && window->parent != nullptr) {
        SendMessage(window->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(window->id)),
                    reinterpret_cast<LPARAM>(handle));
    }
    window = FindWindowData(handle);
    if (window == nullptr) return TRUE;
    if (wasVisible) {
        window->style &= ~WS_VISIBLE;
        if (IsTopLevel(window) && Manager().active == handle) ChooseNewActiveWindow(handle);
    }
    WindowManager& manager = Manager();
    // Focus and capture are moved away while the tree is still linked, because IsChild has to find
    // descendants. Focus goes to a visible parent, or to no window.
    if (manager.focus != nullptr && (manager.focus == handle || IsChild(handle, manager.focus))) {
        HWND parent = GetParent(handle);
        SetFocus(parent != nullptr && IsWindowVisible(parent) ? parent : nullptr);
    }
    if (manager.capture != nullptr && (manager.capture == handle || IsChild(handle, manager.capture))) {
        ReleaseCapture();
    }
    SendDestroyTree(handle);
    window = FindWindowData(handle);
    if (window != nullptr) FreeTree(window);
    if (wasVisible) InvalidateScreenArea(screenRect);
    UpdateDisplayTitle();
    return TRUE;
}

void DestroyAllWindows() {
    WindowData* desktop = Manager().desktopWindow;
    if (desktop == nullptr) return;
    // The list is read afresh each time round, since one call can also remove owned windows. A
    // refusal ends the loop, which would otherwise try the same last window forever.
    while (!desktop->children.empty()) {
        HWND last = desktop->children.back()->handle;
        if (DestroyWindow(last) == FALSE) break;
    }
}

BOOL BringWindowToTop(HWND handle) {
    if (IsInstanceProxy(handle)) return RaiseInstanceProxy(handle) != 0 ? TRUE : FALSE;
    WindowData* window = FindWindowData(handle);
    // PlaceAtTop follows the parent pointer, so a window without a parent is turned away here.
    if (window == nullptr || window->parent == nullptr) return FALSE;
    PlaceAtTop(window);
    if (IsVisibleChain(window)) InvalidateWindowTree(window, true);
    return TRUE;
}

// The common path for a change of position or size: stores the rectangle, invalidates, then tells
// the window. The rectangle is relative to the parent. Handlers run inside, so callers must look
// the window up again afterwards.
void SetWindowRectInternal(WindowData* window, RECT rect, UINT flags) {
    HWND handle = window->handle;
    const bool visible = IsVisibleChain(window);
    // Taken before the new rectangle is stored, as the area left behind could not be found later.
    const RECT oldScreen = WindowRectOnScreen(window);
    const RECT oldRect = window->rect;
    window->rect = rect;
    const bool moved = oldRect.left != rect.left || oldRect.top != rect.top;
    const bool sized = (oldRect.right - oldRect.left) != (rect.right - rect.left) ||
                       (oldRect.bottom - oldRect.top) != (rect.bottom - rect.top);
    if (!moved && !sized && (flags & SWP_FRAMECHANGED) == 0) return;
    if (visible && (flags & SWP_NOREDRAW) == 0) {
        InvalidateScreenArea(oldScreen);
        InvalidateWindowTree(window, true);
    }
    WINDOWPOS position{handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags};
    // The flags tell the handler what really changed. Going from (0, 0, 100, 100) to (10, 0, 110,
    // 100) moves without sizing, so SWP_NOSIZE is added. With SWP_FRAMECHANGED it is not added,
    // since the client area may differ at the same outer size.
    if (!moved) position.flags |= SWP_NOMOVE;
    if (!sized && (flags & SWP_FRAMECHANGED) == 0) position.flags |= SWP_NOSIZE;
    SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    if (sized) {
        // Refitting a maximized child comes back through SetWindowRectInternal, so the change
        // travels down the tree one level at a time and stops at children whose size stays the
        // same.
        if (WindowData* again = FindWindowData(handle); again != nullptr) RefitMaximizedChildren(again);
    }
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    if (IsInstanceProxy(handle)) return RaiseInstanceProxy(handle) != 0 ? TRUE : FALSE;
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || window == Manager().desktopWindow) return FALSE;
    if ((flags & SWP_NOZORDER) == 0) {
        if (insertAfter == HWND_BOTTOM) {
            PlaceAtBottom(window);
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            // The style bit has to change before PlaceAtTop, which reads it to decide whether the
            // window goes before or after the topmost ones. HWND_TOP leaves the bit as it is.
            if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
            PlaceAtTop(window);
        } else if (WindowData* after = FindWindowData(insertAfter); after != nullptr && after->parent == window->parent) {
            auto& siblings = window->parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, window);
        }
        if (IsVisibleChain(window)) InvalidateWindowTree(window, true);
    }
    RECT rect = window->rect;
    // The move keeps the size, and the new size is then measured from the moved corner. From (10,
    // 20, 110, 70), a move to (30, 40) gives (30, 40, 130, 90); width 50 and height -5 then give
    // (30, 40, 80, 40), as negative sizes count as 0.
    if ((flags & SWP_NOMOVE) == 0) rect = OffsetRectBy(rect, x - rect.left, y - rect.top);
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) || (flags & SWP_FRAMECHANGED) != 0) {
        SetWindowRectInternal(window, rect, flags);
    }
    window = FindWindowData(handle);
    if (window == nullptr) return TRUE;
    if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(handle, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(handle, SW_HIDE);
    if ((flags & SWP_NOACTIVATE) == 0 && IsTopLevel(window) && IsVisibleChain(window) &&
        (flags & SWP_NOZORDER) == 0) {
        SetActiveWindow(handle);
    }
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    // A null insertAfter equals HWND_TOP, so SWP_NOZORDER is what keeps the window at its place in
    // the z-order. Without repaint, SWP_NOREDRAW suppresses the invalidation but not the messages.
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint != FALSE ? 0u : SWP_NOREDRAW));
}

namespace {

// Acts only on a change of the window's own WS_VISIBLE bit, whatever its parents' state, so
// repeated calls send nothing. WM_SHOWWINDOW comes before the bit changes and WM_WINDOWPOSCHANGED
// after it.
void ShowState(WindowData* window, bool show) {
    HWND handle = window->handle;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (wasVisible == show) return;
    SendMessage(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    window = FindWindowData(handle);
    if (window == nullptr) return;
    const RECT screenRect = WindowRectOnScreen(window);
    if (show) {
        window->style |= WS_VISIBLE;
        InvalidateWindowTree(window, true);
    } else {
        window->style &= ~WS_VISIBLE;
        InvalidateScreenArea(screenRect);
    }
    WINDOWPOS position{handle, nullptr, window->rect.left, window->rect.top, window->rect.right - window->rect.left,
                       window->rect.bottom - window->rect.top,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW)};
    SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

void HideWindow(HWND handle) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return;
    ShowState(window, false);
    window = FindWindowData(handle);
    if (window == nullptr) return;
    WindowManager& manager = Manager();
    if (manager.capture != nullptr && (manager.capture == handle || IsChild(handle, manager.capture))) {
        ReleaseCapture();
    }
    // An active top-level window hands over activation. In other cases, focus inside the hidden
    // window goes to the parent for a child, or to no window.
    if (IsTopLevel(window) && manager.active == handle) {
        ChooseNewActiveWindow(handle);
    } else if (manager.focus != nullptr && (manager.focus == handle || IsChild(handle, manager.focus))) {
        HWND parent = GetParent(handle);
        SetFocus(parent != nullptr && (window->style & WS_CHILD) != 0 ? parent : nullptr);
    }
}

}  // namespace

BOOL ShowWindow(HWND handle, int command) {
    if (IsInstanceProxy(handle)) return RaiseInstanceProxy(handle) != 0 ? TRUE : FALSE;
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || window == Manager().desktopWindow) return FALSE;
    // The result tells whether the window was visible before the call, not whether the command
    // worked.
    const BOOL wasVisible = (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    const bool topLevel = IsTopLevel(window);
    switch (command) {
    case SW_HIDE:
        HideWindow(handle);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        MinimizeWindow(window);
        // Minimizing sends messages, so the window is looked up again. It is then made visible,
        // since its iconic caption has to be seen even if the window was hidden before.
        if ((window = FindWindowData(handle)) != nullptr) ShowState(window, true);
        if (command == SW_MINIMIZE && topLevel && Manager().active == handle) ChooseNewActiveWindow(handle);
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        MaximizeWindow(window);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // normalRect is not updated by ordinary moves, so restoring a window that is already at
        // normal size could throw it back to an older place.
        if (window->minimized || window->maximized) RestoreWindow(window);
        break;
    // Commands such as SW_SHOW and SW_SHOWNA leave the size state alone and go straight to
    // showing.
    default:
        break;
    }
    window = FindWindowData(handle);
    if (window == nullptr) return wasVisible;
    ShowState(window, true);
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_MAXIMIZE;
    if ((window = FindWindowData(handle)) != nullptr && topLevel && activate) {
        BringWindowToTop(handle);
        SetActiveWindow(handle);
    }
    UpdateDisplayTitle();
    return wasVisible;
}

void MinimizeWindow(WindowData* window) {
    if (window->minimized) return;
    // A maximized window already has its normal rectangle saved; storing the current one would
    // lose it. The state and style change before the new rectangle is applied, so handlers see the
    // window as minimized.
    if (!window->maximized) window->normalRect = window->rect;
    window->minimized = true;
    window->maximized = false;
    window->style |= WS_MINIMIZE;
    window->style &= ~WS_MAXIMIZE;
    // An iconic window is a bare caption along the bottom of its parent,
    // in the first place no other iconic sibling takes.
    const RECT parent = ClientRectInWindow(window->parent);
    const int height = GetSystemMetrics(SM_CYCAPTION) + 2 * FrameThickness(window->style, window->exStyle);
    const int bottom = parent.bottom - parent.top;
    int left = 0;
    // Passes repeat until none moves left, because siblings are in z-order, not by position. With
    // iconic siblings at 160 and then 0 in the list, the first pass goes from 0 to 160, the second
    // to 320, and the third finds it free. The window then spans 320 to 480.
    for (bool moved = true; moved;) {
        moved = false;
        for (const WindowData* sibling : window->parent->children) {
            if (sibling != window && sibling->minimized && sibling->rect.left == left) {
                left += MinimizedWidth;
                moved = true;
            }
        }
    }
    SetWindowRectInternal(window, RECT{left, bottom - height, left + MinimizedWidth, bottom}, SWP_NOZORDER);
}

void MaximizeWindow(WindowData* window) {
    HWND handle = window->handle;
    if (!window->maximized && !window->minimized) window->normalRect = window->rect;
    const RECT parent = ClientRectInWindow(window->parent);
    const int frame = FrameThickness(window->style, window->exStyle);
    MINMAXINFO limits{};
    // The defaults push the frame outside the parent so that the client area fills it: a parent of
    // 800 by 600 and a frame of 4 give 808 by 608 at (-4, -4), ending at (804, 604).
    limits.ptMaxSize = POINT{parent.right - parent.left + 2 * frame, parent.bottom - parent.top + 2 * frame};
    limits.ptMaxPosition = POINT{-frame, -frame};
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = limits.ptMaxSize;
    // The handler may overwrite limits in place. Only ptMaxSize and ptMaxPosition are used
    // afterwards; the track sizes are there for the handler to read.
    SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    window = FindWindowData(handle);
    if (window == nullptr) return;
    window->maximized = true;
    window->minimized = false;
    window->style |= WS_MAXIMIZE;
    window->style &= ~WS_MINIMIZE;
    const RECT rect{limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxPosition.x + limits.ptMaxSize.x,
                    limits.ptMaxPosition.y + limits.ptMaxSize.y};
    // SWP_FRAMECHANGED makes sure the window is told even when the maximized rectangle equals the
    // old one.
    SetWindowRectInternal(window, rect, SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Relies on normalRect having been saved by MinimizeWindow or MaximizeWindow, or set at creation.
// The flags are cleared first so that handlers of the change see a normal window.
void RestoreWindow(WindowData* window) {
    window->minimized = false;
    window->maximized = false;
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    SetWindowRectInternal(window, window->normalRect, SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Keeps maximized windows filling their parent when it changes size.
void RefitMaximizedChildren(WindowData* parent) {
    // Handles are collected first, since maximizing runs handlers that may destroy siblings or
    // reorder the list. MaximizeWindow leaves normalRect alone for these children because they are
    // already maximized.
    std::vector<HWND> handles;
    for (WindowData* child : parent->children) {
        if (child->maximized) handles.push_back(child->handle);
    }
    for (HWND handle : handles) {
        if (WindowData* child = FindWindowData(handle); child != nullptr) MaximizeWindow(child);
    }
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return FALSE;
    const BOOL wasDisabled = (window->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    // Returns early when nothing would change: enabling an enabled window compares true with true,
    // disabling a disabled one false with false. The result is the earlier disabled state, not
    // success.
    if ((enable != FALSE) == (wasDisabled == FALSE)) return wasDisabled;
    WindowManager& manager = Manager();
    if (enable == FALSE) {
        window->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard or the mouse, and that includes its
        // descendants, though their own WS_DISABLED bits stay unchanged.
        if (manager.focus != nullptr && (manager.focus == handle || IsChild(handle, manager.focus))) {
            SetFocus(nullptr);
        }
        if (manager.capture != nullptr && (manager.capture == handle || IsChild(handle, manager.capture))) {
            ReleaseCapture();
        }
    } else {
        window->style &= ~WS_DISABLED;
    }
    // A top-level window shows in its caption boxes and menu bar whether
    // they can be used.
    if (IsTopLevel(window)) RedrawNonClient(handle);
    if (FindWindowData(handle) != nullptr) SendMessage(handle, WM_ENABLE, enable != FALSE ? TRUE : FALSE, 0);
    return wasDisabled;
}

HWND SetParent(HWND handle, HWND newParent) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return nullptr;
    // A null newParent means the desktop; a handle that is not found fails before anything is
    // changed.
    WindowData* parent = newParent != nullptr ? FindWindowData(newParent) : Manager().desktopWindow;
    if (parent == nullptr) return nullptr;
    HWND previous = HandleOf(window->parent);
    const bool visible = IsVisibleChain(window);
    // The old screen area depends on the old parent, so it is taken before relinking. The stored
    // rectangle is kept and from then on counts from the new parent.
    const RECT oldScreen = WindowRectOnScreen(window);
    RemoveFromParent(window);
    window->parent = parent;
    // The front of the list puts the window above its new siblings. Its styles and owner are left
    // as they were.
    parent->children.insert(parent->children.begin(), window);
    if (visible) InvalidateScreenArea(oldScreen);
    if (IsVisibleChain(window)) InvalidateWindowTree(window, true);
    return previous;
}
