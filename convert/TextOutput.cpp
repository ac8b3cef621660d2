/*
 * Text goes into a buffer with its line ends turned to CR LF, and each full buffer goes to the
 * file through Flush. With a split buffer, Flush hands the full half to the writer thread and
 * turns to the other half, so at most one half is being written at a time. Failures end up in
 * m_failed, which stops further output until Close reports it. After OpenMemory the same calls
 * fill the buffer only, and running out of room counts as a failure.
 */
#include "convert/TextOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TextOutput::TextOutput(char* buffer, std::size_t size) : m_buffer(buffer), m_writer(&WriteBehind, this) {
    const BufferHalves split = SplitInHalves(buffer, size);
    m_capacity = split.capacity;
    m_halves[0] = split.halves[0];
    m_halves[1] = split.halves[1];
}

TextOutput::~TextOutput() {
    if (m_descriptor >= 0) (void)Close();
    m_writer.Stop();
}

int TextOutput::Open(const char* path, const FileIdentity& input) {
    if (m_descriptor >= 0 || path == nullptr || path[0] == '\0') return 0;
    // Not O_TRUNC: the file must be known not to be the input first.
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return 0;
    struct stat info {};
    // Device and inode together identify the file whatever path led to it. This has to come before
    // ftruncate, which would otherwise empty the input.
    if (::fstat(descriptor, &info) != 0 ||
        (input.known && info.st_dev == input.device && info.st_ino == input.inode)) {
        ::close(descriptor);
        return 0;
    }
    // Only a regular file with content is truncated; ftruncate fails on a pipe or terminal, which
    // can still be written to.
    if (S_ISREG(info.st_mode) && info.st_size != 0 && ::ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return 0;
    }
    m_descriptor = descriptor;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
    return 1;
}

void TextOutput::OpenMemory() {
    m_memory = true;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
    m_half = 0;
    m_buffer = m_halves[0];
    // The halves lie next to each other, so doubling the capacity joins them: two of 4096 become
    // one of 8192. Clearing the second half keeps a repeated call from doubling again.
    if (m_halves[1] != nullptr) m_capacity *= 2;
    m_halves[1] = nullptr;
}

void TextOutput::WriteConverted(const char* bytes, std::size_t count, std::int64_t lines) {
    Put(bytes, count);
    m_lines += lines;
}

void TextOutput::Write(const char* text) {
    if (text == nullptr) return;
    // One pass finds both the next line end and the end of the text.
    while (*text != '\0') {
        const char* stop = strchrnul(text, '\n');
        const auto count = static_cast<std::size_t>(stop - text);
        // A line that fits with its CR LF is copied without the loop of Put.
        if (m_capacity - m_used >= count + 2 && !m_failed) {
            std::memcpy(m_buffer + m_used, text, count);
            m_used += count;
        } else {
            Put(text, count);
        }
        if (*stop == '\0') return;
        // Room is tested again because Put may have just filled the buffer; a CR LF pair may then
        // be split between two halves.
        if (m_capacity - m_used >= 2 && !m_failed) {
            m_buffer[m_used] = '\r';
            m_buffer[m_used + 1] = '\n';
            m_used += 2;
        } else {
            Put("\r\n", 2);
        }
        ++m_lines;
        text = stop + 1;
    }
}

void TextOutput::WriteLine(const char* text, int length) {
    const auto count = static_cast<std::size_t>(length);
    // The length test must come first, as -1 turned into count would index far outside the text.
    // One byte more than count is needed because the line end grows: a line of 10 bytes takes 11.
    if (length <= 0 || text[count - 1] != '\n' || m_capacity - m_used < count + 1 || m_failed) {
        Write(text);
        return;
    }
    std::memcpy(m_buffer + m_used, text, count - 1);
    m_buffer[m_used + count - 1] = '\r';
    m_buffer[m_used + count] = '\n';
    m_used += count + 1;
    ++m_lines;
}

void TextOutput::Put(const char* bytes, std::size_t count) {
    while (count > 0 && !m_failed) {
        // On a memory output Flush leaves m_used at the capacity, so room is 0, nothing is copied
        // and the loop ends on m_failed.
        if (m_used == m_capacity) Flush();
        const std::size_t room = m_capacity - m_used;
        const std::size_t taken = count < room ? count : room;
        std::memcpy(m_buffer + m_used, bytes, taken);
        m_used += taken;
        bytes += taken;
        count -= taken;
    }
}

bool TextOutput::WriteAll(const char* bytes, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        // A write may take only part of the block, so the next one goes on from done. An
        // interrupted call is repeated, while a result of 0 counts as failure and cannot loop
        // forever.
        const ssize_t wrote = ::write(m_descriptor, bytes + done, count - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

ssize_t TextOutput::WriteBehind(const void* self, char* bytes, std::size_t count) {
    // Runs on the writer thread, so it reports failure by its result and leaves m_failed to the
    // run's own thread.
    return static_cast<const TextOutput*>(self)->WriteAll(bytes, count) ? static_cast<ssize_t>(count) : -1;
}

void TextOutput::WaitForWriter() {
    // A result of -2 means nothing was outstanding and is no failure.
    if (m_writer.Take() == -1) m_failed = true;
}

// A full half goes to the writer, which starts at the first one; without
// a thread, or with an unsplit buffer, it is written here.
void TextOutput::Flush() {
    if (m_used == 0 || m_failed) {
        m_used = 0;
        return;
    }
    if (m_memory) {
        m_failed = true;
        return;
    }
    if (m_halves[1] != nullptr) {
        // The earlier half must be on file before this one is handed over: that keeps the blocks
        // in order and frees the other half for filling.
        WaitForWriter();
        if (m_failed) {
            m_used = 0;
            return;
        }
        if (m_writer.Ask(m_buffer, m_used)) {
            m_half ^= 1;
            m_buffer = m_halves[m_half];
            m_used = 0;
            return;
        }
    }
    if (!WriteAll(m_buffer, m_used)) m_failed = true;
    m_used = 0;
}

int TextOutput::Close() {
    if (m_descriptor < 0) return 0;
    if (!m_failed && m_used > 0) {
        // The last part is written here, after what the writer holds.
        WaitForWriter();
        if (!m_failed && !WriteAll(m_buffer, m_used)) m_failed = true;
    }
    // Needed when the branch above was skipped, with the buffer empty or the output failed: a half
    // may still be on its way, and its descriptor must stay open until then.
    WaitForWriter();
    m_writer.Stop();
    m_used = 0;
    // Some file systems report a late write error only at close, so its result counts too.
    if (::close(m_descriptor) != 0) m_failed = true;
    m_descriptor = -1;
    return m_failed ? 0 : 1;
}
