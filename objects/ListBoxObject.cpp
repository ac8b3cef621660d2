#include "objects/ListBoxObject.h"

#include <memory>

#include "objects/FormattedListColumn.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "screen/ResourceStream.h"

namespace {

constexpr std::int16_t PointerItem = static_cast<std::int16_t>(sizeof(void*));

}  // namespace

ListBoxObject::ListBoxObject(Screen& screen) : ScreenObject(screen), m_columns(PointerItem, 16) {}

ListBoxObject::~ListBoxObject() { DeleteColumns(); }

void ListBoxObject::DeleteColumns() {
    ListColumn* column = nullptr;
    while (m_columns.Last(&column, PointerItem)) {
        m_columns.Remove(m_columns.Cursor());
        std::unique_ptr<ListColumn> owned(column);
    }
}

ListColumn* ListBoxObject::ColumnAt(std::int16_t index) const {
    ListColumn* column = nullptr;
    if (!m_columns.Get(index, &column, PointerItem)) return nullptr;
    return column;
}

int ListBoxObject::ReadColumns(ResourceStream& stream, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) {
        std::int16_t type = 0;
        if (!stream.ReadInt16(type)) return 0;
        if (type != FormattedListColumn::Type) return 0;
        auto column = std::make_unique<FormattedListColumn>(*this);
        if (!column->Read(stream, ScreenVersion())) return 0;
        ListColumn* pointer = column.get();
        if (m_columns.Insert(-1, &pointer) < 0) return 0;
        static_cast<void>(column.release());
    }
    return 1;
}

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
