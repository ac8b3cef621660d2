#include "convert/TextOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TextOutput::~TextOutput() {
    if (m_descriptor >= 0) (void)Close();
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
    m_lines = 0;
    m_used = 0;
    return 1;
}

void TextOutput::Write(const char* text) {
    if (text == nullptr) return;
    // One pass finds both the next line end and the end of the text.
    while (*text != '\0') {
        const char* stop = strchrnul(text, '\n');
        Put(text, static_cast<std::size_t>(stop - text));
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

void TextOutput::Flush() {
    std::size_t done = 0;
    while (done < m_used && !m_failed) {
        const ssize_t wrote = ::write(m_descriptor, m_buffer + done, m_used - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            m_failed = true;
        }
    }
    m_used = 0;
}

int TextOutput::Close() {
    if (m_descriptor < 0) return 0;
    if (!m_failed) Flush();
    if (::close(m_descriptor) != 0) m_failed = true;
    m_descriptor = -1;
    return m_failed ? 0 : 1;
}
