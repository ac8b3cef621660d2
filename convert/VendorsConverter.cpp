#include "convert/VendorsConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

void VendorsConverter::WriteColumnHeader(TextOutput& output) { output.Write(CardColumnHeader); }

ConversionResult VendorsConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, "!VEND", 18);
}

bool VendorsConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "VEND") == 0; }

ConversionResult VendorsConverter::ConvertRecord(const char* line, char* output, int size) {
    char name[NameSize];
    char address[AddressLines][AddressSize];
    char contact[ContactSize];
    char phone1[PhoneSize];
    char phone2[PhoneSize];
    char fax[PhoneSize];
    char notes[NotesSize];
    char salutation[SalutationSize] = "";
    // Pro exports carry one more field right after the contact.
    const int shift = isPro == 1 ? 1 : 0;

    FieldReader fields(*this, line, 22);
    fields.Take(2, name, sizeof name);
    for (int i = 0; i < AddressLines; ++i) fields.Take(6 + i, address[i], AddressSize);
    fields.Take(12, contact, ContactSize);
    fields.Take(13 + shift, phone1, PhoneSize);
    fields.Take(14 + shift, phone2, PhoneSize);
    fields.Take(15 + shift, fax, PhoneSize);
    fields.Take(20 + shift, notes, NotesSize);
    if (isPro == 1) fields.Take(22, salutation, SalutationSize);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char fourth[JoinedLineSize];
    JoinWhenPresent(fourth, address[3], address[4]);

    OutputLine out(output, size);
    out.Column(name, NameWidth);
    out.EmptyColumns(1);
    for (int i = 0; i < 3; ++i) out.Column(address[i], AddressWidth);
    out.Column(fourth, JoinedWidth);
    out.EmptyColumns(10);
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.Column(fax, PhoneWidth);
    out.EmptyColumns(1);
    out.Column(salutation, SalutationWidth);
    out.Column(contact, ContactWidth);
    out.Column(notes, NotesWidth);
    out.End();
    return ConversionResult::Converted;
}
