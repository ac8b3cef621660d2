// The key of a written line: the text that Talvero tells a card, an item
// or an account by, compared without regard to ASCII case.
#pragma once

#include <cstdint>

#include "convert/ListKinds.h"

// The widths keep every key shorter: two columns of 31 and the TAB.
constexpr int MostKeyLength = 64;

// Where the key stands in a line: its key columns with the TAB between
// them, and the first of them alone.
struct LineKey {
    int start = 0;
    int length = -1;  // -1: the line holds no key that can be checked
    int firstLength = 0;
    std::uint64_t hash = 0;
};

// The key of line (length characters, the line end included or not) of
// the list info describes.
LineKey KeyOfLine(const char* line, int length, const ListKindInfo& info);

// The key text with ASCII capitals as small letters, into destination
// (length bytes); length is at most MostKeyLength.
void FoldKey(const char* text, int length, char* destination);

// The hash of a key, as of its folded text; the same for a folded key.
std::uint64_t HashKey(const char* text, int length);

// True when text, folded, is folded (both length bytes).
bool SameFoldedKey(const char* text, const char* folded, int length);
