// The keys of one file's written lines, each with the input line of the
// first record that had it: exact (folded keys are compared whole, the
// hash only finds them), in memory-service blocks that grow with the keys
// up to a bound. Owned by the key check of one conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "support/memory.h"

// Memory that several tables share (those of one run of every list),
// taken as they grow and never past what is left.
struct KeyBudget {
    std::size_t left = 0;

    [[nodiscard]] bool Take(std::size_t bytes) {
        if (bytes > left) return false;
        left -= bytes;
        return true;
    }
    void Give(std::size_t bytes) { left += bytes; }
};

class KeyTable {
public:
    // Far more than the lists of real books hold. Past it, or past the
    // chunks' 3.5 MB (91,742 keys of 31 characters, the widest a list
    // writes), no key is added, and the check says that it stopped.
    static constexpr int MostKeys = 131072;

    struct Found {
        std::int64_t line = 0;  // of the first record with the key
        int nextSuffix = 0;     // the first number a renaming may try, 0: none yet
        std::uint32_t entry = 0;
    };

    // 1 with found filled when the key (hash: HashKey's) is held in any
    // case of its ASCII letters, 0 when not.
    [[nodiscard]] int Find(const char* key, int length, std::uint64_t hash, Found& found) const;
    // Adds a key that Find did not find: 1, 0 when the table is full, -1
    // when the memory service refused.
    [[nodiscard]] int Add(const char* key, int length, std::uint64_t hash, std::int64_t line);
    // Keeps where the renaming of a key goes on: every number below it is
    // taken, as keys are never removed.
    void SetNextSuffix(const Found& found, int suffix);
    int Count() const { return m_count; }
    // From now on the table grows only while budget has room, and its
    // slots double as the keys come rather than growing once to the most.
    void ShareBudget(KeyBudget* budget) { m_budget = budget; }
    // Brings the slot where a key of hash is looked for into the cache.
    void Prefetch(std::uint64_t hash) const;

private:
    using Block = ZeroedPtr<std::uint32_t[]>;

    std::uint32_t* Entry(std::uint32_t reference) const;
    [[nodiscard]] int Grow();
    [[nodiscard]] std::uint32_t AddEntry(const char* key, int length, std::int64_t line);
    void Place(std::uint32_t reference, std::uint64_t hash);

    // A slot: the hash's top 8 bits, then the entry's unit plus one (0:
    // empty). An entry: a header word pair (line, length, next suffix),
    // then the folded key, in 4-byte units inside one chunk.
    Block m_slots;
    std::uint32_t m_slotCount = 0;
    int m_count = 0;
    static constexpr int ChunkUnits = 65536;
    static constexpr int MostChunks = 14;
    Block m_chunks[MostChunks];
    int m_chunkCount = 0;
    int m_chunkUsed = 0;  // units of the last chunk
    int m_chunkEnds[MostChunks] = {};  // units used of each full one
    KeyBudget* m_budget = nullptr;
    bool m_refused = false;  // the budget had no room for a chunk
};
