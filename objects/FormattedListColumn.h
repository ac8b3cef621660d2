// FormattedListColumn: a list column that shows one typed value of a row
// (whole number, text, date, number or time) in its rectangle of the row.
#pragma once

#include <cstdint>

#include "objects/FieldKind.h"
#include "objects/ListColumn.h"
#include "support/OwnedText.h"

// Column flags.
constexpr std::uint16_t ColumnBlankZero = 0x100;
constexpr std::uint16_t ColumnZeroPad = 0x200;
constexpr std::uint16_t ColumnUpperCase = 0x400;
constexpr std::uint16_t ColumnLowerCase = 0x800;

// Cuts text (zero-terminated, changed in place) until it fits width pixels
// in the font selected into dc: a text of fewer than four characters
// becomes "...", a longer one ends in "..." and loses characters before
// the dots, at worst down to "..." alone. A text that fits is kept.
void FitTextToWidth(HDC dc, char* text, int width);

class FormattedListColumn : public ListColumn {
public:
    static constexpr std::int16_t Type = 0;

    explicit FormattedListColumn(ListBoxObject& list) : ListColumn(list) {}

    std::int16_t TypeCode() const override { return Type; }
    [[nodiscard]] int Read(ResourceStream& stream, std::int16_t version) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    void DrawCell(HDC dc, ScrPoint origin, const void* data, int size) override;

    // The cell's text for size bytes of data (out: FormatTextSize bytes).
    void FormatCell(const void* data, int size, char* out) const;

    const ScrRect& Rect() const { return m_rect; }
    std::int16_t FontId() const { return m_fontId; }
    std::uint16_t Flags() const { return m_flags; }
    const char* Heading() const { return m_heading.Get(); }
    FieldKind Kind() const { return m_kind; }
    std::uint8_t Decimals() const { return m_decimals; }
    std::uint8_t Alignment() const { return m_alignment; }
    std::uint8_t Style() const { return m_style; }
    std::int16_t Width() const { return m_width; }

private:
    // The formatting flags of format/ carried in column bits 8 and 9.
    int FormatFlags() const { return (m_flags >> 8) & 0x3; }

    ScrRect m_rect{};
    std::int16_t m_fontId = 0;
    std::uint16_t m_flags = 0;
    OwnedText m_heading;
    FieldKind m_kind = FieldKind::Integer;
    std::uint8_t m_decimals = 0;
    std::uint8_t m_alignment = 0;
    std::uint8_t m_style = 0;
    std::int16_t m_width = 0;
};

// The alignment bits of DrawText for a column alignment (0 left, 1 centred,
// 2 right; others left).
UINT ColumnTextFormat(std::uint8_t alignment);
