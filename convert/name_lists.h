// Read and written widths shared by the four name-list converters.
#pragma once

#include "convert/OutputLine.h"
#include "convert/iif_reader.h"

// Notes are read with 399 characters and written with 255.
constexpr int NotesRead = 399;

// Read widths plus the terminator.
constexpr int NameSize = 42;
constexpr int AddressSize = 44;
constexpr int PhoneSize = 22;
constexpr int ContactSize = 26;
constexpr int NotesSize = 400;
constexpr int SalutationSize = 16;
constexpr int AddressLines = 5;

// Written widths.
constexpr int NameWidth = 31;
constexpr int AddressWidth = 43;
constexpr int JoinedWidth = 63;
constexpr int PhoneWidth = 21;
constexpr int ContactWidth = 25;
constexpr int NotesWidth = 255;
constexpr int SalutationWidth = 15;

// ADDR1LINE1 to ADDR1LINE3 and the joined fourth line.
inline void WriteAddressLines(OutputLine& out, const FieldText (&lines)[AddressLines], FieldText fourth) {
    for (int i = 0; i < 3; ++i) out.Column(lines[i], AddressWidth);
    out.Column(fourth, JoinedWidth);
}

// PHONE1, PHONE2 and the fax column.
inline void WritePhones(OutputLine& out, FieldText phone1, FieldText phone2, FieldText fax) {
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.Column(fax, PhoneWidth);
}
