// The memory service: movable, zero-filled blocks with lock counts, and the
// small zero-filled allocations of the helpers. Every allocation of the
// system passes through here, so tests can refuse any one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

using MemHandle = std::uintptr_t;  // 0: no block

// A zero-filled block of size bytes (1 or more), or 0 when refused.
[[nodiscard]] MemHandle MemAlloc(std::uint32_t size);
// Resizes keeping the bytes and zero-filling growth; returns the handle, or
// 0 with the old block unchanged when refused. The bytes may move.
[[nodiscard]] MemHandle MemReAlloc(MemHandle handle, std::uint32_t size);
void MemFree(MemHandle handle);
// The bytes of the block; valid until the matching MemUnlock.
void* MemLock(MemHandle handle);
// Returns 1 when a lock was released, 0 when the block was not locked.
int MemUnlock(MemHandle handle);
std::uint16_t MemLockCount(MemHandle handle);
std::uint32_t MemSize(MemHandle handle);
// Compacts the heap and reports the largest block that could now be had.
std::uint32_t MemCompact(std::uint32_t wanted);

// Zero-filled allocation locked for its whole life (n + 4 bytes; the last 4
// record n). Null on failure, with nothing held.
[[nodiscard]] void* AllocZeroed(std::int32_t size);
void FreeZeroed(void* pointer);
// Small zero-filled heap allocation; null for sizes of 0 or less.
[[nodiscard]] void* AllocSmall(std::int32_t size);
void FreeSmall(void* pointer);

// Owners of what AllocZeroed and AllocSmall hand out: unique pointers that
// give the bytes back to the service they came from.
struct ZeroedDeleter {
    void operator()(void* pointer) const { FreeZeroed(pointer); }
};
struct SmallDeleter {
    void operator()(void* pointer) const { FreeSmall(pointer); }
};
template <typename T>
using ZeroedPtr = std::unique_ptr<T, ZeroedDeleter>;
template <typename T>
using SmallPtr = std::unique_ptr<T, SmallDeleter>;

// A zero-filled T (a small allocation for MakeSmall), or count of them for
// T[]; null when refused or when the bytes would not fit the service's size.
template <typename T>
[[nodiscard]] ZeroedPtr<T> MakeZeroed() {
    return ZeroedPtr<T>(static_cast<T*>(AllocZeroed(static_cast<std::int32_t>(sizeof(T)))));
}
template <typename T>
[[nodiscard]] SmallPtr<T> MakeSmall() {
    return SmallPtr<T>(static_cast<T*>(AllocSmall(static_cast<std::int32_t>(sizeof(T)))));
}
template <typename T>
[[nodiscard]] ZeroedPtr<T> MakeZeroed(std::size_t count)
    requires std::is_unbounded_array_v<T>
{
    using Element = std::remove_extent_t<T>;
    constexpr std::size_t most = (0x7fffffffu - 4u) / sizeof(Element);
    if (count == 0 || count > most) return ZeroedPtr<T>();
    return ZeroedPtr<T>(static_cast<Element*>(AllocZeroed(static_cast<std::int32_t>(count * sizeof(Element)))));
}

// Test hooks. An attempt is any MemAlloc, growing MemReAlloc or AllocSmall.
struct MemFaultPlan {
    std::int64_t refuseAttempt = -1;  // refuse the attempt with this number (from 1)
    std::int64_t refuseFrom = -1;     // refuse this attempt and every later one
    std::uint32_t refuseOver = 0;     // refuse attempts larger than this (0: off)
};
// Installs a plan and restarts the attempt count.
void MemSetFaultPlan(const MemFaultPlan& plan);
void MemClearFaults();
std::int64_t MemAttemptCount();   // attempts since the last plan
std::int64_t MemRefusedCount();   // refusals since the last plan
std::int64_t MemLiveBlocks();     // blocks and small allocations not yet freed
