#include "objects/ListBoxObject.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <vector>

#include "objects/FontObject.h"
#include "objects/FormattedListColumn.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "support/ResourceStream.h"
#include "support/ticks.h"

namespace {

constexpr std::int16_t RowGrowth = 16;
// Must stay the size of std::int32_t, since InsertRow and GetValue copy the value with it;
// ElementSize() repeats the 4 as a literal.
constexpr std::int16_t ValueSize = 4;
// A row element, with room for a terminating zero after the record.
constexpr int ElementBufferSize = ListMaxRecord + ValueSize + 1;
constexpr int TextInset = 5;

// A record copied out of its row, where it sits 4 bytes in, so that a
// handler may read it as its own struct.
struct AlignedRecord {
    alignas(std::max_align_t) unsigned char bytes[ListMaxRecord];
};
constexpr COLORREF LayoutOutline = RGB(255, 0, 0);

// Type-ahead is one search for all list boxes: the focus can be in one
// list only, and a pause restarts the search anyway.
struct TypeAheadState {
    char typed[16] = {};
    std::uint32_t lastKey = 0;
};

TypeAheadState& SharedTypeAhead() {
    static TypeAheadState state;
    return state;
}

constexpr std::uint32_t TypeAheadPauseMs = 1000;
// One less than the array typed, which leaves its last byte for the terminating zero.
constexpr std::size_t TypeAheadMaxLength = 15;

// Sign of a comparison of the bytes a and b as lower-case letters.
std::int16_t CompareFolded(unsigned char a, unsigned char b) {
    const int x = std::tolower(a);
    const int y = std::tolower(b);
    if (x == y) return 0;
    return x < y ? -1 : 1;
}

// Extends the search text or starts it anew. With keys at 500, 1200 and 2300 ms, the second comes
// after 700 ms and is appended; the third comes after 1100 ms and replaces the text.
void AddTypedCharacter(int character) {
    TypeAheadState& state = SharedTypeAhead();
    const std::uint32_t now = TickCount();
    const std::size_t length = std::strlen(state.typed);
    // The unsigned difference stays right when the tick count wraps past zero.
    if (now - state.lastKey > TypeAheadPauseMs) {
        state.typed[0] = static_cast<char>(character);
        state.typed[1] = '\0';
    } else if (length < TypeAheadMaxLength) {
        state.typed[length] = static_cast<char>(character);
        state.typed[length + 1] = '\0';
    }
    state.lastKey = now;
}

}  // namespace

ListBoxObject* AsListBox(ScreenObject* object) {
    if (object == nullptr || object->TypeCode() != ObjectType::ListBox) return nullptr;
    return static_cast<ListBoxObject*>(object);
}

ListBoxObject::ListBoxObject(ObjectHost& screen) : ScreenObject(screen), m_columns(16) {}

ListBoxObject::~ListBoxObject() { DeleteColumns(); }

void ListBoxObject::DeleteColumns() {
    m_columns.DeleteAll();
}

ListColumn* ListBoxObject::ColumnAt(std::int16_t index) const {
    return m_columns.At(index);
}

void ListBoxObject::SetHandler(int kind, ScrHandler handler) {
    switch (kind) {
    case HandlerRowPainter: m_rowPainter = handler; break;
    case HandlerMatcher: m_matcher = handler; break;
    case HandlerComparator:
        m_comparator = handler;
        // A comparator makes the list sorted and null ends that. CreateRowStore looks at the same
        // flag, so a comparator set before the first row takes effect when the store is made.
        SetFlag(ListSorted, handler != nullptr);
        if (m_rows == nullptr) break;
        if (handler == nullptr) {
            static_cast<void>(m_rows->Sort(nullptr, 0));
            break;
        }
        // Existing rows move to their new order at once; the control's
        // items are all alike, so only the drawing changes.
        InstallComparison();
        Invalidate();
        break;
    default: ScreenObject::SetHandler(kind, handler); break;
    }
}

int ListBoxObject::InitNew(int y, int x) {
    const int result = ScreenObject::InitNew(y, x);
    ScrRect rect = Rect();
    rect.bottom = static_cast<std::int16_t>(rect.top + 80);
    SetBounds(rect);
    m_rowHeight = 16;
    return result;
}

// Each column follows its own type code. A failure leaves the columns read so far in m_columns; a
// count of zero or less reads none and succeeds.
int ListBoxObject::ReadColumns(ResourceStream& stream, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        std::int16_t type = 0;
        if (!stream.ReadInt16(type)) return 0;
        if (type != FormattedListColumn::Type) return 0;
        auto column = std::make_unique<FormattedListColumn>(*this);
        if (!column->Read(stream, ScreenVersion())) return 0;
        std::unique_ptr<ListColumn> owned = std::move(column);
        if (!m_columns.Append(owned)) return 0;
    }
    return 1;
}

// Takes the fields in the order Write puts them: base object, row height, column count, columns.
// The columns wait until the earlier reads have succeeded, because count means nothing after a
// failed one.
int ListBoxObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    std::int16_t count = 0;
    ok &= stream.ReadInt16(m_rowHeight);
    ok &= stream.ReadInt16(count);
    if (!ok) return 0;
    return ReadColumns(stream, count);
}

int ListBoxObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteInt16(m_rowHeight) || !stream.WriteInt16(m_columns.Count())) return 0;
    for (std::int16_t i = 0; i < m_columns.Count(); ++i) {
        ListColumn* column = ColumnAt(i);
        if (column == nullptr) return 0;
        if (!stream.WriteInt16(column->TypeCode()) || !column->Write(stream)) return 0;
    }
    return 1;
}

int ListBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    // LBS_NOTIFY brings selection changes and double clicks to the parent, and
    // LBS_WANTKEYBOARDINPUT offers it typed characters, which type-ahead needs. Without
    // LBS_HASSTRINGS the items hold no text, so what is drawn has to come from the store.
    DWORD style = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT |
                  LBS_DISABLENOSCROLL;
    if (!HasFlag(ListSingleSelect)) style |= LBS_MULTIPLESEL | LBS_EXTENDEDSEL;
    if (!HasFlag(ListIntegralHeight)) style |= LBS_NOINTEGRALHEIGHT;
    ControlSpec spec = StandardSpec("LISTBOX", style);
    // The window sits one pixel inside the object's rectangle.
    spec.x += 1;
    spec.y += 1;
    spec.width -= 2;
    spec.height -= 2;
    spec.subclass3D = Subclass3D::WhenRegistered;
    return CreateWindowed(spec);
}

int ListBoxObject::CanFocus() { return HasFlag(ObjHidden | ObjDisabled) ? 0 : 1; }

void ListBoxObject::Notify(HWND, int code) {
    if (code == LBN_SELCHANGE) {
        FireSelection(0);
    } else if (code == LBN_DBLCLK) {
        FireSelection(1);
    }
}

// The detail is 0 for a changed selection and 1 for a double click. A multiple-selection list has
// no single row to report and sends -1, as does a single-selection list with nothing chosen.
void ListBoxObject::FireSelection(std::int16_t detail) {
    const std::int32_t value = HasFlag(ListSingleSelect) ? Selection() : -1;
    const auto bits = static_cast<std::uint32_t>(value);
    static_cast<void>(Fire(LowWord(bits), HighWord(bits), static_cast<ScrWord>(detail), 0));
}

// The program's own selection changes reach the handler without marking
// the screen modified.
void ListBoxObject::CallHandlerDirectly(std::int32_t value) {
    const ScrHandler handler = ActivationHandler();
    if (handler == nullptr) return;
    const auto bits = static_cast<std::uint32_t>(value);
    static_cast<void>(handler(OwnerScreen().HandlerScreen(), Id(), LowWord(bits), HighWord(bits), 0, 0));
}

// Before the window exists the answer is LB_ERR, which callers treat as a failure or as no rows:
// RowCount() gives 0 and InsertRow takes its row back.
LRESULT ListBoxObject::SendToControl(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (WindowHandle() == nullptr) return LB_ERR;
    return SendMessage(WindowHandle(), message, wParam, lParam);
}

// Both item and key are whole elements, so the leading value is stepped over and takes no part in
// the order.
std::int16_t ListBoxObject::CompareRows(const ItemCollection*, const void* item, const void* key,
                                        std::uintptr_t context) {
    const auto* list = reinterpret_cast<const ListBoxObject*>(context);
    return list->CompareRecords(static_cast<const unsigned char*>(item) + ValueSize,
                                static_cast<const unsigned char*>(key) + ValueSize);
}

// Without a comparator the records compare as texts, ending at a zero
// byte or at the end of the record.
std::int16_t ListBoxObject::CompareRecords(const unsigned char* first, const unsigned char* second) const {
    if (m_comparator != nullptr) {
        AlignedRecord a;
        AlignedRecord b;
        std::memcpy(a.bytes, first, static_cast<std::size_t>(m_recordSize));
        std::memcpy(b.bytes, second, static_cast<std::size_t>(m_recordSize));
        return m_comparator(OwnerScreen().HandlerScreen(), Id(), reinterpret_cast<ScrWord>(a.bytes),
                            reinterpret_cast<ScrWord>(b.bytes), 0, 0);
    }
    for (std::int16_t i = 0; i < m_recordSize; ++i) {
        const std::int16_t order = CompareFolded(first[i], second[i]);
        // When the bytes are equal, a zero in first is also a zero in second, so both texts end
        // here. "Abc" against "abd" goes on to the third letter and gives -1.
        if (order != 0 || first[i] == 0) return order;
    }
    return 0;
}

// Compares the record's first characters with the typed text over the
// typed text's length; the record's end counts as a zero byte.
std::int16_t ListBoxObject::MatchRecord(const unsigned char* record, const char* typed) const {
    // A matcher has to answer as the loop below does: 0 for a match and, in a sorted list, a
    // positive number for a row beyond the typed text, because TypeAhead stops there.
    if (m_matcher != nullptr) {
        AlignedRecord copy;
        std::memcpy(copy.bytes, record, static_cast<std::size_t>(m_recordSize));
        return m_matcher(OwnerScreen().HandlerScreen(), Id(), reinterpret_cast<ScrWord>(copy.bytes),
                         reinterpret_cast<ScrWord>(typed), 0, 0);
    }
    for (std::int16_t i = 0; typed[i] != '\0'; ++i) {
        // With "be" typed, "Berlin" matches after two letters, while the one-byte record "B"
        // supplies 0 for the second and counts as less.
        const unsigned char have = i < m_recordSize ? record[i] : 0;
        const std::int16_t order = CompareFolded(have, static_cast<unsigned char>(typed[i]));
        if (order != 0) return order;
    }
    return 0;
}

void ListBoxObject::InstallComparison() {
    static_cast<void>(m_rows->Sort(&CompareRows, reinterpret_cast<std::uintptr_t>(this)));
}

// An element is the value plus the record, so a 20-byte record takes 24 bytes. The record size is
// set before the comparison is installed, because CompareRecords depends on it.
int ListBoxObject::CreateRowStore(std::int16_t size) {
    m_rows = std::make_unique<ItemArray>(static_cast<std::int16_t>(size + ValueSize), RowGrowth);
    m_recordSize = size;
    if (HasFlag(ListSorted)) InstallComparison();
    return 1;
}

// The first accepted size holds for the life of the store, even if that insert then fails; another
// size is refused later. Null data gives a record of zeros.
std::int16_t ListBoxObject::InsertRow(std::int16_t index, const void* data, std::int16_t size,
                                      std::int32_t value) {
    if (size < 0) return -1;
    if (m_rows == nullptr) {
        const std::int16_t limit = HasFlag(ListSorted) ? ListMaxSortedRecord : ListMaxRecord;
        if (size > limit || !CreateRowStore(size)) return -1;
    }
    if (size != m_recordSize) return -1;
    unsigned char element[ElementBufferSize] = {};
    std::memcpy(element, &value, ValueSize);
    if (data != nullptr && size > 0) std::memcpy(element + ValueSize, data, static_cast<std::size_t>(size));
    const std::int16_t position = m_rows->Insert(index, element);
    if (position < 0) return -1;
    // LB_INSERTSTRING does not sort, so the control takes over the position the store chose. If it
    // refuses, the row leaves the store again, which would otherwise hold a row without an item.
    const LRESULT placed = SendToControl(LB_INSERTSTRING, static_cast<WPARAM>(position), 0);
    if (placed != position) {
        m_rows->Remove(position);
        return -1;
    }
    return position;
}

// The control deletes first: if it refuses the index, the store is left untouched and the two stay
// in step.
int ListBoxObject::DeleteRow(std::int16_t index) {
    const LRESULT selection = SendToControl(LB_GETCURSEL, 0, 0);
    if (m_rows == nullptr) return 0;
    const auto wIndex = static_cast<WPARAM>(static_cast<std::intptr_t>(index));
    if (SendToControl(LB_DELETESTRING, wIndex, 0) == LB_ERR) return 0;
    m_rows->Remove(index);
    if (selection < 0) return 1;
    const LRESULT count = SendToControl(LB_GETCOUNT, 0, 0);
    // Deleting the last of three rows while it is selected gives selection 2 and count 2, so
    // target is 1. Once the only row is gone, target is -1 and nothing is selected.
    const LRESULT target = selection < count ? selection : count - 1;
    if (target >= 0) SendToControl(LB_SETCURSEL, static_cast<WPARAM>(target), 0);
    return 1;
}

// The store and m_recordSize outlive the rows, so later inserts still need the same record size.
void ListBoxObject::ResetRows() {
    SendToControl(LB_RESETCONTENT, 0, 0);
    if (m_rows != nullptr) m_rows->Clear(ClearStorage::Shrink);
}

int ListBoxObject::SetRecord(std::int16_t index, const void* data, std::int16_t size) {
    if (m_rows == nullptr || size != m_recordSize) return 0;
    unsigned char element[ElementBufferSize] = {};
    // Fetched first to keep the row's 32-bit value; only the record behind it is replaced.
    if (!m_rows->Get(index, element, ElementSize())) return 0;
    std::memset(element + ValueSize, 0, static_cast<std::size_t>(size));
    if (data != nullptr && size > 0) std::memcpy(element + ValueSize, data, static_cast<std::size_t>(size));
    if (!m_rows->Set(index, element)) return 0;
    RECT row{};
    if (SendToControl(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) != LB_ERR) {
        // No erase is requested, as DrawItem fills the whole item rectangle itself.
        InvalidateRect(WindowHandle(), &row, FALSE);
    }
    return 1;
}

int ListBoxObject::GetRecord(std::int16_t index, void* out, std::int16_t size) const {
    if (m_rows == nullptr || out == nullptr || size != m_recordSize) return 0;
    unsigned char element[ElementBufferSize] = {};
    if (!m_rows->Get(index, element, ElementSize())) return 0;
    std::memcpy(out, element + ValueSize, static_cast<std::size_t>(size));
    return 1;
}

int ListBoxObject::GetValue(std::int16_t index, std::int32_t* out) const {
    if (m_rows == nullptr || out == nullptr) return 0;
    unsigned char element[ElementBufferSize] = {};
    if (!m_rows->Get(index, element, ElementSize())) return 0;
    // Copied bytewise, because the element is a plain byte array without the alignment of a 32-bit
    // integer.
    std::memcpy(out, element, ValueSize);
    return 1;
}

std::int16_t ListBoxObject::RowCount() const {
    const LRESULT count = SendToControl(LB_GETCOUNT, 0, 0);
    return static_cast<std::int16_t>(count < 0 ? 0 : count);
}

// LB_ERR is -1 and survives the cast, so -1 means nothing is selected. The 0 of a
// multiple-selection list is not a row index.
std::int16_t ListBoxObject::Selection() const {
    if (!HasFlag(ListSingleSelect)) return 0;
    return static_cast<std::int16_t>(SendToControl(LB_GETCURSEL, 0, 0));
}

// An index at or past the end clears the selection, and the handler then gets -1 from Selection().
// The result of LB_SETCURSEL is ignored, since clearing with -1 returns LB_ERR even when it works.
int ListBoxObject::SetSelection(std::int16_t index, int select) {
    if (!HasFlag(ListSingleSelect)) return 0;
    const bool choose = select != 0 && index < RowCount();
    SendToControl(LB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(choose ? index : -1)), 0);
    CallHandlerDirectly(select != 0 ? Selection() : -1);
    return 1;
}

int ListBoxObject::IsSelected(std::int16_t index) const {
    if (HasFlag(ListSingleSelect)) return 0;
    // LB_ERR for a bad index is negative, so testing for more than zero counts it as not selected.
    return SendToControl(LB_GETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), 0) > 0 ? 1 : 0;
}

int ListBoxObject::SelectRow(std::int16_t index, int select) {
    if (HasFlag(ListSingleSelect)) return 0;
    SendToControl(LB_SETSEL, select != 0 ? TRUE : FALSE, index);
    CallHandlerDirectly(-1);
    return 1;
}

std::int16_t ListBoxObject::SelectedCount() const {
    if (HasFlag(ListSingleSelect)) return 0;
    const LRESULT count = SendToControl(LB_GETSELCOUNT, 0, 0);
    return static_cast<std::int16_t>(count < 0 ? 0 : count);
}

std::int16_t ListBoxObject::SelectedRows(std::int16_t* rows, std::int16_t capacity) const {
    if (HasFlag(ListSingleSelect) || rows == nullptr || capacity <= 0) return 0;
    // LB_GETSELITEMS writes 32-bit integers, so it needs its own buffer; the indices are narrowed
    // to the caller's 16-bit array afterwards.
    std::vector<int> selected(static_cast<std::size_t>(capacity));
    const LRESULT count = SendToControl(LB_GETSELITEMS, static_cast<WPARAM>(capacity),
                                        reinterpret_cast<LPARAM>(selected.data()));
    if (count < 0) return 0;
    for (LRESULT i = 0; i < count && i < capacity; ++i) rows[i] = static_cast<std::int16_t>(selected[static_cast<std::size_t>(i)]);
    return static_cast<std::int16_t>(count);
}

void ListBoxObject::SetRedraw(int redraw) { SendToControl(WM_SETREDRAW, redraw != 0 ? TRUE : FALSE, 0); }

// Without ListCustomRows the records are shown as texts. With it the painter draws the row, and
// the column layout stands in while no painter is set.
void ListBoxObject::DrawRow(HDC dc, std::int16_t row, const ScrRect& rect) {
    if (!HasFlag(ListCustomRows)) {
        DrawTextRow(dc, row, rect);
    } else if (m_rowPainter != nullptr) {
        PaintRowByHandler(dc, row, rect);
    } else {
        DrawColumnLayout(dc, rect);
    }
}

void ListBoxObject::DrawTextRow(HDC dc, std::int16_t row, const ScrRect& rect) {
    if (m_rows == nullptr) return;
    unsigned char element[ElementBufferSize] = {};
    if (!m_rows->Get(row, element, ElementSize())) return;
    // ElementSize() is at most 516, the last index of the 517-byte buffer, so even a record of
    // full length ends in a zero for DrawText.
    element[ElementSize()] = 0;
    RECT area = ToRECT(rect);
    area.left += TextInset;
    area.right -= TextInset;
    const ScopedDCState state(dc);
    const FontObject* font = FontId() != 0 ? OwnerScreen().FontOf(FontId()) : nullptr;
    if (font != nullptr && font->Font() != nullptr) SelectObject(dc, font->Font());
    DrawText(dc, reinterpret_cast<const char*>(element + ValueSize), -1, &area, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
}

// Lends the DC and the row's rectangle to DrawColumn for the length of the painter's call.
// Clearing m_paintDc afterwards makes a later DrawColumn return 0 instead of drawing into a stale
// DC.
void ListBoxObject::PaintRowByHandler(HDC dc, std::int16_t row, const ScrRect& rect) {
    const std::int16_t id = Id();
    m_paintDc = dc;
    m_paintRect = rect;
    const auto bits = static_cast<std::uint32_t>(row);
    const Watch watch(*this);
    static_cast<void>(m_rowPainter(OwnerScreen().HandlerScreen(), id, LowWord(bits), HighWord(bits), 0, 0));
    // The painter may have run a loop that deleted the screen.
    if (watch.StillHeld(id)) m_paintDc = nullptr;
}

// Every row shows where its columns are: the heading in a dotted red
// outline, for laying out a list before it has a painter.
void ListBoxObject::DrawColumnLayout(HDC dc, const ScrRect& rect) {
    // Declared before state so that it is destroyed after it: the DC has to let go of the pen
    // before the pen is deleted.
    const UniqueGdiObject pen(CreatePen(PS_DOT, 1, LayoutOutline));
    const ScopedDCState state(dc);
    if (pen) SelectObject(dc, pen.Get());
    // A filled rectangle would cover the heading, which is drawn before it.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (std::int16_t i = 0; i < m_columns.Count(); ++i) {
        ListColumn* column = ColumnAt(i);
        if (column == nullptr || column->TypeCode() != FormattedListColumn::Type) continue;
        const auto* formatted = static_cast<const FormattedListColumn*>(column);
        ScrRect cell = formatted->Rect();
        // Column rectangles are relative to the row: a left edge of 40 in a row that starts at 2
        // lands at 42.
        MoveRect(cell, cell.left + rect.left, cell.top + rect.top);
        RECT area = ToRECT(cell);
        const char* heading = formatted->Heading();
        DrawText(dc, heading != nullptr ? heading : "", -1, &area,
                 DT_SINGLELINE | DT_NOPREFIX | ColumnTextFormat(formatted->Alignment()));
        Rectangle(dc, area.left, area.top, area.right, area.bottom);
    }
}

int ListBoxObject::DrawColumn(std::int16_t column, const void* data, int size) {
    if (m_paintDc == nullptr) return 0;
    ListColumn* cell = ColumnAt(column);
    if (cell == nullptr) return 0;
    cell->DrawCell(m_paintDc, ScrPoint{m_paintRect.top, m_paintRect.left}, data, size);
    return 1;
}

// The character is recorded even when there are no rows. In the sorted rows Anna, Bert and Carl,
// "bo" passes Bert, since e is less than o, and stops at Carl, row 2; unsorted, the same text
// gives -1.
int ListBoxObject::TypeAhead(int character) {
    AddTypedCharacter(character);
    if (m_rows == nullptr || m_rows->Count() == 0) return -1;
    // The matcher gets a copy: it may run a loop that types into a list.
    char typed[sizeof(TypeAheadState::typed)];
    std::memcpy(typed, SharedTypeAhead().typed, sizeof typed);
    const bool sorted = HasFlag(ListSorted);
    unsigned char element[ElementBufferSize] = {};
    const std::int16_t count = m_rows->Count();
    const Watch watch(*this);
    for (std::int16_t row = 0; row < count; ++row) {
        // Checked again in each round, as the matcher may have changed the rows while it ran.
        if (m_rows == nullptr || !m_rows->Get(row, element, ElementSize())) return -1;
        const std::int16_t order = MatchRecord(element + ValueSize, typed);
        // The matcher may have run a loop that deleted the list.
        if (!watch.Alive()) return -1;
        // A sorted list stops at the first row not less than the text.
        if (order == 0 || (sorted && order > 0)) return row;
    }
    // Here the rows of a sorted list all lie before the text, so the last one is the nearest.
    return sorted ? count - 1 : -1;
}

int ListBoxObject::DrawItem(const DRAWITEMSTRUCT& item) {
    // An action that only moves the focus draws nothing.
    if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return 0;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HDC dc = item.hDC;
    const HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dc, &item.rcItem, brush);
    // Set before DrawRow so that texts and painters start with the row's colours, and put back
    // afterwards because the DC belongs to the sender of the item.
    const COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DrawRow(dc, static_cast<std::int16_t>(item.itemID), ToScrRect(item.rcItem));
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
    return 1;
}

void ListBoxObject::ActivateByMnemonic() { static_cast<void>(OwnerScreen().SetFocusObject(this, SelectNone)); }

// Sends detail 1, so in a single-selection list the handler sees the same as for a double click.
int ListBoxObject::EnterWithoutDefault() {
    const auto value = static_cast<std::uint32_t>(Selection());
    static_cast<void>(Fire(LowWord(value), HighWord(value), 1, 0));
    return 1;
}
