/*
 * Loads a picture's bitmap on first use, derives a greyed form from it when a disabled one is
 * needed, and copies either to a device context. Both handles are stored in the PictureObject,
 * which owns them, so later draws reuse them. DrawPicture asks for the form it needs, and
 * DisabledImage first goes through NormalImage because the greyed form is computed from the loaded
 * pixels.
 */
#include "objects/picture_images.h"

#include <cstdint>
#include <vector>

#include "objects/PictureObject.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

struct ImageSize {
    int width = 0;
    int height = 0;
};

ImageSize SizeOf(HBITMAP image) {
    BITMAP info{};
    // A failed query gives 0 by 0, which the callers reject before they allocate or draw.
    if (GetObject(image, sizeof info, &info) == 0) return ImageSize{};
    return ImageSize{static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight)};
}

// Which pixels belong to the shape: every colour but the top-left one's.
std::vector<std::uint8_t> ShapeMask(HDC source, ImageSize size) {
    // One byte per pixel, row by row: in an image 16 wide, x 3 and y 2 is at index 35.
    std::vector<std::uint8_t> shape(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    const COLORREF background = GetPixel(source, 0, 0);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            shape[static_cast<std::size_t>(y) * size.width + x] = GetPixel(source, x, y) != background ? 1 : 0;
        }
    }
    return shape;
}

// Paints the etched outline onto button face: highlight on shape pixels
// whose lower-right neighbour is not shape (the last row and column count
// as having such a neighbour), shadow on other pixels whose lower-right
// neighbour is shape.
void PaintEtched(HDC target, ImageSize size, const std::vector<std::uint8_t>& shape) {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    auto isShape = [&](int x, int y) { return shape[static_cast<std::size_t>(y) * size.width + x] != 0; };
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // The edge test must come first, as it keeps isShape from reading beyond the row or
            // the mask. In a 3 by 3 image with only (1, 1) as shape, (1, 1) becomes highlight and
            // (0, 0) becomes shadow.
            const bool edge = x == size.width - 1 || y == size.height - 1;
            const bool neighbourIsShape = !edge && isShape(x + 1, y + 1);
            if (isShape(x, y) && !neighbourIsShape) {
                SetPixel(target, x, y, highlight);
            } else if (!isShape(x, y) && neighbourIsShape) {
                SetPixel(target, x, y, shadow);
            }
        }
    }
}

HBITMAP DeriveDisabledImage(HBITMAP image) {
    const WindowDC screen(nullptr);
    if (screen.Get() == nullptr) return nullptr;
    const UniqueMemoryDC source(CreateCompatibleDC(screen.Get()));
    const UniqueMemoryDC target(CreateCompatibleDC(screen.Get()));
    if (!source || !target) return nullptr;
    const ImageSize size = SizeOf(image);
    if (size.width <= 0 || size.height <= 0) return nullptr;
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give a monochrome result.
    UniqueGdiObject result(CreateCompatibleBitmap(screen.Get(), size.width, size.height));
    if (!result) return nullptr;

    std::vector<std::uint8_t> shape;
    {
        // The inner block limits how long the image is selected: GDI allows a bitmap in only one
        // memory context at a time.
        const ScopedSelect selected(source.Get(), image);
        if (selected.Previous() == nullptr) return nullptr;
        shape = ShapeMask(source.Get(), size);
    }
    const ScopedSelect selected(target.Get(), result.Get());
    if (selected.Previous() == nullptr) return nullptr;
    const UniqueGdiObject face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    const RECT all{0, 0, size.width, size.height};
    FillRect(target.Get(), &all, static_cast<HBRUSH>(face.Get()));
    PaintEtched(target.Get(), size, shape);
    // Release hands the bitmap to the caller, here DisabledImage, which stores it in the picture.
    return static_cast<HBITMAP>(result.Release());
}

}  // namespace

int NormalImage(PictureObject& picture, HINSTANCE module) {
    // The picture's id is also its bitmap resource id in module. A failed load leaves null, so the
    // next call tries again.
    if (picture.Image() == nullptr) picture.SetImage(LoadBitmap(module, picture.Id()));
    return picture.Image() != nullptr ? 1 : 0;
}

int DisabledImage(PictureObject& picture, HINSTANCE module) {
    if (!NormalImage(picture, module)) return 0;
    if (picture.DisabledImageHandle() == nullptr) picture.SetDisabledImageHandle(DeriveDisabledImage(picture.Image()));
    return picture.DisabledImageHandle() != nullptr ? 1 : 0;
}

int DrawPicture(PictureObject& picture, HINSTANCE module, HDC dc, const ScrRect& rect, int disabled) {
    const int ready = disabled != 0 ? DisabledImage(picture, module) : NormalImage(picture, module);
    if (!ready) return 0;
    const HBITMAP image = disabled != 0 ? picture.DisabledImageHandle() : picture.Image();
    const UniqueMemoryDC memory(CreateCompatibleDC(dc));
    if (!memory) return 0;
    const ImageSize size = SizeOf(image);
    if (size.width <= 0 || size.height <= 0) return 0;
    const ScopedSelect selected(memory.Get(), image);
    if (selected.Previous() == nullptr) return 0;
    // Only the rectangle's top-left corner counts; the picture keeps its own size and is neither
    // stretched nor cut to the rectangle.
    return BitBlt(dc, rect.left, rect.top, size.width, size.height, memory.Get(), 0, 0, SRCCOPY) ? 1 : 0;
}
