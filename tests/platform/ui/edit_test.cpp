/*
 * Tests EDIT windows: typing, selection, undo, the clipboard, length limits, case styles and
 * multi-line input. MakeEdit gives an empty field that has the focus and no records, so scripted
 * keys reach it and Changes counts from zero. Scripted input takes effect when Pump runs, whereas
 * SendMessage acts at once, so a test that mixes the two must pump before it sends or checks.
 * Selections are pairs of character offsets, with the end one past the last selected character.
 */
#include "fixture.h"

namespace {

constexpr int EditId = 40;

class EditTest : public UiTest {
protected:
    // The focus is set because scripted keys go to the focused window. The records are cleared
    // last, so notifications from creation and focus are not counted.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL) {
        HWND edit = Child("EDIT", "", style | WS_TABSTOP, 20, 20, 200, 20, EditId);
        SetFocus(edit);
        Pump();
        records.clear();
        return edit;
    }
    int Changes() const {
        int count = 0;
        for (WORD code : Notifications(EditId)) count += code == EN_CHANGE ? 1 : 0;
        return count;
    }
    // Uses the pointer form of EM_GETSEL, which returns full 32-bit offsets instead of two packed
    // words.
    static std::pair<int, int> Selection(HWND edit) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
};

TEST_F(EditTest, TypingChangesTextAndSendsChangeEachTime) {
    HWND edit = MakeEdit();
    ScriptType("abc");
    ScriptKey(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), "ab");
    // Three letters and one Backspace each send their own change.
    EXPECT_EQ(Changes(), 4);
    EXPECT_EQ(GetWindowTextLength(edit), 2);
}

TEST_F(EditTest, SetTextSendsChange) {
    HWND edit = MakeEdit();
    SetWindowText(edit, "Hello");
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Text(edit), "Hello");
    // Setting the whole text by message counts as a change but leaves nothing to undo.
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(EditTest, SetSelectionForms) {
    HWND edit = MakeEdit();
    SetWindowText(edit, "Hello");
    struct Case {
        const char* name;
        WPARAM start;
        LPARAM end;
        std::pair<int, int> expected;
    };
    // An end of -1 means the end of the text, and offsets past the end are cut to the length, so
    // 32767 becomes 5. A reversed pair comes back in order. The last row also sets up the check
    // after the loop.
    const Case cases[] = {
        {"all", 0, -1, {0, 5}},
        {"caret to start", 0, 0, {0, 0}},
        {"caret to end", 32767, 32767, {5, 5}},
        {"part", 1, 3, {1, 3}},
        {"reversed", 4, 2, {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Selection(edit), c.expected);
    }
    // Without pointers the result packs the start in the low word and the end in the high word.
    // The last case left 2 and 4, so the value is 0x00040002.
    const LRESULT packed = SendMessage(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(packed)), 2);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(packed)), 4);
}

TEST_F(EditTest, KeyboardSelectionWithShiftHomeAndEnd) {
    HWND edit = MakeEdit();
    ScriptType("hello world");
    ScriptKey(VK_LEFT, ScriptShift);
    ScriptKey(VK_LEFT, ScriptShift);
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(9, 11));
    // The fixed end of the selection stays at 11 while Home moves the other end from 9 to 0.
    ScriptKey(VK_HOME, ScriptShift);
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(0, 11));
    // A plain Home drops the selection. Shift+End then selects everything again from the start, so
    // the typed letter replaces the whole text.
    ScriptKey(VK_HOME);
    ScriptKey(VK_END, ScriptShift);
    ScriptType("X");
    Pump();
    EXPECT_EQ(Text(edit), "X");
}

TEST_F(EditTest, MouseDragSelects) {
    HWND edit = MakeEdit();
    SetWindowText(edit, "abcdef");
    Pump();
    ScriptMouseDown(ClientPoint(edit, 1, 10));
    // The field is 200 wide, so the drag runs from before the first letter to well past the sixth
    // and takes in all of them.
    ScriptMouseMove(ClientPoint(edit, 190, 10));
    ScriptMouseUp(ClientPoint(edit, 190, 10));
    Pump();
    EXPECT_EQ(Selection(edit), std::make_pair(0, 6));
}

TEST_F(EditTest, LimitStopsTyping) {
    HWND edit = MakeEdit();
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    ScriptType("abcdef");
    Pump();
    EXPECT_EQ(Text(edit), "abc");
    // The three refused letters send no change, so the count matches the text.
    EXPECT_EQ(Changes(), 3);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditTest, UndoIsOneLevel) {
    HWND edit = MakeEdit();
    SetWindowText(edit, "base");
    // With everything selected the typed letter replaces "base", which makes the replacement a
    // single step to undo.
    SendMessage(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
    ScriptType("x");
    Pump();
    EXPECT_EQ(Text(edit), "x");
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), TRUE);
    // Cleared so that the count below covers the undo alone, which must send exactly one change.
    records.clear();
    EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(Text(edit), "base");
    EXPECT_EQ(Changes(), 1);
    // Undoing the undo gives the change back.
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "x");
}

TEST_F(EditTest, CutCopyPasteAndClearUseTheClipboard) {
    HWND edit = MakeEdit();
    SetWindowText(edit, "one two");
    SendMessage(edit, EM_SETSEL, 0, 3);
    SendMessage(edit, WM_COPY, 0, 0);
    char clip[64] = {};
    GetClipboardText(clip, sizeof clip);
    EXPECT_STREQ(clip, "one");
    EXPECT_EQ(Text(edit), "one two");
    SendMessage(edit, EM_SETSEL, 3, 7);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(edit), "one");
    GetClipboardText(clip, sizeof clip);
    EXPECT_STREQ(clip, " two");
    SendMessage(edit, EM_SETSEL, 0, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    // The cut text " two" keeps its leading space and goes in at offset 0, before "one". The next
    // selection, 0 to 4, covers just those four characters.
    EXPECT_EQ(Text(edit), " twoone");
    SendMessage(edit, EM_SETSEL, 0, 4);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(edit), "one");
    // Control keys do the same from the keyboard.
    SendMessage(edit, EM_SETSEL, 0, -1);
    ScriptKey('C', ScriptControl);
    // End drops the selection, so the paste appends. Without it "one" would replace itself and the
    // text would not grow.
    ScriptKey(VK_END);
    ScriptKey('V', ScriptControl);
    Pump();
    EXPECT_EQ(Text(edit), "oneone");
}

TEST_F(EditTest, ReadOnlyRefusesChangesButCopies) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL | ES_READONLY);
    // Read-only stops the user's edits but not the program, which can still set the text.
    SetWindowText(edit, "fixed");
    records.clear();
    ScriptType("zz");
    ScriptKey(VK_BACK);
    Pump();
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_CUT, 0, 0);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(edit), "fixed");
    EXPECT_EQ(Changes(), 0);
    SendMessage(edit, WM_COPY, 0, 0);
    char clip[64] = {};
    GetClipboardText(clip, sizeof clip);
    EXPECT_STREQ(clip, "fixed");
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    // The text is still selected from the copy, so End is needed for the typed mark to follow it
    // instead of replacing it.
    ScriptKey(VK_END);
    ScriptType("!");
    Pump();
    EXPECT_EQ(Text(edit), "fixed!");
}

TEST_F(EditTest, CaseConversion) {
    struct Case {
        const char* name;
        DWORD style;
        const char* expected;
    };
    const Case cases[] = {{"upper", ES_UPPERCASE, "ABC1X"}, {"lower", ES_LOWERCASE, "abc1x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = MakeEdit(ES_AUTOHSCROLL | c.style);
        ScriptType("aBc1");
        Pump();
        // Moves the caret to the end, so that the replacement inserts there. The case style must
        // apply to inserted text as well as to typed letters.
        SendMessage(edit, EM_SETSEL, 32767, 32767);
        SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x"));
        EXPECT_EQ(Text(edit), c.expected);
        // The next round creates its field with the same id and in the same place.
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, MultiLineTakesEnterAndScrolls) {
    // At 40 pixels high the field cannot show all four lines, so typing the last one has to scroll
    // it.
    HWND edit = Child("EDIT", "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL, 20, 20, 200, 40, EditId);
    SetFocus(edit);
    ScriptType("one");
    ScriptKey(VK_RETURN);
    ScriptType("two");
    ScriptKey(VK_RETURN);
    ScriptType("three");
    ScriptKey(VK_RETURN);
    ScriptType("four");
    Pump();
    EXPECT_EQ(Text(edit), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_GT(GetScrollPos(edit, SB_VERT), 0);
    // Up twice from the end of "four" lands in "two".
    ScriptKey(VK_UP);
    ScriptKey(VK_UP);
    ScriptKey(VK_HOME);
    ScriptKey(VK_END, ScriptShift);
    Pump();
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Each line break takes two characters: "one" fills 0 to 2, the break 3 and 4, and "two" 5 to
    // 7, which gives an end of 8.
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 8u);
}

TEST_F(EditTest, AlignedFieldWithoutWantReturnIgnoresEnter) {
    HWND edit = Child("EDIT", "", ES_RIGHT | ES_MULTILINE, 20, 20, 100, 20, EditId);
    SetFocus(edit);
    ScriptType("12");
    // Without ES_WANTRETURN Enter adds no line break, even though the field is multi-line.
    ScriptKey(VK_RETURN);
    ScriptType("3");
    Pump();
    EXPECT_EQ(Text(edit), "123");
}

TEST_F(EditTest, SingleLineWithoutAutoScrollStopsAtTheEdge) {
    // Without ES_AUTOHSCROLL typing stops when the text reaches the edge. A field 40 wide takes
    // some of the 20 letters but not all, and the exact number depends on the font.
    HWND edit = Child("EDIT", "", 0, 20, 20, 40, 20, EditId);
    SetFocus(edit);
    ScriptType("wwwwwwwwwwwwwwwwwwww");
    Pump();
    EXPECT_GT(GetWindowTextLength(edit), 0);
    EXPECT_LT(GetWindowTextLength(edit), 20);
}

}  // namespace
