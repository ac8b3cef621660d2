/*
 * Carries the application's list box and combo box calls, made with a screen and an object id, to
 * the object itself. Each call finds its object anew through FindLiveList or FindLiveCombo and
 * keeps nothing afterwards, so a screen closed between two calls gives the failure value. Row and
 * item indices pass through Narrow on the way. Where the object's method gives a result, it is
 * mostly returned as it is.
 */
#include "screen/list_api.h"

#include "objects/ComboBoxObject.h"
#include "objects/ListBoxObject.h"
#include "platform/controls.h"
#include "screen/screens.h"

namespace {

// The screen is tested before it is searched, because the application may still hold a pointer to
// one that has closed. A missing object and one of another type both come out as null.
ListBoxObject* FindLiveList(Screen* screen, int objectId) {
    if (!ScrIsScreen(screen)) return nullptr;
    return AsListBox(ScrFindObject(screen, objectId));
}

// The combo box counterpart of FindLiveList, with the same order of tests.
ComboBoxObject* FindLiveCombo(Screen* screen, int objectId) {
    if (!ScrIsScreen(screen)) return nullptr;
    return AsComboBox(ScrFindObject(screen, objectId));
}

// Indices and sizes are 16-bit; values beyond that are bad indices and
// sizes, never wrapped into good ones.
std::int16_t Narrow(int value) {
    // A plain cast would turn 70000 into 4464, which may be an existing row; here it becomes -1.
    if (value < INT16_MIN || value > INT16_MAX) return -1;
    return static_cast<std::int16_t>(value);
}

}  // namespace

int ScrListInsert(Screen* screen, int objectId, int index, const void* data, int size, std::int32_t value) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    // A record over 32767 bytes is refused before the list sees it, so a size of 40000 adds no row
    // and returns -1.
    if (list == nullptr || size > INT16_MAX) return -1;
    return list->InsertRow(Narrow(index), data, Narrow(size), value);
}

int ScrListDelete(Screen* screen, int objectId, int index) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    return list->DeleteRow(Narrow(index));
}

int ScrListReset(Screen* screen, int objectId) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    // ResetRows reports nothing back, so the 1 below says only that the list was found.
    list->ResetRows();
    return 1;
}

int ScrListSetRecord(Screen* screen, int objectId, int index, const void* data, int size) {
    // The outcome is dropped on purpose: the result is 0 whether or not the record was replaced,
    // so callers cannot test it for success.
    if (ListBoxObject* list = FindLiveList(screen, objectId)) static_cast<void>(list->SetRecord(Narrow(index), data, Narrow(size)));
    return 0;
}

int ScrListGetRecord(Screen* screen, int objectId, int index, void* out, int size) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    // Narrowing the size matters as much as the index: 65540 would wrap to 4 and pass for a 4-byte
    // record, whereas -1 does not.
    return list->GetRecord(Narrow(index), out, Narrow(size));
}

int ScrListGetValue(Screen* screen, int objectId, int index, std::int32_t* out) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    return list->GetValue(Narrow(index), out);
}

int ScrListGetCount(Screen* screen, int objectId) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    // An empty list also gives 0, so the count alone does not show whether the list exists.
    if (list == nullptr) return 0;
    return list->RowCount();
}

int ScrListGetSelection(Screen* screen, int objectId) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    // Not 0, because 0 is the first row.
    if (list == nullptr) return -1;
    return list->Selection();
}

int ScrListSetSelection(Screen* screen, int objectId, int index, int select) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    // For single selection lists; the multiple selection counterpart is ScrListSelectRow.
    return list->SetSelection(Narrow(index), select);
}

int ScrListIsSelected(Screen* screen, int objectId, int index) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    return list->IsSelected(Narrow(index));
}

int ScrListSelectRow(Screen* screen, int objectId, int index, int select) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    return list->SelectRow(Narrow(index), select);
}

int ScrListGetSelCount(Screen* screen, int objectId) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    return list->SelectedCount();
}

int ScrListGetSelRows(Screen* screen, int objectId, std::int16_t* buffer, int capacity) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    // Capacity is capped rather than passed through Narrow, which would turn a large buffer into
    // -1. A capacity of 50000 becomes 32767, more room than 16-bit row indices can need.
    return list->SelectedRows(buffer, static_cast<std::int16_t>(capacity > INT16_MAX ? INT16_MAX : capacity));
}

int ScrListSetRedraw(Screen* screen, int objectId, int redraw) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    list->SetRedraw(redraw);
    return 1;
}

int ScrListDrawColumn(Screen* screen, int objectId, int column, const void* data, int size) {
    ListBoxObject* list = FindLiveList(screen, objectId);
    if (list == nullptr) return 0;
    // The size goes on as a full int here, unlike the record sizes above.
    return list->DrawColumn(Narrow(column), data, size);
}

int ScrComboInsert(Screen* screen, int objectId, int index, const char* text, std::int32_t itemData) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    // A new item can land at position 0, so failure has to be -1.
    if (combo == nullptr) return -1;
    return combo->InsertItem(Narrow(index), text, itemData);
}

int ScrComboDelete(Screen* screen, int objectId, int index) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    return combo->DeleteItem(Narrow(index));
}

int ScrComboReset(Screen* screen, int objectId) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    // As with ScrListReset, the 1 returned afterwards means that the combo box was found.
    combo->ResetItems();
    return 1;
}

int ScrComboSetItemText(Screen* screen, int objectId, int index, const char* text) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    // Nonzero does not mean success: 1 is a replaced text and -1 a failed replacement, while 0
    // covers both an unchanged text and a combo box that was not found.
    return combo->SetItemText(Narrow(index), text);
}

int ScrComboGetItemText(Screen* screen, int objectId, int index, char* buffer, int size) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    return combo->GetItemText(Narrow(index), buffer, size);
}

int ScrComboGetItemData(Screen* screen, int objectId, int index, std::int32_t* out) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    return combo->GetItemData(Narrow(index), out);
}

int ScrComboGetCount(Screen* screen, int objectId) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    return combo->ItemCount();
}

int ScrComboGetSelection(Screen* screen, int objectId) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    // Also the answer for a combo box with nothing selected; the two cases look the same to the
    // caller.
    if (combo == nullptr) return -1;
    return combo->Selection();
}

int ScrComboSetSelection(Screen* screen, int objectId, int index, int select) {
    ComboBoxObject* combo = FindLiveCombo(screen, objectId);
    if (combo == nullptr) return 0;
    // The call's outcome is not looked at, so 1 does not prove that the index was a valid item.
    combo->SetSelection(Narrow(index), select);
    return 1;
}
