// Drawing list rows: plain text rows, the row painter with formatted
// cells, the column-layout preview, the cell texts by kind and their
// shortening, and a screenshot of the test screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "format/flags.h"
#include "list_fixture.h"
#include "platform/ctl3d.h"
#include "platform/gdi.h"
#include "platform/raster/png.h"
#include "screen/framework.h"
#include "support/MemoryBlock.h"
#include "support/MemoryStream.h"

namespace lists {
namespace {

// Differs from the black used for text and from the red of the outlines, so a pixel that still has
// this colour was not drawn on.
constexpr COLORREF Sentinel = RGB(1, 2, 3);
constexpr COLORREF Red = RGB(255, 0, 0);

// The desktop pixel at a point of a window's client area.
COLORREF PixelOf(HWND window, int x, int y) {
    // The point must lie on the desktop after the conversion, since the framebuffer is indexed
    // with it directly.
    POINT point{x, y};
    ClientToScreen(window, &point);
    const std::uint32_t pixel = GetDesktopFramebuffer()->Row(point.y)[point.x];
    // The framebuffer keeps red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has
    // them the other way round. A pixel of 0xFF0000 therefore comes back as RGB(255, 0, 0), which
    // is 0x0000FF.
    const auto channel = [pixel](int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    return RGB(channel(16), channel(8), channel(0));
}

// The box around every pixel of a list's client area, inside area, that is
// not the sentinel; empty (left > right) when there is none.
RECT InkBox(HWND window, const RECT& area) {
    // Starts inside out, so that the first pixel found sets all four sides. Unlike an ordinary
    // RECT, the result includes its right and bottom: a single pixel at x = 7 gives left = right =
    // 7.
    RECT box{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelOf(window, x, y) == Sentinel) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x);
            box.bottom = std::max<LONG>(box.bottom, y);
        }
    }
    return box;
}

// Since the right side is inclusive, a box one pixel wide has left equal to right and still
// counts.
bool HasInk(const RECT& box) { return box.left <= box.right; }

// Writes the desktop around a window, with a margin, as a PNG file.
int SaveWindowPng(HWND window, const char* path) {
    constexpr int Margin = 10;
    RECT frame{};
    GetWindowRect(window, &frame);
    const Framebuffer* desktop = GetDesktopFramebuffer();
    // The margin is clipped to the desktop on all four sides, so that the row copies below stay
    // within the framebuffer. A window at x = 5 would start the picture at 0, not at -5.
    const int left = std::max<int>(0, frame.left - Margin);
    const int top = std::max<int>(0, frame.top - Margin);
    const int right = std::min<int>(desktop->width, frame.right + Margin);
    const int bottom = std::min<int>(desktop->height, frame.bottom + Margin);
    Framebuffer image;
    image.Resize(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        // The source keeps desktop coordinates while the picture starts at 0, hence y - top.
        std::copy(desktop->Row(y) + left, desktop->Row(y) + right, image.Row(y - top));
    }
    return WritePng(image, path);
}

class ListDrawTest : public ListTest {
protected:
    // Draws a row straight into the list window, on a sentinel background
    // and with transparent text, as the list's own painting does.
    void DrawRowOn(Screen* screen, int id, int row) {
        const HWND window = WindowOf(screen, id);
        const RECT rect = RowRect(screen, id, row);
        const HDC dc = GetDC(window);
        // A failed assertion leaves only this helper, not the test that called it. The test goes
        // on with the failure recorded.
        ASSERT_NE(dc, nullptr);
        const UniqueGdiObject brush(CreateSolidBrush(Sentinel));
        FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
        // With an opaque background the text would fill its box with the background colour, and
        // InkBox would measure that box in place of the letters.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        AsListBox(ScrFindObject(screen, id))->DrawRow(dc, static_cast<std::int16_t>(row), ToScrRect(rect));
        ReleaseDC(window, dc);
    }
};

// A column record read into a column of a list of no screen.
class ColumnCase {
public:
    // Builds the column through its own Read, so the values pass through the stream format and are
    // not set directly. The fields have to be written in the order in which Read takes them.
    explicit ColumnCase(const ColumnSpec& spec) : m_list(m_screen), m_column(m_list) {
        RecordBuilder record;
        record.Rect(spec.rect.top, spec.rect.left, spec.rect.bottom, spec.rect.right).I16(0).I16(spec.flags);
        record.Str(spec.heading).U8(static_cast<std::uint8_t>(spec.kind)).U8(spec.decimals).U8(spec.alignment).U8(spec.style).I16(spec.width);
        MemoryBlock block(record.Bytes().data(), static_cast<std::uint32_t>(record.Size()));
        MemoryStream stream(block, MemoryStream::DefaultGrowStep);
        // The block and the stream end with the constructor, so the result is kept for the test to
        // check before it asks for any text.
        m_read = m_column.Read(stream, 5);
    }
    int Read() const { return m_read; }
    std::string Text(const void* data, int size) const {
        // The buffer has the full FormatTextSize because FormatCell is given no length for it. The
        // data may be null, as one of the cases shows.
        char out[FormatTextSize] = {};
        m_column.FormatCell(data, size, out);
        return out;
    }

private:
    // The order of these members matters: they are constructed as declared, and the list takes the
    // screen while the column takes the list.
    Screen m_screen;
    ListBoxObject m_list;
    FormattedListColumn m_column;
    int m_read = 0;
};

TEST(ListCells, EachKindFormatsItsValueWithTheColumnFlags) {
    const std::int8_t minusFive = -5;
    const std::int16_t year = 1997;
    const std::int32_t answer = 42;
    const std::int32_t zero = 0;
    const char mixed[] = "Mixed Case";
    const std::int32_t day = 729422;  // March 5, 1997
    // A float can hold 1234.5 exactly, so the expected "$1,234.50" does not depend on rounding.
    const float price = 1234.5f;
    const double pi = 3.14159;
    // Seconds since midnight: 21 * 3600 + 5 * 60 = 75900, shown as 09:05P or as 21:05 depending on
    // the style.
    const std::int32_t evening = 21 * 3600 + 5 * 60;
    struct Case {
        const char* name;
        FieldKind kind;
        std::uint16_t flags;
        std::uint8_t decimals;
        std::uint8_t style;
        std::int16_t width;
        const void* data;
        int size;
        const char* expected;
    };
    // The size passed along chooses how the bytes are read. Integers of 1, 2 and 4 bytes keep
    // their value, and 3 bytes give 0. For numbers 4 bytes are a float and 8 a double, while 2
    // bytes give 0, shown as "0.0" with one decimal. A text given 5 bytes of "Mixed Case" has no
    // closing zero within them and ends after "Mixed". The width of 6 acts only together with
    // ColumnZeroPad.
    const Case cases[] = {
        {"integer of one byte", FieldKind::Integer, 0, 0, 0, 0, &minusFive, 1, "-5"},
        {"integer of two bytes", FieldKind::Integer, 0, 0, 0, 0, &year, 2, "1997"},
        {"integer padded to the width", FieldKind::Integer, ColumnZeroPad, 0, 0, 6, &answer, 4, "000042"},
        {"integer width without the flag", FieldKind::Integer, 0, 0, 0, 6, &answer, 4, "42"},
        {"zero shown empty", FieldKind::Integer, ColumnBlankZero, 0, 0, 0, &zero, 4, ""},
        {"integer of an odd size is 0", FieldKind::Integer, 0, 0, 0, 0, &answer, 3, "0"},
        {"text as it is", FieldKind::Text, 0, 0, 0, 0, mixed, sizeof mixed, "Mixed Case"},
        {"text in upper case", FieldKind::Text, ColumnUpperCase, 0, 0, 0, mixed, sizeof mixed, "MIXED CASE"},
        {"text in lower case", FieldKind::Text, ColumnLowerCase, 0, 0, 0, mixed, sizeof mixed, "mixed case"},
        {"upper case wins", FieldKind::Text, ColumnUpperCase | ColumnLowerCase, 0, 0, 0, mixed, sizeof mixed, "MIXED CASE"},
        {"text ends with its data", FieldKind::Text, 0, 0, 0, 0, mixed, 5, "Mixed"},
        {"null text", FieldKind::Text, 0, 0, 0, 0, nullptr, 8, ""},
        {"date", FieldKind::Date, 0, 0, 0, 0, &day, 4, "03/05/97"},
        {"date in a long style", FieldKind::Date, 0, 0, 4, 0, &day, 4, "March 5, 1997"},
        {"date 0 shown empty", FieldKind::Date, ColumnBlankZero, 0, 0, 0, &zero, 4, ""},
        {"single precision currency", FieldKind::Number, 0, 2, 2, 0, &price, 4, "$1,234.50"},
        {"double precision", FieldKind::Number, 0, 2, 0, 0, &pi, 8, "3.14"},
        {"number of an odd size is 0", FieldKind::Number, 0, 1, 0, 0, &pi, 2, "0.0"},
        {"time", FieldKind::Time, 0, 0, 0, 0, &evening, 4, "09:05P"},
        {"time in 24 hours", FieldKind::Time, 0, 0, 2, 0, &evening, 4, "21:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnCase column(ColumnSpec{{0, 0, 16, 80}, c.flags, "", c.kind, c.decimals, AlignLeft, c.style, c.width});
        ASSERT_EQ(column.Read(), 1);
        EXPECT_EQ(column.Text(c.data, c.size), c.expected);
    }
}

TEST_F(ListDrawTest, TextWiderThanItsCellEndsInDots) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    const HDC dc = GetDC(screen->WindowHandle());
    ASSERT_NE(dc, nullptr);
    // Measures with the same device context that FitTextToWidth gets, so both use the same font
    // and the widths can be compared.
    auto width = [dc](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int dots = width("...");
    struct Case {
        const char* name;
        const char* text;
        int cell;
    };
    // One cell is exactly as wide as the dots, whatever the font. The cells of 2, 1 and 0 pixels
    // are too narrow even for them and check what remains then.
    const Case cases[] = {
        {"a text that fits stays", "Ada", 40},
        {"a long text keeps its start", "Abcdefghijklmnopqrstuvwxyz", 40},
        {"only the dots fit", "WWWWWWWW", dots},
        {"three characters become the dots", "WWW", 2},
        {"nothing fits: the dots remain", "WWWWWWWW", 1},
        {"an empty cell", "Abcdef", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[FormatTextSize] = {};
        // FitTextToWidth shortens the text in place, so each case works on a copy and the original
        // stays available for the comparison.
        std::strcpy(text, c.text);
        FitTextToWidth(dc, text, c.cell);
        const std::string result = text;
        const std::string original = c.text;
        // A text that fits must come back untouched. The remaining checks are for shortened texts
        // only.
        if (width(original) <= c.cell) {
            EXPECT_EQ(result, original);
            continue;
        }
        // The three dots stay even in a cell of 0 pixels, so the result has at least three
        // characters.
        ASSERT_GE(result.size(), 3u);
        EXPECT_EQ(result.substr(result.size() - 3), "...");
        const std::string kept = result.substr(0, result.size() - 3);
        EXPECT_EQ(original.compare(0, kept.size(), kept), 0);
        // With nothing kept, the result is only the dots, which may be wider than the cell. The
        // limit therefore applies only when some of the text is left.
        if (!kept.empty()) {
            EXPECT_LE(width(result), c.cell);
        }
        // One more character would not have fitted.
        if (kept.size() + 1 < original.size() && original.size() >= 4) {
            EXPECT_GT(width(original.substr(0, kept.size() + 1) + "..."), c.cell);
        }
    }
    ReleaseDC(screen->WindowHandle(), dc);

    char forty[FormatTextSize] = "Abcdefghijklmnopqrstuvwxyz";
    const HDC again = GetDC(screen->WindowHandle());
    FitTextToWidth(again, forty, 40);
    ReleaseDC(screen->WindowHandle(), again);
    // The alphabet has 26 letters, so a shorter result proves that something was cut even with the
    // dots added.
    EXPECT_LT(std::strlen(forty), 26u);
    EXPECT_STREQ(forty + std::strlen(forty) - 3, "...");
}

TEST_F(ListDrawTest, PlainRowsDrawTheirTextFivePixelsInFromEachSide) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    // A record of the full size, with no zero byte, wider than the row.
    FillTexts(screen, TextListId, {"Apple", "WWWWWWWWWWWWWWWW"});
    const HWND window = WindowOf(screen, TextListId);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        DrawRowOn(screen, TextListId, row);
        const RECT rect = RowRect(screen, TextListId, row);
        const RECT ink = InkBox(window, rect);
        ASSERT_TRUE(HasInk(ink));
        // The text starts 5 pixels in. Up to 2 more are allowed, because a letter's first ink may
        // lie a little to the right of where the text begins.
        EXPECT_GE(ink.left, rect.left + 5);
        EXPECT_LE(ink.left, rect.left + 7);
        EXPECT_LT(ink.right, rect.right - 5);
    }
    const RECT longRow = RowRect(screen, TextListId, 1);
    // The long text must also use the room it has: its last ink lies within 15 pixels of the row's
    // right end, so it was not cut much earlier than needed.
    EXPECT_GE(InkBox(window, longRow).right, longRow.right - 15);
}

// Columns 2 pixels inside a 20-pixel row, so that the outlines have room.
RecordBuilder LayoutScreen(std::uint32_t flags = ListCustomRows) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Layout", 1, 40, 40, 200, 400);
    // The column rectangles are relative to the row. {2, 4, 18, 44} covers x from 4 to 43 and y
    // from 2 to 17 of each row.
    AddList(record, 1, {10, 10, 130, 300}, flags, 20,
            {{{2, 4, 18, 44}, 0, "Left", FieldKind::Text, 0, AlignLeft, 0, 0},
             {{2, 60, 18, 140}, 0, "Right", FieldKind::Text, 0, AlignRight, 0, 0}});
    return record;
}

TEST_F(ListDrawTest, WithoutAPainterEveryRowShowsTheColumnLayoutInDottedRed) {
    TestScreen* screen = OpenScreen(LayoutScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"one", "two"});
    const HWND window = WindowOf(screen, 1);
    // Row 1 is drawn and not row 0, so that an outline placed without the row's own offset would
    // be found in the wrong place.
    DrawRowOn(screen, 1, 1);
    const RECT row = RowRect(screen, 1, 1);
    auto pixel = [&](int x, int y) { return PixelOf(window, x, y); };
    const int top = row.top + 2;
    // The rectangle's bottom is exclusive, so the lowest line of the outline is at 17 within the
    // row.
    const int bottom = row.top + 18 - 1;
    for (const auto& [left, right] : {std::pair{4, 44}, std::pair{60, 140}}) {
        SCOPED_TRACE(left);
        int red = 0;
        for (int x = left; x < right; ++x) {
            if (pixel(x, top) == Red) ++red;
            // Two red pixels side by side would mean a solid line. From the second pixel on, each
            // one is compared with its left neighbour.
            if (x > left) {
                EXPECT_FALSE(pixel(x, top) == Red && pixel(x - 1, top) == Red) << x;
            }
            EXPECT_NE(pixel(x, top - 1), Red) << x;
        }
        // Every other pixel is red, with one allowed to be missing for either starting phase: a
        // width of 40 needs at least 19, a width of 80 at least 39.
        EXPECT_GE(red, (right - left) / 2 - 1);
        int redLeft = 0;
        for (int y = top; y <= bottom; ++y) redLeft += pixel(left, y) == Red ? 1 : 0;
        EXPECT_GE(redLeft, (bottom - top) / 2);
        // The columns just left of the cell and at its exclusive right side must stay free of red,
        // so the outline is neither shifted nor too wide.
        EXPECT_NE(pixel(left - 1, top + 4), Red);
        EXPECT_NE(pixel(right, top + 4), Red);
        // The heading is inside the outline, by its alignment.
        const RECT inside{left + 1, top + 1, right - 1, bottom};
        const RECT ink = InkBox(window, inside);
        ASSERT_TRUE(HasInk(ink));
        if (left == 4) {
            EXPECT_LE(ink.left, left + 3);
        } else {
            EXPECT_GE(ink.right, right - 4);
        }
    }
}

// The painter's calls, and what ScrListDrawColumn answered inside it.
std::vector<Fired> g_painted;
std::vector<int> g_drawn;
// The first word is the row to paint. ScrListDrawColumn is given neither a row nor a device
// context, so it depends on the list knowing what it is painting during this call.
std::int16_t PaintTwoCells(Screen* screen, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    g_painted.push_back(Fired{id, a, b, c, d});
    char record[TextRecordSize] = {};
    if (!ScrListGetRecord(screen, id, static_cast<int>(a), record, sizeof record)) return 0;
    const std::int32_t number = 7;
    g_drawn.push_back(ScrListDrawColumn(screen, id, 0, record, sizeof record));
    g_drawn.push_back(ScrListDrawColumn(screen, id, 1, &number, sizeof number));
    // The list has columns 0 and 1 only, so this call is there to be refused.
    g_drawn.push_back(ScrListDrawColumn(screen, id, 2, &number, sizeof number));
    return 0;
}

TEST_F(ListDrawTest, ThePainterDrawsCellsThroughTheListOnlyWhileItRuns) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Painter", 1, 40, 40, 200, 400);
    // The second column pads to a width of 3, so the painter's 7 is drawn as 007, at the right of
    // its cell.
    AddList(record, 1, {10, 10, 130, 300}, ListCustomRows | ListSingleSelect, 16,
            {{{0, 4, 16, 44}, 0, "Name", FieldKind::Text, 0, AlignLeft, 0, 0},
             {{0, 60, 16, 100}, ColumnZeroPad, "No.", FieldKind::Integer, 0, AlignRight, 0, 3}});
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"Abcdefghijklmnop", "Ann"});
    ScrSetObjectHandler(screen, 1, HandlerRowPainter, &PaintTwoCells);
    g_painted.clear();
    g_drawn.clear();
    // Row 1 is drawn first, so the recorded calls show that the painter gets the row asked for and
    // not a running count.
    DrawRowOn(screen, 1, 1);
    DrawRowOn(screen, 1, 0);
    EXPECT_EQ(g_painted, (std::vector<Fired>{{1, 1, 0, 0, 0}, {1, 0, 0, 0, 0}}));
    // A column past the last is refused.
    EXPECT_EQ(g_drawn, (std::vector<int>{1, 1, 0, 1, 1, 0}));
    // Once painting is over the list holds no device context. This is why the call below is
    // refused although its column and record size are valid.
    EXPECT_EQ(AsListBox(ScrFindObject(screen, 1))->PaintDc(), nullptr);
    const char text[TextRecordSize] = "late";
    EXPECT_EQ(ScrListDrawColumn(screen, 1, 0, text, sizeof text), 0);

    const HWND window = WindowOf(screen, 1);
    const RECT row = RowRect(screen, 1, 0);
    // The search goes on to x = 60, past the cell's end at 44, so that text running out of its
    // cell would be noticed. The name of sixteen letters has to stop before 44.
    const RECT name = InkBox(window, RECT{row.left, row.top, row.left + 60, row.bottom});
    ASSERT_TRUE(HasInk(name));
    EXPECT_LE(name.left, 6);
    EXPECT_LT(name.right, 44);
    const RECT number = InkBox(window, RECT{row.left + 44, row.top, row.left + 110, row.bottom});
    ASSERT_TRUE(HasInk(number));
    // The number's cell runs from 60 to 99. Ink that starts beyond 60 and ends between 95 and 99
    // shows that it is aligned to the right.
    EXPECT_GT(number.left, 60);
    EXPECT_GE(number.right, 95);
    EXPECT_LT(number.right, 100);
}

// Whether the screen procedure has the list object draw its rows: a
// painter that notes its calls answers a WM_DRAWITEM sent to the screen.
int g_probed = 0;
std::int16_t NoteProbe(Screen*, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) {
    ++g_probed;
    return 0;
}

bool ScreenDrawsListRows(Screen* screen, int id) {
    ListBoxObject* list = AsListBox(ScrFindObject(screen, id));
    // A missing list, one without custom rows or an empty one could not reach a painter, so the
    // answer is no without trying.
    if (list == nullptr || !list->HasFlag(ListCustomRows) || ScrListGetCount(screen, id) == 0) return false;
    // This replaces any painter the list had, and the end of the function removes it again. A test
    // that wants its own painter has to install it after calling this.
    ScrSetObjectHandler(screen, id, HandlerRowPainter, &NoteProbe);
    const HWND window = list->WindowHandle();
    const HDC dc = GetDC(window);
    // Zeroed, so itemID is 0. It names the first row, the same one whose rectangle is fetched
    // below.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = window;
    item.hDC = dc;
    SendMessage(window, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item.rcItem));
    g_probed = 0;
    // Sent to the screen's window, because Windows asks an owner-drawn control's parent to draw
    // its items. The probe counts only if the screen passes this on to the list.
    SendMessage(screen->WindowHandle(), WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    ReleaseDC(window, dc);
    ScrSetObjectHandler(screen, id, HandlerRowPainter, nullptr);
    return g_probed > 0;
}

TEST_F(ListDrawTest, RowsArePaintedInTheirSelectedAndPlainColours) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, TextListId, {"Apple", "banana", "Bread"});
    FillAccounts(screen);
    ASSERT_TRUE(ScreenDrawsListRows(screen, AccountsId)) << "the screen procedure does not have the list draw its rows";
    ASSERT_EQ(ScrListSetSelection(screen, TextListId, 1, 1), 1);
    // This test goes through a real repaint and not through DrawRowOn, so the screen's handling of
    // selection colours is covered as well.
    InvalidateRect(WindowOf(screen, TextListId), nullptr, TRUE);
    Pump();
    const HWND window = WindowOf(screen, TextListId);
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        const RECT rect = RowRect(screen, TextListId, row);
        const COLORREF fill = GetSysColor(row == 1 ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const COLORREF text = GetSysColor(row == 1 ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        int textPixels = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF pixel = PixelOf(window, x, y);
                // Outside the text only the fill, and the focus mark.
                const bool edge = y == rect.top || y == rect.bottom - 1 || x == rect.left || x == rect.right - 1;
                if ((x < rect.left + 5 || x >= rect.right - 5) && !edge) {
                    EXPECT_EQ(pixel, fill) << x << "," << y;
                }
                // Only exact matches count, so one fully coloured text pixel is enough.
                if (pixel == text) ++textPixels;
            }
        }
        EXPECT_GT(textPixels, 0);
    }
}

TEST_F(ListDrawTest, Screenshot) {
    // The framework flags and the 3D-controls library as the program's
    // start-up sets them.
    const BOOL registered = Ctl3dRegister(ScrInstance());
    // Set before the screen is opened, so that its window and controls are created with these
    // flags.
    ScrSetFrameworkFlags(FlagPlatform3D | (registered ? FlagCtl3d : 0));
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, TextListId, {"Apple", "banana", "BRICK", "bread", "Cherry", "crab", "Damson", "elderberry"});
    FillAccounts(screen);
    EXPECT_TRUE(ScreenDrawsListRows(screen, AccountsId)) << "the screen procedure does not have the list draw its rows";
    // Comes after the probe above, which leaves the list without a painter.
    ScrSetObjectHandler(screen, AccountsId, HandlerRowPainter, &PaintAccount);
    EXPECT_EQ(ScrListSetSelection(screen, TextListId, 3, 1), 1);
    // The account list takes several selected rows, so the picture shows two of them, beside the
    // single selection of the text list.
    EXPECT_EQ(ScrListSelectRow(screen, AccountsId, 1, 1), 1);
    EXPECT_EQ(ScrListSelectRow(screen, AccountsId, 3, 1), 1);
    ScrSetFocusObject(screen, TextListId, SelectNone);
    InvalidateRect(screen->WindowHandle(), nullptr, TRUE);
    Pump();
    // Written into the build folder; docs/lists.png is a reviewed copy.
    EXPECT_EQ(SaveWindowPng(screen->WindowHandle(), "lists.png"), 1);
    // The screen is closed before the library is released and the flags are cleared. The flags are
    // global, so leaving them set would carry over into the tests that follow.
    ScrCloseAll(0);
    if (registered) Ctl3dUnregister(ScrInstance());
    ScrSetFrameworkFlags(0);
}

}  // namespace
}  // namespace lists
