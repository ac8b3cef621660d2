#include "convert/NameListConverter.h"

#include <cassert>
#include <cstddef>
#include <iterator>
#include <utility>

#include "convert/OutputLine.h"
#include "convert/iif_reader.h"
#include "convert/list_tables.h"
#include "convert/name_lists.h"

namespace {

// While a record converts, value i of the list's table is held at slot
// i + 1; slot 0 stays empty, for the columns written empty.
constexpr int SlotOf(int value) { return value + 1; }

// The index of the value named name, or NoValue.
template <const auto& Columns>
constexpr int FindValue(std::string_view name) {
    for (std::size_t i = 0; i < std::size(Columns); ++i) {
        if (name == Columns[i].name) return static_cast<int>(i);
    }
    return NoValue;
}

// Bit i: an output column takes value i.
template <const auto& Outputs>
constexpr std::uint32_t TakenValues() {
    std::uint32_t taken = 0;
    for (const OutputColumn& column : Outputs) {
        if (column.value != NoValue) taken |= 1U << column.value;
        if (column.joined != NoValue) taken |= 1U << column.joined;
    }
    return taken;
}

// The values the columns take, NAME aside (it is read first), in the
// table's order: the order in which a row too long to index can be read.
template <const auto& Columns, const auto& Outputs, std::size_t Value>
inline void ReadValue(FieldReader& fields, FieldText* values, bool pro, bool version5) {
    if constexpr (Value > 0 && (TakenValues<Outputs>() & (1U << Value)) != 0) {
        values[SlotOf(Value)] = fields.Text(ColumnPosition(Columns[Value], pro, version5), WholeField);
    }
}

template <const auto& Columns, const auto& Outputs, std::size_t... Value>
inline void ReadValues(FieldReader& fields, FieldText* values, bool pro, bool version5,
                       std::index_sequence<Value...>) {
    (ReadValue<Columns, Outputs, Value>(fields, values, pro, version5), ...);
}

template <const auto& Outputs, std::size_t K>
inline void WriteColumn(OutputLine& out, const FieldText* values, ListConverter& converter) {
    constexpr OutputColumn column = Outputs[K];
    if constexpr (column.join != ColumnJoin::None) {
        WriteJoinedColumn(out, values[SlotOf(column.value)], values[SlotOf(column.joined)], column.width, column.join,
                          converter);
    } else {
        out.Column(values[SlotOf(column.value)], column.width);
    }
}

template <const auto& Outputs, std::size_t... K>
inline void WriteColumns(OutputLine& out, const FieldText* values, ListConverter& converter,
                         std::index_sequence<K...>) {
    (WriteColumn<Outputs, K>(out, values, converter), ...);
}

}  // namespace

NameListConverter::NameListConverter(ProgressSink& progressSink, ListKind kind, std::int16_t createJobCards)
    : ListConverter(progressSink, kind), jobCards(createJobCards) {
    assert(info.cardName != CardName::NotACard);
}

ConversionResult NameListConverter::ConvertRecord(const char* line, char* output, int size) {
    using namespace list_tables;
    switch (info.kind) {
        case ListKind::Customers:
            return ConvertCard<CustomerColumns, CustomerOutputs>(line, output, size);
        case ListKind::Vendors:
            return ConvertCard<VendorColumns, VendorOutputs>(line, output, size);
        case ListKind::Employees:
            return ConvertCard<EmployeeColumns, EmployeeOutputs>(line, output, size);
        case ListKind::OtherNames:
            return ConvertCard<OtherNameColumns, OtherNameOutputs>(line, output, size);
        default:
            return ConversionResult::Failed;
    }
}

template <const auto& Columns, const auto& Outputs>
ConversionResult NameListConverter::ConvertCard(const char* line, char* output, int size) {
    FieldReader fields(*this, line);
    FieldText values[SlotOf(std::size(Columns))];
    const bool person = info.cardName == CardName::PersonNames;
    // The whole name is read first: a cut of it shows all of it, and a
    // record that its name skips needs none of its other fields. The
    // person's full name stands in only when read by names.
    if (!person || state.readByPosition == 0) values[SlotOf(0)] = fields.Text(Position(0), WholeField);
    if (!person) {
        if (fields.Status() != ConversionResult::Converted) return fields.Status();
        const ConversionResult named = NameCard(values);
        if (named != ConversionResult::Converted) return named;
    }
    ReadValues<Columns, Outputs>(fields, values, state.isPro == 1, state.isVersion5 == 1,
                                 std::make_index_sequence<std::size(Columns)>{});
    if (fields.Status() != ConversionResult::Converted) return fields.Status();
    if (person) {
        constexpr int firstName = SlotOf(FindValue<Columns>("FIRSTNAME"));
        constexpr int lastName = SlotOf(FindValue<Columns>("LASTNAME"));
        const ConversionResult named = NamePerson(values, firstName, lastName);
        if (named != ConversionResult::Converted) return named;
    }
    OutputLine out(output, size, cutLog);
    WriteColumns<Outputs>(out, values, *this, std::make_index_sequence<std::size(Outputs)>{});
    out.End();
    valuesCut = out.Cuts();
    outputLength = out.Length();
    return ConversionResult::Converted;
}

ConversionResult NameListConverter::NameCard(FieldText* values) {
    const FieldText name = values[SlotOf(0)];
    if (info.cardName == CardName::AsRead) {
        // A card without a name cannot be imported; the fixed rules write it.
        if (state.readByPosition == 0 && name.IsEmpty()) return Skip(SkipReason::EmptyName);
        return ConversionResult::Converted;
    }
    if (name.IsEmpty()) return Skip(SkipReason::EmptyName);
    // Text after the last colon names a job under its customer.
    const FieldText job = LastNamePart(name);
    if (job.IsEmpty()) return ConversionResult::Converted;
    if (jobCards != 1) return Skip(SkipReason::Job, name);
    // The job's own name was taken into a destination as wide as the key.
    const int width = info.keyWidth;
    values[SlotOf(0)] = FieldText{job.text, job.length < width ? job.length : width, job.cut || job.length > width};
    return ConversionResult::Converted;
}

// Exports that write only the full name would give a card without a
// name; by the fixed rules it is written as it stands.
ConversionResult NameListConverter::NamePerson(FieldText* values, int firstName, int lastName) {
    if (state.readByPosition != 0 || !values[firstName].IsEmpty() || !values[lastName].IsEmpty()) {
        return ConversionResult::Converted;
    }
    if (values[SlotOf(0)].IsEmpty()) return Skip(SkipReason::EmptyName);
    values[lastName] = values[SlotOf(0)];
    return ConversionResult::Converted;
}
