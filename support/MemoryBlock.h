// MemoryBlock: owns one zero-filled, movable block from the memory service.
// The bytes may move between calls; a pointer from Lock is valid only until
// the matching Unlock. Storage under every ItemArray and record stream.
#pragma once

#include <cstdint>

#include "support/memory.h"

class MemoryBlock {
public:
    // Blocks hold at most this many bytes; larger requests make no block.
    static constexpr std::uint32_t MaxSize = 65535;

    MemoryBlock() = default;
    // A zero-filled block of size bytes; empty when size is 0, too large,
    // or the allocation is refused.
    explicit MemoryBlock(std::uint32_t size);
    // A copy of a loaded resource's bytes; empty when the bytes are missing,
    // 65,536 bytes or more, or any step fails.
    MemoryBlock(const void* bytes, std::uint32_t size);
    virtual ~MemoryBlock();

    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    // Moving hands the block over; the source is left empty.
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;

    // The bytes, or null when there is no block. Each call needs an Unlock.
    [[nodiscard]] void* Lock();
    // 1 when a lock was released; 0 when there is no block or no lock.
    int Unlock();
    // Resizes keeping the bytes and zero-filling growth; 0 resizes to no
    // block. Refused (0, nothing changed) while locked, above MaxSize, or
    // when the memory service refuses.
    [[nodiscard]] int Resize(std::uint32_t size);

    std::uint32_t Size() const { return m_size; }
    std::uint16_t LockCount() const { return m_lockCount; }
    bool IsEmpty() const { return m_handle == 0; }

private:
    void Release();

    std::uint32_t m_size = 0;
    MemHandle m_handle = 0;
    std::uint16_t m_lockCount = 0;
};
