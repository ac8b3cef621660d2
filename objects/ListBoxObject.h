// ListBoxObject: a data-bound owner-drawn "LISTBOX". Each row is a value
// and a fixed-size record kept in the object's row store, in step with one
// empty item of the control; rows are drawn as text, by the application's
// row painter, or as the column layout read from the screen record.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/ScreenObject.h"
#include "support/ItemArray.h"
#include "support/OwningArray.h"

class ListColumn;

// The list box's own object flags.
constexpr std::uint32_t ListSingleSelect = 1u << 16;
constexpr std::uint32_t ListSorted = 1u << 17;
constexpr std::uint32_t ListCustomRows = 1u << 19;
constexpr std::uint32_t ListIntegralHeight = 1u << 20;

// The list box's handler kinds besides activation.
constexpr int HandlerRowPainter = 16;
constexpr int HandlerComparator = 32;
constexpr int HandlerMatcher = 64;

// The largest record of a row; a sorted store also searches whole rows,
// which carry the 4-byte value, in buffers of ItemArray::MaxSearchItem.
constexpr std::int16_t ListMaxRecord = 512;
constexpr std::int16_t ListMaxSortedRecord = ItemArray::MaxSearchItem - 4;

class ListBoxObject : public ScreenObject {
public:
    explicit ListBoxObject(ObjectHost& screen);
    ~ListBoxObject() override;

    ObjectType TypeCode() const override { return ObjectType::ListBox; }
    void SetHandler(int kind, ScrHandler handler) override;
    int InitNew(int y, int x) override;
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;
    int CanFocus() override;
    void Notify(HWND control, int code) override;

    // Rows. Indices are those of the control and of the store alike.
    // The row's index, or -1 (size refused, no room, control out of step).
    [[nodiscard]] std::int16_t InsertRow(std::int16_t index, const void* data, std::int16_t size,
                                         std::int32_t value);
    [[nodiscard]] int DeleteRow(std::int16_t index);
    void ResetRows();
    [[nodiscard]] int SetRecord(std::int16_t index, const void* data, std::int16_t size);
    [[nodiscard]] int GetRecord(std::int16_t index, void* out, std::int16_t size) const;
    [[nodiscard]] int GetValue(std::int16_t index, std::int32_t* out) const;
    std::int16_t RowCount() const;
    bool HasRowStore() const { return m_rows != nullptr; }
    std::int16_t RecordSize() const { return m_recordSize; }

    // Selection. The single-selection calls leave a multiple-selection
    // list alone, and the other way round.
    std::int16_t Selection() const;
    [[nodiscard]] int SetSelection(std::int16_t index, int select);
    [[nodiscard]] int IsSelected(std::int16_t index) const;
    [[nodiscard]] int SelectRow(std::int16_t index, int select);
    std::int16_t SelectedCount() const;
    std::int16_t SelectedRows(std::int16_t* rows, std::int16_t capacity) const;
    void SetRedraw(int redraw);

    // Drawing one row into the item rectangle, whose colours the screen
    // has already set.
    void DrawRow(HDC dc, std::int16_t row, const ScrRect& rect);
    // A column cell, only while the row painter runs.
    [[nodiscard]] int DrawColumn(std::int16_t column, const void* data, int size);
    // The row the typed character selects, or -1.
    int TypeAhead(int character);
    // Rows drawn on the row's colours by DrawRow.
    int DrawItem(const DRAWITEMSTRUCT& item) override;
    int MeasureItem() override { return m_rowHeight; }
    int CharToItem(std::uint8_t character) override { return TypeAhead(character); }
    void ActivateByMnemonic() override;
    // Fires with the selected row (0 for a multiple-selection list).
    int EnterWithoutDefault() override;

    // 0 keeps the platform's row height.
    std::int16_t RowHeight() const { return m_rowHeight; }
    std::int16_t ColumnCount() const { return m_columns.Count(); }
    ListColumn* ColumnAt(std::int16_t index) const;
    HDC PaintDc() const { return m_paintDc; }
    const ScrRect& PaintRect() const { return m_paintRect; }

private:
    static std::int16_t CompareRows(const ItemCollection* rows, const void* item, const void* key,
                                    std::uintptr_t context);
    std::int16_t CompareRecords(const unsigned char* first, const unsigned char* second) const;
    std::int16_t MatchRecord(const unsigned char* record, const char* typed) const;
    void InstallComparison();
    [[nodiscard]] int CreateRowStore(std::int16_t size);
    void FireSelection(std::int16_t detail);
    void CallHandlerDirectly(std::int32_t value);
    void DrawTextRow(HDC dc, std::int16_t row, const ScrRect& rect);
    void PaintRowByHandler(HDC dc, std::int16_t row, const ScrRect& rect);
    void DrawColumnLayout(HDC dc, const ScrRect& rect);
    [[nodiscard]] int ReadColumns(ResourceStream& stream, std::int16_t count);
    void DeleteColumns();
    std::int16_t ElementSize() const { return static_cast<std::int16_t>(m_recordSize + 4); }
    LRESULT SendToControl(UINT message, WPARAM wParam, LPARAM lParam) const;

    std::int16_t m_rowHeight = 0;
    OwningArray<ListColumn> m_columns;
    // Each element: the 32-bit value, then recordSize bytes of record.
    std::unique_ptr<ItemArray> m_rows;
    std::int16_t m_recordSize = 0;
    ScrHandler m_rowPainter = nullptr;
    ScrHandler m_comparator = nullptr;
    ScrHandler m_matcher = nullptr;
    HDC m_paintDc = nullptr;
    ScrRect m_paintRect{};
};

// The object as a list box, or null for any other type.
ListBoxObject* AsListBox(ScreenObject* object);
