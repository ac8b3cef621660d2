// Fuzz target: the value parsers, character filters and formatters of
// format/. The first bytes choose the operation, a style, flags and a
// value; the rest is the text to parse. Texts and output buffers are heap
// blocks of their exact size so that any read or write past them is seen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "format/calendar.h"
#include "format/dates.h"
#include "format/filters.h"
#include "format/flags.h"
#include "format/numbers.h"
#include "format/times.h"
#include "fuzz/require.h"

namespace {

// A fixed "today", so that a run does not depend on the clock.
std::int32_t FixedToday() { return DayNumber(3, 5, 1997); }

struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    double Double() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The rest as a terminated text in a block of exactly its size.
    std::unique_ptr<char[]> Text() {
        auto text = std::make_unique<char[]>(size + 1);
        std::memcpy(text.get(), data, size);
        text[size] = '\0';
        size = 0;
        return text;
    }
};

// A formatter's output: terminated within FormatTextSize bytes.
class OutputText {
public:
    OutputText() : m_bytes(std::make_unique<char[]>(FormatTextSize)) {
        std::memset(m_bytes.get(), 0x5a, FormatTextSize);
    }
    char* Get() { return m_bytes.get(); }
    void Check() const {
        Require(std::memchr(m_bytes.get(), '\0', FormatTextSize) != nullptr, "formatted text ends within its buffer");
    }

private:
    std::unique_ptr<char[]> m_bytes;
};

void FuzzParsers(int operation, int style, Input& input) {
    auto text = input.Text();
    std::int32_t whole = 0;
    double number = 0;
    switch (operation) {
        case 0: (void)ParseInteger(text.get(), whole); break;
        case 1: (void)ParseNumber(text.get(), style, number); break;
        case 2:
            if (ParseDate(text.get(), style, whole) == 1 && whole != 0 && (style == 0 || style == 2)) {
                // A parsed date shows in style 2 as a text that parses back to it.
                OutputText shown;
                FormatDate(whole, shown.Get(), 2, 0);
                std::int32_t again = 0;
                const CalendarDate date = SplitDayNumber(whole);
                Require(date.year < 100 || (ParseDate(shown.Get(), 2, again) == 1 && again == whole),
                        "a parsed date shown in style 2 parses back to itself");
            }
            break;
        case 3: (void)ParseFullDate(text.get(), whole); break;
        case 4: (void)ParseMonthYear(text.get(), whole); break;
        case 5: (void)ParseTime(text.get(), style, whole); break;
        case 6: (void)ParseHoursMinutes(text.get(), whole); break;
        default: (void)ParseHoursMinutesSeconds(text.get(), whole); break;
    }
}

void FuzzInteger(int flags, Input& input, OutputText& out) {
    const std::int32_t value = input.Int32();
    const int width = input.Byte();
    FormatInteger(value, out.Get(), flags, width);
    out.Check();
    std::int32_t back = 0;
    // Every whole number reads back as itself, zero-padded or not.
    Require((value == 0 && (flags & FmtBlankZero) != 0) || (ParseInteger(out.Get(), back) == 1 && back == value),
            "a whole number reads back as itself");
}

void FuzzNumber(int style, int flags, Input& input, OutputText& out) {
    const double value = input.Double();
    // Half the inputs take the everyday range of places and widths.
    const int rawDecimals = static_cast<std::int16_t>(input.Int32());
    const int rawWidth = static_cast<std::int16_t>(input.Int32());
    const bool everyday = (rawDecimals & 0x100) == 0;
    const int decimals = everyday ? rawDecimals % 12 : rawDecimals;
    const int width = everyday ? rawWidth % 40 : rawWidth;
    FormatNumber(value, out.Get(), style, decimals, flags, width);
    out.Check();
    // A plain number of ordinary size reads back to within half its last
    // shown place.
    if (style == 0 && std::isfinite(value) && std::fabs(value) < 1e15 && decimals >= 0 && decimals <= 10 &&
        width >= 0 && width < 64) {
        double back = 0;
        const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-15;
        Require(ParseNumber(out.Get(), 0, back) == 1 && std::fabs(back - value) <= tolerance,
                "a plain number reads back to within half its last place");
    }
}

void FuzzTime(int style, int flags, Input& input, OutputText& out) {
    const std::int32_t seconds = input.Int32();
    FormatTime(seconds, out.Get(), style, flags);
    out.Check();
    (void)SplitTime(seconds);
    // A time of day shows as a text that parses back to it, to the minute
    // in the styles without seconds.
    if (seconds >= 0 && seconds < 86400 && style >= 0 && style <= 5) {
        char shown[FormatTextSize];
        std::memcpy(shown, out.Get(), FormatTextSize);
        std::int32_t back = -1;
        const std::int32_t expected = style <= 2 ? seconds - seconds % 60 : seconds;
        Require(ParseTime(shown, style, back) == 1 && back == expected, "a time reads back to what was shown");
    }
}

void FuzzFormatters(int operation, int style, int flags, Input& input) {
    OutputText out;
    switch (operation) {
        case 0: FuzzInteger(flags, input, out); break;
        case 1: FuzzNumber(style, flags, input, out); break;
        case 2: {
            const double value = input.Double();
            FormatCurrency(value, out.Get(), static_cast<std::int16_t>(input.Int32()));
            break;
        }
        case 3: {
            const std::int32_t day = input.Int32();
            FormatDate(day, out.Get(), style, flags);
            (void)SplitDayNumber(day);
            break;
        }
        default: FuzzTime(style, flags, input, out); break;
    }
    out.Check();
}

void FuzzFilters(int style, Input& input) {
    const int ch = input.Int32();
    (void)IsIntegerChar(ch);
    (void)IsDateChar(ch, style);
    (void)IsNumberChar(ch, style);
    (void)IsTimeChar(ch, style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TodaySource installed = SetTodaySource(FixedToday);
    (void)installed;
    Input input{data, size};
    const int selector = input.Byte();
    // Styles range past the defined ones, negative ones included.
    const int styleByte = input.Byte();
    const int style = styleByte < 128 ? styleByte : styleByte - 256;
    const int flags = input.Byte() & 3;
    switch (selector % 3) {
        case 0: FuzzParsers(selector / 3 % 8, style, input); break;
        case 1: FuzzFormatters(selector / 3 % 5, style, flags, input); break;
        default: FuzzFilters(style, input); break;
    }
    return 0;
}
