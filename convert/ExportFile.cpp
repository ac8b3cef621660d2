#include "convert/ExportFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "support/memory.h"
#include "support/stop.h"

namespace {

constexpr std::int32_t CopyBufferSize = 256 * 1024;
// A wait for bytes that do not come looks for a stop this often.
constexpr int StopPollMilliseconds = 100;


// An unnamed file in $TMPDIR or /tmp; where the file system has none, a
// named one, removed as soon as it is open.
[[nodiscard]] int CreateTemporary() {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
    const int unnamed = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) return unnamed;
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s/listxfr-XXXXXX", folder) >= static_cast<int>(sizeof path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int named = ::mkostemp(path, O_CLOEXEC);
    if (named >= 0) ::unlink(path);
    return named;
}

// Converted once source has bytes or its end, Canceled for a stop,
// Failed (errno set) for an error. A FIFO without a writer yet, or a pipe
// that is silent, is waited for here rather than in a read, so that a stop
// is seen whether or not a signal broke the wait.
[[nodiscard]] ConversionResult WaitReadable(int source) {
    for (;;) {
        if (StopRequested()) return ConversionResult::Canceled;
        pollfd wait{source, POLLIN, 0};
        const int ready = ::poll(&wait, 1, StopPollMilliseconds);
        if (ready > 0) return ConversionResult::Converted;
        if (ready < 0 && errno != EINTR) return ConversionResult::Failed;
    }
}

[[nodiscard]] bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t wrote = ::write(descriptor, bytes, count);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Reads source to its end into copy. The cause of a failure is in errno.
[[nodiscard]] ConversionResult CopyAll(int source, int copy, char* buffer) {
    for (;;) {
        const ConversionResult waited = WaitReadable(source);
        if (waited != ConversionResult::Converted) return waited;
        const ssize_t got = ::read(source, buffer, CopyBufferSize);
        if (got == 0) return ConversionResult::Converted;
        if (got < 0) {
            // A FIFO opened without blocking gives EAGAIN once another
            // reader took what poll saw.
            if (errno == EINTR || errno == EAGAIN) continue;
            return ConversionResult::Failed;
        }
        if (!WriteAll(copy, buffer, static_cast<std::size_t>(got))) return ConversionResult::Failed;
    }
}

}  // namespace

ConversionResult ExportFile::Open(const char* path) {
    Close();
    if (path == nullptr || path[0] == '\0') return Fail(ConversionResult::OpenFailed, FailureCause::InputOpen, ENOENT);
    // Opened without blocking, a FIFO does not wait for its writer in open,
    // where no stop could be seen; the copy waits for it instead.
    for (;;) {
        const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor >= 0) return Take(descriptor);
        if (errno != EINTR) return Fail(ConversionResult::OpenFailed, FailureCause::InputOpen, errno);
        if (StopRequested()) return Fail(ConversionResult::Canceled, FailureCause::None, 0);
    }
}

ConversionResult ExportFile::OpenStandardInput() {
    Close();
    const int descriptor = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return Fail(ConversionResult::OpenFailed, FailureCause::InputOpen, errno);
    return Take(descriptor);
}

void ExportFile::Close() {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    m_facts = FileFacts{};
    m_result = ConversionResult::OpenFailed;
    m_failure = FailureDetail{};
}

// A regular file that holds bytes is read where it lies; anything else is
// copied, and the descriptor it came in closed.
ConversionResult ExportFile::Take(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(descriptor);
        return Fail(ConversionResult::OpenFailed, FailureCause::InputOpen, error);
    }
    const FileFacts facts = FactsOf(info);
    if (!facts.regular || facts.size == 0) {
        const ConversionResult copied = Copy(descriptor, facts.identity);
        ::close(descriptor);
        return copied;
    }
    // Reads of a regular file wait as they always did.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) (void)::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    m_descriptor = descriptor;
    m_facts = facts;
    m_result = ConversionResult::Converted;
    return m_result;
}

// The copy is read as the export; it keeps the identity of what was
// opened, which is the file an OUTPUT must not be.
ConversionResult ExportFile::Copy(int source, const FileIdentity& identity) {
    const ZeroedPtr<char[]> buffer = MakeZeroed<char[]>(CopyBufferSize);
    if (buffer == nullptr) return Fail(ConversionResult::Failed, FailureCause::NoMemory, 0);
    m_descriptor = CreateTemporary();
    if (m_descriptor < 0) return Fail(ConversionResult::OpenFailed, FailureCause::InputOpen, errno);
    const ConversionResult copied = CopyAll(source, m_descriptor, buffer.get());
    if (copied == ConversionResult::Canceled) return Fail(copied, FailureCause::None, 0);
    if (copied != ConversionResult::Converted) return Fail(copied, FailureCause::InputRead, errno);
    struct stat info {};
    if (::fstat(m_descriptor, &info) != 0) return Fail(ConversionResult::Failed, FailureCause::InputRead, errno);
    m_facts = FactsOf(info);
    m_facts.identity = identity;
    m_result = ConversionResult::Converted;
    return m_result;
}

ConversionResult ExportFile::Fail(ConversionResult result, FailureCause cause, int error) {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    m_result = result;
    if (cause != FailureCause::None) m_failure.Set(cause, error);
    return result;
}
