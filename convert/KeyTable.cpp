#include "convert/KeyTable.h"

#include <cstring>

#include "convert/keys.h"

namespace {

constexpr std::uint32_t FirstSlots = 4096;
constexpr std::uint32_t OwnSlots = 16384;
// Half full at most, so that a probe ends soon.
constexpr std::uint32_t MostSlots = 2 * KeyTable::MostKeys;
constexpr int HeaderUnits = 2;
constexpr std::uint64_t LineMask = (std::uint64_t{1} << 40) - 1;
constexpr int MostSuffix = (1 << 17) - 1;

std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 56) << 24; }

std::uint64_t Header(const std::uint32_t* entry) {
    std::uint64_t header = 0;
    std::memcpy(&header, entry, sizeof header);
    return header;
}

int LengthOf(std::uint64_t header) { return static_cast<int>((header >> 40) & 0x7f); }

}  // namespace

std::uint32_t* KeyTable::Entry(std::uint32_t reference) const {
    const std::uint32_t unit = reference - 1;
    return m_chunks[unit / ChunkUnits].get() + unit % ChunkUnits;
}

void KeyTable::Prefetch(std::uint64_t hash) const {
    if (m_slotCount > 0) __builtin_prefetch(&m_slots[static_cast<std::uint32_t>(hash) & (m_slotCount - 1)]);
}

int KeyTable::Find(const char* key, int length, std::uint64_t hash, Found& found) const {
    if (m_slotCount == 0) return 0;
    const std::uint32_t tag = TagOf(hash);
    for (std::uint32_t slot = static_cast<std::uint32_t>(hash) & (m_slotCount - 1);; slot = (slot + 1) & (m_slotCount - 1)) {
        const std::uint32_t value = m_slots[slot];
        if (value == 0) return 0;
        if ((value & 0xff000000U) != tag) continue;
        const std::uint32_t* entry = Entry(value & 0x00ffffffU);
        const std::uint64_t header = Header(entry);
        const auto* folded = reinterpret_cast<const char*>(entry + HeaderUnits);
        if (LengthOf(header) != length || !SameFoldedKey(key, folded, length)) {
            continue;
        }
        found.line = static_cast<std::int64_t>(header & LineMask);
        found.nextSuffix = static_cast<int>(header >> 47);
        found.entry = value & 0x00ffffffU;
        return 1;
    }
}

void KeyTable::SetNextSuffix(const Found& found, int suffix) {
    std::uint32_t* entry = Entry(found.entry);
    std::uint64_t header = Header(entry);
    const auto kept = static_cast<std::uint64_t>(suffix < MostSuffix ? suffix : MostSuffix);
    header = (header & ((std::uint64_t{1} << 47) - 1)) | (kept << 47);
    std::memcpy(entry, &header, sizeof header);
}

// Puts an entry into a slot of its key's hash.
void KeyTable::Place(std::uint32_t reference, std::uint64_t hash) {
    std::uint32_t slot = static_cast<std::uint32_t>(hash) & (m_slotCount - 1);
    while (m_slots[slot] != 0) slot = (slot + 1) & (m_slotCount - 1);
    m_slots[slot] = TagOf(hash) | reference;
}

// Room for a few thousand keys, then at once for the most: filling the
// slots again costs more than the memory for all of them, and the list
// that outgrows the first will likely fill much of the second. Under a
// shared budget they double instead, so that the memory follows the keys.
// The entries are placed again in the order they were added. 1, 0 when
// the budget has no room, -1 when the memory service refused.
int KeyTable::Grow() {
    const std::uint32_t count = m_slotCount == 0 ? FirstSlots : m_budget != nullptr ? 2 * m_slotCount : MostSlots;
    const std::size_t bytes = count * sizeof(std::uint32_t);
    // Slots for the keys of the first chunk are every table's own,
    // outside the budget.
    KeyBudget* budget = count > OwnSlots ? m_budget : nullptr;
    if (budget != nullptr && !budget->Take(bytes)) return 0;
    Block slots = MakeZeroed<std::uint32_t[]>(count);
    if (slots == nullptr) {
        if (budget != nullptr) budget->Give(bytes);
        return -1;
    }
    if (budget != nullptr && m_slotCount > OwnSlots) budget->Give(m_slotCount * sizeof(std::uint32_t));
    m_slots = std::move(slots);
    m_slotCount = count;
    for (int chunk = 0; chunk < m_chunkCount; ++chunk) {
        const int used = chunk + 1 < m_chunkCount ? m_chunkEnds[chunk] : m_chunkUsed;
        for (int unit = 0; unit < used;) {
            const std::uint32_t* entry = m_chunks[chunk].get() + unit;
            const int length = LengthOf(Header(entry));
            const auto* folded = reinterpret_cast<const char*>(entry + HeaderUnits);
            Place(static_cast<std::uint32_t>(chunk * ChunkUnits + unit + 1), HashKey(folded, length));
            unit += HeaderUnits + (length + 3) / 4;
        }
    }
    return 1;
}

// The entry's reference; 0 when the chunks are full or a new one was
// refused.
std::uint32_t KeyTable::AddEntry(const char* key, int length, std::int64_t line) {
    const int units = HeaderUnits + (length + 3) / 4;
    if (m_chunkCount == 0 || m_chunkUsed + units > ChunkUnits) {
        if (m_chunkCount == MostChunks) return 0;
        // So is the first chunk.
        KeyBudget* budget = m_chunkCount > 0 ? m_budget : nullptr;
        if (budget != nullptr && !budget->Take(static_cast<std::size_t>(ChunkUnits) * 4)) {
            m_refused = true;
            return 0;
        }
        if (m_chunkCount > 0) m_chunkEnds[m_chunkCount - 1] = m_chunkUsed;
        m_chunks[m_chunkCount] = MakeZeroed<std::uint32_t[]>(ChunkUnits);
        if (m_chunks[m_chunkCount] == nullptr) {
            if (budget != nullptr) budget->Give(static_cast<std::size_t>(ChunkUnits) * 4);
            return 0;
        }
        ++m_chunkCount;
        m_chunkUsed = 0;
    }
    const auto unit = static_cast<std::uint32_t>((m_chunkCount - 1) * ChunkUnits + m_chunkUsed);
    std::uint32_t* entry = m_chunks[m_chunkCount - 1].get() + m_chunkUsed;
    const std::uint64_t header = (static_cast<std::uint64_t>(line) & LineMask) | static_cast<std::uint64_t>(length) << 40;
    std::memcpy(entry, &header, sizeof header);
    FoldKey(key, length, reinterpret_cast<char*>(entry + HeaderUnits));
    m_chunkUsed += units;
    return unit + 1;
}

int KeyTable::Add(const char* key, int length, std::uint64_t hash, std::int64_t line) {
    if (m_count >= MostKeys) return 0;
    if (2 * static_cast<std::uint32_t>(m_count + 1) > m_slotCount) {
        const int grown = Grow();
        if (grown <= 0) return grown;
    }
    const int chunks = m_chunkCount;
    const std::uint32_t reference = AddEntry(key, length, line);
    if (reference == 0) return chunks == MostChunks || m_refused ? 0 : -1;
    Place(reference, hash);
    ++m_count;
    return 1;
}
