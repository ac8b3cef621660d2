/*
 * Cuts a path at its last separator and puts two parts together again. Results are written with
 * the bounded copies of text.h, so even a cut one is terminated, and the return values tell
 * whether everything fitted.
 */
#include "support/paths.h"

#include <cstring>

#include "support/text.h"

namespace {

const char* LastSeparator(const char* path) {
    return path != nullptr ? std::strrchr(path, PathSeparator) : nullptr;
}

}  // namespace

int PathDirectory(const char* path, char* out, int size) {
    const char* separator = LastSeparator(path);
    if (separator == nullptr) {
        CopyText(out, size, nullptr);
        return 1;
    }
    // For "/a/b.txt" the separator is at 2, so length is 3 and the folder is "/a/", which needs a
    // size of 4.
    const int length = static_cast<int>(separator - path) + 1;
    CopyTextPrefix(out, size, path, length);
    EnsureTrailingBackslash(out, size);
    return length < size ? 1 : 0;
}

int PathFileName(const char* path, char* out, int size) {
    const char* separator = LastSeparator(path);
    const char* name = separator != nullptr ? separator + 1 : path;
    CopyText(out, size, name);
    return name == nullptr || std::strlen(name) < static_cast<std::size_t>(size) ? 1 : 0;
}

int JoinPath(const char* directory, const char* name, char* out, int size) {
    const std::size_t directoryLength = directory != nullptr ? std::strlen(directory) : 0;
    const std::size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    if (size <= 0) return 0;
    // The terminator needs a byte too: "/a/" and "b.txt" make 8 characters and need a size of 9.
    // No separator is added between the parts.
    if (directoryLength + nameLength >= static_cast<std::size_t>(size)) {
        CopyText(out, size, nullptr);
        return 0;
    }
    CopyText(out, size, directory);
    AppendText(out, size, name);
    return 1;
}

void EnsureTrailingBackslash(char* path, int size) {
    const int length = static_cast<int>(std::strlen(path));
    // The separator and a new terminator both need room, so length may be at most size - 2.
    if (length == 0 || length >= size - 1) return;
    if (path[length - 1] == PathSeparator) return;
    path[length] = PathSeparator;
    path[length + 1] = '\0';
}
