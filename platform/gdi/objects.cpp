// Pens, brushes, fonts and regions, the stock objects, and selecting,
// deleting and describing objects.
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/gdi/internal.h"
#include "support/text.h"

using namespace gdi;

namespace {

// The stock constants index the table directly, so a new one must lie below this number.
constexpr int StockCount = 18;

// Freed objects keep their memory a while, so a stale handle does not at
// once name a new object at the same address.
constexpr std::size_t QuarantineSize = 256;

// A handle is the address of its GdiObject. The map owns each live object under that same address,
// which lets a handle be checked by looking it up.
struct ObjectRegistry {
    std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> objects;
    std::deque<std::unique_ptr<GdiObject>> quarantine;
    // Borrowed pointers into the map. They stay good because DeleteObject leaves stock objects
    // alone.
    GdiObject* stock[StockCount] = {};
    GdiObject* defaultBitmap = nullptr;
};

ObjectRegistry& Objects() {
    static ObjectRegistry registry;
    return registry;
}

GdiObject* MakeStock(GdiKind kind) {
    GdiObject* object = NewGdiObject(kind);
    object->stock = true;
    return object;
}

LOGFONT MakeLogFont(int height, int weight, const char* face) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    CopyText(font.lfFaceName, LF_FACESIZE, face);
    return font;
}

// Builds the object for one stock index, or gives null for an index without a case. StockObject
// keeps the result, so it runs once for each valid index.
GdiObject* MakeStockObject(int index) {
    auto brush = [](COLORREF colour, UINT style) {
        GdiObject* object = MakeStock(GdiKind::Brush);
        object->brush = LOGBRUSH{style, colour, 0};
        return object;
    };
    auto pen = [](COLORREF colour, UINT style) {
        GdiObject* object = MakeStock(GdiKind::Pen);
        object->pen = LOGPEN{style, POINT{1, 0}, colour};
        return object;
    };
    auto font = [](const LOGFONT& logFont) {
        GdiObject* object = MakeStock(GdiKind::Font);
        object->logFont = logFont;
        // May be null when no font file can be opened. The object is still made, and ContextFont
        // checks for this.
        object->font = OpenFontInstance(logFont);
        return object;
    };
    switch (index) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255), BS_SOLID);
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192), BS_SOLID);
    case GRAY_BRUSH: return brush(RGB(128, 128, 128), BS_SOLID);
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64), BS_SOLID);
    case BLACK_BRUSH: return brush(RGB(0, 0, 0), BS_SOLID);
    case NULL_BRUSH: return brush(RGB(0, 0, 0), BS_NULL);
    case WHITE_PEN: return pen(RGB(255, 255, 255), PS_SOLID);
    case BLACK_PEN: return pen(RGB(0, 0, 0), PS_SOLID);
    case NULL_PEN: return pen(RGB(0, 0, 0), PS_NULL);
    case ANSI_VAR_FONT:
    // A negative height is the em size, here 11 pixels; the system font's positive 16 below is the
    // whole cell, so its em comes out smaller.
    case DEFAULT_GUI_FONT: return font(MakeLogFont(-11, FW_NORMAL, "MS Sans Serif"));
    case SYSTEM_FONT: return font(MakeLogFont(16, FW_BOLD, "System"));
    default: return nullptr;
    }
}

// Takes the object out of the map, which makes its handle dead at once, then clears it so that
// pixels, rectangles and the font reference are let go. Only the bare structure waits in
// quarantine.
void DestroyObject(GdiObject* object) {
    ObjectRegistry& registry = Objects();
    auto found = registry.objects.find(object);
    if (found == registry.objects.end()) return;
    // Ownership must move out before the erase, which would otherwise free the memory.
    std::unique_ptr<GdiObject> held = std::move(found->second);
    registry.objects.erase(found);
    *held = GdiObject{};
    registry.quarantine.push_back(std::move(held));
    // The 257th entry pushes out the oldest, and from then on that address can come back as a new
    // handle.
    if (registry.quarantine.size() > QuarantineSize) registry.quarantine.pop_front();
}

}  // namespace

// Registers an object with no selections and only its kind set; the caller fills in the rest.
GdiObject* gdi::NewGdiObject(GdiKind kind) {
    auto object = std::make_unique<GdiObject>();
    object->kind = kind;
    // Taken before the move, after which the local pointer is empty.
    GdiObject* handle = object.get();
    Objects().objects.emplace(handle, std::move(object));
    return handle;
}

// Searches by address and never reads through the handle, so a stale or made-up one gives null.
GdiObject* gdi::LiveObject(HGDIOBJ handle) {
    if (handle == nullptr) return nullptr;
    auto& objects = Objects().objects;
    auto found = objects.find(handle);
    return found != objects.end() ? found->second.get() : nullptr;
}

GdiObject* gdi::LiveObject(HGDIOBJ handle, GdiKind kind) {
    GdiObject* object = LiveObject(handle);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

// Counts one more holder. As long as the count is above zero, DeleteObject only marks the object.
void gdi::RetainObject(HGDIOBJ handle) {
    if (GdiObject* object = LiveObject(handle)) ++object->selections;
}

void gdi::ReleaseObject(HGDIOBJ handle) {
    GdiObject* object = LiveObject(handle);
    // Dead handles and objects with no holder are ignored, so the count cannot go below zero.
    if (object == nullptr || object->selections <= 0) return;
    --object->selections;
    // Finishes a deletion put off earlier. A pen selected once and then deleted has count 1 and
    // the mark set; selecting another pen brings it to 0, and it goes here.
    if (object->selections == 0 && object->deletePending) DestroyObject(object);
}

HGDIOBJ gdi::StockObject(int index) {
    if (index < 0 || index >= StockCount) return nullptr;
    ObjectRegistry& registry = Objects();
    // Made on first request. A null result is not remembered, so an index without an object is
    // tried again on each call.
    if (registry.stock[index] == nullptr) registry.stock[index] = MakeStockObject(index);
    return registry.stock[index];
}

// One shared object, marked as stock so that DeleteObject cannot remove it.
HGDIOBJ gdi::DefaultBitmap() {
    ObjectRegistry& registry = Objects();
    if (registry.defaultBitmap == nullptr) {
        registry.defaultBitmap = MakeStock(GdiKind::Bitmap);
        registry.defaultBitmap->pixels.Resize(1, 1);
    }
    return registry.defaultBitmap;
}

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
    GdiObject* object = NewGdiObject(GdiKind::Pen);
    // Masking keeps the three colour bytes and drops the top one: 0x02FF0000 is stored as
    // 0x00FF0000.
    object->pen = LOGPEN{static_cast<UINT>(style), POINT{width, 0}, colour & 0xFFFFFF};
    return object;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (pen == nullptr) return nullptr;
    // A pen has one width, so only the x part of lopnWidth is used.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject* object = NewGdiObject(GdiKind::Brush);
    object->brush = LOGBRUSH{BS_SOLID, colour & 0xFFFFFF, 0};
    return object;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (brush == nullptr) return nullptr;
    // A null brush paints nothing, so the colour passed in is dropped.
    if (brush->lbStyle == BS_NULL) {
        GdiObject* object = NewGdiObject(GdiKind::Brush);
        object->brush = LOGBRUSH{BS_NULL, 0, 0};
        return object;
    }
    if (brush->lbStyle != BS_SOLID) return nullptr;
    return CreateSolidBrush(brush->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr) return nullptr;
    std::shared_ptr<FontInstance> instance = OpenFontInstance(*font);
    // The object is made only once a font is in hand, so a failure leaves nothing behind in the
    // registry.
    if (instance == nullptr) return nullptr;
    GdiObject* object = NewGdiObject(GdiKind::Font);
    // Keeps the request as given, not the file or size it led to; GetObject hands this back.
    object->logFont = *font;
    object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    object->font = std::move(instance);
    return object;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Any nonzero flag becomes 1, so a value such as 256 is not lost in a byte-sized field.
    font.lfItalic = italic != 0 ? 1 : 0;
    font.lfUnderline = underline != 0 ? 1 : 0;
    font.lfStrikeOut = strikeOut != 0 ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    CopyText(font.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirect(&font);
}

void GdiSetFontDirectory(const char* folder) { SetFontDirectory(folder); }

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    GdiObject* object = NewGdiObject(GdiKind::Region);
    // An empty or inverted rectangle still gives a live region, one with no rectangles: left 10
    // and right 10 covers nothing.
    if (left < right && top < bottom) object->rects.push_back(RECT{left, top, right, bottom});
    return object;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (rect == nullptr) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Puts an object into the context's slot for its kind and returns the one it replaces, or null if
// the context or object is not live. Each slot holds one count on its object, so the new one is
// retained and the old one released.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    DeviceContext* context = LiveContext(dc);
    GdiObject* object = LiveObject(handle);
    if (context == nullptr || object == nullptr) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case GdiKind::Pen: slot = &context->state.pen; break;
    case GdiKind::Brush: slot = &context->state.brush; break;
    case GdiKind::Font: slot = &context->state.font; break;
    case GdiKind::Bitmap:
        // Only memory contexts draw into a bitmap; the others have a surface.
        if (!context->memory) return nullptr;
        slot = &context->state.bitmap;
        break;
    case GdiKind::Region: {
        // Regions take no slot. They set the clip, and the caller gets the region kind in place of
        // a previous handle.
        const int kind = SelectClipRgn(dc, handle);
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    }
    HGDIOBJ previous = *slot;
    // Choosing the object already selected changes nothing, so its count stays as it is.
    if (previous == handle) return previous;
    RetainObject(handle);
    *slot = handle;
    // The clip was worked out for the old bitmap, whose size may differ.
    if (object->kind == GdiKind::Bitmap) InvalidateClip(*context);
    // The previous object may go now if it was deleted while selected; the
    // caller then gets a handle it must not use, as it asked for.
    ReleaseObject(previous);
    return previous;
}

// Reports success in three cases: stock objects are left alone, selected ones are marked for their
// last release and stay usable until then, and the rest go at once. Only a dead handle gives
// FALSE.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = LiveObject(handle);
    if (object == nullptr) return FALSE;
    if (object->stock) return TRUE;
    if (object->selections > 0) {
        object->deletePending = true;
        return TRUE;
    }
    DestroyObject(object);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    GdiObject* object = LiveObject(handle);
    if (object == nullptr) return 0;
    // Without a buffer the caller learns the size it needs. A buffer that is too small gets
    // nothing and the result is 0, so there are no partial copies.
    auto give = [&](const void* value, int length) {
        if (buffer == nullptr) return length;
        if (size < length) return 0;
        std::memcpy(buffer, value, static_cast<std::size_t>(length));
        return length;
    };
    switch (object->kind) {
    case GdiKind::Pen: return give(&object->pen, sizeof(LOGPEN));
    case GdiKind::Brush: return give(&object->brush, sizeof(LOGBRUSH));
    case GdiKind::Font: return give(&object->logFont, sizeof(LOGFONT));
    case GdiKind::Bitmap: {
        BITMAP bitmap{};
        bitmap.bmType = 0;
        bitmap.bmWidth = object->pixels.width;
        bitmap.bmHeight = object->pixels.height;
        // Four bytes a pixel: a bitmap 10 wide has rows of 40 bytes.
        bitmap.bmWidthBytes = object->pixels.width * 4;
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = 32;
        // Points at the bitmap's own pixels, not a copy, so it holds only while the bitmap lives
        // and keeps its size.
        bitmap.bmBits = object->pixels.pixels.data();
        return give(&bitmap, sizeof(BITMAP));
    }
    case GdiKind::Region: return 0;
    }
    return 0;
}

// The pixels still belong to the bitmap; the caller must not free them or keep the pointer past
// its deletion.
Framebuffer* BitmapPixels(HBITMAP bitmap) {
    GdiObject* object = LiveObject(bitmap, GdiKind::Bitmap);
    return object != nullptr ? &object->pixels : nullptr;
}

// Falls back to the system font when the selected handle is null, dead or without an instance. The
// result is null if that font could not be opened either, so callers must check.
FontInstance* gdi::ContextFont(DeviceContext& dc) {
    if (GdiObject* font = LiveObject(dc.state.font, GdiKind::Font); font != nullptr && font->font)
        return font->font.get();
    GdiObject* fallback = LiveObject(StockObject(SYSTEM_FONT), GdiKind::Font);
    return fallback != nullptr ? fallback->font.get() : nullptr;
}

// Needs only a live font object; whether it has an instance plays no part here.
const LOGFONT* gdi::ContextLogFont(DeviceContext& dc) {
    if (GdiObject* font = LiveObject(dc.state.font, GdiKind::Font)) return &font->logFont;
    GdiObject* fallback = LiveObject(StockObject(SYSTEM_FONT), GdiKind::Font);
    return fallback != nullptr ? &fallback->logFont : nullptr;
}
