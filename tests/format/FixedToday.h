// Fixes "today" for the date parsers while a test runs.
#pragma once

#include "format/calendar.h"

class FixedToday {
public:
    explicit FixedToday(std::int32_t dayNumber) {
        s_dayNumber = dayNumber;
        m_previous = SetTodaySource([] { return s_dayNumber; });
    }
    ~FixedToday() { SetTodaySource(m_previous); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

private:
    static inline std::int32_t s_dayNumber = 0;
    TodaySource m_previous = nullptr;
};
