// The field reader: a row's fields by position through the converter's
// column map, read from the row index, and the cursor reads of one field at
// a time that the header rows and long lines use. A FieldReader lives for
// one row and borrows the converter's work buffers.
#pragma once

#include <cassert>
#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/FieldText.h"
#include "convert/ListConverter.h"
#include "convert/row_index.h"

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

// The value rules of today's exports, in place on a row: a field that
// begins with a double quote and whose closing quote is followed by a TAB
// or the row's end runs to that quote, its TABs becoming spaces; the two
// characters \n become a space. The row only shrinks.
void ApplyValueRules(char* line);

// Reads a row's fields for a converter, by the fixed positions that the
// converters address, through the converter's column map. Splitting fields is the
// engine's innermost loop, so the row's separators and quotes are indexed
// 64 bytes at a time, only as far as the fields asked for; the results are
// those of NextIifField. A LF ends a field as a TAB does.
class FieldReader final {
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
        if (position < ColumnMap::Size) {
            position = m_map[position];
            if (position == 0) return {};  // a value the row does not hold
        }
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
    [[nodiscard]] bool RowNeedsValueRules(const RowMarks& marks) const;
    int NextQuote(int from, int stop) const;
    FieldText Unquoted(int from, int count, int width);

    ListConverter& m_converter;
    const std::uint16_t* m_map;  // position to the row's field
    const char* m_line;
    int m_length;
    FieldIndex* m_index = nullptr;  // in the work buffers; null for a line too long to index
    int m_starts = 1;               // entries of m_index->starts known
    RowIndexState m_state;
    bool m_rulesApplied = false;
    int m_checkedOpenings = 0;      // openings already found to need no rules
    const char* m_cursor;           // for a line too long to index
    int m_nextField = 1;
    char* m_unquoted = nullptr;     // the work buffers' room for unquoted fields
    int m_unquotedUsed = 0;
    ConversionResult m_status = ConversionResult::Converted;
};

// Fourth and fifth address lines: the fifth with a space only when present
// (customers, vendors), or always with the space (employees, other names).
// destination holds 64 bytes: at most 63 characters. The result is not
// always in destination.
constexpr int JoinedLineSize = 64;
FieldText JoinWhenPresent(char* destination, FieldText fourth, FieldText fifth);
FieldText JoinAlways(char* destination, FieldText fourth, FieldText fifth);

// The text after the last colon (empty when there is none); for an empty
// name the caller skips the record, as LastNameComponent answers Skipped.
FieldText LastNamePart(FieldText name);
