#include "convert/IifInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "convert/kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char ControlZ = 26;

// A byte the copier stops at: a line end, Ctrl-Z or NUL.
bool EndsPlainText(char c) { return c == '\n' || c == '\r' || c == ControlZ || c == '\0'; }
// A byte that is no text under the tolerant rules.
bool EndsText(char c) { return c == '\n' || c == '\r' || c == ControlZ; }

#if defined(__SSE2__)
// Stores sixteen bytes and marks the LF, CR, Ctrl-Z and NUL bytes among them.
int StoreAndMarkEnds(char* destination, const char* text) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), block);
    // LF (0x0A) and Ctrl-Z (0x1A) are the only bytes that become 0x1A with bit 4 set.
    const __m128i lineFeedOrControlZ =
        _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(0x10)), _mm_set1_epi8(ControlZ));
    const __m128i returnOrNul = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                             _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return _mm_movemask_epi8(_mm_or_si128(lineFeedOrControlZ, returnOrNul));
}
#endif

// Copies text up to its first LF, CR, Ctrl-Z or NUL, at most count bytes,
// and returns how many it copied. One pass, 32 bytes at a time: a row is
// searched and copied together.
std::size_t CopyPlainTextNarrow(char* destination, const char* text, std::size_t count) {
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

// The same with one 32-byte step, where the processor has AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2,bmi"))) std::size_t CopyPlainTextWide(char* destination, const char* text,
                                                                  std::size_t count) {
    std::size_t done = 0;
    const __m256i bit4 = _mm256_set1_epi8(0x10);
    const __m256i controlZ = _mm256_set1_epi8(ControlZ);
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const __m256i nul = _mm256_setzero_si256();
    for (; done + 32 <= count; done += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + done));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + done), block);
        const __m256i returnOrNul =
            _mm256_or_si256(_mm256_cmpeq_epi8(block, carriageReturn), _mm256_cmpeq_epi8(block, nul));
        const __m256i ends =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(block, bit4), controlZ), returnOrNul);
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(ends));
        if (mask != 0) return done + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return done + CopyPlainTextNarrow(destination + done, text + done, count - done);
}
#endif

using PlainTextCopier = std::size_t (*)(char*, const char*, std::size_t);

PlainTextCopier ChoosePlainTextCopier() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (ChosenKernels() == KernelWidth::Wide) return CopyPlainTextWide;
#endif
    return CopyPlainTextNarrow;
}

const PlainTextCopier CopyPlainText = ChoosePlainTextCopier();

}  // namespace

FileFacts FactsOf(const struct stat& info) {
    FileFacts facts;
    facts.identity = FileIdentity{info.st_dev, info.st_ino, true};
    facts.regular = S_ISREG(info.st_mode);
    if (!facts.regular) return facts;
    facts.size = static_cast<std::int64_t>(info.st_size);
    facts.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    facts.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return facts;
}

IifInput::IifInput(char* buffer, std::size_t size) : m_buffer(buffer), m_reader(&ReadAhead, this) {
    const BufferHalves split = SplitInHalves(buffer, size);
    m_capacity = split.capacity;
    m_halves[0] = split.halves[0];
    m_halves[1] = split.halves[1];
}

IifInput::~IifInput() {
    Close();
    m_reader.Stop();
}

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
    if (::fstat(descriptor, &info) == 0) m_facts = FactsOf(info);
}

int IifInput::Use(int descriptor, const FileFacts& facts) {
    Close();
    m_descriptor = descriptor;
    m_ownsDescriptor = false;
    m_facts = facts;
    if (::lseek(descriptor, 0, SEEK_SET) == 0) return 1;
    m_readError = errno;
    m_failed = true;
    return 0;
}

void IifInput::Close() {
    (void)m_reader.Take();
    if (m_descriptor >= 0 && m_ownsDescriptor) ::close(m_descriptor);
    m_descriptor = -1;
    m_ownsDescriptor = true;
    m_facts = FileFacts{};
    m_bufferOffset = 0;
    m_start = m_end = 0;
    m_ended = m_failed = m_changed = false;
    m_readError = 0;
    m_lineEnds = 0;
    m_lineNumber = 0;
    m_failsAtEnd = false;
    m_textAfterPiece = false;
    m_lineNul = m_lineControlZ = m_pendingControlZ = false;
}

ssize_t IifInput::ReadInto(char* bytes, std::size_t count) const {
    for (;;) {
        const ssize_t got = ::read(m_descriptor, bytes, count);
        if (got >= 0) return got;
        if (errno != EINTR) {
            m_readError = errno;
            return -1;
        }
    }
}

ssize_t IifInput::ReadAhead(const void* self, char* bytes, std::size_t count) {
    return static_cast<const IifInput*>(self)->ReadInto(bytes, count);
}

// The other half is read while this one is converted; the thread starts
// with the first half that comes back full.
void IifInput::StartReadAhead() {
    if (m_halves[1] == nullptr) return;
    if (!m_reader.Running() && m_end < m_capacity) return;
    static_cast<void>(m_reader.Ask(m_halves[m_half ^ 1], m_capacity));
}

bool IifInput::Refill() {
    if (m_ended || m_failed) return false;
    if (m_descriptor < 0) {
        m_failed = m_failsAtEnd;
        return false;
    }
    m_bufferOffset += static_cast<std::int64_t>(m_end);
    m_start = m_end = 0;
    ssize_t got = m_reader.Take();
    if (got == -2) {
        got = ReadInto(m_buffer, m_capacity);
    } else {
        m_half ^= 1;
        m_buffer = m_halves[m_half];
    }
    if (got > 0) {
        m_end = static_cast<std::size_t>(got);
        StartReadAhead();
        return true;
    }
    if (got == 0) {
        m_ended = true;
        if (!EndHolds()) m_failed = true;
    } else {
        m_failed = true;
    }
    return false;
}

// Once, at the end of the file: a file of known size must have given
// the bytes it held when opened, and still have that size and time.
bool IifInput::EndHolds() {
    if (!m_facts.regular) return true;
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0) {
        m_readError = errno;
        return false;
    }
    const FileFacts now = FactsOf(info);
    m_changed = m_bufferOffset != m_facts.size || now.size != m_facts.size ||
                now.modifiedSeconds != m_facts.modifiedSeconds ||
                now.modifiedNanoseconds != m_facts.modifiedNanoseconds;
    return !m_changed;
}

bool IifInput::Rewind() {
    // A read ahead moved the file offset; the seek below sets it again.
    (void)m_reader.Take();
    if (m_descriptor < 0) return false;
    if (::lseek(m_descriptor, 0, SEEK_SET) != 0) {
        // A file that cannot be read again is a read error, not an end.
        m_readError = errno;
        m_failed = true;
        return false;
    }
    m_bufferOffset = 0;
    m_start = m_end = 0;
    m_ended = m_failed = m_changed = false;
    m_lineEnds = 0;
    m_lineNumber = 0;
    m_pendingControlZ = false;
    return true;
}

ssize_t IifInput::ReadOn(char* destination, std::size_t count) {
    if (m_start == m_end && !m_ended && !m_failed && m_descriptor >= 0) {
        // The half read ahead comes first; no other is asked for.
        const ssize_t got = m_reader.Take();
        m_bufferOffset += static_cast<std::int64_t>(m_end);
        m_start = m_end = 0;
        if (got == -2) {
            // Straight into destination; Position still counts it.
            const ssize_t read = ReadInto(destination, count);
            if (read < 0) m_failed = true;
            if (read > 0) m_bufferOffset += read;
            return read == 0 ? ReadOnEnd() : read;
        }
        if (got == 0) return ReadOnEnd();
        if (got < 0) {
            m_failed = true;
            return got;
        }
        m_half ^= 1;
        m_buffer = m_halves[m_half];
        m_end = static_cast<std::size_t>(got);
    }
    if (m_failed) return -1;
    const std::size_t available = m_end - m_start;
    const std::size_t taken = available < count ? available : count;
    std::memcpy(destination, m_buffer + m_start, taken);
    m_start += taken;
    return static_cast<ssize_t>(taken);
}

// The end of a file read on raw: checked as Refill checks it.
ssize_t IifInput::ReadOnEnd() {
    m_ended = true;
    if (EndHolds()) return 0;
    m_failed = true;
    return -1;
}

void IifInput::ReadFromMemory(const char* bytes, std::size_t count, const Piece& start) {
    Close();
    // Only read: the buffer is never written while a piece is in it.
    m_buffer = const_cast<char*>(bytes);
    m_bufferOffset = start.offset;
    m_end = count;
    m_lineEnds = start.lineEnds;
    m_rules = start.rules;
    m_failsAtEnd = start.failsAtEnd;
    m_textAfterPiece = start.textAfter;
    if (start.afterLineEnd && count > 0 && EndsText(bytes[0])) SkipRepeatedLineEnd();
}

bool IifInput::TextFollowsAt(std::int64_t offset) const {
    char block[4096];
    for (;;) {
        const ssize_t got = ::pread(m_descriptor, block, sizeof block, offset);
        if (got < 0 && errno == EINTR) continue;
        // The export is always a file that can be read at an offset (a pipe
        // is copied first); should the read fail, the Ctrl-Z is told rather
        // than passed over.
        if (got < 0) return true;
        if (got == 0) return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (!EndsText(block[i])) return true;
        }
        offset += got;
    }
}

// Whether the text goes on after the line just read: in the buffer, after
// a piece, or in the file.
bool IifInput::TextFollows() const {
    for (std::size_t i = m_start; i < m_end; ++i) {
        if (!EndsText(m_buffer[i])) return true;
    }
    if (m_descriptor < 0) return m_textAfterPiece;
    if (m_ended) return false;
    return TextFollowsAt(m_bufferOffset + static_cast<std::int64_t>(m_end));
}

// Ctrl-Z bytes at m_start (tolerant rules): before a line end they are
// dropped with it, and true says the line end is next; before text they
// are left for the line they begin, which tells them. Only where they
// reach the end of the buffer are they taken, and the next line told.
bool IifInput::PassControlZ() {
    for (;;) {
        std::size_t next = m_start;
        while (next < m_end && m_buffer[next] == ControlZ) ++next;
        if (next < m_end) {
            const bool lineEnd = m_buffer[next] == '\n' || m_buffer[next] == '\r';
            if (lineEnd) {
                m_start = next;
                m_pendingControlZ = false;
            }
            return lineEnd;
        }
        // A piece's bytes end before text: they stay for the last line.
        if (m_descriptor < 0) return false;
        if (next > m_start) m_pendingControlZ = true;
        m_start = next;
        if (!Refill()) return false;
    }
}

// After a CR (tolerant rules): a LF next, Ctrl-Z bytes aside, is part of
// the same line end.
void IifInput::TakeLineFeedAfterReturn() {
    if (m_start == m_end && !Refill()) return;
    if (m_buffer[m_start] == ControlZ && !PassControlZ()) return;
    if (m_buffer[m_start] == '\n') ++m_start;
}

// Of a line end directly followed by another one, the second goes with
// the first.
void IifInput::SkipRepeatedLineEnd() {
    if (m_rules == TextRules::Fixed) {
        SkipRepeatedFixedLineEnd();
        return;
    }
    if (m_start == m_end && !Refill()) return;
    if (m_buffer[m_start] == ControlZ && !PassControlZ()) return;
    const char next = m_buffer[m_start];
    if (next != '\n' && next != '\r') return;
    ++m_start;
    ++m_lineEnds;
    if (next == '\r') TakeLineFeedAfterReturn();
}

// Under the fixed rules the CR bytes in between are dropped and do not
// count.
void IifInput::SkipRepeatedFixedLineEnd() {
    for (;;) {
        if (m_start == m_end && !Refill()) return;
        const char next = m_buffer[m_start];
        if (next == '\r') {
            ++m_start;
            continue;
        }
        if (next == '\n') {
            ++m_start;
            ++m_lineEnds;
        }
        if (next == ControlZ) m_ended = true;
        return;
    }
}

// A UTF-8 byte-order mark that opens the file is passed over; bytes that
// only begin one are the line's first characters.
void IifInput::SkipByteOrderMark(char* buffer, int& length, std::size_t& failedStart) {
    static constexpr char Mark[] = "\xEF\xBB\xBF";
    int matched = 0;
    while (matched < 3) {
        if (m_start == m_end) {
            if (!Refill()) break;
            failedStart = m_start;
        }
        if (m_buffer[m_start] != Mark[matched]) break;
        ++m_start;
        ++matched;
    }
    if (matched == 3) return;
    std::memcpy(buffer, Mark, static_cast<std::size_t>(matched));
    length = matched;
}

// The byte at m_start that stopped the copier.
IifInput::Stop IifInput::TakeStopByte(char* buffer, int size, int& length) {
    const bool fixed = m_rules == TextRules::Fixed;
    const char next = m_buffer[m_start];
    if (next == '\n') {
        ++m_start;
        ++m_lineEnds;
        return Stop::LineEnd;
    }
    if (next == '\r') {
        ++m_start;
        if (!fixed) {
            TakeLineFeedAfterReturn();
        } else if (m_start == m_end || m_buffer[m_start] != '\n') {
            return Stop::Go;  // dropped
        } else {
            ++m_start;  // CR LF: the LF ends the line here, as the next look would find it
        }
        ++m_lineEnds;
        return Stop::LineEnd;
    }
    if (next == ControlZ) {
        if (fixed) {
            m_ended = true;
            m_start = m_end;
            return Stop::InputEnd;
        }
        ++m_start;
        if (!m_lineControlZ) m_lengthAtControlZ = length;
        m_lineControlZ = true;
        return Stop::Go;
    }
    if (next != '\0' || length >= size - 1) return Stop::TooLong;  // a character past size - 1
    ++m_start;
    buffer[length++] = fixed ? '\0' : ' ';
    m_lineNul = m_lineNul || !fixed;
    return Stop::Go;
}

// The state of a new line, and a byte-order mark passed over where the
// file opens.
void IifInput::BeginLine(char* buffer, int& length, std::size_t& failedStart) {
    m_lineNumber = m_lineEnds + 1;
    m_lineNul = false;
    m_lineControlZ = m_pendingControlZ;
    m_lengthAtControlZ = 0;
    m_pendingControlZ = false;
    if (m_rules == TextRules::Tolerant && Position() == 0) SkipByteOrderMark(buffer, length, failedStart);
    m_lineStart = Position();
    m_tooLong = false;
}

// Copies the line's text into buffer, refilling as it goes, until a byte
// stops it (Go when the input ran out first). The copier takes the runs of
// plain text; TakeStopByte each byte that stopped it. Inlined: it is the
// reader's loop, and its counts stay in registers.
[[gnu::always_inline]] inline IifInput::Stop IifInput::CopyLine(char* buffer, int size, int& length, std::size_t& failedStart) {
    Stop stop = Stop::Go;
    while (stop == Stop::Go) {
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
        if (m_start < m_end) stop = TakeStopByte(buffer, size, length);
    }
    return stop;
}

// After a line that fit: what its Ctrl-Z bytes meant, and a repeated line
// end taken with its own.
ConversionResult IifInput::EndLine(Stop stop, int length) {
    // A Ctrl-Z with nothing but line ends after it to the end ended the input.
    if (m_lineControlZ) m_lineControlZ = length > m_lengthAtControlZ || TextFollows();
    if (stop != Stop::LineEnd) {
        // A last row without a line end is a row all the same.
        return length > 0 ? ConversionResult::Converted : ConversionResult::EndOfInput;
    }
    // Most lines are followed by the next one's first character.
    if (m_start < m_end && !EndsText(m_buffer[m_start])) return ConversionResult::Converted;
    SkipRepeatedLineEnd();
    return m_failed ? ConversionResult::Failed : ConversionResult::Converted;
}

ConversionResult IifInput::ReadLine(char* buffer, int size) {
    int length = 0;
    // A line that does not fit leaves the input where this fill of the
    // buffer began to hold it.
    std::size_t failedStart = m_start;
    BeginLine(buffer, length, failedStart);
    const Stop stop = CopyLine(buffer, size, length, failedStart);
    buffer[length] = '\0';
    if (stop == Stop::TooLong) {
        m_start = failedStart;
        m_tooLong = true;
        return ConversionResult::Failed;
    }
    if (m_failed) return ConversionResult::Failed;
    return EndLine(stop, length);
}

// Only after a failure: the run ends, so a second read costs nothing that
// matters. Every byte up to the line's end counts, as the user's editor
// would count it.
std::int64_t IifInput::LongLineLength() const {
    return m_descriptor < 0 ? LongLineLengthInPiece() : LongLineLengthInFile();
}

// A piece in memory: the line's end must be in it.
std::int64_t IifInput::LongLineLengthInPiece() const {
    const std::int64_t first = m_lineStart - m_bufferOffset;
    if (first < 0 || m_buffer == nullptr) return -1;
    for (std::size_t i = static_cast<std::size_t>(first); i < m_end; ++i) {
        if (m_buffer[i] == '\n' || m_buffer[i] == '\r') return static_cast<std::int64_t>(i) - first;
    }
    return -1;
}

std::int64_t IifInput::LongLineLengthInFile() const {
    char block[65536];
    std::int64_t length = 0;
    for (off_t offset = static_cast<off_t>(m_lineStart);;) {
        const ssize_t got = ::pread(m_descriptor, block, sizeof block, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return length;
        for (ssize_t i = 0; i < got; ++i) {
            if (block[i] == '\n' || block[i] == '\r') return length;
            ++length;
        }
        offset += got;
    }
}
