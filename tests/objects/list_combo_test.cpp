// Combo boxes: the items read from the record, the functions by id and the
// control they create.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace lists {
namespace {

using ComboTest = ListTest;

// One failed read replaces the whole result with a single marker, so a comparison fails visibly
// instead of passing on a partial list. Texts must fit 255 characters and the terminator, as a
// buffer that is too small counts as a failed read.
std::vector<std::string> Items(Screen* screen, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < ScrComboGetCount(screen, id); ++i) {
        char text[256] = {};
        if (!ScrComboGetItemText(screen, id, i, text, sizeof text)) return {"(unreadable)"};
        items.push_back(text);
    }
    return items;
}

TEST_F(ComboTest, ItemsFromTheRecordAreShownInOrderWithTheFirstSelected) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    ComboBoxObject* combo = AsComboBox(ScrFindObject(screen, ComboId));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Items(screen, ComboId), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), 0);
    // Three items were read from the record, and with the control open none of them is still
    // pending.
    EXPECT_EQ(combo->PendingCount(), 0);
    for (int i = 0; i < 3; ++i) {
        // Starts at a value no item has, so the 0 checked below must have been written by the
        // call.
        std::int32_t data = -7;
        EXPECT_EQ(ScrComboGetItemData(screen, ComboId, i, &data), 1);
        EXPECT_EQ(data, 0);
    }
    char shown[32] = {};
    // The window text of a drop-down list is its selected item, so this confirms the selection as
    // the user sees it.
    GetWindowText(combo->WindowHandle(), shown, sizeof shown);
    EXPECT_STREQ(shown, "Alpha");
    const DWORD style = static_cast<DWORD>(GetWindowLong(combo->WindowHandle(), GWL_STYLE));
    // The two lowest style bits hold the kind of combo box. Masking both and comparing with
    // CBS_DROPDOWNLIST rules out the kinds that have only one of them set.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_BORDER | 0x3), WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST);
    EXPECT_EQ(combo->CanFocus(), 1);
    ScrEnableObject(screen, ComboId, 0);
    EXPECT_EQ(combo->CanFocus(), 0);
}

TEST_F(ComboTest, AComboWithoutItemsSelectsNothing) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Empty", 1, 40, 40, 200, 300);
    AddCombo(record, 1, {10, 10, 34, 150}, 5, {});
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScrComboGetCount(screen, 1), 0);
    // With items the first one is selected on opening; without any, the selection stays at -1 and
    // the screen still opens.
    EXPECT_EQ(ScrComboGetSelection(screen, 1), -1);
}

TEST_F(ComboTest, InsertingDeletingAndReadingItems) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    // The value -1 is also what the platform returns for a failed data query, so reading it back
    // with a result of 1 shows the two are kept apart.
    EXPECT_EQ(ScrComboInsert(screen, ComboId, 1, "Aleph", -1), 1);
    EXPECT_EQ(ScrComboInsert(screen, ComboId, -1, "Omega", 99), 4);
    // With five items, index 9 is refused. A list box would have appended the row instead.
    EXPECT_EQ(ScrComboInsert(screen, ComboId, 9, "Nowhere", 1), -1);
    EXPECT_EQ(Items(screen, ComboId), (std::vector<std::string>{"Alpha", "Aleph", "Beta", "Gamma", "Omega"}));
    std::int32_t data = 0;
    EXPECT_EQ(ScrComboGetItemData(screen, ComboId, 1, &data), 1);
    EXPECT_EQ(data, -1);
    EXPECT_EQ(ScrComboGetItemData(screen, ComboId, 4, &data), 1);
    EXPECT_EQ(data, 99);
    data = 5;
    EXPECT_EQ(ScrComboGetItemData(screen, ComboId, 5, &data), 0);
    EXPECT_EQ(data, 5);

    // A buffer too small for the text is left alone.
    char small[5] = "....";
    // "Omega" takes six bytes with its terminator: five are refused, and the buffer of exactly six
    // below is enough.
    EXPECT_EQ(ScrComboGetItemText(screen, ComboId, 4, small, sizeof small), 0);
    EXPECT_STREQ(small, "....");
    char exact[6] = {};
    EXPECT_EQ(ScrComboGetItemText(screen, ComboId, 4, exact, sizeof exact), 1);
    EXPECT_STREQ(exact, "Omega");
    EXPECT_EQ(ScrComboGetItemText(screen, ComboId, 7, exact, sizeof exact), 0);

    EXPECT_EQ(ScrComboDelete(screen, ComboId, 0), 1);
    EXPECT_EQ(ScrComboDelete(screen, ComboId, 9), 0);
    EXPECT_EQ(Items(screen, ComboId), (std::vector<std::string>{"Aleph", "Beta", "Gamma", "Omega"}));
    EXPECT_EQ(ScrComboReset(screen, ComboId), 1);
    EXPECT_EQ(ScrComboGetCount(screen, ComboId), 0);
    // Emptying the combo box also leaves it without a selection.
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), -1);
}

TEST_F(ComboTest, SettingAnItemsTextKeepsItsDataAndSelection) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    // The item goes between "Beta" and "Gamma", with a value of its own and then the selection, so
    // that losing either one when the text is replaced would be noticed.
    ASSERT_EQ(ScrComboInsert(screen, ComboId, 2, "Bravo", 1234), 2);
    ScrComboSetSelection(screen, ComboId, 2, 1);
    FiredLog().clear();

    // The same text changes nothing.
    EXPECT_EQ(ScrComboSetItemText(screen, ComboId, 2, "Bravo"), 0);
    // A different one replaces the item in its place.
    EXPECT_EQ(ScrComboSetItemText(screen, ComboId, 2, "Bravissimo"), 1);
    // Item 0 lies before the selected item 2. Taking it out and putting it back could shift the
    // selection, which has to be 2 at the end.
    EXPECT_EQ(ScrComboSetItemText(screen, ComboId, 0, "bravo"), 1);
    EXPECT_EQ(Items(screen, ComboId), (std::vector<std::string>{"bravo", "Beta", "Bravissimo", "Gamma"}));
    std::int32_t data = 0;
    EXPECT_EQ(ScrComboGetItemData(screen, ComboId, 2, &data), 1);
    EXPECT_EQ(data, 1234);
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), 2);
    // The results are 1 for a changed text, 0 for the same text and -1 for an index past the end,
    // which must not add an item.
    EXPECT_EQ(ScrComboSetItemText(screen, ComboId, 4, "Past the end"), -1);
    EXPECT_EQ(ScrComboGetCount(screen, ComboId), 4);
    EXPECT_TRUE(FiredLog().empty());
}

TEST_F(ComboTest, SelectingFromTheProgramCallsNoHandler) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FiredLog().clear();
    // Unlike a list box, whose handler hears the program's choice, a combo box stays silent here.
    // The 0 as last argument further down clears the selection although item 1 exists.
    EXPECT_EQ(ScrComboSetSelection(screen, ComboId, 2, 1), 1);
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), 2);
    EXPECT_EQ(ScrComboSetSelection(screen, ComboId, 1, 0), 1);
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), -1);
    EXPECT_TRUE(FiredLog().empty());
}

TEST_F(ComboTest, FunctionsOnMissingOrOtherObjectsGiveTheirFailureValues) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    // The address of a member of the test itself, which is not a screen.
    Screen* stale = reinterpret_cast<Screen*>(&m_set);
    char buffer[16] = "same";
    std::int32_t data = 5;
    struct Target {
        const char* name;
        Screen* screen;
        int id;
    };
    const Target targets[] = {{"stale screen", stale, ComboId}, {"no such id", screen, 9}, {"a list box", screen, TextListId}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(ScrComboInsert(t.screen, t.id, -1, "x", 0), -1);
        EXPECT_EQ(ScrComboDelete(t.screen, t.id, 0), 0);
        EXPECT_EQ(ScrComboReset(t.screen, t.id), 0);
        // On a missing object this gives 0, not the -1 used for an index past the end of a real
        // combo box.
        EXPECT_EQ(ScrComboSetItemText(t.screen, t.id, 0, "x"), 0);
        EXPECT_EQ(ScrComboGetItemText(t.screen, t.id, 0, buffer, sizeof buffer), 0);
        EXPECT_EQ(ScrComboGetItemData(t.screen, t.id, 0, &data), 0);
        EXPECT_EQ(ScrComboGetCount(t.screen, t.id), 0);
        EXPECT_EQ(ScrComboGetSelection(t.screen, t.id), -1);
        EXPECT_EQ(ScrComboSetSelection(t.screen, t.id, 0, 1), 0);
    }
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(data, 5);
    EXPECT_EQ(Items(screen, ComboId), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

// The client height of a combo box's dropped list.
int DroppedHeight(HWND combo) {
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND dropped = nullptr;
    // The dropped list is looked for among the top-level windows by its class name. Returning TRUE
    // goes on to the next window and FALSE stops at the first match, whose handle is passed out
    // through the data argument.
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            char name[32] = {};
            GetClassName(window, name, sizeof name);
            if (std::string(name) != "#ComboDrop") return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&dropped));
    RECT client{};
    // If no dropped list was found, the rectangle stays zero and so does the height, which the
    // caller's check for more than 0 turns into a failure.
    if (dropped != nullptr) GetClientRect(dropped, &client);
    // Closed again so that the next call does not come across this list while looking for another
    // one.
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return client.bottom;
}

TEST_F(ComboTest, TheDroppedListIsAsTallAsTheVisibleRowsUnlessThePlatformDrawsIn3D) {
    // Twelve items are more than either combo box shows at once, so the height depends on the
    // visible rows and not on running out of items.
    const std::vector<std::string> items{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Drop", 2, 40, 40, 300, 400);
    AddCombo(record, 1, {10, 10, 34, 150}, 2, items);
    AddCombo(record, 2, {10, 160, 34, 300}, 5, items);
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    const int two = DroppedHeight(WindowOf(screen, 1));
    const int five = DroppedHeight(WindowOf(screen, 2));
    // The first screen is closed before the flag is set, and the same record is opened again, so
    // the flag is the only difference between the two measurements.
    ScrCloseAll(0);
    ScrSetFrameworkFlags(FlagPlatform3D);
    TestScreen* platform3D = OpenScreen(record);
    ASSERT_NE(platform3D, nullptr);
    const int platformTwo = DroppedHeight(WindowOf(platform3D, 1));
    const int platformFive = DroppedHeight(WindowOf(platform3D, 2));
    // The flags apply to the whole framework, so they are cleared before the comparisons.
    ScrSetFrameworkFlags(0);
    EXPECT_GT(two, 0);
    EXPECT_GT(five, two);
    // The platform's own size ignores the rows asked for.
    EXPECT_EQ(platformTwo, platformFive);
    // The platform's own height is also larger than five rows, so it cannot be mistaken for either
    // of the requested sizes.
    EXPECT_GT(platformTwo, five);
}

}  // namespace
}  // namespace lists
