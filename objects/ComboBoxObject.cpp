#include "objects/ComboBoxObject.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "screen/FontObject.h"
#include "screen/ResourceStream.h"
#include "screen/Screen.h"
#include "screen/framework.h"

namespace {

constexpr std::int16_t PointerItem = static_cast<std::int16_t>(sizeof(char*));
constexpr int ItemTextSize = 256;
// The height that asks the platform for its own dropped-list size.
constexpr int DefaultListHeight = 0x8000;

}  // namespace

ComboBoxObject::ComboBoxObject(Screen& screen) : ScreenObject(screen), m_pendingItems(PointerItem, 16) {}

ComboBoxObject::~ComboBoxObject() { FreePendingItems(); }

void ComboBoxObject::FreePendingItems() {
    char* text = nullptr;
    while (m_pendingItems.Last(&text, PointerItem)) {
        m_pendingItems.Remove(m_pendingItems.Cursor());
        OwnedText owned = OwnedText::Adopt(text);
    }
}

const char* ComboBoxObject::PendingItem(std::int16_t index) const {
    char* text = nullptr;
    if (!m_pendingItems.Get(index, &text, PointerItem)) return nullptr;
    return text;
}

int ComboBoxObject::ReadItems(ResourceStream& stream, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        OwnedText text;
        if (!stream.ReadString(text)) return 0;
        char* pointer = text.Get() == nullptr ? nullptr : text.Data();
        if (m_pendingItems.Insert(-1, &pointer) < 0) return 0;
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
    const auto count = static_cast<std::int16_t>(SendMessage(window, CB_GETCOUNT, 0, 0));
    if (!stream.WriteInt16(count < 0 ? 0 : count)) return 0;
    for (std::int16_t i = 0; i < count; ++i) {
        char text[ItemTextSize] = {};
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
        if (position < 0) return 0;
        if (SendMessage(window, CB_SETITEMDATA, static_cast<WPARAM>(position), 0) == CB_ERR) return 0;
    }
    return 1;
}

int ComboBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    const FontObject* font = FontId() != 0 ? OwnerScreen().FindFont(FontId()) : nullptr;
    ControlSpec spec = StandardSpec("COMBOBOX", WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST);
    // The height is that of the dropped-down list.
    const int rowHeight = font != nullptr ? font->Height() : 16;
    spec.height = HasFrameworkFlag(FlagPlatform3D) ? DefaultListHeight : (m_visibleRows + 1) * rowHeight + 8;
    if (!CreateWindowed(spec)) return 0;
    const int inserted = InsertPendingItems();
    FreePendingItems();
    SendMessage(WindowHandle(), CB_SETCURSEL, 0, 0);
    return inserted;
}
