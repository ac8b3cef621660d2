// The address rules of the name lists' joined lines.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"

// Values that a column takes as they stand are read whole: the column
// cuts them, and a report of the cut shows all of the value.
constexpr int WholeField = FieldBufferSize - 1;

// The joined line is made of the two lines' first characters, as many as
// an address line's column holds.
constexpr int JoinedPartWidth = 43;

// The fourth and fifth lines whole, joined by the same rule, for a report
// of a cut joined line; destination holds JoinedAsReadSize bytes.
inline FieldText JoinedAsRead(char* destination, FieldText fourth, FieldText fifth, ColumnJoin join) {
    CopyBytes(destination, fourth.text, static_cast<std::size_t>(fourth.length));
    int length = fourth.length;
    if (join == ColumnJoin::Always || !fifth.IsEmpty()) {
        destination[length++] = ' ';
        CopyBytes(destination + length, fifth.text, static_cast<std::size_t>(fifth.length));
        length += fifth.length;
    }
    return {destination, length, 0};
}

// A joined column from the lines read whole; a cut one is reported with
// both lines whole, from the converter's work buffers.
inline void WriteJoinedColumn(OutputLine& out, FieldText fourth, FieldText fifth, int width, ColumnJoin join,
                              ListConverter& converter) {
    char joinedLine[JoinedLineSize];
    const FieldText fourthRead = FirstCharacters(fourth, JoinedPartWidth);
    const FieldText fifthRead = FirstCharacters(fifth, JoinedPartWidth);
    const FieldText joined = join == ColumnJoin::WhenPresent
                                 ? JoinWhenPresent(joinedLine, fourthRead, fifthRead)
                                 : JoinAlways(joinedLine, fourthRead, fifthRead);
    if (joined.cut == 0) [[likely]] {
        out.Column(joined, width);
        return;
    }
    out.Column(joined, width, JoinedAsRead(converter.Buffers()->joined, fourth, fifth, join));
}
