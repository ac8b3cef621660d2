/*
 * Fills fixed-size buffers so that a text too long is cut and the unused tail is zero. The copy
 * and append functions check their arguments and settle a length, then leave the write to
 * StoreBounded; AppendFormatted goes through AppendText.
 */
#include "support/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Writes the kept characters and zero-fills to the end of the buffer.
void StoreBounded(char* destination, int size, const char* source, std::size_t length) {
    // size must be at least 1, or this wraps. With size 8, a 10-character text keeps 7 and gets
    // one zero; a 3-character text gets five.
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t kept = length < room ? length : room;
    if (kept > 0) std::memmove(destination, source, kept);
    std::memset(destination + kept, 0, static_cast<std::size_t>(size) - kept);
}

}  // namespace

char* CopyText(char* destination, int size, const char* source) {
    if (destination == nullptr || size <= 0) return destination;
    const char* text = source != nullptr ? source : "";
    StoreBounded(destination, size, text, std::strlen(text));
    return destination;
}

char* CopyTextPrefix(char* destination, int size, const char* source, int count) {
    if (destination == nullptr || size <= 0) return destination;
    if (source == nullptr || count <= 0) {
        std::memset(destination, 0, static_cast<std::size_t>(size));
        return destination;
    }
    // Reads no further than count bytes: the source may be an unterminated field.
    const std::size_t length = strnlen(source, static_cast<std::size_t>(count));
    StoreBounded(destination, size, source, length);
    return destination;
}

char* AppendText(char* destination, int size, const char* source) {
    if (destination == nullptr || source == nullptr || size <= 0) return destination;
    // The search stops after size bytes, so a buffer without a terminator is not read past its
    // end.
    const void* end = std::memchr(destination, 0, static_cast<std::size_t>(size));
    if (end == nullptr) {
        // Unterminated buffer: terminate it in place, nothing fits.
        destination[size - 1] = '\0';
        return destination;
    }
    const int used = static_cast<int>(static_cast<const char*>(end) - destination);
    // With 5 characters in a buffer of 8, size - used is 3: two more characters and the terminator
    // fit.
    StoreBounded(destination + used, size - used, source, std::strlen(source));
    return destination;
}

char* AppendFormatted(char* destination, int size, const char* format, ...) {
    if (destination == nullptr || format == nullptr) return destination;
    char scratch[8192];
    va_list arguments;
    va_start(arguments, format);
    // A longer result is cut at 8191 characters. Arguments may point into destination, which is
    // not changed until the formatting is done.
    std::vsnprintf(scratch, sizeof scratch, format, arguments);
    va_end(arguments);
    return AppendText(destination, size, scratch);
}

