// The IIF reader: lines, fields, the export's header rows, the list's
// section row, and one line through a converter. Every step answers with a
// ConversionResult: Converted when it succeeded.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "convert/ConversionTypes.h"
#include "convert/ListConverter.h"
#include "convert/bytes.h"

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
// cut is 1 when the value held more than was kept; a whole word, so that
// copies of the struct stay two aligned moves.
struct FieldText {
    const char* text = "";
    int length = 0;
    int cut = 0;
    bool IsEmpty() const { return length == 0; }
};

// A terminated text made up by a converter (a name part, a cleaned
// number), carrying whether it was cut.
inline FieldText TerminatedText(const char* text, bool cut) {
    return FieldText{text, static_cast<int>(std::strlen(text)), cut ? 1 : 0};
}

// Bits of a 64-byte block of a row: separators (TAB or LF) and double quotes.
struct BlockMasks {
    std::uint64_t separators = 0;
    std::uint64_t quotes = 0;
};

// Reads a row's fields by position for a converter. Splitting fields is the
// engine's innermost loop, so the row's separators and quotes are indexed
// 64 bytes at a time, only as far as the fields asked for; the results are
// those of NextIifField. A LF ends a field as a TAB does.
class FieldReader {
public:
    FieldReader(ListConverter& converter, const char* line);
    // Reads field position (from 1; the record tag is 1) into destination.
    // Positions must grow where a line is too long to index. True when the
    // field held more than size - 1 characters.
    bool Take(int position, char* destination, int size);
    // The same field, at most width characters, without a copy where the
    // field holds no quote. Inline: most fields of most rows need only a
    // look at the index.
    FieldText Text(int position, int width) {
        assert(position >= 1);
        if (m_index == nullptr || width <= 0) return UnindexedText(position, width);
        if (position >= m_starts) {
            IndexThrough(position);
            if (position >= m_starts) return {};  // past the end of a short row
        }
        const int entry = m_index->starts[position - 1];
        const int start = entry & ~QuotedField;
        const int end = (m_index->starts[position] & ~QuotedField) - 1;
        constexpr int MostCharacters = FieldBufferSize - 1;
        const int length = end - start;
        if ((entry & QuotedField) != 0) {
            FieldText text = Unquoted(start, length < MostCharacters ? length : MostCharacters, width);
            text.cut = text.cut || length > MostCharacters;
            return text;
        }
        // One bound: the width or the field's limit, whichever is less.
        const int most = width < MostCharacters ? width : MostCharacters;
        return {m_line + start, length < most ? length : most, length > most};
    }
    ConversionResult Status() const { return m_status; }

private:
    FieldText UnindexedText(int position, int width);
    void IndexThrough(int position);
    int NextQuote(int from, int stop) const;
    FieldText Unquoted(int from, int count, int width);

    ListConverter& m_converter;
    const char* m_line;
    int m_length;
    FieldIndex* m_index = nullptr;  // in the work buffers; null for a line too long to index
    int m_starts = 1;               // entries of m_index->starts known
    int m_scanned = 0;              // bytes indexed
    bool m_complete = false;        // the whole row is indexed
    const char* m_cursor;           // for a line too long to index
    int m_nextField = 1;
    char* m_unquoted = nullptr;     // the work buffers' room for unquoted fields
    int m_unquotedUsed = 0;
    ConversionResult m_status = ConversionResult::Converted;
};

// Appends a column to the length characters of buffer (size bytes), the
// separator first when asked, keeping size - 1 characters at most; returns
// the new length. OutputLine's path for a line near the end of its buffer.
int AppendCutColumn(char* buffer, int size, int length, bool separated, const char* text, int count);

// Builds one output line: values TAB-separated, each cut to its width,
// never past the buffer's size. All inline and never passed by address, so
// that its state stays in registers while a converter writes its twenty
// or so columns.
class OutputLine {
public:
    OutputLine(char* buffer, int size) : m_buffer(buffer), m_size(size) {
        if (m_size > 0) m_buffer[0] = '\0';
    }
    // A terminated value: the short texts and cleaned numbers of the items
    // list, where a call to strnlen costs more than counting.
    void Column(const char* value, int width) {
        int count = 0;
        if (value != nullptr) {
            while (count < width && value[count] != '\0') ++count;
        }
        Column(FieldText{value, count, value != nullptr && value[count] != '\0'}, width);
    }
    void Column(FieldText value, int width) {
        const int count = value.length < width ? value.length : width;
        m_cuts += (value.cut || value.length > width) ? 1 : 0;
        if (count < 0 || m_length + 1 + count >= m_size) {
            m_length = AppendCutColumn(m_buffer, m_size, m_length, m_separator != 0, value.text, count);
            m_separator = 1;
            return;
        }
        // Before the first column the tab is only overwritten later.
        m_buffer[m_length] = '\t';
        const int start = m_length + m_separator;
        CopyBytes(m_buffer + start, value.text, static_cast<std::size_t>(count));
        m_length = start + count;
        m_separator = 1;
    }
    void EmptyColumns(int count) {
        for (int i = 0; i < count; ++i) Column(FieldText{}, 0);
    }
    // Values that did not fit their columns (or were cut when read).
    int Cuts() const { return m_cuts; }
    // Appends "\n" and terminates.
    void End() {
        if (m_length < m_size - 1) m_buffer[m_length++] = '\n';
        if (m_size > 0) m_buffer[m_length] = '\0';
    }

private:
    char* m_buffer;
    int m_size;
    int m_length = 0;
    int m_separator = 0;  // 1 once the first column is written
    int m_cuts = 0;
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
