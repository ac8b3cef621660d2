#include "convert/IifInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char ControlZ = 26;

// Drops CR bytes in place; returns the new count.
std::size_t DropCarriageReturns(char* text, std::size_t count) {
    char* out = static_cast<char*>(std::memchr(text, '\r', count));
    if (out == nullptr) return count;
    for (const char* in = out; in < text + count; ++in) {
        if (*in != '\r') *out++ = *in;
    }
    return static_cast<std::size_t>(out - text);
}

}  // namespace

IifInput::~IifInput() { Close(); }

int IifInput::Open(const char* path) {
    Close();
    if (path == nullptr || path[0] == '\0') return 0;
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return 0;
    }
    Attach(descriptor);
    return 1;
}

void IifInput::Attach(int descriptor) {
    Close();
    m_descriptor = descriptor;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0) {
        m_identity = FileIdentity{info.st_dev, info.st_ino, true};
        m_size = S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : 0;
    }
}

void IifInput::Close() {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    m_size = 0;
    m_bufferOffset = 0;
    m_start = m_end = 0;
    m_ended = m_failed = false;
    m_identity = FileIdentity{};
}

bool IifInput::Refill() {
    if (m_ended || m_failed || m_descriptor < 0) return false;
    m_bufferOffset += static_cast<std::int64_t>(m_end);
    m_start = m_end = 0;
    for (;;) {
        const ssize_t got = ::read(m_descriptor, m_buffer, m_capacity);
        if (got > 0) {
            m_end = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            m_ended = true;
            return false;
        }
        if (errno != EINTR) {
            m_failed = true;
            return false;
        }
    }
}

// Stores text without CR bytes, refusing to pass size - 1 characters.
bool IifInput::AppendSlow(const char* text, std::size_t count, char* buffer, int size, int& length) {
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] == '\r') continue;
        if (length >= size - 1) return false;
        buffer[length++] = text[i];
    }
    return true;
}

// Of a line end directly followed by another LF, the second goes with the
// first (CR bytes in between are dropped anyway).
void IifInput::SkipRepeatedLineEnd() {
    for (;;) {
        if (m_start == m_end && !Refill()) return;
        const char next = m_buffer[m_start];
        if (next == '\r') {
            ++m_start;
            continue;
        }
        if (next == '\n') ++m_start;
        if (next == ControlZ) m_ended = true;
        return;
    }
}

ConversionResult IifInput::ReadLine(char* buffer, int size) {
    int length = 0;
    bool lineEnd = false;
    for (;;) {
        if (m_start == m_end && !Refill()) break;
        const char* chunk = m_buffer + m_start;
        const std::size_t available = m_end - m_start;
        const char* newline = static_cast<const char*>(std::memchr(chunk, '\n', available));
        std::size_t span = newline != nullptr ? static_cast<std::size_t>(newline - chunk) : available;
        const char* stop = static_cast<const char*>(std::memchr(chunk, ControlZ, span));
        if (stop != nullptr) span = static_cast<std::size_t>(stop - chunk);

        if (static_cast<std::size_t>(length) + span < static_cast<std::size_t>(size)) {
            std::memcpy(buffer + length, chunk, span);
            length += static_cast<int>(DropCarriageReturns(buffer + length, span));
        } else if (!AppendSlow(chunk, span, buffer, size, length)) {
            buffer[length] = '\0';
            return ConversionResult::Failed;
        }
        m_start += span;
        if (stop != nullptr) {
            m_ended = true;
            m_start = m_end;
            break;
        }
        if (newline != nullptr) {
            ++m_start;
            lineEnd = true;
            break;
        }
    }
    buffer[length] = '\0';
    if (m_failed) return ConversionResult::Failed;
    if (!lineEnd) {
        // A last row without a line end is a row all the same.
        return length > 0 ? ConversionResult::Converted : ConversionResult::EndOfInput;
    }
    SkipRepeatedLineEnd();
    return m_failed ? ConversionResult::Failed : ConversionResult::Converted;
}
