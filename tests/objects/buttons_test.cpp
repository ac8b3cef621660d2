// Push buttons, radio buttons, check boxes, static texts and group boxes:
// their controls, marks kept by the framework, the functions by id and the
// pushed look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "objects/ButtonObject.h"
#include "objects/CheckBoxObject.h"
#include "objects/GroupBoxObject.h"
#include "objects/PictureButtonObject.h"
#include "objects/PushButtonObject.h"
#include "objects/RadioButtonObject.h"
#include "objects/StaticTextObject.h"
#include "screen/button_api.h"

namespace buttons {
namespace {

// Radio buttons 1, 2 (hidden), 3 (disabled) and 5 (marks the screen
// modified) in group 0, 4 in group 1, check box 6, push buttons 7 (the default) and 8, static 9, group 10.
RecordBuilder MarksScreen() {
    RecordBuilder record;
    // The 10 matches the number of objects added below, and 7 is the id the tests find as the
    // default button.
    record.Header5(KindPopupBorder, EveryScreenBit, "Marks", 10, 20, 20, 300, 400, 7, -1);
    AddRadio(record, 1, 10, 10, 0, "One");
    AddRadio(record, 2, 30, 10, 0, "Two", 0, ObjHidden);
    AddRadio(record, 3, 50, 10, 0, "Three", 0, ObjDisabled);
    AddRadio(record, 4, 70, 10, 1, "Four");
    // This button carries the flag so that the click test can watch ScreenModified go from 0 to 1.
    AddRadio(record, 5, 90, 10, 0, "Five", 0, ObjMarksModified);
    AddCheck(record, 6, 110, 10, "Six");
    AddPush(record, 7, 140, 10, "Seven");
    AddPush(record, 8, 140, 90, "Eight");
    AddStatic(record, 9, 170, 10, "Nine");
    AddGroup(record, 10, 190, 10, "Ten");
    return record;
}

// Collects the marks in the order of the ids, so one comparison covers a whole group and its
// neighbours.
std::vector<int> MarksOf(Screen* screen, std::initializer_list<int> ids) {
    std::vector<int> marks;
    for (int id : ids) marks.push_back(ScrGetCheck(screen, id));
    return marks;
}

// Reads the style from the live window, so it shows changes made after the control was created.
DWORD StyleOf(Screen* screen, int id) {
    return static_cast<DWORD>(GetWindowLong(ScrFindObject(screen, id)->WindowHandle(), GWL_STYLE));
}

using ButtonsTest = ButtonTest;

TEST_F(ButtonsTest, ControlsAreCreatedInTheirManualStylesAndOnlyButtonsTakeTheFocus) {
    TestScreen* screen = Open(MarksScreen());
    ASSERT_NE(screen, nullptr);
    struct Case {
        int id;
        const char* className;
        DWORD kind;
        int canFocus;
    };
    // The plain radio and check box kinds, unlike the automatic ones, do not change their own mark
    // when clicked; the framework has to do it. Objects 2 and 3 have the same kind as 1 but cannot
    // take the focus, being hidden and disabled.
    const Case cases[] = {
        {1, "BUTTON", BS_RADIOBUTTON, 1}, {2, "BUTTON", BS_RADIOBUTTON, 0}, {3, "BUTTON", BS_RADIOBUTTON, 0},
        {6, "BUTTON", BS_CHECKBOX, 1},    {7, "BUTTON", BS_DEFPUSHBUTTON, 1}, {8, "BUTTON", BS_PUSHBUTTON, 1},
        {9, "STATIC", SS_LEFT, 0},        {10, "BUTTON", BS_GROUPBOX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char name[16] = {};
        GetClassName(WindowOf(screen, c.id), name, sizeof name);
        EXPECT_STREQ(name, c.className);
        // The low four bits hold the button kind as one number and not as separate flags, so they
        // are compared as a whole.
        EXPECT_EQ(StyleOf(screen, c.id) & 0xF, c.kind);
        EXPECT_EQ(ScrFindObject(screen, c.id)->CanFocus(), c.canFocus);
    }
    EXPECT_EQ(MarksOf(screen, {1, 2, 3, 4, 5, 6}), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(ButtonsTest, ClickingARadioButtonMarksItAndClearsItsWholeGroupOnly) {
    TestScreen* screen = Open(MarksScreen());
    ASSERT_NE(screen, nullptr);
    // Marks the hidden and disabled members of group 0 and the one member of group 1, so the click
    // has marks to clear and one to leave alone.
    ScrSetCheck(screen, 2, 1);
    ScrSetCheck(screen, 3, 1);
    ScrSetCheck(screen, 4, 1);
    // ScreenModified lies in the upper 16 bits of the flags, so it is shifted down and passed as
    // the second half, with 0 for the first.
    ASSERT_EQ(ScrTestScreenFlags(screen, 0, ScreenModified >> 16), 0);
    // This only queues the click; it is played while Pump runs, so nothing may be checked before
    // that.
    ScriptClickAt(WindowCentre(WindowOf(screen, 5)));
    Pump();
    EXPECT_EQ(ScrTestScreenFlags(screen, 0, ScreenModified >> 16), 1);
    // Hidden and disabled members are cleared too; group 1 keeps its mark.
    EXPECT_EQ(MarksOf(screen, {1, 2, 3, 4, 5}), (std::vector<int>{0, 0, 0, 1, 1}));
    // One click gives one call, for the clicked button; the members that lose their mark call no
    // handler.
    EXPECT_EQ(FiredLog(), (std::vector<Fired>{{5, 0, 0, 0, 0}}));
    EXPECT_EQ(ScrGetRadioSelection(screen, 0), 5);
    EXPECT_EQ(ScrGetRadioSelection(screen, 1), 4);

    // Clicking it again fires again and keeps it marked.
    ScriptClickAt(WindowCentre(WindowOf(screen, 5)));
    Pump();
    EXPECT_EQ(MarksOf(screen, {1, 5}), (std::vector<int>{0, 1}));
    EXPECT_EQ(FiredIds(), (std::vector<int>{5, 5}));

    // Selecting from the program calls no handler.
    EXPECT_EQ(ScrSelectRadio(screen, 1), 1);
    EXPECT_EQ(MarksOf(screen, {1, 4, 5}), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(FiredLog().size(), 2u);
}

TEST_F(ButtonsTest, ACheckBoxTogglesOnceEachTimeItFires) {
    TestScreen* screen = Open(MarksScreen());
    ASSERT_NE(screen, nullptr);
    const HWND box = WindowOf(screen, 6);
    ScriptClickAt(WindowCentre(box));
    // Runs between the two clicks. Without it the final 0 would look the same as a box that never
    // toggled.
    ScriptCall([&] { EXPECT_EQ(ScrGetCheck(screen, 6), 1); });
    ScriptClickAt(WindowCentre(box));
    Pump();
    EXPECT_EQ(ScrGetCheck(screen, 6), 0);
    // The space bar on the focused box, and a third state that counts as
    // checked.
    ScriptKey(VK_SPACE);
    ScriptCall([&] { EXPECT_EQ(ScrGetCheck(screen, 6), 1); });
    // The indeterminate state has the value 2. Toggling must treat it as checked and go to 0, not
    // to 1.
    ScriptCall([&] { SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0); });
    ScriptKey(VK_SPACE);
    Pump();
    EXPECT_EQ(ScrGetCheck(screen, 6), 0);
    // Two clicks and two presses of the space bar give four calls; setting the state by message
    // adds none.
    EXPECT_EQ(FiredIds(), (std::vector<int>{6, 6, 6, 6}));
}

TEST_F(ButtonsTest, DefaultButtonFollowsScrSetDefaultButton) {
    TestScreen* screen = Open(MarksScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->DefaultButtonId(), 7);

    // Clearing a button that is not the default only clears its style bit.
    SetWindowLong(WindowOf(screen, 8), GWL_STYLE, static_cast<LONG>(StyleOf(screen, 8) | BS_DEFPUSHBUTTON));
    // The style bit was set directly on the window, so the screen still holds 7 as its default and
    // must keep it.
    EXPECT_EQ(ScrSetDefaultButton(screen, 8, 0), 1);
    EXPECT_EQ(StyleOf(screen, 8) & 0xF, BS_PUSHBUTTON);
    EXPECT_EQ(screen->DefaultButtonId(), 7);

    EXPECT_EQ(ScrSetDefaultButton(screen, 8, 1), 1);
    EXPECT_EQ(StyleOf(screen, 8) & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(screen->DefaultButtonId(), 8);
    // Clearing the button that is the current default leaves none, shown as -1; the earlier
    // default 7 does not come back.
    EXPECT_EQ(ScrSetDefaultButton(screen, 8, 0), 1);
    EXPECT_EQ(screen->DefaultButtonId(), -1);

    // An unknown id is refused and leaves the stored default as it was.
    EXPECT_EQ(ScrSetDefaultButton(screen, 99, 1), 0);
    EXPECT_EQ(screen->DefaultButtonId(), -1);
}

TEST_F(ButtonsTest, DefaultButtonIdAbove127IsNeverStored) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Wide", 1, 20, 20, 200, 300);
    AddPush(record, 200, 10, 10, "Far");
    TestScreen* screen = Open(record);
    ASSERT_NE(screen, nullptr);
    // The call succeeds because the button exists, but 200 is above 127, the top of a signed byte.
    // The screen must report no default, not the -56 that 200 would become if cut to one.
    EXPECT_EQ(ScrSetDefaultButton(screen, 200, 1), 1);
    EXPECT_EQ(screen->DefaultButtonId(), -1);
}

TEST_F(ButtonsTest, FunctionsByIdAnswerNothingForMissingOrForeignObjects) {
    TestScreen* screen = Open(MarksScreen());
    ASSERT_NE(screen, nullptr);
    // The address of an object that is not a screen. The functions must turn it away before using
    // it as one.
    Screen* dead = reinterpret_cast<Screen*>(&m_set);
    EXPECT_EQ(ScrGetRadioGroup(screen, 4), 1);
    // No group is reported as -1 because 0 is a real group number.
    EXPECT_EQ(ScrGetRadioGroup(screen, 99), -1);
    EXPECT_EQ(ScrGetRadioGroup(screen, 6), -1);  // a check box has no group
    EXPECT_EQ(ScrGetRadioGroup(dead, 4), -1);
    // Here 0 means that no button of the group is marked, and an unknown screen gives the same
    // answer.
    EXPECT_EQ(ScrGetRadioSelection(screen, 0), 0);
    EXPECT_EQ(ScrGetRadioSelection(dead, 0), 0);
    EXPECT_EQ(ScrSelectRadio(screen, 99), 0);
    // Object 6 exists, but it is a check box, so finding the id is not enough; the kind must match
    // too.
    EXPECT_EQ(ScrSelectRadio(screen, 6), 0);
    EXPECT_EQ(ScrSelectRadio(dead, 1), 0);
    EXPECT_EQ(ScrSetCheck(screen, 9, 1), 0);  // a static text has no mark
    EXPECT_EQ(ScrGetCheck(screen, 9), 0);
    EXPECT_EQ(ScrSetCheck(screen, 99, 1), 0);
    EXPECT_EQ(ScrSetCheck(dead, 6, 1), 0);
    EXPECT_EQ(ScrGetCheck(dead, 6), 0);
    EXPECT_EQ(ScrSetDefaultButton(dead, 8, 1), 0);
    // The refused calls must not have changed a mark on the real screen.
    EXPECT_EQ(MarksOf(screen, {1, 2, 3, 4, 5, 6}), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// A header of an older format (no limits), then the object count.
RecordBuilder OldHeader(int version, int objectCount) {
    RecordBuilder record;
    // The callers number their objects from 1, so objectCount + 1 is one past the highest id in
    // use.
    record.I16(version).Rect(20, 20, 200, 300).I16(KindPopupBorder).I16(objectCount + 1).U8(-1).U8(-1);
    record.U32(EveryScreenBit).Str("Old").I16(objectCount);
    return record;
}

TEST_F(ButtonsTest, RadioGroupsAreReadFromVersionThreeOn) {
    // Radio records of version 2 end with the caption, so these are built directly and not with
    // AddRadio, which appends the group byte. Reading a group here would take bytes from the next
    // record, and the push button at the end shows that the reading stayed in step.
    RecordBuilder version2 = OldHeader(2, 3);
    version2.Object(3, 1, 10, 10, 26, 100, 0, 0, 0, 0, "A");
    version2.Object(3, 2, 30, 10, 46, 100, 0, 0, 0, 0, "B");
    AddPush(version2, 3, 60, 10, "After");
    TestScreen* old = Open(version2, 301);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(ScrGetRadioGroup(old, 1), 0);
    EXPECT_EQ(ScrGetRadioGroup(old, 2), 0);
    EXPECT_NE(ScrFindObject(old, 3), nullptr);

    RecordBuilder version3 = OldHeader(3, 3);
    AddRadio(version3, 1, 10, 10, 2, "A");
    // Group -1 is written as one byte and must read back as -1, not as 255.
    AddRadio(version3, 2, 30, 10, -1, "B");
    AddPush(version3, 3, 60, 10, "After");
    TestScreen* newer = Open(version3, 302);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(ScrGetRadioGroup(newer, 1), 2);
    EXPECT_EQ(ScrGetRadioGroup(newer, 2), -1);
    EXPECT_NE(ScrFindObject(newer, 3), nullptr);
}

TEST_F(ButtonsTest, PressAnimationShowsThePushedLookForATenthWithoutProcessingMessages) {
    RecordBuilder record;
    record.Header5(KindPopupBorder, EveryScreenBit, "Press", 2, 20, 20, 200, 300);
    AddPush(record, 1, 10, 10, "Push");
    AddPicture(record, 2, 50, 10, 0);
    TestScreen* screen = Open(record);
    ASSERT_NE(screen, nullptr);
    const HWND picture = WindowOf(screen, 2);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The pixel at 1, 1 lies on the top left edge, which is light while the button is up and dark
    // while it is pushed. This check makes sure the later change means something.
    ASSERT_EQ(ClientPixel(picture, 1, 1), highlight);

    // A message waiting in the queue stays there during the wait.
    PostMessage(screen->WindowHandle(), WM_CHAR, 'x', 0);
    int readings = 0;
    int readingsWithMessage = 0;
    int sunkenOnDesktop = 0;
    Ticks().watched = picture;
    // PressAnimation reads the tick source while it waits, so this runs at each reading, just
    // after the pushed state was noted. It captures locals by reference and must be removed before
    // they go out of scope.
    Ticks().onReading = [&] {
        ++readings;
        MSG waiting{};
        // PM_NOREMOVE looks at the queue without taking the message, so the check itself does not
        // disturb what it measures.
        if (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message == WM_CHAR) ++readingsWithMessage;
        // Looks at the desktop pixels, because the pushed state alone would not prove that the
        // button was painted that way.
        if (ClientPixel(picture, 1, 1) == shadow) ++sunkenOnDesktop;
    };
    AsButton(ScrFindObject(screen, 2))->PressAnimation();
    // Copies the counts before the reset on the next line, which also stops later clock readings
    // from adding to them.
    const TickWatch watch = Ticks();
    Ticks() = TickWatch{};

    EXPECT_GT(watch.pushedReadings, 0);
    // The clock moves 5 ms per reading, so 21 pushed readings span exactly 100. The upper limit
    // leaves room for a few more steps but not for a much longer wait.
    EXPECT_GE(watch.lastPushed - watch.firstPushed, 100u);
    EXPECT_LT(watch.lastPushed - watch.firstPushed, 120u);
    EXPECT_EQ(sunkenOnDesktop, watch.pushedReadings);
    // Together with the line above, this says that the clock was read only while the button was
    // pushed and painted so.
    EXPECT_EQ(readings, watch.pushedReadings);
    EXPECT_EQ(readingsWithMessage, readings);
    MSG waiting{};
    EXPECT_TRUE(PeekMessage(&waiting, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    EXPECT_EQ(SendMessage(picture, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(ClientPixel(picture, 1, 1), highlight);
    // The animation only shows the press; it must not call the handler.
    EXPECT_TRUE(FiredLog().empty());
}

TEST(ButtonDefaults, NewObjectsGetUntitledCaptionsAndTheirSizes) {
    // Declared before the table because the objects are built on this screen and must be destroyed
    // before it.
    Screen screen;
    struct Case {
        const char* name;
        std::unique_ptr<ScreenObject> object;
        ScrRect rect;
        const char* caption;
    };
    // The rectangles run top, left, bottom, right. From 5, 7 a new object is 20 high and 70 wide,
    // except the static text, which is 16 high and so ends at 21.
    Case cases[] = {
        {"push button", std::make_unique<PushButtonObject>(screen), {5, 7, 25, 77}, "Untitled"},
        {"radio button", std::make_unique<RadioButtonObject>(screen), {5, 7, 25, 77}, "Untitled"},
        {"check box", std::make_unique<CheckBoxObject>(screen), {5, 7, 25, 77}, "Untitled"},
        {"static text", std::make_unique<StaticTextObject>(screen), {5, 7, 21, 77}, "Untitled"},
        {"group box", std::make_unique<GroupBoxObject>(screen), {5, 7, 25, 77}, "Untitled"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->InitNew(5, 7), 1);
        EXPECT_EQ(c.object->Rect(), c.rect);
        EXPECT_STREQ(c.object->Caption(), c.caption);
    }
    // Each of the five new objects took one id, so the next free one is 6.
    EXPECT_EQ(screen.NextObjectId(), 6);
}

}  // namespace
}  // namespace buttons
