// "EDIT": single-line (scrolling sideways with ES_AUTOHSCROLL) and
// multi-line text fields with caret, mouse and keyboard selection, one
// level of undo, the clipboard, a length limit, case conversion and
// read-only mode. Every change of the text sends EN_CHANGE.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/EditText.h"
#include "platform/controls/look.h"

namespace {

// Keeps and draws the text of one edit window. Handle receives the window messages: keys, mouse
// and EM_ requests change the text or selection held in m_model, while m_lines caches where the
// displayed lines start and end. Text changes after creation end in Changed, which rebuilds
// m_lines, scrolls the caret into view and notifies the parent; a mere caret move needs only
// Reveal. The cache must be rebuilt before anything looks up a line, because its indexes point
// into the text. Style bits are read from the window when needed, so no copy of them can go stale.
constexpr int Margin = 2;

// A half-open range of text indexes, so an empty line has start equal to end. Where a line was
// wrapped, its end equals the start of the next line; after a hard break the next start lies one
// or two characters further on.
struct Line {
    int start;
    int end;  // without the line break
};

using ui::CaseFold;
using ui::LineBreaks;

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

class Edit {
public:
    explicit Edit(HWND window);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(m_window, GWL_STYLE)); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    CaseFold Fold() const;
    // A null m_font means that no font was set, and drawing and measuring then both fall back to
    // the default control font.
    HFONT Font() const { return m_font != nullptr ? m_font : ui::DefaultControlFont(); }
    const std::string& Text() const { return m_model.Text(); }
    int Length() const { return m_model.Length(); }

    // Layout.
    RECT TextRect() const;
    int LineHeight() const;
    void Relayout();
    void WrapLine(HDC dc, int width, int from, int lineEnd);
    std::string Shown(int start, int end) const;
    int Measure(HDC dc, int start, int end) const;
    int LineOf(int index) const;
    int LineLeft(HDC dc, const Line& line) const;
    int IndexAt(int x, int y);
    int NearestIndex(HDC dc, const Line& line, int x) const;
    int VisibleLines() const;
    void ScrollToCaret();
    void ScrollSideways(HDC dc);
    void UpdateScrollBar();
    bool FitsSideways();

    // Changes.
    void ReplaceSelection(std::string insert, bool byUser);
    void Changed();
    void SetText(const char* text);
    void DeleteSelectionOr(int direction);
    void Copy();
    void Paste();
    void Cut();
    void Undo();
    void MoveCaret(int index, bool extend);
    void Reveal();
    void Invalidate() { InvalidateRect(m_window, nullptr, FALSE); }
    void EndTracking();

    // Messages.
    void OnCreate(const CREATESTRUCT* create);
    void OnPaint();
    void PaintLine(HDC dc, const Line& line, int top, bool disabled);
    void OnSetFocus();
    void OnKillFocus();
    bool OnKeyDown(WPARAM key);
    void OnHorizontalKey(bool right, bool shift, bool control);
    void OnVerticalKey(WPARAM key, bool shift);
    void OnDeleteKey(bool shift);
    void OnChar(WPARAM character);
    void OnButtonDown(LPARAM lParam, bool doubleClick);
    void OnMouseMove(LPARAM lParam);
    LRESULT OnGetText(WPARAM size, LPARAM buffer) const;
    void OnSetFont(WPARAM font, LPARAM redraw);
    LRESULT OnUndo();
    void OnReplaceSelection(WPARAM canUndo, LPARAM text);
    void OnSetReadOnly(WPARAM readOnly);
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetSelection(WPARAM wParam, LPARAM lParam) const;
    void OnVScroll(WORD code, int position);
    LRESULT OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window;
    HFONT m_font = nullptr;
    // Owns the text, selection, undo state, length limit and modified flag. Its indexes are byte
    // offsets into Text().
    ui::EditText m_model{EditDefaultLimit};
    // Valid only for the text, font and width of the last Relayout. It always holds at least one
    // line, which lets LineOf and IndexAt use size() - 1 without checking for empty.
    std::vector<Line> m_lines;
    // Pixels by which a single-line field is shifted to the left. Multi-line fields ignore it, and
    // ScrollSideways sets it to 0 for centred or right-aligned text.
    int m_scrollX = 0;
    // Index into m_lines of the first line shown, used by multi-line fields.
    int m_topLine = 0;
    // Client x coordinate that vertical caret moves aim for, or -1 when the next such move has to
    // measure it afresh.
    int m_desiredX = -1;
    bool m_focused = false;
    // True from a single click until the button is released or the focus is lost; mouse moves
    // extend the selection only during that time.
    bool m_tracking = false;
};

// The empty line makes line lookups valid even before WM_CREATE has run the first Relayout.
Edit::Edit(HWND window) : m_window(window) { m_lines.push_back(Line{0, 0}); }

// If both style bits are set, upper case wins.
CaseFold Edit::Fold() const {
    const DWORD style = Style();
    if ((style & ES_UPPERCASE) != 0) return CaseFold::Upper;
    if ((style & ES_LOWERCASE) != 0) return CaseFold::Lower;
    return CaseFold::None;
}

// A multi-line field uses the client area less its margins. A single-line field gets a band
// exactly one line high, centred vertically: with a client height of 20 and a line height of 13,
// the band starts at (20 - 13) / 2 = 3. If the font is taller than the window, the band starts at
// the top edge and the bottom is clipped.
RECT Edit::TextRect() const {
    RECT client{};
    GetClientRect(m_window, &client);
    RECT text{client.left + Margin, client.top + 1, client.right - Margin, client.bottom - 1};
    if (!Multi()) {
        const int height = LineHeight();
        const int room = client.bottom - client.top;
        text.top = client.top + (room > height ? (room - height) / 2 : 0);
        text.bottom = text.top + height;
    }
    // In a window narrower than both margins the right edge would fall left of the left one; this
    // keeps the width at 0 instead of negative.
    if (text.right < text.left) text.right = text.left;
    return text;
}

int Edit::LineHeight() const { return ui::FontCellHeight(Font()); }

// Gives the characters to draw and measure. The password form has one star per character, so
// offsets into the shown string and into the text stay equal, and the caret and mouse arithmetic
// needs no special case.
std::string Edit::Shown(int start, int end) const {
    if ((Style() & ES_PASSWORD) != 0 && !Multi()) return std::string(static_cast<std::size_t>(end - start), '*');
    return Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// The caller must have selected Font() into dc, otherwise the width belongs to another font.
int Edit::Measure(HDC dc, int start, int end) const {
    if (end <= start) return 0;
    const std::string shown = Shown(start, end);
    SIZE size{};
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return static_cast<int>(size.cx);
}

// Breaks the text into lines: at line breaks, and for a multi-line field
// without ES_AUTOHSCROLL also between words to fit the width.
void Edit::Relayout() {
    m_lines.clear();
    if (!Multi()) {
        m_lines.push_back(Line{0, Length()});
        return;
    }
    const bool wrap = (Style() & ES_AUTOHSCROLL) == 0;
    const RECT text = TextRect();
    const int width = text.right - text.left;
    const WindowDC owner(m_window);
    HDC dc = owner.Get();
    const ScopedSelect font(dc, Font());
    const std::string& all = Text();
    // For "ab\r\ncd" the first pass finds '\n' at 3, sees '\r' before it and stores {0, 2}; start
    // becomes 4 and the second pass stores {4, 6}. Text that ends in '\n' gets a final empty line,
    // so the caret has a place after the break.
    int start = 0;
    while (true) {
        std::size_t found = all.find('\n', static_cast<std::size_t>(start));
        const int hardEnd = found == std::string::npos ? Length() : static_cast<int>(found);
        // A '\r' is left out only when a '\n' follows it. One at the very end of the text stays
        // part of the line.
        int lineEnd = hardEnd > start && all[static_cast<std::size_t>(hardEnd - 1)] == '\r' && found != std::string::npos ? hardEnd - 1 : hardEnd;
        // Without a device context or any width nothing can be measured, so the hard line is
        // stored whole.
        if (wrap && dc != nullptr && width > 0)
            WrapLine(dc, width, start, lineEnd);
        else
            m_lines.push_back(Line{start, lineEnd});
        if (found == std::string::npos) break;
        start = static_cast<int>(found) + 1;
    }
}

// Adds one hard line as the lines that fit width, cut after a space where
// one is.
void Edit::WrapLine(HDC dc, int width, int from, int lineEnd) {
    const std::string& all = Text();
    // A remainder of one character can't be split further, so it goes straight to the final push.
    while (lineEnd - from > 1) {
        int fit = 0;
        SIZE size{};
        GetTextExtentExPoint(dc, all.c_str() + from, lineEnd - from, width, &fit, nullptr, &size);
        if (fit >= lineEnd - from) break;
        // At least one character is taken even if none fits; otherwise from would not advance and
        // the loop would never end.
        int cut = from + std::max(fit, 1);
        // Looks backwards for a space so that it stays at the end of the upper line. With "hello
        // world" and fit 8 the search starts at 8 and finds the space at index 5, so cut becomes
        // 6: the lines are {0, 6} and {6, 11}. A word with no space before the limit is cut at the
        // limit.
        for (int i = cut; i > from + 1; --i) {
            if (all[static_cast<std::size_t>(i - 1)] == ' ') {
                cut = i;
                break;
            }
        }
        m_lines.push_back(Line{from, cut});
        from = cut;
    }
    m_lines.push_back(Line{from, lineEnd});
}

int Edit::LineOf(int index) const {
    for (std::size_t i = 0; i + 1 < m_lines.size(); ++i) {
        if (index < m_lines[i + 1].start) return static_cast<int>(i);
    }
    return static_cast<int>(m_lines.size()) - 1;
}

// Returns the client x of the line's first character. Painting, hit testing and vertical moves all
// start from it, which keeps clicks and drawn text aligned.
int Edit::LineLeft(HDC dc, const Line& line) const {
    const RECT text = TextRect();
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align == 0) return text.left - (Multi() ? 0 : m_scrollX);
    const int width = Measure(dc, line.start, line.end);
    const int room = text.right - text.left;
    if (align == ES_RIGHT) return text.left + room - width - (Multi() ? 0 : m_scrollX);
    // Also reached when both alignment bits are set. No scroll offset is needed, since
    // ScrollSideways holds it at 0 for these styles.
    return text.left + (room - width) / 2;
}

// Counts whole lines only, and at least 1, so that paging always moves and the scroll arithmetic
// works in a very low window.
int Edit::VisibleLines() const {
    const RECT text = TextRect();
    const int lines = (text.bottom - text.top) / LineHeight();
    return lines > 0 ? lines : 1;
}

// Maps a client point to a text index. Points outside the text are allowed, as happens while
// dragging, and go to the nearest existing line.
int Edit::IndexAt(int x, int y) {
    const RECT text = TextRect();
    int lineIndex = Multi() ? m_topLine + (y - text.top) / LineHeight() : 0;
    // Integer division rounds towards zero, so a point 5 pixels above the text would give -5 / 13
    // = 0 and stay on the top line. Choosing the line before it lets an upward drag scroll.
    if (y < text.top && Multi()) lineIndex = m_topLine - 1;
    lineIndex = ClampInt(lineIndex, 0, static_cast<int>(m_lines.size()) - 1);
    const Line& line = m_lines[static_cast<std::size_t>(lineIndex)];
    const WindowDC dc(m_window);
    if (!dc) return line.start;
    const ScopedSelect font(dc.Get(), Font());
    return NearestIndex(dc.Get(), line, x);
}

// Compares x with the left edge and with the right edge of each character, and takes the closest
// boundary. With left 2 and running widths 6 and 12, x = 9 is 7 from the start, 1 from the
// boundary at 8 and 5 from the one at 14, so the result is start + 1.
int Edit::NearestIndex(HDC dc, const Line& line, int x) const {
    const int left = LineLeft(dc, line);
    int best = line.start;
    int bestDistance = x > left ? x - left : left - x;
    const std::string shown = Shown(line.start, line.end);
    if (shown.empty()) return best;
    // One measurement gives the running width after every character.
    std::vector<int> widths(shown.size());
    SIZE size{};
    // With a null fit pointer the extent limit of 0 is ignored, and widths is filled for the whole
    // string.
    GetTextExtentExPoint(dc, shown.c_str(), static_cast<int>(shown.size()), 0, nullptr, widths.data(), &size);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int at = left + widths[i];
        const int distance = x > at ? x - at : at - x;
        // The strict comparison makes a tie go to the earlier index.
        if (distance < bestDistance) {
            best = line.start + static_cast<int>(i) + 1;
            bestDistance = distance;
        }
    }
    return best;
}

void Edit::ScrollToCaret() {
    if (Multi()) {
        const int line = LineOf(m_model.Caret());
        const int visible = VisibleLines();
        if (line < m_topLine) m_topLine = line;
        if (line >= m_topLine + visible) m_topLine = line - visible + 1;
        m_topLine = ClampInt(m_topLine, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
        UpdateScrollBar();
        return;
    }
    const WindowDC dc(m_window);
    if (!dc) return;
    const ScopedSelect font(dc.Get(), Font());
    ScrollSideways(dc.Get());
}

// Moves the view only when the caret has left it, and then by a third of the width extra, so the
// next few characters don't each cause a scroll. With width 90, offset 0 and the caret at 120 in
// text 200 wide, the offset becomes 120 - 90 + 30 = 60. A caret that then moves back to 50 gives
// 50 - 30 = 20.
void Edit::ScrollSideways(HDC dc) {
    if ((Style() & (ES_CENTER | ES_RIGHT)) != 0) {
        m_scrollX = 0;
        return;
    }
    const RECT text = TextRect();
    const int width = text.right - text.left;
    const int caretX = Measure(dc, 0, m_model.Caret());
    const int total = Measure(dc, 0, Length());
    if (caretX - m_scrollX > width) m_scrollX = caretX - width + width / 3;
    if (caretX < m_scrollX) m_scrollX = std::max(0, caretX - width / 3);
    // Leaves no gap on the right while text is hidden on the left. If the text in that example
    // were only 120 wide, the offset 60 would be pulled back to 30. It runs last because the steps
    // above can overshoot the end.
    if (total - m_scrollX < width) m_scrollX = std::max(0, total - width);
}

void Edit::UpdateScrollBar() {
    if ((Style() & WS_VSCROLL) == 0) return;
    // The highest useful top line: 20 lines with 6 visible give 14, and 0 when everything fits.
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    ui::SetScrollState(m_window, SB_VERT, last, m_topLine, true);
}

// The common end of a text change. Relayout must come first, because ScrollToCaret looks the caret
// up in m_lines. The parent is told last, so its handlers find the new text and layout in place.
void Edit::Changed() {
    Relayout();
    ScrollToCaret();
    // Hands the new text to the default handling of the window text. Sending WM_SETTEXT to the
    // window instead would come back through SetText and call this method again.
    DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text().c_str()));
    Invalidate();
    ui::NotifyParent(m_window, EN_UPDATE);
    ui::NotifyParent(m_window, EN_CHANGE);
}

// Without sideways scrolling the text must fit the field.
bool Edit::FitsSideways() {
    const WindowDC dc(m_window);
    // When nothing can be measured the text counts as fitting, so an edit isn't refused for want
    // of a device context.
    if (!dc) return true;
    const ScopedSelect font(dc.Get(), Font());
    const RECT text = TextRect();
    return Measure(dc.Get(), 0, Length()) <= text.right - text.left;
}

// The path for typing, pasting, deleting and EM_REPLACESEL; an empty insert deletes the selection.
// byUser separates the user's edits, which respect read-only mode and beep when refused, from the
// program's, which do neither.
void Edit::ReplaceSelection(std::string insert, bool byUser) {
    if (byUser && ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const bool single = !Multi();
    // Stays empty, meaning no width check, unless the field is single-line and can't scroll
    // sideways.
    std::function<bool()> fits;
    if (single && (Style() & ES_AUTOHSCROLL) == 0) fits = [this] { return FitsSideways(); };
    const ui::EditText::Outcome outcome =
        m_model.Replace(std::move(insert), Fold(), single ? LineBreaks::Cut : LineBreaks::Kept, fits);
    // Text cut short and text refused outright are both reported to the parent as EN_MAXTEXT, even
    // if nothing changed.
    if (outcome.truncated) ui::NotifyParent(m_window, EN_MAXTEXT);
    if (outcome.rejected) ui::NotifyParent(m_window, EN_MAXTEXT);
    // Without a change the layout stays valid, and neither EN_UPDATE nor EN_CHANGE is sent.
    if (!outcome.changed) {
        if (byUser && (outcome.truncated || outcome.rejected)) MessageBeep(0);
        return;
    }
    m_desiredX = -1;
    Changed();
}

// Replaces the whole text for WM_SETTEXT. Null counts as empty, read-only mode doesn't apply, and
// the scroll offsets start again from 0 because the old ones belong to the old text.
void Edit::SetText(const char* text) {
    m_model.Set(text != nullptr ? text : "", Fold());
    m_scrollX = 0;
    m_topLine = 0;
    Changed();
}

// Deletes the selection, or one character before (direction -1) or after.
void Edit::DeleteSelectionOr(int direction) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    // After this succeeds there is a selection to remove, so deleting is just replacing it with
    // nothing. It fails when there is nothing to delete, and then no beep or notification follows.
    if (!m_model.SelectNeighbour(direction)) return;
    ReplaceSelection(std::string(), true);
}

// Password fields never put their text on the clipboard through this method, whichever key or
// message asked for it.
void Edit::Copy() {
    if (!m_model.HasSelection() || (Style() & ES_PASSWORD) != 0) return;
    SetClipboardText(m_model.Selected().c_str());
}

void Edit::Paste() {
    const int length = GetClipboardTextLength();
    if (length <= 0) return;
    // One byte more than the text leaves room for the terminating zero; the resize below drops it,
    // and a negative count leaves an empty string.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int stored = GetClipboardText(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, stored)));
    ReplaceSelection(text, true);
}

void Edit::Cut() {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    Copy();
    // The check matters: without a selection DeleteSelectionOr would remove the character after
    // the caret. The copy has to come before it, while the text still exists.
    if (m_model.HasSelection()) DeleteSelectionOr(1);
}

void Edit::Undo() {
    if (m_model.Undo()) Changed();
}

void Edit::MoveCaret(int index, bool extend) {
    m_model.MoveCaret(index, extend);
    Reveal();
}

void Edit::Reveal() {
    ScrollToCaret();
    Invalidate();
}

// Does nothing when no drag is active, so both button release and focus loss may call it. The flag
// is cleared before the capture is released, so a message sent by the release finds the drag
// already over.
void Edit::EndTracking() {
    if (!m_tracking) return;
    m_tracking = false;
    ReleaseCapture();
}

// Returns true for keys it has handled; Handle passes the others on to DefWindowProc.
bool Edit::OnKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const Line& current = m_lines[static_cast<std::size_t>(LineOf(m_model.Caret()))];
    switch (static_cast<int>(key)) {
        case VK_LEFT: OnHorizontalKey(false, shift, control); return true;
        case VK_RIGHT: OnHorizontalKey(true, shift, control); return true;
        case VK_HOME: MoveCaret(control ? 0 : current.start, shift); return true;
        case VK_END: MoveCaret(control ? Length() : current.end, shift); return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            // A single-line field has no other line to go to, so these keys become horizontal
            // moves, with shift and control read again in the nested call.
            if (!Multi()) return OnKeyDown(key == static_cast<WPARAM>(VK_UP) ? VK_LEFT : VK_RIGHT);
            OnVerticalKey(key, shift);
            return true;
        case VK_DELETE: OnDeleteKey(shift); return true;
        case VK_INSERT:
            if (shift) Paste();
            else if (control) Copy();
            return true;
        default: return false;
    }
}

// An unshifted arrow on a selection only collapses it to the edge on that side: with 3 to 7
// selected, left goes to 3 and right to 7. Otherwise the caret steps from where it is, and shift
// extends the selection.
void Edit::OnHorizontalKey(bool right, bool shift, bool control) {
    if (!shift && m_model.HasSelection()) {
        MoveCaret(right ? m_model.SelectionEnd() : m_model.SelectionStart(), false);
        return;
    }
    MoveCaret(right ? m_model.StepRight(control) : m_model.StepLeft(control), shift);
    m_desiredX = -1;
}

// Up and down keep the column the caret first left from.
void Edit::OnVerticalKey(WPARAM key, bool shift) {
    const int line = LineOf(m_model.Caret());
    const Line& current = m_lines[static_cast<std::size_t>(line)];
    const int step = (key == static_cast<WPARAM>(VK_PRIOR) || key == static_cast<WPARAM>(VK_NEXT)) ? VisibleLines() : 1;
    const int target = ClampInt(line + ((key == static_cast<WPARAM>(VK_UP) || key == static_cast<WPARAM>(VK_PRIOR)) ? -step : step),
                                0, static_cast<int>(m_lines.size()) - 1);
    // Measured only at the first vertical move of a run. Later moves reuse it, so passing through
    // a short line doesn't pull the caret's column to the left for good.
    if (m_desiredX < 0) {
        const WindowDC dc(m_window);
        const ScopedSelect font(dc.Get(), Font());
        if (dc) m_desiredX = LineLeft(dc.Get(), current) + Measure(dc.Get(), current.start, m_model.Caret());
    }
    const RECT text = TextRect();
    const int desired = m_desiredX;
    MoveCaret(IndexAt(desired, text.top + (target - m_topLine) * LineHeight() + 1), shift);
    m_desiredX = desired;
}

void Edit::OnDeleteKey(bool shift) {
    if (!shift) {
        DeleteSelectionOr(1);
        return;
    }
    Copy();
    // Shift+Delete acts as a cut, so without a selection nothing may be deleted.
    if (m_model.HasSelection()) DeleteSelectionOr(1);
}

// WM_CHAR brings control keys as codes below 32, for example 3 for Ctrl+C and 0x16 for Ctrl+V.
// They are handled here, and not in OnKeyDown.
void Edit::OnChar(WPARAM character) {
    switch (character) {
        case 8: DeleteSelectionOr(-1); return;
        case 1:
            m_model.Select(0, Length());
            Reveal();
            return;
        case 3: Copy(); return;
        case 0x16: Paste(); return;
        case 0x18: Cut(); return;
        case 0x1A: Undo(); return;
        case 13:
            // Only a field that asks for line breaks takes Enter; a field
            // that is multi-line for its alignment alone keeps one line.
            if (Multi() && (Style() & ES_WANTRETURN) != 0) ReplaceSelection("\r\n", true);
            return;
        default: break;
    }
    // Drops the remaining control codes, such as tab, and anything that doesn't fit the single
    // byte stored per character.
    if (character < 32 || character == 127 || character > 255) return;
    ReplaceSelection(std::string(1, static_cast<char>(character)), true);
}

void Edit::OnButtonDown(LPARAM lParam, bool doubleClick) {
    if (GetFocus() != m_window) SetFocus(m_window);
    // The coordinates are signed 16-bit values: 0xFFFE must become -2 and not 65534.
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    const int index = IndexAt(x, y);
    if (doubleClick) {
        m_model.SelectWordAt(index);
        Reveal();
        // Returns before the capture is set, so moving the mouse after a double click leaves the
        // selected word alone.
        return;
    }
    MoveCaret(index, GetKeyState(VK_SHIFT) < 0);
    m_desiredX = -1;
    // With the capture, moves and the release still arrive when the pointer is outside the window,
    // so a drag can scroll the text and is ended properly.
    SetCapture(m_window);
    m_tracking = true;
}

void Edit::OnMouseMove(LPARAM lParam) {
    if (!m_tracking) return;
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    // Extends the selection from its fixed end. MoveCaret also scrolls, which lets a drag beyond
    // the edge reach hidden text.
    MoveCaret(IndexAt(x, y), true);
}

// A start of -1 only removes the selection and leaves the scroll position alone. A negative end
// means the end of the text, so 0 and -1 select everything.
LRESULT Edit::OnSetSelection(WPARAM wParam, LPARAM lParam) {
    const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
    int end = static_cast<int>(lParam);
    if (start == -1) {
        m_model.Collapse();
        Invalidate();
        return 0;
    }
    if (end < 0) end = Length();
    m_model.Select(start < 0 ? 0 : start, end);
    m_desiredX = -1;
    Reveal();
    return 0;
}

// Either pointer may be null. The packed result keeps just 16 bits per index, so a start of 70000
// comes back as 4464 there; callers with long text need the pointers.
LRESULT Edit::OnGetSelection(WPARAM wParam, LPARAM lParam) const {
    const DWORD start = static_cast<DWORD>(m_model.SelectionStart());
    const DWORD end = static_cast<DWORD>(m_model.SelectionEnd());
    if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

// Moves the view without moving the caret. The cases may leave the valid range, as the clamp to
// 0..last follows them all.
void Edit::OnVScroll(WORD code, int position) {
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    int top = m_topLine;
    switch (code) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= VisibleLines(); break;
        case SB_PAGEDOWN: top += VisibleLines(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = position; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = last; break;
        default: return;
    }
    m_topLine = ClampInt(top, 0, last);
    UpdateScrollBar();
    Invalidate();
}

// Draws the plain line first, then paints the selected part over it, then the caret. line must be
// a reference to an element of m_lines, not a copy, because its address gives the line number.
void Edit::PaintLine(HDC dc, const Line& line, int top, bool disabled) {
    const std::string shown = Shown(line.start, line.end);
    const int left = LineLeft(dc, line);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    if (!shown.empty()) TextOut(dc, left, top, shown.c_str(), static_cast<int>(shown.size()));
    const int from = std::max(m_model.SelectionStart(), line.start);
    const int to = std::min(m_model.SelectionEnd(), line.end);
    const bool showSelection = m_focused || (Style() & ES_NOHIDESEL) != 0;
    if (showSelection && from < to) {
        const int x1 = left + Measure(dc, line.start, from);
        const int x2 = left + Measure(dc, line.start, to);
        RECT highlight{x1, top, x2, top + LineHeight()};
        ui::FillSolid(dc, highlight, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const std::string part = Shown(from, to);
        TextOut(dc, x1, top, part.c_str(), static_cast<int>(part.size()));
    }
    const int caret = m_model.Caret();
    // At a wrap the caret index is both the end of one line and the start of the next; the LineOf
    // test makes only one of them draw it.
    const bool caretHere = caret >= line.start && caret <= line.end && LineOf(caret) == static_cast<int>(&line - m_lines.data());
    if (m_focused && caretHere) {
        const int x = left + Measure(dc, line.start, caret);
        ui::DrawVertical(dc, x, top, top + LineHeight(), GetSysColor(COLOR_WINDOWTEXT));
    }
}

void Edit::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        // The inner block ends before EndPaint, so the saved state is given up while the device
        // context is still valid.
        ScopedDCState state(dc);
        SelectObject(dc, Font());
        RECT client{};
        GetClientRect(m_window, &client);
        HBRUSH background = SendCtlColor(m_window, dc);
        if (background != nullptr) FillRect(dc, &client, background);
        else ui::FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
        const RECT text = TextRect();
        // The extra column on the right leaves room for the caret when it stands at the very edge
        // of the text.
        IntersectClipRect(dc, text.left, client.top, text.right + 1, client.bottom);
        SetBkMode(dc, TRANSPARENT);
        const bool disabled = !IsWindowEnabled(m_window);
        const int height = LineHeight();
        // One line more than fits, so that a partly visible bottom line is drawn too.
        const int visible = VisibleLines() + 1;
        for (int i = 0; i < visible; ++i) {
            const int index = (Multi() ? m_topLine : 0) + i;
            if (index >= static_cast<int>(m_lines.size())) break;
            PaintLine(dc, m_lines[static_cast<std::size_t>(index)], text.top + i * height, disabled);
        }
    }
    EndPaint(m_window, &paint);
}

// Takes the initial text without going through Changed, so the parent gets no EN_CHANGE while the
// window is being created.
void Edit::OnCreate(const CREATESTRUCT* create) {
    if (create != nullptr && create->lpszName != nullptr) m_model.Set(create->lpszName, CaseFold::None);
    Relayout();
    UpdateScrollBar();
}

void Edit::OnSetFocus() {
    m_focused = true;
    Invalidate();
    ui::NotifyParent(m_window, EN_SETFOCUS);
}

void Edit::OnKillFocus() {
    m_focused = false;
    EndTracking();
    Invalidate();
    ui::NotifyParent(m_window, EN_KILLFOCUS);
}

// size includes the terminating zero: a buffer of 4 for "hello" receives "hel" and the result is
// 3. A null or empty buffer is left untouched.
LRESULT Edit::OnGetText(WPARAM size, LPARAM buffer) const {
    if (size == 0 || buffer == 0) return 0;
    const int count = std::min(Length(), static_cast<int>(size) - 1);
    char* out = reinterpret_cast<char*>(buffer);
    Text().copy(out, static_cast<std::size_t>(count));
    out[count] = '\0';
    return count;
}

// Widths and line height depend on the font, so the wrapping is redone before scrolling. The font
// is only borrowed; this class never deletes it.
void Edit::OnSetFont(WPARAM font, LPARAM redraw) {
    m_font = reinterpret_cast<HFONT>(font);
    Relayout();
    ScrollToCaret();
    if (redraw != 0) Invalidate();
}

LRESULT Edit::OnUndo() {
    // Asked before undoing, because the undo itself may change the answer.
    const bool could = m_model.CanUndo();
    Undo();
    return could ? TRUE : FALSE;
}

// Passes byUser as false, so a program can insert into a read-only field. The undo state is
// dropped afterwards unless canUndo is set.
void Edit::OnReplaceSelection(WPARAM canUndo, LPARAM text) {
    const char* insert = reinterpret_cast<const char*>(text);
    ReplaceSelection(insert != nullptr ? insert : "", false);
    if (canUndo == 0) m_model.ForgetUndo();
}

// The window style is the only record of this mode, and ReadOnly() reads it at each check.
void Edit::OnSetReadOnly(WPARAM readOnly) {
    const LONG style = GetWindowLong(m_window, GWL_STYLE);
    SetWindowLong(m_window, GWL_STYLE, readOnly != 0 ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
    Invalidate();
}

// The EM_ messages and the clipboard ones.
LRESULT Edit::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CUT:
            // Unlike the keyboard's Cut, the message ends silently in a read-only field.
            if (ReadOnly()) return 0;
            Copy();
            if (m_model.HasSelection()) ReplaceSelection(std::string(), true);
            return 0;
        case WM_COPY: Copy(); return 0;
        case WM_PASTE: Paste(); return 0;
        case WM_CLEAR:
            if (!ReadOnly() && m_model.HasSelection()) ReplaceSelection(std::string(), true);
            return 0;
        case WM_UNDO:
        case EM_UNDO: return OnUndo();
        case EM_CANUNDO: return m_model.CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER: m_model.ForgetUndo(); return 0;
        case EM_SETSEL: return OnSetSelection(wParam, lParam);
        case EM_GETSEL: return OnGetSelection(wParam, lParam);
        case EM_REPLACESEL: OnReplaceSelection(wParam, lParam); return 0;
        case EM_LIMITTEXT: m_model.SetLimit(static_cast<int>(wParam)); return 0;
        case EM_GETLIMITTEXT: return m_model.Limit();
        case EM_SETREADONLY: OnSetReadOnly(wParam); return TRUE;
        case EM_GETMODIFY: return m_model.Modified() ? TRUE : FALSE;
        case EM_SETMODIFY: m_model.SetModified(wParam != 0); return 0;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(m_lines.size());
        default: return DefWindowProc(m_window, message, wParam, lParam);
    }
}

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        case WM_PAINT: OnPaint(); return 0;
        // Claims the background as erased, since OnPaint fills the whole client area itself;
        // erasing first would only cause flicker.
        case WM_ERASEBKGND: return 1;
        // A new width can move the wrap points, so the lines are rebuilt before the caret is
        // looked up.
        case WM_SIZE: Relayout(); ScrollToCaret(); Invalidate(); return 0;
        case WM_SETFOCUS: OnSetFocus(); return 0;
        case WM_KILLFOCUS: OnKillFocus(); return 0;
        case WM_ENABLE: Invalidate(); return 0;
        case WM_LBUTTONDOWN: OnButtonDown(lParam, false); return 0;
        case WM_LBUTTONDBLCLK: OnButtonDown(lParam, true); return 0;
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_LBUTTONUP: EndTracking(); return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam)) return 0;
            break;
        case WM_CHAR: OnChar(wParam); return 0;
        case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
        case WM_MOUSEWHEEL:
            if (!Multi()) break;
            // Reuses the thumb case to set an absolute top line; OnVScroll clamps a result outside
            // the range.
            OnVScroll(SB_THUMBPOSITION, m_topLine - ui::WheelLines(wParam));
            return 0;
        case WM_SETTEXT: SetText(reinterpret_cast<const char*>(lParam)); return TRUE;
        case WM_GETTEXT: return OnGetText(wParam, lParam);
        case WM_GETTEXTLENGTH: return Length();
        case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
        // Gives null while the default font is in use, not the handle of that font.
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        default: return OnEditMessage(message, wParam, lParam);
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<Edit>(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it a double click would not select
// a word.
BOOL RegisterEditClass() { return RegisterControlClass("EDIT", EditProcedure, CS_DBLCLKS, IDC_IBEAM); }
}  // namespace ui
