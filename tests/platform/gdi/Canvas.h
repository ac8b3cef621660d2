// A small framebuffer with a surface context over it, filled with a
// sentinel colour, for pixel tests of the drawing service.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/detail/surface.h"
#include "platform/gdi.h"

constexpr std::uint32_t Sentinel = 0x123456;  // 0x00RRGGBB, never drawn by a test

class Canvas {
public:
    Canvas(int width, int height, POINT origin = {0, 0}) {
        pixels.Resize(width, height, Sentinel);
        ClipRegion clip;
        clip.rects.push_back(RECT{0, 0, width, height});
        dc = CreateSurfaceDC(&pixels, origin, clip, nullptr);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { DestroySurfaceDC(dc); }

    std::uint32_t At(int x, int y) const { return pixels.Row(y)[x]; }
    int Count(std::uint32_t colour) const {
        int count = 0;
        for (std::uint32_t p : pixels.pixels) count += p == colour ? 1 : 0;
        return count;
    }

    Framebuffer pixels;
    HDC dc = nullptr;
};

// Every pixel inside the shape has colour, every other one is the sentinel.
// Reports at most a few wrong pixels.
inline ::testing::AssertionResult ShapeIs(const Canvas& canvas, std::uint32_t colour,
                                          const std::function<bool(int, int)>& inside) {
    int wrong = 0;
    std::string report;
    for (int y = 0; y < canvas.pixels.height; ++y) {
        for (int x = 0; x < canvas.pixels.width; ++x) {
            const std::uint32_t want = inside(x, y) ? colour : Sentinel;
            if (canvas.At(x, y) == want) continue;
            if (++wrong <= 5) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d,%d) is %06X, want %06X;", x, y, canvas.At(x, y), want);
                report += line;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " wrong pixels:" << report;
}

// The bounds of every pixel that is not the sentinel; empty when none.
inline RECT InkBounds(const Canvas& canvas) {
    RECT box{canvas.pixels.width, canvas.pixels.height, 0, 0};
    for (int y = 0; y < canvas.pixels.height; ++y) {
        for (int x = 0; x < canvas.pixels.width; ++x) {
            if (canvas.At(x, y) == Sentinel) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    if (box.right == 0) return RECT{0, 0, 0, 0};
    return box;
}
