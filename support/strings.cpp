/*
 * Edits texts in place; no function here lengthens its text, so the caller's buffer is large
 * enough as it stands.
 */
#include "support/strings.h"

#include <cstring>

namespace {

// write never passes read, so no unread character is overwritten: "a b c" becomes "abc".
void RemoveEverySpace(char* text) {
    char* write = text;
    for (const char* read = text; *read != '\0'; ++read) {
        if (*read != ' ') *write++ = *read;
    }
    *write = '\0';
}

void RemoveTrailingSpaces(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
}

void RemoveLeadingSpaces(char* text) {
    std::size_t skip = 0;
    while (text[skip] == ' ') ++skip;
    // The two ranges overlap, hence memmove; the extra 1 moves the terminator along.
    if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

}  // namespace

char* RemoveSpaces(char* text, int mode) {
    if (text == nullptr) return text;
    // SpacesAll is 0 and has no bits, so it must be told apart before the bit tests below.
    if (mode == SpacesAll) {
        RemoveEverySpace(text);
        return text;
    }
    if ((mode & SpacesTrailing) != 0) RemoveTrailingSpaces(text);
    if ((mode & SpacesLeading) != 0) RemoveLeadingSpaces(text);
    return text;
}

// ASCII only, whatever the locale: the files we write must not depend on it.
char* UpperCaseText(char* text) {
    if (text == nullptr) return text;
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    return text;
}

char* LowerCaseText(char* text) {
    if (text == nullptr) return text;
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    }
    return text;
}
