// Device contexts: surface contexts for windows, memory contexts over
// bitmaps, their saved states, coordinates, clipping, colours and modes.
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/detail/surface.h"
#include "platform/gdi/internal.h"

using namespace gdi;

namespace {

// Stands for "no clip of its own" when a clip must be cut from everything.
constexpr RECT Everything{-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};

// Freed contexts keep their memory a while, so a stale handle does not at
// once name a new context at the same address.
constexpr std::size_t QuarantineSize = 64;

// Owns the live contexts, keyed by their own address, which is also the HDC. A handle counts as
// live only while it is in this map.
std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>>& Contexts() {
    static std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> contexts;
    return contexts;
}

// Holds emptied contexts in the order they were destroyed, the oldest at the front.
std::deque<std::unique_ptr<DeviceContext>>& Quarantine() {
    static std::deque<std::unique_ptr<DeviceContext>> quarantine;
    return quarantine;
}

// A DcState holds plain handles, so copying one takes no references. Whoever stores another copy
// must call this, and pair it with ReleaseState when that copy goes.
void RetainState(const DcState& state) {
    RetainObject(state.pen);
    RetainObject(state.brush);
    RetainObject(state.font);
    RetainObject(state.bitmap);
}

void ReleaseState(const DcState& state) {
    ReleaseObject(state.pen);
    ReleaseObject(state.brush);
    ReleaseObject(state.font);
    ReleaseObject(state.bitmap);
}

// Builds a context with stock objects selected and registers it. Surface contexts have no bitmap,
// because they draw to the surface that CreateSurfaceDC sets afterwards.
DeviceContext* NewContext(bool memory) {
    auto context = std::make_unique<DeviceContext>();
    context->memory = memory;
    DcState& state = context->state;
    state.pen = StockObject(BLACK_PEN);
    state.brush = StockObject(WHITE_BRUSH);
    state.font = StockObject(SYSTEM_FONT);
    state.bitmap = memory ? DefaultBitmap() : nullptr;
    // Stock objects are counted like others here, so that the later ReleaseState balances.
    RetainState(state);
    DeviceContext* handle = context.get();
    Contexts().emplace(handle, std::move(context));
    return handle;
}

// Expects a context that LiveContext has just returned; the result of the find is used without a
// check.
void DestroyContext(DeviceContext* context) {
    // States still on the save stack hold references of their own, so a context deleted without
    // matching RestoreDC calls must give those up too.
    for (const DcState& saved : context->saved) ReleaseState(saved);
    ReleaseState(context->state);
    auto& contexts = Contexts();
    auto found = contexts.find(context);
    // Ownership moves out before the erase, which would otherwise free the memory that quarantine
    // is meant to keep.
    std::unique_ptr<DeviceContext> held = std::move(found->second);
    contexts.erase(found);
    *held = DeviceContext{};
    auto& quarantine = Quarantine();
    quarantine.push_back(std::move(held));
    // The 65th context to arrive frees the oldest one, and only then can its address be reused.
    if (quarantine.size() > QuarantineSize) quarantine.pop_front();
}

// The inverse of ToDevice. With window origin 10 and viewport origin 100, device 105 becomes 105 +
// 10 - 100 = 15.
RECT DeviceToLogical(const DeviceContext& dc, const RECT& rect) {
    const int dx = dc.state.windowOrigin.x - dc.state.viewportOrigin.x;
    const int dy = dc.state.windowOrigin.y - dc.state.viewportOrigin.y;
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

RECT LogicalToDevice(const DeviceContext& dc, int left, int top, int right, int bottom) {
    const POINT a = ToDevice(dc, left, top);
    const POINT b = ToDevice(dc, right, bottom);
    // Callers may give the corners in either order; the clip lists get left and top as the smaller
    // values.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Shared by the origin setters. The origin pointer may be null when the context is, as nothing is
// read before that check. No clip is invalidated, because clips are kept in device coordinates,
// which these origins don't alter.
BOOL SetOrigin(DeviceContext* context, POINT* origin, int x, int y, POINT* previous) {
    if (context == nullptr) return FALSE;
    if (previous != nullptr) *previous = *origin;
    *origin = POINT{x, y};
    return TRUE;
}

}  // namespace

// Compares addresses only, so a stale handle is refused without touching its memory. The functions
// that take an HDC go through here before using it.
DeviceContext* gdi::LiveContext(HDC dc) {
    if (dc == nullptr) return nullptr;
    auto& contexts = Contexts();
    auto found = contexts.find(dc);
    return found != contexts.end() ? found->second.get() : nullptr;
}

// The context borrows target and doesn't own it, so the framebuffer must outlive the context. The
// clip is in the target's coordinates, while origin is where the context's own (0, 0) falls on the
// target.
HDC CreateSurfaceDC(Framebuffer* target, POINT origin, const ClipRegion& clip, HWND owner) {
    if (target == nullptr) return nullptr;
    DeviceContext* context = NewContext(false);
    context->surface = target;
    context->origin = origin;
    context->surfaceClip = clip.rects;
    context->owner = owner;
    return context;
}

void SetSurfaceClip(HDC dc, const ClipRegion& clip) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || context->memory) return;
    context->surfaceClip = clip.rects;
    // The effective clip was built from the old surface clip and would go on being used without
    // this.
    InvalidateClip(*context);
}

// The counterpart of CreateSurfaceDC. Memory contexts are ignored here and go through DeleteDC.
void DestroySurfaceDC(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || context->memory) return;
    DestroyContext(context);
}

HDC CreateCompatibleDC(HDC) { return NewContext(true); }

BOOL DeleteDC(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    // Window contexts go back through ReleaseDC, never here.
    if (context == nullptr || !context->memory) return FALSE;
    DestroyContext(context);
    return TRUE;
}

int SaveDC(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return 0;
    // The saved copy needs its own references, since objects may be deselected from the current
    // state while the copy still names them.
    RetainState(context->state);
    context->saved.push_back(context->state);
    // The new depth is also the level to hand to RestoreDC, so the first save returns 1 and 0 is
    // left to mean failure.
    return static_cast<int>(context->saved.size());
}

// Returns to a saved level and discards that level and the ones above it, so a level can be
// restored only once.
BOOL RestoreDC(HDC dc, int level) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    const int depth = static_cast<int>(context->saved.size());
    // Negative levels count back from the newest: with 3 saved, -1 becomes 3 and -3 becomes 1,
    // while -4 becomes 0 and is refused.
    if (level < 0) level = depth + 1 + level;
    if (level < 1 || level > depth) return FALSE;
    // Releases the states skipped over. Restoring level 2 of 4 releases indexes 2 and 3; index 1
    // is the one that gets restored.
    for (int i = level; i < depth; ++i) ReleaseState(context->saved[static_cast<std::size_t>(i)]);
    ReleaseState(context->state);
    // The references held by the saved state move along with it, so it is neither retained nor
    // released here. The state being replaced had to be released first.
    context->state = std::move(context->saved[static_cast<std::size_t>(level - 1)]);
    context->saved.resize(static_cast<std::size_t>(level - 1));
    // Both the clip and, in a memory context, the bitmap that bounds it may differ in the restored
    // state.
    InvalidateClip(*context);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->owner : nullptr;
}

int GetDeviceCaps(HDC dc, int index) {
    DeviceContext* context = LiveContext(dc);
    // A dead or null handle still gets the constant answers, such as 32 bits a pixel and 96 dots
    // an inch; only the sizes fall back to 0.
    Framebuffer* target = context != nullptr ? ContextTarget(*context) : nullptr;
    switch (index) {
    case HORZRES: return target != nullptr ? target->width : 0;
    case VERTRES: return target != nullptr ? target->height : 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = LiveContext(dc);
    // The address is formed before SetOrigin can check the context, so a null context must be
    // handled here too.
    return SetOrigin(context, context != nullptr ? &context->state.viewportOrigin : nullptr, x, y, previous);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    // Copied out first, as SetOrigin overwrites the origin it came from.
    const POINT now = context->state.viewportOrigin;
    return SetOrigin(context, &context->state.viewportOrigin, now.x + dx, now.y + dy, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = LiveContext(dc);
    return SetOrigin(context, context != nullptr ? &context->state.windowOrigin : nullptr, x, y, previous);
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || origin == nullptr) return FALSE;
    *origin = context->state.viewportOrigin;
    return TRUE;
}

// A memory context has no surface of its own: it draws into whichever bitmap its state names, so
// its size changes with that bitmap.
Framebuffer* gdi::ContextTarget(DeviceContext& dc) {
    if (!dc.memory) return dc.surface;
    return BitmapPixels(dc.state.bitmap);
}

// Only marks the cached clip as stale; ContextClip rebuilds it when next asked. Call it after a
// change to the surface clip, the state's clip or the target.
void gdi::InvalidateClip(DeviceContext& dc) { dc.effectiveValid = false; }

// Returns the rectangles that may be drawn on, in target coordinates, rebuilding them only when
// stale. The result points into dc.effective, so it must not be used after the clip is rebuilt or
// the context destroyed.
ClipRects gdi::ContextClip(DeviceContext& dc) {
    if (!dc.effectiveValid) {
        Framebuffer* target = ContextTarget(dc);
        std::vector<RECT> base;
        if (target != nullptr) {
            const RECT bounds{0, 0, target->width, target->height};
            // A surface clip may reach beyond the framebuffer, so it is cut to the bounds. With no
            // target the base stays empty and nothing can be drawn.
            base = dc.memory ? std::vector<RECT>{bounds} : IntersectLists(dc.surfaceClip, {bounds});
        }
        // The flag tells two cases apart: no clip selected, where the base stands as it is, and a
        // selected clip with no rectangles, which hides everything.
        if (dc.state.hasClip) {
            std::vector<RECT> own;
            // The state's clip is relative to the context, so it is shifted by the origin before
            // being cut with the base, which is in target coordinates.
            own.reserve(dc.state.clip.size());
            for (const RECT& r : dc.state.clip)
                own.push_back(RECT{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x,
                                   r.bottom + dc.origin.y});
            base = IntersectLists(base, own);
        }
        dc.effective = std::move(base);
        dc.effectiveValid = true;
    }
    return ClipRects{dc.effective.data(), static_cast<int>(dc.effective.size())};
}

// Logical to device: with window origin 10 and viewport origin 100, x = 15 becomes 15 - 10 + 100 =
// 105.
POINT gdi::ToDevice(const DeviceContext& dc, int x, int y) {
    return POINT{x - dc.state.windowOrigin.x + dc.state.viewportOrigin.x,
                 y - dc.state.windowOrigin.y + dc.state.viewportOrigin.y};
}

// Adds the context's place on its target to the device position, giving the coordinates that
// ContextClip and the pixel rows use.
POINT gdi::ToTarget(const DeviceContext& dc, int x, int y) {
    const POINT device = ToDevice(dc, x, y);
    return POINT{device.x + dc.origin.x, device.y + dc.origin.y};
}

// Shifts both corners alike and keeps their order, so a reversed rectangle stays reversed.
RECT gdi::ToTarget(const DeviceContext& dc, const RECT& rect) {
    const POINT a = ToTarget(dc, rect.left, rect.top);
    const POINT b = ToTarget(dc, rect.right, rect.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

int gdi::RegionKind(const std::vector<RECT>& rects) {
    if (rects.empty()) return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return ERROR;
    if (region == nullptr) {
        // A null region removes the clip altogether, leaving only the target's bounds and the
        // surface clip.
        context->state.hasClip = false;
        context->state.clip.clear();
    } else {
        GdiObject* object = LiveObject(region, GdiKind::Region);
        if (object == nullptr) return ERROR;
        context->state.hasClip = true;
        // Copies the rectangles, so the region can be changed or deleted afterwards without
        // affecting this context. They are taken as device coordinates, with no origin applied.
        context->state.clip = object->rects;
    }
    InvalidateClip(*context);
    // Called for its side effect: the kind returned below describes the effective clip, which is
    // stale until this rebuilds it.
    ContextClip(*context);
    return RegionKind(context->effective);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return ERROR;
    // Converted now, so moving the origins later doesn't move a clip that is already set.
    const RECT rect = LogicalToDevice(*context, left, top, right, bottom);
    DcState& state = context->state;
    state.clip = state.hasClip ? IntersectLists(state.clip, {rect}) : std::vector<RECT>{};
    // With no earlier clip the rectangle becomes the clip. An empty one is not added, which leaves
    // a selected clip without rectangles, so nothing is drawn.
    if (!state.hasClip && rect.left < rect.right && rect.top < rect.bottom) state.clip.push_back(rect);
    // Set last, because the two lines above still test whether there was a clip before.
    state.hasClip = true;
    InvalidateClip(*context);
    ContextClip(*context);
    return RegionKind(context->effective);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return ERROR;
    const RECT rect = LogicalToDevice(*context, left, top, right, bottom);
    DcState& state = context->state;
    // Subtracting needs something to cut from, so a context without a clip starts from a rectangle
    // far larger than a bitmap may be.
    if (!state.hasClip) state.clip = {Everything};
    state.hasClip = true;
    SubtractRect(state.clip, rect);
    InvalidateClip(*context);
    ContextClip(*context);
    return RegionKind(context->effective);
}

// Gives the smallest rectangle around the effective clip in logical coordinates, the reverse of
// the path that drawing takes.
int GetClipBox(HDC dc, RECT* rect) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr || rect == nullptr) return ERROR;
    ContextClip(*context);
    if (context->effective.empty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Starting from a real rectangle keeps (0, 0) from being drawn into the box; the list is known
    // not to be empty here.
    RECT box = context->effective.front();
    for (const RECT& r : context->effective) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    // First undoes the shift onto the target, then DeviceToLogical undoes the window and viewport
    // origins.
    const RECT device{box.left - context->origin.x, box.top - context->origin.y,
                      box.right - context->origin.x, box.bottom - context->origin.y};
    *rect = DeviceToLogical(*context, device);
    return RegionKind(context->effective);
}

BOOL PtVisible(HDC dc, int x, int y) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return FALSE;
    const POINT at = ToTarget(*context, x, y);
    const ClipRects clip = ContextClip(*context);
    for (int i = 0; i < clip.count; ++i) {
        const RECT& r = clip.rects[i];
        // Right and bottom edges are outside, as they are in the drawing loops: a clip from 0 to
        // 10 contains 9 but not 10.
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return TRUE;
    }
    return FALSE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return CLR_INVALID;
    // Keeps the low 24 bits only and hands back the colour that was set before, so callers can put
    // it back later.
    return std::exchange(context->state.textColour, colour & 0xFFFFFF);
}

COLORREF GetTextColor(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->state.textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return CLR_INVALID;
    return std::exchange(context->state.backColour, colour & 0xFFFFFF);
}

COLORREF GetBkColor(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->state.backColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = LiveContext(dc);
    // Zero stands for a dead handle as well as an unknown mode, and the current mode is kept in
    // both cases.
    if (context == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(context->state.backMode, mode);
}

int GetBkMode(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->state.backMode : 0;
}

int SetROP2(HDC dc, int mode) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return 0;
    // Only these five modes are accepted; another one returns 0 and changes nothing.
    if (mode != R2_BLACK && mode != R2_NOT && mode != R2_XORPEN && mode != R2_COPYPEN && mode != R2_WHITE)
        return 0;
    return std::exchange(context->state.rop2, mode);
}

int GetROP2(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->state.rop2 : 0;
}

UINT SetTextAlign(HDC dc, UINT align) {
    DeviceContext* context = LiveContext(dc);
    if (context == nullptr) return 0xFFFFFFFF;
    // Stored without checking the flags. Failure is 0xFFFFFFFF and not 0, so that 0 can be
    // returned as an ordinary previous alignment.
    return std::exchange(context->state.textAlign, align);
}

UINT GetTextAlign(HDC dc) {
    DeviceContext* context = LiveContext(dc);
    return context != nullptr ? context->state.textAlign : 0xFFFFFFFF;
}
