/*
 * Runs PlanWindow over a table of LISTXFR_SCALE values, screen sizes and frame room, and checks
 * the scale, the desktop size and the note it answers with. Each row stands alone, and its name is
 * traced when it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/windowplan.h"

namespace {

constexpr SIZE Desktop{1024, 768};
// Frame room comes off the screen before the division by the scale: 2048 less 16 is 2032, and at
// scale 2 that leaves a desktop 1016 wide.
constexpr SIZE Framed{16, 48};
constexpr SIZE Bare{0, 0};

// The scale is refused only when 640 by 480 would not fit at it; the
// window then fills the usable screen at the scale taken.
TEST(WindowPlan, ScaleAndSizeFollowTheScreen) {
    struct Case {
        const char* name;
        // An unset or refused value lets the screen choose: 2 needs twice 1024 by 768, which 2560
        // by 1600 has. A valid value needs only 640 by 480, so 4 on 2048 by 1536 gives 512 across
        // and falls to 3, with 2048 / 3 cut to 682.
        const char* value;  // LISTXFR_SCALE, null when unset
        SIZE usable;
        SIZE room;
        int scale;
        SIZE desktop;
        const char* note;  // the start of the line for standard error
    } const cases[] = {
        {"unset on a small screen", nullptr, {1024, 768}, Bare, 1, {1024, 768}, ""},
        {"unset with room for the desktop twice", nullptr, {2560, 1600}, Bare, 2, {1280, 800}, ""},
        {"unset framed: the frame's room counts", nullptr, {2048, 1536}, Framed, 1, {2032, 1488}, ""},
        {"issue 22: 2 on 2048 by 1536 fits at 640 by 480", "2", {2048, 1536}, Framed, 2, {1016, 744}, ""},
        {"3 on 2048 by 1536 fits", "3", {2048, 1536}, Bare, 3, {682, 512}, ""},
        {"4 on 2048 by 1536 falls to 3", "4", {2048, 1536}, Bare, 3, {682, 512},
         "listxfr: LISTXFR_SCALE=4 does not fit the screen; using 3."},
        {"2 on 1024 by 768 falls to 1", "2", {1024, 768}, Framed, 1, {1008, 720},
         "listxfr: LISTXFR_SCALE=2 does not fit the screen; using 1."},
        {"8 taken where it fits", "8", {5200, 4000}, Bare, 8, {650, 500}, ""},
        {"0 is refused", "0", {1024, 768}, Bare, 1, {1024, 768}, "listxfr: LISTXFR_SCALE=0 is not a whole number"},
        {"9 is refused", "9", {2560, 1600}, Bare, 2, {1280, 800}, "listxfr: LISTXFR_SCALE=9 is not a whole number"},
        {"a word is refused", "abc", {1024, 768}, Bare, 1, {1024, 768}, "listxfr: LISTXFR_SCALE=abc is not"},
        {"a fraction is refused", "1.5", {1024, 768}, Bare, 1, {1024, 768}, "listxfr: LISTXFR_SCALE=1.5 is not"},
        {"empty is refused", "", {1024, 768}, Bare, 1, {1024, 768}, "listxfr: LISTXFR_SCALE= is not"},
        {"a screen too small keeps a desktop of 320 by 240", nullptr, {300, 200}, Bare, 1, {320, 240}, ""},
        {"an unknown screen: the asked desktop at the asked scale", "2", {0, 0}, Bare, 2, Desktop, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlan plan = PlanWindow(c.value, c.usable, c.room, Desktop);
        EXPECT_EQ(plan.scale, c.scale);
        EXPECT_EQ(plan.desktop.cx, c.desktop.cx);
        EXPECT_EQ(plan.desktop.cy, c.desktop.cy);
        EXPECT_EQ(plan.note.substr(0, std::string(c.note).size()), c.note);
        // An empty expected start matches any note, so this line catches a note that should not be
        // there.
        EXPECT_EQ(plan.note.empty(), c.note[0] == '\0');
    }
}

}  // namespace
