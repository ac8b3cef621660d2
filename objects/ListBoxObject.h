// ListBoxObject: an owner-drawn "LISTBOX" whose rows are drawn from their
// records, optionally by formatted columns read from the screen record.
#pragma once

#include <cstdint>

#include "objects/ScreenObject.h"
#include "support/ItemArray.h"

class ListColumn;

// The list box's own object flags.
constexpr std::uint32_t ListSingleSelect = 1u << 16;
constexpr std::uint32_t ListSorted = 1u << 17;
constexpr std::uint32_t ListCustomRows = 1u << 19;
constexpr std::uint32_t ListIntegralHeight = 1u << 20;

class ListBoxObject : public ScreenObject {
public:
    explicit ListBoxObject(Screen& screen);
    ~ListBoxObject() override;

    ObjectType TypeCode() const override { return ObjectType::ListBox; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    // 0 keeps the platform's row height.
    std::int16_t RowHeight() const { return m_rowHeight; }
    std::int16_t ColumnCount() const { return m_columns.Count(); }
    ListColumn* ColumnAt(std::int16_t index) const;

private:
    [[nodiscard]] int ReadColumns(ResourceStream& stream, std::int16_t count);
    void DeleteColumns();

    std::int16_t m_rowHeight = 0;
    // Column pointers; the list owns them.
    ItemArray m_columns;
};
