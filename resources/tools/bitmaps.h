// Pixel art sources turned into 4-bit BMP files, and PNG previews of them.
// Part of the build-time generator, not of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

// One picture as indices into the classic 16-colour palette.
struct PixelArt {
    int type = TypeBitmap;  // TypeBitmap or TypeIcon
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row after row, top row first
    std::string name;                  // file name without folder and extension
};

// The classic 16 colours as 0xRRGGBB, in palette order.
extern const std::uint32_t ClassicPalette[16];

// Reads a pixel art source:
//   bitmap 1 67 70        (or: icon 1 32 32)    id width height
//   colour . silver       one character per colour of the palette
//   pixels
//   ...                   height rows of width characters
[[nodiscard]] int ParsePixelArt(const SourceFile& source, PixelArt* art);

// The whole 4-bit BMP file: file header, information header, the 16-colour
// palette and the rows bottom-up, each padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp(const PixelArt& art);

// Writes a preview sheet of the pictures for a person to look at: each at
// its own size in a button bevel, its disabled look beside it, and enlarged.
[[nodiscard]] int WritePreview(const std::vector<PixelArt>& pictures, const std::string& path);
