/*
 * Turns the recorded cause of a failed run into one English sentence for the user. A single switch
 * picks the wording by cause and fills in the paths, the system's error text and the limits of the
 * converter. Causes that can strike once a run is under way end with the clause from Left, which
 * says what became of the output; the others close their own sentence.
 */
#include "convert/FailureText.h"

#include <cstring>

#include "convert/AccountNumbers.h"
#include "convert/ListConverter.h"

namespace {

// Zero means that no system error was recorded; strerror would describe it as a success.
std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// What a failed run left under the output's name.
std::string Left(const char* output, bool exists) {
    // Both clauses open with a semicolon and close with the full stop, so callers append them to
    // an unfinished sentence.
    if (exists) return std::string("; ") + output + " was left as it was.";
    return std::string("; nothing was written to ") + output + ".";
}

}  // namespace

std::string FailureText(const FailureDetail& failure, const char* inputPath, const char* outputPath,
                        bool outputExists) {
    // A null path becomes empty text, since neither a std::string nor an append may be given a
    // null pointer.
    const std::string input = inputPath != nullptr ? inputPath : "";
    const char* output = outputPath != nullptr ? outputPath : "";
    switch (failure.cause) {
        case FailureCause::None: return {};
        case FailureCause::NoMemory: return "Not enough memory" + Left(output, outputExists);
        case FailureCause::InputOpen: return "Cannot open " + input + ": " + ErrorText(failure.error) + ".";
        case FailureCause::InputRead:
            return "Cannot read " + input + ": " + ErrorText(failure.error) + Left(output, outputExists);
        case FailureCause::InputChanged:
            return input + ": the export changed while it was read" + Left(output, outputExists);
        case FailureCause::OutputOpen:
            return std::string("Cannot create ") + output + ": " + ErrorText(failure.error) + ".";
        case FailureCause::OutputIsInput: return std::string(output) + " is the export itself (" + input + ").";
        case FailureCause::OutputNotFile:
            // Here the error only selects the wording: any value but EISDIR, zero included, gives
            // the second text.
            return std::string(output) + (failure.error == EISDIR ? " is a folder." : " is not a regular file.");
        case FailureCause::OutputWrite:
            return std::string("Cannot write ") + output + ": " + ErrorText(failure.error) + Left(output, outputExists);
        case FailureCause::OutputAppeared:
            // Passes true whatever outputExists says, because this cause itself means that a file
            // stands there.
            return std::string(output) + " was made by someone else while this run went on" + Left(output, true);
        case FailureCause::LineTooLong: {
            // Without a known length, the least that breaks the limit is told: one more than
            // LineBufferSize - 1.
            const std::string length = failure.length > 0 ? std::to_string(failure.length)
                                                           : std::to_string(LineBufferSize) + " or more";
            return "Line " + std::to_string(failure.line) + " of " + input + " holds " + length +
                   " characters; a line may hold " + std::to_string(LineBufferSize - 1) + " at most" +
                   Left(output, outputExists);
        }
        case FailureCause::AccountNumbers:
            return std::string("The accounts of type ") + failure.text +
                   " need more numbers than the type's range holds" + Left(output, outputExists);
        case FailureCause::AccountNames:
            // Whole megabytes: the integer division drops any fraction.
            return "The export holds more accounts than items can be matched against (" +
                   std::to_string(AccountNumbers::MostAccounts) + ", or " +
                   std::to_string(AccountNumbers::MostNameBytes / (1024 * 1024)) + " MB of names)" +
                   Left(output, outputExists);
    }
    // Reached only by a value that no case names.
    return {};
}
