// The text of an edit control without its window: text, selection, one
// level of undo, the length limit and case folding. The control owns one
// and adds layout, painting and notifications.
#pragma once

#include <functional>
#include <string>

namespace ui {

enum class CaseFold { None, Upper, Lower };
enum class LineBreaks { Kept, Cut };

class EditText {
public:
    static constexpr int MaximumLimit = 0x7FFE;

    // What a replacement did: the limit cut the text (truncated), the
    // field's own fit check turned it down (rejected).
    struct Outcome {
        bool changed = false;
        bool truncated = false;
        bool rejected = false;
    };

    explicit EditText(int limit) : m_limit(limit) {}

    const std::string& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string Selected() const;

    int Limit() const { return m_limit; }
    void SetLimit(int limit);  // 0 or beyond the maximum: the maximum
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool CanUndo() const { return m_canUndo; }
    void ForgetUndo() { m_canUndo = false; }

    // New text: caret at the start, nothing to undo, not modified.
    void Set(std::string text, CaseFold fold);
    // Replaces the selection and leaves the caret after the insert. fits,
    // when given, sees the new text and may turn it down.
    Outcome Replace(std::string insert, CaseFold fold, LineBreaks breaks, const std::function<bool()>& fits = {});
    // Undoing twice gives the change back.
    bool Undo();

    void Select(int anchor, int caret);  // both clamped to the text
    void MoveCaret(int index, bool extend);
    void Collapse() { m_anchor = m_caret; }
    // Selects the character before (direction -1) or after the caret, a
    // CR LF as one; false at either end of the text.
    bool SelectNeighbour(int direction);
    // Where the caret goes one step (or one word) left or right.
    int StepLeft(bool word) const;
    int StepRight(bool word) const;
    // Selects the word around index.
    void SelectWordAt(int index);

    static void Fold(std::string& text, CaseFold fold);

private:
    bool IsLineBreakAt(int index) const;

    std::string m_text;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit;
    bool m_modified = false;
    bool m_canUndo = false;
    std::string m_undoText;
    int m_undoAnchor = 0;
    int m_undoCaret = 0;
};

}  // namespace ui
