#include "convert/NameListConverter.h"

#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/name_lists.h"

namespace {

// A value's slot among the row's values; NoValue gives the empty slot.
std::uint8_t SlotOf(int value) { return static_cast<std::uint8_t>(value + 1); }

}  // namespace

NameListConverter::NameListConverter(ProgressSink& progressSink, ListKind kind, std::int16_t createJobCards)
    : ListConverter(progressSink, kind), jobCards(createJobCards) {
    bool taken[ListKindMostColumns] = {};
    for (int k = 0; k < info.outputCount; ++k) {
        const OutputColumn& column = info.outputs[k];
        m_columns[k] = {SlotOf(column.value), SlotOf(column.joined), column.width, column.join};
        if (column.value != NoValue) taken[column.value] = true;
        if (column.joined != NoValue) taken[column.joined] = true;
    }
    m_columnCount = info.outputCount;
    for (int i = 1; i < info.columnCount; ++i) {
        if (taken[i]) m_reads[m_readCount++] = static_cast<std::uint8_t>(i);
    }
    if (info.cardName == CardName::PersonNames) {
        m_firstName = SlotOf(FindListValue(info, "FIRSTNAME"));
        m_lastName = SlotOf(FindListValue(info, "LASTNAME"));
    }
}

ConversionResult NameListConverter::ConvertRecord(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    FieldText values[Slots];
    const bool person = info.cardName == CardName::PersonNames;
    // The whole name is read first: a cut of it shows all of it, and a
    // record that its name skips needs none of its other fields. The
    // person's full name stands in only when read by names.
    if (!person || readByPosition == 0) values[1] = fields.Text(Position(0), WholeField);
    if (!person) {
        if (fields.Status() != ConversionResult::Converted) return fields.Status();
        const ConversionResult named = NameCard(values);
        if (named != ConversionResult::Converted) return named;
    }
    const bool pro = isPro == 1;
    const bool version5 = isVersion5 == 1;
    const ListColumn* columns = info.columns;
    for (int j = 0; j < m_readCount; ++j) {
        const int value = m_reads[j];
        values[value + 1] = fields.Text(ColumnPosition(columns[value], pro, version5), WholeField);
    }
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (person) {
        const ConversionResult named = NamePerson(values);
        if (named != ConversionResult::Converted) return named;
    }
    WriteCard(values, output, size);
    return ConversionResult::Converted;
}

ConversionResult NameListConverter::NameCard(FieldText* values) {
    const FieldText name = values[1];
    if (info.cardName == CardName::AsRead) {
        // A card without a name cannot be imported; the fixed rules write it.
        if (readByPosition == 0 && name.IsEmpty()) return Skip(SkipReason::EmptyName);
        return ConversionResult::Converted;
    }
    if (name.IsEmpty()) return Skip(SkipReason::EmptyName);
    // Text after the last colon names a job under its customer.
    const FieldText job = LastNamePart(name);
    if (job.IsEmpty()) return ConversionResult::Converted;
    if (jobCards != 1) return Skip(SkipReason::Job, name);
    // The job's own name was taken into a destination as wide as the key.
    const int width = info.keyWidth;
    values[1] = FieldText{job.text, job.length < width ? job.length : width, job.cut || job.length > width};
    return ConversionResult::Converted;
}

// Exports that write only the full name would give a card without a
// name; by the fixed rules it is written as it stands.
ConversionResult NameListConverter::NamePerson(FieldText* values) {
    if (readByPosition != 0 || !values[m_firstName].IsEmpty() || !values[m_lastName].IsEmpty()) {
        return ConversionResult::Converted;
    }
    if (values[1].IsEmpty()) return Skip(SkipReason::EmptyName);
    values[m_lastName] = values[1];
    return ConversionResult::Converted;
}

void NameListConverter::WriteCard(const FieldText* values, char* output, int size) {
    OutputLine out(output, size, cutLog);
    const CardColumn* end = m_columns + m_columnCount;
    for (const CardColumn* column = m_columns; column != end; ++column) {
        if (column->join == ColumnJoin::None) [[likely]] {
            out.Column(values[column->slot], column->width);
            continue;
        }
        WriteJoinedColumn(out, values[column->slot], values[column->joined], column->width, column->join, *this);
    }
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
}
