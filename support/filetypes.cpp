/*
 * Turns a list of file types into a filter string of null-terminated pairs, each a description
 * followed by its pattern, with one more null closing the list. Entries are stored through
 * AddFileType, whose extension SetFileTypeExtension can prepare. BuildFileFilter then writes the
 * pairs in list order, into the caller's buffer or into one it sizes with FileFilterSize and
 * allocates.
 */
#include "support/filetypes.h"

#include <cstring>

#include "support/memory.h"
#include "support/strings.h"
#include "support/text.h"

const char AllFilesFilter[AllFilesPairSize + 1] = "All Files (*.*)\0*.*\0";

namespace {

// A pattern's extension reads at most this many characters of the item.
constexpr int PatternExtensionLength = 7;

int TextLength(const char* text, int limit) {
    int length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}

// Appends text and its terminator at position; returns the new position.
char* PutText(char* position, const char* text, int length) {
    // Exactly length bytes are copied, so a caller that wants the terminator counts it in: ")" is
    // passed with 2, but " (*." with 4 so that the extension follows directly.
    std::memcpy(position, text, static_cast<std::size_t>(length));
    return position + length;
}

}  // namespace

void SetFileTypeExtension(char* buffer, const char* text) {
    if (text != nullptr && text[0] == '.') ++text;
    CopyText(buffer, FileTypeExtensionSize, text);
    static_cast<void>(UpperCaseText(buffer));
}

std::int16_t AddFileType(FileTypeList& list, std::int16_t index, const char* extension, const char* description) {
    FileType type{};
    // Copies the full field whatever the text's length, so extension must point to
    // FileTypeExtensionSize readable bytes, not just to a short string.
    if (extension != nullptr) std::memcpy(type.extension, extension, FileTypeExtensionSize);
    CopyText(type.description, FileTypeDescriptionSize, description);
    return list.Insert(index, &type);
}

int FileFilterSize(const FileTypeList& list) {
    int size = 1;
    FileType type{};
    for (std::int16_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i, &type, sizeof type) == 0) continue;
        // The 15 is 9 fixed bytes plus a three-character extension written twice: "Text" with
        // "TXT" takes 13 bytes for "Text (*.txt)" and 6 for "*.txt", nulls included, 19 in all.
        size += TextLength(type.description, FileTypeDescriptionSize) + 15;
    }
    return size;
}

char* BuildFileFilter(const FileTypeList& list, int includeAll, char* buffer, int size) {
    int room = size;
    if (buffer != nullptr) {
        if (size > 0) buffer[0] = '\0';
    } else {
        room = FileFilterSize(list) + (includeAll != 0 ? AllFilesPairSize : 0);
        if (room <= 0) return nullptr;
        buffer = static_cast<char*>(AllocSmall(room));
        if (buffer == nullptr) return nullptr;
    }
    char* position = buffer;
    FileType type{};
    for (std::int16_t i = 0; i < list.Count(); ++i) {
        if (list.Get(i, &type, sizeof type) == 0) continue;
        char extension[PatternExtensionLength + 1] = {};
        const auto* bytes = reinterpret_cast<const char*>(&type);
        CopyTextPrefix(extension, sizeof extension, bytes, TextLength(bytes, PatternExtensionLength));
        static_cast<void>(LowerCaseText(extension));
        const int extensionLength = TextLength(extension, PatternExtensionLength);
        const int descriptionLength = TextLength(type.description, FileTypeDescriptionSize);
        int need = descriptionLength + extensionLength + 6;
        // An exact fit is refused too, which keeps one byte free for the closing null.
        if (room <= need) break;
        position = PutText(position, type.description, descriptionLength);
        position = PutText(position, " (*.", 4);
        position = PutText(position, extension, extensionLength);
        position = PutText(position, ")", 2);
        room -= need;
        need = extensionLength + 3;
        if (room <= need) break;
        position = PutText(position, "*.", 2);
        position = PutText(position, extension, extensionLength + 1);
        room -= need;
    }
    if (includeAll != 0 && room > AllFilesPairSize) {
        position = PutText(position, AllFilesFilter, AllFilesPairSize);
        room -= AllFilesPairSize;
    }
    if (room > 0) *position = '\0';
    return buffer;
}

// Meant for a filter that BuildFileFilter allocated with AllocSmall, not for a buffer the caller
// supplied.
void FreeFileFilter(char* filter) { FreeSmall(filter); }
