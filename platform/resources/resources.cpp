// The program's embedded resource table and lookups by kind and id.
#include "platform/resources.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/gdi/internal.h"
#include "support/text.h"

// Keeps the program's resource table in memory and serves lookups from it. RegisterResources fills
// one shared vector, and until then every search comes back empty. The FindResource overloads hand
// out the address of a table element as the handle, and SizeofResource and LoadResource check that
// address against the vector's bounds before reading through it. Registering again therefore
// invalidates handles given out earlier.
struct ResourceInfo {
    ResourceEntry entry;
};

namespace {

// Built on the first call, so registration also works from another file's static initialiser.
std::vector<ResourceInfo>& Table() {
    static std::vector<ResourceInfo> table;
    return table;
}

bool SameKind(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    // At least one string has ended here, so this is true only if both have: "SCR" does not match
    // "SCRS".
    return *a == *b;
}

bool IsRegistered(HRSRC resource) {
    const std::vector<ResourceInfo>& table = Table();
    return resource != nullptr && !table.empty() && resource >= table.data() &&
           resource < table.data() + table.size();
}

}  // namespace

// Replaces the table rather than adding to it; a null or empty list just clears it. Entries are
// copied, but their kind and data pointers still refer to the caller's memory.
void RegisterResources(const ResourceEntry* entries, int count) {
    std::vector<ResourceInfo>& table = Table();
    table.clear();
    gdi::ForgetResourceIcons();
    if (entries == nullptr || count <= 0) return;
    table.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) table.push_back(ResourceInfo{entries[i]});
}

HRSRC FindResource(HINSTANCE, int id, const char* kind) {
    if (kind == nullptr) return nullptr;
    for (const ResourceInfo& info : Table()) {
        if (info.entry.type == 0 && info.entry.id == id && SameKind(info.entry.kind, kind)) return &info;
    }
    return nullptr;
}

HRSRC FindResource(HINSTANCE, int id, int type) {
    // Type 0 marks custom kinds, which are found by name only.
    if (type == 0) return nullptr;
    for (const ResourceInfo& info : Table()) {
        if (info.entry.type == type && info.entry.id == id) return &info;
    }
    return nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    return IsRegistered(resource) ? resource->entry.size : 0;
}

// The caller gets its own copy, unlocked, to be reached through LockResource and released with
// FreeResource.
HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    if (!IsRegistered(resource)) return 0;
    const ResourceEntry& entry = resource->entry;
    if (entry.data == nullptr && entry.size > 0) return 0;
    // An empty resource still gets a block, of one zero byte.
    const MemHandle block = MemAlloc(entry.size > 0 ? entry.size : 1);
    if (block == 0) return 0;
    void* bytes = MemLock(block);
    if (bytes == nullptr) {
        MemFree(block);
        return 0;
    }
    if (entry.size > 0) std::memcpy(bytes, entry.data, entry.size);
    MemUnlock(block);
    return block;
}

void* LockResource(HGLOBAL loaded) { return loaded != 0 ? MemLock(loaded) : nullptr; }

BOOL UnlockResource(HGLOBAL loaded) { return loaded != 0 && MemUnlock(loaded) != 0 ? TRUE : FALSE; }

// Drops any locks still held before freeing, so callers need not balance theirs first.
BOOL FreeResource(HGLOBAL loaded) {
    if (loaded == 0) return FALSE;
    while (MemLockCount(loaded) > 0) MemUnlock(loaded);
    MemFree(loaded);
    return TRUE;
}

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    for (const ResourceInfo& info : Table()) {
        if (info.entry.type != RT_STRING || static_cast<UINT>(info.entry.id) != id) continue;
        const auto* text = reinterpret_cast<const char*>(info.entry.data);
        CopyTextPrefix(buffer, size, text, static_cast<int>(info.entry.size));
        // Counts what the buffer now holds, which may be shorter than the entry.
        return static_cast<int>(std::strlen(buffer));
    }
    CopyText(buffer, size, "");
    return 0;
}
