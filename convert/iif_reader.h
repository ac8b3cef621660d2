// The IIF reader: lines and line ends, and one line through a converter.
// Every step answers with a ConversionResult: Converted when it succeeded.
// The other stages have files of their own, which the converters reach
// through this header: the section search (section_search.h), the field
// reader (FieldReader.h) over the row index (row_index.h), and the notes
// and counts of a row (row_notes.h, the engine's own).
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/FieldReader.h"
#include "convert/FieldText.h"
#include "convert/ListConverter.h"
#include "convert/bytes.h"
#include "convert/section_search.h"

class IifInput;
class TextOutput;

// Converted, EndOfInput or Failed (read error, line of size characters or more).
[[nodiscard]] ConversionResult ReadIifLine(ListConverter& converter, IifInput& input, char* buffer,
                                           int size);


// Converted (a record written), Skipped, or the result that ends the run.
[[nodiscard]] ConversionResult ConvertNextLine(ListConverter& converter, IifInput& input,
                                               TextOutput& output);

// The steps of a run over a row already read from input (which gives its
// line number and changes), for a driver that reads each row once for
// several lists. line is a line buffer that the list's own rows may change.
constexpr int RowTagSize = 16;
// Wide enough that a cut first field never equals a tag of up to 15.
constexpr int TagFieldSize = RowTagSize;
// The row's first field, as NextIifField gives it.
[[nodiscard]] ConversionResult ReadRowTag(ListConverter& converter, const char (&line)[LineBufferSize],
                                          char (&tag)[RowTagSize]);
// ConvertNextLine after its read.
[[nodiscard]] ConversionResult ConvertReadRow(ListConverter& converter, const IifInput& input, char* line,
                                              const char* tag, TextOutput& output);
// After a read failed: a line too long is set as the run's failure.
void NoteLongLine(ListConverter& converter, const IifInput& input);

// Converted lines between two progress reports.
constexpr int ReportInterval = 25;

// ConvertNextLine until a line ends the run or the input, counting the
// records written; after the first line, progress is reported before
// every line while the count of records stands at a multiple of
// ReportInterval. Canceled once the sink asks for it.
[[nodiscard]] ConversionResult ConvertRows(ListConverter& converter, IifInput& input, TextOutput& output);
