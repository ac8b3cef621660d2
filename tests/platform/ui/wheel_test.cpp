/*
 * Scripts wheel turns over list boxes, edits and combo boxes and checks which window scrolls and
 * how far. A negative count turns the wheel towards later rows, and one notch moves a scrolling
 * view three lines. The turns take effect during Pump, so positions are read after it or from a
 * queued call. Where a control should leave the wheel alone, the tests count the WM_MOUSEWHEEL
 * records that reach the parent, clearing the records first.
 */
#include <algorithm>
#include <string>

#include "fixture.h"

namespace {

class WheelTest : public UiTest {
protected:
    HWND MakeList(int x) {
        // The id is derived from x, so lists at different places stay apart: 90 for x = 20 and 270
        // for x = 200.
        HWND list = Child("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL, x, 20, 150, 100, 70 + x);
        for (int i = 0; i < 50; ++i) {
            const std::string text = "Row " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        return list;
    }
    static int Top(HWND list) { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
};

// The list under the pointer scrolls, not the one with the focus.
TEST_F(WheelTest, ScrollsTheListUnderThePointer) {
    HWND focused = MakeList(20);
    HWND pointed = MakeList(200);
    SetFocus(focused);
    ScriptWheel(WindowCentre(pointed), -2);
    Pump();
    // Two notches of three rows each, starting from row 0.
    EXPECT_EQ(Top(pointed), 6);
    EXPECT_EQ(GetScrollPos(pointed, SB_VERT), 6);
    EXPECT_EQ(Top(focused), 0);
    EXPECT_EQ(GetFocus(), focused);
    ScriptWheel(WindowCentre(pointed), 1);
    // The notch before brings the list from row 6 to 3; five more would ask for row -12, so the
    // top must stop at 0.
    ScriptWheel(WindowCentre(pointed), 5);
    Pump();
    EXPECT_EQ(Top(pointed), 0);
}

TEST_F(WheelTest, ADisabledListDoesNotScroll) {
    HWND list = MakeList(20);
    EnableWindow(list, FALSE);
    ScriptWheel(WindowCentre(list), -2);
    Pump();
    EXPECT_EQ(Top(list), 0);
}

TEST_F(WheelTest, ScrollsAMultiLineEditButNotASingleLine) {
    std::string text;
    // Twenty lines overflow a box 60 high, which leaves the edit something to scroll.
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    HWND multi = Child("EDIT", text.c_str(), ES_MULTILINE | WS_VSCROLL, 20, 20, 150, 60, 80);
    HWND single = Child("EDIT", "one line", ES_AUTOHSCROLL, 200, 20, 150, 24, 81);
    Pump();
    records.clear();
    ScriptWheel(WindowCentre(multi), -1);
    // Of the two turns only this one should reach the parent, which makes the count below 1.
    ScriptWheel(WindowCentre(single), -1);
    Pump();
    EXPECT_EQ(GetScrollPos(multi, SB_VERT), 3);
    // The caret stays where it was; only the view moved.
    DWORD start = 1;
    // start was preset to 1, so the check for 0 fails if the edit never fills it in.
    SendMessage(multi, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 0u);
    // The single line passes the wheel on to its parent.
    EXPECT_EQ(Count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(Text(single), "one line");
}

TEST_F(WheelTest, ScrollsTheDroppedListOfACombo) {
    HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 160, 100, 90);
    for (int i = 0; i < 30; ++i) {
        const std::string entry = "Entry " + std::to_string(i);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    ScriptClickAt(WindowCentre(combo));
    // The dropped window exists only after the click has been handled, so the search for it has to
    // be queued too.
    ScriptCall([&] {
        HWND drop = FindWindow("#ComboDrop", nullptr);
        ASSERT_NE(drop, nullptr);
        ScriptWheel(WindowCentre(drop), -1);
        // Queued from inside the script so that it follows the wheel turn. drop is copied because
        // it is a local of the outer lambda, which has returned by then; combo lives in the test
        // body until Pump ends.
        ScriptCall([&, drop] {
            EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
            EXPECT_EQ(GetScrollPos(drop, SB_VERT), 3);
            // Entries added while it is open extend its bar.
            int before = 0;
            GetScrollRange(drop, SB_VERT, nullptr, &before);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zz"));
            int after = 0;
            GetScrollRange(drop, SB_VERT, nullptr, &after);
            EXPECT_EQ(after, before + 1);
            // Closes the list, which the check after Pump relies on.
            ScriptKey(VK_ESCAPE);
        });
    });
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

// Closed, a combo with the focus steps through its entries a notch at a
// time, telling its parent; without the focus it passes the wheel on.
TEST_F(WheelTest, StepsAClosedComboWithTheFocus) {
    HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 160, 100, 91);
    for (const char* entry : {"First", "Second", "Third"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    // Setting the selection by message sends no CBN_SELCHANGE, so the count at the end holds wheel
    // steps only.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Pump();
    records.clear();
    ScriptWheel(WindowCentre(combo), -1);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Count(WM_MOUSEWHEEL), 1);
    SetFocus(combo);
    ScriptWheel(WindowCentre(combo), -1);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    ScriptWheel(WindowCentre(combo), -5);
    Pump();
    // Five notches from entry 1 stop at the last entry, 2.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    ScriptWheel(WindowCentre(combo), 1);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(Text(combo), "Second");
    const std::vector<WORD> told = Notifications(91);
    // The selection went 0 to 1, 1 to 2 and 2 to 1. The turn of five notches counts once, as it
    // moved the selection by one entry.
    EXPECT_EQ(std::count(told.begin(), told.end(), static_cast<WORD>(CBN_SELCHANGE)), 3);
}

}  // namespace
