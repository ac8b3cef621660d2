/*
 * Converts whole, decimal and currency values to text and back. Formatting builds the text in a
 * TextBuilder, except for finite currency amounts, whose digits come lowest first and so go
 * through CurrencyWriter from the right. The parsers set out to zero first, refuse the whole text
 * at the first character their filter rejects, and only then read a number, so a refused text
 * leaves zero behind.
 */
#include "format/numbers.h"

#include "format/detail/TextBuilder.h"
#include "format/detail/digits.h"
#include "format/filters.h"
#include "format/flags.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int CurrencyPlaces = 31;

// Writes a currency text from right to left into the 31 places before the
// terminating zero; characters that find no place are dropped.
class CurrencyWriter {
public:
    void Put(char ch) {
        if (m_start > 0) m_places[--m_start] = ch;
    }
    [[nodiscard]] bool Full() const { return m_start == 0; }
    void PutDigit(double value) { Put(static_cast<char>('0' + static_cast<int>(std::fmod(value, 10.0)))); }
    void Store(char* out) const {
        std::memcpy(out, m_places + m_start, static_cast<std::size_t>(CurrencyPlaces + 1 - m_start));
    }

private:
    char m_places[CurrencyPlaces + 1] = {};
    // Index of the first character in use; it only moves down. The last array element is never
    // written and stays the terminating zero that Store copies along.
    int m_start = CurrencyPlaces;
};

// Infinities and NaNs have no digits to group; they show as printf's words.
void FormatNonFinite(double value, char* out) {
    TextBuilder text;
    text.Append('$');
    text.Append(std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    text.Store(out);
}

// strtod's result for a number that does not fit a double: infinity for a
// huge magnitude, zero for a tiny one.
double OutOfRange(std::string_view number) {
    const bool negative = !number.empty() && number.front() == '-';
    bool huge = false;
    for (char ch : number) {
        if (ch == '.') break;
        // Only numbers already found out of range come here, so one nonzero digit before the point
        // rules out a tiny value: 1 followed by 400 zeros is infinite.
        if (ch >= '1' && ch <= '9') huge = true;
    }
    const double magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace

void FormatInteger(std::int32_t value, char* out, int flags, int width) {
    assert(out != nullptr);
    TextBuilder text;
    if (value != 0 || (flags & FmtBlankZero) == 0) {
        text.AppendInteger(value, (flags & FmtZeroPad) != 0 ? width : 0);
    }
    text.Store(out);
}

void FormatNumber(double value, char* out, int style, int decimals, int flags, int width) {
    assert(out != nullptr);
    TextBuilder text;
    if (value == 0.0 && (flags & FmtBlankZero) != 0) {
        text.Store(out);
        return;
    }
    const bool zeroPad = (flags & FmtZeroPad) != 0;
    const auto padding = zeroPad ? TextBuilder::Padding::Zeros : TextBuilder::Padding::Spaces;
    switch (style) {
        case 0: text.AppendFixed(value, decimals, zeroPad ? width : 0, padding); break;
        case 1:
            // The number is padded before '%' is added, so the sign is not counted in width: 0.25
            // with no decimals, zero-padded to 5, gives "00025%".
            text.AppendFixed(value * 100.0, decimals, zeroPad ? width : 0, padding);
            text.Append('%');
            break;
        // FormatCurrency has filled out itself; going on to Store would replace its text with an
        // empty one.
        case 2: FormatCurrency(value, out, decimals); return;
        default: break;
    }
    text.Store(out);
}

void FormatCurrency(double value, char* out, int decimals) {
    assert(out != nullptr);
    std::memset(out, 0, CurrencyPlaces + 1);
    // Beyond 255 places the scale would leave the range of a double; the
    // decimals of a field are 8-bit anyway.
    decimals = decimals > 255 ? 255 : (decimals < -255 ? -255 : decimals);
    const bool negative = value < 0;
    if (negative) value = -value;
    const double scale = std::pow(10.0, decimals);
    // Half a unit of the last place is added before the split so that a carry reaches the whole
    // part: 9.999 with two decimals becomes 10.004 and shows as "$10.00".
    value += 0.5 / scale;
    // Infinities and NaNs must leave here: fmod would give PutDigit a NaN, and converting that to
    // int is undefined.
    if (!std::isfinite(value)) {
        FormatNonFinite(negative ? -value : value, out);
        return;
    }
    CurrencyWriter writer;
    if (decimals > 0) {
        double whole = 0;
        double fraction = std::floor(std::modf(value, &whole) * scale);
        // Runs once per decimal rather than until fraction is zero, so leading zeros survive: 0.05
        // with two decimals leaves fraction 5 and writes '5', then '0'.
        for (int i = 0; i < decimals && !writer.Full(); ++i) {
            writer.PutDigit(fraction);
            fraction = std::floor(fraction / 10.0);
        }
        writer.Put('.');
    }
    const double whole = std::floor(value);
    double rest = whole;
    for (int count = 0; rest > 0 && !writer.Full(); ++count) {
        // The comma is written only when another digit follows a full group: 1234 goes out as 4,
        // 3, 2, comma, 1.
        if (count > 0 && count % 3 == 0) writer.Put(',');
        writer.PutDigit(rest);
        rest = std::floor(rest / 10.0);
    }
    if (whole == 0) writer.Put('0');
    if (negative) writer.Put('-');
    writer.Put('$');
    writer.Store(out);
}

int ParseInteger(const char* text, std::int32_t& out) {
    out = 0;
    if (text == nullptr) return 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsIntegerChar(static_cast<unsigned char>(*p)) == 0) return 0;
    }
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // The magnitude saturates one past the largest value, which is exactly
    // the magnitude of the smallest; strtol on a 32-bit long clamps the same.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; IsDigit(*p); ++p) {
        // At most 2147483648 × 10 + 9 before the clamp, so 64 bits are enough however long the
        // text is.
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) magnitude = limit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    out = static_cast<std::int32_t>(value > limit - 1 ? limit - 1 : value);
    return 1;
}

int ParseNumber(const char* text, int style, double& out) {
    out = 0.0;
    if (text == nullptr) return 1;
    std::string kept;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsNumberChar(static_cast<unsigned char>(*p), style) == 0) return 0;
        if (IsDigit(*p) || *p == '.' || *p == '-') kept.push_back(*p);
    }
    double value = 0.0;
    const char* first = kept.data();
    // Reads the longest number at the start: "1.2.3" gives 1.2. A text without one, such as "-",
    // fails and becomes 0.0 below.
    const auto result = std::from_chars(first, first + kept.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        value = OutOfRange({first, static_cast<std::size_t>(result.ptr - first)});
    } else if (result.ec != std::errc{}) {
        value = 0.0;
    }
    out = style == 1 ? value / 100.0 : value;
    return 1;
}
