/*
 * Looks up a list's display name and prepares a request with its two paths.
 */
#include "convert/ConversionTypes.h"

#include <cstring>

#include "convert/ListKinds.h"
#include "support/text.h"

const char* ListDisplayName(ListKind kind) {
    const ListKindInfo* info = FindListKind(kind);
    return info != nullptr ? info->displayName : nullptr;
}

ConversionResult SetRequestPaths(ConversionRequest& request, const char* inputPath,
                                 const char* outputPath) {
    // Clears the options and accounts as well, so those must be set after this call.
    std::memset(&request, 0, sizeof request);
    if (inputPath == nullptr || outputPath == nullptr) return ConversionResult::OpenFailed;
    // Both lengths are checked before either copy, so a refusal never leaves one path filled.
    if (std::strlen(inputPath) >= RequestPathSize || std::strlen(outputPath) >= RequestPathSize) {
        return ConversionResult::OpenFailed;
    }
    CopyText(request.inputPath, RequestPathSize, inputPath);
    CopyText(request.outputPath, RequestPathSize, outputPath);
    return ConversionResult::Converted;
}
