// The calendar under date values: 32-bit day numbers counted from
// February 1 of year 0 (day 0) of the proleptic Gregorian calendar, the
// month tables, and "today" from a clock that tests can replace.
#pragma once

#include <cstdint>

inline constexpr char DateSeparator = '/';

// Indexed by month 1 to 12; index 0 is unused.
inline constexpr const char* MonthNames[13] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
// May, June and July are written out, without a period.
inline constexpr const char* MonthAbbreviations[13] = {
    "", "Jan.", "Feb.", "Mar.", "Apr.", "May", "June", "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// February allows 29 here; February 29 is tested against the leap-year rule
// on its own.
inline constexpr int DaysInMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct CalendarDate {
    int month;
    int day;
    int year;
};

// Day number of a date; March 5, 1997 is 729,422. Dates far outside the
// years 0 to 4000 wrap to 32 bits.
[[nodiscard]] std::int32_t DayNumber(int month, int day, int year);
// The date that DayNumber makes the day number from; the day number is
// taken as unsigned, so every 32-bit value gives a real date.
[[nodiscard]] CalendarDate SplitDayNumber(std::int32_t dayNumber);
// 1 for a Gregorian leap year: divisible by 4, and not by 100 unless by 400.
[[nodiscard]] int IsLeapYear(int year);

// Day number of the current local date, or what the installed source says.
[[nodiscard]] std::int32_t TodayDayNumber();
using TodaySource = std::int32_t (*)();
// Installs a source of today's day number (null restores the system clock);
// returns the old one.
TodaySource SetTodaySource(TodaySource source);
