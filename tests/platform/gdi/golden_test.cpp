// Small golden images of the drawing that the framework builds its look
// from: bevels, frames, dots and focus rectangles. Regenerate with
// LISTXFR_UPDATE_GOLDEN=1 and review the change; on a mismatch the actual
// image and a diff are written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Canvas.h"
#include "platform/raster/png.h"
#include "tests/golden.h"

namespace {

// Draws a fixed 64 by 40 scene through GDI and compares its pixels with a stored PNG; a second
// test checks the PNG writer and reader by sending a small image through both. DrawLook paints the
// scene on any device context, and CompareWithGolden turns a short name into the golden and output
// paths. Drawing order matters, because later lines and the focus rectangle work on pixels that
// earlier calls have set.
constexpr COLORREF Face = RGB(192, 192, 192);
constexpr COLORREF Shadow = RGB(128, 128, 128);
constexpr COLORREF Highlight = RGB(255, 255, 255);
constexpr COLORREF FrameColour = RGB(0, 0, 0);

// LineTo leaves out the end pixel, so callers aim one pixel past the last one they want. The old
// pen goes back in so that the caller can delete its own.
void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
}

// The framework's raised and sunken picture-button bevels and its sunken
// edit-field frame, drawn with the same calls.
void DrawLook(HDC dc) {
    HPEN face = CreatePen(PS_SOLID, 1, Face);
    HPEN shadow = CreatePen(PS_SOLID, 1, Shadow);
    HPEN highlight = CreatePen(PS_SOLID, 1, Highlight);
    HPEN frame = CreatePen(PS_SOLID, 1, FrameColour);
    HBRUSH faceBrush = CreateSolidBrush(Face);
    HBRUSH frameBrush = CreateSolidBrush(FrameColour);
    const RECT all{0, 0, 64, 40};
    FillRect(dc, &all, faceBrush);

    // Raised bevel at (2, 2, 22, 18).
    int l = 2, t = 2, r = 22, b = 18;
    RECT raised{l, t, r, b};
    FrameRect(dc, &raised, frameBrush);
    // Covers y 15 up to 4 at x 3. The corner (3, 3) is left for the next line, which starts there.
    Line(dc, highlight, l + 1, b - 3, l + 1, t + 1);
    Line(dc, highlight, l + 1, t + 1, r - 2, t + 1);
    Line(dc, shadow, r - 2, t + 2, r - 2, b - 2);
    Line(dc, shadow, r - 2, b - 2, l + 1, b - 2);
    // Two lines of one pixel each put the face colour at (3, 16) and (20, 3), the corners where
    // highlight and shadow meet.
    Line(dc, face, l + 1, b - 2, l + 2, b - 2);
    Line(dc, face, r - 2, t + 1, r - 3, t + 1);
    // This is (5, 5, 19, 15). The dots are exclusive-ored, so their colour depends on the face
    // fill already being there.
    RECT focus{l + 3, t + 3, r - 3, b - 3};
    DrawFocusRect(dc, &focus);

    // Sunken bevel at (26, 2, 46, 18).
    l = 26, t = 2, r = 46, b = 18;
    RECT sunken{l, t, r, b};
    FrameRect(dc, &sunken, frameBrush);
    Line(dc, shadow, l + 1, b - 2, l + 1, t + 1);
    Line(dc, shadow, l + 1, t + 1, r - 1, t + 1);
    Line(dc, face, l + 2, b - 2, l + 2, t + 2);
    Line(dc, face, l + 2, t + 2, r - 1, t + 2);

    // A sunken edit field around (6, 26, 40, 34).
    l = 6, t = 26, r = 40, b = 34;
    RECT field{l - 1, t - 1, r + 1, b + 1};
    FrameRect(dc, &field, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Line(dc, shadow, l - 3, b + 1, l - 3, t - 3);
    Line(dc, shadow, l - 3, t - 3, r + 2, t - 3);
    Line(dc, frame, l - 2, b, l - 2, t - 2);
    Line(dc, frame, l - 2, t - 2, r + 1, t - 2);
    Line(dc, highlight, l - 3, b + 2, r + 2, b + 2);
    // Ends at t - 4 = 22 so that y 23 is still drawn; the highlight thus owns the top right corner
    // (42, 23), where the shadow line stopped at x 41.
    Line(dc, highlight, r + 2, b + 2, r + 2, t - 4);
    Line(dc, face, l - 2, b + 1, r + 1, b + 1);
    Line(dc, face, r + 1, b + 1, r + 1, t - 3);

    // Two wait-window dots and a dotted column outline.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 48, 4, 58, 14);
    Ellipse(dc, 48, 20, 54, 26);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    SelectObject(dc, dotted);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 44, 28, 62, 38);
    // The dotted pen must leave the context before it is deleted below.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);

    for (HGDIOBJ object : {face, shadow, highlight, frame, dotted}) DeleteObject(object);
    DeleteObject(faceBrush);
    DeleteObject(frameBrush);
}

void CompareWithGolden(const Framebuffer& actual, const std::string& name) {
    CompareWithGoldenFile(actual, std::string(LISTXFR_GOLDEN_DIR) + "/gdi/" + name + ".png",
                          std::string(LISTXFR_TEST_OUTPUT_DIR) + "/" + name);
}

// The canvas is exactly as large as the rectangle DrawLook fills first, so no background shows in
// the image.
TEST(Golden, BevelsFramesDotsAndFocus) {
    Canvas canvas(64, 40);
    DrawLook(canvas.dc);
    CompareWithGolden(canvas.pixels, "bevels");
}

TEST(Png, RoundTripKeepsEveryPixel) {
    Framebuffer image;
    image.Resize(7, 5);
    // The mask matters from i = 26 on, where the product passes 0xFFFFFF and would spill into the
    // top byte.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint32_t>(i * 0x0A1B2C) & 0xFFFFFF;
    const std::string path = std::string(LISTXFR_TEST_OUTPUT_DIR) + "/roundtrip.png";
    ASSERT_EQ(WritePng(image, path.c_str()), 1);
    Framebuffer back;
    ASSERT_EQ(ReadPng(path.c_str(), &back), 1);
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, image.pixels);
    // The failed read must also clear the 7 by 5 size left from the read before.
    EXPECT_EQ(ReadPng((path + ".missing").c_str(), &back), 0);
    EXPECT_EQ(back.width, 0);
    Framebuffer empty;
    EXPECT_EQ(WritePng(empty, path.c_str()), 0);
}

}  // namespace
