#include "convert/CustomersConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

void CustomersConverter::WriteColumnHeader(TextOutput& output) { output.Write(info.columnHeader); }

ConversionResult CustomersConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, info.headerTag, info.extraRows);
}

bool CustomersConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "CUST") == 0; }

ConversionResult CustomersConverter::ConvertRecord(const char* line, char* output, int size) {
    // Version 5 inserts one field after the fax number.
    const int shift = isVersion5 == 1 ? 1 : 0;
    FieldReader fields(*this, line);
    // The whole name is read so that the job rule sees its last colon.
    const FieldText name = fields.Text(2, FieldBufferSize - 1);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (name.IsEmpty()) return Skip(SkipReason::EmptyName);
    // Text after the last colon names a job under its customer; a skipped
    // job needs none of its other fields.
    const FieldText job = LastNamePart(name);
    if (!job.IsEmpty() && jobCards != 1) return Skip(SkipReason::Job, name);
    FieldText billing[AddressLines];
    FieldText shipping[AddressLines];
    for (int i = 0; i < AddressLines; ++i) billing[i] = fields.Text(5 + i, WholeField);
    for (int i = 0; i < AddressLines; ++i) shipping[i] = fields.Text(10 + i, WholeField);
    const FieldText phone1 = fields.Text(15, WholeField);
    const FieldText phone2 = fields.Text(16, WholeField);
    const FieldText fax = fields.Text(17, WholeField);
    const FieldText contact = fields.Text(18 + shift, WholeField);
    const FieldText notes = fields.Text(27 + shift, WholeField);
    // Read from a non-Pro export only where its header row names it.
    const FieldText salutation = fields.Text(28 + shift, WholeField);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    // The job's own name was taken into a 32-byte destination.
    const FieldText cardName = job.IsEmpty() ? name : FieldText{job.text, job.length < 31 ? job.length : 31, job.cut || job.length > 31};

    OutputLine out(output, size, cutLog);
    out.Column(cardName, NameWidth);
    out.EmptyColumns(1);
    WriteAddressLines(out, billing, AddressJoin::WhenPresent, *Buffers());
    out.EmptyColumns(3);
    WriteAddressLines(out, shipping, AddressJoin::WhenPresent, *Buffers());
    out.EmptyColumns(3);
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
