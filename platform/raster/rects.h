// Rectangles and rectangle lists, shared by the drawing layer (clips) and
// the window manager (invalid and visible areas). A rectangle holds left and
// top, not right and bottom; a list is a union of rectangles that do not
// overlap, in no set order.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

// True when the rectangle holds no pixel.
bool RectEmpty(const RECT& rect);
// The common part of a and b; {0, 0, 0, 0} when they share no pixel.
RECT IntersectRects(const RECT& a, const RECT& b);
// The smallest rectangle holding both; an empty one adds nothing.
RECT UnionRects(const RECT& a, const RECT& b);
bool PointIn(const RECT& rect, POINT point);
RECT OffsetRectBy(RECT rect, int dx, int dy);

// Takes cut out of the list, leaving up to four pieces of each rectangle
// it crosses.
void SubtractRect(std::vector<RECT>& region, const RECT& cut);
// Keeps only what lies inside keep.
void IntersectRegion(std::vector<RECT>& region, const RECT& keep);
// The pixels in both lists.
std::vector<RECT> IntersectLists(const std::vector<RECT>& a, const std::vector<RECT>& b);
// Adds what the list does not yet hold; a list grown past RegionPieceLimit
// pieces becomes its bounding box, which costs less to paint.
constexpr std::size_t RegionPieceLimit = 32;
void AddToRegion(std::vector<RECT>& region, const RECT& rect);
// The smallest rectangle holding the whole list.
RECT RegionBounds(const std::vector<RECT>& region);
