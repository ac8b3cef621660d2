// Digit scanning shared by the parsers of format/.
#pragma once

#include <cstdint>
#include <limits>

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Adds one decimal digit to a number being typed. A number past the 32-bit
// range stays at the largest value: it then fails every range check, where a
// wrapped value could land in a valid range and accept a mistyped field.
inline std::int32_t AddDigit(std::int32_t value, char digit) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    const int d = digit - '0';
    if (value > (largest - d) / 10) return largest;
    return value * 10 + d;
}
