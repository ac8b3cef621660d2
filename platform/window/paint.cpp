// Invalid areas, visible areas, window device contexts and painting, and
// getting what was drawn onto the display.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/window/internal.h"

namespace {

// Records which parts of each window need painting, works out which pixels a window may draw on,
// and hands finished drawing to the display. Invalidation sets the update region, erase flag and
// frameDirty of windows; BeginPaint and PaintWindowNow clear them. Contexts draw on the shared
// manager.desktop surface, and each has a record in g_contexts with its screen bounds. Releasing a
// context merges those bounds into manager.dirtyRect, which PresentDirty passes to the backend.
// Update regions are in client coordinates, whereas clip regions and dirty areas are in screen
// coordinates.
struct PaintRecord {
    HDC dc;
    HWND window;
    RECT screenBounds;
};
std::vector<PaintRecord> g_contexts;  // contexts of GetDC, GetWindowDC and BeginPaint

RECT DesktopRect() {
    const WindowManager& manager = Manager();
    return RECT{0, 0, manager.desktop.width, manager.desktop.height};
}

// Top-level windows clip their siblings whatever their style says; child windows do so only with
// WS_CLIPSIBLINGS.
bool ClipsSiblings(const WindowData* window) {
    return IsTopLevel(window) || (window->style & WS_CLIPSIBLINGS) != 0;
}

// Direct children are enough, since VisibleRegion confines deeper descendants to the client areas
// of their ancestors.
void ClearTreeSubtract(std::vector<RECT>& region, const WindowData* window) {
    for (const WindowData* child : window->children) {
        if ((child->style & WS_VISIBLE) != 0 && !child->destroyed) SubtractRect(region, WindowRectOnScreen(child));
    }
}

// A failed creation leaves no record, so a context is listed in g_contexts only if it exists.
HDC MakeContext(WindowData* window, bool clientOnly) {
    WindowManager& manager = Manager();
    const POINT origin = clientOnly ? ClientOriginOnScreen(window) : WindowOriginOnScreen(window);
    const ClipRegion clip = VisibleRegion(window, clientOnly);
    HDC dc = CreateSurfaceDC(&manager.desktop, origin, clip, window->handle);
    if (dc != nullptr) g_contexts.push_back(PaintRecord{dc, window->handle, RegionBounds(clip.rects)});
    return dc;
}

// The bounds are marked dirty whether or not anything was drawn, as the record knows only where
// drawing was possible. A context without a record is left alone and gives false.
bool ReleaseContext(HDC dc) {
    for (auto it = g_contexts.begin(); it != g_contexts.end(); ++it) {
        if (it->dc != dc) continue;
        // The record must be read before the erase, which invalidates the iterator.
        MarkDirty(it->screenBounds);
        g_contexts.erase(it);
        DestroySurfaceDC(dc);
        return true;
    }
    return false;
}

bool NeedsPaint(const WindowData* window) {
    return !window->redrawOff && (!window->update.empty() || window->frameDirty);
}

// Depth-first search, parent before children, so that children draw over their parent. A hidden or
// destroyed window rules out its whole subtree, while one with redrawOff is passed over itself but
// its children are still searched.
WindowData* FirstToPaint(WindowData* window) {
    if ((window->style & WS_VISIBLE) == 0 || window->destroyed) return nullptr;
    if (NeedsPaint(window)) return window;
    // Top of the z-order first: siblings without WS_CLIPSIBLINGS are not
    // clipped by each other, so the one lower down (created later) paints
    // last and stays visible where they overlap.
    for (WindowData* child : window->children) {
        if (WindowData* found = FirstToPaint(child); found != nullptr) return found;
    }
    return nullptr;
}

// rect is in client coordinates and is cut to the client area first. A call without erase does not
// cancel an erase that is already pending.
void InvalidateClient(WindowData* window, RECT rect, bool erase) {
    const RECT client = ClientRectInWindow(window);
    const RECT full{0, 0, client.right - client.left, client.bottom - client.top};
    rect = IntersectRects(rect, full);
    if (RectEmpty(rect)) return;
    AddToRegion(window->update, rect);
    window->erase = window->erase || erase;
    // Without WS_CLIPCHILDREN the parent paints over its children, so they
    // must paint again afterwards.
    if ((window->style & WS_CLIPCHILDREN) != 0) return;
    for (WindowData* child : window->children) {
        if ((child->style & WS_VISIBLE) == 0 || child->destroyed) continue;
        const RECT overlap = IntersectRects(rect, child->rect);
        if (RectEmpty(overlap)) continue;
        child->frameDirty = true;
        const RECT childClient = ClientRectInWindow(child);
        // Moves the overlap from the parent's client coordinates to the child's. With the child at
        // left 10 and its client area starting 4 pixels further in, an overlap at left 20 becomes
        // 20 - 14 = 6. Parts over the child's frame fall outside its client area and are cut off
        // by the recursive call.
        InvalidateClient(child,
                         OffsetRectBy(overlap, -(child->rect.left + childClient.left), -(child->rect.top + childClient.top)),
                         true);
    }
}

void InvalidateScreenTree(WindowData* window, const RECT& screenRect) {
    if ((window->style & WS_VISIBLE) == 0 || window->destroyed) return;
    const RECT windowRect = WindowRectOnScreen(window);
    const RECT overlap = IntersectRects(windowRect, screenRect);
    if (RectEmpty(overlap)) return;
    const RECT client = ClientRectOnScreen(window);
    const RECT clientOverlap = IntersectRects(client, screenRect);
    // If the two overlaps differ, part of the area lies on the frame. An empty intersection is all
    // zeros, so the comparison also holds when only the frame is touched. The desktop window
    // enters this branch just to have frameDirty set to false.
    if (std::memcmp(&clientOverlap, &overlap, sizeof(RECT)) != 0 || window == Manager().desktopWindow) {
        window->frameDirty = window != Manager().desktopWindow;
    }
    if (!RectEmpty(clientOverlap)) {
        AddToRegion(window->update, OffsetRectBy(clientOverlap, -client.left, -client.top));
        window->erase = true;
    }
    for (WindowData* child : window->children) InvalidateScreenTree(child, screenRect);
}

}  // namespace

// Starts from the window's rectangle within the desktop, cuts it to the client area of each
// ancestor, then removes what covers it. The region is empty if IsVisibleChain fails.
ClipRegion VisibleRegion(const WindowData* window, bool clientOnly) {
    ClipRegion clip;
    const WindowManager& manager = Manager();
    if (!IsVisibleChain(window)) return clip;
    RECT base = clientOnly ? ClientRectOnScreen(window) : WindowRectOnScreen(window);
    base = IntersectRects(base, DesktopRect());
    clip.rects.push_back(base);
    for (const WindowData* up = window->parent; up != nullptr && up != manager.desktopWindow; up = up->parent) {
        IntersectRegion(clip.rects, ClientRectOnScreen(up));
    }
    // The walk includes the ancestors, because a window covering the parent covers this one too.
    // Children are listed from the top of the z-order down, so only siblings before node lie above
    // it.
    for (const WindowData* node = window; node != nullptr && node->parent != nullptr; node = node->parent) {
        if (!ClipsSiblings(node)) continue;
        for (const WindowData* sibling : node->parent->children) {
            if (sibling == node) break;
            if ((sibling->style & WS_VISIBLE) != 0 && !sibling->destroyed) {
                SubtractRect(clip.rects, WindowRectOnScreen(sibling));
            }
        }
    }
    if ((window->style & WS_CLIPCHILDREN) != 0 || window == manager.desktopWindow) ClearTreeSubtract(clip.rects, window);
    return clip;
}

// Replaces the update region instead of adding to it, as the full client area covers any earlier
// piece. Hidden windows are marked as well, but FirstToPaint skips them while they stay hidden.
// Children get their frame redrawn whatever frameToo says.
void InvalidateWindowTree(WindowData* window, bool frameToo) {
    const RECT client = ClientRectInWindow(window);
    window->update.assign(1, RECT{0, 0, client.right - client.left, client.bottom - client.top});
    if (RectEmpty(window->update.front())) window->update.clear();
    window->erase = true;
    if (frameToo) window->frameDirty = window != Manager().desktopWindow;
    for (WindowData* child : window->children) InvalidateWindowTree(child, true);
}

void InvalidateScreenArea(const RECT& screenRect) {
    WindowData* desktop = Manager().desktopWindow;
    if (desktop != nullptr) InvalidateScreenTree(desktop, screenRect);
}

// dirtyRect has a meaning only while dirty is set: the first area replaces it, later ones widen it
// to a common bounding box. {0,0,10,10} and {90,90,100,100} together give {0,0,100,100}.
void MarkDirty(const RECT& screenRect) {
    WindowManager& manager = Manager();
    const RECT clipped = IntersectRects(screenRect, DesktopRect());
    if (RectEmpty(clipped)) return;
    manager.dirtyRect = manager.dirty ? UnionRects(manager.dirtyRect, clipped) : clipped;
    manager.dirty = true;
}

void PresentDirty() {
    WindowManager& manager = Manager();
    // With no backend or a lost display the dirty area is kept, so a later call can still present
    // it.
    if (!manager.dirty || manager.backend == nullptr || manager.displayLost) return;
    manager.dirty = false;
    manager.backend->Present(manager.desktop, manager.dirtyRect);
}

WindowData* NextWindowToPaint() {
    WindowData* desktop = Manager().desktopWindow;
    return desktop != nullptr ? FirstToPaint(desktop) : nullptr;
}

// Handlers may destroy windows, so handles are kept across messages and looked up again before
// use. The children are visited even if the window itself needed no painting.
void PaintWindowNow(WindowData* window) {
    HWND handle = window->handle;
    if (NeedsPaint(window) && IsVisibleChain(window)) {
        SendMessage(handle, WM_PAINT, 0, 0);
        // Clears what the handler left behind; otherwise a window whose handler never calls
        // BeginPaint would be found by FirstToPaint again and again.
        if (WindowData* after = FindWindowData(handle); after != nullptr) {
            after->update.clear();
            after->erase = false;
            after->frameDirty = false;
        }
    }
    window = FindWindowData(handle);
    if (window == nullptr) return;
    std::vector<HWND> children;
    for (const WindowData* child : window->children) children.push_back(child->handle);
    for (HWND child : children) {
        if (WindowData* data = FindWindowData(child); data != nullptr) PaintWindowNow(data);
    }
}

// A null handle means the screen: rect is then in screen coordinates, and erase is ignored because
// InvalidateScreenTree requests erasing itself.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    WindowData* window = handle != nullptr ? FindWindowData(handle) : Manager().desktopWindow;
    if (window == nullptr) return FALSE;
    if (handle == nullptr) {
        InvalidateScreenArea(rect != nullptr ? *rect : DesktopRect());
        return TRUE;
    }
    const RECT client = ClientRectInWindow(window);
    InvalidateClient(window, rect != nullptr ? *rect : RECT{0, 0, client.right - client.left, client.bottom - client.top},
                     erase != FALSE);
    return TRUE;
}

// A partial validation keeps the pending erase for what is still invalid. frameDirty is not
// touched, so the window may still need painting afterwards.
BOOL ValidateRect(HWND handle, const RECT* rect) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return FALSE;
    if (rect == nullptr) {
        window->update.clear();
        window->erase = false;
    } else {
        SubtractRect(window->update, *rect);
        if (window->update.empty()) window->erase = false;
    }
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return FALSE;
    PaintWindowNow(window);
    return TRUE;
}

// The order matters: invalidating and validating come first, so that painting sees the final
// region. RDW_ALLCHILDREN widens the invalid area to the full client area, whatever rect says.
BOOL RedrawWindow(HWND handle, const RECT* rect, void*, UINT flags) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return FALSE;
    if ((flags & RDW_INVALIDATE) != 0) {
        InvalidateRect(handle, rect, (flags & RDW_ERASE) != 0 ? TRUE : FALSE);
        if ((flags & RDW_FRAME) != 0) window->frameDirty = true;
        if ((flags & RDW_ALLCHILDREN) != 0) InvalidateWindowTree(window, (flags & RDW_FRAME) != 0);
    }
    if ((flags & RDW_VALIDATE) != 0) ValidateRect(handle, rect);
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) PaintWindowNow(window);
    return TRUE;
}

// The bounds are taken before WM_ERASEBKGND goes out, so the result describes the region on entry.
// The erase flag is cleared before sending, so a nested BeginPaint does not repeat the message.
// Unlike BeginPaint, this leaves the region in place.
BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL erase) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr) return FALSE;
    const RECT bounds = RegionBounds(window->update);
    if (rect != nullptr) *rect = bounds;
    if (erase != FALSE && window->erase && !window->update.empty()) {
        const WindowDC dc(handle);
        window->erase = false;
        SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    }
    return RectEmpty(bounds) ? FALSE : TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    WindowData* window = FindWindowData(handle);
    if (window == nullptr || paint == nullptr) return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    // The flag is cleared first so that the handler cannot trigger the same message again. The 1
    // asks for the whole frame.
    if (window->frameDirty) {
        window->frameDirty = false;
        SendMessage(handle, WM_NCPAINT, 1, 0);
        window = FindWindowData(handle);
        if (window == nullptr) return nullptr;
    }
    // Taking the region out validates the window; later invalidations collect in a fresh one.
    std::vector<RECT> update;
    update.swap(window->update);
    const bool erase = window->erase;
    window->erase = false;
    const POINT origin = ClientOriginOnScreen(window);
    ClipRegion clip = VisibleRegion(window, true);
    std::vector<RECT> allowed;
    // Each invalid piece is moved to screen coordinates and cut by each visible piece. With the
    // origin at (100,50), {0,0,20,10} becomes {100,50,120,60}, and a visible piece {110,0,640,480}
    // leaves {110,50,120,60}.
    for (const RECT& r : update) {
        for (const RECT& visible : clip.rects) {
            const RECT part = IntersectRects(OffsetRectBy(r, origin.x, origin.y), visible);
            if (!RectEmpty(part)) allowed.push_back(part);
        }
    }
    clip.rects = allowed;
    WindowManager& manager = Manager();
    HDC dc = CreateSurfaceDC(&manager.desktop, origin, clip, handle);
    if (dc == nullptr) return nullptr;
    g_contexts.push_back(PaintRecord{dc, handle, RegionBounds(allowed)});
    paint->hdc = dc;
    paint->rcPaint = RegionBounds(update);
    // TRUE means the caller still has to erase the background. It stays so if the handler returns
    // 0, or if an erase was due but no part is visible and no message is sent.
    paint->fErase = TRUE;
    if (erase && !allowed.empty()) {
        paint->fErase = SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0 ? FALSE : TRUE;
    } else if (!erase) {
        paint->fErase = FALSE;
    }
    return dc;
}

// Only marks the area dirty; unlike ReleaseDC it does not present, so the drawing waits for the
// next PresentDirty.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) return FALSE;
    return ReleaseContext(paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND handle) {
    WindowManager& manager = Manager();
    if (!manager.started) return nullptr;
    if (handle == nullptr) {
        ClipRegion clip;
        clip.rects.push_back(DesktopRect());
        HDC dc = CreateSurfaceDC(&manager.desktop, POINT{0, 0}, clip, nullptr);
        if (dc != nullptr) g_contexts.push_back(PaintRecord{dc, nullptr, DesktopRect()});
        return dc;
    }
    WindowData* window = FindWindowData(handle);
    return window != nullptr ? MakeContext(window, true) : nullptr;
}

HDC GetWindowDC(HWND handle) {
    WindowData* window = FindWindowData(handle);
    return window != nullptr ? MakeContext(window, false) : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
    if (!ReleaseContext(dc)) return 0;
    // Drawing outside painting reaches the display at once (a pushed
    // button is seen during the busy wait that follows).
    PresentDirty();
    return 1;
}

void FlushDisplay() { PresentDirty(); }

BOOL GdiFlush() {
    PresentDirty();
    return TRUE;
}

// Marks nothing dirty, unlike ReleaseContext.
void ReleaseAllContexts() {
    for (const PaintRecord& record : g_contexts) DestroySurfaceDC(record.dc);
    g_contexts.clear();
}

// Searches from the bottom of the z-order for a visible window without owner or WS_POPUP.
// shownTitle holds the last title sent, so the backend is called only on a change.
void UpdateDisplayTitle() {
    WindowManager& manager = Manager();
    if (manager.backend == nullptr || manager.desktopWindow == nullptr || manager.displayLost) return;
    std::string title;
    for (auto it = manager.desktopWindow->children.rbegin(); it != manager.desktopWindow->children.rend(); ++it) {
        const WindowData* window = *it;
        if (window->owner == nullptr && (window->style & (WS_POPUP | WS_VISIBLE)) == WS_VISIBLE && !window->destroyed) {
            title = window->text;
            break;
        }
    }
    if (title == manager.shownTitle) return;
    manager.shownTitle = title;
    manager.backend->SetTitle(title.c_str());
}
