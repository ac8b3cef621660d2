// Picture buttons: the raised and sunken bevels pixel by pixel, the picture
// inside them, the etched image of a disabled button, the placeholder cross,
// the focus mark, and the three states drawn on the control's request.
// The composite golden image is regenerated with LISTXFR_UPDATE_GOLDEN=1;
// on a mismatch the actual image and a diff are written into the current
// (build) folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "button_fixture.h"
#include "objects/PictureButtonObject.h"
#include "objects/PictureObject.h"
#include "objects/picture_images.h"
#include "platform/raster/png.h"
#include "screen/framework.h"
#include "tests/golden.h"

namespace buttons {
namespace {

// Fills a fresh canvas, so a pixel that still has it after a draw was not painted; the tests look
// for it around the button to catch drawing outside the rectangle.
constexpr COLORREF SentinelColour = RGB(0x12, 0x34, 0x56);

// A memory context over a bitmap filled with the sentinel colour.
class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr)),
          m_bitmap(CreateCompatibleBitmap(m_dc.Get(), width, height)), m_select(m_dc.Get(), m_bitmap.Get()) {
        const UniqueGdiObject sentinel(CreateSolidBrush(SentinelColour));
        const RECT all{0, 0, width, height};
        FillRect(m_dc.Get(), &all, static_cast<HBRUSH>(sentinel.Get()));
    }
    HDC Dc() const { return m_dc.Get(); }
    COLORREF At(int x, int y) const { return GetPixel(m_dc.Get(), x, y); }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) all.push_back(At(x, y));
        return all;
    }
    // Repacks each pixel, because a COLORREF keeps red in its lowest byte while the framebuffer
    // keeps blue there. The sentinel, 0x563412 as a COLORREF, becomes 0x123456.
    Framebuffer Image() const {
        Framebuffer image;
        image.Resize(m_width, m_height);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const COLORREF c = At(x, y);
                image.Row(y)[x] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                                  (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
            }
        }
        return image;
    }

private:
    int m_width;
    int m_height;
    // These three must stay in this order: the bitmap is made from the context and the selection
    // needs both. Destruction runs in reverse, so the selection goes first, then the bitmap, then
    // the context.
    UniqueMemoryDC m_dc;
    UniqueGdiObject m_bitmap;
    ScopedSelect m_select;
};

// A colour for every pixel of the large test picture, none equal to its
// top-left one, so that a shift by one pixel shows.
COLORREF Gradient(int x, int y) { return RGB(40 + x * 3, 30 + y * 3, (x + y) % 2 ? 200 : 90); }

std::vector<unsigned char> GradientBmp(int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '?'));
    std::vector<unsigned char> bytes = BmpOf(rows, {});
    // Pixel rows are stored bottom-up after the 54-byte header.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = Gradient(x, y);
            const std::ptrdiff_t fileRow = height - 1 - y;
            // Rows are padded to a multiple of four bytes: 67 pixels take 201 bytes and a stride
            // of 204. For a height of 70 the picture's top row is file row 69 and starts at 54 +
            // 69 * 204 = 14130.
            unsigned char* pixel = bytes.data() + 54 + fileRow * stride + std::ptrdiff_t{x} * 3;
            pixel[0] = GetBValue(c);
            pixel[1] = GetGValue(c);
            pixel[2] = GetRValue(c);
        }
    }
    return bytes;
}

// The small picture of the golden image: a house on a cyan background.
const std::vector<std::string> HouseRows = {
    "cccccccccccccccccccc", "cccccccccrrccccccccc", "ccccccccrrrrcccccccc", "cccccccrrrrrrccccccc",
    "ccccccrrrrrrrrcccccc", "cccccrrrrrrrrrrccccc", "ccccrrrrrrrrrrrrcccc", "cccrrrrrrrrrrrrrrccc",
    "ccccwwwwwwwwwwwwcccc", "ccccwwwwwwwwwwwwcccc", "ccccwwbbwwwwbbwwcccc", "ccccwwbbwwwwbbwwcccc",
    "ccccwwwwwwwwwwwwcccc", "ccccwwwwwddwwwwwcccc", "ccccwwwwwddwwwwwcccc", "ccccwwwwwddwwwwwcccc",
    "ccccwwwwwddwwwwwcccc", "gggggggggggggggggggg", "gggggggggggggggggggg", "cccccccccccccccccccc",
};
const std::vector<std::pair<char, COLORREF>> HouseColours = {
    {'c', RGB(0, 255, 255)}, {'r', RGB(200, 0, 0)}, {'w', RGB(255, 255, 255)},
    {'b', RGB(0, 0, 255)},   {'d', RGB(120, 60, 0)}, {'g', RGB(0, 160, 0)},
};

// Background g, shape in two other colours, one shape pixel in the corner.
const std::vector<std::string> EtchRows = {"gggggg", "gbbggg", "gbbggg", "gggggg", "gggggr"};
// What the disabled image must be: highlight where the shape's lower-right
// neighbour is not shape (or off the image), shadow where a background
// pixel's is, face elsewhere.
const std::vector<std::string> EtchedRows = {"SSFFFF", "SFHFFF", "FHHFFF", "FFFFSF", "FFFFFH"};

COLORREF ColourOfCode(char code) {
    switch (code) {
    case 'K': return GetSysColor(COLOR_WINDOWFRAME);
    case 'H': return GetSysColor(COLOR_BTNHIGHLIGHT);
    case 'S': return GetSysColor(COLOR_BTNSHADOW);
    case 'F': return GetSysColor(COLOR_BTNFACE);
    default: return SentinelColour;
    }
}

// The bevel's own pixels: 'K', 'H', 'S', 'F'; 'i' inside the picture area,
// '.' outside the button.
char RaisedPixel(int x, int y, int l, int t, int r, int b) {
    // The checks run from the outside inwards and each relies on the earlier ones having failed,
    // so their order matters. r and b are exclusive: the last column is r - 1, the last row b - 1.
    if (x < l || x >= r || y < t || y >= b) return '.';
    if (x == l || x == r - 1 || y == t || y == b - 1) return 'K';
    if (x >= l + 2 && x < r - 2 && y >= t + 2 && y < b - 2) return 'i';
    // The two corners where light and dark edges meet take the face colour. With l = 3, t = 3, r =
    // 74, b = 77 they are (4, 75) and (72, 4).
    if ((x == l + 1 && y == b - 2) || (x == r - 2 && y == t + 1)) return 'F';
    if ((x == l + 1 && y <= b - 3) || (y == t + 1 && x <= r - 3)) return 'H';
    return 'S';  // the right column from t + 2 and the bottom row from l + 2
}

char SunkenPixel(int x, int y, int l, int t, int r, int b) {
    if (x < l || x >= r || y < t || y >= b) return '.';
    if (x == l || x == r - 1 || y == t || y == b - 1) return 'K';
    // The picture area starts one pixel later than in the raised form and runs up to the frame,
    // which the check above has already claimed. A width of 71 leaves 67 columns in both forms, so
    // a pressed picture moves without losing a column.
    if (x >= l + 3 && y >= t + 3) return 'i';
    if (x == l + 1 || y == t + 1) return 'S';
    return 'F';  // the second column and row
}

// Opens one screen with four picture buttons and a push button, so that the tests can draw a
// button into a canvas of their own or watch the live control. Buttons 1 and 2 have a picture, 3
// asks for number 0 and 4 for 99, which is not in the set; both of these get the placeholder.
// Pictures 3 and 4 belong to no button and are looked up directly.
class PictureButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        m_set.AddPicture(1, "Gradient", GradientBmp(67, 70));
        m_set.AddPicture(2, "House", BmpOf(HouseRows, HouseColours));
        m_set.AddPicture(3, "Etch", BmpOf(EtchRows, {{'g', RGB(0, 128, 0)}, {'b', RGB(0, 0, 200)}, {'r', RGB(200, 0, 0)}}));
        m_set.AddPicture(4, "Plain", BmpOf({"pppp", "pppp", "pppp"}, {{'p', RGB(10, 20, 30)}}));
        m_set.Install();
        ASSERT_TRUE(LoadPictures());
        RecordBuilder record;
        record.Header5(KindPopupBorder, EveryScreenBit, "Pictures", 5, 20, 20, 300, 500);
        AddPicture(record, 1, 10, 10, 1);
        AddPicture(record, 2, 10, 90, 2);
        AddPicture(record, 3, 10, 170, 0);
        AddPicture(record, 4, 10, 250, 99);
        AddPush(record, 5, 100, 10, "Other");
        m_screen = Open(record);
        ASSERT_NE(m_screen, nullptr);
    }

    // The cast is unchecked and the result is dereferenced at once, so the id must be one of the
    // picture buttons, 1 to 4; 5 is a push button.
    PictureButtonObject& Button(int id) { return *static_cast<PictureButtonObject*>(ScrFindObject(m_screen, id)); }

    TestScreen* m_screen = nullptr;
};

constexpr int States[] = {PictureButtonObject::Normal, PictureButtonObject::Pressed, PictureButtonObject::Disabled};

TEST_F(PictureButtonTest, BevelsFollowTheirRulesPixelByPixel) {
    struct Size {
        const char* name;
        ScrRect rect;
    };
    // A ScrRect lists top, left, bottom, right, so the first is 71 wide and 74 high, the second 12
    // wide and 10 high. Both start at 3 and the canvas goes 3 beyond them, which leaves a margin
    // to check on every side.
    const Size sizes[] = {{"main screen size", {3, 3, 77, 74}}, {"small", {3, 3, 13, 15}}};
    for (const Size& size : sizes) {
        for (int state : States) {
            SCOPED_TRACE(std::string(size.name) + ", state " + std::to_string(state));
            Canvas canvas(size.rect.right + 3, size.rect.bottom + 3);
            Button(3).DrawButton(canvas.Dc(), size.rect, state);
            const ScrRect& r = size.rect;
            int wrong = 0;
            for (int y = 0; y < size.rect.bottom + 3; ++y) {
                for (int x = 0; x < size.rect.right + 3; ++x) {
                    const char code = state == PictureButtonObject::Pressed
                                          ? SunkenPixel(x, y, r.left, r.top, r.right, r.bottom)
                                          : RaisedPixel(x, y, r.left, r.top, r.right, r.bottom);
                    if (code == 'i') continue;
                    // Counts every wrong pixel but reports the first five, so a shifted edge does
                    // not flood the log; the && keeps the count from rising on pixels that match.
                    if (canvas.At(x, y) != ColourOfCode(code) && ++wrong <= 5) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << code;
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(PictureButtonTest, PictureSitsInsideTheBevelAndMovesOneRightAndDownWhenPressed) {
    for (int state : {PictureButtonObject::Normal, PictureButtonObject::Pressed}) {
        SCOPED_TRACE(state);
        Canvas canvas(80, 80);
        const ScrRect rect{2, 2, 76, 73};  // 71 by 74, like the main screen's
        Button(1).DrawButton(canvas.Dc(), rect, state);
        // The rectangle starts at 2; two pixels of edge put the raised picture at 4, three put the
        // sunken one at 5.
        const int offset = state == PictureButtonObject::Pressed ? 5 : 4;
        int wrong = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 67; ++x) wrong += canvas.At(offset + x, offset + y) != Gradient(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
        // The bottom-right corner of the frame, then the first pixel diagonally outside it. When
        // pressed, the picture ends at (71, 74), right beside the frame, so one pixel too far
        // would paint over it.
        EXPECT_EQ(canvas.At(72, 75), GetSysColor(COLOR_WINDOWFRAME));
        EXPECT_EQ(canvas.At(73, 76), SentinelColour);
    }
}

TEST_F(PictureButtonTest, DisabledImageEtchesTheShapeOntoButtonFace) {
    struct Case {
        const char* name;
        int picture;
        std::vector<std::string> expected;
    };
    // In the first picture (2, 1) is shape and its neighbour (3, 2) is not, so it becomes H; (1,
    // 1) has shape at (2, 2) and becomes F; (0, 0) is background with shape at (1, 1) and becomes
    // S.
    const Case cases[] = {
        {"outline of the shape", 3, EtchedRows},
        {"one colour has no shape", 4, {"FFFF", "FFFF", "FFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureObject* picture = FindPicture(static_cast<std::int16_t>(c.picture));
        ASSERT_NE(picture, nullptr);
        Canvas canvas(10, 8);
        // The rectangle is smaller than the picture, 1 by 2 against 6 by 5, and still the whole
        // etched image is expected: only the top-left corner, x = 2 and y = 1, counts.
        ASSERT_EQ(DrawPicture(*picture, ScrInstance(), canvas.Dc(), ScrRect{1, 2, 3, 3}, 1), 1);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int px = x - 2, py = y - 1;
                const bool inside = py >= 0 && py < static_cast<int>(c.expected.size()) && px >= 0 &&
                                    px < static_cast<int>(c.expected[0].size());
                const COLORREF expected = inside ? ColourOfCode(c.expected[py][px]) : SentinelColour;
                EXPECT_EQ(canvas.At(x, y), expected) << "(" << x << ", " << y << ")";
            }
        }
        // Made once and kept.
        const HBITMAP made = picture->DisabledImageHandle();
        EXPECT_EQ(DisabledImage(*picture, ScrInstance()), 1);
        EXPECT_EQ(picture->DisabledImageHandle(), made);
    }
}

TEST_F(PictureButtonTest, MissingPictureDrawsACrossOnButtonFaceInEveryState) {
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int id : {3, 4}) {
        for (int state : States) {
            SCOPED_TRACE("button " + std::to_string(id) + ", state " + std::to_string(state));
            Canvas canvas(75, 78);
            const ScrRect rect{0, 0, 74, 71};
            Button(id).DrawButton(canvas.Dc(), rect, state);
            const int shift = state == PictureButtonObject::Pressed ? 1 : 0;
            // The same 67 by 70 area as a picture would get, right and bottom exclusive: 71 - 2 =
            // 69 and 74 - 2 = 72, all one further when pressed.
            const int left = 2 + shift, top = 2 + shift, right = 69 + shift, bottom = 72 + shift;
            EXPECT_EQ(canvas.At(left, top), frame);
            EXPECT_EQ(canvas.At(right - 1, top), frame);
            // Each line crosses every row once but the last (end points
            // are not drawn); everything else is face.
            for (int y = top; y < bottom; ++y) {
                int lines = 0;
                for (int x = left; x < right; ++x) {
                    const COLORREF pixel = canvas.At(x, y);
                    if (pixel == frame) ++lines;
                    else EXPECT_EQ(pixel, face) << "(" << x << ", " << y << ")";
                }
                if (y == bottom - 1) {
                    EXPECT_EQ(lines, 0) << "row " << y;
                } else {
                    // Two diagonals give two frame pixels in a row, or one where they cross and
                    // share it.
                    EXPECT_TRUE(lines == 1 || lines == 2) << "row " << y << ": " << lines;
                }
            }
        }
    }
}

TEST_F(PictureButtonTest, FocusMarkIsThreePixelsInsideAndASecondCallErasesIt) {
    for (int state : {PictureButtonObject::Normal, PictureButtonObject::Pressed}) {
        SCOPED_TRACE(state);
        Canvas canvas(80, 80);
        const ScrRect rect{2, 2, 76, 73};
        Button(1).DrawButton(canvas.Dc(), rect, state);
        const std::vector<COLORREF> before = canvas.Pixels();
        Button(1).DrawFocus(canvas.Dc(), rect, state);
        const std::vector<COLORREF> marked = canvas.Pixels();
        const int shift = state == PictureButtonObject::Pressed ? 1 : 0;
        const int l = 5 + shift, t = 5 + shift, r = 70 + shift, b = 73 + shift;  // inset 3
        bool sides[4] = {};
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 80 + x;
                if (marked[i] == before[i]) continue;
                const bool onOutline = x >= l && x < r && y >= t && y < b &&
                                       (x == l || x == r - 1 || y == t || y == b - 1);
                // Not every outline pixel has to change, so a dotted mark passes too; changes are
                // just barred elsewhere, and each side must show at least one.
                EXPECT_TRUE(onOutline) << "(" << x << ", " << y << ")";
                sides[0] |= x == l;
                sides[1] |= x == r - 1;
                sides[2] |= y == t;
                sides[3] |= y == b - 1;
            }
        }
        EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]);
        EXPECT_NE(marked[static_cast<std::size_t>(t) * 80 + l], before[static_cast<std::size_t>(t) * 80 + l]);
        // Erasing needs the same rectangle and state as drawing: with another state the outline
        // would lie one pixel off and not cover the first.
        Button(1).DrawFocus(canvas.Dc(), rect, state);
        EXPECT_EQ(canvas.Pixels(), before);
    }
}

TEST_F(PictureButtonTest, TheControlsDrawRequestsShowEachState) {
    const HWND window = WindowOf(m_screen, 1);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(ClientPixel(window, 1, 1), highlight);
    EXPECT_EQ(ClientPixel(window, 2, 2), Gradient(0, 0));

    // Pressed with the mouse: sunken, the picture one pixel further, and
    // the focus mark one pixel further in; released: raised and fired.
    const POINT centre = WindowCentre(window);
    ScriptMouseDown(centre);
    // The script runs the call after the press and before the release, so it sees the sunken
    // button; a check written after Pump would come too late.
    ScriptCall([&] {
        EXPECT_EQ(ClientPixel(window, 1, 1), shadow);
        EXPECT_EQ(ClientPixel(window, 3, 3), Gradient(0, 0));
        // Inset 3 plus the shift of 1 puts the mark's corner at (4, 4), above picture pixel (1,
        // 1), which would show there without it.
        EXPECT_NE(ClientPixel(window, 4, 4), Gradient(1, 1));
    });
    ScriptMouseUp(centre);
    Pump();
    EXPECT_EQ(ClientPixel(window, 1, 1), highlight);
    EXPECT_EQ(ClientPixel(window, 2, 2), Gradient(0, 0));
    EXPECT_NE(ClientPixel(window, 3, 3), Gradient(1, 1));
    EXPECT_EQ(FiredIds(), std::vector<int>{1});

    // Tab away erases the mark; disabled shows the etched picture raised.
    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(FocusedId(m_screen), 2);
    EXPECT_EQ(ClientPixel(window, 3, 3), Gradient(1, 1));
    ScrEnableObject(m_screen, 1, 0);
    Pump();
    EXPECT_EQ(ClientPixel(window, 1, 1), highlight);
    // Apart from its top-left pixel the whole gradient is shape. So (0, 0) is background with
    // shape below right, shadow; (1, 1) is shape with shape there too, face; (66, 10) in the last
    // column has its neighbour off the image, highlight.
    EXPECT_EQ(ClientPixel(window, 2, 2), shadow);
    EXPECT_EQ(ClientPixel(window, 3, 3), face);
    EXPECT_EQ(ClientPixel(window, 2 + 66, 2 + 10), highlight);
}

void CompareWithGolden(const Framebuffer& actual, const std::string& name) {
    std::string folder = __FILE__;
    folder = folder.substr(0, folder.find_last_of("/\\")) + "/../golden/objects/";
    CompareWithGoldenFile(actual, folder + name + ".png", name);
}

// Picture and placeholder: normal, pressed with focus, disabled, focused.
TEST_F(PictureButtonTest, StatesAndFocusMatchTheGoldenImage) {
    // A 24-pixel button with a margin of 2 on all sides. Its inside is 24 - 4 = 20 pixels square,
    // just the size of the house.
    constexpr int Cell = 28;
    Canvas canvas(4 * Cell, 2 * Cell);
    const int rows[] = {2, 3};
    for (int row = 0; row < 2; ++row) {
        PictureButtonObject& button = Button(rows[row]);
        for (int column = 0; column < 4; ++column) {
            const int left = column * Cell + 2, top = row * Cell + 2;
            // The casts are needed because braces do not let an int that is not a constant narrow
            // to 16 bits. In row 1, column 2 the rectangle is top 30, left 58, bottom 54, right
            // 82.
            const ScrRect rect{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                               static_cast<std::int16_t>(top + 24), static_cast<std::int16_t>(left + 24)};
            const int state = column == 1 ? PictureButtonObject::Pressed
                              : column == 2 ? PictureButtonObject::Disabled
                                            : PictureButtonObject::Normal;
            button.DrawButton(canvas.Dc(), rect, state);
            if (column == 1 || column == 3) button.DrawFocus(canvas.Dc(), rect, state);
        }
    }
    CompareWithGolden(canvas.Image(), "picture_button");
}

}  // namespace
}  // namespace buttons
