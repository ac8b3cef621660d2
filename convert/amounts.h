// Amounts as the exports write them: the marks around a number that are no
// part of it, taken out the same way for item amounts and balances.
#pragma once

inline bool IsAmountMark(char c) { return c == '"' || c == ',' || c == '$'; }

// What StripAmountMarks kept: its length, the characters before the first
// decimal point and after it, and where the last point stands.
struct AmountParts {
    int length = 0;
    int integerCount = 0;
    int fractionCount = 0;
    int lastPoint = 0;
};

// Copies the count characters of text without double quotes, commas and
// dollar signs into destination (count bytes at least, not terminated).
// Inline, as the items list calls it twice a row.
inline AmountParts StripAmountMarks(const char* text, int count, char* destination) {
    AmountParts parts;
    bool seenPoint = false;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (IsAmountMark(c)) continue;
        destination[parts.length] = c;
        if (c == '.') {
            seenPoint = true;
            parts.lastPoint = parts.length;
        } else if (seenPoint) {
            ++parts.fractionCount;
        } else {
            ++parts.integerCount;
        }
        ++parts.length;
    }
    return parts;
}
