#include "convert/ConversionTypes.h"

#include <cstring>

#include "support/text.h"

const char* ListDisplayName(ListKind kind) {
    switch (kind) {
        case ListKind::Accounts: return "Accounts";
        case ListKind::Customers: return "Customers";
        case ListKind::Vendors: return "Vendors";
        case ListKind::Employees: return "Employees";
        case ListKind::OtherNames: return "Other Names";
        case ListKind::Items: return "Items";
    }
    return nullptr;
}

ConversionResult SetRequestPaths(ConversionRequest& request, const char* inputPath,
                                 const char* outputPath) {
    std::memset(&request, 0, sizeof request);
    if (inputPath == nullptr || outputPath == nullptr) return ConversionResult::OpenFailed;
    if (std::strlen(inputPath) >= RequestPathSize || std::strlen(outputPath) >= RequestPathSize) {
        return ConversionResult::OpenFailed;
    }
    CopyText(request.inputPath, RequestPathSize, inputPath);
    CopyText(request.outputPath, RequestPathSize, outputPath);
    return ConversionResult::Converted;
}
