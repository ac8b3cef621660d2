// The active window, the keyboard focus and the mouse capture, and the
// messages that tell windows when they gain or lose them.
#include "platform/detail/nonclient.h"
#include "platform/detail/services.h"
#include "platform/window/internal.h"

// Keeps the active, focus and capture handles in the shared window manager and sends the messages
// that go with a change. SetActiveWindow reduces its handle to a top-level window; SetFocus and
// ChooseNewActiveWindow also change activation through ActivateWindow, which holds the message
// sequence. Message handlers may call back into these functions, so a new handle is stored before
// the messages go out and is compared again before later steps. Handles are looked up again rather
// than kept as pointers, because a handler can destroy a window.
HWND SetActiveWindow(HWND handle) {
    if (IsInstanceProxy(handle)) {
        (void)RaiseInstanceProxy(handle);
        return Manager().active;
    }
    HWND previous = Manager().active;
    if (handle == nullptr) {
        ActivateWindow(nullptr, WA_INACTIVE);
        return previous;
    }
    WindowData* window = FindWindowData(handle);
    if (window != nullptr) window = TopLevelOf(window);
    if (window == nullptr) return previous;
    ActivateWindow(window->handle, WA_ACTIVE);
    return previous;
}

// Does nothing when the handle is already active, unknown or not visible, and reports none of
// this, so a caller that must know the outcome has to read the active handle afterwards.
void ActivateWindow(HWND handle, WORD how) {
    WindowManager& manager = Manager();
    HWND previous = manager.active;
    if (previous == handle) return;
    if (handle != nullptr) {
        WindowData* window = FindWindowData(handle);
        if (window == nullptr || !IsVisibleChain(window)) return;
    }
    // Stored before any message goes out: handlers then see the new active window, and the
    // comparisons below can detect a nested activation.
    manager.active = handle;
    if (FindWindowData(previous) != nullptr) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(previous) ? 1 : 0),
                    reinterpret_cast<LPARAM>(handle));
    }
    if (manager.active != handle) return;  // a handler activated something else
    if (handle == nullptr) {
        // A null handle skips the activation part of SetFocus, so this cannot lead back into
        // ActivateWindow.
        SetFocus(nullptr);
        UpdateDisplayTitle();
        return;
    }
    // A focus already inside the new window, at any depth, stays where it is. This lets SetFocus
    // activate first and move the focus afterwards.
    if (manager.focus != nullptr && !IsChild(handle, manager.focus) && manager.focus != handle) {
        // The focus leaves with the window that loses activation.
        HWND old = manager.focus;
        manager.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    BringWindowToTop(handle);
    // Sent only when no window was active before; a switch between two windows does not send it.
    if (previous == nullptr) SendMessage(handle, WM_ACTIVATEAPP, TRUE, 0);
    if (manager.active != handle) return;
    SendMessage(handle, WM_NCACTIVATE, TRUE, 0);
    SendMessage(handle, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(handle) ? 1 : 0), reinterpret_cast<LPARAM>(previous));
    UpdateDisplayTitle();
}

// After the active window hides, is destroyed or minimized: its owner when
// that can take input, else the topmost visible, enabled top-level window
// (a modal window above a disabled frame), else the owner anyway.
void ChooseNewActiveWindow(HWND leaving) {
    WindowManager& manager = Manager();
    WindowData* window = FindWindowData(leaving);
    // Shared test for candidates; it accepts null so the owner can be passed unchecked. The
    // disabled state is left out because the last fallback accepts a disabled owner.
    auto usable = [leaving](const WindowData* other) {
        return other != nullptr && other->handle != leaving && IsVisibleChain(other) && !other->destroying &&
               !other->minimized && (other->exStyle & WS_EX_TOPMOST) == 0;
    };
    WindowData* owner = window != nullptr ? window->owner : nullptr;
    WindowData* next = nullptr;
    if (usable(owner) && (owner->style & WS_DISABLED) == 0) next = owner;
    if (next == nullptr) {
        // The front of the list is the top of the stacking order, so the first match is the
        // topmost one.
        for (WindowData* other : manager.desktopWindow->children) {
            if (usable(other) && (other->style & WS_DISABLED) == 0) {
                next = other;
                break;
            }
        }
    }
    if (next == nullptr && usable(owner)) next = owner;
    // Must happen here as well as in ActivateWindow, which returns early when the chosen window is
    // already active and would leave the focus in the departing one.
    if (manager.focus != nullptr && (manager.focus == leaving || IsChild(leaving, manager.focus))) {
        HWND old = manager.focus;
        manager.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    ActivateWindow(next != nullptr ? next->handle : nullptr, WA_ACTIVE);
}

HWND GetActiveWindow() { return Manager().active; }

// TRUE means the handle is known, not that it became active: ActivateWindow still refuses a hidden
// window.
BOOL SetForegroundWindow(HWND handle) {
    if (IsInstanceProxy(handle)) return RaiseInstanceProxy(handle) != 0 ? TRUE : FALSE;
    if (FindWindowData(handle) == nullptr) return FALSE;
    SetActiveWindow(handle);
    return TRUE;
}

HWND GetForegroundWindow() { return Manager().active; }

// Returns the window that had the focus before, or null for an unknown handle. Activation comes
// first, and its handlers may destroy the target, hence the second lookup.
HWND SetFocus(HWND handle) {
    WindowManager& manager = Manager();
    HWND previous = manager.focus;
    if (handle != nullptr) {
        WindowData* window = FindWindowData(handle);
        if (window == nullptr) return nullptr;
        WindowData* top = TopLevelOf(window);
        if (top != nullptr && manager.active != top->handle) {
            ActivateWindow(top->handle, WA_ACTIVE);
            if (FindWindowData(handle) == nullptr) return previous;
        }
    }
    // Read again because activation may have taken the focus away from the earlier holder.
    previous = manager.focus;
    if (previous == handle) return previous;
    manager.focus = handle;
    if (previous != nullptr && FindWindowData(previous) != nullptr) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    // The handler of WM_KILLFOCUS may have moved the focus or destroyed the target; then no
    // WM_SETFOCUS is sent for it.
    if (manager.focus == handle && handle != nullptr && FindWindowData(handle) != nullptr) {
        SendMessage(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() { return Manager().focus; }

// A null or unknown handle leaves the capture unchanged; only ReleaseCapture clears it. Setting
// the same window again sends no message.
HWND SetCapture(HWND handle) {
    WindowManager& manager = Manager();
    HWND previous = manager.capture;
    if (FindWindowData(handle) == nullptr) return previous;
    manager.capture = handle;
    if (previous != nullptr && previous != handle && FindWindowData(previous) != nullptr) {
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
    return previous;
}

BOOL ReleaseCapture() {
    WindowManager& manager = Manager();
    HWND previous = manager.capture;
    // Cleared before the message, so a handler that calls GetCapture sees null, unless it captures
    // again itself.
    manager.capture = nullptr;
    if (previous != nullptr && FindWindowData(previous) != nullptr) {
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return Manager().capture; }
