// The file-type list of the open dialog and the filter text built from it,
// in the platform's format: pairs of zero-terminated strings (shown text,
// then pattern), ended by one more zero byte. Owned by the support library.
#pragma once

#include <cstdint>

#include "support/ItemArray.h"

constexpr int FileTypeExtensionSize = 4;
constexpr int FileTypeDescriptionSize = 32;

// One item of the list, 36 bytes: the extension upper case without its dot.
struct FileType {
    char extension[FileTypeExtensionSize];
    char description[FileTypeDescriptionSize];
};
static_assert(sizeof(FileType) == 36);

class FileTypeList : public ItemArray {
public:
    FileTypeList() : ItemArray(sizeof(FileType), 16) {}
    ~FileTypeList() override = default;
};

// "All Files (*.*)", "*.*", each terminated, then the list's end: the same
// bytes serve as the last pair and as a complete one-pair list.
constexpr int AllFilesPairSize = 20;
extern const char AllFilesFilter[AllFilesPairSize + 1];

// Copies text (one leading dot skipped, at most 3 characters) into the
// 4-byte buffer and upper-cases its ASCII letters.
void SetFileTypeExtension(char* buffer, const char* text);
// Appends (index -1) or inserts a type; the extension buffer's 4 bytes are
// taken as they are, a null description is empty. The new index, or -1.
[[nodiscard]] std::int16_t AddFileType(FileTypeList& list, std::int16_t index, const char* extension,
                                       const char* description);
// Bytes the list's pairs need, the final zero included, the all-files pair not.
int FileFilterSize(const FileTypeList& list);
// Writes the filter into buffer (size bytes), or into a new zero-filled
// block that the caller frees with FreeFileFilter when buffer is null.
// Pairs that do not fit are left off; null when no block could be had.
char* BuildFileFilter(const FileTypeList& list, int includeAll, char* buffer, int size);
void FreeFileFilter(char* filter);
