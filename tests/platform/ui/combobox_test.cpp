/*
 * Exercises a drop-down list through its closed field, its popup list, the keyboard and the item
 * messages. The popup is a separate window, found by its class name while the list is down, and
 * its position is read from the screen before anything in it is clicked. Most tests start from
 * MakeCombo, which gives four entries with the first selected and no records. User actions are
 * checked through both the selection and the notifications, while changes made by message must
 * send none.
 */
#include <algorithm>
#include <string>

#include "fixture.h"
#include "platform/detail/nonclient.h"

namespace {

constexpr int ComboId = 60;

class ComboBoxTest : public UiTest {
protected:
    // The height of 120 makes room for the dropped list, not for the closed field. Pump runs
    // before the records are cleared, so nothing left over from creation reaches a test's counts.
    HWND MakeCombo() {
        HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 20, 20, 160, 120, ComboId);
        for (const char* text : {"Accounts", "Customers", "Vendors", "Items"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        Pump();
        records.clear();
        return combo;
    }
    // Counts one code instead of comparing whole lists, because opening, closing and focus changes
    // add codes of their own.
    static int ChangeCount(const std::vector<WORD>& codes) {
        return static_cast<int>(std::count(codes.begin(), codes.end(), CBN_SELCHANGE));
    }
};

TEST_F(ComboBoxTest, ClosedFieldKeepsItsOwnHeight) {
    HWND combo = MakeCombo();
    RECT rect{};
    GetWindowRect(combo, &rect);
    EXPECT_LT(rect.bottom - rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 160);
    // A larger font makes the field taller.
    const int before = rect.bottom - rect.top;
    UniqueGdiObject font(CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    GetWindowRect(combo, &rect);
    EXPECT_GT(rect.bottom - rect.top, before + 8);
    // The font is released at the end of the test body, so the window that uses it has to go
    // first.
    DestroyWindow(combo);
}

TEST_F(ComboBoxTest, DropPickAndNotify) {
    HWND combo = MakeCombo();
    ScriptClickAt(WindowCentre(combo));
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    HWND drop = FindWindow("#ComboDrop", nullptr);
    ASSERT_NE(drop, nullptr);
    RECT field{};
    RECT list{};
    GetWindowRect(combo, &field);
    GetWindowRect(drop, &list);
    EXPECT_EQ(list.top, field.bottom);
    // The 2 takes off a one-pixel border at top and bottom, and the rest is shared by four rows.
    // With a list 66 high, a row is 16.
    const int rowHeight = (list.bottom - list.top - 2) / 4;
    // Skips the border and two rows, then goes half a row down, which hits the third entry, index
    // 2.
    ScriptClickAt(POINT{list.left + 20, list.top + 1 + rowHeight * 2 + rowHeight / 2});
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    const std::vector<WORD> codes = Notifications(ComboId);
    EXPECT_EQ(ChangeCount(codes), 1);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_DROPDOWN), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_CLOSEUP), codes.end());
    char text[32] = {};
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Vendors");
}

TEST_F(ComboBoxTest, KeysChangeTheSelection) {
    HWND combo = MakeCombo();
    SetFocus(combo);
    // Taking the focus may notify the parent, so the count starts after it.
    records.clear();
    ScriptKey(VK_DOWN);
    ScriptKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // While the list is closed each arrow key changes the selection at once, from 0 to 1 to 2,
    // with one notification each.
    EXPECT_EQ(ChangeCount(Notifications(ComboId)), 2);
    // Dropped with F4: moving then Escape leaves the selection.
    ScriptKey(VK_F4);
    ScriptKey(VK_DOWN);
    ScriptKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // Dropped with Alt+Down: moving then Enter picks.
    ScriptKey(VK_DOWN, ScriptAlt);
    // Alt+Down opens the list without moving, so Up goes from 2 to 1 and Enter takes that entry.
    ScriptKey(VK_UP);
    ScriptKey(VK_RETURN);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // A lower-case letter finds "Items", the one entry starting with I, at index 3.
    ScriptType("i");
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
}

TEST_F(ComboBoxTest, TheDroppedListScrollsByItsBar) {
    HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 160, 100, ComboId);
    for (int i = 0; i < 20; ++i) {
        const std::string text = "Entry " + std::to_string(i);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ScriptClickAt(WindowCentre(combo));
    // The popup does not exist until the click has been played, so its geometry is worked out in
    // the middle of the script.
    ScriptCall([&] {
        HWND drop = FindWindow("#ComboDrop", nullptr);
        ASSERT_NE(drop, nullptr);
        const RECT bar = NonClientScrollBarRect(drop, 1);
        RECT frame{};
        GetWindowRect(drop, &frame);
        // The bar's rectangle is relative to the popup window, so the window's origin is added.
        // Four pixels above the bar's lower end lies the down arrow.
        const POINT down{frame.left + (bar.left + bar.right) / 2, frame.top + bar.bottom - 4};
        ScriptClickAt(down);
        ScriptClickAt(down);
        // Queued behind the two clicks, so it runs once both have scrolled. It copies drop because
        // the enclosing call has returned by then, while combo lives in the test body.
        ScriptCall([&, drop] {
            EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
            EXPECT_EQ(GetScrollPos(drop, SB_VERT), 2);
            // The first row shown is now entry 2.
            RECT list{};
            GetWindowRect(drop, &list);
            // Six pixels below the top is past the border and within the first visible row. Two
            // scroll steps have made that entry 2.
            ScriptClickAt(POINT{list.left + 20, list.top + 6});
        });
    });
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, ItemMessages) {
    HWND combo = MakeCombo();
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Jobs")), 1);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 1, 1234), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 1234);
    char text[32] = {};
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "Jobs");
    // Index 9 is past the last of five entries, so the call gives the error value instead of a
    // length.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    // A start of -1 searches from the top. The match ignores case, and the insertion has moved
    // "Items" from 3 to 4.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("items")), 4);
    // Deleting returns the number of entries left, 4 of 5. The removed entry was the selected one,
    // so no selection remains.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Notifications(ComboId).empty());
}

TEST_F(ComboBoxTest, DefaultSizeRequestGivesAUsableList) {
    // Taken literally, 0x8000 would be 32768 pixels. The list must come out at a usable height
    // that still fits the screen.
    HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 20, 20, 160, 0x8000, ComboId);
    for (int i = 0; i < 20; ++i) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("entry"));
    RECT rect{};
    GetWindowRect(combo, &rect);
    EXPECT_LT(rect.bottom - rect.top, 40);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND drop = FindWindow("#ComboDrop", nullptr);
    ASSERT_NE(drop, nullptr);
    RECT list{};
    GetWindowRect(drop, &list);
    EXPECT_GT(list.bottom - list.top, 60);
    EXPECT_LT(list.bottom, 600);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(FindWindow("#ComboDrop", nullptr), nullptr);
}

}  // namespace
