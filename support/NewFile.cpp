#include "support/NewFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// The file a link names, so that the link keeps pointing at the output.
std::string Resolved(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) return path;
    return resolved;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProcPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// A hidden name beside path that no file has yet is found by trying. The
// name's start keeps it recognisable; all of it might not fit.
std::string HiddenPattern(const std::string& folder, const std::string& name) {
    return folder + "/." + name.substr(0, 64) + ".listxfr-XXXXXX";
}

}  // namespace

bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t wrote = ::write(descriptor, bytes + done, count - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
    }
    return true;
}

int NewFile::Create(const char* path) {
    Discard();
    if (path == nullptr || path[0] == '\0') {
        errno = ENOENT;
        return 0;
    }
    m_path = Resolved(path);
    struct stat existing {};
    const bool replaces = ::stat(m_path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const std::string folder = FolderOf(m_path);
    if (!CreateUnnamed(folder) && !CreateHidden(folder, NameOf(m_path))) return 0;
    // The file that is replaced keeps who owns it and who may read it, as
    // far as this process may set them.
    if (replaces) {
        [[maybe_unused]] const int owned = ::fchown(m_descriptor, existing.st_uid, existing.st_gid);
        static_cast<void>(::fchmod(m_descriptor, existing.st_mode & 07777));
    }
    return 1;
}

// An unnamed file vanishes with the process, whatever ends it; it can be
// named later only through /proc.
bool NewFile::CreateUnnamed(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    if (::access(ProcPath(descriptor).c_str(), F_OK) != 0) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

bool NewFile::CreateHidden(const std::string& folder, const std::string& name) {
    std::string pattern = HiddenPattern(folder, name);
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) return false;
    // mkostemp makes it 0600; a new output is as readable as any file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    static_cast<void>(::fchmod(descriptor, 0666 & ~mask));
    m_descriptor = descriptor;
    m_hidden = pattern;
    return true;
}

bool NewFile::LinkUnnamedAs(const std::string& path) const {
    return ::linkat(AT_FDCWD, ProcPath(m_descriptor).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int NewFile::Place(Placing placing) {
    if (m_descriptor < 0) {
        errno = EBADF;
        return 0;
    }
    const int placed = m_hidden.empty() ? PlaceUnnamed(placing) : PlaceHidden(placing);
    const int error = errno;
    if (placed == 1) m_hidden.clear();
    // Every byte was written before; a close that fails now loses none.
    ::close(m_descriptor);
    m_descriptor = -1;
    Discard();
    errno = error;
    return placed;
}

// A link fails on a name that exists, so it never replaces another run's file.
int NewFile::PlaceUnnamed(Placing placing) {
    if (placing == Placing::KeepExisting) return LinkUnnamedAs(m_path) ? 1 : 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = HiddenPattern(FolderOf(m_path), NameOf(m_path));
        // A name no file has: mkstemp makes it, the link needs it free.
        const int probe = ::mkstemp(hidden.data());
        if (probe < 0) return 0;
        ::close(probe);
        ::unlink(hidden.c_str());
        if (!LinkUnnamedAs(hidden)) {
            if (errno == EEXIST) continue;
            return 0;
        }
        if (::rename(hidden.c_str(), m_path.c_str()) == 0) return 1;
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        return 0;
    }
    errno = EEXIST;
    return 0;
}

int NewFile::PlaceHidden(Placing placing) {
    if (placing == Placing::ReplaceExisting) return ::rename(m_hidden.c_str(), m_path.c_str()) == 0 ? 1 : 0;
    if (::renameat2(AT_FDCWD, m_hidden.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE) == 0) return 1;
    if (errno != EINVAL && errno != ENOSYS) return 0;
    // File systems without that rename: a hard link fails on a name that exists too.
    if (::link(m_hidden.c_str(), m_path.c_str()) != 0) return 0;
    ::unlink(m_hidden.c_str());
    return 1;
}

void NewFile::Discard() {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_hidden.empty()) ::unlink(m_hidden.c_str());
    m_hidden.clear();
}
