#include "app/outputcheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/string_ids.h"
#include "screen/messagebox.h"
#include "support/paths.h"

namespace {

constexpr int FormatSize = 256;

}  // namespace

// A long path keeps its reason: the buffer may hold more than a message
// box's own 256 bytes.
int Refuse(char* message, int size, int stringId, ...) {
    // Zeroed so that a load that writes nothing leaves an empty format and with it an empty
    // message.
    char format[FormatSize] = {};
    static_cast<void>(ScrLoadText(stringId, format, sizeof format));
    std::va_list arguments;
    va_start(arguments, stringId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(message, static_cast<std::size_t>(size), format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    return 0;
}

namespace {

// With '/' as the separator "/home/a.iif" gives "/home" and "a.iif" gives "."; "/a.iif" gives "/"
// because cutting at the first character would leave nothing.
std::string FolderOf(const char* path) {
    const char* separator = std::strrchr(path, PathSeparator);
    if (separator == nullptr) return ".";
    if (separator == path) return "/";
    return std::string(path, static_cast<std::size_t>(separator - path));
}

bool OnReadOnlyFileSystem(const std::string& path) {
    struct statvfs info {};
    // A failed statvfs does not count as read-only; the access check that follows then finds the
    // reason.
    return statvfs(path.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// Write and search rights with the effective ids, as the engine's open
// will have them.
int CheckFolder(const char* path, char* message, int size) {
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Refuse(message, size, FolderMissingText, path);
    if (OnReadOnlyFileSystem(folder)) return Refuse(message, size, FolderReadOnlyText, path);
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return 1;
    if (errno == EROFS) return Refuse(message, size, FolderReadOnlyText, path);
    if (errno == EACCES || errno == EPERM) return Refuse(message, size, FolderNotWritableText, path);
    return Refuse(message, size, NotCreatedText, path, std::strerror(errno));
}

int CheckExisting(const char* path, const struct stat& info, char* message, int size) {
    if (!S_ISREG(info.st_mode)) return Refuse(message, size, NotPlainFileText, path);
    if (OnReadOnlyFileSystem(path)) return Refuse(message, size, FileReadOnlyText, path);
    if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0) return 1;
    if (errno == EROFS) return Refuse(message, size, FileReadOnlyText, path);
    if (errno == EACCES || errno == EPERM) return Refuse(message, size, FileNotWritableText, path);
    return Refuse(message, size, NotReplacedText, path, std::strerror(errno));
}

}  // namespace

int CheckOutputFile(const char* outputPath, const char* exportPath, char* message, int size) {
    if (message == nullptr || size <= 0) return 0;
    message[0] = '\0';
    if (outputPath == nullptr || outputPath[0] == '\0') return Refuse(message, size, NotCreatedText, "", std::strerror(ENOENT));
    struct stat output {};
    if (stat(outputPath, &output) != 0) {
        if (errno != ENOENT) return Refuse(message, size, NotCreatedText, outputPath, std::strerror(errno));
        return CheckFolder(outputPath, message, size);
    }
    // The same device and inode: the export itself, also under another
    // name (a hard link) or through a symbolic link.
    struct stat input {};
    if (exportPath != nullptr && stat(exportPath, &input) == 0 && input.st_dev == output.st_dev &&
        input.st_ino == output.st_ino) {
        return Refuse(message, size, ExportChosenText, outputPath);
    }
    if (CheckExisting(outputPath, output, message, size) == 0) return 0;
    // The new file is made beside the one it replaces (the file a link
    // names), so that folder must take it.
    char resolved[PATH_MAX];
    if (realpath(outputPath, resolved) == nullptr) return CheckFolder(outputPath, message, size);
    if (CheckFolder(resolved, message, size) == 0) return Refuse(message, size, FolderNotWritableText, outputPath);
    return 1;
}
