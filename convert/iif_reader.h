// The IIF reader: lines, fields, the export's header rows, the list's
// section row, and one line through a converter. Every step answers with a
// ConversionResult: Converted when it succeeded.
#pragma once

#include "convert/ConversionTypes.h"
#include "convert/ListConverter.h"

class IifInput;
class TextOutput;

// Converted, EndOfInput or Failed (read error, line of size characters or more).
[[nodiscard]] ConversionResult ReadIifLine(ListConverter& converter, IifInput& input, char* buffer,
                                           int size);

// Copies the field at cursor, without its double quotes, bounded into
// destination, and moves cursor past its separator. A field keeps at most
// 5115 characters; the rest of an over-long field is passed over. A null
// destination reads the field and drops it. Failed only when the work
// buffers cannot be had.
[[nodiscard]] ConversionResult NextIifField(ListConverter& converter, char* destination, int size,
                                            const char*& cursor);

// The text after the last colon of name (empty text when there is no
// colon); Skipped, with destination unchanged, for an empty name.
[[nodiscard]] ConversionResult LastNameComponent(ListConverter& converter, const char* name,
                                                 char* destination, int size);

// Reads the two header rows and sets isPro, isVersion5 and headerChecked.
[[nodiscard]] ConversionResult CheckExportHeader(ListConverter& converter, IifInput& input);

// The common section search: in a version-5 export passes extraRows rows,
// then the next row's first field must begin with tag.
[[nodiscard]] ConversionResult FindListSectionRow(ListConverter& converter, IifInput& input,
                                                  const char* tag, int extraRows);

// Converted (a record written), Skipped, or the result that ends the run.
[[nodiscard]] ConversionResult ConvertNextLine(ListConverter& converter, IifInput& input,
                                               TextOutput& output);

// A field's text, not terminated: in the line itself, or in the work
// buffers when quotes had to be taken out. Valid while its reader lives.
struct FieldText {
    const char* text = "";
    int length = 0;
    bool IsEmpty() const { return length == 0; }
};

// Where a FieldReader stands in its row.
struct FieldScan {
    int field = 1;          // the field that starts at fieldStart
    int fieldStart = 0;
    bool atEnd = false;     // the last field was read: the rest are empty
    int blockOffset = 0;    // the 16-byte block the masks describe
    unsigned tabs = 0;      // tabs of the block not yet passed
    unsigned quotes = 0;    // quotes of the block not yet passed
};

// Reads a row's fields by position, in row order, for a converter. The
// separators are found sixteen bytes at a time, since splitting fields is
// the engine's innermost loop; the results are those of NextIifField.
class FieldReader {
public:
    FieldReader(ListConverter& converter, const char* line);
    // Reads field position (from 1; the record tag is 1) into destination.
    // Positions must grow.
    void Take(int position, char* destination, int size);
    // The same field, at most width characters, without a copy where the
    // field holds no quote.
    FieldText Text(int position, int width);
    ConversionResult Status() const { return m_status; }

private:
    FieldText TextOneByOne(int position, int width);
    FieldText Unquoted(const char* start, std::size_t count, int width);

    ListConverter& m_converter;
    const char* m_line;
    const char* m_cursor;       // rows with LF inside go field by field
    int m_length;
    bool m_lineFeeds = false;   // a line from the reader has none
    FieldScan m_scan;
    char* m_unquoted = nullptr; // the work buffers' room for unquoted fields
    int m_unquotedUsed = 0;
    ConversionResult m_status = ConversionResult::Converted;
};

// Builds one output line: values TAB-separated, each cut to its width,
// never past the buffer's size.
class OutputLine {
public:
    OutputLine(char* buffer, int size);
    void Column(const char* value, int width);
    void Column(FieldText value, int width);
    void EmptyColumns(int count);
    // Appends "\n" and terminates.
    void End();

private:
    void Append(const char* text, int count);
    void AppendCharacter(char c);

    char* m_buffer;
    int m_size;
    int m_length = 0;
    bool m_first = true;
};

// Fourth and fifth address lines: the fifth with a space only when present
// (customers, vendors), or always with the space (employees, other names).
// destination holds 64 bytes: at most 63 characters.
constexpr int JoinedLineSize = 64;
FieldText JoinWhenPresent(char* destination, FieldText fourth, FieldText fifth);
FieldText JoinAlways(char* destination, FieldText fourth, FieldText fifth);

// The text after the last colon (empty when there is none); for an empty
// name the caller skips the record, as LastNameComponent answers Skipped.
FieldText LastNamePart(FieldText name);
