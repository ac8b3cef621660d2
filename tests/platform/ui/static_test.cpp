/*
 * Creates static text controls under the fixture's parent window and judges them by the pixels
 * they paint. InkOf scans a control's client area for pixels that differ from the background and
 * returns their bounding box, which the alignment and wrapping tests compare with the control's
 * size. The colour test installs a brush through controlBrush instead, then reads the WM_CTLCOLOR
 * records and one background pixel. Pumping comes before the reading, since painting happens
 * there.
 */
#include <algorithm>

#include "fixture.h"

namespace {

class StaticTest : public UiTest {
protected:
    // The columns and rows of the static's client area that hold text ink.
    struct Ink {
        // The box starts inside out, so the first ink pixel sets all four bounds. With no ink at
        // all, right stays at -1.
        int left = 1 << 20;
        int right = -1;
        int top = 1 << 20;
        int bottom = -1;
    };
    static Ink InkOf(HWND control, std::uint32_t background) {
        RECT client{};
        GetClientRect(control, &client);
        Ink ink;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                if (ClientPixel(control, x, y) == background) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        return ink;
    }
};

TEST_F(StaticTest, AlignmentPlacesTheText) {
    struct Case {
        const char* name;
        DWORD style;
    };
    const Case cases[] = {{"left", SS_LEFT}, {"centre", SS_CENTER}, {"right", SS_RIGHT}};
    const std::uint32_t face = Pixel(GetSysColor(COLOR_BTNFACE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND label = Child("STATIC", "Text", c.style, 20, 20, 200, 20, 1);
        Pump();
        const Ink ink = InkOf(label, face);
        // Guards the checks below: an unpainted label would leave left at 1 << 20 and right at -1.
        ASSERT_GE(ink.right, 0);
        const int middle = (ink.left + ink.right) / 2;
        if (c.style == SS_LEFT) {
            EXPECT_LT(ink.left, 3);
        } else if (c.style == SS_CENTER) {
            // The label is 200 wide, so centred ink has its middle near column 100.
            EXPECT_NEAR(middle, 100, 3);
        } else {
            EXPECT_GT(ink.right, 195);
        }
        // The next label takes the same place and id, so this one has to go first.
        DestroyWindow(label);
        UpdateWindow(m_parent);
    }
}

TEST_F(StaticTest, LongTextWrapsInsideItsRectangle) {
    HWND label = Child("STATIC", "Once you have exported your lists, click the button of the file to convert.", SS_LEFT, 20, 20,
                       150, 60, 1);
    Pump();
    const Ink ink = InkOf(label, Pixel(GetSysColor(COLOR_BTNFACE)));
    EXPECT_LT(ink.right, 150);
    EXPECT_GT(ink.bottom - ink.top, 30);
}

TEST_F(StaticTest, ColoursComeFromTheParent) {
    UniqueGdiObject green(CreateSolidBrush(RGB(0, 128, 0)));
    controlBrush = static_cast<HBRUSH>(green.Get());
    HWND label = Child("STATIC", "&Name", SS_LEFT, 20, 20, 100, 20, 1);
    Pump();
    ASSERT_FALSE(Of(WM_CTLCOLOR).empty());
    EXPECT_EQ(reinterpret_cast<HWND>(Of(WM_CTLCOLOR).back().lParam), label);
    // Column 90 is meant to lie to the right of the short text, so the sample is the brush's green
    // and not a letter.
    EXPECT_EQ(ClientPixel(label, 90, 10), 0x008000u);
    // Text changes repaint.
    records.clear();
    SetWindowText(label, "Other");
    Pump();
    EXPECT_FALSE(Of(WM_CTLCOLOR).empty());
    EXPECT_EQ(Text(label), "Other");
    // The fixture must not keep the handle once green goes out of scope.
    controlBrush = nullptr;
}

}  // namespace
