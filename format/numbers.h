// Whole numbers and decimal numbers to and from display text, in the C
// locale ('.' as the decimal point) whatever the user's locale.
//
// Number styles: 0 plain "3.14", 1 percent "25%", 2 currency "$1,234.50".
// Other styles format as empty text and parse as style 0.
#pragma once

#include <cstdint>

// All formatters write into out (FormatTextSize bytes) and never more than
// 255 characters; widths are clamped to that.

// "%ld", or with FmtZeroPad "%0*ld" (a minus sign counts in the width).
void FormatInteger(std::int32_t value, char* out, int flags, int width);
// decimals: digits after the point (0 to 255). Styles 0 and 1 honour
// FmtZeroPad and width; the currency style ignores both.
void FormatNumber(double value, char* out, int style, int decimals, int flags, int width);
// "$-1,234.50": built right to left in 31 places, so a longer text keeps
// its last 31 characters. A half in the last place rounds away from zero.
void FormatCurrency(double value, char* out, int decimals);

// Parsers store their value whatever the result, and return 1 or 0.
// Digits with an optional leading '-', read up to the first other character
// ("12-3" is 12); beyond 32 bits the value is the nearest 32-bit one.
[[nodiscard]] int ParseInteger(const char* text, std::int32_t& out);
// '$', ',' and '%' are dropped where the style allows them; style 1 divides
// by 100. No number at all gives 0.0 with result 1.
[[nodiscard]] int ParseNumber(const char* text, int style, double& out);
