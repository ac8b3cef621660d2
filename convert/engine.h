// The conversion driver: one list's converter over one IIF export.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ListConverter.h"
#include "convert/ProgressSink.h"

// Builds the converter of kind and runs it over the request's paths;
// ListNotConverted, touching no file, for a kind outside the six.
[[nodiscard]] ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request,
                                                     ProgressSink& sink);

// Reads inputPath, writes outputPath. Never ends with Converted or Skipped.
[[nodiscard]] ConversionResult RunConverter(ListConverter& converter, const char* inputPath,
                                            const char* outputPath);

// Converted lines between two progress reports.
constexpr int ReportInterval = 25;
