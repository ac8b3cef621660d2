#include "convert/iif_reader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/IifInput.h"
#include "convert/TextOutput.h"
#include "support/text.h"

namespace {

constexpr int MostFieldCharacters = FieldBufferSize - 1;
// Wide enough that a cut first field never equals a tag of up to 15.
constexpr int TagFieldSize = 16;

// Short variable copies are most of the engine's copying; the compiler's
// inline expansion of memcpy for them (rep movs) costs more than the copy.
// Overlapping fixed-size moves cover every length without a loop.
template <std::size_t Width>
void CopyEnds(char* destination, const char* source, std::size_t count) {
    char head[Width];
    char tail[Width];
    std::memcpy(head, source, Width);
    std::memcpy(tail, source + count - Width, Width);
    std::memcpy(destination, head, Width);
    std::memcpy(destination + count - Width, tail, Width);
}

void CopyBytes(char* destination, const char* source, std::size_t count) {
    if (count > 64) {
        std::memcpy(destination, source, count);
    } else if (count > 32) {
        CopyEnds<32>(destination, source, count);
    } else if (count > 16) {
        CopyEnds<16>(destination, source, count);
    } else if (count >= 8) {
        CopyEnds<8>(destination, source, count);
    } else if (count >= 4) {
        CopyEnds<4>(destination, source, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
    }
}

const char* FieldEnd(const char* cursor) {
    for (;;) {
        const char c = *cursor;
        if (c == '\t' || c == '\0' || c == '\n') return cursor;
        ++cursor;
    }
}

// Stores text without its double quotes, at most size - 1 characters, and
// terminates. Only the terminated text is ever read, so the bytes after it
// are left alone: a 5116-byte name would otherwise be cleared per row.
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
        const char* quote = static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
        const char* runEnd = quote != nullptr ? quote : end;
        std::size_t run = static_cast<std::size_t>(runEnd - text);
        if (run > room - kept) run = room - kept;
        CopyBytes(destination + kept, text, run);
        kept += run;
        text = runEnd + (quote != nullptr ? 1 : 0);
    }
    destination[kept] = '\0';
}

// Set bits of a 16-bit mask, without a library call on plain x86-64.
int CountBits(unsigned mask) {
    mask = mask - ((mask >> 1) & 0x5555u);
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return static_cast<int>((mask + (mask >> 8)) & 0x1Fu);
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// True when the second white-space separated word begins with 5.
bool SecondWordBeginsWithFive(const char* text) {
    while (IsWhiteSpace(*text)) ++text;
    while (*text != '\0' && !IsWhiteSpace(*text)) ++text;
    while (IsWhiteSpace(*text)) ++text;
    return *text == '5';
}

}  // namespace

ConversionResult ReadIifLine(ListConverter& /*converter*/, IifInput& input, char* buffer, int size) {
    return input.ReadLine(buffer, size);
}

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

ConversionResult CheckExportHeader(ListConverter& converter, IifInput& input) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;

    const char* cursor = buffers->line;
    char tag[TagFieldSize];
    result = NextIifField(converter, tag, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (std::strcmp(tag, "HDR") != 0) return ConversionResult::NotExportFile;

    char product[TagFieldSize];
    result = NextIifField(converter, product, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (std::strncmp(product, "QuickBooks", 10) != 0) return ConversionResult::NotExportFile;
    converter.isPro = std::strncmp(product, "QuickBooks Pro", 14) == 0 ? 1 : 0;

    result = NextIifField(converter, buffers->field, FieldBufferSize, cursor);
    converter.isVersion5 = SecondWordBeginsWithFive(buffers->field) ? 1 : 0;
    converter.headerChecked = 1;
    return result;
}

ConversionResult FindListSectionRow(ListConverter& converter, IifInput& input, const char* tag,
                                    int extraRows) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    if (converter.isVersion5 == 1) {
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
    return std::strncmp(first, tag, std::strlen(tag)) == 0 ? ConversionResult::Converted
                                                           : ConversionResult::ListMissing;
}

ConversionResult ConvertNextLine(ListConverter& converter, IifInput& input, TextOutput& output) {
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) return ConversionResult::Failed;
    ConversionResult result = ReadIifLine(converter, input, buffers->line, LineBufferSize);
    if (result != ConversionResult::Converted) return result;
    const char* cursor = buffers->line;
    char tag[TagFieldSize];
    result = NextIifField(converter, tag, TagFieldSize, cursor);
    if (result != ConversionResult::Converted) return result;
    if (!converter.IsRecordTag(tag) || converter.headerChecked != 1) return ConversionResult::Skipped;

    result = converter.ConvertRecord(buffers->line, buffers->output, OutputBufferSize);
    if (result != ConversionResult::Converted) return result;
    output.Write(buffers->output);
    return output.HasFailed() ? ConversionResult::Failed : ConversionResult::Converted;
}

FieldReader::FieldReader(ListConverter& converter, const char* line, int lastPosition)
    : m_converter(converter), m_line(line), m_cursor(line) {
    const std::size_t length = std::strlen(line);
    m_end = line + length;
    m_lineFeeds = std::memchr(line, '\n', length) != nullptr;
    if (converter.Buffers() == nullptr) m_status = ConversionResult::Failed;
    if (lastPosition > MostIndexedFields) lastPosition = MostIndexedFields;
    if (!m_lineFeeds) IndexTabs(lastPosition < 1 ? 1 : lastPosition);
}

void FieldReader::IndexTabs(int wanted) {
    const int length = static_cast<int>(m_end - m_line);
    int offset = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time; each block adds at most 16 tabs, hence the
    // array's slack. A quote marks the field it falls in.
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i quote = _mm_set1_epi8('"');
    for (; offset + 16 <= length && m_tabCount < wanted; offset += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_line + offset));
        unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab)));
        unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)));
        while (quotes != 0) {
            const unsigned before = tabs & ((1u << __builtin_ctz(quotes)) - 1);
            m_quotedFields |= std::uint64_t{1} << (m_tabCount + CountBits(before));
            quotes &= quotes - 1;
        }
        // Four positions per step, written whether or not they are tabs (the
        // array has room), so the loop seldom mispredicts; the count moves
        // by the real number only.
        const int found = CountBits(tabs);
        int* out = m_tabs + m_tabCount;
        for (int written = 0; written < found; written += 4) {
            out[written] = offset + __builtin_ctz(tabs | 0x10000u);
            tabs &= tabs - 1;
            out[written + 1] = offset + __builtin_ctz(tabs | 0x10000u);
            tabs &= tabs - 1;
            out[written + 2] = offset + __builtin_ctz(tabs | 0x10000u);
            tabs &= tabs - 1;
            out[written + 3] = offset + __builtin_ctz(tabs | 0x10000u);
            tabs &= tabs - 1;
        }
        m_tabCount += found;
    }
#endif
    for (; offset < length && m_tabCount < wanted; ++offset) {
        const char c = m_line[offset];
        if (c == '"') m_quotedFields |= std::uint64_t{1} << m_tabCount;
        if (c == '\t') m_tabs[m_tabCount++] = offset;
    }
    m_indexedAll = offset >= length;
    if (!m_indexedAll) {
        m_cursor = m_line + m_tabs[m_tabCount - 1] + 1;
        m_cursorField = m_tabCount + 1;
    }
}

void FieldReader::Take(int position, char* destination, int size) {
    if (m_status != ConversionResult::Converted) return;
    const bool indexed = position - 1 < m_tabCount || (m_indexedAll && position - 1 == m_tabCount);
    if (m_lineFeeds || (!indexed && !m_indexedAll)) {
        // Rows with LF inside, and fields past the indexed tabs: field by field.
        for (; m_cursorField < position && m_status == ConversionResult::Converted; ++m_cursorField) {
            m_status = NextIifField(m_converter, nullptr, 0, m_cursor);
        }
        if (m_status == ConversionResult::Converted) {
            m_status = NextIifField(m_converter, destination, size, m_cursor);
        }
        ++m_cursorField;
        return;
    }
    if (!indexed) {
        destination[0] = '\0';  // past the end of a short row
        return;
    }
    const char* start = position == 1 ? m_line : m_line + m_tabs[position - 2] + 1;
    const char* stop = position - 1 < m_tabCount ? m_line + m_tabs[position - 1] : m_end;
    std::size_t count = static_cast<std::size_t>(stop - start);
    if (count > MostFieldCharacters) count = MostFieldCharacters;
    if (position <= 64 && ((m_quotedFields >> (position - 1)) & 1) != 0) {
        StoreField(destination, size, start, count);
        return;
    }
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t kept = count < room ? count : room;
    CopyBytes(destination, start, kept);
    destination[kept] = '\0';
}

OutputLine::OutputLine(char* buffer, int size) : m_buffer(buffer), m_size(size) {
    if (m_size > 0) m_buffer[0] = '\0';
}

void OutputLine::Append(const char* text, int count) {
    const int room = m_size - 1 - m_length;
    if (count > room) count = room;
    if (count <= 0) return;
    CopyBytes(m_buffer + m_length, text, static_cast<std::size_t>(count));
    m_length += count;
}

void OutputLine::AppendCharacter(char c) {
    if (m_length < m_size - 1) m_buffer[m_length++] = c;
}

void OutputLine::Column(const char* value, int width) {
    if (!m_first) AppendCharacter('\t');
    m_first = false;
    if (value == nullptr) return;
    Append(value, static_cast<int>(strnlen(value, static_cast<std::size_t>(width))));
}

void OutputLine::EmptyColumns(int count) {
    for (int i = 0; i < count; ++i) {
        if (!m_first) AppendCharacter('\t');
        m_first = false;
    }
}

void OutputLine::End() {
    AppendCharacter('\n');
    if (m_size > 0) m_buffer[m_length] = '\0';
}

void JoinWhenPresent(char* destination, const char* fourth, const char* fifth) {
    CopyText(destination, JoinedLineSize, fourth);
    if (fifth[0] == '\0') return;
    AppendText(destination, JoinedLineSize, " ");
    AppendText(destination, JoinedLineSize, fifth);
}

void JoinAlways(char* destination, const char* fourth, const char* fifth) {
    CopyText(destination, JoinedLineSize, fourth);
    AppendText(destination, JoinedLineSize, " ");
    AppendText(destination, JoinedLineSize, fifth);
}
