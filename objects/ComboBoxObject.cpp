/*
 * Keeps the items of a drop-down list in one of two places. Before the control exists, the texts
 * read from the record wait in m_pendingItems; CreateControl copies them into the control and
 * empties the array, and from then on the item methods work by sending messages to the control.
 * Write follows the same split and picks its source by whether there is a window. Item methods
 * called before CreateControl fail or report an empty list; they do not queue anything.
 */
#include "objects/ComboBoxObject.h"

#include <algorithm>
#include <cstring>

#include "objects/FontObject.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "support/ResourceStream.h"

namespace {

constexpr std::int16_t PointerItem = static_cast<std::int16_t>(sizeof(char*));
constexpr int ItemTextSize = 256;
// The height that asks the platform for its own dropped-list size.
constexpr int DefaultListHeight = 0x8000;

// Sign-extends, so that -1 reaches the control as -1: CB_INSERTSTRING then appends and
// CB_SETCURSEL clears the choice.
WPARAM IndexParam(std::int16_t index) { return static_cast<WPARAM>(static_cast<std::intptr_t>(index)); }

// Item data is 32 bits; kept unsigned so that -1 is never the error value.
LPARAM DataParam(std::int32_t itemData) { return static_cast<LPARAM>(static_cast<std::uint32_t>(itemData)); }

}  // namespace

ComboBoxObject* AsComboBox(ScreenObject* object) {
    if (object == nullptr || object->TypeCode() != ObjectType::ComboBox) return nullptr;
    return static_cast<ComboBoxObject*>(object);
}

ComboBoxObject::ComboBoxObject(ObjectHost& screen) : ScreenObject(screen), m_pendingItems(PointerItem, 16) {}

// Texts are still pending here when the control was never created.
ComboBoxObject::~ComboBoxObject() { FreePendingItems(); }

void ComboBoxObject::FreePendingItems() {
    char* text = nullptr;
    // Takes texts off the end until none is left. The entry leaves the array before its text is
    // released, so the array never holds a dead pointer.
    while (m_pendingItems.Last(&text, PointerItem)) {
        m_pendingItems.Remove(m_pendingItems.Cursor());
        OwnedText owned = OwnedText::Adopt(text);
    }
}

// Null means either no such index or an empty item; callers that stay below Count() can read it as
// empty.
const char* ComboBoxObject::PendingItem(std::int16_t index) const {
    char* text = nullptr;
    if (!m_pendingItems.Get(index, &text, PointerItem)) return nullptr;
    return text;
}

int ComboBoxObject::InitNew(int y, int x) {
    const int result = ScreenObject::InitNew(y, x);
    ScrRect rect = Rect();
    rect.bottom = static_cast<std::int16_t>(rect.top + 24);
    SetBounds(rect);
    m_visibleRows = 5;
    return result;
}

int ComboBoxObject::CanFocus() { return HasFlag(ObjHidden | ObjDisabled) ? 0 : 1; }

void ComboBoxObject::Notify(HWND, int code) {
    if (code != CBN_SELCHANGE) return;
    // The selection is widened with its sign and split over the first two words: item 3 gives 3
    // and 0, no choice (-1) gives 0xFFFF twice.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(Selection()));
    static_cast<void>(Fire(LowWord(bits), HighWord(bits), 0, 0));
}

// On failure the texts read so far stay in the array for the destructor to free. A count of zero
// or less reads nothing and succeeds.
int ComboBoxObject::ReadItems(ResourceStream& stream, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        OwnedText text;
        if (!stream.ReadString(text)) return 0;
        char* pointer = text.Get() == nullptr ? nullptr : text.Data();
        if (m_pendingItems.Insert(-1, &pointer) < 0) return 0;
        // Ownership passes to the array only now; had the insertion failed, text would still own
        // the string.
        static_cast<void>(text.Release());
    }
    return 1;
}

int ComboBoxObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    std::int16_t count = 0;
    ok &= stream.ReadInt16(m_visibleRows);
    ok &= stream.ReadInt16(count);
    if (!ok) return 0;
    return ReadItems(stream, count);
}

int ComboBoxObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteInt16(m_visibleRows)) return 0;
    const HWND window = WindowHandle();
    if (window == nullptr) {
        if (!stream.WriteInt16(m_pendingItems.Count())) return 0;
        for (std::int16_t i = 0; i < m_pendingItems.Count(); ++i) {
            if (!stream.WriteString(PendingItem(i))) return 0;
        }
        return 1;
    }
    // CB_ERR becomes -1 here: a count of 0 is written and the loop below does not run.
    const auto count = static_cast<std::int16_t>(SendMessage(window, CB_GETCOUNT, 0, 0));
    if (!stream.WriteInt16(std::max<std::int16_t>(count, 0))) return 0;
    for (std::int16_t i = 0; i < count; ++i) {
        char text[ItemTextSize] = {};
        // The length leaves out the terminator, so 255 characters still fit. A longer text goes
        // out empty, which keeps the number of texts equal to the count already written.
        if (SendMessage(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < ItemTextSize) {
            SendMessage(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        }
        if (!stream.WriteString(text)) return 0;
    }
    return 1;
}

int ComboBoxObject::InsertPendingItems() {
    const HWND window = WindowHandle();
    for (std::int16_t i = 0; i < m_pendingItems.Count(); ++i) {
        const char* text = PendingItem(i);
        const LRESULT position = SendMessage(window, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text == nullptr ? "" : text));
        // Below zero covers both CB_ERR and CB_ERRSPACE.
        if (position < 0) return 0;
        if (SendMessage(window, CB_SETITEMDATA, static_cast<WPARAM>(position), 0) == CB_ERR) return 0;
    }
    return 1;
}

int ComboBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    const FontObject* font = FontId() != 0 ? OwnerScreen().FontOf(FontId()) : nullptr;
    ControlSpec spec = StandardSpec("COMBOBOX", WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST);
    // The height is that of the dropped-down list.
    const int rowHeight = font != nullptr ? font->Height() : 16;
    // Without platform 3D, 5 visible rows of a 16-pixel font give (5 + 1) * 16 + 8 = 104.
    spec.height = OwnerScreen().PlatformDraws3D() ? DefaultListHeight : (m_visibleRows + 1) * rowHeight + 8;
    if (!CreateWindowed(spec)) return 0;
    const int inserted = InsertPendingItems();
    FreePendingItems();
    SendMessage(WindowHandle(), CB_SETCURSEL, 0, 0);
    return inserted;
}

// Answers like a failing control when there is no window, so callers need one error path:
// InsertItem gives -1, ItemCount 0, Selection -1.
LRESULT ComboBoxObject::SendToControl(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (WindowHandle() == nullptr) return CB_ERR;
    return SendMessage(WindowHandle(), message, wParam, lParam);
}

std::int16_t ComboBoxObject::InsertItem(std::int16_t index, const char* text, std::int32_t itemData) {
    const LRESULT position =
        SendToControl(CB_INSERTSTRING, IndexParam(index), reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    if (position < 0) return -1;
    if (SendToControl(CB_SETITEMDATA, static_cast<WPARAM>(position), DataParam(itemData)) == CB_ERR) return -1;
    return static_cast<std::int16_t>(position);
}

int ComboBoxObject::DeleteItem(std::int16_t index) {
    // Success returns the number of items left, which may be 0, so only CB_ERR counts as failure.
    return SendToControl(CB_DELETESTRING, IndexParam(index), 0) == CB_ERR ? 0 : 1;
}

void ComboBoxObject::ResetItems() { SendToControl(CB_RESETCONTENT, 0, 0); }

// A combo box has no message to rename an item, so it is deleted and inserted again at the same
// index. Its data and whether it was chosen must be read before the deletion.
int ComboBoxObject::SetItemText(std::int16_t index, const char* text) {
    const char* wanted = text != nullptr ? text : "";
    char current[ItemTextSize] = {};
    if (GetItemText(index, current, ItemTextSize) == 1 && std::strcmp(current, wanted) == 0) return 0;
    const LRESULT itemData = SendToControl(CB_GETITEMDATA, IndexParam(index), 0);
    const bool selected = Selection() == index;
    if (SendToControl(CB_DELETESTRING, IndexParam(index), 0) == CB_ERR) return -1;
    const LRESULT position = SendToControl(CB_INSERTSTRING, IndexParam(index), reinterpret_cast<LPARAM>(wanted));
    if (position < 0) return -1;
    SendToControl(CB_SETITEMDATA, static_cast<WPARAM>(position), itemData == CB_ERR ? 0 : itemData);
    // Deleting the chosen item clears the choice; renaming must not.
    if (selected) SendToControl(CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    return 1;
}

int ComboBoxObject::GetItemText(std::int16_t index, char* buffer, int size) const {
    if (buffer == nullptr) return 0;
    // size counts the terminator, the length does not. A failed length query (-1) passes this
    // test, and the next message then fails.
    if (SendToControl(CB_GETLBTEXTLEN, IndexParam(index), 0) >= size) return 0;
    return SendToControl(CB_GETLBTEXT, IndexParam(index), reinterpret_cast<LPARAM>(buffer)) == CB_ERR ? 0 : 1;
}

int ComboBoxObject::GetItemData(std::int16_t index, std::int32_t* out) const {
    const LRESULT itemData = SendToControl(CB_GETITEMDATA, IndexParam(index), 0);
    if (itemData == CB_ERR || out == nullptr) return 0;
    *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(itemData));
    return 1;
}

std::int16_t ComboBoxObject::ItemCount() const {
    const LRESULT count = SendToControl(CB_GETCOUNT, 0, 0);
    return static_cast<std::int16_t>(count < 0 ? 0 : count);
}

std::int16_t ComboBoxObject::Selection() const { return static_cast<std::int16_t>(SendToControl(CB_GETCURSEL, 0, 0)); }

void ComboBoxObject::SetSelection(std::int16_t index, int select) {
    SendToControl(CB_SETCURSEL, IndexParam(select != 0 ? index : std::int16_t{-1}), 0);
}

// Only moves the focus; the handler waits until an item is chosen.
void ComboBoxObject::ActivateByMnemonic() { static_cast<void>(OwnerScreen().SetFocusObject(this, SelectNone)); }
