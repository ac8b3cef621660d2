// Edit fields in use: keys, leaving a field with good and bad text, focus
// handlers, the creation rules, the modified mark and the Edit menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "platform/menu.h"
#include "screen/frame.h"
#include "screen/messagebox.h"

namespace {

// The width of each message box seen, recorded before it is answered.
std::vector<int>& BoxWidths() {
    // The list lives for the whole test run, so widths left by one test stay until something
    // clears it; SetUp and the measuring code do so.
    static std::vector<int> widths;
    return widths;
}

// A script step that measures first and answers second, because the Return key played by
// AnswerMessageBox closes the box and its rectangle would be gone. With no box up it records
// nothing, which callers notice as an empty list.
void MeasureAndAnswerBox() {
    const HWND box = FindWindow(MessageBoxClassName, nullptr);
    if (box == nullptr) return;
    RECT rect{};
    GetWindowRect(box, &rect);
    BoxWidths().push_back(rect.right - rect.left);
    AnswerMessageBox();
}

// The width of the box that shows this text with no flags.
int WidthOfBoxWith(const char* text) {
    // The step has to be queued before the box is shown: ScrMessageBox returns only once the box
    // is answered, so the measuring happens inside that call. Clearing first makes the last entry
    // belong to this box.
    BoxWidths().clear();
    ScriptCall(&MeasureAndAnswerBox);
    static_cast<void>(ScrMessageBox(0, text));
    // -1 stands for a box that was never seen, a value no real width can have.
    return BoxWidths().empty() ? -1 : BoxWidths().back();
}

class EditFieldUseTest : public EditFieldTest {
protected:
    void SetUp() override {
        EditFieldTest::SetUp();
        BoxWidths().clear();
    }
};

TEST_F(EditFieldUseTest, BlankZeroFieldShowsNothingForZeroAndTakesEmptyTextAsZeroWithoutBeep) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .flags = FieldBlankZero, .maxLength = 4},
                                 {.id = 2, .kind = FieldKind::Integer, .maxLength = 4}});
    ASSERT_NE(screen, nullptr);
    const std::int32_t zero = 0;
    const std::int32_t five = 5;
    // Integer fields take the address of a 32-bit value together with its size of 4 bytes, while
    // the text fields further down are given a string and a size of 0.
    ScrSetObjectText(screen, 1, &five, 4);
    EXPECT_EQ(TextOf(screen, 1), "5");
    ScrSetObjectText(screen, 1, &zero, 4);
    EXPECT_EQ(TextOf(screen, 1), "");
    ScrSetObjectText(screen, 2, &zero, 4);
    EXPECT_EQ(TextOf(screen, 2), "0");

    // The field is set back to 5 so that the 0 read at the end must come from the emptied text and
    // not from the value stored before.
    ScrSetObjectText(screen, 1, &five, 4);
    FocusField(screen, 1);
    // SetText writes straight into the control, as typing would, and leaves the stored value alone
    // until the field is left.
    SetText(screen, 1, "");
    // The beep counter is compared by difference, so beeps from earlier steps do not matter.
    const int beeps = BeepCount();
    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(FocusedId(screen), 2);
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_EQ(Field(screen, 1)->IntegerValue(), 0);
    EXPECT_EQ(TextOf(screen, 1), "");
}

TEST_F(EditFieldUseTest, TypedLetterIsSwallowedButPastedOneIsRefusedWhenLeaving) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .maxLength = 6},
                                 {.id = 2, .kind = FieldKind::Integer, .maxLength = 6}});
    ASSERT_NE(screen, nullptr);
    FocusField(screen, 1);
    const int beeps = BeepCount();
    // The letter is dropped by the key filter between two accepted digits, so "1a2" arrives as
    // "12".
    ScriptType("1a2");
    Pump();
    EXPECT_EQ(TextOf(screen, 1), "12");
    EXPECT_EQ(BeepCount(), beeps) << "a swallowed key is silent";

    // Pasting does not pass through the key filter, so this is a way to get a letter into an
    // integer field. The caret stands behind the typed digits, which gives "12x".
    ASSERT_TRUE(SetClipboardText("x"));
    ChooseCommand(CommandPaste);
    EXPECT_EQ(TextOf(screen, 1), "12x");

    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(FocusedId(screen), 1);
    // The screen's own idea of the focused object and the window that really holds the keyboard
    // focus are separate, so both are checked after a refusal.
    EXPECT_EQ(GetFocus(), ScrFindObject(screen, 1)->WindowHandle());
    EXPECT_EQ(TextOf(screen, 1), "12x") << "the typed text stays";

    // A click on the other field is refused the same way.
    ScriptClickAt(WindowCentre(ScrFindObject(screen, 2)->WindowHandle()));
    Pump();
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(FocusedId(screen), 1);

    // Leaving reads the text as 12 and then writes the value back into the control, which is why
    // "0012" turns into "12".
    SetText(screen, 1, "0012");
    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(FocusedId(screen), 2);
    EXPECT_EQ(Field(screen, 1)->IntegerValue(), 12);
    EXPECT_EQ(TextOf(screen, 1), "12") << "leading zeros go";
}

// The boxes are told apart by their width: each expected message is first shown on its own and
// measured, then compared with the box that leaving the field brings up.
TEST_F(EditFieldUseTest, BadDateOrTimeShowsItsMessageAndKeepsTheFocus) {
    struct Case {
        const char* name;
        FieldKind kind;
        int style;
        const char* text;
        const char* message;
        // A similar message that would be wrong for this style. If both gave boxes of equal width,
        // the comparison would prove nothing, so the test stops there.
        const char* otherMessage;
    };
    // The texts have a plausible shape but an impossible or refused value: month 13, the year
    // 4001, February 29 in 1997 (not a leap year), hour 13 with a P, and minute 60.
    const Case cases[] = {
        {"date style 6, month 13", FieldKind::Date, 6, "13/97", "Bad Date Format. (MM/YY)", "Bad Date Format. (MM/DD/YY)"},
        {"date style 8", FieldKind::Date, 8, "1/4001", "Bad Date Format. (MM/YY)", "Bad Date Format. (MM/DD/YY)"},
        {"date style 0", FieldKind::Date, 0, "2/29/97", "Bad Date Format. (MM/DD/YY)", "Bad Date Format. (MM/YY)"},
        {"time style 0", FieldKind::Time, 0, "13:00P", "Bad Time Format. (HH:MMA)", "Bad Time Format. (HH:MM:SSA)"},
        {"time style 4", FieldKind::Time, 4, "9:60:00", "Bad Time Format. (HH:MM:SSA)", "Bad Time Format. (HH:MMA)"},
    };
    std::vector<FieldSpec> fields;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        fields.push_back({.id = i + 1, .kind = cases[i].kind, .maxLength = 12, .style = cases[i].style});
    }
    // This field is the place to go between cases. Its id must differ from the case ids 1 to 5 and
    // from the default button's 9.
    fields.push_back({.id = 8, .kind = FieldKind::Text});
    Screen* screen = OpenFields(fields);
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const int expectedWidth = WidthOfBoxWith(c.message);
        ASSERT_NE(expectedWidth, WidthOfBoxWith(c.otherMessage)) << "the two messages must be told apart";
        FocusField(screen, i + 1);
        SetText(screen, i + 1, c.text);
        // The two calls of WidthOfBoxWith have left an entry in the list; without this the size
        // check below would not count just the box caused by Tab.
        BoxWidths().clear();
        const int beeps = BeepCount();
        // Order matters: Tab makes the field check its text and bring up the box, and the next
        // script step then runs while that box is waiting.
        ScriptKey(VK_TAB);
        ScriptCall(&MeasureAndAnswerBox);
        Pump();
        ASSERT_EQ(BoxWidths().size(), 1u);
        EXPECT_EQ(BoxWidths()[0], expectedWidth);
        // Bad dates and times are reported by the box alone, unlike bad integers and numbers,
        // which beep.
        EXPECT_EQ(BeepCount(), beeps);
        EXPECT_EQ(FocusedId(screen), i + 1);
        EXPECT_EQ(GetFocus(), ScrFindObject(screen, i + 1)->WindowHandle()) << "back in the field after the box";
        EXPECT_EQ(TextOf(screen, i + 1), c.text);
        // Another field takes the focus once the field is emptied.
        SetText(screen, i + 1, "");
        static_cast<void>(ScrSetFocusObject(screen, 8, SelectNone));
    }
}

TEST_F(EditFieldUseTest, GoodDateAndTimeAreShownInTheirStyleWhenLeaving) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Date, .maxLength = 10, .style = 2},
                                 {.id = 2, .kind = FieldKind::Time, .maxLength = 10, .style = 1},
                                 {.id = 3, .kind = FieldKind::Text}});
    ASSERT_NE(screen, nullptr);
    FocusField(screen, 1);
    ScriptType("3-5-97");
    // The first Tab must succeed for the second text to reach field 2; if the date were refused,
    // the time would be typed into field 1.
    ScriptKey(VK_TAB);
    ScriptType("905p");
    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(FocusedId(screen), 3);
    // Style 2 pads month and day to two digits and shows the year with four, reading 97 as 1997.
    // The result is exactly the 10 characters the field allows.
    EXPECT_EQ(TextOf(screen, 1), "03/05/1997");
    EXPECT_EQ(Field(screen, 1)->IntegerValue(), 729422);
    EXPECT_EQ(TextOf(screen, 2), "09:05 PM");
    // A time is held as seconds since midnight: 9:05 PM is 21 * 3600 + 5 * 60 = 75600 + 300 =
    // 75900. The typed text needed neither a colon nor a full "PM".
    EXPECT_EQ(Field(screen, 2)->IntegerValue(), 75900);
}

TEST_F(EditFieldUseTest, CommitFocusValidatesTheFocusedField) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Number, .maxLength = 10, .decimals = 2}});
    ASSERT_NE(screen, nullptr);
    FocusField(screen, 1);
    // A comma would be filtered out if typed into a number field of style 0, so the text is put
    // into the control directly.
    SetText(screen, 1, "1,5");
    const int beeps = BeepCount();
    EXPECT_EQ(ScrCommitFocus(screen), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    SetText(screen, 1, "1.5");
    EXPECT_EQ(ScrCommitFocus(screen), 1);
    // 1.5 has an exact binary representation, so comparing for equality is sound here. The two
    // decimals of the field affect the shown text, "1.50", not the value.
    EXPECT_EQ(Field(screen, 1)->NumberValue(), 1.5);
    EXPECT_EQ(TextOf(screen, 1), "1.50");
}

// What the two handlers below share with the test: the calls in order, the answer both of them
// give (0 refuses the move, 1 allows it) and the value the loss handler found.
struct FocusLog {
    std::vector<std::string> calls;
    std::int16_t answer = 1;
    std::int32_t valueSeen = 0;
};
// Handlers are plain functions without a pointer to the test, so their log has to be global; the
// test resets it before use.
FocusLog g_focus;

std::int16_t GainHandler(Screen*, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    g_focus.calls.push_back("gain " + std::to_string(id));
    return g_focus.answer;
}

std::int16_t LossHandler(Screen* screen, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    g_focus.calls.push_back("loss " + std::to_string(id));
    // The typed text has been read into the value, but not yet committed.
    g_focus.valueSeen = AsEditField(ScrFindObject(screen, id))->IntegerValue();
    return g_focus.answer;
}

TEST_F(EditFieldUseTest, FocusHandlersCanRefuseTheMove) {
    g_focus = FocusLog{};
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .maxLength = 6},
                                 {.id = 2, .kind = FieldKind::Integer, .maxLength = 6}});
    ASSERT_NE(screen, nullptr);
    // Field 1 is asked when it loses the focus and field 2 when it gains it, so one move from 1 to
    // 2 consults both.
    ASSERT_EQ(ScrSetObjectHandler(screen, 1, HandlerFocusLoss, &LossHandler), 1);
    ASSERT_EQ(ScrSetObjectHandler(screen, 2, HandlerFocusGain, &GainHandler), 1);
    FocusField(screen, 1);
    SetText(screen, 1, "042");

    g_focus.answer = 0;
    EXPECT_EQ(ScrSetFocusObject(screen, 2, SelectNone), 0);
    EXPECT_EQ(FocusedId(screen), 1);
    // The handler saw 42 although the control still shows "042": the text is parsed before the
    // handler is asked, and rewritten only after the move is allowed.
    EXPECT_EQ(g_focus.valueSeen, 42);
    EXPECT_EQ(TextOf(screen, 1), "042") << "a refused move commits nothing";
    EXPECT_EQ(ScrCommitFocus(screen), 0) << "validating asks the loss handler too";

    g_focus.answer = 1;
    // The refused attempts above have logged calls too, so the log is emptied to compare just the
    // accepted move, where the loss is asked before the gain.
    g_focus.calls.clear();
    ASSERT_EQ(ScrSetFocusObject(screen, 2, SelectNone), 1);
    EXPECT_EQ(g_focus.calls, (std::vector<std::string>{"loss 1", "gain 2"}));
    EXPECT_EQ(FocusedId(screen), 2);
    EXPECT_EQ(TextOf(screen, 1), "42");

    g_focus.answer = 0;
    // Field 2 has no loss handler, so the answer 0 does not hold the focus there. After that its
    // gain handler refuses the way back, and the focus rests on the screen window itself.
    static_cast<void>(ScrSetFocusObject(screen, -1, SelectNone));
    EXPECT_EQ(ScrSetFocusObject(screen, 2, SelectNone), 0);
    EXPECT_EQ(FocusedId(screen), -1);
    EXPECT_EQ(GetFocus(), screen->WindowHandle());
}

TEST_F(EditFieldUseTest, DisabledMultiLineFieldIsReadOnlyAndFocusableAndEnterStaysInMultiLineFields) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Text, .flags = FieldMultiLine | ObjDisabled, .maxLength = 80},
                                 {.id = 2, .kind = FieldKind::Text, .flags = FieldMultiLine, .maxLength = 80}});
    ASSERT_NE(screen, nullptr);
    EditFieldObject* readOnly = Field(screen, 1);
    // For a multi-line field the disabled flag is exchanged for read-only at creation. The control
    // stays an enabled edit window that can take the focus, unlike a read-only single-line field,
    // which becomes a static.
    EXPECT_FALSE(readOnly->HasFlag(ObjDisabled));
    EXPECT_TRUE(readOnly->HasFlag(FieldReadOnly));
    EXPECT_FALSE(readOnly->HasFlag(FieldDisplayOnly));
    EXPECT_EQ(readOnly->CanFocus(), 1);
    EXPECT_TRUE(IsWindowEnabled(readOnly->WindowHandle()));
    EXPECT_NE(GetWindowLong(readOnly->WindowHandle(), GWL_STYLE) & static_cast<LONG>(ES_READONLY), 0);

    ScrSetObjectText(screen, 1, "fixed", 0);
    FocusField(screen, 1);
    ScriptKey(VK_RETURN);
    Pump();
    EXPECT_EQ(TextOf(screen, 1), "fixed");
    EXPECT_TRUE(FiredIds().empty()) << "Enter must not press the default button";

    FocusField(screen, 2);
    ScriptType("ab");
    ScriptKey(VK_RETURN);
    ScriptType("c");
    Pump();
    // Enter is taken by the control as a line break, stored as carriage return and line feed, and
    // so does not reach the default button.
    EXPECT_EQ(TextOf(screen, 2), "ab\r\nc");
    EXPECT_TRUE(FiredIds().empty());
}

TEST_F(EditFieldUseTest, EnterInASingleLineFieldPressesTheDefaultButton) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Text}});
    ASSERT_NE(screen, nullptr);
    FocusField(screen, 1);
    ScriptKey(VK_RETURN);
    Pump();
    EXPECT_EQ(FiredIds(), std::vector<int>{DefaultButtonId});
}

TEST_F(EditFieldUseTest, ReadOnlySingleLineFieldIsAStaticThatTabSkips) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer},
                                 {.id = 2, .kind = FieldKind::Integer, .flags = FieldReadOnly, .alignment = AlignRight},
                                 {.id = 3, .kind = FieldKind::Text}});
    ASSERT_NE(screen, nullptr);
    EditFieldObject* shown = Field(screen, 2);
    char className[16] = {};
    GetClassName(shown->WindowHandle(), className, sizeof className);
    EXPECT_STREQ(className, "STATIC");
    // The alignment of a static is a number in the low style bits and not a set of independent
    // flags, so it is compared under the type mask.
    EXPECT_EQ(GetWindowLong(shown->WindowHandle(), GWL_STYLE) & static_cast<LONG>(SS_TYPEMASK),
              static_cast<LONG>(SS_RIGHT));
    EXPECT_TRUE(shown->HasFlag(FieldDisplayOnly));
    EXPECT_EQ(shown->CanFocus(), 0);
    const std::int32_t value = -7;
    ScrSetObjectText(screen, 2, &value, 4);
    EXPECT_EQ(TextOf(screen, 2), "-7");

    FocusField(screen, 1);
    ScriptKey(VK_TAB);
    Pump();
    EXPECT_EQ(FocusedId(screen), 3);
    // Tab passing over the field is not the whole rule: asking for the focus by id is refused as
    // well.
    EXPECT_EQ(ScrSetFocusObject(screen, 2, SelectNone), 0);
}

TEST_F(EditFieldUseTest, CreatedControlsCarryTheStylesOfTheFlags) {
    struct Case {
        const char* name;
        FieldSpec field;
        // Bits that must all be set in the control's style, followed by bits of which none may be
        // set.
        DWORD present;
        DWORD absent;
    };
    // Right and centred fields are expected to be multi-line controls even without FieldMultiLine.
    // An alignment that is neither left nor right, such as 7, counts as centred, and upper case
    // beats lower case when both flags are given.
    const Case cases[] = {
        {"left single line", {.id = 1, .kind = FieldKind::Text}, ES_AUTOHSCROLL, ES_MULTILINE | ES_RIGHT | ES_CENTER},
        {"right aligned", {.id = 2, .kind = FieldKind::Integer, .alignment = AlignRight}, ES_RIGHT | ES_MULTILINE, 0},
        {"other alignments centre", {.id = 3, .kind = FieldKind::Integer, .alignment = 7}, ES_CENTER | ES_MULTILINE, ES_RIGHT},
        {"multi-line", {.id = 4, .kind = FieldKind::Text, .flags = FieldMultiLine | FieldVScroll},
         ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL, ES_AUTOHSCROLL},
        {"upper case wins", {.id = 5, .kind = FieldKind::Text, .flags = FieldUpperCase | FieldLowerCase}, ES_UPPERCASE,
         ES_LOWERCASE},
        {"lower case", {.id = 6, .kind = FieldKind::Text, .flags = FieldLowerCase}, ES_LOWERCASE, ES_UPPERCASE},
        {"hidden and disabled", {.id = 7, .kind = FieldKind::Text, .flags = ObjHidden | ObjDisabled}, WS_DISABLED,
         WS_VISIBLE},
    };
    std::vector<FieldSpec> fields;
    for (const Case& c : cases) fields.push_back(c.field);
    Screen* screen = OpenFields(fields);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND window = ScrFindObject(screen, c.field.id)->WindowHandle();
        const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        // Comparing with the whole mask requires each bit in it; a test for non-zero would pass
        // with just one of them.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ(SendMessage(window, EM_GETLIMITTEXT, 0, 0), c.field.maxLength);
        char text[8] = {};
        EXPECT_EQ(GetWindowText(window, text, sizeof text), 0) << "the control starts empty";
    }
    // Field 5 carries both case flags. The conversion also applies to text set by the program, not
    // just to typed keys.
    ScrSetObjectText(screen, 5, "MiXed", 0);
    EXPECT_EQ(TextOf(screen, 5), "MIXED");
}

TEST_F(EditFieldUseTest, OnlyTheUsersChangesMarkTheScreenModified) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .flags = FieldBlankZero | ObjMarksModified},
                                 {.id = 2, .kind = FieldKind::Integer}});
    ASSERT_NE(screen, nullptr);
    // The flags are passed as two 16-bit halves. ScreenModified lies in the upper one, so it is
    // shifted down and the other half is 0.
    auto modified = [&] { return ScrTestScreenFlags(screen, 0, ScreenModified >> 16); };
    const std::int32_t value = 12;
    // Field 1 does carry ObjMarksModified, so setting and clearing its text here shows that
    // changes by the program leave the screen unmarked.
    ScrSetObjectText(screen, 1, &value, 4);
    ScrClearObjectText(screen, 1);
    EXPECT_EQ(modified(), 0);

    FocusField(screen, 2);
    ScriptType("3");
    Pump();
    EXPECT_EQ(modified(), 0) << "field 2 does not mark";

    // This move also commits the "3" typed in field 2, and that must not mark the screen either.
    FocusField(screen, 1);
    EXPECT_EQ(modified(), 0) << "taking the focus changes nothing";
    ScriptType("4");
    Pump();
    EXPECT_EQ(modified(), 1);
}

TEST_F(EditFieldUseTest, KeysAreFilteredByKindAndStyle) {
    struct Case {
        const char* name;
        FieldSpec field;
        const char* accepted;
        const char* refused;
    };
    // Backspace passes even where no character can be entered, as in date style 3 and the unknown
    // kind. Among the times, styles 0, 1 and 4 take AM or PM letters, styles 2 and 5 do not, and
    // style 0 refuses the space that 1 and 4 accept.
    const Case cases[] = {
        {"whole number", {.kind = FieldKind::Integer}, "0123456789-\b", "a.+/ %"},
        {"text", {.kind = FieldKind::Text}, "aZ .%$\b", ""},
        {"date style 0", {.kind = FieldKind::Date, .style = 0}, "09/-\b", "a:. "},
        {"date style 8", {.kind = FieldKind::Date, .style = 8}, "09/-", "a"},
        {"date style 3 is display only", {.kind = FieldKind::Date, .style = 3}, "\b", "0/-"},
        {"number style 0", {.kind = FieldKind::Number, .style = 0}, "09-.\b", "%$,a"},
        {"percent", {.kind = FieldKind::Number, .style = 1}, "09-.%", "$,"},
        {"currency", {.kind = FieldKind::Number, .style = 2}, "09-.$,", "%"},
        {"time style 0", {.kind = FieldKind::Time, .style = 0}, "09:AaMmPp\b", " -"},
        {"time style 1", {.kind = FieldKind::Time, .style = 1}, "09:Pp ", "x"},
        {"time style 2", {.kind = FieldKind::Time, .style = 2}, "09:", "AaMmPp "},
        {"time style 4", {.kind = FieldKind::Time, .style = 4}, "09:Aa ", "-"},
        {"time style 5", {.kind = FieldKind::Time, .style = 5}, "09:", "A "},
        {"unknown kind", {.kind = static_cast<FieldKind>(5)}, "\b", "0a "},
    };
    std::vector<FieldSpec> fields;
    for (const Case& c : cases) {
        FieldSpec field = c.field;
        field.id = static_cast<int>(fields.size()) + 1;
        fields.push_back(field);
    }
    Screen* screen = OpenFields(fields);
    ASSERT_NE(screen, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EditFieldObject* field = Field(screen, fields[i].id);
        // The filter is asked directly, one character at a time, without focus or key messages: 1
        // lets the key through and 0 swallows it. The character is printed when a check fails.
        for (const char* p = cases[i].accepted; *p != '\0'; ++p) EXPECT_EQ(field->FilterKey(*p), 1) << *p;
        for (const char* p = cases[i].refused; *p != '\0'; ++p) EXPECT_EQ(field->FilterKey(*p), 0) << *p;
    }
}

TEST_F(EditFieldUseTest, EditMenuCommandsGoThroughTheFrameToTheFocusedField) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Text, .maxLength = 20}});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ScrSetMainMenu(1, nullptr, nullptr), 1);
    const HWND edit = ScrFindObject(screen, 1)->WindowHandle();
    auto selection = [&] {
        // With no pointers given, EM_GETSEL returns the selection packed into one number, the
        // start in the low word and the end in the high word.
        const auto packed = static_cast<std::uintptr_t>(SendMessage(edit, EM_GETSEL, 0, 0));
        return std::pair<int, int>(LOWORD(packed), HIWORD(packed));
    };
    ScrSetObjectText(screen, 1, "hello world", 0);
    FocusField(screen, 1);
    // FocusField has selected the text already, so the selection is collapsed first; otherwise
    // Select All would have nothing to show.
    SendMessage(edit, EM_SETSEL, 0, 0);

    ChooseCommand(CommandSelectAll);
    EXPECT_EQ(selection(), (std::pair<int, int>(0, 11)));
    ChooseCommand(CommandCopy);
    char clipboard[32] = {};
    GetClipboardText(clipboard, sizeof clipboard);
    EXPECT_STREQ(clipboard, "hello world");
    EXPECT_EQ(TextOf(screen, 1), "hello world");
    // Select All still holds, so Clear removes the whole text, and Undo then brings it back.
    ChooseCommand(CommandClear);
    EXPECT_EQ(TextOf(screen, 1), "");
    ChooseCommand(CommandUndo);
    EXPECT_EQ(TextOf(screen, 1), "hello world");
    SendMessage(edit, EM_SETSEL, 0, 5);
    ChooseCommand(CommandCut);
    EXPECT_EQ(TextOf(screen, 1), " world");
    GetClipboardText(clipboard, sizeof clipboard);
    EXPECT_STREQ(clipboard, "hello");
    // What is left, " world" with its leading space, is 6 characters long, so 6 is the end of the
    // text and "hello" is pasted behind it.
    SendMessage(edit, EM_SETSEL, 6, 6);
    ChooseCommand(CommandPaste);
    EXPECT_EQ(TextOf(screen, 1), " worldhello");
}

TEST_F(EditFieldUseTest, EditMenuItemsAreEnabledByTheFocusedFieldsState) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Text, .maxLength = 20}});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(ScrSetMainMenu(1, nullptr, nullptr), 1);
    const HWND frame = ScrFrameWindow();
    // Submenus are counted from 0, so this is the second one on the menu bar.
    const HMENU editMenu = GetSubMenu(GetMenu(frame), 1);
    ASSERT_NE(editMenu, nullptr);
    const HWND edit = ScrFindObject(screen, 1)->WindowHandle();
    // The enabled items, in the order Undo, Cut, Copy, Paste, Clear, Select All.
    auto enabled = [&] {
        // The items are refreshed when the frame is told that its menu is about to open. Sending
        // that message first makes the states read below current ones.
        SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(frame)), 0);
        std::string items;
        // The command ids from Undo to Select All are consecutive, so the loop yields one
        // character per item: x for enabled, - for greyed.
        for (std::uint16_t id = CommandUndo; id <= CommandSelectAll; ++id) {
            items += (GetMenuState(editMenu, id, MF_BYCOMMAND) & MF_GRAYED) ? '-' : 'x';
        }
        return items;
    };
    ScrSetObjectText(screen, 1, "abc", 0);
    FocusField(screen, 1);
    // Text left on the clipboard would enable Paste from the start. The clipboard must be open
    // before it can be emptied.
    ASSERT_TRUE(OpenClipboard(frame));
    EmptyClipboard();
    CloseClipboard();
    SendMessage(edit, EM_SETSEL, 1, 1);
    // With a bare caret and an empty clipboard just Select All remains. Undo is off because text
    // set by the program is not a change to undo.
    EXPECT_EQ(enabled(), "-----x");
    SendMessage(edit, EM_SETSEL, 0, 2);
    ChooseCommand(CommandCopy);
    // The selection enables Cut, Copy and Clear, and the copied text enables Paste.
    EXPECT_EQ(enabled(), "-xxxxx");
    ChooseCommand(CommandCut);
    EXPECT_EQ(enabled(), "x--x-x") << "undo after a change; the selection is gone";

    // With no field focused the screen offers nothing.
    static_cast<void>(ScrSetFocusObject(screen, -1, SelectNone));
    // Paste goes off too, although the clipboard still holds text: without a focused field there
    // is nowhere to paste.
    EXPECT_EQ(enabled(), "------");
}

}  // namespace
