/*
 * Drives the LISTBOX control with messages and scripted mouse and keyboard input, then checks its
 * state, what it told its parent and what it drew. Each test makes its list as a child of the
 * fixture's parent window, whose procedure fills the shared records. Scripted input takes effect
 * only when Pump plays it, so the checks come after Pump or inside a scripted call. Tests clear
 * the records just before the action they measure, since creation, focus and painting may add
 * entries. The pixel helpers turn client or window positions into desktop positions and read the
 * framebuffer there.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/detail/nonclient.h"

namespace {

// The tests that make several lists in a loop reuse this id, so they destroy each list before
// making the next.
constexpr int ListId = 50;

class ListBoxTest : public UiTest {
protected:
    // Fills the list with "Row 0", "Row 1" and so on, then pumps so that it is laid out and
    // painted. Records made on the way are kept; a test that counts must clear them.
    HWND MakeList(DWORD style, int rows) {
        HWND list = Child("LISTBOX", "", style | WS_VSCROLL | WS_TABSTOP, 20, 20, 200, 100, ListId);
        for (int i = 0; i < rows; ++i) {
            const std::string text = "Row " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        Pump();
        return list;
    }
    // Gives the desktop point 10 pixels in from the left and halfway down a row, as the script's
    // mouse steps need. It is worked out when called, not when the step plays, so the row must be
    // in view already and the list must not scroll in between.
    POINT RowPoint(HWND list, int row) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return ClientPoint(list, 10, (rect.top + rect.bottom) / 2);
    }
};

TEST_F(ListBoxTest, OwnerDrawMeasuresOnceAndDrawsEachVisibleRow) {
    // This must be set before the list is made: a fixed-height owner-drawn list asks for its row
    // height during creation, and only once.
    measureHeight = 20;
    HWND list = Child("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 20, 20, 200, 100, ListId);
    EXPECT_EQ(Count(WM_MEASUREITEM), 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    // Index -1 appends, and the answer is the new row's index. Without LBS_HASSTRINGS the last
    // argument is the row's data, not a text.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), 0), i);
    records.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    std::vector<UINT> drawn;
    // Only whole-row draws count; a draw for a change of focus or selection would list a row
    // twice.
    for (const Record& r : Of(WM_DRAWITEM))
        if (r.action == ODA_DRAWENTIRE) drawn.push_back(r.item);
    // 100 pixels of 20-pixel rows: rows 0 to 4 whole, so 0 to 5 drawn at most.
    ASSERT_GE(drawn.size(), 5u);
    ASSERT_LE(drawn.size(), 6u);
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], i);
    EXPECT_EQ(Count(WM_MEASUREITEM), 0);
    // Scrolling to the last row draws from row 7 on.
    SendMessage(list, LB_SETCURSEL, 11, 0);
    // Selecting row 11 has scrolled it into view as the last of the five whole rows, so the top
    // row is 11 - 4 = 7. Clearing here leaves only the repaint that follows.
    records.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    ASSERT_FALSE(Of(WM_DRAWITEM).empty());
    EXPECT_EQ(Of(WM_DRAWITEM).front().item, 7u);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7);
    bool selectedDrawn = false;
    for (const Record& r : Of(WM_DRAWITEM)) selectedDrawn |= r.item == 11 && (r.state & ODS_SELECTED) != 0;
    EXPECT_TRUE(selectedDrawn);
}

TEST_F(ListBoxTest, IntegralHeightDropsThePartialRow) {
    measureHeight = 20;
    struct Case {
        const char* name;
        DWORD style;
        int expected;
    };
    // With 20-pixel rows, a height of 110 holds five whole rows and 10 pixels more. The integral
    // list shrinks to 5 * 20 = 100, the other keeps all 110. Neither style adds a border or a bar,
    // so the client height is the window height.
    const Case cases[] = {{"integral", 0, 100}, {"not integral", LBS_NOINTEGRALHEIGHT, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = Child("LISTBOX", "", LBS_OWNERDRAWFIXED | c.style, 20, 20, 200, 110, ListId);
        RECT client{};
        GetClientRect(list, &client);
        EXPECT_EQ(client.bottom, c.expected);
        DestroyWindow(list);
    }
}

// A font set after the list was made (as dialogs set theirs) changes the
// rows' height: the list still shows whole rows only, so its last row is
// never cut when it is scrolled to the end.
TEST_F(ListBoxTest, AFontSetLaterKeepsTheRowsWhole) {
    // Negative heights ask for the size of the characters rather than of the whole cell, so the
    // row height is read back from the list instead of being assumed.
    for (const int pixels : {-11, -13, -17, -24}) {
        SCOPED_TRACE(pixels);
        // The list uses this font without owning it. The font is declared first and the list
        // destroyed at the end of the pass, so the font outlives its use.
        UniqueGdiObject font(CreateFont(pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
        HWND list = Child("LISTBOX", "", LBS_HASSTRINGS | WS_VSCROLL, 20, 20, 200, 154, ListId);
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), 0);
        const int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        GetClientRect(list, &client);
        // Stops before the remainder below could divide by zero.
        ASSERT_GT(row, 0);
        EXPECT_EQ(client.bottom % row, 0) << "rows of " << row << " in " << client.bottom;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, CharacterGoesToTheOwnerAsCharToItem) {
    // The list has no LBS_HASSTRINGS, so it cannot match a typed letter itself;
    // LBS_WANTKEYBOARDINPUT makes it ask the parent.
    HWND list = Child("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, 20, 20, 200, 100, ListId);
    for (int i = 0; i < 5; ++i) SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), 0);
    // Focus is set before the records are cleared, so LBN_SETFOCUS does not appear among the
    // notifications compared below.
    SetFocus(list);
    charToItemAnswer = 3;
    records.clear();
    ScriptType("b");
    Pump();
    const std::vector<Record> asked = Of(WM_CHARTOITEM);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0].wParam), 'b');
    EXPECT_EQ(reinterpret_cast<HWND>(asked[0].lParam), list);
    // An answer of zero or more names the row to select. The parent said 3, so row 3 is selected
    // and one LBN_SELCHANGE follows.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Notifications(ListId), std::vector<WORD>{LBN_SELCHANGE});
    // -1 leaves the default action, which for rows without text is none.
    charToItemAnswer = -1;
    records.clear();
    ScriptType("c");
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(Notifications(ListId).empty());
}

TEST_F(ListBoxTest, ClickSelectsAndDoubleClickNotifies) {
    HWND list = MakeList(LBS_NOTIFY, 4);
    records.clear();
    ScriptClickAt(RowPoint(list, 2));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The click gives the list the focus before it selects, and the order of the two codes is part
    // of the check.
    EXPECT_EQ(Notifications(ListId), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    records.clear();
    ScriptDoubleClickAt(RowPoint(list, 1));
    Pump();
    const std::vector<WORD> codes = Notifications(ListId);
    ASSERT_FALSE(codes.empty());
    // Only the last code is fixed. The first press of the pair moves the selection from row 2 to
    // row 1, so other codes may come before it.
    EXPECT_EQ(codes.back(), LBN_DBLCLK);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, KeyboardMovesTheSelection) {
    HWND list = MakeList(LBS_NOTIFY, 20);
    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    records.clear();
    struct Step {
        const char* name;
        int key;
        int expected;
    };
    // Each step starts where the one before left the selection: 0, 1, 19, 18, 0 and 0 again.
    // Reordering them changes the expected rows.
    const Step steps[] = {{"down", VK_DOWN, 1}, {"end", VK_END, 19}, {"up", VK_UP, 18}, {"home", VK_HOME, 0}, {"up at top", VK_UP, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ScriptKey(s.key);
        Pump();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), s.expected);
    }
    // Five keys give four notifications, because Up on row 0 changes nothing and must stay silent.
    EXPECT_EQ(Notifications(ListId).size(), 4u);
    // Typing a letter finds the next row starting with it.
    SendMessage(list, LB_SETCURSEL, 0, 0);
    ScriptType("r");
    Pump();
    // All the rows start with "R", so the search must begin after the selected row 0 and ignore
    // case to land on row 1.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, StringMessages) {
    HWND list = MakeList(LBS_SORT, 0);
    // Sorting gives Apple 0, fig 1 and pear 2, whatever the order of adding. The indexes used
    // below rest on this.
    for (const char* text : {"pear", "Apple", "fig"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    char buffer[32] = {};
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "Apple");
    // A start of -1 searches from the first row. "PE" finds pear as a prefix in any case, while
    // the exact search refuses "fi" because it is only the beginning of fig.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PE")), 2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 77), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 4);
    // Deleting answers with the number of rows left, here 3 - 1 = 2, which makes indexes 5 and 9
    // below out of range.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectionStaysOnItsRowThroughInsertsAndDeletes) {
    HWND list = MakeList(0, 5);
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new"));
    // A row inserted above pushes the selected row from 2 to 3. Selection and caret must follow
    // the row, not keep the old index.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 3);
    SendMessage(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);
    // Deleting the selected row itself clears the selection; it does not pass to the row that
    // moves up into its place.
    SendMessage(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, MultipleSelection) {
    HWND list = MakeList(LBS_NOTIFY | LBS_MULTIPLESEL | LBS_EXTENDEDSEL, 6);
    // LB_SETCURSEL is for single-selection lists; a multiple-selection list refuses it and is
    // changed through LB_SETSEL.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR);
    // LB_SETSEL takes the new state first and the row second, the reverse of what many row
    // messages do.
    SendMessage(list, LB_SETSEL, TRUE, 1);
    SendMessage(list, LB_SETSEL, TRUE, 4);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    int rows[8] = {};
    // The 8 is the room in the array, and the answer is how many indexes were written, in rising
    // order.
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(rows)), 2);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 4);
    // Row -1 means every row, so the clicks below start from an empty selection.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    // Click, then Shift+click selects the range between.
    ScriptClickAt(RowPoint(list, 1));
    // Shift is held by separate steps around the second click. The first click on row 1 sets the
    // anchor, so the range is rows 1, 2 and 3, and row 4 stays out. The key is released so that it
    // does not stay down after the test.
    ScriptKeyDown(VK_SHIFT);
    ScriptClickAt(RowPoint(list, 3));
    ScriptKeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 4, 0), 0);
}

TEST_F(ListBoxTest, ScrollBarScrollsTheRows) {
    HWND list = MakeList(0, 30);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(list, SB_VERT, &minimum, &maximum);
    // The scroll position counts rows, and its maximum is the top row of the last page rather than
    // the last row.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), maximum);
    // A maximum above 20 of 30 rows means that fewer than ten fit in the 100 pixels.
    EXPECT_GT(maximum, 20);
    // A click on the bar's up arrow scrolls one row back.
    const RECT bar = NonClientScrollBarRect(list, 1);
    RECT frame{};
    GetWindowRect(list, &frame);
    ScriptClickAt(POINT{frame.left + (bar.left + bar.right) / 2, frame.top + bar.top + 4});
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), maximum - 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), maximum - 1);
}

TEST_F(ListBoxTest, DraggingTheThumbScrolls) {
    HWND list = MakeList(0, 30);
    const RECT bar = NonClientScrollBarRect(list, 1);
    RECT frame{};
    GetWindowRect(list, &frame);
    const int width = bar.right - bar.left;
    // The thumb sits just below the up arrow while the first row is on top.
    const POINT thumb{frame.left + (bar.left + bar.right) / 2, frame.top + bar.top + width + width / 2};
    // One less than the bottom edge, which is itself outside the bar.
    const POINT end{thumb.x, frame.top + bar.bottom - 1};
    ScriptMouseDown(thumb);
    ScriptMouseMove(POINT{thumb.x, (thumb.y + end.y) / 2});
    // Runs between the two moves, while the button is still down, to show that the rows follow the
    // thumb during the drag and not only on release. Capturing by reference works because Pump
    // plays the call before this test returns.
    ScriptCall([&] {
        const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
        EXPECT_GT(top, 5);
    });
    ScriptMouseMove(end);
    ScriptMouseUp(end);
    Pump();
    int maximum = 0;
    GetScrollRange(list, SB_VERT, nullptr, &maximum);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), maximum);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), maximum);
}

// The desktop pixels of a window's vertical scroll bar.
std::vector<std::uint32_t> BarPixels(HWND list) {
    const RECT bar = NonClientScrollBarRect(list, 1);
    RECT frame{};
    GetWindowRect(list, &frame);
    const Framebuffer* desktop = GetDesktopFramebuffer();
    std::vector<std::uint32_t> pixels;
    // Pixels are gathered line by line, so two results can be compared position by position as
    // long as the bar has not moved or changed size.
    for (int y = frame.top + bar.top; y < frame.top + bar.bottom; ++y)
        for (int x = frame.left + bar.left; x < frame.left + bar.right; ++x) pixels.push_back(desktop->Row(y)[x]);
    return pixels;
}

// The up arrow's ink: black while the list can scroll, grey when not.
std::uint32_t ArrowInk(HWND list) {
    const RECT bar = NonClientScrollBarRect(list, 1);
    RECT frame{};
    GetWindowRect(list, &frame);
    const int width = bar.right - bar.left;
    // The arrow button is square, so half the bar's width below its top is the button's centre,
    // where the arrow has ink.
    return GetDesktopFramebuffer()->Row(frame.top + bar.top + width / 2)[frame.left + (bar.left + bar.right) / 2];
}

// What the bar shows after each change is what a full repaint would show.
TEST_F(ListBoxTest, ScrollBarFollowsEveryChangeOfTheContent) {
    HWND list = MakeList(0, 2);
    // Pixel reorders the colour's bytes, because a COLORREF keeps red lowest and the framebuffer
    // keeps blue lowest.
    const std::uint32_t grey = Pixel(GetSysColor(COLOR_BTNSHADOW));
    const std::uint32_t black = Pixel(GetSysColor(COLOR_BTNTEXT));
    ASSERT_EQ(ArrowInk(list), grey);
    struct Step {
        const char* name;
        std::function<void()> change;
        std::uint32_t ink;
    };
    // Refills with drawing switched off, as a program loading a long list would. The bar has to
    // catch up once drawing is on again, although the rows changed while it was off.
    const auto fill = [list](int rows) {
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < rows; ++i) {
            const std::string text = "File " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
    };
    // The steps build on each other: 3 rows plus 20 make 23, deleting leaves 4, and 10 more make
    // 14. Four rows still fit, so the arrow turns grey there; 14 do not.
    const Step steps[] = {
        {"refilled with 2,000 rows, drawing off", [&] { fill(2000); }, black},
        {"scrolled to the end", [&] { SendMessage(list, LB_SETTOPINDEX, 1990, 0); }, black},
        {"refilled with 3 rows", [&] { fill(3); }, grey},
        {"rows added one by one", [&] { for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more")); }, black},
        {"rows deleted", [&] { while (SendMessage(list, LB_GETCOUNT, 0, 0) > 4) SendMessage(list, LB_DELETESTRING, 0, 0); }, grey},
        {"rows inserted", [&] { for (int i = 0; i < 10; ++i) SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("in")); }, black},
        {"rows made taller", [&] { SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(60, 0)); }, black},
        {"emptied", [&] { SendMessage(list, LB_RESETCONTENT, 0, 0); }, grey},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        Pump();
        // The pixels must be taken before RedrawNonClient, or the comparison would only set one
        // full repaint against another.
        const std::vector<std::uint32_t> shown = BarPixels(list);
        EXPECT_EQ(ArrowInk(list), step.ink);
        RedrawNonClient(list);
        EXPECT_EQ(shown, BarPixels(list));
    }
}

// Ink in the top third of a row's last columns: letters reach there, the
// dots of an ellipsis sit low.
int InkNearTheEnd(HWND list, int row) {
    RECT rect{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    const std::uint32_t background = Pixel(GetSysColor(COLOR_WINDOW));
    const Framebuffer* desktop = GetDesktopFramebuffer();
    int ink = 0;
    // Covers a third of the row and two lines more: for a row 13 pixels high, 13 / 3 + 2 gives the
    // top 6 lines.
    for (int y = rect.top; y < rect.top + (rect.bottom - rect.top) / 3 + 2; ++y) {
        // Looks at six columns, from 8 to 3 pixels before the right edge, and leaves out the last
        // two.
        for (int x = rect.right - 8; x < rect.right - 2; ++x) {
            POINT at{x, y};
            ClientToScreen(list, &at);
            // Anything other than the window colour counts as ink, so the row must be unselected;
            // a highlight would count too.
            ink += desktop->Row(at.y)[at.x] != background ? 1 : 0;
        }
    }
    return ink;
}

TEST_F(ListBoxTest, EllipsisStyleEndsACutRowInDots) {
    // Eighty wide letters are far longer than the 120-pixel list, so the row is cut in both cases.
    const std::string longRow(80, 'M');
    struct Case {
        const char* name;
        DWORD style;
        bool letters;
    };
    const Case cases[] = {{"plain list cuts letters", 0, true}, {"ellipsis list ends in dots", LBS_ENDELLIPSIS, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = Child("LISTBOX", "", c.style | LBS_HASSTRINGS, 20, 20, 120, 60, ListId);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longRow.c_str()));
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("short"));
        Pump();
        EXPECT_EQ(InkNearTheEnd(list, 0) > 0, c.letters);
        // The short row is the control: no ink at its end shows that the probe finds text and not
        // an edge of the list.
        EXPECT_EQ(InkNearTheEnd(list, 1), 0);
        char text[128] = {};
        // The dots belong to the drawing alone, so the list must still give back all 80 letters.
        // The buffer of 128 holds them and the terminator.
        SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(text, longRow);
        DestroyWindow(list);
    }
}

}  // namespace
