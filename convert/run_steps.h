// The steps of a list's run that the driver of one list and the driver of
// every list in one reading share, so that both end a run alike.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/IifInput.h"
#include "convert/ProgressSink.h"
#include "convert/TextOutput.h"

// A path that fits the request; one cut to fit would name another file.
[[nodiscard]] bool FitsRequestPath(const char* path);

// The end of a search that found no header row of the list, whose rows
// were read because before (ListMissing or NotExportFile) said so.
[[nodiscard]] ConversionResult SearchEnded(ConversionResult before, ProgressSink& sink);

// Why the input stopped short, when it did.
void NoteInputFault(const IifInput& input, ProgressSink& sink);

// How the run's output is written, from its request.
struct OutputChoice {
    Placing placing = Placing::ReplaceExisting;
    bool standardOutput = false;
    bool nowhere = false;  // a pass that only reads (the accounts before own item accounts)
    bool findListOnly = false;  // the run ends once it has found the list
};
OutputChoice OutputChoiceOf(const ConversionRequest& request);
[[nodiscard]] bool OpenOutput(TextOutput& output, const char* path, const FileIdentity& input,
                              FailureDetail& failure, const OutputChoice& choice);

// A run that failed leaves no file; one converted or canceled puts its
// file in place whole, and only then counts its lines as written.
[[nodiscard]] ConversionResult FinishOutput(TextOutput& output, ConversionResult result,
                                            ConversionProgress& progress);
