/*
 * Reads and writes a borrowed block through one position, keeping the stream's length apart from
 * the block's size, which growth steps push ahead of it. The position never passes the length, so
 * a write leaves no gap. Each copy holds the lock only briefly, since a locked block refuses to
 * resize.
 */
#include "support/MemoryStream.h"

#include <cstring>

MemoryStream::MemoryStream(MemoryBlock& block, int growStep)
    : m_block(&block),
      m_size(static_cast<std::uint16_t>(block.Size())),
      m_growStep(static_cast<std::uint16_t>(growStep > 0 ? growStep : DefaultGrowStep)) {}

int MemoryStream::SetSize(int count) {
    if (count < 0) return 0;
    if (!m_block->Resize(static_cast<std::uint32_t>(count))) return 0;
    // Only a smaller count changes the length; a larger one just reserves room, and Size still
    // reports the old length.
    if (m_size > count) m_size = static_cast<std::uint16_t>(count);
    if (m_position > count) m_position = static_cast<std::uint16_t>(count);
    return 1;
}

int MemoryStream::Size() { return m_size; }

int MemoryStream::Seek(int position) {
    if (position < 0) position = 0;
    m_position = static_cast<std::uint16_t>(position < m_size ? position : m_size);
    return m_position;
}

int MemoryStream::Tell() { return m_position; }

int MemoryStream::WriteBytes(const void* source, int count) {
    if (count < 0) return 0;
    const int end = m_position + count;
    if (end > static_cast<int>(MemoryBlock::MaxSize)) return 0;
    if (static_cast<int>(m_block->Size()) < end) {
        // Goes to the next step above end, even when end is itself a multiple: with a step of 32,
        // end 40 gives 64 and so does end 32.
        const int grown = (end / m_growStep + 1) * m_growStep;
        if (!m_block->Resize(static_cast<std::uint32_t>(grown))) return 0;
    }
    if (count > 0) {
        auto* bytes = static_cast<std::uint8_t*>(m_block->Lock());
        if (bytes == nullptr) return 0;
        std::memcpy(bytes + m_position, source, static_cast<std::size_t>(count));
        m_block->Unlock();
    }
    if (m_size < end) m_size = static_cast<std::uint16_t>(end);
    m_position = static_cast<std::uint16_t>(end);
    return 1;
}

int MemoryStream::ReadBytes(void* destination, int count) {
    if (count < 0 || m_position + count > m_size) return 0;
    if (count == 0) return 1;
    const auto* bytes = static_cast<const std::uint8_t*>(m_block->Lock());
    if (bytes == nullptr) return 0;
    std::memcpy(destination, bytes + m_position, static_cast<std::size_t>(count));
    m_block->Unlock();
    m_position = static_cast<std::uint16_t>(m_position + count);
    return 1;
}
