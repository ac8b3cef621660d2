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

namespace {

// Masks of the block at scan.blockOffset; the last block is copied first
// so that nothing past the terminator is read.
void LoadBlock(const char* line, int length, FieldScan& scan) {
    const char* bytes = line + scan.blockOffset;
    char tail[16];
    if (length - scan.blockOffset < 16) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, bytes, static_cast<std::size_t>(length - scan.blockOffset));
        bytes = tail;
    }
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    scan.tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))));
    scan.quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
#else
    scan.tabs = 0;
    scan.quotes = 0;
    for (unsigned i = 0; i < 16; ++i) {
        if (bytes[i] == '\t') scan.tabs |= 1u << i;
        if (bytes[i] == '"') scan.quotes |= 1u << i;
    }
#endif
}

// The offset of the next tab from the scan point (length when there is
// none); notes whether a quote came before it.
inline int NextTab(const char* line, int length, FieldScan& scan, bool& quoted) {
    for (;;) {
        if (scan.tabs != 0) {
            const int bit = __builtin_ctz(scan.tabs);
            const unsigned passed = (2u << bit) - 1;
            quoted = quoted || (scan.quotes & passed) != 0;
            scan.tabs &= ~passed;
            scan.quotes &= ~passed;
            return scan.blockOffset + bit;
        }
        quoted = quoted || scan.quotes != 0;
        scan.blockOffset += 16;
        if (scan.blockOffset >= length) {
            scan.tabs = scan.quotes = 0;
            return length;
        }
        LoadBlock(line, length, scan);
    }
}

}  // namespace

FieldReader::FieldReader(ListConverter& converter, const char* line)
    : m_converter(converter), m_line(line), m_cursor(line) {
    const std::size_t length = std::strlen(line);
    m_length = static_cast<int>(length);
    m_lineFeeds = std::memchr(line, '\n', length) != nullptr;
    WorkBuffers* buffers = converter.Buffers();
    if (buffers == nullptr) m_status = ConversionResult::Failed;
    if (buffers != nullptr) m_unquoted = buffers->unquoted;
    if (!m_lineFeeds) LoadBlock(m_line, m_length, m_scan);
}

FieldText FieldReader::TextOneByOne(int position, int width) {
    for (; m_scan.field < position && m_status == ConversionResult::Converted; ++m_scan.field) {
        m_status = NextIifField(m_converter, nullptr, 0, m_cursor);
    }
    ++m_scan.field;
    const int room = UnquotedBufferSize - m_unquotedUsed;
    if (m_status != ConversionResult::Converted || room <= 1) return {};
    char* destination = m_unquoted + m_unquotedUsed;
    m_status = NextIifField(m_converter, destination, width + 1 < room ? width + 1 : room, m_cursor);
    const int length = static_cast<int>(std::strlen(destination));
    m_unquotedUsed += length + 1;
    return {destination, length};
}

// Fields never overlap, so their unquoted texts fit side by side.
FieldText FieldReader::Unquoted(const char* start, std::size_t count, int width) {
    const int room = UnquotedBufferSize - m_unquotedUsed;
    if (room <= 1) return {};
    char* destination = m_unquoted + m_unquotedUsed;
    StoreField(destination, width + 1 < room ? width + 1 : room, start, count);
    const int length = static_cast<int>(std::strlen(destination));
    m_unquotedUsed += length + 1;
    return {destination, length};
}

FieldText FieldReader::Text(int position, int width) {
    if (m_status != ConversionResult::Converted || width <= 0) return {};
    if (m_lineFeeds) return TextOneByOne(position, width);
    // A local copy stays in registers; the object's could be changed by
    // any store through a char pointer as far as the compiler knows.
    FieldScan scan = m_scan;
    bool quoted = false;
    for (; scan.field < position && !scan.atEnd; ++scan.field) {
        const int tab = NextTab(m_line, m_length, scan, quoted);
        scan.atEnd = tab >= m_length;
        scan.fieldStart = tab + 1;
    }
    if (scan.atEnd) {
        m_scan = scan;
        return {};  // past the end of a short row
    }
    quoted = false;
    const int stop = NextTab(m_line, m_length, scan, quoted);
    const char* start = m_line + scan.fieldStart;
    std::size_t count = static_cast<std::size_t>(stop - scan.fieldStart);
    scan.atEnd = stop >= m_length;
    scan.fieldStart = stop + 1;
    ++scan.field;
    m_scan = scan;
    if (count > MostFieldCharacters) count = MostFieldCharacters;
    if (quoted) return Unquoted(start, count, width);
    return {start, static_cast<int>(count < static_cast<std::size_t>(width) ? count : width)};
}

void FieldReader::Take(int position, char* destination, int size) {
    const FieldText field = Text(position, size - 1);
    CopyBytes(destination, field.text, static_cast<std::size_t>(field.length));
    destination[field.length] = '\0';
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

void OutputLine::Column(FieldText value, int width) {
    if (!m_first) AppendCharacter('\t');
    m_first = false;
    Append(value.text, value.length < width ? value.length : width);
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

// Bounded appends into a 64-byte joined line.
namespace {

int AppendJoined(char* destination, int length, const char* text, int count) {
    const int room = JoinedLineSize - 1 - length;
    if (count > room) count = room;
    if (count > 0) CopyBytes(destination + length, text, static_cast<std::size_t>(count));
    return length + (count > 0 ? count : 0);
}

}  // namespace

FieldText JoinWhenPresent(char* destination, FieldText fourth, FieldText fifth) {
    int length = AppendJoined(destination, 0, fourth.text, fourth.length);
    if (!fifth.IsEmpty()) {
        length = AppendJoined(destination, length, " ", 1);
        length = AppendJoined(destination, length, fifth.text, fifth.length);
    }
    destination[length] = '\0';
    return {destination, length};
}

FieldText JoinAlways(char* destination, FieldText fourth, FieldText fifth) {
    int length = AppendJoined(destination, 0, fourth.text, fourth.length);
    length = AppendJoined(destination, length, " ", 1);
    length = AppendJoined(destination, length, fifth.text, fifth.length);
    destination[length] = '\0';
    return {destination, length};
}

FieldText LastNamePart(FieldText name) {
    const void* colon = memrchr(name.text, ':', static_cast<std::size_t>(name.length));
    if (colon == nullptr) return {};
    const char* after = static_cast<const char*>(colon) + 1;
    return {after, static_cast<int>(name.text + name.length - after)};
}
