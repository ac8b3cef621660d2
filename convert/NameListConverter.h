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
    // The card's name from the record's name (values[0]) before its other
    // fields are read: Skipped for a record that gives no card.
    [[nodiscard]] ConversionResult NameCard(FieldText* values);
    // The employees' rule, once every field is read.
    [[nodiscard]] ConversionResult NamePerson(FieldText* values);
    void WriteCard(const FieldText* values, char* output, int size);

    // The output columns as the row's values are held while it converts:
    // value i at slot i + 1, slot 0 empty for the columns written empty.
    struct CardColumn {
        std::uint8_t slot;
        std::uint8_t joined;
        std::int16_t width;
        ColumnJoin join;
    };
    static constexpr int Slots = ListKindMostColumns + 1;

    CardColumn m_columns[ListKindMostOutputs] = {};
    int m_columnCount = 0;
    // The values that the columns take, NAME aside (read first), in the
    // table's order.
    std::uint8_t m_reads[ListKindMostColumns] = {};
    int m_readCount = 0;
    // The person's names' slots, for PersonNames.
    int m_firstName = 0;
    int m_lastName = 0;
};
