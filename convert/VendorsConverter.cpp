/*
 * Turns one vendor row into one output line: fields are read by number, then written as columns in
 * a fixed order. The order of the column calls in ConvertRecord has to agree with
 * info.columnHeader, which is written separately. Nothing goes into the line until every field has
 * been read, so a failed read returns before that.
 */
#include "convert/VendorsConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

void VendorsConverter::WriteColumnHeader(TextOutput& output) { output.Write(info.columnHeader); }

ConversionResult VendorsConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

// The whole tag must match, case included, so a "!VEND" row is not taken for a record.
bool VendorsConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "VEND") == 0; }

ConversionResult VendorsConverter::ConvertRecord(const char* line, char* output, int size) {
    // Pro exports carry one more field right after the contact.
    const int shift = isPro == 1 ? 1 : 0;
    FieldReader fields(*this, line);
    const FieldText name = fields.Text(2, WholeField);
    // Comes before the empty-name test, so a failed read is returned as such, not as a skip.
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    // A card without a name cannot be imported; the fixed rules write it.
    if (readByPosition == 0 && name.IsEmpty()) return Skip(SkipReason::EmptyName);
    FieldText address[AddressLines];
    for (int i = 0; i < AddressLines; ++i) address[i] = fields.Text(6 + i, WholeField);
    const FieldText contact = fields.Text(12, WholeField);
    // With shift 1, phone1 moves from field 13 to 14 and notes from 20 to 21; salutation stays at
    // 22.
    const FieldText phone1 = fields.Text(13 + shift, WholeField);
    const FieldText phone2 = fields.Text(14 + shift, WholeField);
    const FieldText fax = fields.Text(15 + shift, WholeField);
    const FieldText notes = fields.Text(20 + shift, WholeField);
    // Read from a non-Pro export only where its header row names it.
    const FieldText salutation = fields.Text(22, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    OutputLine out(output, size, cutLog);
    out.Column(name, NameWidth);
    out.EmptyColumns(1);
    WriteAddressLines(out, address, AddressJoin::WhenPresent, *Buffers());
    // Holds ten places, so the phones stay under their own headings.
    out.EmptyColumns(10);
    WritePhones(out, phone1, phone2, fax);
    out.EmptyColumns(1);
    out.Column(salutation, SalutationWidth);
    out.Column(contact, ContactWidth);
    out.Column(notes, NotesWidth);
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}
