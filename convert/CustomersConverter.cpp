#include "convert/CustomersConverter.h"

#include <cstring>

#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"
#include "support/text.h"

void CustomersConverter::WriteColumnHeader(TextOutput& output) { output.Write(CardColumnHeader); }

ConversionResult CustomersConverter::FindListSection(IifInput& input) {
    return FindListSectionRow(*this, input, "!CUST", 18);
}

bool CustomersConverter::IsRecordTag(const char* text) const { return std::strcmp(text, "CUST") == 0; }

ConversionResult CustomersConverter::ConvertRecord(const char* line, char* output, int size) {
    // The whole name is read so that the job rule sees its last colon.
    char name[FieldBufferSize];
    char billing[AddressLines][AddressSize];
    char shipping[AddressLines][AddressSize];
    char phone1[PhoneSize];
    char phone2[PhoneSize];
    char fax[PhoneSize];
    char contact[ContactSize];
    char notes[NotesSize];
    char salutation[SalutationSize] = "";
    // Version 5 inserts one field after the fax number.
    const int shift = isVersion5 == 1 ? 1 : 0;

    FieldReader fields(*this, line, 28 + shift);
    fields.Take(2, name, sizeof name);
    for (int i = 0; i < AddressLines; ++i) fields.Take(5 + i, billing[i], AddressSize);
    for (int i = 0; i < AddressLines; ++i) fields.Take(10 + i, shipping[i], AddressSize);
    fields.Take(15, phone1, PhoneSize);
    fields.Take(16, phone2, PhoneSize);
    fields.Take(17, fax, PhoneSize);
    fields.Take(18 + shift, contact, ContactSize);
    fields.Take(27 + shift, notes, NotesSize);
    if (isPro == 1) fields.Take(28 + shift, salutation, SalutationSize);
    if (fields.Status() != ConversionResult::Converted) return fields.Status();

    char job[32] = "";
    if (LastNameComponent(*this, name, job, sizeof job) != ConversionResult::Converted) {
        return ConversionResult::Skipped;
    }
    // Text after the last colon names a job under its customer.
    if (job[0] != '\0' && jobCards != 1) return ConversionResult::Skipped;
    const char* cardName = job[0] != '\0' ? job : name;

    char billingFourth[JoinedLineSize];
    char shippingFourth[JoinedLineSize];
    JoinWhenPresent(billingFourth, billing[3], billing[4]);
    JoinWhenPresent(shippingFourth, shipping[3], shipping[4]);

    OutputLine out(output, size);
    out.Column(cardName, NameWidth);
    out.EmptyColumns(1);
    for (int i = 0; i < 3; ++i) out.Column(billing[i], AddressWidth);
    out.Column(billingFourth, JoinedWidth);
    out.EmptyColumns(3);
    for (int i = 0; i < 3; ++i) out.Column(shipping[i], AddressWidth);
    out.Column(shippingFourth, JoinedWidth);
    out.EmptyColumns(3);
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
