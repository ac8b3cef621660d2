// The four name lists (customers, vendors, employees, other names): one
// card for each record, its columns as the list's output columns give
// them. What tells the lists apart is their table row; the rules that
// data cannot say (the customers' jobs, the employees' names) follow the
// row's CardName.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

class NameListConverter final : public ListConverter {
public:
    // Customers only: 1 when jobs become cards of their own.
    std::int16_t jobCards = 0;

    NameListConverter(ProgressSink& progressSink, ListKind kind, std::int16_t createJobCards = 0);

    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;

private:
    // The record by one list's rows, which the compiler sees whole: the
    // values its output columns take, read in the table's order, then its
    // columns at their widths.
    template <const auto& Columns, const auto& Outputs>
    [[nodiscard]] ConversionResult ConvertCard(const char* line, char* output, int size);
    // The card's name from the record's name (values[1]) before its other
    // fields are read: Skipped for a record that gives no card.
    [[nodiscard]] ConversionResult NameCard(FieldText* values);
    // The employees' rule once every field is read, by the slots of the
    // first and the last name.
    [[nodiscard]] ConversionResult NamePerson(FieldText* values, int firstName, int lastName);
};
