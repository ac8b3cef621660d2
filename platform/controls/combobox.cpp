// "COMBOBOX" in the drop-down-list form (CBS_DROPDOWNLIST; CBS_DROPDOWN is
// shown the same way): a sunken field with a button that drops a list over
// other windows. The height given at creation is the dropped height; the
// window itself keeps the height of the closed field.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls/StringList.h"
#include "platform/controls/look.h"
#include "platform/detail/nonclient.h"

namespace {

// The class of the dropped list, a window apart from the combo; RegisterComboBoxClass registers
// both.
constexpr const char* DropClassName = "#ComboDrop";
constexpr int DefaultDropRows = 8;
// An entry too wide for the field or the list ends in "...".
constexpr UINT EntryFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int DefaultSizeRequest = 0x8000;

LRESULT DropProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One combo box with its list. m_current is the chosen row; while the list is open, keys and mouse
// move m_hot instead, and CloseUp(true) turns m_hot into the choice. The dropped window holds no
// rows: DropProcedure passes painting and scrolling back here. The combo keeps focus and mouse
// capture while the list is open, so keys and clicks meant for the list arrive in Handle, in the
// combo's own coordinates.
class Combo {
public:
    explicit Combo(HWND window) : m_window(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintDrop(HDC dc);
    void OnDropScroll(WORD code, int position);

private:
    int Count() const { return m_entries.Count(); }
    bool Valid(int index) const { return m_entries.Valid(index); }
    HFONT Font() const { return m_font != nullptr ? m_font : ui::DefaultControlFont(); }
    int ItemHeight() const { return ui::FontCellHeight(Font()) + 2; }
    int DropRows() const;
    RECT ButtonRect() const;

    void OnCreate(const CREATESTRUCT* create);
    void OnPaint();
    void Drop();
    void CloseUp(bool accept);
    void ChooseByUser(int index);
    void SetHot(int index);
    void ScrollDropTo(int top);
    void RefitDrop();
    bool PointInDrop(LPARAM lParam, POINT* dropPoint) const;
    void OnButtonDown(LPARAM lParam);
    void OnButtonUp(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    bool OnKeyDown(WPARAM key, bool alt);
    LRESULT OnWheel(WPARAM wParam, LPARAM lParam);
    void OnChar(WPARAM character);
    int Insert(int index, const char* text);
    LRESULT Find(int after, const char* text, bool exact) const;
    void OnFocus(bool focused);
    void OnCaptureChanged(HWND taker);
    void OnSetFont(WPARAM font, LPARAM redraw);
    LRESULT OnGetText(WPARAM size, LPARAM buffer) const;
    // The CB_ messages.
    LRESULT OnComboMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnAddString(const char* text);
    LRESULT OnDeleteString(int index);
    void OnResetContent();

    HWND m_window;
    HFONT m_font = nullptr;
    ui::StringList m_entries;
    // The chosen row, or -1 for none; Insert and OnDeleteString shift it so that it stays on the
    // same entry.
    int m_current = -1;
    // The room for rows in pixels, settled once in OnCreate. DropRows divides it by the current
    // row height, so a larger font gives fewer rows.
    int m_dropHeight = 0;
    bool m_focused = false;
    // Non-null exactly while the list counts as open; CloseUp clears it before the window is
    // destroyed.
    HWND m_drop = nullptr;
    // The highlighted row of the open list, or -1. Drop sets it anew from m_current.
    int m_hot = -1;
    // The row shown at the top of the list. ScrollDropTo keeps it between 0 and Count() -
    // DropRows().
    int m_dropTop = 0;
    bool m_pressedOnField = false;
    bool m_scrolling = false;  // the list's scroll bar has the mouse
};

// The rows that fit, but no more than there are and at least one. With m_dropHeight 100 and rows
// of 18 pixels, 5 fit; with 3 entries the answer is 3, and with none it is 1.
int Combo::DropRows() const {
    const int rows = m_dropHeight / ItemHeight();
    return std::max(1, std::min(rows, std::max(1, Count())));
}

// The button sits inside the 2-pixel edge. In a client area of 120 by 24 with a scroll bar 16 wide
// it spans 102 to 118 across and 2 to 22 down.
RECT Combo::ButtonRect() const {
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{client.right - 2 - width, client.top + 2, client.right - 2, client.bottom - 2};
}

// Splits the requested height between field and list. With a font cell of 16 the field is 24 and a
// row 18 high, so a request of 120 leaves 96 for the list, which is 5 whole rows.
void Combo::OnCreate(const CREATESTRUCT* create) {
    const int fieldHeight = ui::FontCellHeight(Font()) + 8;
    int requested = create != nullptr ? create->cy : 0;
    // The platform's default-size request, or nothing useful: a list of
    // eight rows.
    if (requested == DefaultSizeRequest || requested == CW_USEDEFAULT || requested <= fieldHeight) {
        m_dropHeight = DefaultDropRows * ItemHeight();
    } else {
        m_dropHeight = requested - fieldHeight;
    }
    const int width = create != nullptr ? create->cx : 0;
    // WS_VSCROLL belongs to the dropped list, not to the closed field.
    const LONG style = GetWindowLong(m_window, GWL_STYLE);
    // The bar has to leave the style before SetWindowPos, whose SWP_FRAMECHANGED makes the window
    // work out its frame again without it.
    SetWindowLong(m_window, GWL_STYLE, style & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    SetWindowPos(m_window, nullptr, 0, 0, width, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Combo::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        ScopedDCState state(dc);
        SelectObject(dc, Font());
        RECT client{};
        GetClientRect(m_window, &client);
        const bool disabled = !IsWindowEnabled(m_window);
        ui::DrawSunkenEdge(dc, client);
        RECT inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
        ui::FillSolid(dc, inside, GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
        const RECT button = ButtonRect();
        // The button looks pressed for as long as the list is open; the arrow below moves one
        // pixel with it.
        ui::DrawButtonFace(dc, button, m_drop != nullptr, false);
        ui::DrawArrow(dc, RECT{button.left + (m_drop != nullptr ? 1 : 0), button.top + (m_drop != nullptr ? 1 : 0), button.right, button.bottom},
                      false, GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_BTNTEXT));
        RECT text{inside.left + 1, inside.top + 1, button.left - 1, inside.bottom - 1};
        SetBkMode(dc, TRANSPARENT);
        // With the list open the highlight belongs to the row under m_hot, so the field goes back
        // to plain colours.
        if (m_focused && m_drop == nullptr) {
            ui::FillSolid(dc, text, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        }
        if (Valid(m_current)) {
            RECT label{text.left + 2, text.top, text.right - 1, text.bottom};
            DrawText(dc, m_entries.At(m_current).text.c_str(), -1, &label, EntryFormat);
        }
        if (m_focused && m_drop == nullptr) DrawFocusRect(dc, &text);
    }
    EndPaint(m_window, &paint);
}

void Combo::PaintDrop(HDC dc) {
    ScopedDCState state(dc);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    RECT client{};
    GetClientRect(m_drop, &client);
    ui::FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
    const int height = ItemHeight();
    // Goes on while the top of a row is inside the client area, so a partly visible last row is
    // painted too. A client height of 90 with rows of 18 gives rows 0 to 4.
    for (int row = 0; row * height < client.bottom; ++row) {
        const int index = m_dropTop + row;
        if (!Valid(index)) break;
        RECT line{client.left, row * height, client.right, (row + 1) * height};
        const bool hot = index == m_hot;
        if (hot) ui::FillSolid(dc, line, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT label{line.left + 2, line.top, line.right - 2, line.bottom};
        DrawText(dc, m_entries.At(index).text.c_str(), -1, &label, EntryFormat);
        if (hot) DrawFocusRect(dc, &line);
    }
}

// Opens the list below the field, or above it when the screen ends too soon. The window is created
// hidden, tied to this object, scrolled and then shown, so it first appears in its final state.
void Combo::Drop() {
    if (m_drop != nullptr || Count() == 0) return;
    // Sent before the rows are counted, so entries the parent adds in its handler are included in
    // the size and the scroll range.
    ui::NotifyParent(m_window, CBN_DROPDOWN);
    if (GetFocus() != m_window) SetFocus(m_window);
    RECT field{};
    GetWindowRect(m_window, &field);
    const int rows = DropRows();
    const bool scrolls = Count() > rows;
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int height = rows * ItemHeight() + 2 * border;
    int top = field.bottom;
    // Moves above the field if the list would cross the bottom of the screen and there is room for
    // it there. For a field from 560 to 584, a list 92 high and a screen of 600, 676 is too far
    // down, so the top becomes 468. If neither side has room it stays below.
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0) top = field.top - height;
    // A popup is owned by a top-level window, so the search climbs out of the child windows.
    HWND topLevel = m_window;
    while (GetParent(topLevel) != nullptr && (GetWindowLong(topLevel, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0) topLevel = GetParent(topLevel);
    // The highlight starts on the chosen row, so accepting at once changes nothing.
    m_hot = m_current;
    m_dropTop = 0;
    m_drop = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, DropClassName, "",
                            WS_POPUP | WS_BORDER | (scrolls ? WS_VSCROLL : 0), field.left, top,
                            field.right - field.left, height, topLevel, nullptr, nullptr, nullptr);
    if (m_drop == nullptr) return;
    // DropProcedure finds this object through the pointer. Messages sent during creation came
    // before it and went to the default procedure.
    SetWindowLongPtr(m_drop, 0, reinterpret_cast<std::intptr_t>(this));
    // The thumb position is the top row: 20 entries with 5 shown give a range of 0 to 15.
    if (scrolls) SetScrollRange(m_drop, SB_VERT, 0, Count() - rows, FALSE);
    // Brings the chosen row to about the middle: row 10 with 5 rows shown asks for top row 8, and
    // ScrollDropTo limits the result near the ends.
    if (Valid(m_hot)) ScrollDropTo(m_hot - rows / 2);
    // SWP_NOACTIVATE leaves activation and focus where they are; losing the focus would close the
    // list through OnFocus.
    SetWindowPos(m_drop, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // From here on clicks anywhere reach OnButtonDown, which is how a press outside the list
    // closes it.
    SetCapture(m_window);
    InvalidateRect(m_window, nullptr, FALSE);
}

// Closes the list; with accept the highlighted row becomes the choice. Harmless when the list is
// already closed.
void Combo::CloseUp(bool accept) {
    if (m_drop == nullptr) return;
    HWND drop = m_drop;
    // Cleared first, because releasing the capture, destroying the window and notifying the parent
    // can all lead back into this object. A nested CloseUp then returns at once and
    // OnCaptureChanged sees a closed list.
    m_drop = nullptr;
    if (GetCapture() == m_window) ReleaseCapture();
    // The list may have gone already with the window that owns it.
    if (IsWindow(drop)) DestroyWindow(drop);
    InvalidateRect(m_window, nullptr, FALSE);
    ui::NotifyParent(m_window, CBN_CLOSEUP);
    // Comes after CBN_CLOSEUP, so the parent hears of the closing first and of CBN_SELCHANGE
    // second. Its first handler may have changed the rows; m_hot is read only now and ChooseByUser
    // checks it again.
    if (accept) ChooseByUser(m_hot);
}

// The way for choices made by key, wheel, typed character or mouse. The parent hears of a real
// change alone; CB_SETCURSEL does not pass through here and sends no notification.
void Combo::ChooseByUser(int index) {
    if (!Valid(index) || index == m_current) return;
    m_current = index;
    InvalidateRect(m_window, nullptr, FALSE);
    ui::NotifyParent(m_window, CBN_SELCHANGE);
}

void Combo::ScrollDropTo(int top) {
    if (m_drop == nullptr) return;
    // Keeps the last page full. With 20 entries and 5 rows, 17 becomes 15 and -2 becomes 0; a list
    // that fits entirely stays at 0.
    top = std::max(0, std::min(top, Count() - DropRows()));
    m_dropTop = top;
    SetScrollPos(m_drop, SB_VERT, top, TRUE);
    InvalidateRect(m_drop, nullptr, FALSE);
}

// The content changed while the list is open: its height, its bar and the
// bar's thumb follow.
void Combo::RefitDrop() {
    if (m_drop == nullptr) return;
    if (Count() == 0) {
        CloseUp(false);
        return;
    }
    // After the last row was deleted the highlight moves up to the new last one; -1 stays -1.
    if (m_hot >= Count()) m_hot = Count() - 1;
    const int rows = DropRows();
    const bool scrolls = Count() > rows;
    const LONG style = GetWindowLong(m_drop, GWL_STYLE);
    const LONG bar = static_cast<LONG>(WS_VSCROLL);
    // The style has to be set before SetWindowPos, whose SWP_FRAMECHANGED makes room for the bar
    // or takes it back.
    SetWindowLong(m_drop, GWL_STYLE, scrolls ? (style | bar) : (style & ~bar));
    RECT frame{};
    GetWindowRect(m_drop, &frame);
    const int height = rows * ItemHeight() + 2 * GetSystemMetrics(SM_CXBORDER);
    SetWindowPos(m_drop, nullptr, 0, 0, frame.right - frame.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Deletions can leave the old top row too far down: with 12 entries left and 5 rows, a top row
    // of 15 becomes 7.
    const int top = std::max(0, std::min(m_dropTop, Count() - rows));
    ui::SetScrollState(m_drop, SB_VERT, std::max(0, Count() - rows), top, scrolls, true);
    ScrollDropTo(top);
}

// Moves the highlight and scrolls just far enough to show it. With rows 3 to 7 visible, row 8
// makes 4 the top row and row 1 makes 1 the top row. An invalid index is ignored.
void Combo::SetHot(int index) {
    if (!Valid(index)) return;
    m_hot = index;
    if (index < m_dropTop) ScrollDropTo(index);
    else if (index >= m_dropTop + DropRows()) ScrollDropTo(index - DropRows() + 1);
    if (m_drop != nullptr) InvalidateRect(m_drop, nullptr, FALSE);
}

// Steps may overshoot either end, because ScrollDropTo limits them.
void Combo::OnDropScroll(WORD code, int position) {
    switch (code) {
        case SB_LINEUP: ScrollDropTo(m_dropTop - 1); break;
        case SB_LINEDOWN: ScrollDropTo(m_dropTop + 1); break;
        case SB_PAGEUP: ScrollDropTo(m_dropTop - DropRows()); break;
        case SB_PAGEDOWN: ScrollDropTo(m_dropTop + DropRows()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollDropTo(position); break;
        default: break;
    }
}

// Maps a point of the combo's client area into the dropped list's client
// area; true when it falls inside the list's window.
bool Combo::PointInDrop(LPARAM lParam, POINT* dropPoint) const {
    // dropPoint is left untouched when the list is closed, so callers must test the result before
    // using it.
    if (m_drop == nullptr) return false;
    // The capture brings points outside the field as well, and those to the left or above are
    // negative; hence the signed 16-bit reading.
    POINT point{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    ClientToScreen(m_window, &point);
    RECT frame{};
    GetWindowRect(m_drop, &frame);
    // The frame includes border and scroll bar. Callers that need a row therefore test the point
    // against the client area again.
    const bool inside = point.x >= frame.left && point.x < frame.right && point.y >= frame.top && point.y < frame.bottom;
    ScreenToClient(m_drop, &point);
    *dropPoint = point;
    return inside;
}

void Combo::OnButtonDown(LPARAM lParam) {
    if (m_drop == nullptr) {
        if (GetFocus() != m_window) SetFocus(m_window);
        m_pressedOnField = true;
        Drop();
        return;
    }
    POINT point{};
    if (PointInDrop(lParam, &point)) {
        RECT client{};
        GetClientRect(m_drop, &client);
        // Right of the client area but still inside the window is where the bar lies.
        if (point.x >= client.right) {
            // The list's scroll bar: track it, then take the mouse back.
            POINT screen{point.x, point.y};
            ClientToScreen(m_drop, &screen);
            // Set before ReleaseCapture, so that OnCaptureChanged does not take the scroll bar's
            // use of the mouse for a reason to close the list.
            m_scrolling = true;
            ReleaseCapture();
            const NonClientHooks& hooks = GetNonClientHooks();
            if (hooks.trackScrollBar != nullptr) hooks.trackScrollBar(m_drop, HTVSCROLL, screen);
            m_scrolling = false;
            // The list may have been closed during the tracking; then the capture must not be
            // taken again.
            if (m_drop != nullptr) SetCapture(m_window);
        }
        // A press on a row does nothing yet; the choice falls on release, in OnButtonUp.
        return;
    }
    // A press outside the list, on the field too, closes it and keeps the old choice.
    CloseUp(false);
}

void Combo::OnMouseMove(LPARAM lParam) {
    POINT point{};
    if (!PointInDrop(lParam, &point)) return;
    RECT client{};
    GetClientRect(m_drop, &client);
    if (point.x < 0 || point.x >= client.right || point.y < 0 || point.y >= client.bottom) return;
    // Whole rows above the point are added to the top row: y = 40 with rows of 18 is visible row
    // 2, and with 3 at the top that is entry 5.
    const int index = m_dropTop + point.y / ItemHeight();
    if (Valid(index) && index != m_hot) SetHot(index);
}

void Combo::OnButtonUp(LPARAM lParam) {
    const bool fromField = m_pressedOnField;
    m_pressedOnField = false;
    POINT point{};
    // Releasing over the field, as after the click that opened the list, leaves it open; dragging
    // from the field onto a row and releasing there chooses it.
    if (!PointInDrop(lParam, &point)) return;
    RECT client{};
    GetClientRect(m_drop, &client);
    if (point.x < 0 || point.x >= client.right || point.y < 0 || point.y >= client.bottom) return;
    const int index = m_dropTop + point.y / ItemHeight();
    (void)fromField;
    if (Valid(index)) {
        // Set directly rather than through SetHot, since scrolling a list that is about to close
        // serves no purpose.
        m_hot = index;
        CloseUp(true);
    }
}

// True when the key was used; otherwise Handle passes it on. With the list open, movement keys
// shift the highlight and the parent hears nothing until the list closes. Closed, the same keys
// choose at once.
bool Combo::OnKeyDown(WPARAM key, bool alt) {
    const int k = static_cast<int>(key);
    if (m_drop != nullptr) {
        switch (k) {
            case VK_UP:
                if (alt) { CloseUp(true); return true; }
                SetHot(std::max(0, m_hot - 1));
                return true;
            case VK_DOWN: SetHot(m_hot < 0 ? 0 : std::min(Count() - 1, m_hot + 1)); return true;
            case VK_PRIOR: SetHot(std::max(0, m_hot - DropRows())); return true;
            case VK_NEXT: SetHot(std::min(Count() - 1, m_hot + DropRows())); return true;
            case VK_HOME: SetHot(0); return true;
            case VK_END: SetHot(Count() - 1); return true;
            case VK_RETURN:
            case VK_F4: CloseUp(true); return true;
            case VK_ESCAPE: CloseUp(false); return true;
            default: return false;
        }
    }
    switch (k) {
        case VK_F4: Drop(); return true;
        case VK_DOWN:
            if (alt) { Drop(); return true; }
            // With nothing chosen, the first arrow key takes row 0. In an empty list the index is
            // invalid and ChooseByUser ignores it, as it does the -1 that End gives.
            ChooseByUser(m_current < 0 ? 0 : std::min(Count() - 1, m_current + 1));
            return true;
        case VK_RIGHT: ChooseByUser(m_current < 0 ? 0 : std::min(Count() - 1, m_current + 1)); return true;
        case VK_UP:
        case VK_LEFT: ChooseByUser(m_current < 0 ? 0 : std::max(0, m_current - 1)); return true;
        case VK_HOME: ChooseByUser(0); return true;
        case VK_END: ChooseByUser(Count() - 1); return true;
        case VK_PRIOR: ChooseByUser(std::max(0, m_current - DropRows())); return true;
        case VK_NEXT: ChooseByUser(std::min(Count() - 1, m_current + DropRows())); return true;
        default: return false;
    }
}

// Open, the list scrolls; closed and with the focus, each notch chooses
// the entry before or after, as the arrow keys do. Without the focus the
// wheel goes on to the parent, so that pointing at a choice in passing
// never changes it.
LRESULT Combo::OnWheel(WPARAM wParam, LPARAM lParam) {
    if (m_drop != nullptr) {
        ScrollDropTo(m_dropTop - ui::WheelLines(wParam));
        return 0;
    }
    if (GetFocus() != m_window) return DefWindowProc(m_window, WM_MOUSEWHEEL, wParam, lParam);
    constexpr int Notch = 120;
    // One notch is 120 units: 240 gives 2 and -120 gives -1. Smaller movements divide to 0 and are
    // dropped, not saved up.
    const int notches = static_cast<short>(HIWORD(wParam)) / Notch;
    if (notches == 0 || Count() == 0) return 0;
    // With no choice yet the start lies just outside the list, so one notch down gives -1 + 1 = 0,
    // the first row, and one notch up gives Count() - 1, the last.
    const int from = m_current < 0 ? (notches < 0 ? -1 : Count()) : m_current;
    ChooseByUser(std::max(0, std::min(Count() - 1, from - notches)));
    return 0;
}

void Combo::OnChar(WPARAM character) {
    // Codes below 32 are control characters such as Enter, Escape and Tab, which OnKeyDown or the
    // default procedure deals with.
    if (character < 32 || Count() == 0) return;
    const int start = m_drop != nullptr ? m_hot : m_current;
    const int wanted = std::tolower(static_cast<int>(character));
    // The search starts after the present row and goes round, so repeating a letter walks through
    // its entries. In Ash, Beech, Birch, Cedar with Birch chosen, b passes Cedar and Ash and finds
    // Beech.
    const int index = m_entries.NextMatch(start < 0 ? -1 : start, [&](const ui::StringList::Entry& entry) {
        return !entry.text.empty() && std::tolower(static_cast<unsigned char>(entry.text[0])) == wanted;
    });
    if (index < 0) return;
    if (m_drop != nullptr) SetHot(index);
    else ChooseByUser(index);
}

int Combo::Insert(int index, const char* text) {
    ui::StringList::Entry entry;
    entry.text = text != nullptr ? text : "";
    index = m_entries.Insert(index, entry);
    if (index < 0) return static_cast<int>(CB_ERR);
    // Rows from index on have moved down by one: inserting at 2 turns a choice of 3 into 4. The
    // value -1 stays, as index is at least 0 here.
    if (m_current >= index) ++m_current;
    if (m_hot >= index) ++m_hot;
    InvalidateRect(m_window, nullptr, FALSE);
    // Follows the shifts above, because it checks m_hot against the new count.
    RefitDrop();
    return index;
}

LRESULT Combo::Find(int after, const char* text, bool exact) const {
    const int found = m_entries.Find(after, text != nullptr ? text : "", exact);
    return found >= 0 ? found : CB_ERR;
}

LRESULT Combo::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        // The list is owned by the top-level window and would outlive the combo, with a pointer to
        // it still stored.
        case WM_DESTROY: CloseUp(false); return 0;
        case WM_PAINT: OnPaint(); return 0;
        // OnPaint covers the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SETFOCUS: OnFocus(true); return 0;
        case WM_KILLFOCUS: OnFocus(false); return 0;
        case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
        case WM_ENABLE: InvalidateRect(m_window, nullptr, FALSE); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(lParam); return 0;
        case WM_LBUTTONUP: OnButtonUp(lParam); return 0;
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_MOUSEWHEEL: return OnWheel(wParam, lParam);
        case WM_KEYDOWN:
            if (OnKeyDown(wParam, false)) return 0;
            break;
        case WM_SYSKEYDOWN:
            // Limited to the two arrows: OnKeyDown also takes F4, and without this test Alt+F4
            // would open or close the list instead of reaching the default procedure.
            if ((wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) && OnKeyDown(wParam, true)) return 0;
            break;
        case WM_CHAR: OnChar(wParam); return 0;
        case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        // The text of the combo is that of the chosen entry, so the default procedure's stored
        // window text is not consulted.
        case WM_GETTEXT: return OnGetText(wParam, lParam);
        case WM_GETTEXTLENGTH: return Valid(m_current) ? static_cast<LRESULT>(m_entries.At(m_current).text.size()) : 0;
        default: break;
    }
    if (message >= CB_ADDSTRING && message <= CB_FINDSTRINGEXACT) return OnComboMessage(message, wParam, lParam);
    return DefWindowProc(m_window, message, wParam, lParam);
}

void Combo::OnFocus(bool focused) {
    m_focused = focused;
    // Runs before CBN_KILLFOCUS is sent, so the parent hears that the list closed before it hears
    // of the lost focus.
    if (!focused) CloseUp(false);
    InvalidateRect(m_window, nullptr, FALSE);
    ui::NotifyParent(m_window, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// Another window took the mouse: the list closes, unless it is the list's
// own scroll bar.
void Combo::OnCaptureChanged(HWND taker) {
    // A mere release, with no window holding the mouse afterwards, leaves the list open.
    if (m_drop != nullptr && !m_scrolling && taker != m_window && GetCapture() != nullptr && GetCapture() != m_window)
        CloseUp(false);
}

void Combo::OnSetFont(WPARAM font, LPARAM redraw) {
    m_font = reinterpret_cast<HFONT>(font);
    // The closed field follows the font's height.
    RECT frame{};
    GetWindowRect(m_window, &frame);
    // The same font height plus 8 as in OnCreate; the two have to agree.
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, ui::FontCellHeight(Font()) + 8,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (redraw != 0) InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT Combo::OnGetText(WPARAM size, LPARAM buffer) const {
    // The size includes the terminating zero; a size of 0 would wrap round in the subtraction
    // below.
    if (size == 0 || buffer == 0) return 0;
    const std::string text = Valid(m_current) ? m_entries.At(m_current).text : std::string();
    // Beech with a size of 4 is cut to Bee and the answer is 3.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
    reinterpret_cast<char*>(buffer)[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT Combo::OnAddString(const char* text) {
    if ((GetWindowLong(m_window, GWL_STYLE) & static_cast<LONG>(CBS_SORT)) == 0) return Insert(-1, text);
    // The sorted place is right only if the rows are already in order; CB_INSERTSTRING puts a row
    // where it is told, even with CBS_SORT.
    return Insert(m_entries.SortedPosition(text != nullptr ? text : ""), text);
}

LRESULT Combo::OnDeleteString(int index) {
    if (!Valid(index)) return CB_ERR;
    m_entries.Erase(index);
    // Deleting row 2 clears a choice of 2 and turns a choice of 5 into 4. The highlight stays at 2
    // and so falls on the following row; RefitDrop moves it if that was the end.
    if (m_current == index) m_current = -1;
    else if (m_current > index) --m_current;
    if (m_hot > index) --m_hot;
    InvalidateRect(m_window, nullptr, FALSE);
    RefitDrop();
    return Count();
}

void Combo::OnResetContent() {
    // The open list goes first, while its rows still exist, and m_hot needs no reset because Drop
    // sets it again.
    CloseUp(false);
    m_entries.Clear();
    m_current = -1;
    InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT Combo::OnComboMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Through the signed type, so that -1 passed in wParam stays -1: the end for CB_INSERTSTRING,
    // the first row for a search.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
        case CB_ADDSTRING: return OnAddString(text);
        case CB_INSERTSTRING: return Insert(index, text);
        case CB_DELETESTRING: return OnDeleteString(index);
        case CB_RESETCONTENT: OnResetContent(); return CB_OKAY;
        case CB_GETCOUNT: return Count();
        case CB_GETCURSEL: return Valid(m_current) ? m_current : CB_ERR;
        case CB_SETCURSEL:
            // An index out of range, -1 included, clears the choice and answers CB_ERR.
            m_current = Valid(index) ? index : -1;
            InvalidateRect(m_window, nullptr, FALSE);
            return Valid(index) ? index : CB_ERR;
        case CB_GETLBTEXT:
            if (!Valid(index) || lParam == 0) return CB_ERR;
            // The caller's buffer must hold the length given by CB_GETLBTEXTLEN plus one for the
            // zero; no size comes with the message.
            return m_entries.CopyText(index, reinterpret_cast<char*>(lParam));
        case CB_GETLBTEXTLEN:
            return Valid(index) ? static_cast<LRESULT>(m_entries.At(index).text.size()) : CB_ERR;
        case CB_GETITEMDATA:
            // Stored data equal to CB_ERR cannot be told from an invalid index by the answer
            // alone.
            return Valid(index) ? static_cast<LRESULT>(m_entries.At(index).data) : CB_ERR;
        case CB_SETITEMDATA:
            if (!Valid(index)) return CB_ERR;
            m_entries.At(index).data = static_cast<std::uintptr_t>(lParam);
            return CB_OKAY;
        case CB_FINDSTRING: return Find(index, text, false);
        case CB_FINDSTRINGEXACT: return Find(index, text, true);
        case CB_SHOWDROPDOWN:
            if (wParam != 0) Drop();
            else CloseUp(false);
            return TRUE;
        case CB_GETDROPPEDSTATE: return m_drop != nullptr ? TRUE : FALSE;
        default: return DefWindowProc(m_window, message, wParam, lParam);
    }
}

LRESULT ComboProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<Combo>(window, message, wParam, lParam);
}

LRESULT DropProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* combo = reinterpret_cast<Combo*>(GetWindowLongPtr(window, 0));
    // Null while CreateWindowEx is still running, because Drop stores the pointer after it
    // returns.
    if (combo == nullptr) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr) combo->PaintDrop(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        // A click on the list must not activate it: the combo would lose the focus and OnFocus
        // would close the list under the mouse.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        // The thumb position arrives in the high 16 bits, read as signed.
        case WM_VSCROLL: combo->OnDropScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
        default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
BOOL RegisterComboBoxClass() {
    // Registered first; if this fails COMBOBOX is not offered at all, since its Drop could not
    // create a list.
    if (!RegisterControlClass(DropClassName, DropProcedure, CS_SAVEBITS, IDC_ARROW)) return FALSE;
    return RegisterControlClass("COMBOBOX", ComboProcedure, CS_DBLCLKS, IDC_ARROW);
}
}  // namespace ui
