// The keyboard model of a screen, driven by scripted keys and clicks
// through the screen and control window procedures: Tab stops, Enter and
// Escape, radio arrows, typed characters, Alt mnemonics and refused focus
// moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "button_fixture.h"
#include "objects/ButtonObject.h"
#include "screen/button_api.h"

namespace buttons {
namespace {

// Tab order: field 1, OK 2 (default), Cancel 3 (cancel), radios 4, 5 and 7
// in group 0 with 6 of group 1 between them, check box 8, static 9, group
// box 10, picture button 11, list box 12.
RecordBuilder KeysScreen(int defaultId = 2, int cancelId = 3, std::uint32_t fieldFlags = 0) {
    RecordBuilder record;
    // The 12 is the number of objects and must match the Add calls below. The last argument of
    // most of those calls is the Alt letter, given separately from the caption, so it also works
    // for objects without one, such as the field and the list box.
    record.Header5(KindPopupBorder, EveryScreenBit, "Keys", 12, 20, 20, 380, 420, defaultId, cancelId);
    AddEdit(record, 1, 10, 10, fieldFlags, 'N');
    AddPush(record, 2, 40, 10, "&OK", 'O');
    AddPush(record, 3, 40, 90, "&Cancel", 'C');
    AddRadio(record, 4, 70, 10, 0, "&Apple", 'A');
    AddRadio(record, 5, 90, 10, 0, "&Banana", 'B');
    AddRadio(record, 6, 110, 10, 1, "&X-ray", 'X');
    AddRadio(record, 7, 130, 10, 0, "Cherr&y", 'Y');
    AddCheck(record, 8, 150, 10, "&Keep", 'K');
    AddStatic(record, 9, 170, 10, "&Static", 'S');
    AddGroup(record, 10, 190, 10, "&Group", 'G');
    AddPicture(record, 11, 240, 10, 0, 'P');
    AddList(record, 12, 240, 200, ListSingleSelect, 'L');
    return record;
}

// Fixture for tests that share the KeysScreen layout. Its helpers queue input and run it with
// Pump, so a check placed between queueing and Pump would see the state before the keys.
class KeyboardTest : public ButtonTest {
protected:
    TestScreen* OpenKeys(int defaultId = 2, int cancelId = 3, std::uint32_t fieldFlags = 0) {
        // The counter gives each screen opened within one test its own number: 300, 301 and so on.
        // EXPECT_NE is used because a gtest ASSERT cannot leave a function that returns a value,
        // so callers have to check for null themselves before using the screen.
        TestScreen* screen = Open(KeysScreen(defaultId, cancelId, fieldFlags), 300 + m_opened++);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // The cast is unchecked and the pointer is dereferenced at once, so this is valid just for
    // screens whose object 1 exists and is a TestField, as in KeysScreen.
    TestField& Field(Screen* screen) { return *static_cast<TestField*>(ScrFindObject(screen, 1)); }

    // Presses the key the given number of times and notes the focused
    // object after each press; the keyboard focus must be on its window.
    std::vector<int> FocusAfterEach(Screen* screen, int key, int modifiers, int times) {
        std::vector<int> seen;
        for (int i = 0; i < times; ++i) {
            // Each press is followed by a queued call that notes the focus, so the notes fall
            // between the presses and not after the last one. The call captures the local vector
            // by reference, which works because Pump runs the queue before this function returns.
            // An id of -1 stands for no focused object and has no window to compare.
            ScriptKey(key, modifiers);
            ScriptCall([&seen, screen] {
                const int id = FocusedId(screen);
                seen.push_back(id);
                if (id != -1) {
                    EXPECT_EQ(GetFocus(), WindowOf(screen, id)) << "object " << id;
                }
            });
        }
        Pump();
        return seen;
    }

    int m_opened = 0;
};

TEST_F(KeyboardTest, TabVisitsTheFocusStopsInListOrderAndWraps) {
    struct Case {
        const char* name;
        std::function<void(Screen*)> setUp;
        std::vector<int> forward;
        std::vector<int> backward;
    };
    // Every walk starts on field 1 and is as long as its list, so the forward walk ends on 1 again
    // and the backward walk can start there and give the reversed order. Static 9 and group box 10
    // appear in no list. Marked radio 5 comes before 6 because of their places in the screen,
    // whatever their groups.
    const Case cases[] = {
        {"marked radio buttons are the stops of their groups",
         [](Screen* s) {
             ScrSelectRadio(s, 5);
             ScrSelectRadio(s, 6);
         },
         {2, 3, 5, 6, 8, 11, 12, 1},
         {12, 11, 8, 6, 5, 3, 2, 1}},
        {"a group without a marked button has no stop", [](Screen*) {}, {2, 3, 8, 11, 12, 1}, {12, 11, 8, 3, 2, 1}},
        {"hidden and disabled objects are skipped",
         [](Screen* s) {
             ScrShowObject(s, 3, 0);
             ScrEnableObject(s, 8, 0);
             ScrSelectRadio(s, 7);
         },
         {2, 7, 11, 12, 1},
         {12, 11, 7, 2, 1}},
        {"the first marked button of a group is its stop",
         [](Screen* s) {
             // ScrSetCheck is used to leave two buttons of group 0 marked at once. Button 7 is
             // marked first, but 5 is the stop, so the place in the list decides and not the order
             // of marking.
             ScrSetCheck(s, 7, 1);
             ScrSetCheck(s, 5, 1);
         },
         {2, 3, 5, 8, 11, 12, 1},
         {12, 11, 8, 5, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScreen* screen = OpenKeys();
        ASSERT_NE(screen, nullptr);
        c.setUp(screen);
        ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
        EXPECT_EQ(FocusAfterEach(screen, VK_TAB, 0, static_cast<int>(c.forward.size())), c.forward);
        EXPECT_EQ(FocusAfterEach(screen, VK_TAB, ScriptShift, static_cast<int>(c.backward.size())), c.backward);
        // Moving through buttons, the check box and the list box with Tab must not activate them.
        EXPECT_TRUE(FiredLog().empty());
        ScrCloseAll(0);
    }
}

TEST_F(KeyboardTest, TabWithoutAFocusStartsAtTheFirstOrLastStop) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(FocusedId(screen), -1);
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, 0, 1), std::vector<int>{1});
    // An id of -1 takes the focus away from every object. The earlier press left it on 1, and from
    // there Shift+Tab would reach 12 by wrapping, so without this step the case of no focus would
    // go untested.
    ASSERT_TRUE(ScrSetFocusObject(screen, -1, SelectNone));
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, ScriptShift, 1), std::vector<int>{12});
}

TEST_F(KeyboardTest, TabBeepsAndKeepsTheFocusWhenNoOtherObjectQualifies) {
    RecordBuilder record;
    // Objects 1 to 4 each fail to be a stop for another reason: static text, a disabled button, a
    // group box and a radio button in a group without a mark. That leaves button 5 alone.
    record.Header5(KindPopupBorder, EveryScreenBit, "Nothing", 5, 20, 20, 200, 300);
    AddStatic(record, 1, 10, 10, "Text");
    AddPush(record, 2, 30, 10, "Off", 0, ObjDisabled);
    AddGroup(record, 3, 60, 10, "Frame");
    AddRadio(record, 4, 110, 10, 0, "Unmarked");
    AddPush(record, 5, 130, 10, "Only");
    TestScreen* screen = Open(record);
    ASSERT_NE(screen, nullptr);

    // From the only stop, and with nothing focused once it is disabled too.
    ASSERT_TRUE(ScrSetFocusObject(screen, 5, SelectNone));
    const int beeps = BeepCount();
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, 0, 1), std::vector<int>{5});
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, ScriptShift, 1), std::vector<int>{5});
    // One beep for each refused press, so two so far. The third comes after button 5 is disabled,
    // when the search finds no stop at all and the focus reads -1.
    EXPECT_EQ(BeepCount(), beeps + 2);
    ScrEnableObject(screen, 5, 0);
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, 0, 1), std::vector<int>{-1});
    EXPECT_EQ(BeepCount(), beeps + 3);
}

TEST_F(KeyboardTest, TabIntoAFieldSelectsItsText) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    SetWindowText(WindowOf(screen, 1), "abcd");
    // Starts on the last stop, so a single Tab wraps round to the field.
    ASSERT_TRUE(ScrSetFocusObject(screen, 12, SelectNone));
    EXPECT_EQ(FocusAfterEach(screen, VK_TAB, 0, 1), std::vector<int>{1});
    // Preset to 99 so that a selection message that writes nothing cannot pass. The end of a
    // selection is the position behind its last character, so all of "abcd" is 0 to 4.
    DWORD start = 99, end = 99;
    SendMessage(WindowOf(screen, 1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

TEST_F(KeyboardTest, EnterAndEscapeFireTheDefaultAndCancelButtonsWhenUsable) {
    struct Case {
        const char* name;
        int defaultId;
        int cancelId;
        std::function<void(Screen*)> setUp;
        int key;
        std::vector<int> fired;
        int watchedId;     // the button whose pushed look is watched
        bool pushedLook;   // only push buttons show it
    };
    // Picture button 11 fires as the default button but must not show the pushed look here,
    // although it does show it when its Alt letter is pressed. Where there is no default or cancel
    // button, the id is -1 and the watched button is an ordinary one that must stay untouched.
    const Case cases[] = {
        {"visible default button", 2, 3, [](Screen*) {}, VK_RETURN, {2}, 2, true},
        {"hidden default button", 2, 3, [](Screen* s) { ScrShowObject(s, 2, 0); }, VK_RETURN, {}, 2, false},
        {"disabled default button", 2, 3, [](Screen* s) { ScrEnableObject(s, 2, 0); }, VK_RETURN, {}, 2, false},
        {"no default button", -1, 3, [](Screen*) {}, VK_RETURN, {}, 2, false},
        {"picture button as default", 11, 3, [](Screen*) {}, VK_RETURN, {11}, 11, false},
        {"cancel button", 2, 3, [](Screen*) {}, VK_ESCAPE, {3}, 3, true},
        {"hidden cancel button", 2, 3, [](Screen* s) { ScrShowObject(s, 3, 0); }, VK_ESCAPE, {}, 3, false},
        {"no cancel button", 2, -1, [](Screen*) {}, VK_ESCAPE, {}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiredLog().clear();
        TestScreen* screen = OpenKeys(c.defaultId, c.cancelId);
        ASSERT_NE(screen, nullptr);
        c.setUp(screen);
        ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
        // The watch is shared state, so it is reset and aimed at this case's window before the key
        // is queued. Readings from the previous case would otherwise count for this one.
        Ticks() = TickWatch{};
        Ticks().watched = WindowOf(screen, c.watchedId);
        ScriptKey(c.key);
        Pump();
        EXPECT_EQ(FiredIds(), c.fired);
        // A button fired by Enter or Escape passes 0 in all four values after its id, unlike a
        // list box, which passes its selection.
        for (const Fired& fired : FiredLog()) EXPECT_EQ(fired, (Fired{fired.id, 0, 0, 0, 0}));
        EXPECT_EQ(Ticks().pushedReadings > 0, c.pushedLook);
        if (c.pushedLook) {
            // The button has to stay pushed long enough to be seen: the first and last pushed
            // readings lie at least 100 ticks apart. The state check after this makes sure it was
            // released again.
            EXPECT_GE(Ticks().lastPushed - Ticks().firstPushed, 100u);
        }
        EXPECT_EQ(SendMessage(WindowOf(screen, c.watchedId), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
        EXPECT_EQ(FocusedId(screen), 1);
        // The watch is dropped before the screens are closed, so it does not keep the handle of a
        // window that is about to go away.
        Ticks().watched = nullptr;
        ScrCloseAll(0);
    }
}

TEST_F(KeyboardTest, EnterInAMultiLineFieldBreaksTheLineInstead) {
    TestScreen* screen = OpenKeys(2, 3, FieldMultiLine);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
    // The screen has a usable default button, and Enter in a single-line field would fire it. Here
    // the carriage return must reach the control, which stores it as the pair "\r\n".
    ScriptType("a\rb");
    Pump();
    EXPECT_TRUE(FiredLog().empty());
    char text[32] = {};
    GetWindowText(WindowOf(screen, 1), text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb");
}

TEST_F(KeyboardTest, EnterOnAFocusedListBoxFiresItWithItsSelection) {
    struct Case {
        const char* name;
        std::uint32_t listFlags;
        int selectRow;
        int defaultId;
        Fired expected;
    };
    // The row travels as two 16-bit halves after the id: row 2 gives 2 and 0, and no selection,
    // -1, gives 0xFFFF twice. A list with multiple selection has no single row to report and
    // passes 0, even though its case names row 1. With a usable default button the list does not
    // fire, although it has the focus.
    const Case cases[] = {
        {"selected row", ListSingleSelect, 2, -1, {12, 2, 0, 1, 0}},
        {"no selected row", ListSingleSelect, -1, -1, {12, 0xFFFF, 0xFFFF, 1, 0}},
        {"multiple selection passes 0", 0, 1, -1, {12, 0, 0, 1, 0}},
        {"a usable default button comes first", ListSingleSelect, 2, 2, {2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiredLog().clear();
        RecordBuilder record;
        record.Header5(KindPopupBorder, EveryScreenBit, "List", 2, 20, 20, 200, 300, c.defaultId, -1);
        AddPush(record, 2, 10, 10, "&OK");
        AddList(record, 12, 40, 10, c.listFlags);
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the case index and each screen a number of its own. A copy in the loop header would
        // break this.
        TestScreen* screen = Open(record, 400 + static_cast<int>(&c - cases));
        ASSERT_NE(screen, nullptr);
        const HWND list = WindowOf(screen, 12);
        // The rows are plain numbers from 1 to 4 instead of string pointers. This works just for a
        // list box that keeps the value as item data; one that stores strings would try to read
        // text at those addresses.
        for (int row = 0; row < 4; ++row) SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(row) + 1);
        // LB_SETCURSEL applies to single-selection list boxes, hence the test of the flag. Row -1
        // removes the selection.
        if (c.listFlags & ListSingleSelect) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.selectRow), 0);
        ASSERT_TRUE(ScrSetFocusObject(screen, 12, SelectNone));
        // Cleared a second time so that anything recorded while the list was filled, selected and
        // focused does not count; the comparison below is with the complete log.
        FiredLog().clear();
        ScriptKey(VK_RETURN);
        Pump();
        EXPECT_EQ(FiredLog(), std::vector<Fired>{c.expected});
        ScrCloseAll(0);
    }
}

TEST_F(KeyboardTest, ArrowKeysMoveAmongTheRadioButtonsOfTheGroupWithoutMarking) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    ScrSelectRadio(screen, 4);
    ASSERT_TRUE(ScrSetFocusObject(screen, 4, SelectNone));
    // Group 0 is 4, 5 and 7; 6 belongs to group 1.
    EXPECT_EQ(FocusAfterEach(screen, VK_RIGHT, 0, 3), (std::vector<int>{5, 7, 4}));
    EXPECT_EQ(FocusAfterEach(screen, VK_LEFT, 0, 2), (std::vector<int>{7, 5}));
    EXPECT_EQ(FocusAfterEach(screen, VK_DOWN, 0, 1), (std::vector<int>{7}));
    EXPECT_EQ(FocusAfterEach(screen, VK_UP, 0, 1), (std::vector<int>{5}));
    // The focus is now on 5 while the mark is still on 4: arrows move the focus without marking or
    // firing the button they reach.
    EXPECT_EQ(ScrGetRadioSelection(screen, 0), 4);
    EXPECT_EQ(ScrGetCheck(screen, 5), 0);
    EXPECT_TRUE(FiredLog().empty());

    // A disabled button is passed over; a group of one beeps.
    ScrEnableObject(screen, 7, 0);
    EXPECT_EQ(FocusAfterEach(screen, VK_RIGHT, 0, 2), (std::vector<int>{4, 5}));
    ASSERT_TRUE(ScrSetFocusObject(screen, 6, SelectNone));
    const int beeps = BeepCount();
    EXPECT_EQ(FocusAfterEach(screen, VK_RIGHT, 0, 1), (std::vector<int>{6}));
    EXPECT_EQ(BeepCount(), beeps + 1);

    // Away from a radio button the arrows are the control's.
    ASSERT_TRUE(ScrSetFocusObject(screen, 2, SelectNone));
    EXPECT_EQ(FocusAfterEach(screen, VK_RIGHT, 0, 1), (std::vector<int>{2}));
    // The count is the same as before this press, so Right on a push button is neither handled as
    // a radio move nor answered with a beep.
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(KeyboardTest, TypedArrowCodesAreOrdinaryCharacters) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    ScrSelectRadio(screen, 4);
    ASSERT_TRUE(ScrSetFocusObject(screen, 4, SelectNone));
    // These four characters have the same codes as the virtual keys VK_LEFT, VK_UP, VK_RIGHT and
    // VK_DOWN, 0x25 to 0x28. Code that compared a typed character with those constants would move
    // the focus off radio button 4.
    ScriptType("%&'(");
    Pump();
    EXPECT_EQ(FocusedId(screen), 4);
    EXPECT_EQ(ScrGetRadioSelection(screen, 0), 4);

    // In a field they go through FilterKey like any character, which may
    // swallow one; arrow presses never reach it.
    ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
    Field(screen).swallowed = "x";
    ScriptType("(%x&'");
    ScriptKey(VK_LEFT);
    ScriptKey(VK_DOWN);
    Pump();
    // The filter sees all five characters, including the swallowed "x", which is then absent from
    // the window text. The two arrow presses add nothing to either string.
    EXPECT_EQ(Field(screen).filtered, "(%x&'");
    char text[16] = {};
    GetWindowText(WindowOf(screen, 1), text, sizeof text);
    EXPECT_STREQ(text, "(%&'");
    EXPECT_EQ(FocusedId(screen), 1);
}

TEST_F(KeyboardTest, AltMnemonicsActByObjectType) {
    struct Case {
        const char* name;
        int key;
        std::function<void(Screen*)> setUp;
        int focus;
        std::vector<int> fired;
        bool pushedLook;
    };
    // The focus starts on field 1, so a 1 in the focus column means it did not move. Push and
    // picture buttons fire from there without taking it; radio buttons and the check box take it
    // and fire; the list box just takes it. A disabled button does neither.
    const Case cases[] = {
        {"push button fires where the focus is", 'O', [](Screen*) {}, 1, {2}, true},
        {"picture button fires where the focus is", 'P', [](Screen*) {}, 1, {11}, true},
        {"radio button takes the focus and fires", 'B', [](Screen*) {}, 5, {5}, false},
        {"check box takes the focus and fires", 'K', [](Screen*) {}, 8, {8}, false},
        {"list box takes the focus", 'L', [](Screen*) {}, 12, {}, false},
        {"static text is ignored", 'S', [](Screen*) {}, 1, {}, false},
        {"group box is ignored", 'G', [](Screen*) {}, 1, {}, false},
        {"letter of no object", 'Z', [](Screen*) {}, 1, {}, false},
        {"disabled push button", 'C', [](Screen* s) { ScrEnableObject(s, 3, 0); }, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiredLog().clear();
        TestScreen* screen = OpenKeys();
        ASSERT_NE(screen, nullptr);
        c.setUp(screen);
        ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
        Ticks() = TickWatch{};
        // Where nothing should fire, button 2 is watched instead, so a pushed look that appears on
        // it by mistake is still noticed.
        const int firedId = c.fired.empty() ? 2 : c.fired[0];
        Ticks().watched = WindowOf(screen, firedId);
        ScriptAltKey(c.key);
        Pump();
        EXPECT_EQ(FocusedId(screen), c.focus);
        EXPECT_EQ(FiredIds(), c.fired);
        EXPECT_EQ(Ticks().pushedReadings > 0, c.pushedLook);
        Ticks().watched = nullptr;
        // Unlike an arrow key, the Alt letter also changes the state: radio button 5 becomes the
        // selection of group 0, and the check box goes from unchecked to checked.
        if (c.key == 'B') {
            EXPECT_EQ(ScrGetRadioSelection(screen, 0), 5);
        }
        if (c.key == 'K') {
            EXPECT_EQ(ScrGetCheck(screen, 8), 1);
        }
        ScrCloseAll(0);
    }
}

TEST_F(KeyboardTest, AltMnemonicOfAFieldSelectsItsText) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    SetWindowText(WindowOf(screen, 1), "abc");
    // The focus starts on another object, so both the move to the field and the selection have to
    // come from the Alt letter.
    ASSERT_TRUE(ScrSetFocusObject(screen, 2, SelectNone));
    ScriptAltKey('N');
    Pump();
    EXPECT_EQ(FocusedId(screen), 1);
    DWORD start = 99, end = 99;
    SendMessage(WindowOf(screen, 1), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    EXPECT_TRUE(FiredLog().empty());
}

TEST_F(KeyboardTest, AFieldThatRefusesToLetGoKeepsTheFocusAndSwallowsTheRequest) {
    struct Case {
        const char* name;
        std::function<void(Screen*)> script;
    };
    const Case cases[] = {
        {"click on a push button", [](Screen* s) { ScriptClickAt(WindowCentre(WindowOf(s, 2))); }},
        {"click on a check box", [](Screen* s) { ScriptClickAt(WindowCentre(WindowOf(s, 8))); }},
        {"Tab", [](Screen*) { ScriptKey(VK_TAB); }},
        {"Alt with a radio button's letter", [](Screen*) { ScriptAltKey('B'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiredLog().clear();
        TestScreen* screen = OpenKeys();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
        // Set after the field has the focus and before the input is queued, so the scripted
        // request is the first one the field can refuse.
        Field(screen).refuseToLeave = true;
        c.script(screen);
        Pump();
        EXPECT_EQ(FocusedId(screen), 1);
        EXPECT_EQ(GetFocus(), WindowOf(screen, 1));
        // The field is asked exactly once for each request. A second refusal would mean that the
        // same click or key tried to move the focus twice.
        EXPECT_EQ(Field(screen).refusals, 1);
        EXPECT_TRUE(FiredLog().empty());
        // Keeping the focus is not enough: the click that was refused must not reach its target
        // either, so the check box stays unchecked and no button fires.
        EXPECT_EQ(ScrGetCheck(screen, 8), 0);
        ScrCloseAll(0);
    }
}

TEST_F(KeyboardTest, AClickMovesTheFocusAndReachesTheButton) {
    TestScreen* screen = OpenKeys();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ScrSetFocusObject(screen, 1, SelectNone));
    ScriptClickAt(WindowCentre(WindowOf(screen, 2)));
    Pump();
    // A clicked push button takes the focus and fires, while its Alt letter fires it and leaves
    // the focus where it was. Both the screen's own record of the focus and the window with the
    // keyboard focus must agree.
    EXPECT_EQ(FocusedId(screen), 2);
    EXPECT_EQ(GetFocus(), WindowOf(screen, 2));
    EXPECT_EQ(FiredIds(), std::vector<int>{2});
}

}  // namespace
}  // namespace buttons
