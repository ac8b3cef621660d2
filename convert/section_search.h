// The section search: the export's header rows, the list's section row
// and header row, which map the columns, and the rows of a list that hold
// no record. Every step answers with a ConversionResult.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ListConverter.h"

class IifInput;

// Reads the two header rows and sets isPro, isVersion5 and headerChecked.
[[nodiscard]] ConversionResult CheckExportHeader(ListConverter& converter, IifInput& input);

// The common section search: in a version-5 export passes extraRows rows,
// then the next row's first field must begin with tag.
[[nodiscard]] ConversionResult FindListSectionRow(ListConverter& converter, IifInput& input,
                                                  const char* tag, int extraRows);

// The search for the list's header row, from where input stands: the first
// row whose first field, quotes removed, is exactly the header tag. Maps
// the columns by that row; record rows above it are counted as skipped.
[[nodiscard]] ConversionResult SearchListSection(ListConverter& converter, IifInput& input);

// Takes a header row of the list: the value rules, then its column map.
void UseHeaderRow(ListConverter& converter, char* line);

// One row of the search for the list's header row: Converted when it is
// that row (its columns then mapped), else Skipped.
[[nodiscard]] ConversionResult SearchReadRow(ListConverter& converter, const IifInput& input, char* line,
                                             const char* tag);

// A row of the list that holds no record: a header row of the list maps
// the columns anew; the end row of an item group, or any header row,
// closes the group.
void NoteOtherRow(ListConverter& converter, char* line, const char* tag);
