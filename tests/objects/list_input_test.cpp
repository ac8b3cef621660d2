// What a person does with lists and combo boxes: mouse and keyboard
// selection reach the handler with the value and detail words, typed
// letters select rows, Enter confirms a list's choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "list_fixture.h"

namespace lists {
namespace {

using ListInputTest = ListTest;

// The visible dropped list of a combo box, or null.
HWND DroppedList() {
    HWND found = nullptr;
    // EnumWindows visits top-level windows, and the lambda can capture nothing because Windows
    // calls it as a plain callback, so the address of found travels through the LPARAM.
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            char name[32] = {};
            GetClassName(window, name, sizeof name);
            if (std::string(name) == "#ComboDrop" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                // FALSE ends the enumeration at the first match. With no match found keeps its
                // null, which the callers read as "no list is dropped".
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Checks the value and detail words of a single-selection list: the value is the row, the detail
// is 0 for a selection and 1 for a confirmation by Enter or double click.
TEST_F(ListInputTest, MouseAndKeysInASingleSelectionListFireTheRowAndConfirmation) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, TextListId, {"Apple", "banana", "Bread", "Cherry"});
    Pump();
    // Drops whatever filling the list and the first Pump have logged, so the log below holds the
    // scripted input alone.
    FiredLog().clear();

    ScriptClickAt(RowPoint(screen, TextListId, 2));
    // Moves the test clock on by 2000 so that neighbouring inputs stay apart in time and the
    // clicks are not taken together.
    ScriptCall([] { Now() += 2000; });
    // Down goes from row 2 to row 3 and fires (3, 0); Enter then confirms the same row with (3,
    // 1).
    ScriptKey(VK_DOWN);
    ScriptKey(VK_RETURN);
    ScriptCall([] { Now() += 2000; });
    ScriptDoubleClickAt(RowPoint(screen, TextListId, 1));
    Pump();
    EXPECT_EQ(FocusedId(screen), TextListId);
    // The double click's first press selects row 1, its second confirms.
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{Event(TextListId, 2, 0), Event(TextListId, 3, 0),
                                              Event(TextListId, 3, 1), Event(TextListId, 1, 0),
                                              Event(TextListId, 1, 1)}));
    EXPECT_EQ(ScrListGetSelection(screen, TextListId), 1);
}

// With several rows selectable no single row can be reported, so a selection change fires value
// -1. The detail word still tells selection (0) from double click (1), while Enter reports value 0
// with detail 1.
TEST_F(ListInputTest, AMultipleSelectionListFiresMinusOneAndEnterConfirmsWithZero) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillAccounts(screen);
    Pump();
    FiredLog().clear();

    ScriptClickAt(RowPoint(screen, AccountsId, 0));
    ScriptCall([] { Now() += 2000; });
    ScriptClickAt(RowPoint(screen, AccountsId, 2));
    ScriptCall([] { Now() += 2000; });
    ScriptKey(VK_DOWN, ScriptShift);
    ScriptKey(VK_RETURN);
    ScriptCall([] { Now() += 2000; });
    ScriptDoubleClickAt(RowPoint(screen, AccountsId, 1));
    ScriptCall([] { Now() += 2000; });
    // Control is held by separate key events because it must be down during the click; releasing
    // it afterwards keeps it from changing later input.
    ScriptKeyDown(VK_CONTROL);
    ScriptClickAt(RowPoint(screen, AccountsId, 1));
    ScriptKeyUp(VK_CONTROL);
    Pump();
    // In order: the two clicks, Shift+Down, Enter as (0, 1), the two presses of the double click,
    // and the Control click.
    const std::vector<Fired> expected{Event(AccountsId, -1, 0), Event(AccountsId, -1, 0), Event(AccountsId, -1, 0),
                                      Event(AccountsId, 0, 1),  Event(AccountsId, -1, 0), Event(AccountsId, -1, 1),
                                      Event(AccountsId, -1, 0)};
    EXPECT_EQ(FiredLog(), expected);
    // The Control click took row 1 back out of the selection.
    EXPECT_EQ(ScrListGetSelCount(screen, AccountsId), 0);
}

// Covers choosing from the dropped list by mouse and then moving through the closed combo box by
// keys. The handler gets the item index with detail 0 in both cases.
TEST_F(ListInputTest, ComboBoxChoicesByMouseAndKeysFireTheItemIndex) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FiredLog().clear();
    const HWND combo = WindowOf(screen, ComboId);

    ScriptClickAt(WindowCentre(combo));
    // The dropped list has no window to find until the click above has opened it, so its position
    // is worked out inside the script, which then adds the second click itself.
    ScriptCall([&] {
        const HWND dropped = DroppedList();
        // A failed ASSERT leaves just this lambda, not the test; the return still keeps the lines
        // below from using a null window.
        ASSERT_NE(dropped, nullptr);
        RECT client{};
        GetClientRect(dropped, &client);
        // The last of the three rows.
        POINT point{client.right / 2, client.bottom - 3};
        ClientToScreen(dropped, &point);
        ScriptClickAt(point);
    });
    Pump();
    EXPECT_EQ(DroppedList(), nullptr);
    EXPECT_EQ(FocusedId(screen), ComboId);
    // Up goes from item 2 to 1 and the first Home to 0. The second Home finds item 0 already
    // selected and fires nothing, so the log has three entries and not four.
    ScriptKey(VK_UP);
    ScriptKey(VK_HOME);
    ScriptKey(VK_HOME);
    Pump();
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{Event(ComboId, 2, 0), Event(ComboId, 1, 0), Event(ComboId, 0, 0)}));
    EXPECT_EQ(ScrComboGetSelection(screen, ComboId), 0);
}

TEST_F(ListInputTest, TypedLettersFindTheFirstRowStartingWithThemInEitherCase) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, TextListId, {"Apple", "banana", "BRICK", "bread", "Cherry", "crab"});
    ListBoxObject* list = AsListBox(ScrFindObject(screen, TextListId));
    struct Step {
        const char* name;
        std::uint32_t pause;
        char typed;
        int row;
    };
    // The steps build on one another and must stay in this order. "b" grows to "br" and "bre"
    // because a pause of up to 1000 keeps the search text; 1001 starts afresh with "c". The first
    // pause of 5000 discards text left by an earlier search.
    const Step steps[] = {
        {"b", 5000, 'b', 1},
        {"br within a second", 999, 'r', 2},
        {"bre a second later", 1000, 'e', 3},
        {"c after more than a second", 1001, 'c', 4},
        {"cr at once", 0, 'r', 5},
        {"crx matches nothing", 0, 'x', -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Now() += step.pause;
        EXPECT_EQ(list->TypeAhead(step.typed), step.row);
    }
}

// The screen procedure passes WM_CHARTOITEM on to the list's type-ahead.
bool ScreenPassesTypedCharacters(Screen* screen, int listId) {
    const HWND list = ScrFindObject(screen, listId)->WindowHandle();
    // The pauses on both sides isolate the probe: 'a' starts a new search here, and it does not
    // become the front of whatever is typed next.
    Now() += 5000;
    const LRESULT row = SendMessage(screen->WindowHandle(), WM_CHARTOITEM, MAKEWPARAM('a', 0), reinterpret_cast<LPARAM>(list));
    Now() += 5000;
    return row != -1;
}

TEST_F(ListInputTest, TypingIntoAFocusedListSelectsTheRowAndFiresItsHandler) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, TextListId, {"Apple", "banana", "BRICK", "bread", "Cherry", "crab"});
    ASSERT_TRUE(ScreenPassesTypedCharacters(screen, TextListId)) << "the screen procedure does not pass WM_CHARTOITEM to the list";
    // The click gives the list the focus so that typed keys reach it. The selection of row 0 it
    // causes is cleared from the log below.
    ScriptClickAt(RowPoint(screen, TextListId, 0));
    Pump();
    FiredLog().clear();
    Now() += 5000;
    ScriptType("br");
    // 1500 is past the limit of 1000, so "c" begins a new search and finds Cherry at row 4 instead
    // of extending "br".
    ScriptCall([] { Now() += 1500; });
    ScriptType("c");
    // Nothing starts with "cx": the selection stays.
    ScriptType("x");
    Pump();
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{Event(TextListId, 1, 0), Event(TextListId, 2, 0), Event(TextListId, 4, 0)}));
    EXPECT_EQ(ScrListGetSelection(screen, TextListId), 4);
}

// A sorted list looks for a position, not a prefix: the answer is the first row that is not less
// than the typed text, or the last row when all are less.
TEST_F(ListInputTest, TypingIntoASortedListTakesTheFirstRowNotLessThanTheText) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Sorted", 1, 40, 40, 200, 300);
    AddList(record, 1, {10, 10, 130, 150}, ListSingleSelect | ListSorted, 16);
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    ListBoxObject* list = AsListBox(ScrFindObject(screen, 1));
    ASSERT_NE(list, nullptr);
    // An empty list has no last row to fall back on, so the answer is -1.
    EXPECT_EQ(list->TypeAhead('a'), -1);
    FillTexts(screen, 1, {"cherry", "Banana", "apple", "date"});
    ASSERT_EQ(Texts(screen, 1), (std::vector<std::string>{"apple", "Banana", "cherry", "date"}));
    struct Case {
        const char* name;
        const char* typed;
        int row;
    };
    // "bz" comes after Banana and before cherry, hence row 2. "zz" and "datex" are greater than
    // "date", so they settle on the last row, 3, where an unsorted list would give -1.
    const Case cases[] = {
        {"an exact prefix", "ba", 1},
        {"between two rows", "bz", 2},
        {"before every row", "0", 0},
        {"beyond every row", "zz", 3},
        {"one more character than the last row", "datex", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Now() += 5000;
        int row = -1;
        // The clock stands still within a case, so the characters add up to one search text; the
        // answer to the last one counts.
        for (const char* typed = c.typed; *typed != '\0'; ++typed) row = list->TypeAhead(*typed);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(ListInputTest, TheSearchTextKeepsFifteenCharactersAndIsSharedByAllLists) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Long", 2, 40, 40, 200, 400);
    AddList(record, 1, {10, 10, 130, 150}, ListSingleSelect, 16);
    AddList(record, 2, {10, 160, 130, 300}, ListSingleSelect, 16);
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    // The two rows agree in their first fifteen characters and differ in the sixteenth, so the row
    // found shows whether that character was kept.
    FillTexts(screen, 1, {"abcdefghijklmnoX", "abcdefghijklmnop"});
    FillTexts(screen, 2, {"b", "ab"});
    ListBoxObject* first = AsListBox(ScrFindObject(screen, 1));
    ListBoxObject* second = AsListBox(ScrFindObject(screen, 2));
    // The sixteenth character is dropped, so both rows match and the first
    // is taken.
    int row = -1;
    for (char c : std::string("abcdefghijklmnop")) row = first->TypeAhead(c);
    EXPECT_EQ(row, 0);
    Now() += 5000;
    // No time passes between these two calls. The second list therefore searches for "ab" and
    // finds row 1; with a search text of its own it would look for "b" and answer 0.
    EXPECT_EQ(first->TypeAhead('a'), 0);
    EXPECT_EQ(second->TypeAhead('b'), 1);
}

// Matches the typed text against the account's name only.
std::vector<std::string> g_matched;
// The first word carries the record and the second the typed text. Comparing no more than the
// typed length makes a longer name count as equal, and the sign of the result steers the search as
// in strcmp.
std::int16_t ByNamePrefix(Screen*, std::int16_t, ScrWord a, ScrWord b, ScrWord, ScrWord) {
    const auto* account = reinterpret_cast<const Account*>(a);
    const char* typed = reinterpret_cast<const char*>(b);
    g_matched.push_back(std::string(account->name) + "/" + typed);
    return static_cast<std::int16_t>(strncasecmp(account->name, typed, std::strlen(typed)));
}

TEST_F(ListInputTest, AMatcherHandlerComparesRecordsWithTheTypedText) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillAccounts(screen);
    ScrSetObjectHandler(screen, AccountsId, HandlerMatcher, &ByNamePrefix);
    ListBoxObject* list = AsListBox(ScrFindObject(screen, AccountsId));
    g_matched.clear();
    Now() += 5000;
    // Sorted: the first row not less than "d" is Delta, the third; "e" is
    // before Gamma.
    EXPECT_EQ(list->TypeAhead('d'), 2);
    // The rows are asked from the top, and the search stops at the first result that is not
    // negative: alpha and Beta are less than "d", Delta gives 0.
    EXPECT_EQ(g_matched, (std::vector<std::string>{"alpha/d", "Beta/d", "Delta/d"}));
    Now() += 5000;
    EXPECT_EQ(list->TypeAhead('e'), 3);
}

// A matcher that ends every screen, as a loop that quits would.
std::int16_t ClosesEverything(Screen*, std::int16_t, ScrWord, ScrWord, ScrWord, ScrWord) {
    static_cast<void>(ScrCloseAll(0));
    // A positive result means "not less", which would make row 0 the answer. Getting -1 shows that
    // the search notices the list is gone before it uses the result.
    return 1;
}

TEST_F(ListInputTest, AMatcherThatDeletesTheListEndsTheSearch) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    FillAccounts(screen);
    ScrSetObjectHandler(screen, AccountsId, HandlerMatcher, &ClosesEverything);
    ListBoxObject* list = AsListBox(ScrFindObject(screen, AccountsId));
    ASSERT_NE(list, nullptr);
    Now() += 5000;
    // The list pointer must not be used after this call, since the matcher has closed the screen
    // that owned the list.
    EXPECT_EQ(list->TypeAhead('d'), -1);
    EXPECT_EQ(ScreenRegistry().Count(), 0);
}

}  // namespace
}  // namespace lists
