// Turns an X window dump (xwd, ZPixmap, 24 or 32 bits a pixel) into a PNG
// with our own writer, so the real-window check needs no image tools.
// Exits 3 when the dump holds one colour only (nothing drawn yet). Given a
// point too, it prints that pixel's colour as RRGGBB.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/raster/Framebuffer.h"
#include "platform/raster/png.h"

namespace {

// The fixed header is 25 words of 4 bytes, so 100 bytes must be there before any field is read.
constexpr std::size_t HeaderWords = 25;
constexpr std::uint32_t ZPixmap = 2;
constexpr std::size_t ColourEntrySize = 12;

// The caller must make sure that offset + 3 lies inside bytes. Each byte is widened before its
// shift, so a high first byte does not run into the sign bit of an int.
std::uint32_t BigEndianWord(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// Counts the zero bits below the lowest set bit: 0xFF00 gives 8. A zero mask gives 0; without that
// test the loop would never end.
int ShiftOf(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

struct Dump {
    std::uint32_t format, width, height, byteOrder, bitsPerPixel, bytesPerLine;
    std::uint32_t redMask, greenMask, blueMask;
    std::size_t dataOffset;
};

// Fills dump before judging it, so its fields mean something only when the result is true.
bool ReadDumpHeader(const std::vector<unsigned char>& bytes, Dump* dump) {
    if (bytes.size() < HeaderWords * 4) return false;
    auto word = [&](std::size_t index) { return BigEndianWord(bytes, index * 4); };
    const std::uint32_t headerSize = word(0);
    *dump = Dump{word(2), word(4), word(5), word(7), word(11), word(12), word(14), word(15), word(16), 0};
    const std::uint32_t colours = word(19);
    // The pixels follow the header and the colour table, which is skipped unread. A header of 100
    // bytes with 256 colours puts them at 100 + 256 * 12 = 3172.
    dump->dataOffset = headerSize + static_cast<std::size_t>(colours) * ColourEntrySize;
    if (dump->format != ZPixmap || (dump->bitsPerPixel != 32 && dump->bitsPerPixel != 24)) return false;
    return dump->dataOffset + static_cast<std::size_t>(dump->bytesPerLine) * dump->height <= bytes.size();
}

// Collects the bytes from most to least significant. With byte order 0, the bytes 11 22 33 44
// (hex) are read from the last back to the first and give 0x44332211.
std::uint32_t PixelAt(const std::vector<unsigned char>& bytes, const Dump& dump, std::size_t offset) {
    const std::size_t count = dump.bitsPerPixel / 8;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Byte order 0 is least significant byte first.
        const std::size_t at = dump.byteOrder == 0 ? offset + count - 1 - i : offset + i;
        value = (value << 8) | bytes[at];
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fputs("usage: xwd_to_png DUMP PNG [X Y]\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    // A file that can't be opened gives an empty vector, which the header check then turns down.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    Dump dump{};
    if (!ReadDumpHeader(bytes, &dump)) {
        std::fprintf(stderr, "xwd_to_png: %s is not a 24- or 32-bit ZPixmap dump\n", argv[1]);
        return 1;
    }
    Framebuffer image;
    image.Resize(static_cast<int>(dump.width), static_cast<int>(dump.height));
    const int red = ShiftOf(dump.redMask), green = ShiftOf(dump.greenMask), blue = ShiftOf(dump.blueMask);
    for (std::uint32_t y = 0; y < dump.height; ++y) {
        std::uint32_t* row = image.Row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < dump.width; ++x) {
            // Rows are found by bytesPerLine and not by width, because a row may end in padding.
            const std::size_t offset = dump.dataOffset + static_cast<std::size_t>(y) * dump.bytesPerLine +
                                       static_cast<std::size_t>(x) * (dump.bitsPerPixel / 8);
            const std::uint32_t pixel = PixelAt(bytes, dump, offset);
            // Each channel is moved down to bit 0 and then to its place in 0xRRGGBB. With a red
            // mask of 0xFF and a blue mask of 0xFF0000, the pixel 0x332211 becomes 0x112233. This
            // layout expects masks of eight bits.
            row[x] = (((pixel & dump.redMask) >> red) << 16) | (((pixel & dump.greenMask) >> green) << 8) |
                     ((pixel & dump.blueMask) >> blue);
        }
    }
    if (argc == 5) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        // A point outside the image ends the run before the PNG is written.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 1;
        std::printf("%06X\n", static_cast<unsigned>(image.Row(y)[x] & 0xFFFFFF));
    }
    // Written before the one-colour test, so a run that exits with 3 still leaves a picture to
    // look at.
    if (!WritePng(image, argv[2])) {
        std::fprintf(stderr, "xwd_to_png: cannot write %s\n", argv[2]);
        return 1;
    }
    for (std::uint32_t pixel : image.pixels) {
        if (pixel != image.pixels.front()) return 0;
    }
    return 3;
}
