#include "cli/messages.h"

#include "support/text.h"

void FormatResultMessage(ConversionResult result, ListKind kind, char* destination, int size) {
    CopyText(destination, size, "");
    switch (result) {
        case ConversionResult::Failed:
            CopyText(destination, size, "The Utility was unable to convert the export file.");
            return;
        case ConversionResult::Converted:
        case ConversionResult::EndOfInput:
            CopyText(destination, size, "The export file has been converted.  Click OK to continue.");
            return;
        case ConversionResult::Canceled:
            CopyText(destination, size, "Conversion has been canceled.");
            return;
        case ConversionResult::ListMissing: {
            const char* name = ListDisplayName(kind);
            AppendFormatted(destination, size,
                            "The file you have chosen does not contain QuickBooks %s list information.",
                            name != nullptr ? name : "");
            return;
        }
        case ConversionResult::NotExportFile:
            CopyText(destination, size, "The file you have chosen is not a QuickBooks export file.");
            return;
        case ConversionResult::OpenFailed:
            CopyText(destination, size, "There was a problem opening one fo the files.");
            return;
        case ConversionResult::ListNotConverted:
            CopyText(destination, size, "That list is not converted by this utiliy.");
            return;
        case ConversionResult::Skipped:
            break;
    }
    CopyText(destination, size, "Unknown return code from conversion routines.");
}

bool IsConvertedResult(ConversionResult result) {
    return result == ConversionResult::Converted || result == ConversionResult::EndOfInput;
}

int ExitStatusOf(ConversionResult result) {
    switch (result) {
        case ConversionResult::Converted:
        case ConversionResult::EndOfInput: return ExitConverted;
        case ConversionResult::Canceled: return ExitCanceled;
        case ConversionResult::ListMissing: return 4;
        case ConversionResult::NotExportFile: return 5;
        case ConversionResult::OpenFailed: return 7;
        default: return ExitFailed;
    }
}
