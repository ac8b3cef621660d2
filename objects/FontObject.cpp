#include "objects/FontObject.h"

#include <utility>

#include "platform/gdi.h"
#include "platform/window.h"
#include "support/ResourceStream.h"

FontObject::~FontObject() { DeleteFont(); }

void FontObject::DeleteFont() {
    if (m_font != nullptr) DeleteObject(m_font);
    m_font = nullptr;
}

int FontObject::Define(const char* face, std::uint8_t style, std::int8_t size) {
    OwnedText copy = OwnedText::Copy(face);
    if (face != nullptr && copy.IsNull()) return 0;
    m_face = std::move(copy);
    m_style = style;
    m_size = size;
    return 1;
}

int FontObject::Read(ResourceStream& stream) {
    int ok = stream.ReadString(m_face);
    ok &= stream.ReadBytes(&m_style, 1);
    ok &= stream.ReadBytes(&m_size, 1);
    return ok;
}

int FontObject::Write(ResourceStream& stream) const {
    if (!stream.WriteString(m_face.Get())) return 0;
    if (!stream.WriteBytes(&m_style, 1)) return 0;
    return stream.WriteBytes(&m_size, 1);
}

int FontObject::Create(std::int16_t id, HWND measureOn) {
    m_id = id;
    DeleteFont();
    // The negated size asks for the character height rather than the cell.
    m_font = CreateFont(-m_size, 0, 0, 0, (m_style & FontBold) != 0 ? FW_BOLD : FW_NORMAL,
                        (m_style & FontItalic) != 0 ? 1 : 0, (m_style & FontUnderline) != 0 ? 1 : 0,
                        0, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, m_face.IsNull() ? "" : m_face.Get());
    if (m_font == nullptr) return 0;

    // Without a window to measure on there is no context.
    if (measureOn == nullptr) return 0;
    const WindowDC context(measureOn);
    if (!context) return 0;
    const HDC dc = context.Get();
    const ScopedSelect font(dc, m_font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    m_height = static_cast<std::int16_t>(metrics.tmHeight);
    m_averageWidth = static_cast<std::int16_t>(metrics.tmAveCharWidth);
    char selectedFace[80] = {};
    GetTextFace(dc, static_cast<int>(sizeof selectedFace), selectedFace);
    return 1;
}
