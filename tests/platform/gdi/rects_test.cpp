// Rectangle lists, checked pixel by pixel: a list must cover exactly the
// pixels it should, each once, with no empty piece.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/raster/rects.h"

namespace {

using Pixels = std::function<bool(int, int)>;
using Region = std::vector<RECT>;

// Left and top belong to the rectangle, right and bottom do not: {0, 0, 10, 10} holds x = 9 but
// not 10. Rectangles that share an edge thus share no pixel, and an empty or inverted one holds
// none.
bool Holds(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Gives the tests a pixel-level answer that does not depend on the list functions being checked.
bool HoldsAny(const Region& region, int x, int y) {
    for (const RECT& r : region)
        if (Holds(r, x, y)) return true;
    return false;
}

// Every pixel of a grid around the cases: covered once where expected,
// nowhere else.
::testing::AssertionResult CoversExactly(const Region& region, const Pixels& expected) {
    // Empty pieces are looked for first because they cover no pixel, so the counting below would
    // not notice them.
    for (const RECT& r : region)
        if (RectEmpty(r))
            return ::testing::AssertionFailure() << "empty piece " << r.left << "," << r.top << "," << r.right
                                                 << "," << r.bottom;
    // The grid runs from -6 to 25 both ways. Coordinates in new cases should stay inside it, since
    // pixels beyond are not looked at. A count of 2 means that two pieces overlap.
    for (int y = -6; y < 26; ++y) {
        for (int x = -6; x < 26; ++x) {
            int count = 0;
            for (const RECT& r : region) count += Holds(r, x, y) ? 1 : 0;
            const int want = expected(x, y) ? 1 : 0;
            if (count != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " covered " << count
                                                     << " times, want " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares the edges as they are, so two empty rectangles with different coordinates are not the
// same. Tests that expect nothing therefore ask for exactly {0, 0, 0, 0}.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One cut and the number of rectangles that must remain. The number fixes how finely the rest is
// split, which pixel cover alone would not show.
struct SubtractCase {
    const char* name;
    Region region;
    RECT cut;
    std::size_t pieces;
};

// A cut leaves up to four pieces of a rectangle, one per side where something remains. {3, 3, 6,
// 6} inside the square leaves all four; {-2, 2, 3, 6} reaches past the left edge and leaves three.
// A cut across two rectangles is applied to each: {3, 3, 7, 6} leaves 3 + 3 = 6.
TEST(RectLists, SubtractLeavesWhatTheCutMisses) {
    const Region square{{0, 0, 10, 10}};
    const SubtractCase cases[] = {
        {"inside splits into four", square, {3, 3, 6, 6}, 4},
        {"covers all", square, {-1, -1, 11, 11}, 0},
        {"equals the rectangle", square, {0, 0, 10, 10}, 0},
        {"touches the right edge", square, {10, 0, 15, 10}, 1},
        {"touches the bottom edge", square, {0, 10, 10, 12}, 1},
        {"touches the left edge", square, {-4, 2, 0, 8}, 1},
        {"touches a corner", square, {10, 10, 12, 12}, 1},
        {"over the left edge", square, {-2, 2, 3, 6}, 3},
        {"over a corner", square, {7, 7, 12, 12}, 2},
        {"across the width", square, {-1, 4, 11, 6}, 2},
        {"down the height", square, {4, -1, 6, 11}, 2},
        {"one pixel", square, {9, 9, 10, 10}, 2},
        {"empty cut", square, {5, 5, 5, 8}, 1},
        {"inverted cut", square, {6, 6, 3, 3}, 1},
        {"empty region", {}, {0, 0, 5, 5}, 0},
        {"across two rectangles", {{0, 0, 5, 10}, {5, 0, 10, 10}}, {3, 3, 7, 6}, 6},
        {"between two rectangles", {{0, 0, 4, 10}, {6, 0, 10, 10}}, {4, 0, 6, 10}, 2},
    };
    for (const SubtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The subtraction edits its argument, so it gets a copy; the expectation below still reads
        // the original from the case.
        Region region = c.region;
        SubtractRect(region, c.cut);
        EXPECT_TRUE(CoversExactly(region, [&](int x, int y) {
            return HoldsAny(c.region, x, y) && !Holds(c.cut, x, y);
        }));
        EXPECT_EQ(region.size(), c.pieces);
    }
}

// The cut fills the gap between the two rectangles and touches both without sharing a pixel.
// Neither may be split, changed or moved in the list.
TEST(RectLists, CutThatMissesLeavesRectanglesAsTheyWere) {
    const Region region{{0, 0, 10, 10}, {20, 0, 25, 5}};
    Region cut = region;
    SubtractRect(cut, RECT{10, 0, 20, 10});
    ASSERT_EQ(cut.size(), 2U);
    EXPECT_TRUE(SameRect(cut[0], region[0]));
    EXPECT_TRUE(SameRect(cut[1], region[1]));
}

struct IntersectCase {
    const char* name;
    RECT a;
    RECT b;
    RECT expected;
};

// Each pair is tried in both orders. Rectangles that only touch, or of which one is empty, must
// give all zeros, not a leftover with zero width somewhere else.
TEST(RectLists, IntersectionIsTheCommonPartOrNothing) {
    const RECT square{0, 0, 10, 10};
    const RECT none{0, 0, 0, 0};
    const IntersectCase cases[] = {
        {"overlap", square, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {"inside", square, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"one pixel", square, {9, 9, 20, 20}, {9, 9, 10, 10}},
        {"touching edges", square, {10, 0, 20, 10}, none},
        {"touching corners", square, {10, 10, 20, 20}, none},
        {"apart", square, {12, 12, 20, 20}, none},
        {"empty side", {3, 3, 3, 8}, square, none},
        {"negative", {-8, -8, -2, -2}, {-5, -6, 5, 5}, {-5, -6, -2, -2}},
    };
    for (const IntersectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRect(IntersectRects(c.a, c.b), c.expected));
        EXPECT_TRUE(SameRect(IntersectRects(c.b, c.a), c.expected));
    }
}

// By hand, the common part is {2, 2, 10, 5} and {2, 5, 4, 8}; the second rectangle of b starts at
// x = 10, where a ends, and adds nothing.
TEST(RectLists, ListIntersectionKeepsPixelsInBoth) {
    const Region a{{0, 0, 10, 5}, {0, 5, 4, 10}};
    const Region b{{2, 2, 12, 8}, {10, 8, 12, 12}};
    EXPECT_TRUE(CoversExactly(IntersectLists(a, b),
                              [&](int x, int y) { return HoldsAny(a, x, y) && HoldsAny(b, x, y); }));
    EXPECT_TRUE(IntersectLists(a, Region{{10, 0, 20, 20}}).empty());
    EXPECT_TRUE(IntersectLists(a, Region{}).empty());
    Region kept = a;
    const RECT keep{2, 2, 12, 8};
    // Unlike IntersectLists this changes the list it is given, so it works on a copy of a.
    IntersectRegion(kept, keep);
    EXPECT_TRUE(CoversExactly(kept, [&](int x, int y) { return HoldsAny(a, x, y) && Holds(keep, x, y); }));
}

// The second rectangle overlaps the first in 25 pixels, which must still be covered once. The
// third only touches, and the last has zero width and must add nothing.
TEST(RectLists, AddingCoversTheUnionOnce) {
    Region region{{0, 0, 10, 10}};
    AddToRegion(region, RECT{5, 5, 15, 15});
    AddToRegion(region, RECT{10, 0, 12, 2});
    AddToRegion(region, RECT{3, 3, 3, 20});
    EXPECT_TRUE(CoversExactly(region, [](int x, int y) {
        return Holds({0, 0, 10, 10}, x, y) || Holds({5, 5, 15, 15}, x, y) || Holds({10, 0, 12, 2}, x, y);
    }));
    EXPECT_TRUE(SameRect(RegionBounds(region), RECT{0, 0, 15, 15}));
}

TEST(RectLists, ManySmallPiecesBecomeTheirBounds) {
    Region region;
    const int limit = static_cast<int>(RegionPieceLimit);
    // Each piece is one pixel wide with a one-pixel gap after it, so no two can be joined into one
    // rectangle. Exactly RegionPieceLimit pieces are still kept apart.
    for (int i = 0; i < limit; ++i) AddToRegion(region, RECT{2 * i, 0, 2 * i + 1, 1});
    ASSERT_EQ(region.size(), RegionPieceLimit);
    // One piece beyond the limit replaces the list by its bounding box. From then on the region
    // also covers the gaps, more pixels than were added.
    AddToRegion(region, RECT{0, 5, 1, 6});
    ASSERT_EQ(region.size(), 1U);
    EXPECT_TRUE(SameRect(region[0], RECT{0, 0, 2 * limit - 1, 6}));
}

// An empty rectangle must not stretch the bounds: had {5, 1, 5, 9} counted, the top would be 1 and
// the bottom 9. UnionRects gives the box around both rectangles, including the space between them.
TEST(RectLists, BoundsLeaveOutEmptyRectangles) {
    EXPECT_TRUE(SameRect(RegionBounds({}), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(RegionBounds({{8, 8, 8, 8}, {2, 3, 4, 6}, {5, 1, 5, 9}}), RECT{2, 3, 4, 6}));
    EXPECT_TRUE(SameRect(UnionRects(RECT{2, 3, 4, 6}, RECT{12, 1, 13, 2}), RECT{2, 1, 13, 6}));
}

}  // namespace
