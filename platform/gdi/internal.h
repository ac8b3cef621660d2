// What the drawing service's sources share: the objects behind the handles,
// the context state and the helpers that map logical coordinates and clip.
// Private to platform/gdi/.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/fonts.h"
#include "platform/raster/Framebuffer.h"
#include "platform/raster/raster.h"
#include "platform/raster/rects.h"

namespace gdi {
enum class GdiKind { Pen, Brush, Font, Bitmap, Region };
}  // namespace gdi

struct GdiObject {
    gdi::GdiKind kind = gdi::GdiKind::Pen;
    bool stock = false;
    int selections = 0;          // contexts (and saved states) holding it
    bool deletePending = false;  // deleted while selected: goes at the last release
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONT logFont{};
    std::shared_ptr<gdi::FontInstance> font;
    Framebuffer pixels;       // bitmaps
    std::vector<RECT> rects;  // regions, non-overlapping
};

struct IconObject {
    Framebuffer pixels;
    std::vector<std::uint8_t> opaque;  // one byte a pixel: 1 drawn, 0 transparent
    bool shared = false;               // loaded by id or built in: never destroyed
};

namespace gdi {
// The selections, colours and modes that SaveDC keeps.
struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory contexts only
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    POINT viewportOrigin{0, 0};
    POINT windowOrigin{0, 0};
    bool hasClip = false;
    std::vector<RECT> clip;  // the context's own clip, device coordinates
};
}  // namespace gdi

struct DeviceContext {
    bool memory = false;
    Framebuffer* surface = nullptr;  // surface contexts: the desktop
    POINT origin{0, 0};              // device (0, 0) in target coordinates
    std::vector<RECT> surfaceClip;   // target coordinates
    HWND owner = nullptr;
    gdi::DcState state;
    std::vector<gdi::DcState> saved;
    std::vector<RECT> effective;  // what drawing may touch, target coordinates
    bool effectiveValid = false;
};

namespace gdi {

// Handle registries: a handle is only used when it is live.
GdiObject* NewGdiObject(GdiKind kind);
GdiObject* LiveObject(HGDIOBJ handle);
GdiObject* LiveObject(HGDIOBJ handle, GdiKind kind);
DeviceContext* LiveContext(HDC dc);
void RetainObject(HGDIOBJ handle);
void ReleaseObject(HGDIOBJ handle);
HGDIOBJ StockObject(int index);
HGDIOBJ DefaultBitmap();  // the 1 by 1 bitmap of a fresh memory context
// A new resource table: later loads by id read it, while icons already
// handed out stay valid.
void ForgetResourceIcons();

// The pixels a context draws into (null when there are none).
Framebuffer* ContextTarget(DeviceContext& dc);
// The clip in target coordinates, worked out again after changes.
ClipRects ContextClip(DeviceContext& dc);
void InvalidateClip(DeviceContext& dc);
// Logical point to target point.
POINT ToTarget(const DeviceContext& dc, int x, int y);
RECT ToTarget(const DeviceContext& dc, const RECT& rect);
// Logical point to device point (focus patterns follow device coordinates).
POINT ToDevice(const DeviceContext& dc, int x, int y);

// 0x00BBGGRR to the 0x00RRGGBB of pixel buffers, and back.
constexpr std::uint32_t ToPixel(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(std::uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// NULLREGION, SIMPLEREGION or COMPLEXREGION for a rectangle list.
int RegionKind(const std::vector<RECT>& rects);

// The font selected into a context (the stock font when none is usable).
FontInstance* ContextFont(DeviceContext& dc);
const LOGFONT* ContextLogFont(DeviceContext& dc);

}  // namespace gdi
