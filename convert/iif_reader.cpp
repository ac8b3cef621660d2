#include "convert/iif_reader.h"

#include <cstring>

#include "convert/IifInput.h"
#include "convert/TextOutput.h"
#include "support/text.h"

namespace {

constexpr int MostFieldCharacters = FieldBufferSize - 1;
// Wide enough that a cut first field never equals a tag of up to 15.
constexpr int TagFieldSize = 16;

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
        std::memcpy(destination, text, kept);
        destination[kept] = '\0';
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count && kept < room; ++i) {
        if (text[i] != '"') destination[kept++] = text[i];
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

FieldReader::FieldReader(ListConverter& converter, const char* line)
    : m_converter(converter), m_cursor(line) {
    if (converter.Buffers() == nullptr) m_status = ConversionResult::Failed;
}

void FieldReader::Take(int position, char* destination, int size) {
    if (m_status != ConversionResult::Converted) return;
    for (; m_next < position; ++m_next) {
        m_status = NextIifField(m_converter, nullptr, 0, m_cursor);
        if (m_status != ConversionResult::Converted) return;
    }
    m_status = NextIifField(m_converter, destination, size, m_cursor);
    ++m_next;
}

OutputLine::OutputLine(char* buffer, int size) : m_buffer(buffer), m_size(size) {
    if (m_size > 0) m_buffer[0] = '\0';
}

void OutputLine::Append(const char* text, int count) {
    const int room = m_size - 1 - m_length;
    if (count > room) count = room;
    if (count <= 0) return;
    std::memcpy(m_buffer + m_length, text, static_cast<std::size_t>(count));
    m_length += count;
}

void OutputLine::Column(const char* value, int width) {
    if (!m_first) Append("\t", 1);
    m_first = false;
    if (value == nullptr) return;
    Append(value, static_cast<int>(strnlen(value, static_cast<std::size_t>(width))));
}

void OutputLine::EmptyColumns(int count) {
    for (int i = 0; i < count; ++i) Column("", 0);
}

void OutputLine::End() {
    Append("\n", 1);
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
