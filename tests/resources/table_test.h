// Small readers shared by the resource tests: table lookup and
// little-endian fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/embedded.h"

// Looks up one entry of the embedded resource table and turns its bytes into values that tests can
// compare. FindEntry returns the first entry whose type, kind and id all match, or null, and that
// result may go straight into EntryBytes or EntryText, which answer null with an empty value.
inline const ResourceEntry* FindEntry(int type, const char* kind, int id) {
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    for (int i = 0; i < count; ++i) {
        const ResourceEntry& entry = entries[i];
        const bool sameKind = kind == nullptr ? entry.kind == nullptr
                                              : entry.kind != nullptr && std::string(entry.kind) == kind;
        if (entry.type == type && sameKind && entry.id == id) return &entry;
    }
    return nullptr;
}

inline std::vector<std::uint8_t> EntryBytes(const ResourceEntry* entry) {
    if (entry == nullptr) return {};
    return std::vector<std::uint8_t>(entry->data, entry->data + entry->size);
}

inline std::string EntryText(const ResourceEntry* entry) {
    if (entry == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(entry->data), entry->size);
}

inline int Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The 16-bit cast restores the sign: bytes FF FF join to 65535 and come back as -1. The caller
    // must keep at + 1 inside the vector.
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Widening before the shift keeps a high top byte out of an int's sign bit.
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
