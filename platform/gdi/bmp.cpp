/*
 * Turns the bytes of a BMP file into rows of 0x00RRGGBB pixels, with an optional alpha byte for
 * each pixel. DecodeBmp first has ReadLayout parse the headers, colour masks and palette into a
 * BmpLayout, checking sizes before the data is used. It then checks that the pixel rows fit in the
 * file, and only after that resizes the output and calls ReadPixel for each pixel. ReadPixel does
 * no bounds checks of its own and depends on those earlier steps.
 */
#include "platform/gdi/bmp.h"

#include <cstddef>

namespace gdi {

namespace {

// The limits are 64-bit like the sides in BmpLayout, so that width times height can't overflow
// before it is compared.
constexpr std::int64_t LargestSide = 16384;
// Counted in pixels: 16384 by 4096 just passes, while 16384 by 16384 is refused although both
// sides are allowed.
constexpr std::int64_t LargestArea = 64LL * 1024 * 1024;
constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionBitFields = 3;

// BMP numbers are little-endian; reading byte by byte works at odd addresses and on hosts of
// either byte order.
std::uint32_t Read16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Read32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, as a value of 128 or more would otherwise
    // run into the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Scales a masked channel to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
    // Without this the search for the lowest set bit would never find one and would shift past the
    // width of the mask.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1U) == 0) ++shift;
    // The largest value the channel can hold, which maps to 255. For mask 0x7C00 the shift is 10
    // and top is 31, so a part of 16 gives (16 * 255 + 15) / 31 = 132, rounded to nearest.
    const std::uint32_t top = mask >> shift;
    const std::uint32_t part = (value & mask) >> shift;
    // In 64 bits: a mask wider than 24 bits would overflow part * 255.
    return top == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t{part} * 255 + top / 2) / top);
}

// Filled in step by step by the header readers. The defaults matter: the 12-byte header sets no
// compression, colour count or row direction, and so keeps the ones given here.
struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool topDown = false;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = CompressionNone;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::uint32_t colours = 0;              // palette entries the header names, 0 for all
    std::uint32_t paletteEntry = 4;         // bytes a palette entry
    std::vector<std::uint32_t> palette;     // 0x00RRGGBB
    // Offset of the first stored row from the start of the file, taken from the file header.
    std::uint32_t pixelsAt = 0;
};

// The OS/2 header of 12 bytes: 16-bit sides and palette entries of 3 bytes.
bool ReadCoreHeader(const std::uint8_t* header, BmpLayout* layout) {
    // The reads reach byte 25 of the file, which the 26-byte minimum in ReadLayout covers.
    layout->width = Read16(header + 4);
    layout->height = Read16(header + 6);
    if (Read16(header + 8) != 1) return false;
    layout->bitsPerPixel = Read16(header + 10);
    layout->paletteEntry = 3;
    return true;
}

bool ReadMasks(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t headerSize, BmpLayout* layout) {
    // Masks sit in a longer header, or just after the short one.
    const std::uint32_t masksAt = headerSize >= 52 ? 14 + 40 : 14 + headerSize;
    // Three masks of 4 bytes each must lie wholly within the file.
    if (static_cast<std::uint64_t>(masksAt) + 12 > size) return false;
    for (std::size_t i = 0; i < 3; ++i) layout->masks[i] = Read32(bytes + masksAt + 4 * i);
    // Only headers of 56 bytes or more hold an alpha mask. ReadLayout has already checked that the
    // header fits in the file, so this read needs no check of its own.
    if (headerSize >= 56) layout->masks[3] = Read32(bytes + 14 + 52);
    return true;
}

// A header of 40 bytes or more: signed 32-bit sides (a negative height is
// stored top row first), compression and palette size.
bool ReadInfoHeader(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t headerSize, BmpLayout* layout) {
    if (headerSize < 40) return false;
    const std::uint8_t* header = bytes + 14;
    layout->width = static_cast<std::int32_t>(Read32(header + 4));
    const auto height = static_cast<std::int32_t>(Read32(header + 8));
    layout->topDown = height < 0;
    // Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart.
    // Decodable then refuses so large a height.
    layout->height = height < 0 ? -static_cast<std::int64_t>(height) : height;
    if (Read16(header + 12) != 1) return false;
    layout->bitsPerPixel = Read16(header + 14);
    layout->compression = Read32(header + 16);
    layout->colours = Read32(header + 32);
    if (layout->compression == CompressionBitFields) return ReadMasks(bytes, size, headerSize, layout);
    // Other compressions, run lengths among them, are refused.
    return layout->compression == CompressionNone;
}

// The depths, compressions and sizes that decode.
bool Decodable(const BmpLayout& layout) {
    const std::uint32_t bpp = layout.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (layout.compression == CompressionBitFields && bpp != 16 && bpp != 32) return false;
    return layout.width > 0 && layout.height > 0 && layout.width <= LargestSide && layout.height <= LargestSide &&
           layout.width * layout.height <= LargestArea;
}

bool ReadPalette(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t headerSize, BmpLayout* layout) {
    // Gives 2, 16 or 256 entries; callers must have limited the depth to 8 bits first.
    const std::uint32_t most = 1U << layout->bitsPerPixel;
    std::uint32_t colours = layout->colours;
    // Zero means a full palette, and a count beyond what an index can reach is cut to that.
    if (colours == 0 || colours > most) colours = most;
    std::uint64_t paletteAt = 14ULL + headerSize;
    if (layout->compression == CompressionBitFields && headerSize == 40) paletteAt += 12;
    const std::uint32_t entrySize = layout->paletteEntry;
    // Computed in 64 bits and checked before resizing, so the loop below stays within the file.
    if (paletteAt + static_cast<std::uint64_t>(colours) * entrySize > size) return false;
    layout->palette.resize(colours);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t* entry = bytes + paletteAt + static_cast<std::uint64_t>(i) * entrySize;
        layout->palette[i] = (static_cast<std::uint32_t>(entry[2]) << 16) | (entry[1] << 8) | entry[0];
    }
    return true;
}

bool ReadLayout(const std::uint8_t* bytes, std::uint32_t size, BmpLayout* layout) {
    // 26 bytes is the 14-byte file header plus the smallest information header of 12, and also
    // keeps size - 14 below from wrapping.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    layout->pixelsAt = Read32(bytes + 10);
    const std::uint32_t headerSize = Read32(bytes + 14);
    if (headerSize < 12 || headerSize > size - 14) return false;
    const bool known =
        headerSize == 12 ? ReadCoreHeader(bytes + 14, layout) : ReadInfoHeader(bytes, size, headerSize, layout);
    // Must run before ReadPalette, which shifts by the depth.
    if (!known || !Decodable(*layout)) return false;
    if (layout->bitsPerPixel <= 8 && !ReadPalette(bytes, size, headerSize, layout)) return false;
    // Uncompressed 16-bit pixels carry no masks, so the usual five bits a channel are filled in
    // and ReadPixel can treat both kinds alike.
    if (layout->compression == CompressionNone && layout->bitsPerPixel == 16) {
        layout->masks[0] = 0x7C00;
        layout->masks[1] = 0x03E0;
        layout->masks[2] = 0x001F;
    }
    return true;
}

// Pixel x of a row as 0x00RRGGBB, with its alpha where the format has one.
std::uint32_t ReadPixel(const BmpLayout& layout, const std::uint8_t* in, int x, std::uint32_t* alpha) {
    const std::uint32_t bpp = layout.bitsPerPixel;
    const auto at = static_cast<std::size_t>(x);  // below LargestSide: no product overflows
    if (bpp <= 8) {
        const std::uint32_t bit = static_cast<std::uint32_t>(x) * bpp;
        // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, so the low half.
        const std::uint32_t index = (in[bit / 8] >> (8 - bpp - bit % 8)) & ((1U << bpp) - 1);
        // A palette may be shorter than the depth allows; an index past its end reads as black.
        return index < layout.palette.size() ? layout.palette[index] : 0;
    }
    if (bpp == 24) {
        const std::uint8_t* p = in + 3 * at;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    const std::uint32_t value = bpp == 16 ? Read16(in + 2 * at) : Read32(in + 4 * at);
    if (layout.compression == CompressionBitFields || bpp == 16) {
        // With no alpha mask, alpha keeps the value the caller set, which DecodeBmp makes 255.
        if (layout.masks[3] != 0) *alpha = Channel(value, layout.masks[3]);
        return (Channel(value, layout.masks[0]) << 16) | (Channel(value, layout.masks[1]) << 8) |
               Channel(value, layout.masks[2]);
    }
    *alpha = value >> 24;
    return value & 0x00FFFFFF;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* bytes, std::uint32_t size, Framebuffer* image,
               std::vector<std::uint8_t>* alpha) {
    if (bytes == nullptr || image == nullptr) return false;
    // Cleared before the checks, so a failed decode doesn't leave an earlier image's alpha in
    // place.
    if (alpha != nullptr) alpha->clear();
    BmpLayout layout;
    if (!ReadLayout(bytes, size, &layout)) return false;
    const std::uint32_t bpp = layout.bitsPerPixel;
    // Stored rows are padded to 4 bytes: 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16 bytes,
    // not 15.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(layout.width) * bpp + 31) / 32) * 4;
    if (static_cast<std::uint64_t>(layout.pixelsAt) + rowBytes * static_cast<std::uint64_t>(layout.height) > size)
        return false;

    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    // The image is touched only once the checks have passed; on failure it keeps its old contents.
    image->Resize(width, height);
    std::vector<std::uint8_t> alphaBytes;
    const bool wantAlpha = alpha != nullptr && bpp == 32;
    if (wantAlpha) alphaBytes.assign(static_cast<std::size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = bytes + layout.pixelsAt + rowBytes * static_cast<std::uint64_t>(row);
        // Files normally store the bottom row first: with a height of 10, stored row 0 becomes
        // image row 9.
        const int y = layout.topDown ? row : height - 1 - row;
        std::uint32_t* out = image->Row(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = 255;
            const std::uint32_t pixel = ReadPixel(layout, in, x, &a);
            out[x] = pixel;
            if (wantAlpha) {
                alphaBytes[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(a);
                if (a != 0) anyAlpha = true;
            }
        }
    }
    // A 32-bit image whose fourth bytes are all zero has no alpha channel.
    if (wantAlpha && anyAlpha) *alpha = std::move(alphaBytes);
    return true;
}

}  // namespace gdi
