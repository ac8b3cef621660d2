// The application's functions on list boxes and combo boxes, addressed by
// (screen, object id). Each does nothing and returns the failure value
// given with it when the screen is not live, no object has the id, or the
// object is of another type.
#pragma once

#include <cstdint>

class Screen;

// List boxes; the failure value is 0 unless given.

// Inserts a row of size bytes of record (zeros when data is null) and a
// 32-bit value at index (-1 appends; a sorted list chooses the place). The
// first insert fixes the record size: at most 512 bytes, 508 in a sorted
// list. The row's index, or -1.
int ScrListInsert(Screen* screen, int objectId, int index, const void* data, int size, std::int32_t value);
// Deletes a row; a selected position stays selected, or the last row.
int ScrListDelete(Screen* screen, int objectId, int index);
// Empties the control and the rows; the record size stays.
int ScrListReset(Screen* screen, int objectId);
// Replaces a row's record, keeping its value, and repaints the row.
// Returns 0.
int ScrListSetRecord(Screen* screen, int objectId, int index, const void* data, int size);
// 1, or 0 when there are no rows, size is not the record size or the index
// is bad.
int ScrListGetRecord(Screen* screen, int objectId, int index, void* out, int size);
int ScrListGetValue(Screen* screen, int objectId, int index, std::int32_t* out);
int ScrListGetCount(Screen* screen, int objectId);
// Single selection: the selected row or -1; multiple selection: 0.
// Failure value -1.
int ScrListGetSelection(Screen* screen, int objectId);
// Single selection only: selects index (or nothing when select is 0) and
// calls the handler with the new selection (or -1) and detail 0.
int ScrListSetSelection(Screen* screen, int objectId, int index, int select);
// Multiple selection only.
int ScrListIsSelected(Screen* screen, int objectId, int index);
// Multiple selection only: selects or clears index, then calls the handler
// with -1 and detail 0.
int ScrListSelectRow(Screen* screen, int objectId, int index, int select);
int ScrListGetSelCount(Screen* screen, int objectId);
// Multiple selection only: up to capacity selected row indices; the count.
int ScrListGetSelRows(Screen* screen, int objectId, std::int16_t* buffer, int capacity);
int ScrListSetRedraw(Screen* screen, int objectId, int redraw);
// Inside the row painter only: draws size bytes of data as the column's
// cell of the row being painted. 1 when drawn.
int ScrListDrawColumn(Screen* screen, int objectId, int column, const void* data, int size);

// Combo boxes; the failure value is 0 unless given.

// Inserts text at index (-1 appends) with its item data; the position, or
// -1 (also the failure value).
int ScrComboInsert(Screen* screen, int objectId, int index, const char* text, std::int32_t itemData);
int ScrComboDelete(Screen* screen, int objectId, int index);
int ScrComboReset(Screen* screen, int objectId);
// Replaces an item's text, keeping its item data: 1; 0 and no change when
// the text is the same; -1 when the item could not be replaced.
int ScrComboSetItemText(Screen* screen, int objectId, int index, const char* text);
// 1 when the item's text fits size bytes and was copied; otherwise 0 and
// the buffer untouched.
int ScrComboGetItemText(Screen* screen, int objectId, int index, char* buffer, int size);
int ScrComboGetItemData(Screen* screen, int objectId, int index, std::int32_t* out);
int ScrComboGetCount(Screen* screen, int objectId);
// The selected item or -1 (also the failure value).
int ScrComboGetSelection(Screen* screen, int objectId);
// Selects index when select is nonzero, else nothing; calls no handler.
int ScrComboSetSelection(Screen* screen, int objectId, int index, int select);
