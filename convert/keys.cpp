#include "convert/keys.h"

#include <cstring>

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ULL;

// Eight bytes at once: each of 'A' to 'Z' gains the 0x20 of its small
// letter; bytes of 0x80 and more stay as they are.
std::uint64_t FoldWord(std::uint64_t word) {
    const std::uint64_t low = word & (0x7f * Ones);
    const std::uint64_t fromA = low + (0x80 - 'A') * Ones;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones;
    const std::uint64_t capitals = fromA & ~pastZ & ~word & (0x80 * Ones);
    return word | (capitals >> 2);
}

std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    return value ^ (value >> 33);
}

// The end of the column that starts at from: a TAB, the line end or the
// line's last character.
int ColumnEnd(const char* line, int from, int length) {
    int at = from;
    while (at < length && line[at] != '\t' && line[at] != '\n' && line[at] != '\r') ++at;
    return at;
}

}  // namespace

LineKey KeyOfLine(const char* line, int length, const ListKindInfo& info) {
    LineKey key;
    int start = 0;
    for (int column = 0; column < info.keyColumn; ++column) {
        start = ColumnEnd(line, start, length);
        if (start >= length || line[start] != '\t') return key;
        ++start;
    }
    const int firstEnd = ColumnEnd(line, start, length);
    int end = firstEnd;
    if (info.keyColumnCount > 1 && end < length && line[end] == '\t') end = ColumnEnd(line, end + 1, length);
    if (end - start > MostKeyLength) return key;
    key.start = start;
    key.length = end - start;
    key.firstLength = firstEnd - start;
    char folded[MostKeyLength];
    FoldKey(line + start, key.length, folded);
    key.hash = HashFoldedKey(folded, key.length);
    return key;
}

void FoldKey(const char* text, int length, char* destination) {
    std::uint64_t words[MostKeyLength / 8] = {};
    std::memcpy(words, text, static_cast<std::size_t>(length));
    for (int i = 0; i * 8 < length; ++i) words[i] = FoldWord(words[i]);
    std::memcpy(destination, words, static_cast<std::size_t>(length));
}

std::uint64_t HashFoldedKey(const char* folded, int length) {
    std::uint64_t hash = Mix(static_cast<std::uint64_t>(length) + 0x9e3779b97f4a7c15ULL);
    for (int at = 0; at < length; at += 8) {
        std::uint64_t word = 0;
        const int count = length - at < 8 ? length - at : 8;
        std::memcpy(&word, folded + at, static_cast<std::size_t>(count));
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    }
    return Mix(hash);
}
