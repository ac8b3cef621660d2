// One output line of a converter: values TAB-separated, each cut to its
// column's width, with the cut values counted and, when a report is
// wanted, kept with their columns.
#pragma once

#include <cassert>
#include <cstdint>

#include "convert/bytes.h"
#include "convert/ListKinds.h"
#include "convert/ProgressSink.h"
#include "convert/iif_reader.h"

// The values of one record that were cut, kept only while a report is
// wanted. Each keeps its output column (from 0) and its text as read;
// other notes on a value (an item's default account) are kept here too,
// so that a record's notes come in column order.
struct CutLog {
    static constexpr int MostCuts = 32;
    static constexpr int TextRoom = 2 * 8192;
    const char* line = nullptr;  // the row being converted
    int lineLength = 0;
    int count = 0;
    int columns[MostCuts] = {};
    ValueNote kinds[MostCuts] = {};
    int starts[MostCuts + 1] = {};
    char text[TextRoom] = {};

    void Clear(const char* row);
    // Keeps value: when it stands in the row itself, the whole field
    // there, quotes left out, else the text the converter had.
    void Add(int column, FieldText value, ValueNote kind = ValueNote::Cut);
};

// The first width characters of value, cut when it held more.
inline FieldText FirstCharacters(FieldText value, int width) {
    if (value.length <= width) return value;
    return {value.text, width, 1};
}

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
    OutputLine(char* buffer, int size, CutLog* log = nullptr, const OutputColumn* columns = nullptr)
        : m_buffer(buffer), m_size(size), m_log(log), m_columns(columns) {
        if (m_size > 0) m_buffer[0] = '\0';
    }
    // The next column of the list's output columns, at its width there.
    void Next(const char* value) { Column(value, NextWidth()); }
    void Next(FieldText value) { Column(value, NextWidth(), value); }
    void Next(FieldText value, FieldText asRead) { Column(value, NextWidth(), asRead); }
    // A terminated value: the short texts and cleaned numbers of the items
    // list, where a call to strnlen costs more than counting.
    void Column(const char* value, int width) {
        int count = 0;
        if (value != nullptr) {
            while (count < width && value[count] != '\0') ++count;
        }
        Column(FieldText{value, count, value != nullptr && value[count] != '\0'}, width);
    }
    void Column(FieldText value, int width) { Column(value, width, value); }
    // A value made from what was read (a cleaned number, a joined line, a
    // value read shorter than its field): a cut notes asRead, the text the
    // export holds.
    void Column(FieldText value, int width, FieldText asRead) {
        const int count = value.length < width ? value.length : width;
        if (value.cut || value.length > width) [[unlikely]] NoteCut(asRead);
        ++m_column;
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
    // Characters written, the "\n" of End included.
    int Length() const { return m_length; }
    // Appends "\n" and terminates.
    void End() {
        if (m_length < m_size - 1) m_buffer[m_length++] = '\n';
        if (m_size > 0) m_buffer[m_length] = '\0';
    }

private:
    int NextWidth() const {
        assert(m_columns != nullptr);
        return m_columns[m_column].width;
    }
    void NoteCut(FieldText value) {
        ++m_cuts;
        if (m_log != nullptr) m_log->Add(m_column, value);
    }

    char* m_buffer;
    int m_size;
    int m_length = 0;
    int m_separator = 0;  // 1 once the first column is written
    int m_cuts = 0;
    int m_column = 0;
    CutLog* m_log;
    const OutputColumn* m_columns;  // null: every column is given its width
};

