// The edit control's text model on its own, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/EditText.h"

namespace {

using ui::CaseFold;
using ui::EditText;
using ui::LineBreaks;

// Anchor and caret are the two ends of the selection in either order; equal values mean a bare
// caret. The limit is the greatest length of the whole text, not of the insert.
struct ReplaceCase {
    const char* name;
    const char* before;
    int anchor;
    int caret;
    int limit;
    const char* insert;
    CaseFold fold;
    LineBreaks breaks;
    const char* after;
    int caretAfter;
    bool changed;
    bool truncated;
};

// The selected text goes first, then the insert is cut to the room left. "abc" with limit 5 takes
// "de" of "defg" and reports truncation; with limit 3 and all of it selected, "xyz" fits whole.
// Stopping at a line break does not count as truncation.
TEST(EditTextTest, ReplaceFollowsTheSelectionLimitAndCase) {
    const std::vector<ReplaceCase> cases = {
        {"type at the end", "ab", 2, 2, 10, "c", CaseFold::None, LineBreaks::Kept, "abc", 3, true, false},
        {"type over a backward selection", "abcd", 3, 1, 10, "X", CaseFold::None, LineBreaks::Kept, "aXd", 2, true, false},
        {"delete the selection", "abcd", 1, 3, 10, "", CaseFold::None, LineBreaks::Kept, "ad", 1, true, false},
        {"nothing to do", "abcd", 2, 2, 10, "", CaseFold::None, LineBreaks::Kept, "abcd", 2, false, false},
        {"limit cuts the insert", "abc", 3, 3, 5, "defg", CaseFold::None, LineBreaks::Kept, "abcde", 5, true, true},
        {"full field takes nothing", "abc", 3, 3, 3, "d", CaseFold::None, LineBreaks::Kept, "abc", 3, false, true},
        {"selection makes room", "abc", 0, 3, 3, "xyz", CaseFold::None, LineBreaks::Kept, "xyz", 3, true, false},
        {"upper case", "", 0, 0, 10, "aB1z", CaseFold::Upper, LineBreaks::Kept, "AB1Z", 4, true, false},
        {"lower case", "", 0, 0, 10, "AbC", CaseFold::Lower, LineBreaks::Kept, "abc", 3, true, false},
        {"one line keeps what stands before a break", "", 0, 0, 10, "ab\r\ncd", CaseFold::None, LineBreaks::Cut, "ab", 2, true, false},
        {"several lines keep the break", "", 0, 0, 10, "ab\r\ncd", CaseFold::None, LineBreaks::Kept, "ab\r\ncd", 6, true, false},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditText text(c.limit);
        text.Set(c.before, CaseFold::None);
        text.Select(c.anchor, c.caret);
        const EditText::Outcome outcome = text.Replace(c.insert, c.fold, c.breaks);
        EXPECT_EQ(text.Text(), c.after);
        EXPECT_EQ(text.Caret(), c.caretAfter);
        EXPECT_FALSE(text.HasSelection());
        EXPECT_EQ(outcome.changed, c.changed);
        EXPECT_EQ(outcome.truncated, c.truncated);
        // Also shows that Set by itself does not mark the text as modified, since the case with
        // nothing to do expects false here.
        EXPECT_EQ(text.Modified(), c.changed);
    }
}

// The callback is asked while the new text is already in place, so it can judge the result: "a" is
// selected and becomes "xyz", giving "xyzb". When it returns false, text, selection, undo state
// and modified flag must all be back as before.
TEST(EditTextTest, ARejectedReplacementLeavesEverythingAsItWas) {
    EditText text(10);
    text.Set("ab", CaseFold::None);
    text.Select(0, 1);
    std::string seen;
    const EditText::Outcome outcome = text.Replace("xyz", CaseFold::None, LineBreaks::Kept, [&] {
        seen = text.Text();
        return false;
    });
    EXPECT_EQ(seen, "xyzb");
    EXPECT_TRUE(outcome.rejected);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(text.Text(), "ab");
    EXPECT_EQ(text.Anchor(), 0);
    EXPECT_EQ(text.Caret(), 1);
    EXPECT_FALSE(text.CanUndo());
    EXPECT_FALSE(text.Modified());
}

// Replacing the selected "ELL" by "a" gives "HaO". The first Undo brings back the text and its
// selection, the second redoes the change, because undoing is itself what the next Undo reverses.
TEST(EditTextTest, UndoIsOneLevelAndTogglesWithSelection) {
    EditText text(10);
    text.Set("hello", CaseFold::Upper);
    EXPECT_EQ(text.Text(), "HELLO");
    EXPECT_FALSE(text.Undo());
    text.Select(1, 4);
    ASSERT_TRUE(text.Replace("a", CaseFold::None, LineBreaks::Kept).changed);
    EXPECT_EQ(text.Text(), "HaO");
    ASSERT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "HELLO");
    EXPECT_EQ(text.SelectionStart(), 1);
    EXPECT_EQ(text.SelectionEnd(), 4);
    ASSERT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "HaO");
    EXPECT_EQ(text.Caret(), 2);
    text.ForgetUndo();
    EXPECT_FALSE(text.Undo());
    text.Set("new", CaseFold::None);
    EXPECT_FALSE(text.CanUndo());
    EXPECT_FALSE(text.Modified());
}

// Positions count characters: "two" starts at 5, the break takes 8 and 9, "three" starts at 10. A
// step over the break moves by two, from 10 to 8 and back, so the caret does not stop between its
// halves. A word step from 0 passes the comma and the space and lands on 5.
TEST(EditTextTest, CaretStepsTakeLineBreaksAndWordsWhole) {
    EditText text(100);
    text.Set("one, two\r\nthree", CaseFold::None);
    text.MoveCaret(10, false);  // after the line break
    EXPECT_EQ(text.StepLeft(false), 8);
    text.MoveCaret(8, false);
    EXPECT_EQ(text.StepRight(false), 10);
    EXPECT_EQ(text.StepLeft(true), 5);
    text.MoveCaret(0, false);
    EXPECT_EQ(text.StepRight(true), 5);
    text.MoveCaret(10, false);
    ASSERT_TRUE(text.SelectNeighbour(-1));
    EXPECT_EQ(text.Selected(), "\r\n");
    text.MoveCaret(0, false);
    EXPECT_FALSE(text.SelectNeighbour(-1));
    text.SelectWordAt(6);
    EXPECT_EQ(text.Selected(), "two");
    // Ends outside the text are pulled in, here to 0 and the length.
    text.Select(-5, 99);
    EXPECT_EQ(text.SelectionStart(), 0);
    EXPECT_EQ(text.SelectionEnd(), text.Length());
    // A limit of 0 stands for the largest one allowed, not for a field that takes nothing.
    text.SetLimit(0);
    EXPECT_EQ(text.Limit(), EditText::MaximumLimit);
}

}  // namespace
