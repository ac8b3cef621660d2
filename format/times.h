// Times of day (seconds since midnight, -1 for none) to and from display
// text.
//
// Styles: 0 "09:05P", 1 "09:05 PM", 2 "21:05", 3 "09:05:30P",
// 4 "09:05:30 PM", 5 "21:05:30"; any other style formats as 0. Styles 0 to
// 2 parse hours and minutes, 3 to 5 hours, minutes and seconds.
#pragma once

#include <cstdint>

struct TimeParts {
    int hours;
    int minutes;
    int seconds;
};

// hours × 3600 + minutes × 60 + seconds, in 32 bits.
[[nodiscard]] std::int32_t TimeValue(int hours, int minutes, int seconds);
// Hours (÷ 3600), minutes ((mod 3600) ÷ 60) and seconds (mod 60), each
// truncated toward zero.
[[nodiscard]] TimeParts SplitTime(std::int32_t seconds);

// Writes the time into out (FormatTextSize bytes); -1 gives empty text. The
// flags have no effect on times.
void FormatTime(std::int32_t seconds, char* out, int style, int flags);

// Parsers store their time, -1 for none, whatever the result; they return
// 1 or 0. ParseTime first removes every space from text, in place; an
// empty text is "no time": -1 and 1.
[[nodiscard]] int ParseTime(char* text, int style, std::int32_t& out);
// "9:05", "0905", "905P", "9:05 pm", "9"; a lone ":" is midnight.
[[nodiscard]] int ParseHoursMinutes(const char* text, std::int32_t& out);
// As ParseHoursMinutes with seconds: "9:05:30PM", "090530".
[[nodiscard]] int ParseHoursMinutesSeconds(const char* text, std::int32_t& out);
