/*
 * Turns a requested scale and the screen's measurements into a scale and a desktop size, keeping
 * no state between calls. A valid request wins over the automatic choice, but either is lowered
 * until the smallest desktop fits. The remaining area divided by that scale gives the desktop.
 */
#include "platform/backends/windowplan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int LargestScale = 8;
// This floor matters only at scale 1, since larger scales have passed Fits: a 300 by 200 screen
// still gets 320 by 240.
constexpr int TinyWidth = 320;
constexpr int TinyHeight = 240;

// A whole number from 1 to LargestScale, digits only; 0 otherwise.
int ParseScale(const char* value) {
    const std::size_t length = std::strlen(value);
    // Two digits at most keep atoi in range; "08" passes as 8, while "10" fails the range check
    // below.
    if (length == 0 || length > 2) return 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (value[i] < '0' || value[i] > '9') return 0;
    }
    const int scale = std::atoi(value);
    return scale >= 1 && scale <= LargestScale ? scale : 0;
}

bool Fits(int scale, SIZE usable, SIZE room) {
    return SmallestDesktopWidth * scale <= usable.cx - room.cx && SmallestDesktopHeight * scale <= usable.cy - room.cy;
}

// With a 1024 by 768 fallback, 1920 by 1080 gives 1 because 2048 columns are needed.
int AutomaticScale(SIZE usable, SIZE room, SIZE fallback) {
    const bool twice = usable.cx - room.cx >= fallback.cx * 2 && usable.cy - room.cy >= fallback.cy * 2;
    return twice ? 2 : 1;
}

}  // namespace

WindowPlan PlanWindow(const char* scaleValue, SIZE usable, SIZE room, SIZE fallback) {
    WindowPlan plan;
    const bool known = usable.cx > 0 && usable.cy > 0;
    const int asked = scaleValue != nullptr ? ParseScale(scaleValue) : 0;
    if (scaleValue != nullptr && asked == 0) {
        plan.note = std::string("listxfr: LISTXFR_SCALE=") + scaleValue +
                    " is not a whole number from 1 to 8; the scale is chosen for the screen.";
    }
    plan.scale = asked != 0 ? asked : (known ? AutomaticScale(usable, room, fallback) : 1);
    while (known && plan.scale > 1 && !Fits(plan.scale, usable, room)) --plan.scale;
    // Asking for 4 on a bare 1920 by 1080 screen ends at 2, as 3 needs 1440 rows. A lowered
    // automatic scale gets no note.
    if (asked != 0 && plan.scale != asked) {
        plan.note = "listxfr: LISTXFR_SCALE=" + std::to_string(asked) + " does not fit the screen; using " +
                    std::to_string(plan.scale) + ".";
    }
    // With no screen size to check against, a requested scale stands as asked.
    if (!known) {
        plan.desktop = fallback;
        return plan;
    }
    // The window fills what the screen offers: the frame is shown maximized.
    plan.desktop = SIZE{std::max(TinyWidth, static_cast<int>(usable.cx - room.cx) / plan.scale),
                        std::max(TinyHeight, static_cast<int>(usable.cy - room.cy) / plan.scale)};
    return plan;
}
