// Pixel tests of lines, rectangles, ellipses, frames and the focus rectangle.
#include <gtest/gtest.h>

#include "Canvas.h"

namespace {

// Draws single shapes on small canvases whose pixels start as Sentinel, then checks which pixels
// changed and to what colour. Most tests state the expected shape as a condition on x and y, so a
// stray pixel fails as surely as a missing one. Pens and brushes are created per test or per case,
// and a stock object is selected in their place before they are deleted.
constexpr COLORREF Red = RGB(255, 0, 0);
// A COLORREF keeps red in its low byte, while canvas pixels keep it in the high one. Blue is
// therefore 0xFF0000 as a COLORREF but 0x0000FF as a pixel, and each colour needs both constants.
constexpr std::uint32_t RedPixel = 0xFF0000;
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr std::uint32_t BluePixel = 0x0000FF;

struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    // True for exactly the pixels that the line has to paint.
    std::function<bool(int, int)> inside;
};

TEST(Lines, EndPointIsLeftOut) {
    // Each direction comes with its reverse, which shows that the pixel left out is the end point
    // and not simply the right or lower one: from 2 to 9 paints x 2..8, from 9 to 2 paints x 3..9.
    const LineCase cases[] = {
        {"left to right", {2, 5}, {9, 5}, [](int x, int y) { return y == 5 && x >= 2 && x <= 8; }},
        {"right to left", {9, 5}, {2, 5}, [](int x, int y) { return y == 5 && x >= 3 && x <= 9; }},
        {"top to bottom", {4, 1}, {4, 8}, [](int x, int y) { return x == 4 && y >= 1 && y <= 7; }},
        {"bottom to top", {4, 8}, {4, 1}, [](int x, int y) { return x == 4 && y >= 2 && y <= 8; }},
        {"diagonal", {1, 1}, {6, 6}, [](int x, int y) { return x == y && x >= 1 && x <= 5; }},
        {"back diagonal", {6, 1}, {1, 6}, [](int x, int y) { return x + y == 7 && x >= 2 && x <= 6; }},
        {"one pixel long", {3, 3}, {4, 3}, [](int x, int y) { return x == 3 && y == 3; }},
        {"no length", {3, 3}, {3, 3}, [](int, int) { return false; }},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case keeps the ink of one line out of the check of the next.
        Canvas canvas(12, 10);
        HPEN pen = CreatePen(PS_SOLID, 1, Red);
        HGDIOBJ old = SelectObject(canvas.dc, pen);
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        EXPECT_TRUE(ShapeIs(canvas, RedPixel, c.inside));
        // The current position moves to the end point although that pixel is not painted, so a
        // following LineTo would start there and fill it.
        POINT position{};
        GetCurrentPositionEx(canvas.dc, &position);
        EXPECT_EQ(position.x, c.to.x);
        EXPECT_EQ(position.y, c.to.y);
        SelectObject(canvas.dc, old);
        DeleteObject(pen);
    }
}

TEST(Lines, NullPenDrawsNothingAndDottedPenSkipsEveryOtherPixel) {
    Canvas canvas(12, 4);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 12, 1);
    // All 12 * 4 pixels are still untouched.
    EXPECT_EQ(canvas.Count(Sentinel), 48);

    HPEN dotted = CreatePen(PS_DOT, 1, Red);
    SelectObject(canvas.dc, dotted);
    MoveToEx(canvas.dc, 0, 2, nullptr);
    LineTo(canvas.dc, 10, 2);
    // The pattern starts with a drawn pixel, so the dots fall on x 0, 2, 4, 6 and 8.
    EXPECT_TRUE(ShapeIs(canvas, RedPixel, [](int x, int y) { return y == 2 && x < 10 && x % 2 == 0; }));
    // A pen must not be deleted while it is selected, so a stock pen takes its place first.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

TEST(Rectangles, PenOutlinesAndBrushFillsInsideTheExclusiveBounds) {
    Canvas canvas(12, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HBRUSH brush = CreateSolidBrush(Blue);
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, brush);
    Rectangle(canvas.dc, 2, 3, 9, 10);  // x 2..8, y 3..9
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x <= 8 && y >= 3 && y <= 9;
            const bool edge = inside && (x == 2 || x == 8 || y == 3 || y == 9);
            // The outline wins over the fill: (2, 3) is red, (3, 4) is blue and (9, 10) is
            // untouched.
            const std::uint32_t want = edge ? RedPixel : inside ? BluePixel : Sentinel;
            // ASSERT stops at the first wrong pixel, so a shifted shape does not report a failure
            // for each of the 144 pixels.
            ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
    }
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Rectangles, NullPenLeavesOutRightColumnAndBottomRow) {
    // The classic way to paint a whole client area: right and bottom + 1.
    Canvas canvas(10, 8);
    HBRUSH brush = CreateSolidBrush(Blue);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, brush);
    // With a visible pen these bounds cover x 1..6 and y 1..5. Without one the fill ends a pixel
    // earlier on the right and at the bottom, at x 5 and y 4.
    Rectangle(canvas.dc, 1, 1, 7, 6);
    EXPECT_TRUE(ShapeIs(canvas, BluePixel, [](int x, int y) { return x >= 1 && x <= 5 && y >= 1 && y <= 4; }));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Rectangles, NullBrushDrawsOnlyTheOutline) {
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    SelectObject(canvas.dc, pen);
    // With no brush the inside has to keep what was there, so the condition below accepts red on
    // the four edges only.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc, 1, 1, 6, 5);
    EXPECT_TRUE(ShapeIs(canvas, RedPixel, [](int x, int y) {
        const bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
        return inside && (x == 1 || x == 5 || y == 1 || y == 4);
    }));
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Rectangles, FillFrameAndInvert) {
    Canvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(Red);
    const RECT rect{2, 2, 8, 7};
    // FrameRect takes a brush, not a pen, and draws its border one pixel wide inside the exclusive
    // bounds: x 2..7 and y 2..6.
    FrameRect(canvas.dc, &rect, brush);
    EXPECT_TRUE(ShapeIs(canvas, RedPixel, [](int x, int y) {
        const bool inside = x >= 2 && x <= 7 && y >= 2 && y <= 6;
        return inside && (x == 2 || x == 7 || y == 2 || y == 6);
    }));
    // Filling the same rectangle paints over the frame and must not reach beyond it.
    FillRect(canvas.dc, &rect, brush);
    EXPECT_TRUE(ShapeIs(canvas, RedPixel, [](int x, int y) { return x >= 2 && x <= 7 && y >= 2 && y <= 6; }));
    // Inverting red 0xFF0000 gives 0x00FFFF. Pixel (8, 7) lies just past the exclusive corner and
    // must not change.
    InvertRect(canvas.dc, &rect);
    EXPECT_EQ(canvas.At(2, 2), 0x00FFFFU);
    EXPECT_EQ(canvas.At(8, 7), Sentinel);
    // An empty or inside-out rectangle draws nothing.
    const RECT empty{5, 5, 5, 9};
    const RECT inverted{6, 6, 3, 3};
    FillRect(canvas.dc, &empty, brush);
    FillRect(canvas.dc, &inverted, brush);
    // This pixel is in the column and rows of the empty rectangle but below the earlier fill, so
    // it would show any column painted by mistake.
    EXPECT_EQ(canvas.At(5, 8), Sentinel);
    DeleteObject(brush);
}

TEST(Ellipses, StayInsideTheBoxAndTouchEverySide) {
    // The sizes are 10 by 10, 17 by 7, 3 by 3 and 1 by 5, which covers even and odd sides and
    // shapes too small to have an inside.
    const RECT boxes[] = {{1, 1, 11, 11}, {2, 3, 19, 10}, {0, 0, 3, 3}, {4, 4, 5, 9}};
    for (const RECT& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.left << "," << box.top << "," << box.right << "," << box.bottom);
        Canvas canvas(20, 12);
        HPEN pen = CreatePen(PS_SOLID, 1, Red);
        HBRUSH brush = CreateSolidBrush(Blue);
        SelectObject(canvas.dc, pen);
        SelectObject(canvas.dc, brush);
        Ellipse(canvas.dc, box.left, box.top, box.right, box.bottom);
        // The bounds have exclusive right and bottom edges, like the box, so the two compare
        // directly.
        const RECT ink = InkBounds(canvas);
        EXPECT_EQ(ink.left, box.left);
        EXPECT_EQ(ink.top, box.top);
        EXPECT_EQ(ink.right, box.right);
        EXPECT_EQ(ink.bottom, box.bottom);
        // Symmetric both ways, so the shape cannot lean.
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                // The right edge is exclusive, hence the - 1: in the box from 1 to 11, x 1 mirrors
                // 10 and x 5 mirrors 6.
                const int mx = box.left + box.right - 1 - x;
                const int my = box.top + box.bottom - 1 - y;
                ASSERT_EQ(canvas.At(x, y), canvas.At(mx, y)) << x << "," << y;
                ASSERT_EQ(canvas.At(x, y), canvas.At(x, my)) << x << "," << y;
            }
        }
        // The centre is filled with the brush once the ellipse has an inside.
        if (box.right - box.left >= 5 && box.bottom - box.top >= 5) {
            // The 3 by 3 and 1 by 5 boxes skip this check. In the first box the centre is (6, 6).
            EXPECT_EQ(canvas.At((box.left + box.right) / 2, (box.top + box.bottom) / 2), BluePixel);
        }
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(Ellipses, WaitDotIsRoundAndSolid) {
    // The black dot of a wait window: black pen and brush in a 10 by 10 box.
    Canvas canvas(12, 12);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc, 1, 1, 11, 11);
    // Row spans: the centre rows run the full width, the corners stay clear.
    EXPECT_EQ(canvas.At(1, 5), 0U);
    EXPECT_EQ(canvas.At(10, 6), 0U);
    EXPECT_EQ(canvas.At(5, 1), 0U);
    // The corners of the box lie outside the curve.
    EXPECT_EQ(canvas.At(1, 1), Sentinel);
    EXPECT_EQ(canvas.At(10, 10), Sentinel);
    const RECT ink = InkBounds(canvas);
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.right, 11);
    // Every row inside the box is one solid span.
    for (int y = 1; y < 11; ++y) {
        int changes = 0;
        // Counts the switches between black and not black along a row. Columns 0 and 11 lie
        // outside the box, so a single span gives one switch in and one out; a gap would make it
        // four and an empty row zero.
        for (int x = 1; x < 12; ++x) changes += (canvas.At(x, y) == 0) != (canvas.At(x - 1, y) == 0) ? 1 : 0;
        EXPECT_EQ(changes, 2) << "row " << y;
    }
    // Erasing with the white pen and brush leaves no black.
    SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    Ellipse(canvas.dc, 1, 1, 11, 11);
    // This holds only if the white ellipse covers every pixel of the black one.
    EXPECT_EQ(canvas.Count(0), 0);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
}

TEST(Polygons, FilledInsideAndOutlinedOnEveryCorner) {
    // A rectangle given as a polygon covers the same pixels as Rectangle,
    // plus its right column and bottom row drawn by the closing outline.
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HBRUSH brush = CreateSolidBrush(Blue);
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, brush);
    // Polygon corners are points on the outline, not exclusive bounds, so x 7 and y 6 are painted.
    const POINT square[] = {{2, 2}, {7, 2}, {7, 6}, {2, 6}};
    Polygon(canvas.dc, square, 4);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 7 && y >= 2 && y <= 6;
            const bool edge = inside && (x == 2 || x == 7 || y == 2 || y == 6);
            ASSERT_EQ(canvas.At(x, y), edge ? RedPixel : inside ? BluePixel : Sentinel) << x << "," << y;
        }
    }
    // A triangle: filled rows shrink towards the apex and stay symmetric
    // about x = 6 (pixel x mirrors pixel 11 - x; the corners are pixel edges).
    Canvas triangle(13, 8);
    // Without a pen only the fill is drawn, which leaves the outline rule out of the symmetry
    // check.
    SelectObject(triangle.dc, GetStockObject(NULL_PEN));
    SelectObject(triangle.dc, brush);
    const POINT corners[] = {{6, 0}, {12, 7}, {0, 7}};
    Polygon(triangle.dc, corners, 3);
    int lastWidth = 0;
    for (int y = 0; y < 7; ++y) {
        int width = 0;
        for (int x = 0; x < 13; ++x) width += triangle.At(x, y) == BluePixel ? 1 : 0;
        // Neighbouring rows may be equally wide, but no row may be narrower than the one above it.
        EXPECT_GE(width, lastWidth) << y;
        for (int x = 0; x < 12; ++x) ASSERT_EQ(triangle.At(x, y), triangle.At(11 - x, y)) << x << "," << y;
        lastWidth = width;
    }
    // The triangle has an area of 12 * 7 / 2 = 42, so the limit leaves room for how edge pixels
    // are rounded.
    EXPECT_GT(triangle.Count(BluePixel), 30);
    EXPECT_EQ(triangle.At(12, 6), Sentinel);
    // The brush is selected into two contexts and has to leave both before it can be deleted.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(triangle.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(FocusRect, DottedByExclusiveOrAndDrawnTwiceRestores) {
    Canvas canvas(16, 12);
    const RECT rect{2, 2, 12, 9};
    DrawFocusRect(canvas.dc, &rect);
    int dots = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool edge = x >= 2 && x <= 11 && y >= 2 && y <= 8 && (x == 2 || x == 11 || y == 2 || y == 8);
            // Every other pixel is inverted, chosen by the parity of x + y, so the dots stay
            // regular around the corners: (2, 2) and (4, 2) change, (3, 2) does not.
            const bool dot = edge && (x + y) % 2 == 0;
            ASSERT_EQ(canvas.At(x, y), dot ? (Sentinel ^ 0xFFFFFFU) : Sentinel) << x << "," << y;
            dots += dot ? 1 : 0;
        }
    }
    EXPECT_GT(dots, 10);
    DrawFocusRect(canvas.dc, &rect);
    // A second exclusive-or with the same pattern undoes the first, so no saved background is
    // needed to remove the rectangle.
    EXPECT_EQ(canvas.Count(Sentinel), 16 * 12);
}

TEST(FocusRect, PatternFollowsTheWindowNotTheDesktop) {
    // The same client rectangle inverts the same pixels wherever the window is.
    Canvas near(20, 20, POINT{0, 0});
    // The offset has the odd sum 3 + 2 = 5. If the dots followed the bitmap's own coordinates,
    // their parity would flip here and the comparison would fail.
    Canvas far(20, 20, POINT{3, 2});
    const RECT rect{1, 1, 9, 9};
    DrawFocusRect(near.dc, &rect);
    DrawFocusRect(far.dc, &rect);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(near.At(x, y), far.At(x + 3, y + 2)) << x << "," << y;
}

TEST(Pixels, SetAndGetInLogicalCoordinates) {
    Canvas canvas(8, 8, POINT{2, 3});
    EXPECT_EQ(SetPixel(canvas.dc, 1, 1, Red), Red);
    // The origin (2, 3) is added to the logical point (1, 1).
    EXPECT_EQ(canvas.At(3, 4), RedPixel);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), Red);
    EXPECT_EQ(GetPixel(canvas.dc, 6, 0), CLR_INVALID);  // beyond the target
    // Negative logical coordinates are valid as such, but -3 + 2 = -1 is left of the bitmap.
    EXPECT_EQ(SetPixel(canvas.dc, -3, 0, Red), CLR_INVALID);
}

TEST(Modes, XorPenDrawnTwiceRestores) {
    Canvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x0F, 0xF0, 0x55));
    SelectObject(canvas.dc, pen);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    SetROP2(canvas.dc, R2_XORPEN);
    Rectangle(canvas.dc, 1, 1, 9, 9);
    // Also shows that the outline visits the corner once: a second exclusive-or would cancel the
    // first and leave Sentinel.
    EXPECT_EQ(canvas.At(1, 1), Sentinel ^ 0x0FF055U);
    Rectangle(canvas.dc, 1, 1, 9, 9);
    EXPECT_EQ(canvas.Count(Sentinel), 100);
    SetROP2(canvas.dc, R2_COPYPEN);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

}  // namespace
