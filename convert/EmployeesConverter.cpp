#include "convert/EmployeesConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

namespace {

constexpr int PersonNameSize = 26;
constexpr int PersonNameWidth = 15;
constexpr int MiddleSize = 4;

}  // namespace

void EmployeesConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(
        "LASTNAME\tFIRSTNAME\tADDR1LINE1\tADDR1LINE2\tADDR1LINE3\tADDR1LINE4\tADDR1CITY\t"
        "ADDR1STATE\tADDR1ZIP\tPHONE1\tPHONE2\tFAXNO\tIDENTIFIER\tSALU\tNOTES\n");
}

ConversionResult EmployeesConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, "!EMP", 18);
}

bool EmployeesConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "EMP") == 0; }

ConversionResult EmployeesConverter::ConvertRecord(const char* line, char* output, int size) {
    char fullName[NameSize];
    char address[AddressLines][AddressSize];
    char phone1[PhoneSize];
    char phone2[PhoneSize];
    char notes[NotesSize];
    char firstName[PersonNameSize];
    char middle[MiddleSize];
    char lastName[PersonNameSize];
    char salutation[SalutationSize] = "";
    // Version 5 inserts one field after the second phone.
    const int shift = isVersion5 == 1 ? 1 : 0;

    FieldReader fields(*this, line, 18 + shift);
    fields.Take(2, fullName, sizeof fullName);
    for (int i = 0; i < AddressLines; ++i) fields.Take(6 + i, address[i], AddressSize);
    fields.Take(12, phone1, PhoneSize);
    fields.Take(13, phone2, PhoneSize);
    fields.Take(14 + shift, notes, NotesSize);
    fields.Take(15 + shift, firstName, PersonNameSize);
    fields.Take(16 + shift, middle, MiddleSize);
    fields.Take(17 + shift, lastName, PersonNameSize);
    if (isPro == 1) fields.Take(18 + shift, salutation, SalutationSize);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char fourth[JoinedLineSize];
    JoinAlways(fourth, address[3], address[4]);

    OutputLine out(output, size);
    out.Column(lastName, PersonNameWidth);
    out.Column(firstName, PersonNameWidth);
    for (int i = 0; i < 3; ++i) out.Column(address[i], AddressWidth);
    out.Column(fourth, JoinedWidth);
    out.EmptyColumns(3);
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.EmptyColumns(2);
    out.Column(salutation, SalutationWidth);
    out.Column(notes, NotesWidth);
    out.End();
    return ConversionResult::Converted;
}
