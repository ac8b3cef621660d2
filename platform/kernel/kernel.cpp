// Tick count, version, memory blocks, beep and global atoms.
#include "platform/kernel.h"

#include <strings.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "support/memory.h"
#include "support/text.h"
#include "support/ticks.h"

namespace {

// Memory calls pass to the Mem* block functions with zero handles and sizes dealt with first where
// needed, while the reported version, the beep count and the atom table are state kept here. An
// atom is its slot's index in g_atoms plus 0xC000, so slots are never moved or erased. A slot
// whose reference count falls to zero is reused for the next new name.
int g_versionMajor = PlatformVersionMajor;
int g_versionMinor = PlatformVersionMinor;
int g_beeps = 0;

// A count of zero marks the slot as free; the old name stays in it until reuse.
struct AtomEntry {
    std::string name;
    int references = 0;
};
std::vector<AtomEntry> g_atoms;  // atom 0xC000 + index
constexpr ATOM FirstAtom = 0xC000;
constexpr std::size_t MaxAtomName = 255;

// Ignores case, so "Link" and "LINK" share one atom. Returns a slot index, not an atom.
int AtomIndex(const char* name) {
    for (std::size_t i = 0; i < g_atoms.size(); ++i) {
        if (g_atoms[i].references > 0 && strcasecmp(g_atoms[i].name.c_str(), name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ValidAtomName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    return std::char_traits<char>::length(name) <= MaxAtomName;
}

}  // namespace

DWORD GetTickCount() { return TickCount(); }

DWORD GetVersion() {
    // Major goes in the low byte and minor in the next: 3 and 10 give 0x0A03.
    return static_cast<DWORD>((g_versionMajor & 0xFF) | ((g_versionMinor & 0xFF) << 8));
}

void SetReportedVersion(int major, int minor) {
    g_versionMajor = major;
    g_versionMinor = minor;
}

// A request for zero bytes asks for one byte instead.
HGLOBAL GlobalAlloc(UINT, DWORD size) { return MemAlloc(size > 0 ? size : 1); }

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT) {
    if (block == 0) return 0;
    return MemReAlloc(block, size > 0 ? size : 1);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block != 0) MemFree(block);
    return 0;
}

void* GlobalLock(HGLOBAL block) { return block != 0 ? MemLock(block) : nullptr; }

BOOL GlobalUnlock(HGLOBAL block) {
    if (block == 0) return FALSE;
    (void)MemUnlock(block);
    // Tells whether locks remain, not whether the unlock worked.
    return MemLockCount(block) > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL block) { return block != 0 ? MemSize(block) : 0; }

DWORD GlobalCompact(DWORD wanted) { return MemCompact(wanted); }

// Counted for tests; the display sounds it when it has a sound device.
BOOL MessageBeep(UINT) {
    ++g_beeps;
    if (Backend* backend = GetBackend(); backend != nullptr) backend->Beep();
    return TRUE;
}

int BeepCount() { return g_beeps; }

ATOM GlobalAddAtom(const char* name) {
    if (!ValidAtomName(name)) return 0;
    const int found = AtomIndex(name);
    if (found >= 0) {
        // The stored name keeps the spelling it was first added with.
        ++g_atoms[static_cast<std::size_t>(found)].references;
        return static_cast<ATOM>(FirstAtom + found);
    }
    std::size_t slot = 0;
    while (slot < g_atoms.size() && g_atoms[slot].references > 0) ++slot;
    // The last usable slot is 0x3FFE, which gives atom 0xFFFE.
    if (slot >= 0x3FFF) return 0;
    if (slot == g_atoms.size()) g_atoms.emplace_back();
    g_atoms[slot].name = name;
    g_atoms[slot].references = 1;
    return static_cast<ATOM>(FirstAtom + slot);
}

ATOM GlobalFindAtom(const char* name) {
    if (!ValidAtomName(name)) return 0;
    const int found = AtomIndex(name);
    return found >= 0 ? static_cast<ATOM>(FirstAtom + found) : 0;
}

// Returns 0 when a reference was dropped, or the atom itself when it names no live slot.
ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom < FirstAtom) return atom;
    const std::size_t index = atom - FirstAtom;
    if (index >= g_atoms.size() || g_atoms[index].references == 0) return atom;
    --g_atoms[index].references;
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::size_t index = atom >= FirstAtom ? atom - FirstAtom : g_atoms.size();
    if (index >= g_atoms.size() || g_atoms[index].references == 0) {
        CopyText(buffer, size, "");
        return 0;
    }
    CopyText(buffer, size, g_atoms[index].name.c_str());
    // Measured in the buffer, so a shortened copy reports its own length.
    return static_cast<UINT>(std::char_traits<char>::length(buffer));
}
