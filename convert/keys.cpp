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

// The word of text at at, zeros past length: one load where eight bytes
// are left, else the few that are.
std::uint64_t WordAt(const char* text, int at, int length) {
    std::uint64_t word = 0;
    if (length - at >= 8) {
        std::memcpy(&word, text + at, sizeof word);
        return word;
    }
    for (int i = length - at - 1; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(text[at + i]);
    return word;
}

std::uint64_t HashWords(const char* text, int length) {
    std::uint64_t hash = Mix(static_cast<std::uint64_t>(length) + 0x9e3779b97f4a7c15ULL);
    for (int at = 0; at < length; at += 8) {
        hash = (hash ^ FoldWord(WordAt(text, at, length))) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    }
    return Mix(hash);
}

// The end of the column that starts at from: a TAB, a line end or the
// end of the line.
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
    key.hash = HashWords(line + start, key.length);
    return key;
}

void FoldKey(const char* text, int length, char* destination) {
    int at = 0;
    for (; at + 8 <= length; at += 8) {
        const std::uint64_t word = FoldWord(WordAt(text, at, length));
        std::memcpy(destination + at, &word, sizeof word);
    }
    for (std::uint64_t rest = FoldWord(WordAt(text, at, length)); at < length; ++at, rest >>= 8) {
        destination[at] = static_cast<char>(rest & 0xff);
    }
}

std::uint64_t HashKey(const char* text, int length) { return HashWords(text, length); }

bool SameFoldedKey(const char* text, const char* folded, int length) {
    for (int at = 0; at < length; at += 8) {
        if (FoldWord(WordAt(text, at, length)) != WordAt(folded, at, length)) return false;
    }
    return true;
}
