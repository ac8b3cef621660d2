/*
 * Turns day numbers into date text in numbered styles, and typed text back into day numbers.
 * ParseDate checks the style and the characters, then hands over to ParseMonthYear or
 * ParseFullDate. Both take the text apart with ScanDateFields, split a number without separators
 * by its size, check the ranges and end in DayNumber. The parsers answer 1 or 0 and clear the
 * result first, so a failed parse leaves 0 there. Today's date is consulted where the text leaves
 * the year out.
 */
#include "format/dates.h"

#include "format/calendar.h"
#include "format/detail/TextBuilder.h"
#include "format/detail/digits.h"
#include "format/filters.h"
#include "format/flags.h"

#include <cassert>

namespace {

// A date text splits into at most three numbers at '/' or '-'.
struct DateFields {
    std::int32_t numbers[3] = {0, 0, 0};
    int separators = 0;
};

// 1 when text is digits and at most maxSeparators separators; empty parts
// count as 0.
int ScanDateFields(const char* text, int maxSeparators, DateFields& fields) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '/' || *p == '-') {
            // Tested before the count grows, because the count is also the index of the number
            // being filled: with a limit of 2 it stays within the three slots.
            if (fields.separators == maxSeparators) return 0;
            ++fields.separators;
        } else if (IsDigit(*p)) {
            std::int32_t& number = fields.numbers[fields.separators];
            number = AddDigit(number, *p);
        } else {
            return 0;
        }
    }
    return 1;
}

// Goes through TodayDayNumber, so a source installed with SetTodaySource also decides the year
// filled in here.
int CurrentYear() { return SplitDayNumber(TodayDayNumber()).year; }

// Two-digit years: 0 to 50 are 2000 to 2050, 51 to 99 are 1951 to 1999.
int ExpandYear(int year) {
    // Goes by value, not by the digits typed: 0097 arrives as 97 and becomes 1997 as well.
    if (year <= 50) return year + 2000;
    if (year <= 99) return year + 1900;
    return year;
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// Splits a digits-only full date by its size: MMDD, MMDDYY or MMDDYYYY.
bool SplitDateDigits(std::int32_t v, int& month, int& day, int& year) {
    // Leading zeros are gone from the number, so its size tells the form: 0305 arrives as 305,
    // month 3 and day 5; 030597 as 30597, with year 97; 03051997 as 3051997. The ranges do not
    // overlap, and values between them, such as 1232, fail. The day is not vetted here: 150 passes
    // as day 50 and ParseFullDate turns it down.
    if (InRange(v, 101, 1231)) {
        month = v / 100;
        day = v % 100;
        year = CurrentYear();
    } else if (InRange(v, 10100, 123199)) {
        month = v / 10000;
        day = v / 100 % 100;
        year = v % 100;
    } else if (InRange(v, 1010000, 12319999)) {
        month = v / 1000000;
        day = v / 10000 % 100;
        year = v % 10000;
    } else {
        return false;
    }
    return true;
}

// Splits a digits-only month and year by its size: M, MMYY or MMYYYY.
bool SplitMonthDigits(std::int32_t v, int& month, int& year) {
    // 3 is March of the current year, 397 is month 3 of year 97, and 31997 is month 3 of 1997.
    // Values in the gaps, such as 13 to 99, fail.
    if (InRange(v, 1, 12)) {
        month = v;
        year = CurrentYear();
    } else if (InRange(v, 100, 1299)) {
        month = v / 100;
        year = v % 100;
    } else if (InRange(v, 10000, 129999)) {
        month = v / 10000;
        year = v % 10000;
    } else {
        return false;
    }
    return true;
}

void AppendNumericDate(TextBuilder& text, const CalendarDate& date, bool withDay, bool separated,
                       int yearWidth) {
    text.AppendInteger(date.month, 2);
    if (separated) text.Append(DateSeparator);
    if (withDay) {
        text.AppendInteger(date.day, 2);
        if (separated) text.Append(DateSeparator);
    }
    // Two-digit output drops the century: 1950 is written as 50, which ExpandYear reads back as
    // 2050.
    text.AppendInteger(yearWidth == 2 ? date.year % 100 : date.year, yearWidth);
}

}  // namespace

void FormatDate(std::int32_t dayNumber, char* out, int style, int flags) {
    assert(out != nullptr);
    TextBuilder text;
    // Without the flag, day 0 is written as a real date, February 1 of year 0.
    if (dayNumber == 0 && (flags & FmtBlankZero) != 0) {
        text.Store(out);
        return;
    }
    const CalendarDate date = SplitDayNumber(dayNumber);
    switch (style) {
        case 1: AppendNumericDate(text, date, true, false, 2); break;
        case 2: AppendNumericDate(text, date, true, true, 4); break;
        case 3:
        case 4:
            text.Append(style == 3 ? MonthAbbreviations[date.month] : MonthNames[date.month]);
            text.Append(' ');
            text.AppendInteger(date.day);
            text.Append(", ");
            text.AppendInteger(date.year);
            break;
        case 5:
            text.Append(MonthNames[date.month]);
            text.Append(' ');
            text.AppendInteger(date.day);
            break;
        case 6: AppendNumericDate(text, date, false, true, 2); break;
        case 7: AppendNumericDate(text, date, false, false, 2); break;
        case 8: AppendNumericDate(text, date, false, true, 4); break;
        case 9:
        case 10:
            text.Append(style == 9 ? MonthAbbreviations[date.month] : MonthNames[date.month]);
            text.Append(' ');
            text.AppendInteger(date.year);
            break;
        case 11:
            text.AppendInteger(date.month, 2);
            text.Append(DateSeparator);
            text.AppendInteger(date.day, 2);
            break;
        default: AppendNumericDate(text, date, true, true, 2); break;
    }
    text.Store(out);
}

int ParseDate(const char* text, int style, std::int32_t& out) {
    out = 0;
    // Other styles can be written but not read, and fail even for null or empty text.
    if (style != 0 && style != 2 && style != 6 && style != 8) return 0;
    if (text == nullptr) return 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsDateChar(static_cast<unsigned char>(*p), style) == 0) return 0;
    }
    // Empty text succeeds with day 0. The parsers below would refuse it, since the number 0 fits
    // none of their forms.
    if (*text == '\0') return 1;
    return style == 6 || style == 8 ? ParseMonthYear(text, out) : ParseFullDate(text, out);
}

int ParseFullDate(const char* text, std::int32_t& out) {
    out = 0;
    DateFields fields;
    if (ScanDateFields(text != nullptr ? text : "", 2, fields) == 0) return 0;
    int month = 0;
    int day = 0;
    int year = 0;
    if (fields.separators == 0) {
        if (!SplitDateDigits(fields.numbers[0], month, day, year)) return 0;
    } else {
        month = fields.numbers[0];
        day = fields.numbers[1];
        // 3/5 takes the current year, but 3/5/ has two separators and an empty year, which counts
        // as 0 and becomes 2000.
        year = fields.separators == 1 ? CurrentYear() : fields.numbers[2];
    }
    // The month must pass before the next line uses it as an index into DaysInMonth.
    if (!InRange(month, 1, 12) || !InRange(year, 0, 4000)) return 0;
    if (!InRange(day, 1, DaysInMonth[month])) return 0;
    year = ExpandYear(year);
    if (month == 2 && day == 29 && IsLeapYear(year) == 0) return 0;
    out = DayNumber(month, day, year);
    return 1;
}

int ParseMonthYear(const char* text, std::int32_t& out) {
    out = 0;
    DateFields fields;
    if (ScanDateFields(text != nullptr ? text : "", 1, fields) == 0) return 0;
    int month = 0;
    int year = 0;
    if (fields.separators == 0) {
        if (!SplitMonthDigits(fields.numbers[0], month, year)) return 0;
    } else {
        month = fields.numbers[0];
        year = fields.numbers[1];
    }
    if (!InRange(month, 1, 12) || !InRange(year, 0, 4000)) return 0;
    // A month without a day stands for its first day.
    out = DayNumber(month, 1, ExpandYear(year));
    return 1;
}
