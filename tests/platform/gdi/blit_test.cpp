// Memory contexts, bitmaps, blits, clipping, saved states and object lifetime.
#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

// A COLORREF keeps red in its low byte, while the framebuffer keeps it in the high one. The same
// red is therefore 0x0000FF for the drawing calls and 0xFF0000 when pixels are compared.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr std::uint32_t RedPixel = 0xFF0000;

// A 4 by 3 bitmap whose pixel (x, y) is 0x00XXYY00 + 0x10.
HBITMAP PatternBitmap() {
    // Pixels are written straight into the bitmap's framebuffer, so the pattern does not depend on
    // the drawing calls under test. The position is part of the value, which makes a shifted or
    // flipped copy visible.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 3);
    Framebuffer* pixels = BitmapPixels(bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pixels->Row(y)[x] = (static_cast<std::uint32_t>(x) << 16) | (y << 8) | 0x10;
    return bitmap;
}

// Must stay the same formula as in PatternBitmap. Pixel (2, 1) is 0x020110.
std::uint32_t PatternAt(int x, int y) { return (static_cast<std::uint32_t>(x) << 16) | (y << 8) | 0x10; }

TEST(Bitmaps, SelectedIntoMemoryContextAndCopiedWithSrcCopy) {
    Canvas canvas(10, 8);
    HBITMAP bitmap = PatternBitmap();
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);

    HDC memory = CreateCompatibleDC(canvas.dc);
    // A new memory context already holds a bitmap. It is kept and selected back at the end, so
    // that the test's own bitmap is free when it is deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    // The width of a memory context is that of the bitmap selected into it.
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 4);
    ASSERT_TRUE(BitBlt(canvas.dc, 3, 2, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Four by three pixels placed at (3, 2) cover x 3 to 6 and y 2 to 4; all others must
            // still be the sentinel.
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
            ASSERT_EQ(canvas.At(x, y), inside ? PatternAt(x - 3, y - 2) : Sentinel) << x << "," << y;
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(Bitmaps, DrawingIntoAMemoryContextReachesTheBitmap) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 6, 6);
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(Red);
    const RECT rect{-2, -2, 3, 3};  // partly outside: clipped to the bitmap
    FillRect(memory, &rect, brush);
    const Framebuffer* pixels = BitmapPixels(bitmap);
    // The right and bottom edges of 3 are not painted, so (2, 2) is the last red pixel. (3, 3)
    // keeps the 0 a new bitmap starts with.
    EXPECT_EQ(pixels->Row(2)[2], RedPixel);
    EXPECT_EQ(pixels->Row(3)[3], 0U);
    // GetPixel answers in COLORREF order, hence Red here and RedPixel above.
    EXPECT_EQ(GetPixel(memory, 0, 0), Red);
    // The context goes first, which releases the bitmap selected into it before that is deleted.
    DeleteDC(memory);
    DeleteObject(brush);
    DeleteObject(bitmap);
}

TEST(Bitmaps, RasterOperationsMixWithTheTarget) {
    struct Case {
        const char* name;
        DWORD rop;
        std::uint32_t want;  // with source 0x0F0F0F over target 0x123456
    };
    // Results must keep the top byte clear: inverting 0x0F0F0F in 32 bits gives 0xFFF0F0F0, but
    // 0xF0F0F0 is expected.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, 0x0F0F0F},
        {"SRCAND", SRCAND, 0x123456 & 0x0F0F0F},
        {"SRCPAINT", SRCPAINT, 0x123456 | 0x0F0F0F},
        {"SRCINVERT", SRCINVERT, 0x123456 ^ 0x0F0F0F},
        {"NOTSRCCOPY", NOTSRCCOPY, 0xF0F0F0},
        {"DSTINVERT", DSTINVERT, 0x123456 ^ 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0x000000},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(4, 4);
        HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
        BitmapPixels(bitmap)->pixels.assign(4, 0x0F0F0F);
        HDC memory = CreateCompatibleDC(canvas.dc);
        SelectObject(memory, bitmap);
        BitBlt(canvas.dc, 1, 1, 2, 2, memory, 0, 0, c.rop);
        // Checks the pixels around the 2 by 2 target as well, so an operation that ignores its
        // source, such as WHITENESS, must still keep to the rectangle.
        EXPECT_TRUE(ShapeIs(canvas, c.want, [](int x, int y) { return x >= 1 && x <= 2 && y >= 1 && y <= 2; }));
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
}

TEST(Bitmaps, OverlappingCopyWithinOneTarget) {
    Canvas canvas(8, 1);
    for (int x = 0; x < 8; ++x) canvas.pixels.Row(0)[x] = static_cast<std::uint32_t>(x);
    // Source x 0 to 4 and target x 2 to 6 share 2 to 4. Copying from left to right in place would
    // read pixels already overwritten and give 0 1 0 1 0 1 0 7, so the source has to survive until
    // it is read.
    BitBlt(canvas.dc, 2, 0, 5, 1, canvas.dc, 0, 0, SRCCOPY);
    const std::uint32_t want[8] = {0, 1, 0, 1, 2, 3, 4, 7};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.At(x, 0), want[x]) << x;
}

TEST(Clipping, SurfaceClipListAndContextClipBothApply) {
    Framebuffer pixels;
    pixels.Resize(12, 10, Sentinel);
    ClipRegion clip;
    clip.rects = {RECT{0, 0, 6, 10}, RECT{8, 0, 12, 10}};  // a gap at x 6 and 7
    // The clip list is in framebuffer coordinates, while drawing calls are offset by the origin:
    // logical (0, 0) is framebuffer (1, 1).
    HDC dc = CreateSurfaceDC(&pixels, POINT{1, 1}, clip, nullptr);
    HBRUSH brush = CreateSolidBrush(Red);
    const RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, brush);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(pixels.Row(0)[x], x == 6 || x == 7 ? Sentinel : RedPixel) << x;

    pixels.pixels.assign(pixels.pixels.size(), Sentinel);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 9, 4), COMPLEXREGION);  // target x 1..9 less the gap
    // Logical 1 and 2 in both directions are cut out, which is framebuffer 2 and 3.
    EXPECT_EQ(ExcludeClipRect(dc, 1, 1, 3, 3), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The box is in logical coordinates and spans the gap and the hole: framebuffer edge 10 less
    // the origin 1 gives a right edge of 9.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 9);
    EXPECT_EQ(box.bottom, 4);
    FillRect(dc, &all, brush);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The loops run over framebuffer pixels, so the origin is taken off before comparing
            // with the context's clip. The gap at 6 and 7 is compared unshifted.
            const int lx = x - 1;
            const int ly = y - 1;
            bool inside = lx >= 0 && lx < 9 && ly >= 0 && ly < 4 && x != 6 && x != 7;
            if (lx >= 1 && lx < 3 && ly >= 1 && ly < 3) inside = false;
            ASSERT_EQ(pixels.Row(y)[x], inside ? RedPixel : Sentinel) << x << "," << y;
        }
    }
    // Removing the context's clip leaves the window's.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 5, 0));  // target x 6: the gap
    // Framebuffer (8, 9) lies in the second rectangle and below the removed clip, which ended at
    // logical y 4.
    EXPECT_TRUE(PtVisible(dc, 7, 8));
    DestroySurfaceDC(dc);
    DeleteObject(brush);
}

TEST(Clipping, EmptyClipDrawsNothingAndClipsBlits) {
    Framebuffer pixels;
    pixels.Resize(6, 6, Sentinel);
    // A clip with no rectangles means nothing is visible, not that drawing is unlimited.
    HDC dc = CreateSurfaceDC(&pixels, POINT{0, 0}, ClipRegion{}, nullptr);
    HBRUSH brush = CreateSolidBrush(Red);
    const RECT all{0, 0, 6, 6};
    FillRect(dc, &all, brush);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    // Replaces the clip of a live context, so the same context can draw from here on.
    SetSurfaceClip(dc, ClipRegion{{RECT{2, 2, 4, 4}}});
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 6, 6);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, 6, 6, memory, 0, 0, SRCCOPY);
    int black = 0;
    for (std::uint32_t p : pixels.pixels) black += p == 0 ? 1 : 0;
    // The source bitmap is all 0, so the copied pixels can be counted: the 2 by 2 clip lets
    // through four of the 36.
    EXPECT_EQ(black, 4);
    EXPECT_EQ(pixels.Row(2)[2], 0U);
    EXPECT_EQ(pixels.Row(4)[4], Sentinel);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DestroySurfaceDC(dc);
    DeleteObject(brush);
}

TEST(State, SaveAndRestoreBringBackSelectionsColoursAndClip) {
    Canvas canvas(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    SetTextColor(canvas.dc, RGB(1, 2, 3));
    const int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    // Four kinds of state change after the save: pen, text colour, clip and origin. One restore
    // has to undo them all.
    SelectObject(canvas.dc, pen);
    SetTextColor(canvas.dc, RGB(9, 9, 9));
    IntersectClipRect(canvas.dc, 0, 0, 2, 2);
    SetViewportOrgEx(canvas.dc, 3, 3, nullptr);
    // A level of -1 means the most recent save.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(1, 2, 3));
    MoveToEx(canvas.dc, 0, 5, nullptr);
    // LineTo leaves out its end point, so x 7 is the last pixel drawn. A leftover clip of 2 by 2
    // or an origin of (3, 3) would keep the line away from it, and a leftover red pen would not
    // give 0.
    LineTo(canvas.dc, 8, 5);
    EXPECT_EQ(canvas.At(7, 5), 0U);  // the black pen again, unclipped, no offset
    EXPECT_FALSE(RestoreDC(canvas.dc, 1));  // nothing saved any more
    DeleteObject(pen);
}

TEST(Objects, DeletedWhileSelectedGoesWhenDeselected) {
    Canvas canvas(4, 4);
    HBRUSH brush = CreateSolidBrush(Red);
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    // Reports success at once, but the brush lives on until the context lets go of it.
    EXPECT_TRUE(DeleteObject(brush));
    // Still usable while selected.
    Rectangle(canvas.dc, 0, 0, 4, 4);
    EXPECT_EQ(canvas.At(1, 1), RedPixel);
    LOGBRUSH info{};
    EXPECT_GT(GetObject(brush, sizeof info, &info), 0);
    // Selecting the old brush finishes the pending delete. From here the handle is unknown:
    // GetObject gives 0, and deleting or selecting it again is refused.
    SelectObject(canvas.dc, old);
    EXPECT_EQ(GetObject(brush, sizeof info, &info), 0);
    // Stock objects survive any delete; unknown handles are refused.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetObject(GetStockObject(BLACK_BRUSH), sizeof info, &info), 0);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
    EXPECT_FALSE(DeleteDC(canvas.dc));  // window contexts are released, never deleted
}

TEST(Objects, BitmapsOnlyGoIntoMemoryContexts) {
    Canvas canvas(4, 4);
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 2, 2);
    // A context over a surface draws into a fixed framebuffer, so it refuses the bitmap and
    // returns null.
    EXPECT_EQ(SelectObject(canvas.dc, bitmap), nullptr);
    // A negative width is refused with null instead of producing a bitmap.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 4), nullptr);
    DeleteObject(bitmap);
}

}  // namespace
