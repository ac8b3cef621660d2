/*
 * Checks that the input begins as an export file and then finds the header row of the wanted list.
 * The row can be expected at a fixed distance, as FindListSectionRow does, or looked for row by
 * row, as SearchListSection does through SearchReadRow. CheckExportHeader has to run before
 * FindListSectionRow, which reads the isVersion5 flag it sets. Rows are read into the one line
 * buffer of the converter, so what is needed of a row must be used before the next read. Converted
 * here means that a step succeeded and the caller may go on.
 */
#include "convert/section_search.h"

#include <cstring>

#include "convert/IifInput.h"
#include "convert/ListKinds.h"
#include "convert/iif_reader.h"
#include "convert/row_notes.h"
#include "support/stop.h"

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// True when the second white-space separated word begins with 5.
bool SecondWordBeginsWithFive(const char* text) {
    while (IsWhiteSpace(*text)) ++text;
    while (*text != '\0' && !IsWhiteSpace(*text)) ++text;
    while (IsWhiteSpace(*text)) ++text;
    // For "Release 5.0" this is the 5 and the result is true. Text with fewer than two words
    // leaves the cursor on the terminator, which gives false.
    return *text == '5';
}

}  // namespace

ConversionResult CheckExportHeader(ListConverter& converter, IifInput& input) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    // The tag is looked for in the second row, so the first is read only to get past it.
    result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;

    const char* cursor = buffers->line;
    char tag[TagFieldSize];
    result = NextIifField(converter, tag, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (std::strcmp(tag, "HDR") != 0) return ConversionResult::NotExportFile;
    converter.state.exportHeaderRow = 1;

    char product[TagFieldSize];
    result = NextIifField(converter, product, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    // Both product tests compare a prefix only, 10 characters to accept the file and 14 to set
    // isPro, so whatever follows in the field does not matter.
    if (std::strncmp(product, "QuickBooks", 10) != 0) return ConversionResult::NotExportFile;
    converter.state.isPro = std::strncmp(product, "QuickBooks Pro", 14) == 0 ? 1 : 0;

    result = NextIifField(converter, buffers->field, FieldBufferSize, cursor);
    converter.state.isVersion5 = SecondWordBeginsWithFive(buffers->field) ? 1 : 0;
    converter.state.headerChecked = 1;
    return result;
}

// Tests exactly one row, after passing over extraRows rows in a version 5 export. With extraRows
// at 2, that is the third row from here for version 5 and the next row for others.
ConversionResult FindListSectionRow(ListConverter& converter, IifInput& input, const char* tag,
                                    int extraRows) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    if (converter.state.isVersion5 == 1) {
        for (int row = 0; row < extraRows; ++row) {
            const ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
            if (result != ConversionResult::Converted) return result;
        }
    }
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    const char* cursor = buffers->line;
    char first[TagFieldSize];
    result = NextIifField(converter, first, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    // The old rules take any tag that begins with the list's (!CUSTNAMEDICT
    // for !CUST); read by names, only the list's own tag counts, and the
    // search finds the list elsewhere.
    const bool found = converter.state.readByPosition != 0 ? std::strncmp(first, tag, std::strlen(tag)) == 0
                                                     : std::strcmp(first, tag) == 0;
    return found ? ConversionResult::Converted : ConversionResult::ListMissing;
}

// A row of the list that holds no record: a header row of the list maps
// the columns anew; the end row of an item group, or any header row,
// closes the group.
void NoteOtherRow(ListConverter& converter, char* line, const char* tag) {
    if (tag[0] == '!') {
        converter.state.rows.groupOpen = 0;
        // A later header row of the same list may order its columns differently, so the mapping is
        // replaced before more records are read.
        if (std::strcmp(tag, converter.info.headerTag) == 0) UseHeaderRow(converter, line);
        if (std::strcmp(tag, "!ENDGRP") == 0) converter.state.rows.groupEndsDeclared = 1;
    } else if (std::strcmp(tag, "ENDGRP") == 0 || std::strcmp(tag, "ENDTAX") == 0) {
        converter.state.rows.groupOpen = 0;
    }
}

void UseHeaderRow(ListConverter& converter, char* line) {
    // The rules work on the row in place, so they must run before MapHeaderRow reads the names
    // from it.
    ApplyValueRules(line);
    converter.MapHeaderRow(line);
    // Only ever set here, so one header row with moved columns marks the whole run.
    if (converter.state.rows.columns.moved) converter.sink.progress.movedByName = 1;
}

ConversionResult SearchListSection(ListConverter& converter, IifInput& input) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    for (;;) {
        // No report comes while the search reads: a signal is looked for here.
        if (StopRequested()) return ConversionResult::Canceled;
        ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
        if (result != ConversionResult::Converted) return result;
        char tag[TagFieldSize];
        result = ReadRowTag(converter, buffers->line, tag);
        if (result != ConversionResult::Converted) return result;
        // Skipped keeps the loop going. The result returned is Converted, as the check just above
        // let nothing else through.
        if (SearchReadRow(converter, input, buffers->line, tag) == ConversionResult::Converted) return result;
    }
}

ConversionResult SearchReadRow(ListConverter& converter, const IifInput& input, char* line, const char* tag) {
    // Set for the header of any known list, not just the wanted one.
    if (tag[0] == '!' && FindListKindByHeaderTag(tag) != nullptr) converter.sink.progress.listHeaderSeen = 1;
    if (std::strcmp(tag, converter.info.headerTag) == 0) {
        converter.sink.progress.listLine = input.LineNumber();
        UseHeaderRow(converter, line);
        return ConversionResult::Converted;
    }
    if (converter.IsRecordTag(tag)) {
        // No header row has mapped the columns yet, so the record is counted as skipped, with an
        // empty value.
        CountSkip(converter, input, line, SkipReason::AboveHeader, {});
        // A skipped row never gets to NoteWrittenLine, so its byte changes are noted here.
        if (input.Changes().Any()) NoteByteChanges(converter, input, line);
    }
    return ConversionResult::Skipped;
}
