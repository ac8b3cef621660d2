/*
 * Hands out zero-filled memory in two forms and counts what is asked for, refused and still live.
 * A handle is the address of a small heap record that points to the bytes, so MemReAlloc can move
 * the bytes while the handle stays the same. AllocZeroed builds on such handles and keeps its own
 * in front of the bytes; AllocSmall returns plain heap memory with no record, so each form must go
 * back through its own free function. The counters and the fault plan are shared by both.
 */
#include "support/memory.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Block {
    void* data;
    std::uint32_t size;
    std::uint16_t lockCount;
};

MemFaultPlan g_plan;
std::int64_t g_attempts = 0;
std::int64_t g_refused = 0;
std::int64_t g_live = 0;

// Counts one attempt and tells whether the plan refuses it.
bool Refuse(std::uint32_t size) {
    // Counting comes before the tests, so the first attempt is number 1 and the default
    // refuseAttempt of -1 matches none.
    ++g_attempts;
    const bool refused = g_attempts == g_plan.refuseAttempt ||
                         (g_plan.refuseFrom > 0 && g_attempts >= g_plan.refuseFrom) ||
                         (g_plan.refuseOver != 0 && size > g_plan.refuseOver);
    if (refused) ++g_refused;
    return refused;
}

Block* BlockOf(MemHandle handle) { return reinterpret_cast<Block*>(handle); }

// AllocZeroed keeps its handle just before the bytes it hands out.
constexpr std::size_t ZeroedHeader = 16;

}  // namespace

MemHandle MemAlloc(std::uint32_t size) {
    if (size == 0 || Refuse(size)) return 0;
    void* data = std::calloc(1, size);
    if (data == nullptr) return 0;
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr) {
        std::free(data);
        return 0;
    }
    *block = Block{data, size, 0};
    ++g_live;
    return reinterpret_cast<MemHandle>(block);
}

MemHandle MemReAlloc(MemHandle handle, std::uint32_t size) {
    Block* block = BlockOf(handle);
    if (block == nullptr || size == 0) return 0;
    // Shrinking skips Refuse, so it is neither counted nor refused. The record stays as it was
    // until realloc has succeeded.
    if (size > block->size && Refuse(size)) return 0;
    void* data = std::realloc(block->data, size);
    if (data == nullptr) return 0;
    // realloc leaves the added bytes undefined: going from 10 to 16, bytes 10 to 15 are cleared
    // here, while block->size still holds the old size.
    if (size > block->size) {
        std::memset(static_cast<char*>(data) + block->size, 0, size - block->size);
    }
    block->data = data;
    block->size = size;
    return handle;
}

void MemFree(MemHandle handle) {
    Block* block = BlockOf(handle);
    if (block == nullptr) return;
    std::free(block->data);
    std::free(block);
    --g_live;
}

void* MemLock(MemHandle handle) {
    Block* block = BlockOf(handle);
    if (block == nullptr) return nullptr;
    ++block->lockCount;
    return block->data;
}

int MemUnlock(MemHandle handle) {
    Block* block = BlockOf(handle);
    if (block == nullptr || block->lockCount == 0) return 0;
    --block->lockCount;
    return 1;
}

std::uint16_t MemLockCount(MemHandle handle) {
    const Block* block = BlockOf(handle);
    return block != nullptr ? block->lockCount : 0;
}

std::uint32_t MemSize(MemHandle handle) {
    const Block* block = BlockOf(handle);
    return block != nullptr ? block->size : 0;
}

std::uint32_t MemCompact(std::uint32_t wanted) {
    // A flat heap has nothing to compact. While a plan refuses, report too
    // little so that callers give up instead of retrying into the plan.
    const bool refusing = g_plan.refuseFrom > 0 ||
                          (g_plan.refuseOver != 0 && wanted > g_plan.refuseOver);
    return refusing ? 0 : 0xFFFFFFFFu;
}

void* AllocZeroed(std::int32_t size) {
    if (size < 0) return nullptr;
    // For size 10 the total is 30: the handle at the start of a 16-byte header, the caller's bytes
    // at 16 to 25, the recorded size at 26 to 29. That last place may be unaligned, hence memcpy.
    const std::uint32_t total = static_cast<std::uint32_t>(size) + 4 + ZeroedHeader;
    MemHandle handle = MemAlloc(total);
    // One retry. With refuseAttempt at 1, MemCompact still reports the maximum, so the retry is
    // attempt 2 and the plan lets it through.
    if (handle == 0 && MemCompact(total) >= total) handle = MemAlloc(total);
    if (handle == 0) return nullptr;
    auto* bytes = static_cast<unsigned char*>(MemLock(handle));
    std::memcpy(bytes, &handle, sizeof handle);
    const std::uint32_t recorded = static_cast<std::uint32_t>(size);
    std::memcpy(bytes + total - 4, &recorded, 4);
    return bytes + ZeroedHeader;
}

void FreeZeroed(void* pointer) {
    if (pointer == nullptr) return;
    MemHandle handle = 0;
    std::memcpy(&handle, static_cast<unsigned char*>(pointer) - ZeroedHeader, sizeof handle);
    // Releases every lock, the one taken by AllocZeroed included, before the record is freed.
    while (MemUnlock(handle) != 0) {
    }
    MemFree(handle);
}

void* AllocSmall(std::int32_t size) {
    if (size <= 0 || Refuse(static_cast<std::uint32_t>(size))) return nullptr;
    void* pointer = std::calloc(1, static_cast<std::size_t>(size));
    if (pointer != nullptr) ++g_live;
    return pointer;
}

void FreeSmall(void* pointer) {
    if (pointer == nullptr) return;
    std::free(pointer);
    --g_live;
}

void MemSetFaultPlan(const MemFaultPlan& plan) {
    // g_live is not reset, since blocks from before the plan are still to be freed.
    g_plan = plan;
    g_attempts = 0;
    g_refused = 0;
}

void MemClearFaults() { MemSetFaultPlan(MemFaultPlan{}); }

std::int64_t MemAttemptCount() { return g_attempts; }
std::int64_t MemRefusedCount() { return g_refused; }
std::int64_t MemLiveBlocks() { return g_live; }
