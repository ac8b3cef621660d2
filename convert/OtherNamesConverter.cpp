#include "convert/OtherNamesConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

void OtherNamesConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(
        "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
        "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNUM\tIDENTIFIER\tSALU\tNOTES\n");
}

ConversionResult OtherNamesConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, "!OTHERNAME", 0);
}

bool OtherNamesConverter::IsRecordTag(const char* text) const {
    return std::strcmp(text, "OTHERNAME") == 0;
}

ConversionResult OtherNamesConverter::ConvertRecord(const char* line, char* output, int size) {
    char name[NameSize];
    char address[AddressLines][AddressSize];
    char phone1[PhoneSize];
    char phone2[PhoneSize];
    char fax[PhoneSize];
    char notes[NotesSize];
    char salutation[SalutationSize] = "";

    FieldReader fields(*this, line, 15);
    fields.Take(2, name, sizeof name);
    for (int i = 0; i < AddressLines; ++i) fields.Take(5 + i, address[i], AddressSize);
    fields.Take(10, phone1, PhoneSize);
    fields.Take(11, phone2, PhoneSize);
    fields.Take(12, fax, PhoneSize);
    fields.Take(14, notes, NotesSize);
    if (isPro == 1) fields.Take(15, salutation, SalutationSize);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char fourth[JoinedLineSize];
    JoinAlways(fourth, address[3], address[4]);

    OutputLine out(output, size);
    out.Column(name, NameWidth);
    out.EmptyColumns(1);
    for (int i = 0; i < 3; ++i) out.Column(address[i], AddressWidth);
    out.Column(fourth, JoinedWidth);
    out.EmptyColumns(3);
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.Column(fax, PhoneWidth);
    out.EmptyColumns(1);
    out.Column(salutation, SalutationWidth);
    out.Column(notes, NotesWidth);
    out.End();
    return ConversionResult::Converted;
}
