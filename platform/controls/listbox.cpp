// "LISTBOX": rows of text or owner-drawn fixed rows (WM_MEASUREITEM once,
// WM_DRAWITEM per visible row), single, multiple and extended selection,
// vertical scrolling, the keyboard and type-ahead through WM_CHARTOITEM.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/StringList.h"
#include "platform/controls/look.h"

namespace {

using Item = ui::StringList::Entry;
using ui::CompareNoCase;
using ui::StartsWithNoCase;

// Holds the whole state of one list box window, which receives its messages through Handle. Input
// handlers work out a row and end in MoveCaretByUser, which moves the caret, scrolls it into view,
// updates the selection and tells the parent; the LB_ handlers change the same state without a
// selection notification. Painting happens later, in OnPaint, from rows that Redraw and RedrawRow
// marked invalid. A single list keeps its selection in m_current, the other kinds in each entry's
// selected mark, so code that touches the selection has to ask Multiple() first.
class ListBox {
public:
    explicit ListBox(HWND window) : m_window(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLong(m_window, GWL_STYLE)); }
    bool OwnerDraw() const { return (Style() & LBS_OWNERDRAWFIXED) != 0; }
    // Rows have text unless the list is owner-drawn without LBS_HASSTRINGS. The answer decides how
    // lParam is read: as a pointer to text, or as plain item data that must not be dereferenced.
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS) != 0; }
    // True for extended lists too, so Extended() only tells the two multiple kinds apart after
    // this one said yes.
    bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    int Count() const { return m_items.Count(); }
    bool Valid(int index) const { return m_items.Valid(index); }
    HFONT Font() const { return m_font != nullptr ? m_font : ui::DefaultControlFont(); }
    int Visible() const;

    void OnCreate();
    void OnPaint();
    void PaintRow(HDC dc, int index, RECT row, bool focusOnly);
    RECT RowRect(int index) const;
    void Redraw();
    void RedrawRow(int index);
    void UpdateScrollBar(bool force = false);
    void EnsureVisible(int index);
    void SetTop(int top);

    int Insert(int index, LPARAM lParam);
    LRESULT Delete(int index);
    void Notify(WORD code);
    void SelectOnly(int index);
    void SelectRange(int from, int to);
    void MoveCaretByUser(int index, bool shift, bool control);
    void OnButtonDown(LPARAM lParam, WPARAM keys, bool doubleClick);
    void OnMouseMove(LPARAM lParam);
    void OnKeyDown(WPARAM key);
    void OnChar(WPARAM character);
    void OnVScroll(WORD code, int position);
    int RowAt(int y) const;
    LRESULT FindString(int after, LPARAM lParam, bool exact) const;
    void OnFocus(bool focused);
    void EndTracking(bool release);
    void OnSetFont(WPARAM font, LPARAM redraw);
    void FitWholeRows();
    void OnSetRedraw(bool redraw);
    // The LB_ messages.
    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnAddString(LPARAM lParam);
    void OnResetContent();
    LRESULT OnSetSel(bool selected, int row);
    LRESULT OnSetCurSel(int index);
    LRESULT OnGetSel(int index) const;
    LRESULT OnGetCurSel() const;
    LRESULT OnSetTopIndex(int index);
    LRESULT OnGetText(int index, LPARAM buffer) const;
    LRESULT OnGetTextLength(int index) const;
    LRESULT OnGetSelItems(int room, int* out) const;
    LRESULT OnSetItemHeight(LPARAM lParam);
    LRESULT OnSetCaretIndex(int index);

    HWND m_window;
    HFONT m_font = nullptr;
    ui::StringList m_items;
    int m_current = -1;  // the selection of a single-selection list
    int m_caret = 0;     // the row with the focus rectangle
    // The fixed end of a Shift or drag range. Plain moves and toggles set it, range moves leave it
    // where it is.
    int m_anchor = 0;
    // The first row in view. SetTop limits it to 0 up to Count() - Visible(), or to 0 when all
    // rows fit.
    int m_top = 0;
    int m_itemHeight = 16;
    bool m_focused = false;
    // True from a press that captured the mouse until the button goes up or the capture is lost;
    // mouse moves are ignored otherwise.
    bool m_tracking = false;
    // The WM_SETREDRAW switch. While it is false nothing is invalidated, but the state still
    // changes.
    bool m_redraw = true;
};

// Counts the rows that fit completely: a client 100 high with rows of 16 gives 6. The answer is at
// least 1, even for a window lower than one row; with 0, EnsureVisible would scroll one row past
// the row it wants to show.
int ListBox::Visible() const {
    RECT client{};
    GetClientRect(m_window, &client);
    const int rows = (client.bottom - client.top) / (m_itemHeight > 0 ? m_itemHeight : 1);
    return rows > 0 ? rows : 1;
}

void ListBox::OnCreate() {
    m_itemHeight = ui::FontCellHeight(Font());
    if (OwnerDraw()) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = static_cast<UINT>(GetDlgCtrlID(m_window));
        // The font's height goes out as the suggestion, so a parent that leaves the record alone
        // gets rows of that height.
        measure.itemHeight = static_cast<UINT>(m_itemHeight);
        HWND parent = GetParent(m_window);
        if (parent != nullptr) SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
        // An answer of 0 or above 255 is ignored and the font's height stays. A height of 0 would
        // make RowAt divide by zero.
        if (measure.itemHeight > 0 && measure.itemHeight < 256) m_itemHeight = static_cast<int>(measure.itemHeight);
    }
    FitWholeRows();
    UpdateScrollBar();
}

// A whole number of rows: the part of a row that would show goes, also
// when a font set later changes the rows' height.
void ListBox::FitWholeRows() {
    if ((Style() & LBS_NOINTEGRALHEIGHT) != 0 || m_itemHeight <= 0) return;
    RECT client{};
    GetClientRect(m_window, &client);
    const int extra = (client.bottom - client.top) % m_itemHeight;
    // A window no higher than one row is left alone, since cutting the remainder could shrink it
    // to nothing. Otherwise the remainder comes off the outer height: a client of 100 with rows of
    // 16 loses 4 and shows 6 rows.
    if (extra == 0 || client.bottom - client.top <= m_itemHeight) return;
    RECT frame{};
    GetWindowRect(m_window, &frame);
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ListBox::RowRect(int index) const {
    RECT client{};
    GetClientRect(m_window, &client);
    // Relative to the scroll position, so a row above the view gets a negative top. With m_top 4
    // and rows of 16, row 6 starts at 32 and row 3 at -16.
    const int top = (index - m_top) * m_itemHeight;
    return RECT{client.left, top, client.right, top + m_itemHeight};
}

void ListBox::Redraw() {
    if (m_redraw) InvalidateRect(m_window, nullptr, FALSE);
}

void ListBox::RedrawRow(int index) {
    if (!m_redraw || !Valid(index)) return;
    const RECT row = RowRect(index);
    InvalidateRect(m_window, &row, FALSE);
}

// The bar's largest position is the last useful top row, not the last row: 20 rows with 6 visible
// give 14. Without WS_VSCROLL there is no bar to update, though the list still scrolls.
void ListBox::UpdateScrollBar(bool force) {
    if ((Style() & WS_VSCROLL) == 0) return;
    ui::SetScrollState(m_window, SB_VERT, std::max(0, Count() - Visible()), m_top, m_redraw, force);
}

void ListBox::SetTop(int top) {
    // The outer max has to come last: with 3 rows and room for 6 the inner min gives -3, which
    // becomes 0. Callers can therefore pass any row number, as SB_BOTTOM does with Count().
    top = std::max(0, std::min(top, Count() - Visible()));
    if (top == m_top) return;
    // Set before UpdateScrollBar, which hands m_top to the bar.
    m_top = top;
    UpdateScrollBar();
    Redraw();
}

// Scrolls as little as needed: a row above the view becomes the first one, a row below it the
// last. With top 0 and 6 visible rows, row 9 sets the top to 4, which shows rows 4 to 9.
void ListBox::EnsureVisible(int index) {
    if (!Valid(index)) return;
    if (index < m_top) SetTop(index);
    else if (index >= m_top + Visible()) SetTop(index - Visible() + 1);
}

void ListBox::PaintRow(HDC dc, int index, RECT row, bool focusOnly) {
    const Item& item = m_items.At(index);
    // The selected marks mean nothing in a single list, where m_current decides.
    const bool selected = Multiple() ? item.selected : index == m_current;
    const bool focus = m_focused && index == m_caret;
    if (OwnerDraw()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(m_window));
        draw.itemID = static_cast<UINT>(index);
        draw.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (IsWindowEnabled(m_window) ? 0 : ODS_DISABLED);
        draw.hwndItem = m_window;
        draw.hDC = dc;
        draw.rcItem = row;
        draw.itemData = item.data;
        HWND parent = GetParent(m_window);
        // The owner can be asked twice for one row: first for the whole row, then, if it has the
        // focus, with ODA_FOCUS. The order matters because the focus frame goes on top of the
        // finished row.
        if (!focusOnly) {
            draw.itemAction = ODA_DRAWENTIRE;
            if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
        }
        if (focus) {
            draw.itemAction = ODA_FOCUS;
            // An owner that leaves the focus to us gets the dotted frame.
            const LRESULT handled = parent != nullptr ? SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw)) : 0;
            if (handled == 0) DrawFocusRect(dc, &row);
        }
        return;
    }
    ui::FillSolid(dc, row, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(m_window) ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)));
    RECT text{row.left + 2, row.top, row.right - 2, row.bottom};
    const UINT cut = (Style() & LBS_ENDELLIPSIS) != 0 ? DT_END_ELLIPSIS : 0;
    // DT_NOPREFIX keeps an ampersand in the text visible instead of turning it into an underline.
    DrawText(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | cut);
    if (focus) DrawFocusRect(dc, &row);
}

void ListBox::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        ScopedDCState state(dc);
        SelectObject(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        RECT client{};
        GetClientRect(m_window, &client);
        HBRUSH background = SendCtlColor(m_window, dc);
        // One row more than fits completely, so that a partly visible row at the bottom is painted
        // as well. In a client of 100 with rows of 16 that is a seventh row, from 96 to 112, cut
        // off by the window's edge.
        const int shown = std::min(Count() - m_top, Visible() + 1);
        const int used = std::max(0, shown) * m_itemHeight;
        // Only the area below the rows is filled here. Text rows fill their own background in
        // PaintRow, and owner-drawn rows leave it to the parent.
        RECT rest{client.left, client.top + used, client.right, client.bottom};
        if (background != nullptr) FillRect(dc, &rest, background);
        else ui::FillSolid(dc, rest, GetSysColor(COLOR_WINDOW));
        for (int i = 0; i < shown; ++i) PaintRow(dc, m_top + i, RowRect(m_top + i), false);
        // An empty list has no row to carry the focus, so the frame goes where the first row would
        // be.
        if (m_focused && Count() == 0) {
            RECT first{client.left, client.top, client.right, client.top + m_itemHeight};
            DrawFocusRect(dc, &first);
        }
    }
    EndPaint(m_window, &paint);
}

// Shared by LB_ADDSTRING and LB_INSERTSTRING; index -1 appends. A list with strings copies the
// text and starts with item data 0, one without keeps lParam itself as the data. Returns the row's
// index, or LB_ERR when the position lies past the end.
int ListBox::Insert(int index, LPARAM lParam) {
    Item item;
    if (HasStrings()) {
        const char* text = reinterpret_cast<const char*>(lParam);
        item.text = text != nullptr ? text : "";
    } else {
        item.data = static_cast<std::uintptr_t>(lParam);
    }
    index = m_items.Insert(index, item);
    if (index < 0) return static_cast<int>(LB_ERR);
    // The selection and the caret stay on their rows.
    if (m_current >= index) ++m_current;
    // With caret 2, an insert at row 1 moves the caret to 3. The first row of an empty list is the
    // exception: the caret already stands at 0 and has to stay there.
    if (m_caret >= index && Count() > 1) m_caret = std::min(m_caret + 1, Count() - 1);
    UpdateScrollBar();
    Redraw();
    return index;
}

// Returns the number of rows left. Deleting the selected row of a single list leaves nothing
// selected; the selection does not pass to a neighbour.
LRESULT ListBox::Delete(int index) {
    if (!Valid(index)) return LB_ERR;
    m_items.Erase(index);
    if (m_current == index) m_current = -1;
    else if (m_current > index) --m_current;
    if (m_caret > index) --m_caret;
    // After the last row went, the caret steps back to the new last row, or to 0 in an empty list.
    if (m_caret >= Count()) m_caret = std::max(0, Count() - 1);
    // Pulls the view back so that no gap opens at the bottom: with 10 rows, 6 visible and top 4, a
    // deletion leaves 9 rows and top 3. It sets m_top directly because the scroll bar and the
    // repaint follow in any case.
    if (m_top > 0 && m_top > Count() - Visible()) m_top = std::max(0, Count() - Visible());
    UpdateScrollBar();
    Redraw();
    return Count();
}

// Lists without LBS_NOTIFY tell their parent nothing, focus changes included.
void ListBox::Notify(WORD code) {
    if ((Style() & LBS_NOTIFY) != 0) ui::NotifyParent(m_window, code);
}

// Clears the marks of all other rows. Only rows whose mark changes are redrawn, which keeps a drag
// through a long list from repainting all of it.
void ListBox::SelectOnly(int index) {
    for (int i = 0; i < Count(); ++i) {
        const bool want = i == index;
        if (m_items.At(i).selected != want) {
            m_items.At(i).selected = want;
            RedrawRow(i);
        }
    }
}

// Takes the ends in either order, both included, and unmarks everything outside. With the anchor
// at 7 and a Shift click on 3, rows 3 to 7 end up selected.
void ListBox::SelectRange(int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = 0; i < Count(); ++i) {
        const bool want = i >= from && i <= to;
        if (m_items.At(i).selected != want) {
            m_items.At(i).selected = want;
            RedrawRow(i);
        }
    }
}

// A caret move by the user: single lists select the row, extended lists
// select it alone (or the range with Shift), multiple lists move the caret.
void ListBox::MoveCaretByUser(int index, bool shift, bool control) {
    if (Count() == 0) return;
    // Callers may pass a row outside the list, such as -1 for Up on the first row; it becomes the
    // nearest existing one.
    index = std::max(0, std::min(index, Count() - 1));
    // The old caret row has to be marked before m_caret changes, or its focus frame would stay on
    // the screen.
    RedrawRow(m_caret);
    m_caret = index;
    RedrawRow(m_caret);
    EnsureVisible(index);
    if (!Multiple()) {
        // Moving to the row already selected, such as a second click on it, sends no
        // LBN_SELCHANGE.
        if (m_current == index) return;
        RedrawRow(m_current);
        m_current = index;
        RedrawRow(index);
        Notify(LBN_SELCHANGE);
        return;
    }
    // In a multiple list, or with Control in an extended one, the caret moves alone and nothing is
    // reported. Space can then toggle the row it reached.
    if (!Extended() || control) return;
    // The anchor stays put while Shift is held, so successive moves grow or shrink one range from
    // the same row.
    if (shift) SelectRange(m_anchor, index);
    else {
        m_anchor = index;
        SelectOnly(index);
    }
    Notify(LBN_SELCHANGE);
}

int ListBox::RowAt(int y) const {
    // A y above the client gives the row before m_top. It needs its own case because integer
    // division rounds towards zero: -5 / 16 is 0 and would name the first visible row. The result
    // may lie outside the list, so callers check or clamp it.
    const int row = m_top + (y >= 0 ? y / m_itemHeight : -1);
    return row;
}

void ListBox::OnButtonDown(LPARAM lParam, WPARAM keys, bool doubleClick) {
    if (GetFocus() != m_window) SetFocus(m_window);
    // The short keeps the sign: while the mouse is captured, y can be negative above the window.
    // Without it such a y would look like a row far below.
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    const int row = RowAt(y);
    // A press below the last row gives the list the focus and changes nothing else.
    if (!Valid(row)) return;
    // The first press of the pair has already selected or toggled the row, so here the parent is
    // only told.
    if (doubleClick) {
        Notify(LBN_DBLCLK);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    // Each click toggles one row in a multiple list, and with Control in an extended one. The
    // other marks stay, and no capture is taken, so dragging on from here has no effect.
    if (Multiple() && (!Extended() || control)) {
        Item& item = m_items.At(row);
        item.selected = !item.selected;
        RedrawRow(m_caret);
        m_caret = m_anchor = row;
        RedrawRow(row);
        Notify(LBN_SELCHANGE);
        return;
    }
    MoveCaretByUser(row, shift, false);
    // With the capture, mouse moves keep arriving after the pointer leaves the window, which lets
    // a drag scroll the list.
    SetCapture(m_window);
    m_tracking = true;
}

void ListBox::OnMouseMove(LPARAM lParam) {
    if (!m_tracking) return;
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    int row = RowAt(y);
    // A pointer outside the view counts as one row beyond its edge, however far away it is, so
    // each mouse move scrolls by one row at most. With top 4 and 6 visible rows, a pointer far
    // below gives row 10, and showing it sets the top to 5.
    if (row < m_top) row = m_top - 1;
    if (row >= m_top + Visible()) row = m_top + Visible();
    row = std::max(0, std::min(row, Count() - 1));
    // Extended lists pass shift as true, so a drag selects from the anchor to the pointer. A
    // single list just moves its selection along. Moves within the same row do nothing.
    if (row != m_caret) MoveCaretByUser(row, Extended(), false);
}

void ListBox::OnKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    int target = m_caret;
    switch (static_cast<int>(key)) {
        case VK_UP: target = m_caret - 1; break;
        case VK_DOWN: target = m_caret + 1; break;
        // A page is one row less than the view, so one row of the old page stays in sight.
        case VK_PRIOR: target = m_caret - (Visible() - 1); break;
        case VK_NEXT: target = m_caret + (Visible() - 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = Count() - 1; break;
        case VK_SPACE:
            // Toggles the caret row and makes it the anchor for a later Shift move. A single list
            // ignores the key here, as its selection follows the caret.
            if (Multiple() && Valid(m_caret)) {
                Item& item = m_items.At(m_caret);
                item.selected = !item.selected;
                m_anchor = m_caret;
                RedrawRow(m_caret);
                Notify(LBN_SELCHANGE);
            }
            return;
        default: return;
    }
    // A single list with nothing selected starts at the first row.
    if (!Multiple() && m_current < 0 && (key == static_cast<WPARAM>(VK_DOWN) || key == static_cast<WPARAM>(VK_UP))) target = m_caret;
    MoveCaretByUser(target, shift, control);
}

void ListBox::OnChar(WPARAM character) {
    HWND parent = GetParent(m_window);
    // A list without strings has no text to search, so the parent is asked which row belongs to
    // the character. It gets the caret row in the high word; a negative answer leaves the caret
    // where it is.
    if ((Style() & LBS_WANTKEYBOARDINPUT) != 0 && !HasStrings() && parent != nullptr) {
        const LRESULT result = SendMessage(parent, WM_CHARTOITEM, MAKEWPARAM(static_cast<WORD>(character), static_cast<WORD>(m_caret)),
                                           reinterpret_cast<LPARAM>(m_window));
        if (result >= 0) MoveCaretByUser(static_cast<int>(result), false, false);
        return;
    }
    // Codes below 32 are control characters such as Enter, Tab and Escape, not text to look for.
    if (!HasStrings() || character < 32) return;
    const std::string prefix(1, static_cast<char>(character));
    // The search starts after the caret and goes round, so pressing the same letter again steps
    // through the matching rows. In a list of 5 with the caret at 3 the order is 4, 0, 1, 2, 3.
    const int index = m_items.NextMatch(m_caret, [&](const Item& item) { return StartsWithNoCase(item.text, prefix); });
    if (index >= 0) MoveCaretByUser(index, false, false);
}

void ListBox::OnVScroll(WORD code, int position) {
    switch (code) {
        case SB_LINEUP: SetTop(m_top - 1); break;
        case SB_LINEDOWN: SetTop(m_top + 1); break;
        case SB_PAGEUP: SetTop(m_top - Visible()); break;
        case SB_PAGEDOWN: SetTop(m_top + Visible()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(position); break;
        case SB_TOP: SetTop(0); break;
        case SB_BOTTOM: SetTop(Count()); break;
        default: break;
    }
}

LRESULT ListBox::FindString(int after, LPARAM lParam, bool exact) const {
    int found = -1;
    if (HasStrings()) {
        const char* text = reinterpret_cast<const char*>(lParam);
        found = m_items.Find(after, text != nullptr ? text : "", exact);
    } else {
        // Start -1 makes NextMatch begin at row 0. A valid start row is itself tried last, after
        // the search went round.
        const int start = after < 0 || after >= Count() ? -1 : after;
        // Without strings, lParam is compared with the item data as a whole, so exact makes no
        // difference.
        found = m_items.NextMatch(start, [&](const Item& item) { return item.data == static_cast<std::uintptr_t>(lParam); });
    }
    return found >= 0 ? found : LB_ERR;
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(); return 0;
        case WM_PAINT: OnPaint(); return 0;
        // Reports the background as erased, because OnPaint covers the client area itself; erasing
        // first would make it flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: UpdateScrollBar(); Redraw(); return 0;
        case WM_SETFOCUS: OnFocus(true); return 0;
        case WM_KILLFOCUS: OnFocus(false); return 0;
        case WM_ENABLE: Redraw(); return 0;
        case WM_LBUTTONDOWN: OnButtonDown(lParam, wParam, false); return 0;
        case WM_LBUTTONDBLCLK: OnButtonDown(lParam, wParam, true); return 0;
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_LBUTTONUP: EndTracking(true); return 0;
        case WM_CAPTURECHANGED: EndTracking(false); return 0;
        case WM_MOUSEWHEEL: SetTop(m_top - ui::WheelLines(wParam)); return 0;
        case WM_KEYDOWN: OnKeyDown(wParam); return 0;
        case WM_CHAR: OnChar(wParam); return 0;
        case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
        case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        case WM_SETREDRAW: OnSetRedraw(wParam != 0); return 0;
        default: break;
    }
    if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT) return OnListMessage(message, wParam, lParam);
    return DefWindowProc(m_window, message, wParam, lParam);
}

void ListBox::OnFocus(bool focused) {
    m_focused = focused;
    RedrawRow(m_caret);
    // RedrawRow ignores the caret of an empty list, so the focus frame OnPaint draws there needs a
    // full redraw.
    if (Count() == 0) Redraw();
    Notify(focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListBox::EndTracking(bool release) {
    if (!m_tracking) return;
    // Cleared before the release: a WM_CAPTURECHANGED caused by ReleaseCapture comes back to this
    // method and must find nothing left to do.
    m_tracking = false;
    if (release) ReleaseCapture();
}

void ListBox::OnSetFont(WPARAM font, LPARAM redraw) {
    m_font = reinterpret_cast<HFONT>(font);
    // Owner-drawn rows keep the height agreed in OnCreate or set with LB_SETITEMHEIGHT, whatever
    // the font.
    if (!OwnerDraw()) m_itemHeight = ui::FontCellHeight(Font());
    FitWholeRows();
    UpdateScrollBar();
    if (redraw != 0) Redraw();
}

void ListBox::OnSetRedraw(bool redraw) {
    m_redraw = redraw;
    if (!m_redraw) return;
    // Changes made meanwhile were not drawn, the bar's included.
    UpdateScrollBar(true);
    Redraw();
}

LRESULT ListBox::OnAddString(LPARAM lParam) {
    // LBS_SORT takes effect only here: LB_INSERTSTRING puts a row where the caller says, even in a
    // sorted list. Rows without strings have nothing to sort by and go to the end.
    if ((Style() & LBS_SORT) == 0 || !HasStrings()) return Insert(-1, lParam);
    const char* text = reinterpret_cast<const char*>(lParam);
    return Insert(m_items.SortedPosition(text != nullptr ? text : ""), lParam);
}

void ListBox::OnResetContent() {
    m_items.Clear();
    m_current = -1;
    m_caret = m_anchor = m_top = 0;
    UpdateScrollBar();
    Redraw();
}

LRESULT ListBox::OnSetSel(bool selected, int row) {
    if (!Multiple()) return LB_ERR;
    // Row -1 means all rows. Like the other changes made by message, this sends no LBN_SELCHANGE.
    if (row == -1) {
        for (int i = 0; i < Count(); ++i) m_items.At(i).selected = selected;
        Redraw();
        return 0;
    }
    if (!Valid(row)) return LB_ERR;
    m_items.At(row).selected = selected;
    RedrawRow(row);
    return 0;
}

LRESULT ListBox::OnSetCurSel(int index) {
    if (Multiple()) return LB_ERR;
    RedrawRow(m_current);
    RedrawRow(m_caret);
    // An invalid index, usually -1, clears the selection. The answer is then LB_ERR although the
    // clearing was done, and the caret stays where it was.
    m_current = Valid(index) ? index : -1;
    if (m_current < 0) return LB_ERR;
    m_caret = m_current;
    EnsureVisible(m_current);
    RedrawRow(m_current);
    return m_current;
}

LRESULT ListBox::OnGetSel(int index) const {
    if (!Valid(index)) return LB_ERR;
    return Multiple() ? (m_items.At(index).selected ? 1 : 0) : (index == m_current ? 1 : 0);
}

// A multiple-selection list answers with its caret.
LRESULT ListBox::OnGetCurSel() const {
    if (Multiple()) return Count() > 0 ? m_caret : LB_ERR;
    return m_current >= 0 ? m_current : LB_ERR;
}

LRESULT ListBox::OnSetTopIndex(int index) {
    // Row 0 is accepted for an empty list too, so a caller can reset the view without checking the
    // count.
    if (!Valid(index) && !(index == 0 && Count() == 0)) return LB_ERR;
    SetTop(index);
    return 0;
}

LRESULT ListBox::OnGetText(int index, LPARAM buffer) const {
    if (!Valid(index) || buffer == 0) return LB_ERR;
    if (HasStrings()) return m_items.CopyText(index, reinterpret_cast<char*>(buffer));
    const std::uintptr_t data = m_items.At(index).data;
    // Without strings the buffer receives the item data instead of text, and needs room for
    // sizeof(std::uintptr_t) bytes, the length OnGetTextLength reports. For text that length
    // leaves out the terminating zero, so the buffer needs one byte more.
    std::memcpy(reinterpret_cast<void*>(buffer), &data, sizeof(data));
    return static_cast<LRESULT>(sizeof(data));
}

LRESULT ListBox::OnGetTextLength(int index) const {
    if (!Valid(index)) return LB_ERR;
    return HasStrings() ? static_cast<LRESULT>(m_items.At(index).text.size()) : static_cast<LRESULT>(sizeof(std::uintptr_t));
}

LRESULT ListBox::OnGetSelItems(int room, int* out) const {
    if (!Multiple()) return LB_ERR;
    int stored = 0;
    // Stores the selected rows in ascending order and stops when the caller's array is full. The
    // result counts what was stored, which can be less than LB_GETSELCOUNT says.
    for (int i = 0; i < Count() && stored < room && out != nullptr; ++i)
        if (m_items.At(i).selected) out[stored++] = i;
    return stored;
}

LRESULT ListBox::OnSetItemHeight(LPARAM lParam) {
    const WORD height = LOWORD(static_cast<std::uintptr_t>(lParam));
    // The same limits as for the parent's answer in OnCreate, 1 to 255.
    if (height == 0 || height > 255) return LB_ERR;
    m_itemHeight = height;
    UpdateScrollBar();
    Redraw();
    return 0;
}

// Moves the caret and scrolls to it but leaves selection and anchor alone.
LRESULT ListBox::OnSetCaretIndex(int index) {
    if (!Valid(index)) return LB_ERR;
    RedrawRow(m_caret);
    m_caret = index;
    EnsureVisible(index);
    RedrawRow(index);
    return 0;
}

LRESULT ListBox::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Read as a signed number, so that -1 sent as a WPARAM arrives as -1 again: append for
    // LB_INSERTSTRING, clear for LB_SETCURSEL, search from the first row for LB_FINDSTRING.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case LB_ADDSTRING: return OnAddString(lParam);
        case LB_INSERTSTRING: return Insert(index, lParam);
        case LB_DELETESTRING: return Delete(index);
        case LB_RESETCONTENT: OnResetContent(); return 0;
        // The parameters are the other way round here: the flag is in wParam and the row in
        // lParam.
        case LB_SETSEL: return OnSetSel(wParam != 0, static_cast<int>(lParam));
        case LB_SETCURSEL: return OnSetCurSel(index);
        case LB_GETSEL: return OnGetSel(index);
        case LB_GETCURSEL: return OnGetCurSel();
        case LB_GETTEXT: return OnGetText(index, lParam);
        case LB_GETTEXTLEN: return OnGetTextLength(index);
        case LB_GETCOUNT: return Count();
        case LB_GETTOPINDEX: return m_top;
        case LB_SETTOPINDEX: return OnSetTopIndex(index);
        case LB_FINDSTRING: return FindString(index, lParam, false);
        case LB_FINDSTRINGEXACT: return FindString(index, lParam, true);
        case LB_GETSELCOUNT:
            if (!Multiple()) return LB_ERR;
            return std::count_if(m_items.Entries().begin(), m_items.Entries().end(), [](const Item& item) { return item.selected; });
        case LB_GETSELITEMS: return OnGetSelItems(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
        case LB_GETITEMDATA: return Valid(index) ? static_cast<LRESULT>(m_items.At(index).data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!Valid(index)) return LB_ERR;
            m_items.At(index).data = static_cast<std::uintptr_t>(lParam);
            return 0;
        case LB_GETITEMRECT:
            if (!Valid(index) || lParam == 0) return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = RowRect(index);
            return 1;
        case LB_SETITEMHEIGHT: return OnSetItemHeight(lParam);
        case LB_GETITEMHEIGHT: return m_itemHeight;
        case LB_GETCARETINDEX: return m_caret;
        case LB_SETCARETINDEX: return OnSetCaretIndex(index);
        default: return DefWindowProc(m_window, message, wParam, lParam);
    }
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<ListBox>(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
// CS_DBLCLKS makes the second press of a pair arrive as WM_LBUTTONDBLCLK, which LBN_DBLCLK depends
// on.
BOOL RegisterListBoxClass() { return RegisterControlClass("LISTBOX", ListBoxProcedure, CS_DBLCLKS, IDC_ARROW); }
}  // namespace ui
