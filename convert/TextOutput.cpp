/*
 * Buffers converted text and writes it to a file, to standard output, to memory or nowhere, with
 * line feeds turned into CR LF. One of the Open methods chooses the target; Write, WriteLine and
 * WriteConverted fill the buffer, and Flush hands a full half to a writer thread while the other
 * half fills. The first failure sets a flag after which nothing more is copied, and Close reports
 * it. Only Close puts a finished file in its place.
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

// A file that was never closed is discarded, and the writer ends before the members it uses.
TextOutput::~TextOutput() {
    if (m_descriptor >= 0) Abandon();
    m_writer.Stop();
}

void TextOutput::Fail(FailureCause cause, int error) {
    m_failed = true;
    if (m_cause != FailureCause::None) return;
    m_cause = cause;
    m_error = error;
}

int TextOutput::Open(const char* path, const FileIdentity& input, Placing placing) {
    if (m_descriptor >= 0 || path == nullptr || path[0] == '\0') return 0;
    m_cause = FailureCause::None;
    m_error = 0;
    struct stat info {};
    if (::stat(path, &info) == 0) {
        // Device and inode match even when the path differs, as through a link, so the input is
        // not overwritten.
        if (input.known && info.st_dev == input.device && info.st_ino == input.inode) {
            Fail(FailureCause::OutputIsInput, 0);
            return 0;
        }
        // A device, a pipe or a folder cannot take a file's place.
        if (!S_ISREG(info.st_mode)) {
            Fail(FailureCause::OutputNotFile, S_ISDIR(info.st_mode) ? EISDIR : 0);
            return 0;
        }
    }
    if (m_file.Create(path) != 1) {
        Fail(FailureCause::OutputOpen, errno);
        return 0;
    }
    m_descriptor = m_file.Descriptor();
    m_placing = placing;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
    return 1;
}

void TextOutput::OpenStandardOutput() {
    m_descriptor = STDOUT_FILENO;
    m_standardOutput = true;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
}

void TextOutput::OpenMemory() {
    m_memory = true;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
    m_half = 0;
    m_buffer = m_halves[0];
    // The two halves become one area; clearing the second keeps Flush from the writer and a
    // repeated call from doubling again.
    if (m_halves[1] != nullptr) m_capacity *= 2;
    m_halves[1] = nullptr;
}

void TextOutput::OpenNowhere() {
    m_nowhere = true;
    m_failed = false;
    m_lines = 0;
    m_used = 0;
}

void TextOutput::WriteConverted(const char* bytes, std::size_t count, std::int64_t lines) {
    // These bytes already have their CR LF ends; Write would put another CR before each line feed.
    Put(bytes, count);
    m_lines += lines;
}

void TextOutput::Write(const char* text) {
    if (text == nullptr) return;
    // One pass finds both the next line end and the end of the text.
    while (*text != '\0') {
        // For ab, a line feed and cd, the loop gives 6 bytes, ab, CR, LF and cd, and counts one
        // line.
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
    // The line feed grows to two bytes, so a length of 10 needs room for 11. The text must hold no
    // earlier line feed, which would be copied without its CR, and must be terminated, as Write
    // ignores the length.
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
        // In memory a flush fails and leaves no room, so nothing is copied and the loop ends.
        if (m_used == m_capacity) Flush();
        const std::size_t room = m_capacity - m_used;
        const std::size_t taken = count < room ? count : room;
        std::memcpy(m_buffer + m_used, bytes, taken);
        m_used += taken;
        bytes += taken;
        count -= taken;
    }
}

bool TextOutput::WriteAll(const char* bytes, std::size_t count) {
    if (::WriteAll(m_descriptor, bytes, count)) return true;
    // Each thread has its own errno, so it is kept here for the run's thread to read.
    m_writeError.store(errno);
    return false;
}

ssize_t TextOutput::WriteBehind(const void* self, char* bytes, std::size_t count) {
    // Only the write error is shared, and it is atomic.
    auto* output = const_cast<TextOutput*>(static_cast<const TextOutput*>(self));
    return output->WriteAll(bytes, count) ? static_cast<ssize_t>(count) : -1;
}

void TextOutput::WaitForWriter() {
    // The failure is set on the caller's thread, so m_failed is not shared with the writer.
    if (m_writer.Take() == -1) Fail(FailureCause::OutputWrite, m_writeError.load());
}

// A full half goes to the writer, which starts at the first one; without
// a thread, or with an unsplit buffer, it is written here.
void TextOutput::Flush() {
    if (m_used == 0 || m_failed || m_nowhere) {
        m_used = 0;
        return;
    }
    if (m_memory) {
        Fail(FailureCause::OutputWrite, ENOSPC);
        return;
    }
    if (m_halves[1] != nullptr) {
        // At most one half is being written: waiting for it frees that half for filling, keeps the
        // bytes in order and brings up its write error.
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
    if (!WriteAll(m_buffer, m_used)) Fail(FailureCause::OutputWrite, m_writeError.load());
    m_used = 0;
}

// What is buffered is written and the writer ends; the descriptor stays.
void TextOutput::EndWriting() {
    if (!m_failed && m_used > 0) {
        // The last part is written here, after what the writer holds.
        WaitForWriter();
        if (!m_failed && !WriteAll(m_buffer, m_used)) Fail(FailureCause::OutputWrite, m_writeError.load());
    }
    // With an empty buffer, this is where a failure of the last half handed over shows.
    WaitForWriter();
    m_writer.Stop();
    m_used = 0;
}

int TextOutput::Close() {
    if (m_nowhere) return m_failed ? 0 : 1;
    if (m_descriptor < 0) return 0;
    EndWriting();
    // Cleared first, so that a second Close gives 0 and the destructor abandons nothing.
    m_descriptor = -1;
    if (m_standardOutput) return m_failed ? 0 : 1;
    if (m_failed) {
        m_file.Discard();
        return 0;
    }
    if (m_file.Place(m_placing) != 1) {
        Fail(errno == EEXIST ? FailureCause::OutputAppeared : FailureCause::OutputWrite, errno);
        return 0;
    }
    return 1;
}

void TextOutput::Abandon() {
    if (m_descriptor < 0) return;
    // The writer may still hold a half: it ends before the file goes.
    (void)m_writer.Take();
    m_writer.Stop();
    m_used = 0;
    m_descriptor = -1;
    if (!m_standardOutput) m_file.Discard();
}
