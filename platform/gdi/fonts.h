// Font instances: one FreeType face at one whole-pixel size with its glyph
// cache, shared by every font handle that asks for the same file, size and
// style. Private to platform/gdi/.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LOGFONT;

namespace gdi {


// One rendered glyph: coverage bits and where they sit against the pen
// position on the baseline.
struct Glyph {
    bool loaded = false;
    int advance = 0;  // whole pixels
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool monochrome = true;
    std::vector<std::uint8_t> bits;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // the cell: ascent + descent
    int internalLeading = 0;
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int underlineOffset = 1;  // rows below the baseline
    int underlineThickness = 1;
    int pixelSize = 0;  // em size
};

class FontInstance {
public:
    struct Private;
    explicit FontInstance(std::unique_ptr<Private> data);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    const std::string& Family() const { return m_family; }
    // The glyph of a Windows-1252 character; control characters are empty.
    const Glyph& GlyphFor(unsigned char character);
    int Advance(unsigned char character) { return GlyphFor(character).advance; }

private:
    void Measure();
    std::unique_ptr<Private> m_data;
    FontMetrics m_metrics;
    std::string m_family;
    std::array<Glyph, 256> m_glyphs;
};

// The instance for a logical font, or null when no font file can be had.
std::shared_ptr<FontInstance> OpenFontInstance(const LOGFONT& font);
void SetFontDirectory(const char* folder);

}  // namespace gdi
