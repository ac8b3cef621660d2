// A field's value as the converters pass it on: a text that is not
// terminated, with whether it was cut.
#pragma once

#include <cstring>

// A field's text, not terminated: in the line itself, or in the work
// buffers when quotes had to be taken out. Valid while its reader lives.
// cut is 1 when the value held more than was kept; a whole word, so that
// copies of the struct stay two aligned moves.
struct FieldText {
    const char* text = "";
    int length = 0;
    int cut = 0;
    bool IsEmpty() const { return length == 0; }
};

// A terminated text made up by a converter (a name part, a cleaned
// number), carrying whether it was cut.
inline FieldText TerminatedText(const char* text, bool cut) {
    return FieldText{text, static_cast<int>(std::strlen(text)), cut ? 1 : 0};
}

