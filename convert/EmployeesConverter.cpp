/*
 * Turns one employee row of the export into one line of output columns. ConvertRecord reads its
 * fields through a FieldReader, checks the reader's status once, and only then builds the line
 * with OutputLine and leaves the line's cut values and length in the object.
 */
#include "convert/EmployeesConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

namespace {

constexpr int PersonNameRead = 25;
constexpr int PersonNameWidth = 15;

}  // namespace

void EmployeesConverter::WriteColumnHeader(TextOutput& output) {
    output.Write(info.columnHeader);
}

ConversionResult EmployeesConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool EmployeesConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "EMP") == 0; }

ConversionResult EmployeesConverter::ConvertRecord(const char* line, char* output, int size) {
    // Version 5 inserts one field after the second phone.
    const int shift = isVersion5 == 1 ? 1 : 0;
    FieldReader fields(*this, line);
    // The full name (field 2) and the middle initial are not written.
    FieldText address[AddressLines];
    for (int i = 0; i < AddressLines; ++i) address[i] = fields.Text(6 + i, AddressWidth);
    const FieldText phone1 = fields.Text(12, PhoneWidth);
    const FieldText phone2 = fields.Text(13, PhoneWidth);
    // Fields up to 13 stand before the inserted one and take no shift. With isVersion5 at 1 the
    // notes come from field 15 instead of 14, and the last name from 18 instead of 17.
    const FieldText notes = fields.Text(14 + shift, NotesRead);
    const FieldText firstName = fields.Text(15 + shift, PersonNameRead);
    const FieldText lastName = fields.Text(17 + shift, PersonNameRead);
    // Read from a non-Pro export only where its header row names it.
    const FieldText salutation = fields.Text(18 + shift, SalutationWidth);
    // One check covers all the reads above; a failure returns before output, valuesCut or
    // outputLength is touched.
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    // Holds the last two address fields joined, so that they go out as one value.
    char fourth[JoinedLineSize];
    OutputLine out(output, size, cutLog);
    out.Column(lastName, PersonNameWidth);
    out.Column(firstName, PersonNameWidth);
    WriteAddressLines(out, address, JoinAlways(fourth, address[3], address[4]));
    out.EmptyColumns(3);
    out.Column(phone1, PhoneWidth);
    out.Column(phone2, PhoneWidth);
    out.EmptyColumns(2);
    out.Column(salutation, SalutationWidth);
    out.Column(notes, NotesWidth);
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}
