// The conversion driver: one list's converter over one IIF export.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ExportFile.h"
#include "convert/ListConverter.h"
#include "convert/PieceRun.h"
#include "convert/ProgressSink.h"

// Builds the converter of kind and runs it over the request's paths;
// ListNotConverted, touching no file, for a kind outside the six.
// Large files are converted in pieces on helper threads, which tuning
// can change (tests); the result is the same either way.
[[nodiscard]] ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request,
                                                     ProgressSink& sink, const RunTuning& tuning = RunTuning{});

// The same over an export opened once for several runs, each of which
// reads it from its first byte; the request's input path is not opened.
[[nodiscard]] ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request,
                                                     const ExportFile& input, ProgressSink& sink,
                                                     const RunTuning& tuning = RunTuning{});

// Numbers the export's accounts as the accounts run of the same request
// does, writing nothing, for items on their own accounts. Converted (also
// when the export holds no accounts list), or the accounts run's result
// with its cause in sink.
class AccountNumbers;
[[nodiscard]] ConversionResult NumberExportAccounts(const ConversionRequest& request, const ExportFile& input,
                                                    ProgressSink& sink, const RunTuning& tuning,
                                                    AccountNumbers& numbers);

// Whether inputPath is an export holding kind's list, found as a run finds
// it; nothing is written and nothing after the list's header row is read.
// Converted, or the run's own refusal (NotExportFile, ListMissing,
// OpenFailed, Failed) with its cause in the sink's progress.
[[nodiscard]] ConversionResult FindExportList(ListKind kind, const char* inputPath, ProgressSink& sink);

// Reads inputPath, writes outputPath. Never ends with Converted or Skipped.
[[nodiscard]] ConversionResult RunConverter(ListConverter& converter, const char* inputPath,
                                            const char* outputPath);
