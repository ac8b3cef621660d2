// Written widths and the address rules shared by the four name-list
// converters.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"

constexpr int AddressLines = 5;

// Written widths.
constexpr int NameWidth = 31;
constexpr int AddressWidth = 43;
constexpr int JoinedWidth = 63;
constexpr int PhoneWidth = 21;
constexpr int ContactWidth = 25;
constexpr int NotesWidth = 255;
constexpr int SalutationWidth = 15;

// Values that a column takes as they stand are read whole: the column
// cuts them, and a report of the cut shows all of the value.
constexpr int WholeField = FieldBufferSize - 1;

// How the fifth address line joins the fourth: only when present
// (customers, vendors) or always, with its space (employees, other names).
enum class AddressJoin : std::int16_t { WhenPresent, Always };

// The fourth and fifth lines whole, joined by the same rule, for a report
// of a cut joined line; destination holds JoinedAsReadSize bytes.
inline FieldText JoinedAsRead(char* destination, FieldText fourth, FieldText fifth, AddressJoin join) {
    CopyBytes(destination, fourth.text, static_cast<std::size_t>(fourth.length));
    int length = fourth.length;
    if (join == AddressJoin::Always || !fifth.IsEmpty()) {
        destination[length++] = ' ';
        CopyBytes(destination + length, fifth.text, static_cast<std::size_t>(fifth.length));
        length += fifth.length;
    }
    return {destination, length, 0};
}

// ADDR1LINE1 to ADDR1LINE3 and the joined fourth line, from lines read
// whole; the joined line is made of the lines' first AddressWidth
// characters, as they were read before.
inline void WriteAddressLines(OutputLine& out, const FieldText (&lines)[AddressLines], AddressJoin join,
                              WorkBuffers& buffers) {
    for (int i = 0; i < 3; ++i) out.Column(lines[i], AddressWidth);
    char fourth[JoinedLineSize];
    const FieldText fourthRead = FirstCharacters(lines[3], AddressWidth);
    const FieldText fifthRead = FirstCharacters(lines[4], AddressWidth);
    const FieldText joined = join == AddressJoin::WhenPresent ? JoinWhenPresent(fourth, fourthRead, fifthRead)
                                                              : JoinAlways(fourth, fourthRead, fifthRead);
    if (joined.cut == 0) [[likely]] {
        out.Column(joined, JoinedWidth);
        return;
    }
    out.Column(joined, JoinedWidth, JoinedAsRead(buffers.joined, lines[3], lines[4], join));
}

// PHONE1, PHONE2 and the fax column.
inline void WritePhones(OutputLine& out, FieldText phone1, FieldText phone2, FieldText fax) {
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.Column(fax, PhoneWidth);
}
