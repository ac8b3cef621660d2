// List boxes: the control they create, the row store kept in step with
// it, sorting, the selection functions and the record tail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "support/MemoryBlock.h"
#include "support/MemoryStream.h"

namespace lists {
namespace {

using ListBoxTest = ListTest;

// GetWindowLong gives a signed LONG. The cast keeps the comparisons with the unsigned WS_ and LBS_
// masks free of sign mixing.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// Two text lists: 1 single selection, 2 multiple selection; flags added to
// both.
RecordBuilder TwoLists(std::uint32_t flags = 0) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Rows", 2, 40, 40, 200, 400);
    // Rectangles are given as top, left, bottom, right, so list 1 is 140 pixels wide and 120 high.
    // The last number is the row height.
    AddList(record, 1, {10, 10, 130, 150}, ListSingleSelect | flags, 16);
    // Leaving out ListSingleSelect is what makes list 2 a multiple selection list.
    AddList(record, 2, {10, 160, 130, 300}, flags, 0);
    return record;
}

TEST_F(ListBoxTest, ControlIsOwnerDrawnOnePixelInsideItsRectangleWithTheRowHeight) {
    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    const DWORD always = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                         LBS_WANTKEYBOARDINPUT | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT;
    const HWND single = WindowOf(screen, 1);
    // The mask holds the two multiple selection bits as well as the expected ones, so this
    // comparison fails both when a required style is missing and when list 1 has a multiple
    // selection style it must not have.
    EXPECT_EQ(StyleOf(single) & (always | LBS_MULTIPLESEL | LBS_EXTENDEDSEL), always);
    EXPECT_EQ(StyleOf(WindowOf(screen, 2)) & (always | LBS_MULTIPLESEL | LBS_EXTENDEDSEL),
              always | LBS_MULTIPLESEL | LBS_EXTENDEDSEL);

    RECT frame{};
    // GetWindowRect answers in screen coordinates while the record's rectangle is relative to the
    // screen window's client area, so the corner is mapped back before it is compared.
    GetWindowRect(single, &frame);
    POINT corner{frame.left, frame.top};
    ScreenToClient(screen->WindowHandle(), &corner);
    // The record's rectangle {10, 10, 130, 150} shrinks by one pixel on each side: the corner
    // moves from 10 to 11, the width is 150 - 10 - 2 = 138 and the height 130 - 10 - 2 = 118.
    EXPECT_EQ(corner.x, 11);
    EXPECT_EQ(corner.y, 11);
    EXPECT_EQ(frame.right - frame.left, 138);
    EXPECT_EQ(frame.bottom - frame.top, 118);

    // The record's row height answers WM_MEASUREITEM; 0 keeps the
    // platform's own.
    EXPECT_EQ(SendMessage(single, LB_GETITEMHEIGHT, 0, 0), 16);
    // The platform's height depends on its font, so no exact number is expected. It has to be
    // positive and must differ from list 1's 16.
    EXPECT_GT(SendMessage(WindowOf(screen, 2), LB_GETITEMHEIGHT, 0, 0), 0);
    EXPECT_NE(SendMessage(WindowOf(screen, 2), LB_GETITEMHEIGHT, 0, 0), 16);
}

TEST_F(ListBoxTest, IntegralHeightAndFocusFollowTheFlags) {
    TestScreen* screen = OpenScreen(TwoLists(ListIntegralHeight));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(StyleOf(WindowOf(screen, 1)) & LBS_NOINTEGRALHEIGHT, 0u);
    RECT client{};
    GetClientRect(WindowOf(screen, 1), &client);
    // A client rectangle starts at 0, so its bottom is the height. With rows of 16 pixels it has
    // to hold whole rows: 112, for example, would be seven of them.
    EXPECT_EQ(client.bottom % 16, 0);

    ListBoxObject* list = AsListBox(ScrFindObject(screen, 1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CanFocus(), 1);
    ScrEnableObject(screen, 1, 0);
    EXPECT_EQ(list->CanFocus(), 0);
    // Enabled again before it is hidden, so that the second refusal of the focus can come only
    // from being invisible and not from still being disabled.
    ScrEnableObject(screen, 1, 1);
    ScrShowObject(screen, 1, 0);
    EXPECT_EQ(list->CanFocus(), 0);
}

// Checks that the size limit depends on sorting, that a refused insert fixes nothing, and that the
// size once accepted holds for later inserts and survives a reset.
TEST_F(ListBoxTest, TheFirstInsertFixesTheRecordSize) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        int firstSize;
        int firstResult;
    };
    // The pairs around each limit pin it exactly: unsorted lists take 512 bytes and refuse 513,
    // sorted ones take 508 and refuse 509. Size 0 is valid and makes a row that has only its
    // value.
    const Case cases[] = {
        {"600 bytes are refused", 0, 600, -1},
        {"513 bytes are refused", 0, 513, -1},
        {"512 bytes unsorted", 0, 512, 0},
        {"509 bytes sorted are refused", ListSorted, 509, -1},
        {"508 bytes sorted", ListSorted, 508, 0},
        {"a negative size is refused", 0, -1, -1},
        {"a value alone", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new screen, because an accepted insert fixes the record size for the
        // list and would decide the result of the next case.
        TestScreen* screen = OpenScreen(TwoLists(c.flags));
        ASSERT_NE(screen, nullptr);
        ListBoxObject* list = AsListBox(ScrFindObject(screen, 1));
        // As long as the largest size in the table, so the positive sizes are backed by real
        // memory whether or not they are accepted.
        std::vector<unsigned char> record(600, 'x');
        EXPECT_EQ(ScrListInsert(screen, 1, -1, record.data(), c.firstSize, 7), c.firstResult);
        // A refused first insert must not leave a row store behind, since its presence would mean
        // that a record size had been settled.
        EXPECT_EQ(list->HasRowStore(), c.firstResult >= 0);
        EXPECT_EQ(ScrListGetCount(screen, 1), c.firstResult >= 0 ? 1 : 0);
        ScrCloseAll(0);
    }

    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    // Seven letters and the closing zero fill the eight bytes exactly.
    const char record[8] = "abcdefg";
    // The array has only 8 bytes, so the refusal of 600 has to come before the record is read. The
    // next insert shows that the refused size was not remembered.
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 600, 0), -1);
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 8, 0), 0);
    // With the size fixed at 8, a shorter record is refused just like a longer one; neither is
    // padded or cut. A null record of the right size is accepted and becomes row 1.
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 4, 0), -1);
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 9, 0), -1);
    EXPECT_EQ(ScrListInsert(screen, 1, -1, nullptr, 8, 0), 1);
    EXPECT_EQ(ScrListGetCount(screen, 1), 2);
    // A reset keeps the size.
    EXPECT_EQ(ScrListReset(screen, 1), 1);
    EXPECT_EQ(ScrListGetCount(screen, 1), 0);
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 4, 0), -1);
    EXPECT_EQ(ScrListInsert(screen, 1, -1, record, 8, 0), 0);
}

TEST_F(ListBoxTest, RecordsAndValuesAreKeptPerRow) {
    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"one", "three"});
    char two[TextRecordSize] = "two";
    // The result is the row's index. Inserting at 1 moves "three" from 1 to 2, and the value goes
    // in with the record.
    EXPECT_EQ(ScrListInsert(screen, 1, 1, two, sizeof two, -123456), 1);
    // An index past the end appends.
    EXPECT_EQ(ScrListInsert(screen, 1, 99, two, sizeof two, 9), 3);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"one", "two", "three", "two"}));
    std::int32_t value = 0;
    EXPECT_EQ(ScrListGetValue(screen, 1, 1, &value), 1);
    EXPECT_EQ(value, -123456);
    // Four rows have the indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(ScrListGetValue(screen, 1, 4, &value), 0);

    // Replacing a record keeps its value; a null record is zeros.
    char twice[TextRecordSize] = "TWO";
    // ScrListSetRecord gives 0 here and also in the refused calls below, so its result does not
    // tell whether the row changed. The test reads the text back instead.
    EXPECT_EQ(ScrListSetRecord(screen, 1, 1, twice, sizeof twice), 0);
    EXPECT_EQ(TextAt(screen, 1, 1), "TWO");
    EXPECT_EQ(ScrListGetValue(screen, 1, 1, &value), 1);
    EXPECT_EQ(value, -123456);
    EXPECT_EQ(ScrListSetRecord(screen, 1, 3, nullptr, TextRecordSize), 0);
    EXPECT_EQ(TextAt(screen, 1, 3), "");
    // The wrong size or a bad index changes nothing.
    EXPECT_EQ(ScrListSetRecord(screen, 1, 0, twice, 4), 0);
    EXPECT_EQ(ScrListSetRecord(screen, 1, 9, twice, sizeof twice), 0);
    EXPECT_EQ(TextAt(screen, 1, 0), "one");

    char out[TextRecordSize] = {};
    // Reading asks for the full record size. A smaller buffer is refused and not filled with the
    // first 8 bytes.
    EXPECT_EQ(ScrListGetRecord(screen, 1, 0, out, 8), 0);
    EXPECT_EQ(ScrListGetRecord(screen, 1, -1, out, sizeof out), 0);
    EXPECT_EQ(ScrListGetRecord(screen, 1, 4, out, sizeof out), 0);
    // Nothing was inserted into list 2, so it has no record size or row to read from.
    EXPECT_EQ(ScrListGetRecord(screen, 2, 0, out, sizeof out), 0);
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectedPositionOrTakesTheLastRow) {
    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    // An empty list without any record size yet has nothing to delete and answers 0.
    EXPECT_EQ(ScrListDelete(screen, 1, 0), 0);
    FillTexts(screen, 1, {"a", "b", "c", "d"});
    ASSERT_EQ(ScrListSetSelection(screen, 1, 3, 1), 1);
    // The selected row 3 was the last one. Position 3 no longer exists, so the selection falls
    // back to the new last row, 2.
    EXPECT_EQ(ScrListDelete(screen, 1, 3), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), 2);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"a", "b", "c"}));

    ASSERT_EQ(ScrListSetSelection(screen, 1, 1, 1), 1);
    // Here position 1 still exists after the deletion, so the selection stays at 1, which now
    // holds "c" in place of "b".
    EXPECT_EQ(ScrListDelete(screen, 1, 1), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), 1);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"a", "c"}));

    // Without a selection none is made; a bad index deletes nothing.
    ASSERT_EQ(ScrListSetSelection(screen, 1, 0, 0), 1);
    EXPECT_EQ(ScrListDelete(screen, 1, 0), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), -1);
    EXPECT_EQ(ScrListDelete(screen, 1, 5), 0);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"c"}));
}

// A list control that refuses every new item, as one out of memory would.
WNDPROC g_listProcedure = nullptr;
// Only LB_INSERTSTRING is answered here. The other messages reach the control's own procedure, so
// that it keeps working while inserts fail.
LRESULT RefusingInserts(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_INSERTSTRING) return LB_ERRSPACE;
    return CallWindowProc(g_listProcedure, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, ARowTheControlRefusesLeavesTheStoreAsItWas) {
    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"kept"});
    const HWND window = WindowOf(screen, 1);
    // SetWindowLongPtr returns the procedure it replaces. It is kept in the global because
    // RefusingInserts has to forward to it, and because the test needs it to restore the window.
    g_listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(&RefusingInserts)));
    char record[TextRecordSize] = "lost";
    EXPECT_EQ(ScrListInsert(screen, 1, 0, record, sizeof record, 0), -1);
    // The control gets its own procedure back before the rows are read and the insert is repeated,
    // so those results come from the normal path.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(g_listProcedure));
    EXPECT_EQ(ScrListGetCount(screen, 1), 1);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"kept"}));
    // The same insert now succeeds at index 0 and moves "kept" to 1. A record left over from the
    // refused attempt would show up as an additional or shifted row.
    EXPECT_EQ(ScrListInsert(screen, 1, 0, record, sizeof record, 0), 0);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"lost", "kept"}));
}

TEST_F(ListBoxTest, ASortedListPutsRowsAndPlaceholdersAtTheirSortedPlace) {
    TestScreen* screen = OpenScreen(TwoLists(ListSorted));
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"delta", "Alpha", "charlie"});
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"Alpha", "charlie", "delta"}));
    // The selection serves as a marker inside the control: it shows where the control's own item
    // was placed, which the texts from the store cannot tell.
    ASSERT_EQ(ScrListSetSelection(screen, 1, 0, 1), 1);
    char bravo[TextRecordSize] = "BRAVO";
    // Index 0 is asked for, but sorting decides: "BRAVO" belongs between "Alpha" and "charlie", so
    // the result is 1.
    EXPECT_EQ(ScrListInsert(screen, 1, 0, bravo, sizeof bravo, 0), 1);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"Alpha", "BRAVO", "charlie", "delta"}));
    // Had the control put its item at 0, the selection would have moved
    // off "Alpha".
    EXPECT_EQ(ScrListGetSelection(screen, 1), 0);
    EXPECT_EQ(TextAt(screen, 1, ScrListGetSelection(screen, 1)), "Alpha");
}

// Orders by the last character, to tell its order from the text order.
int g_comparisons = 0;
// The two words carry the addresses of the records. Each must be a text that is not empty and has
// a closing zero, since strlen looks for the zero and the last character is taken at length - 1.
// For "za" against "ab" the result is 'a' - 'b' = -1, which puts "za" first.
std::int16_t ByLastCharacter(Screen*, std::int16_t, ScrWord a, ScrWord b, ScrWord, ScrWord) {
    ++g_comparisons;
    const char* first = reinterpret_cast<const char*>(a);
    const char* second = reinterpret_cast<const char*>(b);
    return static_cast<std::int16_t>(first[std::strlen(first) - 1] - second[std::strlen(second) - 1]);
}

TEST_F(ListBoxTest, InstallingAComparatorSortsTheRowsAtOnceAndRemovingItStopsSorting) {
    TestScreen* screen = OpenScreen(TwoLists());
    ASSERT_NE(screen, nullptr);
    ListBoxObject* list = AsListBox(ScrFindObject(screen, 1));
    FillTexts(screen, 1, {"ab", "cz", "bc", "za"});
    EXPECT_FALSE(list->HasFlag(ListSorted));

    // Reset just before the handler is installed, so that a count above 0 proves that installing
    // it sorted the rows already there.
    g_comparisons = 0;
    ScrSetObjectHandler(screen, 1, HandlerComparator, &ByLastCharacter);
    EXPECT_TRUE(list->HasFlag(ListSorted));
    EXPECT_GT(g_comparisons, 0);
    // The last characters run a, b, c, z. Sorted as texts the rows would be ab, bc, cz, za, so
    // this order can only come from the comparator.
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"za", "ab", "bc", "cz"}));
    char record[TextRecordSize] = "qd";
    // The 'd' of "qd" falls between the 'c' of "bc" and the 'z' of "cz", which gives index 3
    // although 0 was asked for.
    EXPECT_EQ(ScrListInsert(screen, 1, 0, record, sizeof record, 0), 3);
    EXPECT_EQ(ScrListGetCount(screen, 1), 5);

    ScrSetObjectHandler(screen, 1, HandlerComparator, nullptr);
    EXPECT_FALSE(list->HasFlag(ListSorted));
    char last[TextRecordSize] = "aa";
    // The existing rows keep their order, and -1 appends again: "aa" goes to 5, while its final
    // 'a' would have put it near the front under the comparator.
    EXPECT_EQ(ScrListInsert(screen, 1, -1, last, sizeof last, 0), 5);
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"za", "ab", "bc", "qd", "cz", "aa"}));
}

TEST_F(ListBoxTest, WithoutAComparatorRecordsCompareAsTextsWithinTheirSize) {
    TestScreen* screen = OpenScreen(TwoLists(ListSorted));
    ASSERT_NE(screen, nullptr);
    // Full-width records have no zero byte; the comparison ends with them.
    FillTexts(screen, 1, {"BBBBBBBBBBBBBBBB", "bbbbbbbbbbbbbbba", "b", "A"});
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"A", "b", "bbbbbbbbbbbbbbba", "BBBBBBBBBBBBBBBB"}));
}

// Orders accounts by balance, noting whether each record could be read as
// an Account where it was handed over.
int g_misaligned = 0;
// An Account holds a double, and reading one through an address that does not meet the struct's
// alignment is undefined, so the address itself is tested.
bool Aligned(ScrWord record) { return record % alignof(Account) == 0; }
std::int16_t ByBalance(Screen*, std::int16_t, ScrWord a, ScrWord b, ScrWord, ScrWord) {
    if (!Aligned(a) || !Aligned(b)) ++g_misaligned;
    const double first = reinterpret_cast<const Account*>(a)->balance;
    const double second = reinterpret_cast<const Account*>(b)->balance;
    // The balances are compared, not subtracted, because the result is a 16-bit integer: 5.5 - 5.0
    // would be cut to 0 and count as equal.
    return static_cast<std::int16_t>(first < second ? -1 : (first > second ? 1 : 0));
}
// Answers -1 for whatever record it is handed, so the contents do not matter. The test only wants
// to see the addresses that the list passes to a matcher.
std::int16_t NoMatch(Screen*, std::int16_t, ScrWord a, ScrWord, ScrWord, ScrWord) {
    if (!Aligned(a)) ++g_misaligned;
    return -1;
}

TEST_F(ListBoxTest, HandlersReadRecordsAsTheirOwnStructs) {
    TestScreen* screen = OpenScreen(ListsScreen());
    ASSERT_NE(screen, nullptr);
    g_misaligned = 0;
    // Both handlers are in place before the first insert, so the comparator already runs while the
    // rows are being added.
    ScrSetObjectHandler(screen, AccountsId, HandlerComparator, &ByBalance);
    ScrSetObjectHandler(screen, AccountsId, HandlerMatcher, &NoMatch);
    for (double balance : {5.5, -2.0, 100.25, 0.0}) {
        const Account account = MakeAccount(1, "x", 0, balance, 0);
        ASSERT_GE(ScrListInsert(screen, AccountsId, -1, &account, sizeof account, 0), 0);
    }
    std::vector<double> balances;
    for (int row = 0; row < 4; ++row) {
        Account account{};
        ASSERT_EQ(ScrListGetRecord(screen, AccountsId, row, &account, sizeof account), 1);
        balances.push_back(account.balance);
    }
    EXPECT_EQ(balances, (std::vector<double>{-2.0, 0.0, 5.5, 100.25}));
    // Called only to make the list run its matcher. The row it finds is of no interest, so the
    // result is discarded openly.
    static_cast<void>(AsListBox(ScrFindObject(screen, AccountsId))->TypeAhead('x'));
    EXPECT_EQ(g_misaligned, 0);
}

TEST_F(ListBoxTest, SelectionFunctionsKeepToTheirKindOfList) {
    // Both lists carry ObjMarksModified. Otherwise an unmodified screen at the end would say
    // nothing about the selection functions.
    TestScreen* screen = OpenScreen(TwoLists(ObjMarksModified));
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"a", "b", "c"});
    FillTexts(screen, 2, {"a", "b", "c"});
    // Filling the lists is not part of what is measured, so the log starts empty here.
    FiredLog().clear();

    // Single selection: the handler hears the program's choice, without a
    // modified mark.
    EXPECT_EQ(ScrListSetSelection(screen, 1, 2, 1), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), 2);
    // Three rows end at index 2. Selecting 3 is not a failure: it clears the selection, answers 1
    // and still fires the handler, with -1 as the row.
    EXPECT_EQ(ScrListSetSelection(screen, 1, 3, 1), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), -1);
    EXPECT_EQ(ScrListSetSelection(screen, 1, 1, 0), 1);
    EXPECT_EQ(ScrListGetSelection(screen, 1), -1);
    // One event for each call, the third included, although the selection was already empty by
    // then.
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{Event(1, 2, 0), Event(1, -1, 0), Event(1, -1, 0)}));
    EXPECT_EQ(ScrListIsSelected(screen, 1, 0), 0);
    EXPECT_EQ(ScrListSelectRow(screen, 1, 0, 1), 0);
    EXPECT_EQ(ScrListGetSelCount(screen, 1), 0);
    // Filled with a number that cannot be a row index, so a row written by ScrListGetSelRows
    // stands out.
    std::int16_t rows[4] = {-9, -9, -9, -9};
    EXPECT_EQ(ScrListGetSelRows(screen, 1, rows, 4), 0);
    EXPECT_FALSE(screen->HasFlag(ScreenModified));

    // Multiple selection.
    FiredLog().clear();
    EXPECT_EQ(ScrListSelectRow(screen, 2, 0, 1), 1);
    EXPECT_EQ(ScrListSelectRow(screen, 2, 2, 1), 1);
    EXPECT_EQ(ScrListSelectRow(screen, 2, 0, 0), 1);
    // In a multiple selection list the event carries -1 and not the row that changed. A handler
    // has to ask the list for its selected rows.
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{Event(2, -1, 0), Event(2, -1, 0), Event(2, -1, 0)}));
    EXPECT_EQ(ScrListIsSelected(screen, 2, 2), 1);
    EXPECT_EQ(ScrListIsSelected(screen, 2, 0), 0);
    EXPECT_EQ(ScrListIsSelected(screen, 2, 7), 0);
    EXPECT_EQ(ScrListGetSelCount(screen, 2), 1);
    // Rows 0 and 2 were selected and 0 was taken back, so a single entry is written, and it is 2.
    EXPECT_EQ(ScrListGetSelRows(screen, 2, rows, 4), 1);
    EXPECT_EQ(rows[0], 2);
    // On this list the answer is 0 although the selected row is 2, so it must not be read as the
    // selected row. ScrListGetSelRows gives that.
    EXPECT_EQ(ScrListGetSelection(screen, 2), 0);
    FiredLog().clear();
    // The single selection setter is refused on a multiple list. It leaves the selection as it is
    // and fires no event.
    EXPECT_EQ(ScrListSetSelection(screen, 2, 1, 1), 0);
    EXPECT_EQ(ScrListGetSelCount(screen, 2), 1);
    EXPECT_TRUE(FiredLog().empty());
}

TEST_F(ListBoxTest, FunctionsOnMissingOrOtherObjectsGiveTheirFailureValues) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Other", 2, 40, 40, 200, 400);
    AddList(record, 1, {10, 10, 130, 150}, ListSingleSelect, 16);
    AddCombo(record, 2, {10, 160, 34, 300}, 3, {"x"});
    TestScreen* screen = OpenScreen(record);
    ASSERT_NE(screen, nullptr);
    FillTexts(screen, 1, {"row"});
    // The address of a live object that is not a screen. The functions have to recognise this
    // without relying on what the memory behind the pointer holds.
    Screen* stale = reinterpret_cast<Screen*>(&record);
    // This buffer and the value below are checked after the loop, to show that failed reads left
    // the caller's memory alone.
    char buffer[TextRecordSize] = "same";
    std::int32_t value = 5;
    std::int16_t rows[2] = {};
    struct Target {
        const char* name;
        Screen* screen;
        int id;
    };
    const Target targets[] = {{"stale screen", stale, 1}, {"no such id", screen, 9}, {"a combo box", screen, 2}};
    // Insert and get-selection fail with -1, because 0 is a valid row index for them. The other
    // functions here fail with 0.
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(ScrListInsert(t.screen, t.id, -1, buffer, sizeof buffer, 0), -1);
        EXPECT_EQ(ScrListDelete(t.screen, t.id, 0), 0);
        EXPECT_EQ(ScrListReset(t.screen, t.id), 0);
        EXPECT_EQ(ScrListSetRecord(t.screen, t.id, 0, buffer, sizeof buffer), 0);
        EXPECT_EQ(ScrListGetRecord(t.screen, t.id, 0, buffer, sizeof buffer), 0);
        EXPECT_EQ(ScrListGetValue(t.screen, t.id, 0, &value), 0);
        EXPECT_EQ(ScrListGetCount(t.screen, t.id), 0);
        EXPECT_EQ(ScrListGetSelection(t.screen, t.id), -1);
        EXPECT_EQ(ScrListSetSelection(t.screen, t.id, 0, 1), 0);
        EXPECT_EQ(ScrListIsSelected(t.screen, t.id, 0), 0);
        EXPECT_EQ(ScrListSelectRow(t.screen, t.id, 0, 1), 0);
        EXPECT_EQ(ScrListGetSelCount(t.screen, t.id), 0);
        EXPECT_EQ(ScrListGetSelRows(t.screen, t.id, rows, 2), 0);
        EXPECT_EQ(ScrListSetRedraw(t.screen, t.id, 1), 0);
        EXPECT_EQ(ScrListDrawColumn(t.screen, t.id, 0, buffer, sizeof buffer), 0);
    }
    EXPECT_STREQ(buffer, "same");
    EXPECT_EQ(value, 5);
    // The real list and the combo box on the same screen must have come through all the failed
    // calls unchanged.
    EXPECT_EQ(Texts(screen, 1), (std::vector<std::string>{"row"}));
    EXPECT_EQ(ScrComboGetCount(screen, 2), 1);
}

// Reads a screen record, writes it back and compares the bytes.
std::vector<unsigned char> WrittenBack(const RecordBuilder& record) {
    // A failure at any step returns an empty vector. That cannot equal the bytes of a filled
    // record, so the caller needs no separate error check.
    MemoryBlock source(record.Bytes().data(), static_cast<std::uint32_t>(record.Size()));
    MemoryStream reader(source, MemoryStream::DefaultGrowStep);
    Screen screen;
    if (!screen.Read(reader)) return {};
    MemoryBlock target;
    MemoryStream writer(target, MemoryStream::DefaultGrowStep);
    if (!screen.Write(writer)) return {};
    std::vector<unsigned char> written(static_cast<std::size_t>(writer.Size()));
    // After writing, the stream stands at its end, so it goes back to the start before the bytes
    // are read.
    writer.Seek(0);
    if (!written.empty() && !writer.ReadBytes(written.data(), writer.Size())) return {};
    return written;
}

TEST(ListRecords, ColumnAndItemTailsAreWrittenAsTheyWereRead) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Tails", 2);
    AddList(record, 1, {5, 5, 90, 300}, ListSorted | ListCustomRows, 18, AccountColumns());
    // The empty text between two others checks that it is stored as an item of its own and not
    // skipped, which would change the item count and the bytes.
    AddCombo(record, 2, {95, 5, 120, 100}, 4, {"one", "", "three"});
    EXPECT_EQ(WrittenBack(record), record.Bytes());
}

TEST(ListRecords, NewObjectsTakeTheirDefaultSizes) {
    Screen screen;
    ListBoxObject list(screen);
    EXPECT_EQ(list.InitNew(10, 20), 1);
    // InitNew takes top and left. From (10, 20) the list gets 80 pixels of height and 70 of width,
    // so both bottom and right are 90.
    EXPECT_EQ(list.Rect(), (ScrRect{10, 20, 90, 90}));
    EXPECT_EQ(list.RowHeight(), 16);
    ComboBoxObject combo(screen);
    EXPECT_EQ(combo.InitNew(30, 40), 1);
    // The combo box is 24 pixels high and 70 wide: 30 + 24 = 54 and 40 + 70 = 110.
    EXPECT_EQ(combo.Rect(), (ScrRect{30, 40, 54, 110}));
    EXPECT_EQ(combo.VisibleRows(), 5);
}

}  // namespace
}  // namespace lists
