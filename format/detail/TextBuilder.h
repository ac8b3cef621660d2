// Assembles one formatted value the way the printf-style formats of the
// formatters would, in the C locale, bounded to one FormatTextSize buffer.
// Owned by the formatter that declares it, on its stack.
#pragma once

#include "format/flags.h"

#include <cstdint>
#include <string_view>

class TextBuilder {
public:
    enum class Padding { Spaces, Zeros };

    // Characters past the 255th are dropped, as a bounded printf would.
    void Append(char ch);
    void Append(std::string_view text);
    // "%d", or "%0*d" with width: zeros after any sign up to width characters.
    void AppendInteger(std::int64_t value, int width = 0);
    // "%.*f" with width and padding ("%0*.*f" with zeros). A negative decimals
    // means six, as for printf; infinities and NaNs are padded with spaces.
    void AppendFixed(double value, int decimals, int width, Padding padding);

    [[nodiscard]] std::string_view Text() const { return {m_text, static_cast<std::size_t>(m_length)}; }
    // Writes the text and its terminating zero, nothing more, to out.
    void Store(char* out) const;

private:
    // Pads number to width as printf does: a negative width left-justifies
    // with spaces; zeros go between the sign and the digits.
    void AppendPadded(std::string_view number, int width, Padding padding);

    char m_text[FormatTextSize] = {};
    int m_length = 0;
};
