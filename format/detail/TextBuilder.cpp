/*
 * Collects one formatted value in a fixed buffer. Both number methods turn the value into
 * characters with std::to_chars, which ignores the locale, and hand them to AppendPadded for the
 * width. All text passes through Append(char), whose bound keeps m_length at 255 or less, so Store
 * has room for the terminating zero.
 */
#include "format/detail/TextBuilder.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int MaxLength = FormatTextSize - 1;
// A double in fixed notation: sign, 309 integer digits, point, 255 decimals.
constexpr int MaxDecimals = MaxLength;
constexpr int FixedCapacity = 1 + 309 + 1 + MaxDecimals + 8;

// Widths beyond the buffer would only add padding that cannot be stored;
// clamping them keeps the digits of the value in what is stored.
int ClampWidth(int width) {
    if (width > MaxLength) return MaxLength;
    if (width < -MaxLength) return -MaxLength;
    return width;
}

}  // namespace

void TextBuilder::Append(char ch) {
    if (m_length < MaxLength) m_text[m_length++] = ch;
}

void TextBuilder::Append(std::string_view text) {
    for (char ch : text) Append(ch);
}

void TextBuilder::AppendInteger(std::int64_t value, int width) {
    // The longest 64-bit value takes 20 characters, so the conversion fits. std::to_chars adds no
    // terminating zero, hence the length from result.ptr.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    AppendPadded({digits, static_cast<std::size_t>(result.ptr - digits)}, width, Padding::Zeros);
}

void TextBuilder::AppendFixed(double value, int decimals, int width, Padding padding) {
    if (decimals < 0) decimals = 6;
    // Must come before the conversion: FixedCapacity counts on at most 255 decimals.
    if (decimals > MaxDecimals) decimals = MaxDecimals;
    char number[FixedCapacity];
    const auto result =
        std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, decimals);
    const std::string_view text{number, static_cast<std::size_t>(result.ptr - number)};
    AppendPadded(text, width, std::isfinite(value) ? padding : Padding::Spaces);
}

void TextBuilder::AppendPadded(std::string_view number, int width, Padding padding) {
    width = ClampWidth(width);
    const int length = static_cast<int>(number.size());
    if (width < 0) {
        Append(number);
        for (int i = length; i < -width; ++i) Append(' ');
        return;
    }
    const int fill = width > length ? width - length : 0;
    if (padding == Padding::Spaces) {
        for (int i = 0; i < fill; ++i) Append(' ');
        Append(number);
        return;
    }
    // With zeros the sign goes out first: -5 at width 4 has length 2 and fill 2, and gives "-005",
    // not "00-5".
    if (!number.empty() && number.front() == '-') {
        Append('-');
        number.remove_prefix(1);
    }
    for (int i = 0; i < fill; ++i) Append('0');
    Append(number);
}

void TextBuilder::Store(char* out) const {
    std::memcpy(out, m_text, static_cast<std::size_t>(m_length));
    out[m_length] = '\0';
}
