#include "convert/OtherNamesConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

void OtherNamesConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
}

ConversionResult OtherNamesConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool OtherNamesConverter::IsRecordTag(const char* text) const {
    return std::strcmp(text, "OTHERNAME") == 0;
}

ConversionResult OtherNamesConverter::ConvertRecord(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    const FieldText name = fields.Text(2, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    // A card without a name cannot be imported; the fixed rules write it.
    if (readByPosition == 0 && name.IsEmpty()) return Skip(SkipReason::EmptyName);
    FieldText address[AddressLines];
    for (int i = 0; i < AddressLines; ++i) address[i] = fields.Text(5 + i, WholeField);
    const FieldText phone1 = fields.Text(10, WholeField);
    const FieldText phone2 = fields.Text(11, WholeField);
    const FieldText fax = fields.Text(12, WholeField);
    const FieldText notes = fields.Text(14, WholeField);
    // Read from a non-Pro export only where its header row names it.
    const FieldText salutation = fields.Text(15, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    OutputLine out(output, size, cutLog);
    out.Column(name, NameWidth);
    out.EmptyColumns(1);
    WriteAddressLines(out, address, AddressJoin::Always, *Buffers());
    out.EmptyColumns(3);
    WritePhones(out, phone1, phone2, fax);
    out.EmptyColumns(1);
    out.Column(salutation, SalutationWidth);
    out.Column(notes, NotesWidth);
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}
