// Employees: cards from the employee list, named by last and first name.
#pragma once

#include <cstdint>

#include "convert/ListConverter.h"

class EmployeesConverter : public ListConverter {
public:
    explicit EmployeesConverter(ProgressSink& progressSink) : ListConverter(progressSink, ListKind::Employees) {}

    void WriteColumnHeader(TextOutput& output) override;
    [[nodiscard]] ConversionResult FindListSection(IifInput& input) override;
    [[nodiscard]] bool IsRecordTag(const char* text) const override;
    [[nodiscard]] ConversionResult ConvertRecord(const char* line, char* output, int size) override;
};
