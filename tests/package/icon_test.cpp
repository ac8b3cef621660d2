// The theme's icons at every size, against the 32-pixel art they are drawn
// from: sharp blocks at multiples of 32, area means below and between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/raster/Framebuffer.h"
#include "platform/raster/png.h"

namespace {

constexpr int ArtSize = 32;

Framebuffer Icon(int size) {
    const std::string path = std::string(LISTXFR_ICON_DIR) + "/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/listxfr.png";
    Framebuffer image;
    EXPECT_TRUE(ReadPng(path.c_str(), &image)) << path;
    EXPECT_EQ(image.width, size) << path;
    EXPECT_EQ(image.height, size) << path;
    return image;
}

int Channel(std::uint32_t pixel, int channel) { return static_cast<int>((pixel >> (8 * channel)) & 0xFF); }

double MeanChannel(const Framebuffer& image, int channel) {
    double sum = 0;
    for (std::uint32_t pixel : image.pixels) sum += Channel(pixel, channel);
    return sum / static_cast<double>(image.pixels.size());
}

TEST(Icons, MultiplesOf32ShowEachArtPixelAsASquareBlock) {
    const Framebuffer art = Icon(ArtSize);
    ASSERT_EQ(art.width, ArtSize);
    for (int size : {64, 128, 256}) {
        const Framebuffer icon = Icon(size);
        ASSERT_EQ(icon.width, size);
        const int k = size / ArtSize;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(icon.Row(y)[x], art.Row(y / k)[x / k]) << size << " px at " << x << "," << y;
            }
        }
    }
}

TEST(Icons, SixteenAveragesEachTwoByTwoBlock) {
    const Framebuffer art = Icon(ArtSize);
    const Framebuffer icon = Icon(16);
    ASSERT_EQ(icon.width, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            for (int c = 0; c < 3; ++c) {
                const auto* top = art.Row(2 * y);
                const auto* bottom = art.Row(2 * y + 1);
                const int left = 2 * x;
                const int sum = Channel(top[left], c) + Channel(top[left + 1], c) + Channel(bottom[left], c) +
                                Channel(bottom[left + 1], c);
                ASSERT_EQ(Channel(icon.Row(y)[x], c), (sum + 2) / 4) << x << "," << y;
            }
        }
    }
}

// Each pixel lies within the colours of the art pixels under it, and the
// picture as a whole keeps the art's share of every colour.
TEST(Icons, OtherSizesMixOnlyTheArtPixelsUnderThemAndKeepItsColours) {
    const Framebuffer art = Icon(ArtSize);
    for (int size : {16, 24, 48}) {
        const Framebuffer icon = Icon(size);
        ASSERT_EQ(icon.width, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int left = x * ArtSize / size, right = ((x + 1) * ArtSize + size - 1) / size;
                const int top = y * ArtSize / size, bottom = ((y + 1) * ArtSize + size - 1) / size;
                for (int c = 0; c < 3; ++c) {
                    int low = 255, high = 0;
                    for (int v = top; v < bottom; ++v) {
                        for (int u = left; u < right; ++u) {
                            low = std::min(low, Channel(art.Row(v)[u], c));
                            high = std::max(high, Channel(art.Row(v)[u], c));
                        }
                    }
                    const int value = Channel(icon.Row(y)[x], c);
                    ASSERT_TRUE(value >= low && value <= high) << size << " px at " << x << "," << y;
                }
            }
        }
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(MeanChannel(icon, c), MeanChannel(art, c), 1.0) << size << " px";
    }
}

// At 48 three pixels span two art pixels: the first and the last of the
// three lie wholly on one art pixel and show it as is.
TEST(Icons, FortyEightKeepsTheArtPixelsItCoversWhole) {
    const Framebuffer art = Icon(ArtSize);
    const Framebuffer icon = Icon(48);
    ASSERT_EQ(icon.width, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (x % 3 == 1 || y % 3 == 1) continue;
            ASSERT_EQ(icon.Row(y)[x], art.Row(y * 2 / 3)[x * 2 / 3]) << x << "," << y;
        }
    }
}

}  // namespace
