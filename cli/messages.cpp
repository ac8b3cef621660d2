/*
 * Turns the outcome of a conversion into the words and exit status that the command gives its
 * user. FormatResultMessage fills a caller's buffer with one sentence for a result, and
 * ExitStatusOf maps the same result to a number for the shell. The summary functions read the
 * counts a run left in its progress and build one sentence each, or an empty string when there is
 * nothing to tell, which main.cpp tests before printing. Nothing here prints or keeps state, so
 * the functions can be called in any order once the counts are final.
 */
#include "cli/messages.h"

#include <string>

#include "convert/ListKinds.h"
#include "support/text.h"

void FormatResultMessage(ConversionResult result, ListKind kind, char* destination, int size) {
    // Emptied first because the ListMissing case appends to destination where the other cases
    // overwrite it.
    CopyText(destination, size, "");
    switch (result) {
        case ConversionResult::Failed:
            CopyText(destination, size, "The Utility was unable to convert the export file.");
            return;
        case ConversionResult::Converted:
        case ConversionResult::EndOfInput:
            // A terminal has no OK to click.
            CopyText(destination, size, "The export file has been converted.");
            return;
        case ConversionResult::Canceled:
            CopyText(destination, size, "Conversion has been canceled.");
            return;
        case ConversionResult::ListMissing: {
            const char* name = ListDisplayName(kind);
            // The only message that uses kind; a kind without a display name leaves a gap in the
            // sentence rather than passing null to %s.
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
        // Leaves the switch for the last message. With no default here, a compiler that warns
        // about unhandled enumerators can point out a newly added result.
        case ConversionResult::Skipped:
            break;
    }
    CopyText(destination, size, "Unknown return code from conversion routines.");
}

// EndOfInput counts as success too. Keep this in step with ExitStatusOf, which gives the same two
// results ExitConverted.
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
        // Failed, ListNotConverted and Skipped all end here, so the status alone does not tell
        // them apart.
        default: return ExitFailed;
    }
}

namespace {

// Only a count of exactly 1 takes the singular; 0 takes the plural.
std::string Counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "2 accounts of type NONPOSTING, 1 of type X": the noun only once.
void AppendTypes(std::string& text, const SkipCounts& skipped, SkipReason reason, const char* one,
                 const char* many) {
    // Starts afresh on each call, so accounts and items each get their noun once, on the first
    // entry that matches reason.
    bool first = true;
    for (int i = 0; i < skipped.typeCount; ++i) {
        const SkippedType& type = skipped.types[i];
        if (type.reason != reason) continue;
        // text may already hold parts from the caller, so the comma depends on text and not on
        // first: "1 job (--job-cards converts it), 2 accounts of type NONPOSTING".
        if (!text.empty()) text += ", ";
        text += std::to_string(type.count);
        if (first) text += std::string(" ") + (type.count == 1 ? one : many);
        // Tested before the text, since an entry that stands for several types has no single name
        // to show.
        if (type.others) {
            text += " of other types";
        } else if (type.text[0] == '\0') {
            text += " of no type";
        } else {
            text += std::string(" of type ") + type.text;
            // A type longer than the room kept says so; the report has it whole.
            if (type.IsCut()) text += "... (" + std::to_string(type.length) + " characters)";
        }
        first = false;
    }
}

}  // namespace

std::string SkipSummary(const SkipCounts& skipped) {
    if (skipped.total <= 0) return {};
    // byReason is indexed by the enumerator's value, so its size and order must follow SkipReason.
    auto count = [&skipped](SkipReason reason) { return skipped.byReason[static_cast<int>(reason)]; };
    std::string parts;
    auto add = [&parts](const std::string& part) {
        if (!parts.empty()) parts += ", ";
        parts += part;
    };
    if (count(SkipReason::EmptyName) > 0) add(Counted(count(SkipReason::EmptyName), "with an empty name", "with an empty name"));
    if (count(SkipReason::Job) > 0) {
        add(Counted(count(SkipReason::Job), "job (--job-cards converts it)", "jobs (--job-cards converts them)"));
    }
    AppendTypes(parts, skipped, SkipReason::AccountType, "account", "accounts");
    AppendTypes(parts, skipped, SkipReason::ItemType, "item", "items");
    if (count(SkipReason::GroupMember) > 0) add(Counted(count(SkipReason::GroupMember), "group member", "group members"));
    if (count(SkipReason::AboveHeader) > 0) {
        add(Counted(count(SkipReason::AboveHeader), "row above the list's header row", "rows above the list's header row"));
    }
    if (count(SkipReason::None) > 0) add(Counted(count(SkipReason::None), "other", "others"));
    // The colon and space belong to the noun passed to Counted, so a total of 3 reads "3 records
    // were not converted: " and then the parts.
    return Counted(skipped.total, "record was not converted: ", "records were not converted: ") + parts + ".";
}

std::string ByteChangeSummary(const BytesChanged& changed) {
    if (changed.records <= 0) return {};
    std::string parts;
    if (changed.nulAsSpace > 0) parts = std::to_string(changed.nulAsSpace) + " with a NUL read as a space";
    if (changed.controlZDropped > 0) {
        if (!parts.empty()) parts += ", ";
        parts += std::to_string(changed.controlZDropped) + " with a Ctrl-Z dropped";
    }
    return Counted(changed.records, "record had bytes changed: ", "records had bytes changed: ") + parts + ".";
}

std::string ListFoundText(const ConversionProgress& progress, ListKind kind) {
    const ListKindInfo* info = FindListKind(kind);
    if (info == nullptr || progress.listLine <= 0) return {};
    const std::string line = std::to_string(progress.listLine);
    // Reading by column names is told in preference to the search when both flags are set; with
    // neither set the result is empty, even though the list's line is known.
    if (progress.movedByName != 0) return std::string(info->displayName) + " list read by column names from line " + line + ".";
    if (progress.foundBySearch != 0) return std::string(info->displayName) + " list found at line " + line + ".";
    return {};
}

std::string KeySummary(const KeyCounts& keys, ListKind kind, bool uniqueNames) {
    if (keys.repeated <= 0) return {};
    std::string text = Counted(keys.repeated, "line repeats a name of an earlier line", "lines repeat a name of an earlier line");
    const ListKindInfo* info = FindListKind(kind);
    const bool renamable = info != nullptr && info->keyRenamed;
    // Repeats above 0 are certain here, so equality means that each one was renamed. With 5
    // repeated and 2 renamed, the next branch adds "; 2 renamed".
    if (keys.renamed == keys.repeated) {
        text += keys.repeated == 1 ? " and was renamed" : " and were renamed";
    } else if (keys.renamed > 0) {
        text += "; " + std::to_string(keys.renamed) + " renamed";
    } else if (renamable && !uniqueNames) {
        text += keys.repeated == 1 ? " (--unique-names renames it)" : " (--unique-names renames them)";
    }
    return text + ".";
}

std::string KeyCheckStoppedText(const KeyCounts& keys) {
    // A line of 0 or less means there is no stop to tell of.
    if (keys.uncheckedFrom <= 0) return {};
    return "names were not checked for repeats from line " + std::to_string(keys.uncheckedFrom) +
           " of the export on: the check held " + std::to_string(keys.held) + " names.";
}
