// ComboBoxObject: a drop-down "COMBOBOX" list of texts whose first items
// come from the screen record; once the control is filled it alone holds
// the items.
#pragma once

#include <cstdint>

#include "objects/ScreenObject.h"
#include "support/ItemArray.h"

class ComboBoxObject final : public ScreenObject {
public:
    explicit ComboBoxObject(ObjectHost& screen);
    ~ComboBoxObject() override;

    ObjectType TypeCode() const override { return ObjectType::ComboBox; }
    void ActivateByMnemonic() override;
    int InitNew(int y, int x) override;
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;
    int CanFocus() override;
    void Notify(HWND control, int code) override;

    // The item's position, or -1 when the text or its data was refused.
    [[nodiscard]] std::int16_t InsertItem(std::int16_t index, const char* text, std::int32_t itemData);
    [[nodiscard]] int DeleteItem(std::int16_t index);
    void ResetItems();
    // 0 and no change for the same text; 1 replaced; -1 failed.
    [[nodiscard]] int SetItemText(std::int16_t index, const char* text);
    // Copies the text when it fits size bytes, else leaves buffer alone.
    [[nodiscard]] int GetItemText(std::int16_t index, char* buffer, int size) const;
    [[nodiscard]] int GetItemData(std::int16_t index, std::int32_t* out) const;
    std::int16_t ItemCount() const;
    std::int16_t Selection() const;
    // Selects index, or nothing when select is 0; calls no handler.
    void SetSelection(std::int16_t index, int select);

    std::int16_t VisibleRows() const { return m_visibleRows; }
    // The item texts read from the record and not yet given to the control.
    std::int16_t PendingCount() const { return m_pendingItems.Count(); }
    const char* PendingItem(std::int16_t index) const;

private:
    [[nodiscard]] int ReadItems(ResourceStream& stream, std::int16_t count);
    [[nodiscard]] int InsertPendingItems();
    void FreePendingItems();
    LRESULT SendToControl(UINT message, WPARAM wParam, LPARAM lParam) const;

    // Text pointers (null for an empty item); the combo box owns them.
    ItemArray m_pendingItems;
    std::int16_t m_visibleRows = 0;
};

// The object as a combo box, or null for any other type.
ComboBoxObject* AsComboBox(ScreenObject* object);
