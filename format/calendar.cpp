#include "format/calendar.h"

#include <cmath>
#include <ctime>

namespace {

TodaySource g_today = nullptr;

// Division rounding toward minus infinity, so that the year before year 0
// counts its leap days like every other year (February 1 of year 0 is day 0).
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return value % divisor != 0 && value < 0 ? quotient - 1 : quotient;
}

bool IsLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days before the month m' of a March-based year, plus the 28 that put
// February 1 of year 0 at day 0: the whole part of 30.6 m' - 2.2.
std::int64_t DaysBeforeMonth(std::int64_t marchMonth) { return (306 * marchMonth - 22) / 10; }

// Day count at the start of a March-based year; its March 1 is this plus 29.
std::int64_t YearBase(std::int64_t year) {
    const std::int64_t century = FloorDivide(year, 100);
    const std::int64_t rest = year - 100 * century;
    return 365 * year + 24 * century + rest / 4 + FloorDivide(century, 4);
}

std::int32_t SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return DayNumber(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

}  // namespace

std::int32_t DayNumber(int month, int day, int year) {
    // January and February belong to the March-based year before.
    const std::int64_t marchMonth = month > 2 ? month - 2 : month + 10;
    const std::int64_t marchYear = month > 2 ? year : std::int64_t{year} - 1;
    return static_cast<std::int32_t>(YearBase(marchYear) + DaysBeforeMonth(marchMonth) + day);
}

CalendarDate SplitDayNumber(std::int32_t dayNumber) {
    const auto n = static_cast<std::int64_t>(static_cast<std::uint32_t>(dayNumber));
    auto year = static_cast<std::int64_t>(static_cast<double>(n) / 365.2435);
    std::int64_t rem = n - YearBase(year);
    // The estimate falls behind by about a day per thousand years; from the
    // year 29,504 on it can miss a whole year, which would give months above
    // 12. Step forward to the year that holds the day (a few dozen steps at
    // most in 32 bits).
    while (rem >= 394 + (IsLeap(year + 1) ? 1 : 0)) {
        rem -= 365 + (IsLeap(year + 1) ? 1 : 0);
        ++year;
    }
    const auto k = static_cast<std::int64_t>(std::ceil((static_cast<double>(rem) + 2.2) / 30.6)) - 1;
    if (k == 0) {
        // The estimate is a year late: a late-February date or January 31.
        if (IsLeap(year)) ++rem;
        if (rem == 0) return {1, 31, static_cast<int>(year)};
        return {2, static_cast<int>(rem), static_cast<int>(year)};
    }
    const std::int64_t month = k + 2 > 12 ? k + 2 - 12 : k + 2;
    const std::int64_t calendarYear = rem > 334 ? year + 1 : year;
    return {static_cast<int>(month), static_cast<int>(rem - DaysBeforeMonth(k)),
            static_cast<int>(calendarYear)};
}

int IsLeapYear(int year) { return IsLeap(year) ? 1 : 0; }

std::int32_t TodayDayNumber() { return g_today != nullptr ? g_today() : SystemToday(); }

TodaySource SetTodaySource(TodaySource source) {
    TodaySource previous = g_today;
    g_today = source;
    return previous;
}
