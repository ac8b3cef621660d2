/*
 * Wraps a memory-service handle together with its size and a count of outstanding locks. Lock and
 * Unlock keep that count, Resize refuses to change the size while it is above zero, and
 * destruction and move assignment both go through Release. An empty block has handle, size and
 * count all zero.
 */
#include "support/MemoryBlock.h"

#include <cstring>
#include <utility>

MemoryBlock::MemoryBlock(std::uint32_t size) {
    if (size == 0 || size > MaxSize) return;
    m_handle = MemAlloc(size);
    if (m_handle != 0) m_size = size;
}

MemoryBlock::MemoryBlock(const void* bytes, std::uint32_t size) {
    if (bytes == nullptr || size == 0 || size > MaxSize) return;
    // The handle stays local until the bytes are copied, so a failed lock frees it and leaves the
    // object empty.
    const MemHandle handle = MemAlloc(size);
    if (handle == 0) return;
    void* target = MemLock(handle);
    if (target == nullptr) {
        MemFree(handle);
        return;
    }
    std::memcpy(target, bytes, size);
    MemUnlock(handle);
    m_handle = handle;
    m_size = size;
}

MemoryBlock::~MemoryBlock() { Release(); }

// The lock count moves with the handle, so the Unlock for a lock taken earlier must be called on
// the new owner.
MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : m_size(std::exchange(other.m_size, 0)),
      m_handle(std::exchange(other.m_handle, 0)),
      m_lockCount(std::exchange(other.m_lockCount, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this == &other) return *this;
    Release();
    m_size = std::exchange(other.m_size, 0);
    m_handle = std::exchange(other.m_handle, 0);
    m_lockCount = std::exchange(other.m_lockCount, 0);
    return *this;
}

void* MemoryBlock::Lock() {
    if (m_handle == 0) return nullptr;
    void* bytes = MemLock(m_handle);
    if (bytes != nullptr) ++m_lockCount;
    return bytes;
}

int MemoryBlock::Unlock() {
    if (m_handle == 0 || m_lockCount == 0) return 0;
    --m_lockCount;
    MemUnlock(m_handle);
    return 1;
}

int MemoryBlock::Resize(std::uint32_t size) {
    // Asking for the present size succeeds even while locked, since this test comes before the
    // lock test.
    if (size == m_size) return 1;
    if (m_lockCount != 0 || size > MaxSize) return 0;
    if (size == 0) {
        Release();
        return 1;
    }
    const MemHandle handle = m_handle != 0 ? MemReAlloc(m_handle, size) : MemAlloc(size);
    if (handle == 0) return 0;
    m_handle = handle;
    m_size = size;
    return 1;
}

// A block still locked at its end is released all the same: its owner is
// gone, so no pointer into it can be used again.
void MemoryBlock::Release() {
    if (m_handle != 0) {
        while (MemUnlock(m_handle) != 0) {
        }
        MemFree(m_handle);
    }
    m_handle = 0;
    m_size = 0;
    m_lockCount = 0;
}
