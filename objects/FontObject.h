// FontObject: one font definition (an SCRF record, or the built-in system
// font 0) and the platform font created from it. Owned by the FontTable.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/OwnedText.h"

class ResourceStream;

// Style bits of a font definition.
constexpr std::uint8_t FontBold = 0x01;
constexpr std::uint8_t FontItalic = 0x02;
constexpr std::uint8_t FontUnderline = 0x04;

class FontObject final {
public:
    FontObject() = default;
    ~FontObject();
    FontObject(const FontObject&) = delete;
    FontObject& operator=(const FontObject&) = delete;

    // Copies face and sets style and size; 0 when memory runs out.
    [[nodiscard]] int Define(const char* face, std::uint8_t style, std::int8_t size);
    // Face, then style and size one byte each; 1 only when all three read.
    [[nodiscard]] int Read(ResourceStream& stream);
    [[nodiscard]] int Write(ResourceStream& stream) const;
    // Creates the platform font (character height, not cell height) and
    // measures it on the window given, the frame. 0 when creation fails, and
    // also when there is no device context to measure with (the font stays
    // created).
    [[nodiscard]] int Create(std::int16_t id, HWND measureOn);

    std::int16_t Id() const { return m_id; }
    const char* Face() const { return m_face.Get(); }
    std::uint8_t Style() const { return m_style; }
    std::int8_t Size() const { return m_size; }
    std::int16_t Height() const { return m_height; }
    std::int16_t AverageWidth() const { return m_averageWidth; }
    HFONT Font() const { return m_font; }

private:
    void DeleteFont();

    std::int16_t m_id = 0;
    OwnedText m_face;
    std::uint8_t m_style = 0;
    std::int8_t m_size = 0;
    std::int16_t m_height = 0;
    std::int16_t m_averageWidth = 0;
    HFONT m_font = nullptr;
};
