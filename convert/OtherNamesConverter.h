// Other names: cards from the other-names list.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

// Keeps no state of its own between records and leaves rowsStandAlone true, so pieces of this list
// can be converted apart by helpers.
class OtherNamesConverter : public ListConverter {
public:
    explicit OtherNamesConverter(ProgressSink& progressSink) : ListConverter(progressSink, ListKind::OtherNames) {}

    void WriteColumnHeader(TextOutput& output) override;
    [[nodiscard]] ConversionResult FindListSection(IifInput& input) override;
    [[nodiscard]] bool IsRecordTag(const char* text) const override;
    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;
};
