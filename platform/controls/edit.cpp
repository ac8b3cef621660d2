// "EDIT": single-line (scrolling sideways with ES_AUTOHSCROLL) and
// multi-line text fields with caret, mouse and keyboard selection, one
// level of undo, the clipboard, a length limit, case conversion and
// read-only mode. Every change of the text sends EN_CHANGE.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/look.h"

namespace {

constexpr int Margin = 2;
constexpr int MaximumLimit = 0x7FFE;

struct Line {
    int start;
    int end;  // without the line break
};

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

bool IsWordCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u > ' ' && c != ',' && c != ';' && c != '.';
}

class Edit {
public:
    explicit Edit(HWND window);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(m_window, GWL_STYLE)); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    HFONT Font() const { return m_font != nullptr ? m_font : ui::DefaultControlFont(); }
    int Length() const { return static_cast<int>(m_text.size()); }
    int SelectionStart() const { return std::min(m_anchor, m_caret); }
    int SelectionEnd() const { return std::max(m_anchor, m_caret); }

    // Layout.
    RECT TextRect() const;
    int LineHeight() const;
    void Relayout();
    std::string Shown(int start, int end) const;
    int Measure(HDC dc, int start, int end) const;
    int LineOf(int index) const;
    int LineLeft(HDC dc, const Line& line) const;
    int IndexAt(int x, int y);
    int VisibleLines() const;
    void ScrollToCaret();
    void UpdateScrollBar();

    // Changes.
    void ReplaceSelection(std::string insert, bool byUser);
    void Changed();
    void SetText(const char* text);
    void DeleteSelectionOr(int direction);
    void Copy();
    void Paste();
    void Undo();
    void MoveCaret(int index, bool extend);
    void Invalidate() { InvalidateRect(m_window, nullptr, FALSE); }

    // Messages.
    void OnPaint();
    void PaintLine(HDC dc, const Line& line, int top, bool disabled);
    bool OnKeyDown(WPARAM key);
    void OnChar(WPARAM character);
    void OnButtonDown(LPARAM lParam, bool doubleClick);
    void OnMouseMove(LPARAM lParam);
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetSelection(WPARAM wParam, LPARAM lParam) const;
    void OnVScroll(WORD code, int position);

    HWND m_window;
    HFONT m_font = nullptr;
    std::string m_text;
    std::vector<Line> m_lines;
    int m_anchor = 0;
    int m_caret = 0;
    int m_limit = EditDefaultLimit;
    int m_scrollX = 0;
    int m_topLine = 0;
    int m_desiredX = -1;
    bool m_focused = false;
    bool m_tracking = false;
    bool m_modified = false;
    bool m_canUndo = false;
    std::string m_undoText;
    int m_undoAnchor = 0;
    int m_undoCaret = 0;
};

Edit::Edit(HWND window) : m_window(window) { m_lines.push_back(Line{0, 0}); }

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
    if (text.right < text.left) text.right = text.left;
    return text;
}

int Edit::LineHeight() const { return ui::FontCellHeight(Font()); }

std::string Edit::Shown(int start, int end) const {
    if ((Style() & ES_PASSWORD) != 0 && !Multi()) return std::string(static_cast<std::size_t>(end - start), '*');
    return m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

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
    HDC dc = GetDC(m_window);
    HGDIOBJ previous = dc != nullptr ? SelectObject(dc, Font()) : nullptr;
    int start = 0;
    while (true) {
        std::size_t found = m_text.find('\n', static_cast<std::size_t>(start));
        const int hardEnd = found == std::string::npos ? Length() : static_cast<int>(found);
        int lineEnd = hardEnd > start && m_text[static_cast<std::size_t>(hardEnd - 1)] == '\r' && found != std::string::npos ? hardEnd - 1 : hardEnd;
        int from = start;
        while (wrap && dc != nullptr && width > 0 && lineEnd - from > 1) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPoint(dc, m_text.c_str() + from, lineEnd - from, width, &fit, nullptr, &size);
            if (fit >= lineEnd - from) break;
            int cut = from + std::max(fit, 1);
            for (int i = cut; i > from + 1; --i) {
                if (m_text[static_cast<std::size_t>(i - 1)] == ' ') {
                    cut = i;
                    break;
                }
            }
            m_lines.push_back(Line{from, cut});
            from = cut;
        }
        m_lines.push_back(Line{from, lineEnd});
        if (found == std::string::npos) break;
        start = static_cast<int>(found) + 1;
    }
    if (previous != nullptr) SelectObject(dc, previous);
    if (dc != nullptr) ReleaseDC(m_window, dc);
}

int Edit::LineOf(int index) const {
    for (std::size_t i = 0; i + 1 < m_lines.size(); ++i) {
        if (index < m_lines[i + 1].start) return static_cast<int>(i);
    }
    return static_cast<int>(m_lines.size()) - 1;
}

int Edit::LineLeft(HDC dc, const Line& line) const {
    const RECT text = TextRect();
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align == 0) return text.left - (Multi() ? 0 : m_scrollX);
    const int width = Measure(dc, line.start, line.end);
    const int room = text.right - text.left;
    if (align == ES_RIGHT) return text.left + room - width - (Multi() ? 0 : m_scrollX);
    return text.left + (room - width) / 2;
}

int Edit::VisibleLines() const {
    const RECT text = TextRect();
    const int lines = (text.bottom - text.top) / LineHeight();
    return lines > 0 ? lines : 1;
}

int Edit::IndexAt(int x, int y) {
    const RECT text = TextRect();
    int lineIndex = Multi() ? m_topLine + (y - text.top) / LineHeight() : 0;
    if (y < text.top && Multi()) lineIndex = m_topLine - 1;
    lineIndex = ClampInt(lineIndex, 0, static_cast<int>(m_lines.size()) - 1);
    const Line& line = m_lines[static_cast<std::size_t>(lineIndex)];
    HDC dc = GetDC(m_window);
    if (dc == nullptr) return line.start;
    HGDIOBJ previous = SelectObject(dc, Font());
    const int left = LineLeft(dc, line);
    int best = line.start;
    int bestDistance = x > left ? x - left : left - x;
    const std::string shown = Shown(line.start, line.end);
    if (!shown.empty()) {
        // One measurement gives the running width after every character.
        std::vector<int> widths(shown.size());
        SIZE size{};
        GetTextExtentExPoint(dc, shown.c_str(), static_cast<int>(shown.size()), 0, nullptr, widths.data(), &size);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const int at = left + widths[i];
            const int distance = x > at ? x - at : at - x;
            if (distance < bestDistance) {
                best = line.start + static_cast<int>(i) + 1;
                bestDistance = distance;
            }
        }
    }
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
    return best;
}

void Edit::ScrollToCaret() {
    if (Multi()) {
        const int line = LineOf(m_caret);
        const int visible = VisibleLines();
        if (line < m_topLine) m_topLine = line;
        if (line >= m_topLine + visible) m_topLine = line - visible + 1;
        m_topLine = ClampInt(m_topLine, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
        UpdateScrollBar();
        return;
    }
    HDC dc = GetDC(m_window);
    if (dc == nullptr) return;
    HGDIOBJ previous = SelectObject(dc, Font());
    const RECT text = TextRect();
    const int width = text.right - text.left;
    const int caretX = Measure(dc, 0, m_caret);
    const int total = Measure(dc, 0, Length());
    if ((Style() & (ES_CENTER | ES_RIGHT)) == 0) {
        if (caretX - m_scrollX > width) m_scrollX = caretX - width + width / 3;
        if (caretX < m_scrollX) m_scrollX = std::max(0, caretX - width / 3);
        if (total - m_scrollX < width) m_scrollX = std::max(0, total - width);
    } else {
        m_scrollX = 0;
    }
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
}

void Edit::UpdateScrollBar() {
    if ((Style() & WS_VSCROLL) == 0) return;
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    ui::SetScrollState(m_window, SB_VERT, last, m_topLine, true);
}

void Edit::Changed() {
    Relayout();
    ScrollToCaret();
    DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
    Invalidate();
    ui::NotifyParent(m_window, EN_UPDATE);
    ui::NotifyParent(m_window, EN_CHANGE);
}

void Edit::ReplaceSelection(std::string insert, bool byUser) {
    if (byUser && ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (!Multi()) {
        const std::size_t lineBreak = insert.find_first_of("\r\n");
        if (lineBreak != std::string::npos) insert.resize(lineBreak);
    }
    const DWORD style = Style();
    for (char& c : insert) {
        if ((style & ES_UPPERCASE) != 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if ((style & ES_LOWERCASE) != 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const int start = SelectionStart();
    const int end = SelectionEnd();
    const int room = m_limit - (Length() - (end - start));
    if (static_cast<int>(insert.size()) > room) {
        insert.resize(static_cast<std::size_t>(std::max(0, room)));
        ui::NotifyParent(m_window, EN_MAXTEXT);
        if (insert.empty()) {
            if (byUser) MessageBeep(0);
            return;
        }
    }
    if (insert.empty() && start == end) return;
    const std::string before = m_text;
    const int anchor = m_anchor;
    const int caret = m_caret;
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    m_caret = m_anchor = start + static_cast<int>(insert.size());
    if (!Multi() && (style & ES_AUTOHSCROLL) == 0) {
        // Without sideways scrolling the text must fit the field.
        HDC dc = GetDC(m_window);
        if (dc != nullptr) {
            HGDIOBJ previous = SelectObject(dc, Font());
            const RECT text = TextRect();
            const bool fits = Measure(dc, 0, Length()) <= text.right - text.left;
            if (previous != nullptr) SelectObject(dc, previous);
            ReleaseDC(m_window, dc);
            if (!fits) {
                m_text = before;
                m_anchor = anchor;
                m_caret = caret;
                ui::NotifyParent(m_window, EN_MAXTEXT);
                if (byUser) MessageBeep(0);
                return;
            }
        }
    }
    m_undoText = before;
    m_undoAnchor = anchor;
    m_undoCaret = caret;
    m_canUndo = true;
    m_modified = true;
    m_desiredX = -1;
    Changed();
}

void Edit::SetText(const char* text) {
    std::string value = text != nullptr ? text : "";
    const DWORD style = Style();
    for (char& c : value) {
        if ((style & ES_UPPERCASE) != 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if ((style & ES_LOWERCASE) != 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    m_text = value;
    m_anchor = m_caret = 0;
    m_scrollX = 0;
    m_topLine = 0;
    m_canUndo = false;
    m_modified = false;
    Changed();
}

// Deletes the selection, or one character before (direction -1) or after.
void Edit::DeleteSelectionOr(int direction) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (m_anchor == m_caret) {
        int other = m_caret + direction;
        // A line break CR LF goes as one.
        if (direction < 0 && other > 0 && m_text.compare(static_cast<std::size_t>(other - 1), 2, "\r\n") == 0) --other;
        if (direction > 0 && m_text.compare(static_cast<std::size_t>(m_caret), 2, "\r\n") == 0) ++other;
        if (other < 0 || other > Length()) return;
        m_anchor = other;
    }
    ReplaceSelection(std::string(), true);
}

void Edit::Copy() {
    if (m_anchor == m_caret || (Style() & ES_PASSWORD) != 0) return;
    const std::string selected = m_text.substr(static_cast<std::size_t>(SelectionStart()),
                                               static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
    SetClipboardText(selected.c_str());
}

void Edit::Paste() {
    const int length = GetClipboardTextLength();
    if (length <= 0) return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int stored = GetClipboardText(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, stored)));
    ReplaceSelection(text, true);
}

// One level: undoing twice gives the change back.
void Edit::Undo() {
    if (!m_canUndo) return;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_anchor = ClampInt(m_anchor, 0, Length());
    m_caret = ClampInt(m_caret, 0, Length());
    m_modified = true;
    Changed();
}

void Edit::MoveCaret(int index, bool extend) {
    m_caret = ClampInt(index, 0, Length());
    if (!extend) m_anchor = m_caret;
    ScrollToCaret();
    Invalidate();
}

bool Edit::OnKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int line = LineOf(m_caret);
    const Line& current = m_lines[static_cast<std::size_t>(line)];
    switch (static_cast<int>(key)) {
        case VK_LEFT: {
            if (!shift && m_anchor != m_caret) { MoveCaret(SelectionStart(), false); return true; }
            int index = m_caret - 1;
            if (index > 0 && m_text.compare(static_cast<std::size_t>(index - 1), 2, "\r\n") == 0) --index;
            if (control) {
                index = m_caret;
                while (index > 0 && !IsWordCharacter(m_text[static_cast<std::size_t>(index - 1)])) --index;
                while (index > 0 && IsWordCharacter(m_text[static_cast<std::size_t>(index - 1)])) --index;
            }
            MoveCaret(index, shift);
            m_desiredX = -1;
            return true;
        }
        case VK_RIGHT: {
            if (!shift && m_anchor != m_caret) { MoveCaret(SelectionEnd(), false); return true; }
            int index = m_caret + 1;
            if (m_text.compare(static_cast<std::size_t>(m_caret), 2, "\r\n") == 0) ++index;
            if (control) {
                index = m_caret;
                while (index < Length() && IsWordCharacter(m_text[static_cast<std::size_t>(index)])) ++index;
                while (index < Length() && !IsWordCharacter(m_text[static_cast<std::size_t>(index)])) ++index;
            }
            MoveCaret(index, shift);
            m_desiredX = -1;
            return true;
        }
        case VK_HOME: MoveCaret(control ? 0 : current.start, shift); return true;
        case VK_END: MoveCaret(control ? Length() : current.end, shift); return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (!Multi()) return OnKeyDown(key == static_cast<WPARAM>(VK_UP) ? VK_LEFT : VK_RIGHT);
            const int step = (key == static_cast<WPARAM>(VK_PRIOR) || key == static_cast<WPARAM>(VK_NEXT)) ? VisibleLines() : 1;
            const int target = ClampInt(line + ((key == static_cast<WPARAM>(VK_UP) || key == static_cast<WPARAM>(VK_PRIOR)) ? -step : step),
                                        0, static_cast<int>(m_lines.size()) - 1);
            HDC dc = GetDC(m_window);
            HGDIOBJ previous = dc != nullptr ? SelectObject(dc, Font()) : nullptr;
            if (m_desiredX < 0 && dc != nullptr) m_desiredX = LineLeft(dc, current) + Measure(dc, current.start, m_caret);
            if (previous != nullptr) SelectObject(dc, previous);
            if (dc != nullptr) ReleaseDC(m_window, dc);
            const RECT text = TextRect();
            const int desired = m_desiredX;
            MoveCaret(IndexAt(desired, text.top + (target - m_topLine) * LineHeight() + 1), shift);
            m_desiredX = desired;
            return true;
        }
        case VK_DELETE:
            if (shift) {
                Copy();
                if (m_anchor != m_caret) DeleteSelectionOr(1);
            } else {
                DeleteSelectionOr(1);
            }
            return true;
        case VK_INSERT:
            if (shift) Paste();
            else if (control) Copy();
            return true;
        default: return false;
    }
}

void Edit::OnChar(WPARAM character) {
    switch (character) {
        case 8: DeleteSelectionOr(-1); return;
        case 1: m_anchor = 0; MoveCaret(Length(), true); return;
        case 3: Copy(); return;
        case 0x16: Paste(); return;
        case 0x18:
            if (ReadOnly()) { MessageBeep(0); return; }
            Copy();
            if (m_anchor != m_caret) DeleteSelectionOr(1);
            return;
        case 0x1A: Undo(); return;
        case 13:
            // Only a field that asks for line breaks takes Enter; a field
            // that is multi-line for its alignment alone keeps one line.
            if (Multi() && (Style() & ES_WANTRETURN) != 0) ReplaceSelection("\r\n", true);
            return;
        default: break;
    }
    if (character < 32 || character == 127 || character > 255) return;
    ReplaceSelection(std::string(1, static_cast<char>(character)), true);
}

void Edit::OnButtonDown(LPARAM lParam, bool doubleClick) {
    if (GetFocus() != m_window) SetFocus(m_window);
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    const int index = IndexAt(x, y);
    if (doubleClick) {
        int start = index;
        int end = index;
        while (start > 0 && IsWordCharacter(m_text[static_cast<std::size_t>(start - 1)])) --start;
        while (end < Length() && IsWordCharacter(m_text[static_cast<std::size_t>(end)])) ++end;
        m_anchor = start;
        MoveCaret(end, true);
        return;
    }
    MoveCaret(index, GetKeyState(VK_SHIFT) < 0);
    m_desiredX = -1;
    SetCapture(m_window);
    m_tracking = true;
}

void Edit::OnMouseMove(LPARAM lParam) {
    if (!m_tracking) return;
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    MoveCaret(IndexAt(x, y), true);
}

LRESULT Edit::OnSetSelection(WPARAM wParam, LPARAM lParam) {
    const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
    int end = static_cast<int>(lParam);
    if (start == -1) {
        m_anchor = m_caret;
        Invalidate();
        return 0;
    }
    if (end < 0) end = Length();
    m_anchor = ClampInt(start < 0 ? 0 : start, 0, Length());
    m_caret = ClampInt(end, 0, Length());
    m_desiredX = -1;
    ScrollToCaret();
    Invalidate();
    return 0;
}

LRESULT Edit::OnGetSelection(WPARAM wParam, LPARAM lParam) const {
    const DWORD start = static_cast<DWORD>(SelectionStart());
    const DWORD end = static_cast<DWORD>(SelectionEnd());
    if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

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

void Edit::PaintLine(HDC dc, const Line& line, int top, bool disabled) {
    const std::string shown = Shown(line.start, line.end);
    const int left = LineLeft(dc, line);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    if (!shown.empty()) TextOut(dc, left, top, shown.c_str(), static_cast<int>(shown.size()));
    const int from = std::max(SelectionStart(), line.start);
    const int to = std::min(SelectionEnd(), line.end);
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
    const bool caretHere = m_caret >= line.start && m_caret <= line.end && LineOf(m_caret) == static_cast<int>(&line - m_lines.data());
    if (m_focused && caretHere) {
        const int x = left + Measure(dc, line.start, m_caret);
        ui::DrawVertical(dc, x, top, top + LineHeight(), GetSysColor(COLOR_WINDOWTEXT));
    }
}

void Edit::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        ScopedDCState state(dc);
        SelectObject(dc, Font());
        RECT client{};
        GetClientRect(m_window, &client);
        HBRUSH background = SendCtlColor(m_window, dc);
        if (background != nullptr) FillRect(dc, &client, background);
        else ui::FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
        const RECT text = TextRect();
        IntersectClipRect(dc, text.left, client.top, text.right + 1, client.bottom);
        SetBkMode(dc, TRANSPARENT);
        const bool disabled = !IsWindowEnabled(m_window);
        const int height = LineHeight();
        const int visible = VisibleLines() + 1;
        for (int i = 0; i < visible; ++i) {
            const int index = (Multi() ? m_topLine : 0) + i;
            if (index >= static_cast<int>(m_lines.size())) break;
            PaintLine(dc, m_lines[static_cast<std::size_t>(index)], text.top + i * height, disabled);
        }
    }
    EndPaint(m_window, &paint);
}

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create != nullptr && create->lpszName != nullptr) m_text = create->lpszName;
            Relayout();
            UpdateScrollBar();
            return 0;
        }
        case WM_PAINT: OnPaint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: Relayout(); ScrollToCaret(); Invalidate(); return 0;
        case WM_SETFOCUS:
            m_focused = true;
            Invalidate();
            ui::NotifyParent(m_window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            m_focused = false;
            if (m_tracking) { m_tracking = false; ReleaseCapture(); }
            Invalidate();
            ui::NotifyParent(m_window, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE: Invalidate(); return 0;
        case WM_LBUTTONDOWN: OnButtonDown(lParam, false); return 0;
        case WM_LBUTTONDBLCLK: OnButtonDown(lParam, true); return 0;
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_LBUTTONUP:
            if (m_tracking) { m_tracking = false; ReleaseCapture(); }
            return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam)) return 0;
            break;
        case WM_CHAR: OnChar(wParam); return 0;
        case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
        case WM_MOUSEWHEEL:
            if (!Multi()) break;
            OnVScroll(SB_THUMBPOSITION, m_topLine - ui::WheelLines(wParam));
            return 0;
        case WM_SETTEXT: SetText(reinterpret_cast<const char*>(lParam)); return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || lParam == 0) return 0;
            const int count = std::min(Length(), static_cast<int>(wParam) - 1);
            char* out = reinterpret_cast<char*>(lParam);
            m_text.copy(out, static_cast<std::size_t>(count));
            out[count] = '\0';
            return count;
        }
        case WM_GETTEXTLENGTH: return Length();
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wParam);
            Relayout();
            ScrollToCaret();
            if (lParam != 0) Invalidate();
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        case WM_CUT:
            if (ReadOnly()) return 0;
            Copy();
            if (m_anchor != m_caret) ReplaceSelection(std::string(), true);
            return 0;
        case WM_COPY: Copy(); return 0;
        case WM_PASTE: Paste(); return 0;
        case WM_CLEAR:
            if (!ReadOnly() && m_anchor != m_caret) ReplaceSelection(std::string(), true);
            return 0;
        case WM_UNDO:
        case EM_UNDO: {
            const bool could = m_canUndo;
            Undo();
            return could ? TRUE : FALSE;
        }
        case EM_CANUNDO: return m_canUndo ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER: m_canUndo = false; return 0;
        case EM_SETSEL: return OnSetSelection(wParam, lParam);
        case EM_GETSEL: return OnGetSelection(wParam, lParam);
        case EM_REPLACESEL: {
            const char* text = reinterpret_cast<const char*>(lParam);
            ReplaceSelection(text != nullptr ? text : "", false);
            if (wParam == 0) m_canUndo = false;
            return 0;
        }
        case EM_LIMITTEXT: {
            const int limit = static_cast<int>(wParam);
            m_limit = limit <= 0 || limit > MaximumLimit ? MaximumLimit : limit;
            return 0;
        }
        case EM_GETLIMITTEXT: return m_limit;
        case EM_SETREADONLY: {
            const LONG style = GetWindowLong(m_window, GWL_STYLE);
            SetWindowLong(m_window, GWL_STYLE, wParam != 0 ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
            Invalidate();
            return TRUE;
        }
        case EM_GETMODIFY: return m_modified ? TRUE : FALSE;
        case EM_SETMODIFY: m_modified = wParam != 0; return 0;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(m_lines.size());
        default: break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<Edit>(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
BOOL RegisterEditClass() { return RegisterControlClass("EDIT", EditProcedure, CS_DBLCLKS, IDC_IBEAM); }
}  // namespace ui
