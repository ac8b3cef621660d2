// The frame an edit field draws on its screen around the control: the
// sunken look on 3D screens, a black or grey line on the others, and how
// disabling and hiding change it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "edit_fixture.h"
#include "platform/gdi.h"
#include "screen/control_attach.h"
#include "screen/framework.h"

namespace {

// Differs from Black, Grey and White, so a pixel that painting never reached can be told from one
// it drew.
constexpr COLORREF Sentinel = RGB(1, 2, 3);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(128, 128, 128);
constexpr COLORREF White = RGB(255, 255, 255);
// Large enough for the scan around field 2: its rectangle is 20 to 120 across and 50 to 67 down,
// so with 6 pixels added the scan ends at x 125 and y 72.
constexpr int CanvasWidth = 200;
constexpr int CanvasHeight = 200;

// How far outside the control rectangle a pixel lies: 0 inside, 1 on the
// line right next to it, and so on.
int RingOf(const ScrRect& r, int x, int y) {
    // The right and bottom edges are exclusive, hence the minus 1. With left 20 and right 120, x =
    // 17 and x = 122 both give 3, while a point between the edges gives zero or less.
    const int dx = std::max(r.left - x, x - (r.right - 1));
    const int dy = std::max(r.top - y, y - (r.bottom - 1));
    // Taking the larger distance makes each ring a rectangle with square corners; the 0 flattens
    // the negative distances inside the control.
    return std::max({dx, dy, 0});
}

// The top and left sides of a ring, without the top row's right end and
// the left column's bottom end: the parts in shadow.
bool IsShadowSide(const ScrRect& r, int x, int y, int ring) {
    // For field 2 and ring 3 the shadow row is y = 47 from x = 17 to 121; x = 122 already belongs
    // to the lit side. Only one coordinate is matched against the ring, so the caller must pass a
    // point that lies on it.
    const bool top = y == r.top - ring && x != r.right - 1 + ring;
    const bool left = x == r.left - ring && y != r.bottom - 1 + ring;
    return top || left;
}

// Expects the sentinel both inside the control and beyond ring 3, so a frame that paints too far
// in either direction fails as well.
COLORREF SunkenColour(const ScrRect& r, int x, int y) {
    switch (RingOf(r, x, y)) {
    case 1: return White;
    case 2: return IsShadowSide(r, x, y, 2) ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_BTNFACE);
    case 3: return IsShadowSide(r, x, y, 3) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT);
    default: return Sentinel;
    }
}

// A memory canvas filled with the sentinel colour.
class Canvas {
public:
    Canvas() {
        const HDC desktop = GetDC(nullptr);
        m_dc = UniqueMemoryDC(CreateCompatibleDC(desktop));
        // Made compatible with the desktop DC, not the memory DC: a new memory DC holds a
        // monochrome bitmap, and one compatible with it would lose the colours.
        m_bitmap = UniqueGdiObject(CreateCompatibleBitmap(desktop, CanvasWidth, CanvasHeight));
        ReleaseDC(nullptr, desktop);
        m_previous = SelectObject(m_dc.Get(), m_bitmap.Get());
        const UniqueGdiObject brush(CreateSolidBrush(Sentinel));
        const RECT all{0, 0, CanvasWidth, CanvasHeight};
        FillRect(m_dc.Get(), &all, static_cast<HBRUSH>(brush.Get()));
    }
    // Runs before the members are destroyed, so the bitmap is no longer selected when its owner
    // releases it; GDI does not delete a bitmap that is still selected into a DC.
    ~Canvas() { SelectObject(m_dc.Get(), m_previous); }
    HDC Dc() const { return m_dc.Get(); }

private:
    UniqueMemoryDC m_dc;
    UniqueGdiObject m_bitmap;
    HGDIOBJ m_previous = nullptr;
};

// Every pixel from 6 outside to the middle of the control against the
// expectation; reports the first few differences.
template <typename Expected>
void ExpectFrame(HDC dc, const ScrRect& r, Expected&& expected) {
    // Counts every mismatch but prints five, so a wholly wrong frame doesn't flood the log; the
    // check after the loops reports the total. The loops also cross the whole inside of the
    // control.
    int mismatches = 0;
    for (int y = r.top - 6; y < r.bottom + 6; ++y) {
        for (int x = r.left - 6; x < r.right + 6; ++x) {
            const COLORREF want = expected(x, y);
            const COLORREF got = GetPixel(dc, x, y);
            if (got == want) continue;
            // The colours print in hex as COLORREF values, blue first: an untouched pixel shows as
            // 30201.
            if (++mismatches <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got
                                                 << " instead of " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

class EditFrameTest : public EditFieldTest {};

TEST_F(EditFrameTest, FrameIsDrawnByBorderAndLook) {
    enum class Look { Sunken, Line, Nothing };
    struct Case {
        const char* name;
        std::uint32_t screenFlags;
        int border;
        std::uint32_t fieldFlags;
        Look look;
        COLORREF line;
    };
    // The last column matters for Look::Line alone; the other looks ignore it. A grey border draws
    // a line on a flat screen but nothing on a 3D one.
    const Case cases[] = {
        {"3D normal", ThreeDimensional, BorderNormal, 0, Look::Sunken, 0},
        {"3D grey draws nothing", ThreeDimensional, BorderGrey, 0, Look::Nothing, 0},
        {"3D none", ThreeDimensional, BorderNone, 0, Look::Nothing, 0},
        {"flat normal", 0, BorderNormal, 0, Look::Line, Black},
        {"flat grey", 0, BorderGrey, 0, Look::Line, Grey},
        {"flat none", 0, BorderNone, 0, Look::Nothing, 0},
        {"hidden", 0, BorderNormal, ObjHidden, Look::Nothing, 0},
        {"hidden 3D", ThreeDimensional, BorderNormal, ObjHidden, Look::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen* screen = OpenFields({{.id = 2, .kind = FieldKind::Text, .flags = c.fieldFlags, .border = c.border}},
                                    c.screenFlags);
        ASSERT_NE(screen, nullptr);
        // Confirms that the bit written into the record reached the screen, since otherwise a 3D
        // case would be testing the flat look.
        ASSERT_EQ(screen->HasFlag(Screen3D), c.screenFlags != 0);
        Canvas canvas;
        // Paints into the canvas instead of the window, so only what the field object draws itself
        // is compared; the control's own area has to stay sentinel.
        Field(screen, 2)->PaintOnScreen(canvas.Dc());
        const ScrRect r = FieldRect(2);
        ExpectFrame(canvas.Dc(), r, [&](int x, int y) {
            switch (c.look) {
            case Look::Sunken: return SunkenColour(r, x, y);
            // The flat line sits on ring 3, leaving two untouched rings between it and the
            // control.
            case Look::Line: return RingOf(r, x, y) == 3 ? c.line : Sentinel;
            case Look::Nothing: return Sentinel;
            }
            return Sentinel;
        });
    }
}

// Reads a screen's pixels in client coordinates, as last painted, so tests pump messages between a
// change and a reading. It must go before the window does; as a local of the test body it is
// released before TearDown hides the screens.
class ScreenPixels {
public:
    explicit ScreenPixels(Screen* screen) : m_window(screen->WindowHandle()), m_dc(GetDC(m_window)) {}
    ~ScreenPixels() { ReleaseDC(m_window, m_dc); }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HWND m_window;
    HDC m_dc;
};

TEST_F(EditFrameTest, DisablingOnAFlatScreenGreysTheFrame) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer},
                                 {.id = 2, .kind = FieldKind::Text, .flags = FieldMultiLine}});
    ASSERT_NE(screen, nullptr);
    const ScrRect r1 = FieldRect(1);
    const ScrRect r2 = FieldRect(2);
    const ScreenPixels pixels(screen);
    // Sampled at x = 140, well clear of the frame, which ends at x = 122.
    const COLORREF background = pixels.At(r1.right + 20, r1.top);
    EXPECT_EQ(pixels.At(r1.left - 3, r1.top - 3), Black);
    EXPECT_EQ(pixels.At(r1.left - 2, r1.top - 2), background);

    ScrEnableObject(screen, 1, 0);
    ScrEnableObject(screen, 2, 0);
    Pump();
    EXPECT_EQ(Field(screen, 1)->Border(), BorderGrey);
    EXPECT_EQ(pixels.At(r1.left - 3, r1.top - 3), Grey);
    // Right and bottom are exclusive, so adding 2 lands on ring 3, the corner opposite the one
    // above.
    EXPECT_EQ(pixels.At(r1.right + 2, r1.bottom + 2), Grey);
    EXPECT_EQ(pixels.At(r2.left - 3, r2.bottom + 2), Grey);
    EXPECT_FALSE(IsWindowEnabled(ScrFindObject(screen, 1)->WindowHandle()));
    // The multi-line field is made read-only instead, so it still scrolls.
    EditFieldObject* multi = Field(screen, 2);
    EXPECT_FALSE(multi->HasFlag(ObjDisabled));
    EXPECT_TRUE(multi->HasFlag(FieldReadOnly));
    EXPECT_TRUE(IsWindowEnabled(multi->WindowHandle()));
    EXPECT_NE(GetWindowLong(multi->WindowHandle(), GWL_STYLE) & static_cast<LONG>(ES_READONLY), 0);

    // Asking again changes nothing.
    ScrEnableObject(screen, 1, 0);
    // This second disable comes before the enable, so the checks below also show that the normal
    // border is still restored after two disables in a row.
    ScrEnableObject(screen, 2, 0);
    EXPECT_EQ(Field(screen, 1)->Border(), BorderGrey);
    EXPECT_TRUE(multi->HasFlag(FieldReadOnly));

    ScrEnableObject(screen, 1, 1);
    ScrEnableObject(screen, 2, 1);
    Pump();
    EXPECT_EQ(Field(screen, 1)->Border(), BorderNormal);
    EXPECT_EQ(pixels.At(r1.left - 3, r1.top - 3), Black);
    EXPECT_EQ(pixels.At(r2.left - 3, r2.top - 3), Black);
    EXPECT_FALSE(multi->HasFlag(FieldReadOnly));
    EXPECT_EQ(GetWindowLong(multi->WindowHandle(), GWL_STYLE) & static_cast<LONG>(ES_READONLY), 0);
}

TEST_F(EditFrameTest, DisablingOnA3DScreenKeepsTheSunkenFrame) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer}}, ThreeDimensional);
    ASSERT_NE(screen, nullptr);
    const ScrRect r = FieldRect(1);
    const ScreenPixels pixels(screen);
    EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), GetSysColor(COLOR_BTNSHADOW));
    ScrEnableObject(screen, 1, 0);
    Pump();
    // Unlike on a flat screen, the border kind stays normal here and the shadow colours of rings 2
    // and 3 remain.
    EXPECT_EQ(Field(screen, 1)->Border(), BorderNormal);
    EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixels.At(r.left - 2, r.top - 2), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(EditFrameTest, HidingErasesTheFrameAndShowingBringsItBack) {
    // The 0u matters: both list elements must have the same type for the loop to deduce one.
    for (const std::uint32_t screenFlags : {0u, ThreeDimensional}) {
        SCOPED_TRACE(screenFlags);
        Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer}}, screenFlags);
        ASSERT_NE(screen, nullptr);
        const ScrRect r = FieldRect(1);
        const ScreenPixels pixels(screen);
        const COLORREF background = pixels.At(r.right + 20, r.top);
        const COLORREF corner = pixels.At(r.left - 3, r.top - 3);
        // If the corner already matched the background, the erasure checks below would pass
        // without anything being erased.
        ASSERT_NE(corner, background);
        ScrShowObject(screen, 1, 0);
        Pump();
        // Checks two opposite corners of each ring, for ring 1 the points (19, 19) and (120, 37),
        // so a leftover of any of the three rings at those corners shows up.
        for (int ring = 1; ring <= 3; ++ring) {
            EXPECT_EQ(pixels.At(r.left - ring, r.top - ring), background) << ring;
            EXPECT_EQ(pixels.At(r.right - 1 + ring, r.bottom - 1 + ring), background) << ring;
        }
        ScrShowObject(screen, 1, 1);
        Pump();
        EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), corner);
    }
}

TEST_F(EditFrameTest, SettingTheBorderRepaintsTheFrame) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .border = BorderNone}});
    ASSERT_NE(screen, nullptr);
    const ScrRect r = FieldRect(1);
    const ScreenPixels pixels(screen);
    // The field starts without a border, so the place where the line will appear still shows plain
    // background.
    const COLORREF background = pixels.At(r.left - 3, r.top - 3);
    ASSERT_EQ(ScrSetFieldBorder(screen, 1, BorderGrey), 1);
    Pump();
    EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), Grey);
    ASSERT_EQ(ScrSetFieldBorder(screen, 1, BorderNone), 1);
    Pump();
    EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), background);
}

TEST_F(EditFrameTest, OnlyTheDisplayOnlyFormIsGivenTheLibrarys3DLook) {
    // An older platform draws flat controls; the 3D-controls library then
    // gives statics their look, while edit fields keep their own frame.
    SetReportedVersion(3, 10);
    // The first screen opened in a test also starts the framework, so the reported version is
    // already set by then.
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Text}, {.id = 2, .kind = FieldKind::Text, .flags = FieldReadOnly}},
                                ThreeDimensional);
    ASSERT_NE(screen, nullptr);
    // These three checks establish the setup: the library is in use, the platform draws no 3D
    // itself, and the screen still counts as 3D.
    ASSERT_TRUE(HasFrameworkFlag(FlagCtl3d));
    ASSERT_FALSE(HasFrameworkFlag(FlagPlatform3D));
    ASSERT_TRUE(screen->HasFlag(Screen3D));
    // The window procedure tells the two apart: the editable field keeps the framework's own,
    // while the read-only one has a different one.
    EXPECT_EQ(GetWindowProc(ScrFindObject(screen, 1)->WindowHandle()), &SCRBUTTONPROC);
    EXPECT_NE(GetWindowProc(ScrFindObject(screen, 2)->WindowHandle()), &SCRBUTTONPROC);
    const ScrRect r = FieldRect(1);
    const ScreenPixels pixels(screen);
    EXPECT_EQ(pixels.At(r.left - 3, r.top - 3), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
