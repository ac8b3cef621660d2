// MemoryStream: a ResourceStream over a MemoryBlock that it borrows. Reads
// past the end fail without copying; writes grow the block in steps.
#pragma once

#include <cstdint>

#include "support/MemoryBlock.h"
#include "support/ResourceStream.h"

class MemoryStream final : public ResourceStream {
public:
    // Every stream of this system grows in steps of 32 bytes.
    static constexpr int DefaultGrowStep = 32;

    MemoryStream(MemoryBlock& block, int growStep);

    [[nodiscard]] int SetSize(int count) override;
    int Size() override;
    int Seek(int position) override;
    int Tell() override;
    [[nodiscard]] int WriteBytes(const void* source, int count) override;
    [[nodiscard]] int ReadBytes(void* destination, int count) override;

private:
    MemoryBlock* m_block;
    std::uint16_t m_size;
    std::uint16_t m_position = 0;
    std::uint16_t m_growStep;
};
