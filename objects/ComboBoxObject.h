// ComboBoxObject: a drop-down "COMBOBOX" list of texts whose first items
// come from the screen record.
#pragma once

#include <cstdint>

#include "objects/ScreenObject.h"
#include "support/ItemArray.h"

class ComboBoxObject : public ScreenObject {
public:
    explicit ComboBoxObject(Screen& screen);
    ~ComboBoxObject() override;

    ObjectType TypeCode() const override { return ObjectType::ComboBox; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    std::int16_t VisibleRows() const { return m_visibleRows; }
    // The item texts read from the record and not yet given to the control.
    std::int16_t PendingCount() const { return m_pendingItems.Count(); }
    const char* PendingItem(std::int16_t index) const;

private:
    [[nodiscard]] int ReadItems(ResourceStream& stream, std::int16_t count);
    [[nodiscard]] int InsertPendingItems();
    void FreePendingItems();

    // Text pointers (null for an empty item); the combo box owns them.
    ItemArray m_pendingItems;
    std::int16_t m_visibleRows = 0;
};
