/*
 * Holds the text of an edit control with its selection, size limit and one step of undo, without
 * any drawing. The selection runs between an anchor and a caret, byte offsets from 0 to the
 * length, in either order. Typing, pasting and deleting can all go through Replace, which swaps
 * the selected range for new text and saves the state before it for Undo. The step functions only
 * compute a target offset; MoveCaret applies and clamps it.
 */
#include "platform/controls/EditText.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

bool IsWordCharacter(char c) {
    // Without the cast, bytes above 127 could be negative and count as separators; this way
    // accented letters and UTF-8 bytes belong to words.
    const unsigned char u = static_cast<unsigned char>(c);
    return u > ' ' && c != ',' && c != ';' && c != '.';
}

}  // namespace

std::string EditText::Selected() const {
    return m_text.substr(static_cast<std::size_t>(SelectionStart()),
                         static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
}

// Zero, negative and oversized limits all mean the maximum. Text already held is not shortened.
void EditText::SetLimit(int limit) { m_limit = limit <= 0 || limit > MaximumLimit ? MaximumLimit : limit; }

// Changes ASCII letters only; other bytes pass through.
void EditText::Fold(std::string& text, CaseFold fold) {
    for (char& c : text) {
        if (fold == CaseFold::Upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (fold == CaseFold::Lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

// Starts afresh: caret at the start, nothing to undo, not modified. The limit is not applied here.
void EditText::Set(std::string text, CaseFold fold) {
    Fold(text, fold);
    m_text = std::move(text);
    m_anchor = m_caret = 0;
    m_canUndo = false;
    m_modified = false;
}

// The fits callback runs with the new text already in place, so it can measure the result; false
// puts the text and selection back and leaves the undo state alone.
EditText::Outcome EditText::Replace(std::string insert, CaseFold fold, LineBreaks breaks,
                                    const std::function<bool()>& fits) {
    Outcome outcome;
    if (breaks == LineBreaks::Cut) {
        // Keeps the first line only: "ab\r\ncd" becomes "ab".
        const std::size_t lineBreak = insert.find_first_of("\r\n");
        if (lineBreak != std::string::npos) insert.resize(lineBreak);
    }
    Fold(insert, fold);
    const int start = SelectionStart();
    const int end = SelectionEnd();
    // The selected text makes room for its replacement: limit 10, length 8 and 3 selected leave 5.
    // Negative when Set stored more than the limit.
    const int room = m_limit - (Length() - (end - start));
    if (static_cast<int>(insert.size()) > room) {
        insert.resize(static_cast<std::size_t>(std::max(0, room)));
        outcome.truncated = true;
        // With no room at all the selection stays, rather than being deleted by an insert that
        // failed.
        if (insert.empty()) return outcome;
    }
    if (insert.empty() && start == end) return outcome;
    std::string before = m_text;
    const int anchor = m_anchor;
    const int caret = m_caret;
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    m_caret = m_anchor = start + static_cast<int>(insert.size());
    if (fits && !fits()) {
        m_text = std::move(before);
        m_anchor = anchor;
        m_caret = caret;
        outcome.rejected = true;
        return outcome;
    }
    m_undoText = std::move(before);
    m_undoAnchor = anchor;
    m_undoCaret = caret;
    m_canUndo = true;
    m_modified = true;
    outcome.changed = true;
    return outcome;
}

bool EditText::Undo() {
    if (!m_canUndo) return false;
    // Swapping keeps the undone state, so a second Undo acts as a redo.
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_anchor = ClampInt(m_anchor, 0, Length());
    m_caret = ClampInt(m_caret, 0, Length());
    m_modified = true;
    return true;
}

void EditText::Select(int anchor, int caret) {
    m_anchor = ClampInt(anchor, 0, Length());
    m_caret = ClampInt(caret, 0, Length());
}

void EditText::MoveCaret(int index, bool extend) {
    m_caret = ClampInt(index, 0, Length());
    if (!extend) m_anchor = m_caret;
}

// The index may equal the length, but compare throws beyond it.
bool EditText::IsLineBreakAt(int index) const {
    return index >= 0 && m_text.compare(static_cast<std::size_t>(index), 2, "\r\n") == 0;
}

// Extends a bare caret by one character, taking "\r\n" as a whole: in "ab\r\ncd", going back from
// 4 puts the anchor at 2. An existing selection is kept; false at the end of the text.
bool EditText::SelectNeighbour(int direction) {
    if (HasSelection()) return true;
    int other = m_caret + direction;
    if (direction < 0 && other > 0 && IsLineBreakAt(other - 1)) --other;
    if (direction > 0 && IsLineBreakAt(m_caret)) ++other;
    if (other < 0 || other > Length()) return false;
    m_anchor = other;
    return true;
}

// Can return -1 at the start, which MoveCaret clamps. By words it skips separators, then the word:
// in "one, two", from 5 to 0.
int EditText::StepLeft(bool word) const {
    if (!word) {
        int index = m_caret - 1;
        if (index > 0 && IsLineBreakAt(index - 1)) --index;
        return index;
    }
    int index = m_caret;
    while (index > 0 && !IsWordCharacter(m_text[static_cast<std::size_t>(index - 1)])) --index;
    while (index > 0 && IsWordCharacter(m_text[static_cast<std::size_t>(index - 1)])) --index;
    return index;
}

// By words it skips the word first, then the separators, landing on the next word: in "one, two",
// from 0 to 5.
int EditText::StepRight(bool word) const {
    if (!word) return m_caret + (IsLineBreakAt(m_caret) ? 2 : 1);
    int index = m_caret;
    while (index < Length() && IsWordCharacter(m_text[static_cast<std::size_t>(index)])) ++index;
    while (index < Length() && !IsWordCharacter(m_text[static_cast<std::size_t>(index)])) ++index;
    return index;
}

// In "one, two", index 6 selects 5 to 8. Between two separators the selection is empty.
void EditText::SelectWordAt(int index) {
    int start = index;
    int end = index;
    while (start > 0 && IsWordCharacter(m_text[static_cast<std::size_t>(start - 1)])) --start;
    while (end < Length() && IsWordCharacter(m_text[static_cast<std::size_t>(end)])) ++end;
    m_anchor = start;
    MoveCaret(end, true);
}

}  // namespace ui
