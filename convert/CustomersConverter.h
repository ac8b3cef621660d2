// Customers: cards from the customer list; jobs become cards of their own only when asked.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

class CustomersConverter : public ListConverter {
public:
    std::int16_t jobCards = 0;

    CustomersConverter(ProgressSink& progressSink, std::int16_t createJobCards)
        : ListConverter(progressSink, ListKind::Customers), jobCards(createJobCards) {}

    void WriteColumnHeader(TextOutput& output) override;
    [[nodiscard]] ConversionResult FindListSection(IifInput& input) override;
    [[nodiscard]] bool IsRecordTag(const char* text) const override;
    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;
};
