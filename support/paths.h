// Splitting a chosen path into its folder and file name and joining them
// again. The separator is the platform's "/". Owned by the support library.
#pragma once

constexpr char PathSeparator = '/';
// A folder with its trailing separator, and a file name of the platform's
// longest (255 characters), each with its terminator.
constexpr int PathDirectorySize = 1024;
constexpr int PathNameSize = 256;

// The folder part up to and including the last separator, or empty when
// there is none. 0 when it did not fit and was cut.
[[nodiscard]] int PathDirectory(const char* path, char* out, int size = PathDirectorySize);
// The part after the last separator, or the whole path; empty for null.
// 0 when it did not fit and was cut.
[[nodiscard]] int PathFileName(const char* path, char* out, int size = PathNameSize);
// Directory followed by name. A result that does not fit would name
// another file, so it is refused: 0, with out empty.
[[nodiscard]] int JoinPath(const char* directory, const char* name, char* out, int size);
// Adds the separator to a non-empty path that lacks one, when there is room.
void EnsureTrailingBackslash(char* path, int size);
