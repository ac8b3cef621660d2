#include "objects/FormattedListColumn.h"

#include "screen/ResourceStream.h"

int FormattedListColumn::Read(ResourceStream& stream, std::int16_t version) {
    int ok = stream.ReadInt16(m_rect.top);
    ok &= stream.ReadInt16(m_rect.left);
    ok &= stream.ReadInt16(m_rect.bottom);
    ok &= stream.ReadInt16(m_rect.right);
    ok &= stream.ReadInt16(m_fontId);
    ok &= stream.ReadUInt16(m_flags);
    ok &= stream.ReadString(m_heading);
    ok &= stream.ReadUInt8(m_kind);
    ok &= stream.ReadUInt8(m_decimals);
    ok &= stream.ReadUInt8(m_alignment);
    ok &= stream.ReadUInt8(m_style);
    if (version >= 4) ok &= stream.ReadInt16(m_width);
    return ok;
}

int FormattedListColumn::Write(ResourceStream& stream) {
    const std::int16_t numbers[] = {m_rect.top, m_rect.left, m_rect.bottom, m_rect.right, m_fontId};
    for (std::int16_t value : numbers) {
        if (!stream.WriteInt16(value)) return 0;
    }
    if (!stream.WriteUInt16(m_flags) || !stream.WriteString(m_heading.Get())) return 0;
    const std::uint8_t bytes[] = {m_kind, m_decimals, m_alignment, m_style};
    if (!stream.WriteBytes(bytes, 4)) return 0;
    return stream.WriteInt16(m_width);
}
