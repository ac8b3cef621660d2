// The conversion driver: one list's converter over one IIF export.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ListConverter.h"
#include "convert/PieceRun.h"
#include "convert/ProgressSink.h"

// Builds the converter of kind and runs it over the request's paths;
// ListNotConverted, touching no file, for a kind outside the six.
// Large files are converted in pieces on helper threads, which tuning
// can change (tests); the result is the same either way.
[[nodiscard]] ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request,
                                                     ProgressSink& sink, const RunTuning& tuning = RunTuning{});

// Reads inputPath, writes outputPath. Never ends with Converted or Skipped.
[[nodiscard]] ConversionResult RunConverter(ListConverter& converter, const char* inputPath,
                                            const char* outputPath);
