#include "convert/IifInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char ControlZ = 26;

bool EndsPlainText(char c) { return c == '\n' || c == '\r' || c == ControlZ; }

#if defined(__SSE2__)
// Stores sixteen bytes and marks the LF, CR and Ctrl-Z bytes among them.
int StoreAndMarkEnds(char* destination, const char* text) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), block);
    // LF (0x0A) and Ctrl-Z (0x1A) are the only bytes that become 0x1A with bit 4 set.
    const __m128i lineFeedOrControlZ =
        _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(0x10)), _mm_set1_epi8(ControlZ));
    const __m128i ends = _mm_or_si128(lineFeedOrControlZ, _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    return _mm_movemask_epi8(ends);
}
#endif

// Copies text up to its first LF, CR or Ctrl-Z, at most count bytes, and
// returns how many it copied. One pass, 32 bytes at a time: a row is
// searched and copied together.
std::size_t CopyPlainText(char* destination, const char* text, std::size_t count) {
    std::size_t done = 0;
#if defined(__SSE2__)
    for (; done + 32 <= count; done += 32) {
        const int low = StoreAndMarkEnds(destination + done, text + done);
        const int high = StoreAndMarkEnds(destination + done + 16, text + done + 16);
        const auto ends = static_cast<unsigned>(low) | static_cast<unsigned>(high) << 16;
        if (ends != 0) return done + static_cast<std::size_t>(__builtin_ctz(ends));
    }
#endif
    for (; done < count && !EndsPlainText(text[done]); ++done) destination[done] = text[done];
    return done;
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
    m_lineEnds = 0;
    m_lineNumber = 0;
    m_lineEnd = m_allowCarriageReturn ? LineEnd::Undecided : LineEnd::LineFeed;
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

bool IifInput::Rewind() {
    if (m_descriptor < 0 || ::lseek(m_descriptor, 0, SEEK_SET) != 0) return false;
    m_bufferOffset = 0;
    m_start = m_end = 0;
    m_ended = m_failed = false;
    m_lineEnds = 0;
    m_lineNumber = 0;
    return true;
}

// Of a line end directly followed by another one, the second goes with
// the first (the dropped line-end byte in between does not count).
void IifInput::SkipRepeatedLineEnd() {
    const char end = m_lineEnd == LineEnd::CarriageReturn ? '\r' : '\n';
    const char dropped = m_lineEnd == LineEnd::CarriageReturn ? '\n' : '\r';
    for (;;) {
        if (m_start == m_end && !Refill()) return;
        const char next = m_buffer[m_start];
        if (next == dropped) {
            ++m_start;
            continue;
        }
        if (next == end) {
            ++m_start;
            ++m_lineEnds;
        }
        if (next == ControlZ) m_ended = true;
        return;
    }
}

ConversionResult IifInput::ReadLine(char* buffer, int size) {
    int length = 0;
    bool lineEnd = false;
    m_lineNumber = m_lineEnds + 1;
    // A line that does not fit leaves the input where this fill of the
    // buffer began to hold it.
    std::size_t failedStart = m_start;
    for (;;) {
        if (m_start == m_end) {
            if (!Refill()) break;
            failedStart = m_start;
        }
        const std::size_t available = m_end - m_start;
        const std::size_t room = static_cast<std::size_t>(size - 1 - length);
        const std::size_t copied =
            CopyPlainText(buffer + length, m_buffer + m_start, available < room ? available : room);
        length += static_cast<int>(copied);
        m_start += copied;
        if (m_start == m_end) continue;
        const char next = m_buffer[m_start];
        if (next == '\r') {
            ++m_start;
            if (m_lineEnd == LineEnd::Undecided) {
                // The byte after the file's first CR decides.
                if (m_start == m_end && Refill()) failedStart = m_start;
                const bool lineFeedNext = m_start < m_end && m_buffer[m_start] == '\n';
                m_lineEnd = lineFeedNext ? LineEnd::LineFeed : LineEnd::CarriageReturn;
            }
            if (m_lineEnd == LineEnd::CarriageReturn) {
                ++m_lineEnds;
                lineEnd = true;
                break;
            }
        } else if (next == '\n') {
            ++m_start;
            if (m_lineEnd == LineEnd::CarriageReturn) continue;
            m_lineEnd = LineEnd::LineFeed;
            ++m_lineEnds;
            lineEnd = true;
            break;
        } else if (next == ControlZ) {
            m_ended = true;
            m_start = m_end;
            break;
        } else {
            buffer[length] = '\0';
            m_start = failedStart;
            return ConversionResult::Failed;  // a character past size - 1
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
