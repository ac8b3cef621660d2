// The six list pictures and the icon are 4-bit BMP files in the classic
// palette, each on a plain background that its top-left pixel gives.
#include <gtest/gtest.h>

#include <set>

#include "table_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t ClassicPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;  // palette indices, top row first
};

// Checks the headers of a 4-bit bottom-up BMP with the classic palette and
// decodes it; false (with failures recorded) when anything differs.
bool DecodeBmp(const Bytes& bytes, Decoded* image) {
    if (bytes.size() < 118) {
        ADD_FAILURE() << "only " << bytes.size() << " bytes";
        return false;
    }
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Read32(bytes, 2), bytes.size());
    EXPECT_EQ(Read32(bytes, 10), 118u);  // pixels after the headers and 16 palette entries
    EXPECT_EQ(Read32(bytes, 14), 40u);
    image->width = static_cast<int>(Read32(bytes, 18));
    image->height = static_cast<int>(Read32(bytes, 22));
    EXPECT_EQ(Read16(bytes, 26), 1);
    EXPECT_EQ(Read16(bytes, 28), 4);
    EXPECT_EQ(Read32(bytes, 30), 0u);
    EXPECT_EQ(Read32(bytes, 46), 16u);
    for (int i = 0; i < 16; ++i) {
        const std::size_t at = 54 + static_cast<std::size_t>(i) * 4;
        const std::uint32_t rgb = (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (bytes[at + 1] << 8) | bytes[at];
        EXPECT_EQ(rgb, ClassicPalette[i]) << "palette entry " << i;
    }
    const std::size_t rowBytes = (static_cast<std::size_t>(image->width + 1) / 2 + 3) / 4 * 4;
    if (bytes.size() != 118 + rowBytes * image->height) {
        ADD_FAILURE() << "pixel data of " << bytes.size() - 118 << " bytes";
        return false;
    }
    for (int y = 0; y < image->height; ++y) {
        const std::size_t row = 118 + rowBytes * static_cast<std::size_t>(image->height - 1 - y);
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t pair = bytes[row + static_cast<std::size_t>(x / 2)];
            image->pixels.push_back(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
        }
    }
    return !::testing::Test::HasFailure();
}

void ExpectPlainBackground(const Decoded& image) {
    const int background = image.pixels[0];
    std::set<int> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int pixel = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            colours.insert(pixel);
            const bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            if (edge) {
                EXPECT_EQ(pixel, background) << "edge pixel " << x << ", " << y;
            }
        }
    }
    // A drawing, not a blank: the background and a few shades besides.
    EXPECT_GE(colours.size(), 4u);
}

TEST(ListPictures, SixteenColourBitmapsOnAPlainBackground) {
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        Decoded image;
        ASSERT_TRUE(DecodeBmp(EntryBytes(FindEntry(RT_BITMAP, nullptr, id)), &image));
        EXPECT_EQ(image.width, 67);
        EXPECT_EQ(image.height, 70);
        ExpectPlainBackground(image);
    }
}

TEST(ProgramIcon, ThirtyTwoSquareSixteenColours) {
    Decoded image;
    ASSERT_TRUE(DecodeBmp(EntryBytes(FindEntry(RT_ICON, nullptr, 1)), &image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
}

}  // namespace
