/*
 * Turns a text picture into palette indices, and those into the bytes of a 4-bit BMP file.
 * ParsePixelArt takes the source line by line through four stages, header, legend, rows and
 * trailer, and stops at the first line that fails. The legend maps a character to an index into
 * ClassicPalette, so a parsed pixel is 0 to 15 and EncodeBmp can pack two into a byte without a
 * range check. EncodeBmp also relies on width times height pixels being there, which a successful
 * parse ensures.
 */
#include "bitmaps.h"

#include <map>

namespace {

struct NamedColour {
    const char* name;
    int index;
};
// The index must be the colour's place in ClassicPalette: red is 9, and entry 9 there is 0xFF0000.
constexpr NamedColour ColourNames[] = {
    {"black", 0}, {"maroon", 1}, {"green", 2},  {"olive", 3},    {"navy", 4},  {"purple", 5},
    {"teal", 6},  {"silver", 7}, {"grey", 8},   {"red", 9},      {"lime", 10}, {"yellow", 11},
    {"blue", 12}, {"fuchsia", 13}, {"aqua", 14}, {"white", 15},
};

// The match is exact, so "Red" gives -1 and ReadColour rejects it.
int ColourIndex(const std::string& name) {
    for (const NamedColour& colour : ColourNames) {
        if (name == colour.name) return colour.index;
    }
    return -1;
}

void Put16(std::vector<std::uint8_t>* out, int value) {
    out->push_back(static_cast<std::uint8_t>(value & 0xFF));
    out->push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, and Put16 puts the low byte first, so the bytes come out little-endian: 118
// becomes 76 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>* out, std::uint32_t value) {
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// Fills art only after all three numbers pass. The limit of 1024 a side keeps width * height
// within 1048576, far inside an int, and the lower limit of 1 guarantees the top-left pixel that
// the preview takes as background.
int ReadHeader(const SourceFile& source, const SourceLine& line, PixelArt* art) {
    const auto& tokens = line.tokens;
    const bool known = tokens.size() == 4 && !tokens[0].quoted &&
                       (tokens[0].text == "bitmap" || tokens[0].text == "icon");
    if (!known) return source.Fail(line.number, "the file begins with: bitmap id width height (or icon ...)");
    long long id = 0, width = 0, height = 0;
    if (!source.Number(line, tokens[1], 1, 32767, &id) || !source.Number(line, tokens[2], 1, 1024, &width) ||
        !source.Number(line, tokens[3], 1, 1024, &height)) {
        return 0;
    }
    art->type = tokens[0].text == "icon" ? TypeIcon : TypeBitmap;
    art->id = static_cast<int>(id);
    art->width = static_cast<int>(width);
    art->height = static_cast<int>(height);
    return 1;
}

int ReadColour(const SourceFile& source, const SourceLine& line, std::map<char, int>* legend) {
    const auto& tokens = line.tokens;
    const bool shape = tokens.size() == 3 && tokens[0].text == "colour" && !tokens[1].quoted &&
                       tokens[1].text.size() == 1 && !tokens[2].quoted;
    if (!shape) return source.Fail(line.number, "expected: colour CHARACTER NAME, or pixels");
    const int index = ColourIndex(tokens[2].text);
    if (index < 0) return source.Fail(line.number, "\"" + tokens[2].text + "\" is none of the 16 colours");
    // Two characters may share a colour, but one character cannot have two: emplace keeps the
    // first entry and returns false for the second.
    if (!legend->emplace(tokens[1].text[0], index).second) {
        return source.Fail(line.number, "character '" + tokens[1].text + "' is given twice");
    }
    return 1;
}

// Works on the raw text, not on tokens, so no character is skipped. The length is checked before a
// pixel is appended, which keeps the pixel count a multiple of the width from row to row.
int ReadRow(const SourceFile& source, const SourceLine& line, const std::map<char, int>& legend, PixelArt* art) {
    if (static_cast<int>(line.text.size()) != art->width) {
        return source.Fail(line.number, "a row of " + std::to_string(line.text.size()) + " pixels, not " +
                                            std::to_string(art->width));
    }
    for (const char c : line.text) {
        const auto found = legend.find(c);
        if (found == legend.end()) return source.Fail(line.number, std::string("'") + c + "' is not in the legend");
        art->pixels.push_back(static_cast<std::uint8_t>(found->second));
    }
    return 1;
}

// Blank lines and comments only, after the last row.
int CheckTrailer(const SourceFile& source, const SourceLine& line) {
    // Tokenize fills in the line it is given, and this one is const.
    SourceLine copy = line;
    if (!source.Tokenize(&copy)) return 0;
    if (!copy.tokens.empty()) return source.Fail(line.number, "a line after the last pixel row");
    return 1;
}

// The folder is cut off first, so that a dot in a folder name is not taken for the extension:
// "art.d/quit" gives "quit", and "art/quit.v2.txt" gives "quit.v2".
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The order is part of the data: pixels store positions in this table, and EncodeBmp copies it out
// as the BMP's own palette.
const std::uint32_t ClassicPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int ParsePixelArt(const SourceFile& source, PixelArt* art) {
    std::map<char, int> legend;
    enum class Stage { Header, Legend, Rows, Trailer } stage = Stage::Header;
    for (const SourceLine& line : source.Lines()) {
        // Rows come before the Tokenize call below because picture characters are not words. An
        // empty line among the rows is therefore a row of the wrong length, not a line to skip.
        if (stage == Stage::Rows) {
            if (!ReadRow(source, line, legend, art)) return 0;
            // The pixel count ends the picture. At 4 by 3 it goes 4, 8, 12, and the third row
            // moves on to the trailer; full rows mean the total cannot be stepped over.
            if (static_cast<int>(art->pixels.size()) == art->width * art->height) stage = Stage::Trailer;
            continue;
        }
        if (stage == Stage::Trailer) {
            if (!CheckTrailer(source, line)) return 0;
            continue;
        }
        SourceLine tokenized = line;
        if (!source.Tokenize(&tokenized)) return 0;
        if (tokenized.tokens.empty()) continue;
        if (stage == Stage::Header) {
            if (!ReadHeader(source, tokenized, art)) return 0;
            stage = Stage::Legend;
        } else if (tokenized.tokens.size() == 1 && tokenized.tokens[0].text == "pixels") {
            stage = Stage::Rows;
        } else if (!ReadColour(source, tokenized, &legend)) {
            return 0;
        }
    }
    // The source ended before its last row, perhaps even before its header.
    if (stage != Stage::Trailer) {
        return source.Fail(0, "the picture has " + std::to_string(art->pixels.size()) + " of its " +
                                  std::to_string(art->width * art->height) + " pixels");
    }
    art->name = BaseName(source.Path());
    return 1;
}

std::vector<std::uint8_t> EncodeBmp(const PixelArt& art) {
    // The two headers and 16 palette entries of 4 bytes make 118, which is also the offset of the
    // first pixel row.
    constexpr int HeaderSize = 14 + 40 + 16 * 4;
    // Half a byte a pixel, rounded up to a whole byte and then to a multiple of 4: width 67 needs
    // 34 bytes and takes 36, so 70 rows make 2520.
    const int rowBytes = ((art.width + 1) / 2 + 3) / 4 * 4;
    const int imageBytes = rowBytes * art.height;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(&out, static_cast<std::uint32_t>(HeaderSize + imageBytes));
    Put32(&out, 0);
    Put32(&out, HeaderSize);
    Put32(&out, 40);
    Put32(&out, static_cast<std::uint32_t>(art.width));
    Put32(&out, static_cast<std::uint32_t>(art.height));  // positive: rows bottom-up
    // One plane, then 4 bits a pixel.
    Put16(&out, 1);
    Put16(&out, 4);
    Put32(&out, 0);  // no compression
    Put32(&out, static_cast<std::uint32_t>(imageBytes));
    // Two zeros leave the resolution unspecified; then 16 palette entries are used, and 0 means
    // that all of them are important.
    Put32(&out, 0);
    Put32(&out, 0);
    Put32(&out, 16);
    Put32(&out, 0);
    for (const std::uint32_t colour : ClassicPalette) {
        // A BMP palette entry is blue, green, red and a zero byte, so the low byte of 0xRRGGBB
        // goes first: maroon, 0x800000, becomes 00 00 80 00.
        out.push_back(static_cast<std::uint8_t>(colour & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 16) & 0xFF));
        out.push_back(0);
    }
    for (int y = art.height - 1; y >= 0; --y) {
        const std::uint8_t* row = art.pixels.data() + static_cast<std::size_t>(y) * art.width;
        // Must start as zeros, because the pixels are ORed in and the padding is never written.
        // Pixels 9 and 15 become 0x9F; an odd width leaves the last low nibble 0.
        std::vector<std::uint8_t> packed(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < art.width; ++x) {
            // The left pixel of each pair takes the high nibble.
            packed[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? row[x] << 4 : row[x]);
        }
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}
