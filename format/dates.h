// Dates (day numbers, see calendar.h) to and from display text.
//
// Styles: 0 "03/05/97", 1 "030597", 2 "03/05/1997", 3 "Mar. 5, 1997",
// 4 "March 5, 1997", 5 "March 5", 6 "03/97", 7 "0397", 8 "03/1997",
// 9 "Mar. 1997", 10 "March 1997", 11 "03/05"; any other style formats as 0.
// Only styles 0 and 2 (month, day, year) and 6 and 8 (month, year) parse.
#pragma once

#include <cstdint>

// Writes the date into out (FormatTextSize bytes). Day number 0 with
// FmtBlankZero gives empty text; without it, February 1 of year 0.
void FormatDate(std::int32_t dayNumber, char* out, int style, int flags);

// Parsers store their day number, 0 for none, whatever the result; they
// return 1 or 0. An empty text in a parseable style is "no date": 0 and 1.
[[nodiscard]] int ParseDate(const char* text, int style, std::int32_t& out);
// Month, day and year: "3/5/97", "3-5-1997", "030597", "03051997", or
// "0305" in the current year; two-digit years 0 to 50 are 2000 to 2050.
[[nodiscard]] int ParseFullDate(const char* text, std::int32_t& out);
// Month and year, stored as the first day of the month: "3/97", "397",
// "031997", or "3" in the current year.
[[nodiscard]] int ParseMonthYear(const char* text, std::int32_t& out);
