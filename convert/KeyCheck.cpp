/*
 * Finds lines whose key an earlier line has already written, and either reports them or gives them
 * a free key. A line made row by row goes through TakeLine, which decides, edits the line in its
 * buffer and keeps a copy of its key for NoteLast; lines converted apart are logged by KeyLog
 * first, and their notes go through NoteLogged. Both ways rest on Decide and its one key table, so
 * lines must come in file order for the first holder to keep its key. Once the table takes no more
 * keys, the check stops for good.
 */
#include "convert/KeyCheck.h"

#include <cstdio>
#include <cstring>

#include "convert/ListConverter.h"

namespace {

// " 131073" at most: a key is renamed once for each key held at most.
constexpr int MostSuffixLength = 8;

// The name of output column (from 0) of a column header line, into
// destination (size bytes).
void CopyColumnName(const char* header, int column, char* destination, int size) {
    // The step after the last counted TAB moves past it, so the name starts right there; a header
    // with too few columns gives an empty name.
    for (; column > 0 && *header != '\0'; ++header) {
        if (*header == '\t') --column;
    }
    int length = 0;
    while (length < size - 1 && header[length] != '\0' && header[length] != '\t' && header[length] != '\n') {
        destination[length] = header[length];
        ++length;
    }
    destination[length] = '\0';
}

// The key columns after the first, their TAB left out.
FieldText SecondColumns(const char* key, int firstLength, int length) {
    // Also empty when the key ends at its TAB. For "Ann", TAB, "Smith" (length 9, first 3) the
    // result starts at 4 and is 5 long.
    if (length <= firstLength + 1) return {};
    return {key + firstLength + 1, length - firstLength - 1, 0};
}

}  // namespace

void KeyLog::Add(const ListKindInfo& info, const char* line, int length, std::size_t offset,
                 std::int64_t lineNumber, FieldText name) {
    const LineKey key = KeyOfLine(line, length, info);
    if (key.length < 0) return;
    // Neither entries nor names is checked for space here: HasRoom must have answered true before
    // the call. A line without a key has returned above and takes no entry.
    LoggedKey& logged = entries[count++];
    logged.hash = key.hash;
    logged.line = static_cast<std::uint32_t>(lineNumber);
    logged.offset = static_cast<std::uint32_t>(offset + static_cast<std::size_t>(key.start));
    logged.length = static_cast<std::uint8_t>(key.length);
    logged.firstLength = static_cast<std::uint8_t>(key.firstLength);
    logged.nameOffset = static_cast<std::uint32_t>(nameUsed);
    logged.nameLength = 0;
    if (names == nullptr) return;
    // A name is cut to 5115 characters, which stays below the FieldBufferSize bytes that HasRoom
    // asks for and fits the 16-bit length.
    const int kept = name.length < FieldBufferSize ? name.length : FieldBufferSize - 1;
    std::memcpy(names + nameUsed, name.text, static_cast<std::size_t>(kept));
    logged.nameLength = static_cast<std::uint16_t>(kept);
    nameUsed += static_cast<std::size_t>(kept);
}

// uniqueNames is read only here, so it must be set on the converter before the check is made.
KeyCheck::KeyCheck(ListConverter& converter)
    : m_sink(converter.sink), m_info(converter.info), m_rename(converter.uniqueNames != 0 && converter.info.keyRenamed) {
    CopyColumnName(m_info.columnHeader, m_info.keyColumn, m_column, sizeof m_column);
    std::snprintf(m_columns, sizeof m_columns, "%s", m_column);
    if (m_info.keyColumnCount < 2) return;
    char second[32];
    CopyColumnName(m_info.columnHeader, m_info.keyColumn + 1, second, sizeof second);
    std::snprintf(m_columns, sizeof m_columns, "%s and %s", m_column, second);
}

// Clears firstLine too, because Decide has already set it to the earlier line when the stop comes
// from within Rename.
void KeyCheck::Stop(std::int64_t lineNumber, KeyDecision& decision) {
    m_stopped = true;
    m_sink.progress.keys.uncheckedFrom = lineNumber;
    m_sink.progress.keys.held = m_table.Count();
    decision.note = KeyNote::Unchecked;
    decision.firstLine = 0;
}

ConversionResult KeyCheck::Decide(const char* line, const LineKey& key, std::int64_t lineNumber, bool mayRename,
                                  KeyDecision& decision) {
    decision.note = KeyNote::None;
    // After a stop the note stays None, so only the line that caused the stop is told as
    // Unchecked.
    if (m_stopped || key.length < 0) return ConversionResult::Converted;
    const char* text = line + key.start;
    KeyTable::Found found;
    if (m_table.Find(text, key.length, key.hash, found) == 0) {
        const int added = m_table.Add(text, key.length, key.hash, lineNumber);
        if (added < 0) {
            m_sink.progress.failure.Set(FailureCause::NoMemory);
            return ConversionResult::Failed;
        }
        if (added == 0) Stop(lineNumber, decision);
        return ConversionResult::Converted;
    }
    decision.firstLine = found.line;
    decision.note = KeyNote::Repeated;
    if (mayRename && m_rename) {
        const ConversionResult result = Rename(text, key, lineNumber, found, decision);
        if (result != ConversionResult::Converted) return result;
    }
    // A stop inside Rename leaves the line as it is and out of both counts. Otherwise a renamed
    // line counts as repeated as well, and a line for which Rename found no fitting key stays
    // Repeated.
    if (decision.note == KeyNote::Unchecked) return ConversionResult::Converted;
    ++m_sink.progress.keys.repeated;
    if (decision.note == KeyNote::Renamed) ++m_sink.progress.keys.renamed;
    return ConversionResult::Converted;
}

// The first free key of the first column cut so that " 2", " 3"... fits
// its width, the other key columns as they stand.
ConversionResult KeyCheck::Rename(const char* key, const LineKey& line, std::int64_t lineNumber,
                                  const KeyTable::Found& found, KeyDecision& decision) {
    const int restLength = line.length - line.firstLength;
    // The numbers 2 to 131073 give as many different candidates as the table can hold keys. A
    // nextSuffix above 2 skips those that earlier renamings found taken.
    for (int suffix = found.nextSuffix > 2 ? found.nextSuffix : 2; suffix <= KeyTable::MostKeys + 1; ++suffix) {
        char number[MostSuffixLength + 1];
        const int numberLength = std::snprintf(number, sizeof number, " %d", suffix);
        // With a width of 31, " 2" leaves room for 29 characters, so a first column of 30 is cut
        // to 29; " 10" leaves 28.
        const int room = m_info.keyWidth - numberLength;
        const int base = line.firstLength < room ? line.firstLength : room;
        const int length = base + numberLength + restLength;
        // Returning here keeps the note at Repeated, so the line is written with its key
        // unchanged.
        if (base < 0 || length > MostKeyLength) return ConversionResult::Converted;
        char candidate[MostKeyLength];
        std::memcpy(candidate, key, static_cast<std::size_t>(base));
        std::memcpy(candidate + base, number, static_cast<std::size_t>(numberLength));
        std::memcpy(candidate + base + numberLength, key + line.firstLength, static_cast<std::size_t>(restLength));
        const std::uint64_t hash = HashKey(candidate, length);
        KeyTable::Found taken;
        if (m_table.Find(candidate, length, hash, taken) == 1) continue;
        // The new key is held under this line's number, so a later line that reads "Ann 2" by
        // itself is a repeat of this one.
        const int added = m_table.Add(candidate, length, hash, lineNumber);
        if (added < 0) {
            m_sink.progress.failure.Set(FailureCause::NoMemory);
            return ConversionResult::Failed;
        }
        // A key that cannot be held could be taken again unseen.
        if (added == 0) {
            Stop(lineNumber, decision);
            return ConversionResult::Converted;
        }
        // found is still good after Add: it refers to the entry, which stays in its chunk even
        // when the slots are rebuilt. After "Ann 2" the next "Ann" starts at 3.
        m_table.SetNextSuffix(found, suffix + 1);
        std::memcpy(decision.first, candidate, static_cast<std::size_t>(base) + static_cast<std::size_t>(numberLength));
        decision.firstLength = base + numberLength;
        decision.note = KeyNote::Renamed;
        return ConversionResult::Converted;
    }
    return ConversionResult::Converted;
}

ConversionResult KeyCheck::TakeLine(char* line, int& length, int size, std::int64_t lineNumber) {
    m_last.note = KeyNote::None;
    if (m_stopped) return ConversionResult::Converted;
    const int known = length >= 0 ? length : static_cast<int>(std::strlen(line));
    const LineKey key = KeyOfLine(line, known, m_info);
    // Renaming adds at most the suffix to the line, so it is allowed only where the buffer has
    // room for that and the terminator.
    const ConversionResult result = Decide(line, key, lineNumber, known + MostSuffixLength < size, m_last);
    if (result != ConversionResult::Converted || m_last.note == KeyNote::None) return result;
    m_lastLine = lineNumber;
    if (m_last.note == KeyNote::Renamed) {
        char* first = line + key.start;
        const int after = known - key.start - key.firstLength;
        // The tail moves before the new column is copied, since a longer column would overwrite
        // its start. The extra byte carries the terminator along.
        std::memmove(first + m_last.firstLength, first + key.firstLength, static_cast<std::size_t>(after) + 1);
        std::memcpy(first, m_last.first, static_cast<std::size_t>(m_last.firstLength));
        if (length >= 0) length = known + m_last.firstLength - key.firstLength;
    }
    m_lastFirstLength = m_last.note == KeyNote::Renamed ? m_last.firstLength : key.firstLength;
    // The TAB and second column keep their length: a key of 5 with a first column of 3, renamed to
    // 5, becomes 7. The copy is taken from the line after the edit, so the note shows the key as
    // written.
    m_lastLength = key.length < 0 ? 0 : key.length - key.firstLength + m_lastFirstLength;
    if (m_lastLength > 0) std::memcpy(m_lastKey, line + key.start, static_cast<std::size_t>(m_lastLength));
    return result;
}

void KeyCheck::NoteLast(FieldText name) {
    if (m_last.note == KeyNote::None || m_sink.notes == nullptr) return;
    const FieldText first{m_lastKey, m_lastFirstLength, 0};
    Note(m_last, m_lastLine, first, SecondColumns(m_lastKey, m_lastFirstLength, m_lastLength), name);
}

void KeyCheck::NoteLogged(const KeyDecision& decision, const char* key, const LoggedKey& logged,
                          std::int64_t lineNumber, FieldText name) {
    if (decision.note == KeyNote::None || m_sink.notes == nullptr) return;
    // The logged key still has its old first column, so the second is found by the logged lengths
    // even when the first comes from the decision.
    const FieldText first = decision.note == KeyNote::Renamed ? FieldText{decision.first, decision.firstLength, 0}
                                                                : FieldText{key, logged.firstLength, 0};
    Note(decision, lineNumber, first, SecondColumns(key, logged.firstLength, logged.length), name);
}

// The key as written: the first column, and ", " and the second where
// that is not empty.
void KeyCheck::Note(const KeyDecision& decision, std::int64_t lineNumber, FieldText first, FieldText second,
                    FieldText name) {
    char value[2 * MostKeyLength + 32];
    int length = 0;
    if (decision.note == KeyNote::Unchecked) {
        length = std::snprintf(value, sizeof value, "%d names held", m_table.Count());
    } else {
        length = std::snprintf(value, sizeof value, "%.*s%s%.*s", first.length, first.text, second.IsEmpty() ? "" : ", ",
                               second.length, second.text);
    }
    RecordNote note;
    note.line = lineNumber;
    note.name = name.text;
    note.nameLength = name.length;
    note.key = decision.note;
    note.firstLine = decision.firstLine;
    // Both column names are given only when the value shows both parts; an Unchecked note is about
    // the table and names no column.
    note.column = decision.note == KeyNote::Unchecked ? "" : second.IsEmpty() ? m_column : m_columns;
    note.columnLength = static_cast<int>(std::strlen(note.column));
    // value is a local buffer, so the note's text is valid only until this method returns.
    note.value = value;
    note.valueLength = length;
    m_sink.notes->Note(note);
}
