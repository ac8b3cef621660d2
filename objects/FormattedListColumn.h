// FormattedListColumn: a list column that shows one typed value of a row's
// record in its rectangle.
#pragma once

#include <cstdint>

#include "objects/ListColumn.h"
#include "screen/OwnedText.h"

// Column flags.
constexpr std::uint16_t ColumnBlankZero = 0x100;
constexpr std::uint16_t ColumnZeroPad = 0x200;
constexpr std::uint16_t ColumnUpperCase = 0x400;
constexpr std::uint16_t ColumnLowerCase = 0x800;

class FormattedListColumn : public ListColumn {
public:
    static constexpr std::int16_t Type = 0;

    explicit FormattedListColumn(ListBoxObject& list) : ListColumn(list) {}

    std::int16_t TypeCode() const override { return Type; }
    [[nodiscard]] int Read(ResourceStream& stream, std::int16_t version) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;

    const ScrRect& Rect() const { return m_rect; }
    std::int16_t FontId() const { return m_fontId; }
    std::uint16_t Flags() const { return m_flags; }
    const char* Heading() const { return m_heading.Get(); }
    std::uint8_t Kind() const { return m_kind; }
    std::uint8_t Decimals() const { return m_decimals; }
    std::uint8_t Alignment() const { return m_alignment; }
    std::uint8_t Style() const { return m_style; }
    std::int16_t Width() const { return m_width; }

private:
    ScrRect m_rect{};
    std::int16_t m_fontId = 0;
    std::uint16_t m_flags = 0;
    OwnedText m_heading;
    std::uint8_t m_kind = 0;
    std::uint8_t m_decimals = 0;
    std::uint8_t m_alignment = 0;
    std::uint8_t m_style = 0;
    std::int16_t m_width = 0;
};
