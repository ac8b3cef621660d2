#include "convert/OutputLine.h"

#include <cstring>

// With size 10 and length 7, the tab goes to 7, one character fits at 8, and 9 is returned,
// leaving the last byte for End's terminator.
int AppendCutColumn(char* buffer, int size, int length, bool separated, const char* text, int count) {
    if (separated && length < size - 1) buffer[length++] = '\t';
    const int room = size - 1 - length;
    if (count > room) count = room;
    if (count <= 0) return length;
    CopyBytes(buffer + length, text, static_cast<std::size_t>(count));
    return length + count;
}

void CutLog::Clear(const char* row) {
    line = row;
    lineLength = row != nullptr ? static_cast<int>(std::strlen(row)) : 0;
    count = 0;
    starts[0] = 0;
}

void CutLog::Add(int column, FieldText value, ValueNote kind) {
    if (count >= MostCuts) return;
    const char* from = value.text;
    int length = value.length;
    if (line != nullptr && from >= line && from <= line + lineLength) {
        const char* end = from;
        while (*end != '\0' && *end != '\t' && *end != '\n') ++end;
        length = static_cast<int>(end - from);
    }
    int at = starts[count];
    for (int i = 0; i < length && at < TextRoom; ++i) {
        if (from[i] != '"') text[at++] = from[i];
    }
    columns[count] = column;
    kinds[count] = kind;
    starts[++count] = at;
}
