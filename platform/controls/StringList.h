// The rows of a list box or a combo box: text, the caller's data and the
// selection mark of a multiple-selection list. Owned by the control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

class StringList {
public:
    struct Entry {
        std::string text;
        std::uintptr_t data = 0;
        bool selected = false;
    };

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    Entry& At(int index) { return m_entries[static_cast<std::size_t>(index)]; }
    const Entry& At(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // index -1: at the end; the index it got, or -1 past the end.
    int Insert(int index, Entry entry);
    // Where a text goes in a list kept sorted: after its equals.
    int SortedPosition(const std::string& text) const;
    void Erase(int index) { m_entries.erase(m_entries.begin() + index); }
    void Clear() { m_entries.clear(); }
    // Copies the text with its terminating zero; gives its length.
    int CopyText(int index, char* out) const;

    // The first row after start, going round, that match accepts; -1 when
    // none does.
    template <typename Match>
    int NextMatch(int start, Match match) const {
        for (int step = 1; step <= Count(); ++step) {
            const int index = (start + step) % Count();
            if (match(At(index))) return index;
        }
        return -1;
    }
    // A text that starts with wanted (or equals it when exact), after row
    // after (-1 or out of range: from the first row).
    int Find(int after, const std::string& wanted, bool exact) const;

private:
    std::vector<Entry> m_entries;
};

}  // namespace ui
