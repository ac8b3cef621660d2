/*
 * Converts seconds since midnight to clock text and back. ParseTime strips and checks the text,
 * then picks one of two parsers by style. Both let ScanTimeFields split the text at the colons,
 * take apart a longer number typed without colons, and leave the range checks and the 12-hour
 * conversion to StoreTime. They set out to -1 first and StoreTime writes it only after its checks,
 * so a failure leaves -1.
 */
#include "format/times.h"

#include "format/detail/TextBuilder.h"
#include "format/detail/digits.h"
#include "format/filters.h"

#include <cassert>

namespace {

// A time text: up to three numbers split at ':', and the day-half marker.
struct TimeFields {
    std::int32_t numbers[3] = {0, 0, 0};
    int colons = 0;
    // Digits typed before the first ':', counted only as far as the rules need.
    int hourDigits = 0;
    // 'A' or 'P', in upper case whatever was typed, or 0 for a 24-hour time.
    char marker = 0;
};

bool IsMarker(char ch) { return ch == 'A' || ch == 'a' || ch == 'P' || ch == 'p'; }

// 1 when text is digits, at most maxColons colons and one marker at the end
// (followed by one 'M' at most). Spaces are skipped wherever they are.
int ScanTimeFields(const char* text, int maxColons, TimeFields& fields) {
    bool sawM = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const char ch = *p;
        if (ch == ' ') continue;
        // After the marker only spaces and a single M may follow, so "9P5" fails here.
        if (fields.marker != 0) {
            if ((ch == 'M' || ch == 'm') && !sawM) {
                sawM = true;
                continue;
            }
            return 0;
        }
        if (ch == ':') {
            // Also keeps the index into numbers in range, so maxColons must not exceed 2.
            if (fields.colons == maxColons) return 0;
            ++fields.colons;
        } else if (IsDigit(ch)) {
            std::int32_t& number = fields.numbers[fields.colons];
            number = AddDigit(number, ch);
            // Leading zeros count, which the value alone would hide: "0905" has four digits but is
            // the number 905. Counting to 7 is enough to tell too many digits from six.
            if (fields.colons == 0 && fields.hourDigits < 7) ++fields.hourDigits;
        } else if (IsMarker(ch)) {
            fields.marker = ch == 'a' || ch == 'A' ? 'A' : 'P';
        } else {
            return 0;
        }
    }
    return 1;
}

// Checks the parts and stores the time; a 12-hour clock maps 12A to hour 0.
int StoreTime(char marker, std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
              std::int32_t& out) {
    if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return 0;
    if (marker != 0) {
        if (hours < 1 || hours > 12) return 0;
        // The remainder turns 12 into 0 before the P half adds 12: 12A is 0, 12P is 12 and 9P is
        // 21.
        hours = hours % 12 + (marker == 'P' ? 12 : 0);
    } else if (hours < 0 || hours > 23) {
        return 0;
    }
    out = TimeValue(hours, minutes, seconds);
    return 1;
}

void AppendClock(TextBuilder& text, int hours, int minutes, const int* seconds) {
    text.AppendInteger(hours, 2);
    text.Append(':');
    text.AppendInteger(minutes, 2);
    if (seconds != nullptr) {
        text.Append(':');
        text.AppendInteger(*seconds, 2);
    }
}

}  // namespace

std::int32_t TimeValue(int hours, int minutes, int seconds) {
    const std::int64_t value = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    return static_cast<std::int32_t>(value);
}

TimeParts SplitTime(std::int32_t seconds) {
    return {seconds / 3600, seconds % 3600 / 60, seconds % 60};
}

void FormatTime(std::int32_t seconds, char* out, int style, int /*flags*/) {
    assert(out != nullptr);
    TextBuilder text;
    if (seconds == -1) {
        text.Store(out);
        return;
    }
    const TimeParts time = SplitTime(seconds);
    // Maps 13 to 1 and keeps 12 as 12. Hour 0 gives -1 % 12 + 1, which is 0 because the remainder
    // keeps the sign, and the next line makes that 12.
    int hour12 = (time.hours - 1) % 12 + 1;
    if (hour12 == 0) hour12 = 12;
    const char letter = time.hours < 12 ? 'A' : 'P';
    switch (style) {
        case 1:
        case 4:
            AppendClock(text, hour12, time.minutes, style == 4 ? &time.seconds : nullptr);
            text.Append(' ');
            text.Append(letter);
            text.Append('M');
            break;
        case 2: AppendClock(text, time.hours, time.minutes, nullptr); break;
        case 3:
            AppendClock(text, hour12, time.minutes, &time.seconds);
            text.Append(letter);
            break;
        case 5: AppendClock(text, time.hours, time.minutes, &time.seconds); break;
        default:
            AppendClock(text, hour12, time.minutes, nullptr);
            text.Append(letter);
            break;
    }
    text.Store(out);
}

int ParseTime(char* text, int style, std::int32_t& out) {
    out = -1;
    if (text != nullptr) {
        char* kept = text;
        for (const char* p = text; *p != '\0'; ++p) {
            // kept never gets ahead of p, so the text can be packed in place. It must be writable,
            // and it changes even when the style is refused below.
            if (*p != ' ') *kept++ = *p;
        }
        *kept = '\0';
    }
    if (style < 0 || style > 5) return 0;
    if (text == nullptr) return 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsTimeChar(static_cast<unsigned char>(*p), style) == 0) return 0;
    }
    // Has to return before the parsers, which read an empty text as all zeros and would store
    // midnight instead of -1.
    if (*text == '\0') return 1;
    return style <= 2 ? ParseHoursMinutes(text, out) : ParseHoursMinutesSeconds(text, out);
}

int ParseHoursMinutes(const char* text, std::int32_t& out) {
    out = -1;
    TimeFields fields;
    if (ScanTimeFields(text != nullptr ? text : "", 1, fields) == 0) return 0;
    std::int32_t hours = fields.numbers[0];
    std::int32_t minutes = fields.numbers[1];
    // Three or four digits without a colon are hours and minutes together: "905" splits into 9 and
    // 5. One or two digits are hours alone.
    if (fields.colons == 0 && fields.hourDigits >= 3) {
        if (fields.hourDigits > 4) return 0;
        hours = fields.numbers[0] / 100;
        minutes = fields.numbers[0] % 100;
    }
    return StoreTime(fields.marker, hours, minutes, 0, out);
}

int ParseHoursMinutesSeconds(const char* text, std::int32_t& out) {
    out = -1;
    TimeFields fields;
    if (ScanTimeFields(text != nullptr ? text : "", 2, fields) == 0) return 0;
    std::int32_t hours = fields.numbers[0];
    std::int32_t minutes = fields.numbers[1];
    std::int32_t seconds = fields.numbers[2];
    if (fields.colons == 0 && fields.hourDigits >= 3) {
        const std::int32_t v = fields.numbers[0];
        if (fields.hourDigits <= 4) {
            hours = v / 100;
            minutes = v % 100;
        } else if (fields.hourDigits <= 6) {
            // Five or six digits hold the seconds too: 90530 gives 9, then 905 % 100 = 5, then 30.
            hours = v / 10000;
            minutes = v / 100 % 100;
            seconds = v % 100;
        } else {
            return 0;
        }
    }
    return StoreTime(fields.marker, hours, minutes, seconds, out);
}
