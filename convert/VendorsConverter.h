// Vendors: cards from the vendor list; the whole name is kept, colons and all.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

class VendorsConverter : public ListConverter {
public:
    explicit VendorsConverter(ProgressSink& progressSink) : ListConverter(progressSink, ListKind::Vendors) {}

    void WriteColumnHeader(TextOutput& output) override;
    [[nodiscard]] ConversionResult FindListSection(IifInput& input) override;
    [[nodiscard]] bool IsRecordTag(const char* text) const override;
    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;
};
