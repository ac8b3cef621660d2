/*
 * Stores account names back to back in one byte block, with an entry for each that holds its
 * offset, length and number. Add appends to both blocks, Seal sorts the entries alone, and Find
 * halves the sorted range. The name bytes never move, so the offsets stay right through the sort.
 */
#include "convert/AccountNumbers.h"

#include <algorithm>
#include <cstring>

#include "support/memory.h"
#include "support/text.h"

namespace {

// Names in byte order; an empty text sorts first.
int CompareNames(const char* left, int leftLength, const char* right, int rightLength) {
    const int shorter = leftLength < rightLength ? leftLength : rightLength;
    const int order = shorter > 0 ? std::memcmp(left, right, static_cast<std::size_t>(shorter)) : 0;
    if (order != 0) return order;
    // Where one name begins the other, the shorter sorts first: "Bank" before "Bank:Checking".
    return leftLength < rightLength ? -1 : leftLength > rightLength ? 1 : 0;
}

}  // namespace

// Both blocks at their limits at once: pages untouched cost no memory.
bool AccountNumbers::Reserve() {
    if (m_entries == nullptr) m_entries = MakeZeroed<Entry[]>(MostAccounts);
    if (m_names == nullptr) m_names = MakeZeroed<char[]>(MostNameBytes);
    return m_entries != nullptr && m_names != nullptr;
}

int AccountNumbers::Add(FieldText name, const char* number) {
    if (!Reserve()) return 0;
    // The length is compared with the room left, not a sum with the limit, so that the test cannot
    // overflow. m_full is set for a limit only, which lets the caller tell it from refused memory.
    if (m_count == MostAccounts || name.length > MostNameBytes - m_nameBytes) {
        m_full = true;
        return 0;
    }
    Entry& entry = m_entries[m_count];
    entry.offset = m_nameBytes;
    entry.length = name.length;
    entry.order = m_count;
    CopyText(entry.number, NumberSize, number);
    if (name.length > 0) std::memcpy(m_names.get() + m_nameBytes, name.text, static_cast<std::size_t>(name.length));
    m_nameBytes += name.length;
    ++m_count;
    return 1;
}

void AccountNumbers::Seal() {
    if (m_count == 0) return;
    const char* names = m_names.get();
    std::sort(m_entries.get(), m_entries.get() + m_count, [names](const Entry& left, const Entry& right) {
        const int order = CompareNames(names + left.offset, left.length, names + right.offset, right.length);
        // std::sort may reorder equal names, so the position at Add decides between them; Find
        // relies on this to give the first one added.
        return order != 0 ? order < 0 : left.order < right.order;
    });
}

const char* AccountNumbers::Find(FieldText name) const {
    int low = 0;
    int high = m_count;
    // The first entry not below name: of equal names, the first added.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const Entry& entry = m_entries[middle];
        if (CompareNames(m_names.get() + entry.offset, entry.length, name.text, name.length) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Either every name sorts below the one asked for or there are no names; in the second case
    // m_entries may still be null, so it must not be read.
    if (low == m_count) return nullptr;
    const Entry& found = m_entries[low];
    return CompareNames(m_names.get() + found.offset, found.length, name.text, name.length) == 0 ? found.number : nullptr;
}
