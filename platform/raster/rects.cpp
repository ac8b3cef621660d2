// Rectangle lists: clips, invalid and visible areas.
#include "platform/raster/rects.h"

#include <algorithm>

// Works on half-open rectangles and on lists of them that stand for a set of pixels. The list
// functions build on IntersectRects and RectEmpty, dropping parts that hold no pixel. AddToRegion
// keeps a list free of overlap by using SubtractRect on the newcomer, not on the list. No state is
// kept between calls; regions are changed in place.
bool RectEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    // Rectangles apart give crossed edges: {0, 0, 10, 10} and {20, 0, 30, 10} yield left 20, right
    // 10, which becomes all zeros.
    if (RectEmpty(out)) return RECT{0, 0, 0, 0};
    return out;
}

RECT UnionRects(const RECT& a, const RECT& b) {
    // Without these checks an empty {0, 0, 0, 0} would stretch the result to the origin.
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool PointIn(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

RECT OffsetRectBy(RECT rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void SubtractRect(std::vector<RECT>& region, const RECT& cut) {
    if (RectEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(region.size() + 4);
    for (const RECT& r : region) {
        const RECT overlap = IntersectRects(r, cut);
        if (RectEmpty(overlap)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: above, below, and the two sides of the overlap band.
        if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
        // Full-width strips above and below, sides only as tall as the overlap, so pieces never
        // overlap: {0, 0, 10, 10} minus {3, 3, 6, 6} leaves {0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3,
        // 3, 6} and {6, 3, 10, 6}.
        if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
        if (r.left < overlap.left) out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
        if (overlap.right < r.right) out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
    }
    region.swap(out);
}

void IntersectRegion(std::vector<RECT>& region, const RECT& keep) {
    std::vector<RECT> out;
    for (const RECT& r : region) {
        const RECT part = IntersectRects(r, keep);
        if (!RectEmpty(part)) out.push_back(part);
    }
    region.swap(out);
}

std::vector<RECT> IntersectLists(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    std::vector<RECT> result;
    for (const RECT& first : a) {
        for (const RECT& second : b) {
            // If neither list overlaps itself, neither does the result.
            const RECT both = IntersectRects(first, second);
            if (!RectEmpty(both)) result.push_back(both);
        }
    }
    return result;
}

void AddToRegion(std::vector<RECT>& region, const RECT& rect) {
    if (RectEmpty(rect)) return;
    std::vector<RECT> pieces{rect};
    // A rectangle already covered ends with no pieces, leaving the region unchanged.
    for (const RECT& r : region) SubtractRect(pieces, r);
    region.insert(region.end(), pieces.begin(), pieces.end());
    // Many small pieces cost more to paint than one bounding box.
    if (region.size() > RegionPieceLimit) {
        // The box may also cover pixels that were never added.
        const RECT bounds = RegionBounds(region);
        region.assign(1, bounds);
    }
}

RECT RegionBounds(const std::vector<RECT>& region) {
    RECT bounds{0, 0, 0, 0};
    // The empty start value adds nothing, so an empty list returns zeros.
    for (const RECT& r : region) bounds = UnionRects(bounds, r);
    return bounds;
}
