// EditFieldObject: a platform edit control holding a typed value, or a
// static text showing one when it is display-only.
#pragma once

#include <cstdint>

#include "objects/ScreenObject.h"
#include "screen/Screen.h"

enum FieldKind : std::uint8_t { FieldInteger = 0, FieldText = 1, FieldDate = 2, FieldNumber = 3, FieldTime = 4 };

enum FieldBorder : std::uint8_t { BorderNone = 0, BorderNormal = 1, BorderGrey = 2 };

enum FieldAlignment : std::uint8_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

// The edit field's own object flags.
constexpr std::uint32_t FieldMultiLine = 1u << 16;
constexpr std::uint32_t FieldVScroll = 1u << 17;
constexpr std::uint32_t FieldBlankZero = 1u << 18;
constexpr std::uint32_t FieldUpperCase = 1u << 19;
constexpr std::uint32_t FieldLowerCase = 1u << 20;
constexpr std::uint32_t FieldZeroPad = 1u << 21;
constexpr std::uint32_t FieldReadOnly = 1u << 22;
constexpr std::uint32_t FieldDisplayOnly = 1u << 31;

class EditFieldObject : public ScreenObject {
public:
    explicit EditFieldObject(Screen& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::EditField; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    // Places the caret or selects the text as the mode says.
    void SelectText(SelectionMode mode);

    std::uint8_t Kind() const { return m_kind; }
    std::uint8_t Decimals() const { return m_decimals; }
    std::int16_t MaxLength() const { return m_maxLength; }
    std::uint8_t Border() const { return m_border; }
    std::uint8_t Alignment() const { return m_alignment; }
    std::uint8_t Style() const { return m_style; }
    // The text value's buffer (maxLength + 1 bytes) once the control exists.
    const char* TextBuffer() const { return m_text.Get(); }

private:
    void AdjustFlagsForCreation();
    DWORD EditStyle() const;

    std::uint8_t m_kind = 0;
    std::uint8_t m_decimals = 0;
    std::int16_t m_maxLength = 0;
    std::uint8_t m_border = 0;
    std::uint8_t m_alignment = 0;
    std::uint8_t m_style = 0;
    OwnedText m_text;
};
