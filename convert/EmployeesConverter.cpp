#include "convert/EmployeesConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

namespace {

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
    // The full name is read whole so that a cut of it shows all of it; the
    // middle initial is not written.
    const FieldText fullName = readByPosition == 0 ? fields.Text(2, WholeField) : FieldText{};
    FieldText address[AddressLines];
    for (int i = 0; i < AddressLines; ++i) address[i] = fields.Text(6 + i, WholeField);
    const FieldText phone1 = fields.Text(12, WholeField);
    const FieldText phone2 = fields.Text(13, WholeField);
    const FieldText notes = fields.Text(14 + shift, WholeField);
    const FieldText firstName = fields.Text(15 + shift, WholeField);
    FieldText lastName = fields.Text(17 + shift, WholeField);
    // Read from a non-Pro export only where its header row names it.
    const FieldText salutation = fields.Text(18 + shift, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    // Exports that write only the full name would give a card without a
    // name; by the fixed rules it is written as it stands.
    if (readByPosition == 0 && firstName.IsEmpty() && lastName.IsEmpty()) {
        if (fullName.IsEmpty()) return Skip(SkipReason::EmptyName);
        lastName = fullName;
    }

    OutputLine out(output, size, cutLog);
    out.Column(lastName, PersonNameWidth);
    out.Column(firstName, PersonNameWidth);
    WriteAddressLines(out, address, AddressJoin::Always, *Buffers());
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
