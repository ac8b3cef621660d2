// A plain 32-bit pixel buffer (0x00RRGGBB), the desktop and every bitmap.
// The rasteriser draws into it; it knows nothing of windows or backends.
#pragma once

#include <cstdint>
#include <vector>

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row after row, width * height

    void Resize(int newWidth, int newHeight, std::uint32_t fill = 0) {
        width = newWidth;
        height = newHeight;
        pixels.assign(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), fill);
    }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};
