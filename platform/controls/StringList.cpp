/*
 * Keeps the rows of a list control in a vector and finds places in it by text compared without
 * regard to case, byte by byte through tolower, so the sorted insert and both kinds of search
 * order and match by the same rule.
 */
#include "platform/controls/StringList.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace ui {

int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        // tolower takes 0 to 255 or EOF; without the cast a signed char above 127 would arrive as
        // a negative number.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

int StringList::Insert(int index, Entry entry) {
    if (index < 0) index = Count();
    if (index > Count()) return -1;
    m_entries.insert(m_entries.begin() + index, std::move(entry));
    return index;
}

int StringList::SortedPosition(const std::string& text) const {
    int at = 0;
    while (at < Count() && CompareNoCase(At(at).text, text) <= 0) ++at;
    return at;
}

int StringList::CopyText(int index, char* out) const {
    const std::string& text = At(index).text;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int StringList::Find(int after, const std::string& wanted, bool exact) const {
    // NextMatch begins at start + 1, so -1 makes row 0 the first candidate.
    const int start = after < 0 || after >= Count() ? -1 : after;
    return NextMatch(start, [&](const Entry& entry) {
        return exact ? CompareNoCase(entry.text, wanted) == 0 : StartsWithNoCase(entry.text, wanted);
    });
}

}  // namespace ui
