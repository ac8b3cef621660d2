#include "convert/TextOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Below this a buffer is not split: a small output is one write at Close.
constexpr std::size_t SmallestHalf = 4096;

}  // namespace

TextOutput::TextOutput(char* buffer, std::size_t size) : m_buffer(buffer), m_capacity(size) {
    const bool split = size >= 2 * SmallestHalf;
    if (split) m_capacity = size / 2;
    m_halves[0] = buffer;
    m_halves[1] = split ? buffer + m_capacity : nullptr;
}

TextOutput::~TextOutput() {
    if (m_descriptor >= 0) (void)Close();
    StopWriter();
    pthread_cond_destroy(&m_changed);
    pthread_mutex_destroy(&m_lock);
}

int TextOutput::Open(const char* path, const FileIdentity& input) {
    if (m_descriptor >= 0 || path == nullptr || path[0] == '\0') return 0;
    // Not O_TRUNC: the file must be known not to be the input first.
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return 0;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 ||
        (input.known && info.st_dev == input.device && info.st_ino == input.inode)) {
        ::close(descriptor);
        return 0;
    }
    if (S_ISREG(info.st_mode) && info.st_size != 0 && ::ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return 0;
    }
    m_descriptor = descriptor;
    m_failed = false;
    m_writerFailed = false;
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

void* TextOutput::WriterMain(void* self) {
    auto& output = *static_cast<TextOutput*>(self);
    pthread_mutex_lock(&output.m_lock);
    for (;;) {
        while (output.m_handed == nullptr && !output.m_stopping) pthread_cond_wait(&output.m_changed, &output.m_lock);
        if (output.m_handed == nullptr) break;
        const char* bytes = output.m_handed;
        const std::size_t count = output.m_handedCount;
        const bool failed = output.m_writerFailed;
        pthread_mutex_unlock(&output.m_lock);
        const bool wrote = !failed && output.WriteAll(bytes, count);
        pthread_mutex_lock(&output.m_lock);
        if (!wrote) output.m_writerFailed = true;
        output.m_handed = nullptr;
        pthread_cond_broadcast(&output.m_changed);
    }
    pthread_mutex_unlock(&output.m_lock);
    return nullptr;
}

void TextOutput::WaitForWriter() {
    if (!m_writerRunning) return;
    pthread_mutex_lock(&m_lock);
    while (m_handed != nullptr) pthread_cond_wait(&m_changed, &m_lock);
    if (m_writerFailed) m_failed = true;
    pthread_mutex_unlock(&m_lock);
}

void TextOutput::StopWriter() {
    if (!m_writerRunning) return;
    pthread_mutex_lock(&m_lock);
    m_stopping = true;
    pthread_cond_broadcast(&m_changed);
    pthread_mutex_unlock(&m_lock);
    pthread_join(m_writer, nullptr);
    m_writerRunning = false;
    m_stopping = false;
}

// A full half goes to the writer (started at the first one; without a
// thread, or with an unsplit buffer, it is written here).
void TextOutput::Flush() {
    if (m_used == 0 || m_failed) {
        m_used = 0;
        return;
    }
    if (m_memory) {
        m_failed = true;
        return;
    }
    if (m_halves[1] != nullptr && !m_writerRunning) {
        m_writerRunning = pthread_create(&m_writer, nullptr, WriterMain, this) == 0;
    }
    if (!m_writerRunning) {
        if (!WriteAll(m_buffer, m_used)) m_failed = true;
        m_used = 0;
        return;
    }
    WaitForWriter();
    if (m_failed) {
        m_used = 0;
        return;
    }
    pthread_mutex_lock(&m_lock);
    m_handed = m_buffer;
    m_handedCount = m_used;
    pthread_cond_broadcast(&m_changed);
    pthread_mutex_unlock(&m_lock);
    m_half ^= 1;
    m_buffer = m_halves[m_half];
    m_used = 0;
}

int TextOutput::Close() {
    if (m_descriptor < 0) return 0;
    if (!m_failed && m_used > 0) {
        // The last part is written here, after what the writer holds.
        WaitForWriter();
        if (!m_failed && !WriteAll(m_buffer, m_used)) m_failed = true;
    }
    WaitForWriter();
    StopWriter();
    m_used = 0;
    if (::close(m_descriptor) != 0) m_failed = true;
    m_descriptor = -1;
    return m_failed ? 0 : 1;
}
