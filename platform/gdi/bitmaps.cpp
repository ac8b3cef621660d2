// Bitmaps (created, decoded from BMP files, loaded from resources) and icons.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/gdi/bmp.h"
#include "platform/gdi/internal.h"
#include "platform/resources.h"

using namespace gdi;

namespace {

// CreateCompatibleBitmap checks both sides against this, and CreateBitmap inherits the limit by
// calling it.
constexpr int LargestSide = 16384;

// Owns the icons. The key in icons is the object's own address, which is also the handle callers
// hold; byId only borrows pointers, so an entry there must not outlive its icon.
struct IconRegistry {
    std::unordered_map<IconObject*, std::unique_ptr<IconObject>> icons;
    std::map<int, IconObject*> byId;
};

IconRegistry& Icons() {
    static IconRegistry registry;
    return registry;
}

// Looks the handle up by address without dereferencing it, so a null or destroyed handle gives
// nullptr instead of a read of freed memory.
IconObject* LiveIcon(HICON icon) {
    auto& icons = Icons().icons;
    auto found = icons.find(icon);
    return found != icons.end() ? found->second.get() : nullptr;
}

IconObject* NewIcon() {
    auto icon = std::make_unique<IconObject>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    IconObject* handle = icon.get();
    Icons().icons.emplace(handle, std::move(icon));
    return handle;
}

// Decodes first and registers after, so bytes that fail to decode leave no icon behind.
IconObject* IconFromBmp(const void* bytes, std::uint32_t size) {
    Framebuffer pixels;
    std::vector<std::uint8_t> alpha;
    if (!DecodeBmp(static_cast<const std::uint8_t*>(bytes), size, &pixels, &alpha)) return nullptr;
    IconObject* icon = NewIcon();
    // Starts fully opaque. DecodeBmp leaves alpha empty for images without an alpha channel, and
    // then the loop below does nothing.
    icon->opaque.assign(pixels.pixels.size(), 1);
    // Icons are drawn with a yes-or-no mask, not blended: alpha 127 becomes transparent and 128
    // opaque.
    for (std::size_t i = 0; i < alpha.size(); ++i) icon->opaque[i] = alpha[i] >= 128 ? 1 : 0;
    icon->pixels = std::move(pixels);
    return icon;
}

// The built-in application icon: a small window with a blue caption.
IconObject* ApplicationIcon() {
    IconObject* icon = NewIcon();
    // Shared icons survive DestroyIcon, so the pointer LoadIcon keeps in byId stays valid.
    icon->shared = true;
    Framebuffer& p = icon->pixels;
    constexpr int Side = 32;
    p.Resize(Side, Side, 0x000000);
    icon->opaque.assign(static_cast<std::size_t>(Side) * Side, 0);
    // Fills a half-open rectangle and marks it opaque; whatever is never painted stays
    // transparent. Later calls cover earlier ones, so the order runs from back to front.
    auto paint = [&](int left, int top, int right, int bottom, std::uint32_t colour) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                p.Row(y)[x] = colour;
                icon->opaque[static_cast<std::size_t>(y) * Side + x] = 1;
            }
        }
    };
    paint(2, 4, 30, 28, 0x000000);   // frame
    paint(3, 5, 29, 27, 0xFFFFFF);   // window
    paint(3, 5, 29, 10, 0x000080);   // caption
    paint(4, 6, 8, 9, 0xC0C0C0);     // system box
    paint(6, 13, 26, 14, 0x808080);  // lines of text
    paint(6, 17, 22, 18, 0x808080);
    paint(6, 21, 24, 22, 0x808080);
    return icon;
}

// Stretches the icon to width by height by nearest-pixel sampling. It walks target pixels and
// looks up the source for each, so enlarging leaves no gaps.
void DrawIconPixels(DeviceContext& dc, int x, int y, const IconObject& icon, int width, int height) {
    Framebuffer* target = ContextTarget(dc);
    if (target == nullptr || width <= 0 || height <= 0) return;
    const POINT at = ToTarget(dc, x, y);
    const ClipRects clip = ContextClip(dc);
    const int sourceWidth = icon.pixels.width;
    const int sourceHeight = icon.pixels.height;
    for (int i = 0; i < clip.count; ++i) {
        const RECT area{at.x, at.y, at.x + width, at.y + height};
        const RECT inside = IntersectRects(area, clip.rects[i]);
        // The rows and columns written below index straight into the target, so they must lie
        // within its bounds.
        const RECT part = IntersectRects(inside, RECT{0, 0, target->width, target->height});
        if (RectEmpty(part)) continue;
        for (int row = part.top; row < part.bottom; ++row) {
            // Drawing 32 source rows at height 16 maps target row 5 to source row 10; at height
            // 64, rows 0 and 1 both read row 0. The row offset is below height, so sy stays below
            // sourceHeight.
            const int sy = (row - at.y) * sourceHeight / height;
            const std::uint32_t* in = icon.pixels.Row(sy);
            const std::uint8_t* mask = icon.opaque.data() + static_cast<std::size_t>(sy) * sourceWidth;
            std::uint32_t* out = target->Row(row);
            for (int column = part.left; column < part.right; ++column) {
                const int sx = (column - at.x) * sourceWidth / width;
                if (mask[sx] != 0) out[column] = in[sx];
            }
        }
    }
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width < 0 || height < 0 || width > LargestSide || height > LargestSide) return nullptr;
    GdiObject* bitmap = NewGdiObject(GdiKind::Bitmap);
    // A zero side becomes 1, so a successful call gives a bitmap with at least one pixel.
    bitmap->pixels.Resize(std::max(width, 1), std::max(height, 1));
    return bitmap;
}

// Takes rows stored top first, with 1, 24 or 32 bits a pixel, and widens them to 0x00RRGGBB.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
    HBITMAP handle = CreateCompatibleBitmap(nullptr, width, height);
    // With a zero side the bitmap is 1 by 1 but bits describes no pixels, so nothing is read from
    // it.
    if (handle == nullptr || bits == nullptr || width == 0 || height == 0) return handle;
    Framebuffer& pixels = LiveObject(handle)->pixels;
    const auto* data = static_cast<const std::uint8_t*>(bits);
    // Rows here are padded to 2 bytes, unlike the 4 of BMP files: 17 pixels at 1 bit take (17 +
    // 15) / 16 * 2 = 4 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = data + rowBytes * static_cast<std::size_t>(y);
        std::uint32_t* out = pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                // A set bit is white, a clear one black.
                out[x] = (in[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
            } else {
                const std::uint8_t* p = in + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
                out[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
            }
        }
    }
    return handle;
}

HBITMAP CreateBitmapFromBmp(const void* bytes, std::uint32_t size) {
    Framebuffer pixels;
    if (!DecodeBmp(static_cast<const std::uint8_t*>(bytes), size, &pixels, nullptr)) return nullptr;
    GdiObject* bitmap = NewGdiObject(GdiKind::Bitmap);
    bitmap->pixels = std::move(pixels);
    return bitmap;
}

HBITMAP LoadBitmap(HINSTANCE instance, int id) {
    HRSRC resource = FindResource(instance, id, RT_BITMAP);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    if (loaded == 0) return nullptr;
    HBITMAP bitmap = nullptr;
    if (const void* bytes = LockResource(loaded)) {
        bitmap = CreateBitmapFromBmp(bytes, SizeofResource(instance, resource));
        UnlockResource(loaded);
    }
    // The bitmap has its own decoded pixels by now, so the resource can go whether or not decoding
    // succeeded.
    FreeResource(loaded);
    return bitmap;
}

// Drops only the lookups by id. The icon objects stay in the registry, so handles already given
// out still work, and the next LoadIcon of such an id reads the resource again.
void gdi::ForgetResourceIcons() {
    auto& byId = Icons().byId;
    for (auto it = byId.begin(); it != byId.end();) it = it->first == IDI_APPLICATION ? std::next(it) : byId.erase(it);
}

HICON LoadIcon(HINSTANCE instance, int id) {
    IconRegistry& registry = Icons();
    auto found = registry.byId.find(id);
    // The cache is keyed by id alone, and repeated loads return the same handle.
    if (found != registry.byId.end()) return found->second;
    IconObject* icon = nullptr;
    if (id == IDI_APPLICATION) {
        icon = ApplicationIcon();
    } else {
        HRSRC resource = FindResource(instance, id, RT_ICON);
        HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : 0;
        if (loaded == 0) return nullptr;
        if (const void* bytes = LockResource(loaded)) {
            icon = IconFromBmp(bytes, SizeofResource(instance, resource));
            UnlockResource(loaded);
        }
        FreeResource(loaded);
        // Failures are not cached, so a later call tries the resource again.
        if (icon == nullptr) return nullptr;
        icon->shared = true;
    }
    registry.byId.emplace(id, icon);
    return icon;
}

HICON CreateIconFromBmp(const void* bytes, std::uint32_t size) { return IconFromBmp(bytes, size); }

BOOL DestroyIcon(HICON handle) {
    IconObject* icon = LiveIcon(handle);
    if (icon == nullptr) return FALSE;
    // A shared icon is left alone but still reports TRUE; only one made by CreateIconFromBmp is
    // really freed here.
    if (!icon->shared) Icons().icons.erase(icon);
    return TRUE;
}

BOOL GetIconSize(HICON handle, SIZE* size) {
    IconObject* icon = LiveIcon(handle);
    if (icon == nullptr || size == nullptr) return FALSE;
    *size = SIZE{icon->pixels.width, icon->pixels.height};
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height) {
    DeviceContext* context = LiveContext(dc);
    IconObject* icon = LiveIcon(handle);
    if (context == nullptr || icon == nullptr) return FALSE;
    // A width or height of zero or less means the icon's own size, chosen separately for each
    // side; DrawIcon relies on this by passing 0 for both.
    DrawIconPixels(*context, x, y, *icon, width > 0 ? width : icon->pixels.width,
                   height > 0 ? height : icon->pixels.height);
    return TRUE;
}
