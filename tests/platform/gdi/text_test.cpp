// Fonts and text: metrics, extents, where ink lands, and DrawText layout.
// Text pixels are never compared; only sizes and the boxes ink falls in.
#include <gtest/gtest.h>

#include <cstring>

#include "Canvas.h"

namespace {

// Measures and draws text in several fonts and checks the results against each other: extents
// against metrics, ink boxes against extents, and DrawText layouts against widths measured
// beforehand. The fixture sets the font directory before each test and offers helpers to create a
// font and to read its metrics. Tests that only measure use a 4 by 4 canvas, since measuring needs
// a context but no room to draw. A created font belongs to its test, which deselects it before
// deleting it.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { GdiSetFontDirectory(LISTXFR_FONT_DIR); }

    // The sign of height matters: a negative value asks for that em size, a positive one for a
    // cell of that height, and zero for the default. The caller deletes the font.
    static HFONT Font(int height, int weight = FW_NORMAL, const char* face = "MS Sans Serif",
                      DWORD underline = 0) {
        return CreateFont(height, 0, 0, 0, weight, 0, underline, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    }

    // Puts the previous font back, so the caller may delete the measured one straight away.
    static TEXTMETRIC Metrics(HDC dc, HFONT font) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        return tm;
    }
};

TEST_F(TextTest, DialogFontHasTheClassicCell) {
    Canvas canvas(4, 4);
    HFONT font = Font(-11);
    ASSERT_NE(font, nullptr);
    const TEXTMETRIC tm = Metrics(canvas.dc, font);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A height of -11 sets the em to 11 pixels, and internal leading is what the cell adds to it:
    // a cell of 13 has 2.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    char face[80];
    EXPECT_GT(GetTextFace(canvas.dc, sizeof face, face), 0);
    // The context reports the family that was really chosen, not the "MS Sans Serif" that was
    // asked for.
    EXPECT_STREQ(face, "Liberation Sans");
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST_F(TextTest, MetricsGrowWithHeightAndBold) {
    Canvas canvas(4, 4);
    int lastHeight = 0;
    int lastWidth = 0;
    for (int size : {8, 11, 14, 20, 32, 48}) {
        SCOPED_TRACE(size);
        HFONT regular = Font(-size);
        HFONT bold = Font(-size, FW_BOLD);
        const TEXTMETRIC r = Metrics(canvas.dc, regular);
        const TEXTMETRIC b = Metrics(canvas.dc, bold);
        // Heights must grow at every step, while the average width, a whole number of pixels, may
        // stay the same between close sizes.
        EXPECT_GT(r.tmHeight, lastHeight);
        EXPECT_GE(r.tmAveCharWidth, lastWidth);
        EXPECT_GE(r.tmHeight, size);
        EXPECT_EQ(b.tmWeight, FW_BOLD);
        EXPECT_EQ(r.tmWeight, FW_NORMAL);
        // Bold text is wider, never lower.
        HGDIOBJ old = SelectObject(canvas.dc, regular);
        SIZE regularExtent{};
        // The text has 18 characters; the count is passed because these calls do not rely on a
        // terminating null.
        GetTextExtentPoint32(canvas.dc, "Conversion Utility", 18, &regularExtent);
        SelectObject(canvas.dc, bold);
        SIZE boldExtent{};
        GetTextExtentPoint32(canvas.dc, "Conversion Utility", 18, &boldExtent);
        SelectObject(canvas.dc, old);
        EXPECT_GT(boldExtent.cx, regularExtent.cx);
        EXPECT_GE(b.tmHeight, r.tmHeight);
        lastHeight = r.tmHeight;
        lastWidth = r.tmAveCharWidth;
        DeleteObject(regular);
        DeleteObject(bold);
    }
}

// Grey-level sizes measure with the font's full hinting, as the classic
// platform does: a 32-pixel heading laid out in a 233-pixel box fits it on
// one line, where the unhinted widths would make it 239 pixels and wrap.
TEST_F(TextTest, LargeTextKeepsTheHintedWidthsItWasLaidOutWith) {
    Canvas canvas(4, 4);
    HFONT font = Font(-32, FW_NORMAL, "Times New Roman");
    const TEXTMETRIC tm = Metrics(canvas.dc, font);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 32) << "a negative height is the em size";
    HGDIOBJ old = SelectObject(canvas.dc, font);
    constexpr int BoxWidth = 233;
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc, "Conversion Utility", 18, &extent);
    EXPECT_LE(extent.cx, BoxWidth);
    // The lower limit catches widths that are far too small, which would also fit the box: the
    // extent must be 225 to 233.
    EXPECT_GE(extent.cx, BoxWidth - 8);
    RECT box{0, 0, BoxWidth, 100};
    // The returned height equals one line only if the text did not wrap; two lines would return
    // twice as much. DT_CALCRECT measures without drawing.
    EXPECT_EQ(DrawText(canvas.dc, "Conversion Utility", -1, &box, DT_CENTER | DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST_F(TextTest, PositiveHeightAsksForTheCellAndZeroForTheDefault) {
    Canvas canvas(4, 4);
    HFONT cell = Font(20);
    HFONT character = Font(-20);
    HFONT standard = Font(0, FW_NORMAL, "System");
    // A cell of 20 includes the internal leading, so its letters are smaller than those of the -20
    // font, whose cell has to exceed 20.
    EXPECT_LE(Metrics(canvas.dc, cell).tmHeight, 20);
    EXPECT_GT(Metrics(canvas.dc, character).tmHeight, 20);
    EXPECT_EQ(Metrics(canvas.dc, standard).tmHeight, 16);
    // A fresh context holds the stock system font with the same cell.
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    DeleteObject(cell);
    DeleteObject(character);
    DeleteObject(standard);
}

TEST_F(TextTest, FacesMapToTheirLiberationFamilies) {
    struct Case {
        const char* face;
        const char* family;
    };
    // The two spellings of "MS Sans Serif" show that face names match regardless of case.
    const Case cases[] = {{"MS Sans Serif", "Liberation Sans"},
                          {"ms sans serif", "Liberation Sans"},
                          {"System", "Liberation Sans"},
                          {"", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"}};
    Canvas canvas(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        HFONT font = Font(-12, FW_NORMAL, c.face);
        ASSERT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        char face[80];
        GetTextFace(canvas.dc, sizeof face, face);
        EXPECT_STREQ(face, c.family);
        SelectObject(canvas.dc, old);
        DeleteObject(font);
    }
}

TEST_F(TextTest, TextOutInkLandsInsideTheExtent) {
    for (int size : {11, 48}) {  // hinted monochrome and anti-aliased
        SCOPED_TRACE(size);
        Canvas canvas(260, 80);
        // The small size uses the sans face and the large one the serif face, so both mappings and
        // both ways of rendering are covered.
        HFONT font = Font(-size, FW_NORMAL, size > 16 ? "Times New Roman" : "MS Sans Serif");
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextColor(canvas.dc, RGB(0, 0, 0));
        SIZE extent{};
        GetTextExtentPoint32(canvas.dc, "Wage", 4, &extent);
        TextOut(canvas.dc, 10, 5, "Wage", 4);
        const RECT ink = InkBounds(canvas);
        // Without a lower limit, a single dot of ink would pass the box checks below.
        EXPECT_GT(ink.right - ink.left, extent.cx / 2);
        EXPECT_GE(ink.left, 9);  // a glyph may reach one pixel before its pen position
        EXPECT_LE(ink.right, 10 + extent.cx + 1);
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.bottom, 5 + extent.cy);
        if (size > 16) {
            // Anti-aliased: some edge pixels are neither ink nor background.
            int grey = 0;
            // Pure black is full ink and Sentinel is untouched background, so anything else is a
            // blended edge pixel.
            for (std::uint32_t p : canvas.pixels.pixels) grey += p != 0 && p != Sentinel ? 1 : 0;
            EXPECT_GT(grey, 0);
        }
        // Puts the stock font back, because a font must not be deleted while a context still holds
        // it.
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsTheCell) {
    Canvas canvas(80, 20);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(255, 255, 255));
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc, "OK", 2, &extent);
    TextOut(canvas.dc, 3, 2, "OK", 2);
    const RECT ink = InkBounds(canvas);
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 2);
    // In opaque mode the background covers the whole cell, so the box must match the extent
    // exactly, where transparent text only has to stay within it.
    EXPECT_EQ(ink.right, 3 + extent.cx);
    EXPECT_EQ(ink.bottom, 2 + extent.cy);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, TextAlignPlacesTheCellAroundTheReferencePoint) {
    // An opaque background makes the cell itself visible.
    Canvas probe(4, 4);
    HFONT font = Font(-11);
    SelectObject(probe.dc, font);
    SIZE e{};
    // Measured once on the small canvas; the expected cells below are all built from this extent
    // and the ascent.
    GetTextExtentPoint32(probe.dc, "Items", 5, &e);
    TEXTMETRIC tm{};
    GetTextMetrics(probe.dc, &tm);
    struct Case {
        const char* name;
        UINT align;
        RECT cell;  // expected, for the reference point (60, 30)
    };
    // TextOut gets the same point each time and only the alignment moves the cell. Centring halves
    // with integer division: a width of 25 would run from 60 - 12 = 48 to 73.
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP, {60, 30, 60 + e.cx, 30 + e.cy}},
        {"right", TA_RIGHT | TA_TOP, {60 - e.cx, 30, 60, 30 + e.cy}},
        {"centre", TA_CENTER | TA_TOP, {60 - e.cx / 2, 30, 60 - e.cx / 2 + e.cx, 30 + e.cy}},
        {"baseline", TA_LEFT | TA_BASELINE, {60, 30 - tm.tmAscent, 60 + e.cx, 30 - tm.tmAscent + e.cy}},
        {"bottom", TA_LEFT | TA_BOTTOM, {60, 30 - e.cy, 60 + e.cx, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 60);
        // All cases share one font, so each canvas has to give it back before the font is deleted
        // after the loop.
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, OPAQUE);
        SetBkColor(canvas.dc, RGB(255, 255, 255));
        SetTextAlign(canvas.dc, c.align);
        TextOut(canvas.dc, 60, 30, "Items", 5);
        const RECT ink = InkBounds(canvas);
        EXPECT_EQ(ink.left, c.cell.left);
        EXPECT_EQ(ink.top, c.cell.top);
        EXPECT_EQ(ink.right, c.cell.right);
        EXPECT_EQ(ink.bottom, c.cell.bottom);
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    }
    // With TA_UPDATECP the current position is used and moves on.
    SetTextAlign(probe.dc, TA_UPDATECP);
    MoveToEx(probe.dc, 5, 0, nullptr);
    // The point (99, 99) is ignored in this mode. Output starts at x 5, and the position moves
    // right by the width of the text.
    TextOut(probe.dc, 99, 99, "Items", 5);
    POINT position{};
    GetCurrentPositionEx(probe.dc, &position);
    EXPECT_EQ(position.x, 5 + e.cx);
    SelectObject(probe.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, ExtentsAddUpAndFitCounts) {
    Canvas canvas(4, 4);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    SIZE a{}, b{}, ab{};
    GetTextExtentPoint32(canvas.dc, "Cust", 4, &a);
    GetTextExtentPoint32(canvas.dc, "omers", 5, &b);
    GetTextExtentPoint32(canvas.dc, "Customers", 9, &ab);
    EXPECT_EQ(ab.cx, a.cx + b.cx);  // no kerning: an edit caret can add up widths
    int widths[9];
    int fit = 0;
    // The limit is exactly the width of "Cust", so four characters fit and a fifth does not. The
    // widths array holds running totals from the start of the text, not single character widths.
    GetTextExtentExPoint(canvas.dc, "Customers", 9, a.cx, &fit, widths, nullptr);
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(widths[3], a.cx);
    EXPECT_EQ(widths[8], ab.cx);
    SIZE empty{};
    GetTextExtentPoint32(canvas.dc, "", 0, &empty);
    EXPECT_EQ(empty.cx, 0);
    // Text without characters has no width but still has the height of a line, which keeps blank
    // lines from collapsing.
    EXPECT_GT(empty.cy, 0);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// One DrawText measurement: the text is laid out in a rectangle of the given width and has to come
// out as the given number of lines.
struct LayoutCase {
    const char* name;
    const char* text;
    UINT format;
    int width;
    int lines;  // expected number of lines
};

TEST_F(TextTest, DrawTextMeasuresLinesAndPrefixes) {
    Canvas canvas(4, 4);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    SIZE word{};
    GetTextExtentPoint32(canvas.dc, "Cancel", 6, &word);
    // One line is as high as the measured extent, so expected heights are whole multiples of it.
    const int cell = word.cy;
    SIZE pair{};
    // The width of two words with their space is the exact limit for wrapping: at this width three
    // words take two lines, and one pixel less pushes each word onto its own line.
    GetTextExtentPoint32(canvas.dc, "Cancel Cancel", 13, &pair);
    const LayoutCase cases[] = {
        {"single line", "&Cancel", DT_SINGLELINE, 200, 1},
        {"line breaks", "one\ntwo\r\nthree", 0, 200, 3},
        {"single line keeps breaks", "one\ntwo", DT_SINGLELINE, 200, 1},
        {"word wrap", "Cancel Cancel Cancel", DT_WORDBREAK, pair.cx, 2},
        {"word wrap one short", "Cancel Cancel Cancel", DT_WORDBREAK, pair.cx - 1, 3},
        {"long word stays whole", "CancelCancelCancel", DT_WORDBREAK, word.cx, 1},
        {"wrap and breaks", "Cancel Cancel\nCancel", DT_WORDBREAK, word.cx + 2, 3},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rect{0, 0, c.width, 100};
        // With DT_CALCRECT nothing is drawn. The height is both returned and written into the
        // rectangle, and the two must agree.
        const int height = DrawText(canvas.dc, c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * cell);
        EXPECT_EQ(rect.bottom, c.lines * cell);
    }
    // "&" is no character of its own; "&&" shows one "&".
    SIZE amp{};
    GetTextExtentPoint32(canvas.dc, "&", 1, &amp);
    RECT prefixed{0, 0, 200, 50};
    DrawText(canvas.dc, "&Cancel", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    // The prefix mark adds no width, so the result is that of plain "Cancel".
    EXPECT_EQ(prefixed.right, word.cx);
    RECT literal{0, 0, 200, 50};
    DrawText(canvas.dc, "&Cancel", -1, &literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // With DT_NOPREFIX the mark is an ordinary character and its width counts.
    EXPECT_EQ(literal.right, word.cx + amp.cx);
    RECT doubled{0, 0, 200, 50};
    DrawText(canvas.dc, "&&Cancel", -1, &doubled, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(doubled.right, word.cx + amp.cx);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, DrawTextAlignsAndClipsToItsRectangle) {
    struct Case {
        const char* name;
        UINT format;
    };
    const Case cases[] = {{"left", DT_LEFT}, {"centre", DT_CENTER}, {"right", DT_RIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 40);
        HFONT font = Font(-11);
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        SIZE extent{};
        GetTextExtentPoint32(canvas.dc, "Vendors", 7, &extent);
        RECT rect{10, 5, 110, 35};
        DrawText(canvas.dc, "Vendors", -1, &rect, c.format | DT_SINGLELINE | DT_VCENTER);
        const RECT ink = InkBounds(canvas);
        // The rectangle is 100 wide from x 10. With an extent of 42 the text would start at 10
        // when left, 39 when centred and 68 when right aligned.
        const int left = c.format == DT_CENTER ? 10 + (100 - extent.cx) / 2
                         : c.format == DT_RIGHT ? 110 - extent.cx
                                                : 10;
        // Allows one pixel on either side, since a glyph may reach slightly beyond its own advance
        // width.
        EXPECT_GE(ink.left, left - 1);
        EXPECT_LE(ink.right, left + extent.cx + 1);
        // Centring uses the line height, not the ink: in the 30 high rectangle a line of 13 starts
        // at 5 + 17 / 2 = 13.
        const int top = 5 + (30 - extent.cy) / 2;
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + extent.cy);
        SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    // A rectangle narrower than the text clips it.
    Canvas canvas(120, 40);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    // Only 10 pixels wide, far less than the word needs; DrawText clips unless DT_NOCLIP is given.
    RECT narrow{10, 5, 20, 30};
    DrawText(canvas.dc, "Employees", -1, &narrow, DT_SINGLELINE);
    const RECT ink = InkBounds(canvas);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 20);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, PrefixUnderlineSitsUnderItsLetter) {
    Canvas canvas(100, 30);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    SIZE before{};
    // The text starts at x 0, so the width of "E" is also the left edge of the x.
    GetTextExtentPoint32(canvas.dc, "E", 1, &before);
    SIZE letter{};
    GetTextExtentPoint32(canvas.dc, "x", 1, &letter);
    RECT rect{0, 0, 100, 30};
    DrawText(canvas.dc, "E&xit", -1, &rect, DT_SINGLELINE);
    // The underline is a full red row below the baseline across the x.
    int row = -1;
    // The search begins at the baseline, because above it the strokes of the letters are red too.
    // It stops at the first row that is red across the whole letter.
    for (int y = tm.tmAscent; y < tm.tmHeight && row < 0; ++y) {
        bool full = true;
        for (int x = before.cx; x < before.cx + letter.cx; ++x) full = full && canvas.At(x, y) == 0xFF0000;
        if (full) row = y;
    }
    ASSERT_GE(row, tm.tmAscent);
    // Nothing of it under the other letters.
    EXPECT_EQ(canvas.At(before.cx - 2, row), Sentinel);
    EXPECT_EQ(canvas.At(before.cx + letter.cx + 1, row), Sentinel);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, UnderlinedFontUnderlinesTheWholeRun) {
    Canvas canvas(100, 30);
    HFONT font = Font(-11, FW_NORMAL, "MS Sans Serif", 1);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmUnderlined, 1);
    SIZE extent{};
    GetTextExtentPoint32(canvas.dc, "Items", 5, &extent);
    TextOut(canvas.dc, 4, 2, "Items", 5);
    bool found = false;
    // The text is drawn at y 2, so the rows of the cell are shifted by 2 from the metrics.
    for (int y = 2 + tm.tmAscent; y < 2 + tm.tmHeight && !found; ++y) {
        bool full = true;
        for (int x = 4; x < 4 + extent.cx; ++x) full = full && canvas.At(x, y) == 0xFF0000;
        // The columns just before and after the run must be untouched, so the line is exactly as
        // long as the extent.
        found = full && canvas.At(3, y) == Sentinel && canvas.At(4 + extent.cx, y) == Sentinel;
    }
    EXPECT_TRUE(found);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, OtherFacesComeFromFontconfig) {
    Canvas canvas(4, 4);
    HFONT font = Font(-12, FW_BOLD, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    char face[80] = {};
    // Only asks for some name: which font answers depends on what is installed on the machine.
    EXPECT_GT(GetTextFace(canvas.dc, sizeof face, face), 0);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST_F(TextTest, EndEllipsisShortensToFit) {
    Canvas canvas(4, 4);
    HFONT font = Font(-11);
    SelectObject(canvas.dc, font);
    SIZE full{};
    GetTextExtentPoint32(canvas.dc, "Other Names List", 16, &full);
    // Half the full width, so the text cannot fit without being shortened.
    RECT rect{0, 0, full.cx / 2, 20};
    DrawText(canvas.dc, "Other Names List", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    // DT_CALCRECT writes back the width of the shortened text, which has to fit the room given and
    // still show something.
    EXPECT_LE(rect.right, full.cx / 2);
    EXPECT_GT(rect.right, 0);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
