// The preview sheet: a silver page with one column per picture, holding the
// picture in a raised button bevel, its disabled (etched) look, and the
// picture three times enlarged.
#include <png.h>

#include <algorithm>
#include <cstdio>

#include "bitmaps.h"

namespace {

// The same values as silver, white, grey and black in ClassicPalette, so bevels and pictures
// match.
constexpr std::uint32_t Face = 0xC0C0C0;
constexpr std::uint32_t Highlight = 0xFFFFFF;
constexpr std::uint32_t Shadow = 0x808080;
constexpr std::uint32_t Frame = 0x000000;
constexpr int Enlarge = 3;
constexpr int Gap = 10;

// One 0xRRGGBB value a pixel, row after row from the top. Set ignores points outside the sheet, so
// the drawing code does no clipping of its own.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    void Set(int x, int y, std::uint32_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = colour;
    }
};

// The raised bevel of a picture button around a w by h picture at (x, y).
void DrawBevel(Sheet* sheet, int x, int y, int w, int h) {
    // r and b lie one past the last column and row. The bevel adds two pixels on each side: a
    // picture 20 wide at x = 12 gives l = 10 and r = 34, a box 24 wide.
    const int l = x - 2, t = y - 2, r = x + w + 2, b = y + h + 2;
    for (int i = l; i < r; ++i) {
        sheet->Set(i, t, Frame);
        sheet->Set(i, b - 1, Frame);
        sheet->Set(i, t + 1, Highlight);
        sheet->Set(i, b - 2, Shadow);
    }
    for (int j = t; j < b; ++j) {
        sheet->Set(l, j, Frame);
        sheet->Set(r - 1, j, Frame);
        sheet->Set(l + 1, j, Highlight);
        sheet->Set(r - 2, j, Shadow);
    }
    // At these two corners a highlight meets a shadow and both loops have written, so the neutral
    // colour has to come last.
    sheet->Set(l + 1, b - 2, Face);
    sheet->Set(r - 2, t + 1, Face);
}

// Any colour other than that of the top-left pixel is shape. The point must lie inside the
// picture, since nothing is checked here.
bool IsShape(const PixelArt& art, int x, int y) {
    return art.pixels[static_cast<std::size_t>(y) * art.width + x] != art.pixels[0];
}

// The disabled look: the outline etched into the button face, taking the
// top-left pixel as the background.
std::uint32_t DisabledColour(const PixelArt& art, int x, int y) {
    // The last column and row have no lower right neighbour; without this test the lookup would
    // run into the next row or past the end.
    const bool last = x == art.width - 1 || y == art.height - 1;
    const bool neighbour = !last && IsShape(art, x + 1, y + 1);
    // A shape pixel with shape to its lower right melts into the face, and one without is lit.
    // Background just up and left of the shape is shaded, and the rest stays plain. What remains
    // is an outline.
    if (IsShape(art, x, y)) return neighbour ? Face : Highlight;
    return neighbour ? Shadow : Face;
}

// Each picture pixel becomes a square of scale by scale: at scale 3, columns 0 to 2 show pixel 0
// and columns 3 to 5 show pixel 1.
void DrawPicture(Sheet* sheet, const PixelArt& art, int x, int y, int scale, bool disabled) {
    for (int j = 0; j < art.height * scale; ++j) {
        for (int i = 0; i < art.width * scale; ++i) {
            const int px = i / scale, py = j / scale;
            const std::uint32_t colour = disabled ? DisabledColour(art, px, py)
                                                  : ClassicPalette[art.pixels[static_cast<std::size_t>(py) * art.width + px]];
            sheet->Set(x + i, y + j, colour);
        }
    }
}

int WritePng(const Sheet& sheet, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp with a non-zero value, so a failure
    // in the calls below ends in this one cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(sheet.width), static_cast<png_uint_32>(sheet.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(sheet.width) * 3);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const std::uint32_t colour = sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x];
            // The casts keep the low 8 bits, which splits 0xRRGGBB into the red, green, blue order
            // of the PNG: 0x808000 becomes 80 80 00.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(colour >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(colour >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(colour);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so its result also decides whether the file was
    // written.
    return std::fclose(file) == 0 ? 1 : 0;
}

}  // namespace

// Works in two passes, because the sheet must have its full size before anything is drawn: the
// first measures the columns, the second draws them.
int WritePreview(const std::vector<PixelArt>& pictures, const std::string& path) {
    int tallest = 0;
    Sheet sheet;
    for (const PixelArt& art : pictures) {
        // The enlarged picture or the pair above it sets the column width: for 67 pixels, 201
        // against 148. The drawing loop advances x by the same sum, and the two must stay equal.
        sheet.width += Gap + std::max(art.width * Enlarge, 2 * art.width + 4 + Gap);
        tallest = std::max(tallest, art.height);
    }
    sheet.width += Gap;
    // Margin, bevelled row, gap, enlarged row, margin: with a tallest picture of 70 that is 10 +
    // 74 + 10 + 210 + 10 = 314.
    sheet.height = Gap + tallest + 4 + Gap + tallest * Enlarge + Gap;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, Face);
    int x = Gap;
    for (const PixelArt& art : pictures) {
        // The offset of 2 leaves room for the bevel, which is drawn outwards and so starts exactly
        // at x.
        DrawBevel(&sheet, x + 2, Gap + 2, art.width, art.height);
        DrawPicture(&sheet, art, x + 2, Gap + 2, 1, false);
        DrawBevel(&sheet, x + art.width + 4 + Gap + 2, Gap + 2, art.width, art.height);
        DrawPicture(&sheet, art, x + art.width + 4 + Gap + 2, Gap + 2, 1, true);
        // Placed below the tallest bevel, so the enlarged pictures line up whatever their heights.
        DrawPicture(&sheet, art, x, Gap + tallest + 4 + Gap, Enlarge, false);
        x += Gap + std::max(art.width * Enlarge, 2 * art.width + 4 + Gap);
    }
    return WritePng(sheet, path);
}
