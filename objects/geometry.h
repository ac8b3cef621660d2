// The framework's rectangle and point, in their own field order (top, left,
// bottom, right; y, x), and their field-by-field conversions to the
// platform's RECT and POINT.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ScrRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

struct ScrPoint {
    std::int16_t y;
    std::int16_t x;
};

constexpr bool operator==(const ScrRect& a, const ScrRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
constexpr bool operator==(const ScrPoint& a, const ScrPoint& b) { return a.y == b.y && a.x == b.x; }

constexpr std::int16_t RectWidth(const ScrRect& rect) {
    return static_cast<std::int16_t>(rect.right - rect.left);
}
constexpr std::int16_t RectHeight(const ScrRect& rect) {
    return static_cast<std::int16_t>(rect.bottom - rect.top);
}

constexpr RECT ToRECT(const ScrRect& rect) {
    RECT result{};
    result.left = rect.left;
    result.top = rect.top;
    result.right = rect.right;
    result.bottom = rect.bottom;
    return result;
}

constexpr ScrRect ToScrRect(const RECT& rect) {
    ScrRect result{};
    result.top = static_cast<std::int16_t>(rect.top);
    result.left = static_cast<std::int16_t>(rect.left);
    result.bottom = static_cast<std::int16_t>(rect.bottom);
    result.right = static_cast<std::int16_t>(rect.right);
    return result;
}

constexpr POINT ToPOINT(const ScrPoint& point) {
    POINT result{};
    result.x = point.x;
    result.y = point.y;
    return result;
}

constexpr ScrPoint ToScrPoint(const POINT& point) {
    ScrPoint result{};
    result.y = static_cast<std::int16_t>(point.y);
    result.x = static_cast<std::int16_t>(point.x);
    return result;
}

// Shifts the rectangle so that its left is x and its top is y.
constexpr void MoveRect(ScrRect& rect, int x, int y) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    rect.left = static_cast<std::int16_t>(x);
    rect.top = static_cast<std::int16_t>(y);
    rect.right = static_cast<std::int16_t>(x + width);
    rect.bottom = static_cast<std::int16_t>(y + height);
}

// Moves every side inwards by dx, dy; negative values grow the rectangle.
constexpr void InsetRect(ScrRect& rect, int dx, int dy) {
    rect.top = static_cast<std::int16_t>(rect.top + dy);
    rect.left = static_cast<std::int16_t>(rect.left + dx);
    rect.bottom = static_cast<std::int16_t>(rect.bottom - dy);
    rect.right = static_cast<std::int16_t>(rect.right - dx);
}
