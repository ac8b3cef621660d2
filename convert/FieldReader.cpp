#include "convert/FieldReader.h"

#include <cstdint>
#include <cstring>

#include "convert/bytes.h"
#include "support/text.h"

namespace {

constexpr int MostFieldCharacters = FieldBufferSize - 1;

const char* FieldEnd(const char* cursor) {
    for (;;) {
        const char c = *cursor;
        if (c == '\t' || c == '\0' || c == '\n') return cursor;
        ++cursor;
    }
}

// Stores text without its double quotes, at most size - 1 characters, and
// terminates. Only the terminated text is ever read, so the bytes after it
// are left alone rather than cleared for every field.
void StoreField(char* destination, int size, const char* text, std::size_t count) {
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    if (std::memchr(text, '"', count) == nullptr) {
        const std::size_t kept = count < room ? count : room;
        CopyBytes(destination, text, kept);
        destination[kept] = '\0';
        return;
    }
    std::size_t kept = 0;
    const char* end = text + count;
    while (text < end && kept < room) {
        const auto* quote =
            static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
        const char* runEnd = quote != nullptr ? quote : end;
        std::size_t run = static_cast<std::size_t>(runEnd - text);
        if (run > room - kept) run = room - kept;
        CopyBytes(destination + kept, text, run);
        kept += run;
        text = runEnd + (quote != nullptr ? 1 : 0);
    }
    destination[kept] = '\0';
}

// Where a field that begins with a quote at open ends: at its closing
// quote (doubled quotes inside are part of the value) when a TAB or the
// end of the row follows it, else null: a lone quote.
const char* ClosingQuote(const char* open) {
    for (const char* at = open + 1;;) {
        const char* quote = std::strchr(at, '"');
        if (quote == nullptr) return nullptr;
        if (quote[1] == '\t' || quote[1] == '\0' || quote[1] == '\n') return quote;
        if (quote[1] != '"') return nullptr;
        at = quote + 2;
    }
}

}  // namespace

ConversionResult NextIifField(ListConverter& converter, char* destination, int size,
                              const char*& cursor) {
    if (converter.Buffers() == nullptr) return ConversionResult::Failed;
    const char* start = cursor;
    const char* end = FieldEnd(start);
    // Past the end of the line the cursor stays on the terminator, so every
    // further field of a short row is empty.
    cursor = *end == '\0' ? end : end + 1;
    if (destination == nullptr || size <= 0) return ConversionResult::Converted;
    std::size_t count = static_cast<std::size_t>(end - start);
    if (count > MostFieldCharacters) count = MostFieldCharacters;
    StoreField(destination, size, start, count);
    return ConversionResult::Converted;
}

ConversionResult LastNameComponent(ListConverter& /*converter*/, const char* name,
                                   char* destination, int size) {
    if (name == nullptr || name[0] == '\0') return ConversionResult::Skipped;
    const char* colon = std::strrchr(name, ':');
    CopyText(destination, size, colon != nullptr ? colon + 1 : "");
    return ConversionResult::Converted;
}

void ApplyValueRules(char* line) {
    // Quoted fields keep their length: their TABs become spaces in place.
    for (char* quote = std::strchr(line, '"'); quote != nullptr; quote = std::strchr(quote + 1, '"')) {
        if (quote != line && quote[-1] != '\t') continue;
        char* closing = const_cast<char*>(ClosingQuote(quote));
        if (closing == nullptr) continue;
        for (char* tab = quote; (tab = static_cast<char*>(std::memchr(tab, '\t', static_cast<std::size_t>(closing - tab)))) != nullptr;) {
            *tab = ' ';
        }
        quote = closing;
    }
    // Each \n, two characters, becomes one space: the rest moves up.
    char* read = std::strchr(line, '\\');
    if (read == nullptr) return;
    char* write = read;
    while (*read != '\0') {
        if (read[0] == '\\' && read[1] == 'n') {
            *write++ = ' ';
            read += 2;
        } else {
            *write++ = *read++;
        }
    }
    *write = '\0';
}

FieldReader::FieldReader(ListConverter& converter, const char* line)
    : m_converter(converter),
      m_map(converter.ColumnFields()),
      m_line(line),
      m_length(static_cast<int>(std::strlen(line))),
      m_cursor(line) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) {
        m_status = ConversionResult::Failed;
        return;
    }
    m_unquoted = buffers->unquoted;
    // Lines from the reader always fit; a longer one is read field by field,
    // under the value rules at once.
    if (m_length < LineBufferSize) {
        m_index = &buffers->index;
    } else if (converter.state.readByPosition == 0) {
        ApplyValueRules(const_cast<char*>(m_line));
        m_length = static_cast<int>(std::strlen(m_line));
    }
    if (m_index != nullptr) m_index->starts[0] = 0;
}

// The row is indexed block by block, only as far as the fields asked for:
// a record skipped by its name or type needs its first block alone. The
// value rules change a row only from where the index shows they apply, so
// the fields before that are read as they stand; once a block shows them,
// they are applied to the whole row, and it is indexed anew.
void FieldReader::IndexThrough(int position) {
    if (m_state.complete) return;
    // The first look goes as far as its field, the next one to the end:
    // one call for a skipped record, two for a converted one.
    IndexRowBlocks(m_line, m_length, m_index->starts, m_index->quotes, m_state,
                   m_state.offset == 0 ? position : LineBufferSize);
    m_starts = m_state.count;
    if (m_rulesApplied || m_converter.state.readByPosition != 0) return;
    // Most rows: no backslash and no new quoted field to look at.
    if (!m_state.marks.backslash && m_state.marks.openingCount == m_checkedOpenings) return;
    if (!RowNeedsValueRules(m_state.marks)) {
        m_checkedOpenings = m_state.marks.openingCount;
        return;
    }
    m_rulesApplied = true;
    // The row is the converter's own line buffer.
    ApplyValueRules(const_cast<char*>(m_line));
    m_length = static_cast<int>(std::strlen(m_line));
    m_state = RowIndexState{};
    IndexRowBlocks(m_line, m_length, m_index->starts, m_index->quotes, m_state, LineBufferSize);
    m_starts = m_state.count;
}

// A backslash may begin a \n; a field that begins with a quote changes
// when its closing quote stands past a TAB.
bool FieldReader::RowNeedsValueRules(const RowMarks& marks) const {
    if (marks.backslash || marks.openingCount > RowMarks::MostOpenings) return true;
    for (int i = m_checkedOpenings; i < marks.openingCount; ++i) {
        const char* open = m_line + marks.openings[i];
        const char* closing = ClosingQuote(open);
        if (closing != nullptr && std::memchr(open, '\t', static_cast<std::size_t>(closing - open)) != nullptr) {
            return true;
        }
    }
    return false;
}

// The first quote at from or after, or stop when there is none before it.
int FieldReader::NextQuote(int from, int stop) const {
    const std::uint64_t* quotes = m_index->quotes;
    int word = from / IndexBlockSize;
    std::uint64_t bits = quotes[word] & (~std::uint64_t{0} << (from % IndexBlockSize));
    while (bits == 0) {
        ++word;
        if (word * IndexBlockSize >= stop) return stop;
        bits = quotes[word];
    }
    const int quote = word * IndexBlockSize + __builtin_ctzll(bits);
    return quote < stop ? quote : stop;
}

// A value in enclosing quotes only is read in place; any other quoted field
// is copied without its quotes. Fields never overlap, so their unquoted
// texts fit side by side.
FieldText FieldReader::Unquoted(int from, int count, int width) {
    const int stop = from + count;
    if (count >= 2 && m_line[from] == '"' && m_line[stop - 1] == '"' && NextQuote(from + 1, stop) == stop - 1) {
        return {m_line + from + 1, count - 2 < width ? count - 2 : width, count - 2 > width};
    }
    char* destination = m_unquoted + m_unquotedUsed;
    const int room = UnquotedBufferSize - m_unquotedUsed;
    const int most = width < room ? width : room;
    int kept = 0;
    int at = from;
    while (at < stop && kept < most) {
        const int quote = NextQuote(at, stop);
        const int run = quote - at < most - kept ? quote - at : most - kept;
        CopyBytes(destination + kept, m_line + at, static_cast<std::size_t>(run));
        kept += run;
        at = run < quote - at ? at + run : quote + 1;
    }
    m_unquotedUsed += kept;
    // Cut when anything but quotes is left.
    bool cut = false;
    while (at < stop && !cut) {
        const int quote = NextQuote(at, stop);
        cut = quote > at;
        at = quote + 1;
    }
    return {destination, kept, cut};
}

// Without work buffers nothing is read; a line too long to index is read
// field by field.
FieldText FieldReader::UnindexedText(int position, int width) {
    if (m_index != nullptr || m_status != ConversionResult::Converted || width <= 0) return {};
    for (; m_nextField < position && m_status == ConversionResult::Converted; ++m_nextField) {
        m_status = NextIifField(m_converter, nullptr, 0, m_cursor);
    }
    ++m_nextField;
    const int room = UnquotedBufferSize - m_unquotedUsed;
    if (m_status != ConversionResult::Converted || room <= 1) return {};
    char* destination = m_unquoted + m_unquotedUsed;
    const char* start = m_cursor;
    m_status = NextIifField(m_converter, destination, width + 1 < room ? width + 1 : room, m_cursor);
    const int length = static_cast<int>(std::strlen(destination));
    m_unquotedUsed += length + 1;
    // Cut when the field held more than was kept, quotes aside.
    int held = 0;
    for (const char* c = start, *end = FieldEnd(start); c < end && held <= length; ++c) held += *c != '"' ? 1 : 0;
    return {destination, length, held > length};
}

bool FieldReader::Take(int position, char* destination, int size) {
    const FieldText field = Text(position, size - 1);
    CopyBytes(destination, field.text, static_cast<std::size_t>(field.length));
    destination[field.length] = '\0';
    return field.cut;
}

// Bounded appends into a 64-byte joined line.
namespace {

int AppendJoined(char* destination, int length, const char* text, int count, bool& cut) {
    const int room = JoinedLineSize - 1 - length;
    if (count > room) {
        cut = true;
        count = room;
    }
    if (count > 0) CopyBytes(destination + length, text, static_cast<std::size_t>(count));
    return length + (count > 0 ? count : 0);
}

}  // namespace

FieldText JoinWhenPresent(char* destination, FieldText fourth, FieldText fifth) {
    // Nothing to join and nothing cut: the fourth line as it stands.
    if (fifth.IsEmpty() && fifth.cut == 0 && fourth.cut == 0 && fourth.length <= JoinedLineSize - 1) return fourth;
    bool cut = fourth.cut || fifth.cut;
    int length = AppendJoined(destination, 0, fourth.text, fourth.length, cut);
    if (!fifth.IsEmpty()) {
        length = AppendJoined(destination, length, " ", 1, cut);
        length = AppendJoined(destination, length, fifth.text, fifth.length, cut);
    }
    destination[length] = '\0';
    return {destination, length, cut};
}

FieldText JoinAlways(char* destination, FieldText fourth, FieldText fifth) {
    bool cut = fourth.cut || fifth.cut;
    int length = AppendJoined(destination, 0, fourth.text, fourth.length, cut);
    length = AppendJoined(destination, length, " ", 1, cut);
    length = AppendJoined(destination, length, fifth.text, fifth.length, cut);
    destination[length] = '\0';
    return {destination, length, cut};
}

FieldText LastNamePart(FieldText name) {
    const void* colon = memrchr(name.text, ':', static_cast<std::size_t>(name.length));
    if (colon == nullptr) return {};
    const char* after = static_cast<const char*>(colon) + 1;
    return {after, static_cast<int>(name.text + name.length - after), name.cut};
}
