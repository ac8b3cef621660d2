// The IIF reader: lines, fields, the export's header rows, the list's
// section row, and one line through a converter. Every step answers with a
// ConversionResult: Converted when it succeeded.
#pragma once

#include <cstdint>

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

// Reads a row's fields by position, in row order, for a converter. The
// row's separators are found in one pass when the reader is made, since
// splitting fields is the engine's innermost loop; the results are those
// of NextIifField.
class FieldReader {
public:
    // Fields up to lastPosition are found in the one pass.
    FieldReader(ListConverter& converter, const char* line, int lastPosition = MostIndexedFields);
    // Reads field position (from 1; the record tag is 1) into destination.
    // Positions must grow.
    void Take(int position, char* destination, int size);
    ConversionResult Status() const { return m_status; }

private:
    // Later fields are found one by one from the last indexed tab.
    static constexpr int MostIndexedFields = 32;

    void IndexTabs(int wanted);

    ListConverter& m_converter;
    const char* m_line;
    const char* m_end;        // the line's terminator
    const char* m_cursor;     // past the indexed tabs, and for rows with LF
    bool m_lineFeeds = false; // a line from the reader has none
    std::uint64_t m_quotedFields = 0;  // bit n: field n + 1 holds a quote
    int m_cursorField = 1;    // the field number at m_cursor
    int m_tabCount = 0;
    bool m_indexedAll = true;          // every tab of the row is in m_tabs
    int m_tabs[MostIndexedFields + 16];
    ConversionResult m_status = ConversionResult::Converted;
};

// Builds one output line: values TAB-separated, each cut to its width,
// never past the buffer's size.
class OutputLine {
public:
    OutputLine(char* buffer, int size);
    void Column(const char* value, int width);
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
void JoinWhenPresent(char* destination, const char* fourth, const char* fifth);
void JoinAlways(char* destination, const char* fourth, const char* fifth);
constexpr int JoinedLineSize = 64;
