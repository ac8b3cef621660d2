/*
 * Converts text between UTF-8 and the 8-bit code page, one character at a time through its code
 * point. Bytes below 0x80 and from 0xA0 up equal their code points, so only the 32 between need
 * the table. Going to UTF-8 and back restores every code page byte.
 */
#include "support/codepage.h"

namespace {

// Bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::uint16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the UTF-8 sequence at text[at] and its character; 0 when
// the bytes there are not UTF-8.
int DecodeUtf8(const std::string& text, std::size_t at, std::uint32_t& character) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the length; a continuation byte or 0xF8 and above gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return 0;
    character = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC yields 2, then 0x82, then 0x20AC.
        character = (character << 6) | (next & 0x3Fu);
    }
    // An overlong form names its character twice; it is not UTF-8.
    constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes require, and is
    // rejected.
    return character >= Least[length] ? length : 0;
}

// Writes three bytes at most, enough because the table's largest entry is 0x2122; a character
// above 0xFFFF must not be passed.
void AppendUtf8(std::string& out, std::uint32_t character) {
    if (character < 0x80) {
        out.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (character >> 6)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (character >> 12)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
}

}  // namespace

std::uint32_t CodePageCharacter(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const std::uint32_t character = High[byte - 0x80];
    return character != 0 ? character : byte;
}

unsigned char CodePageByte(std::uint32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<unsigned char>(character);
    for (int i = 0; i < 32; ++i) {
        // An empty slot matches its own value, so 0x81 maps to 0x81, while 0x80 finds no match
        // because that slot holds 0x20AC.
        const std::uint32_t held = High[i] != 0 ? High[i] : static_cast<std::uint32_t>(0x80 + i);
        if (held == character) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

std::string CodePageFromUtf8(const std::string& utf8, char missing) {
    std::string shown;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t character = 0;
        const int length = DecodeUtf8(utf8, i, character);
        if (length == 0) {
            // Advancing a single byte lets decoding resume at the very next one, even inside a
            // broken sequence.
            shown.push_back(utf8[i]);
            ++i;
            continue;
        }
        const unsigned char byte = CodePageByte(character);
        i += static_cast<std::size_t>(length);
        // A result of 0 is ambiguous, so a real zero character is told apart here and kept.
        if (byte != 0 || character == 0) shown.push_back(static_cast<char>(byte));
        else if (missing != '\0') shown.push_back(missing);
    }
    return shown;
}

std::string Utf8FromCodePage(const std::string& text) {
    std::string utf8;
    for (const char c : text) AppendUtf8(utf8, CodePageCharacter(static_cast<unsigned char>(c)));
    return utf8;
}
