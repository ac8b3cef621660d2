// How large the display's window is and how many screen pixels show one
// desktop pixel: from LISTXFR_SCALE and the screen's usable area. Kept
// apart from the SDL backend so that the rules can be tried without a
// display. Owned by platform/backends/.
#pragma once

#include <string>

#include "platform/types.h"

// The smallest desktop the main screen fits in: a scale is refused only
// when this much would not fit the screen.
constexpr int SmallestDesktopWidth = 640;
constexpr int SmallestDesktopHeight = 480;

struct WindowPlan {
    int scale = 1;
    SIZE desktop{};    // desktop pixels
    std::string note;  // a line for standard error, empty when none
};

// scaleValue: LISTXFR_SCALE (null when unset). usable: the screen's usable
// area in screen pixels, 0 by 0 when unknown. room: what a window
// manager's frame takes from it (0 by 0 on a bare server). fallback: the
// desktop when the screen is unknown, also the size that an unset scale
// doubles on screens that have room for it twice.
[[nodiscard]] WindowPlan PlanWindow(const char* scaleValue, SIZE usable, SIZE room, SIZE fallback);
