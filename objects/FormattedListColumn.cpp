#include "objects/FormattedListColumn.h"

#include <cctype>
#include <cstring>

#include "format/dates.h"
#include "format/flags.h"
#include "format/numbers.h"
#include "format/times.h"
#include "objects/EditFieldObject.h"
#include "objects/FontObject.h"
#include "objects/ListBoxObject.h"
#include "platform/gdi.h"
#include "support/ResourceStream.h"

namespace {

// sizeof Dots is 4 with its zero byte, so copying the dots also ends the text. DotCount leaves
// that byte out and must follow any change here.
constexpr char Dots[] = "...";
constexpr int DotCount = 3;
constexpr int MaxCellText = FormatTextSize - 1;

int TextWidth(HDC dc, const char* text) {
    // A failed measurement counts as width 0, which makes FitTextToWidth leave a text whole.
    SIZE size{};
    if (!GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size)) return 0;
    return size.cx;
}

// A whole number of 1, 2 or 4 bytes, read from bytes that need not be
// aligned; other sizes are 0.
std::int32_t IntegerOf(const void* data, int size) {
    if (data == nullptr) return 0;
    switch (size) {
    // A single byte cannot be misaligned, so it is read directly. The signed type matters: 0xFE
    // gives -2.
    case 1: return *static_cast<const std::int8_t*>(data);
    case 2: {
        std::int16_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    case 4: {
        std::int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    default: return 0;
    }
}

// The size alone tells a float from a double.
double NumberOf(const void* data, int size) {
    if (data == nullptr) return 0.0;
    if (size == 4) {
        float value = 0.0f;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    if (size == 8) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    return 0.0;
}

// Dates and times are 32 bits; fewer bytes than that are not read.
std::int32_t Value32Of(const void* data, int size) {
    std::int32_t value = 0;
    if (data != nullptr && size >= 4) std::memcpy(&value, data, sizeof value);
    return value;
}

// The text stops at its zero byte or at the end of the data, whichever
// comes first, so a full-width record field is never read past.
void CopyText(const void* data, int size, char* out) {
    int length = 0;
    if (data != nullptr) {
        const char* text = static_cast<const char*>(data);
        // Four characters in a 4-byte field without a zero byte are copied whole, and the zero is
        // added in out. Longer data is cut at MaxCellText, which keeps room for that zero.
        const int limit = size < MaxCellText ? size : MaxCellText;
        while (length < limit && text[length] != '\0') ++length;
        std::memcpy(out, text, static_cast<std::size_t>(length));
    }
    out[length] = '\0';
}

}  // namespace

// Takes the FieldAlignment values of the edit field; other values draw at the left.
UINT ColumnTextFormat(std::uint8_t alignment) {
    switch (alignment) {
    case AlignCenter: return DT_CENTER;
    case AlignRight: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

void FitTextToWidth(HDC dc, char* text, int width) {
    if (TextWidth(dc, text) <= width) return;
    // The dots replace the last three characters, so a longer text does not grow: seven characters
    // become four and the dots, then three and the dots, until it fits or only the dots are left.
    int kept = static_cast<int>(std::strlen(text)) - DotCount;
    if (kept < 1) {
        // A text of one character becomes longer here, so the buffer must hold at least 4 bytes.
        std::memcpy(text, Dots, sizeof Dots);
        return;
    }
    std::memcpy(text + kept, Dots, sizeof Dots);
    while (kept > 0 && TextWidth(dc, text) > width) {
        --kept;
        std::memcpy(text + kept, Dots, sizeof Dots);
    }
}

// Goes on after a failed read and answers 0 if one of them failed. Records before version 4 have
// no width, and m_width then keeps its value.
int FormattedListColumn::Read(ResourceStream& stream, std::int16_t version) {
    int ok = stream.ReadInt16(m_rect.top);
    ok &= stream.ReadInt16(m_rect.left);
    ok &= stream.ReadInt16(m_rect.bottom);
    ok &= stream.ReadInt16(m_rect.right);
    ok &= stream.ReadInt16(m_fontId);
    ok &= stream.ReadUInt16(m_flags);
    ok &= stream.ReadString(m_heading);
    std::uint8_t kind = 0;
    ok &= stream.ReadUInt8(kind);
    m_kind = static_cast<FieldKind>(kind);
    ok &= stream.ReadUInt8(m_decimals);
    ok &= stream.ReadUInt8(m_alignment);
    ok &= stream.ReadUInt8(m_style);
    if (version >= 4) ok &= stream.ReadInt16(m_width);
    return ok;
}

// Stops at the first failure and writes the width whatever the version. The four bytes go out
// together in the order in which Read takes them one by one.
int FormattedListColumn::Write(ResourceStream& stream) {
    const std::int16_t numbers[] = {m_rect.top, m_rect.left, m_rect.bottom, m_rect.right, m_fontId};
    for (std::int16_t value : numbers) {
        if (!stream.WriteInt16(value)) return 0;
    }
    if (!stream.WriteUInt16(m_flags) || !stream.WriteString(m_heading.Get())) return 0;
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(m_kind), m_decimals, m_alignment, m_style};
    if (!stream.WriteBytes(bytes, 4)) return 0;
    return stream.WriteInt16(m_width);
}

void FormattedListColumn::FormatCell(const void* data, int size, char* out) const {
    out[0] = '\0';
    switch (m_kind) {
    case FieldKind::Integer: FormatInteger(IntegerOf(data, size), out, FormatFlags(), m_width); break;
    case FieldKind::Text:
        CopyText(data, size, out);
        for (char* c = out; *c != '\0'; ++c) {
            // toupper and tolower are undefined for negative values, which a plain char above 127
            // can have, so the character goes through unsigned char. Upper case wins when both
            // flags are set.
            const auto byte = static_cast<unsigned char>(*c);
            if (m_flags & ColumnUpperCase) {
                *c = static_cast<char>(std::toupper(byte));
            } else if (m_flags & ColumnLowerCase) {
                *c = static_cast<char>(std::tolower(byte));
            }
        }
        break;
    case FieldKind::Date: FormatDate(Value32Of(data, size), out, m_style, FormatFlags()); break;
    case FieldKind::Number: FormatNumber(NumberOf(data, size), out, m_style, m_decimals, FormatFlags(), m_width); break;
    case FieldKind::Time: FormatTime(Value32Of(data, size), out, m_style, FormatFlags()); break;
    default: break;
    }
}

void FormattedListColumn::DrawCell(HDC dc, ScrPoint origin, const void* data, int size) {
    if (dc == nullptr) return;
    char text[FormatTextSize] = {};
    FormatCell(data, size, text);
    // The column's rectangle is relative to the origin: a left of 40 with an origin x of 100 draws
    // at 140. Working on a copy keeps m_rect as it was for the next cell.
    ScrRect cell = m_rect;
    MoveRect(cell, m_rect.left + origin.x, m_rect.top + origin.y);
    RECT area = ToRECT(cell);
    // The state guard puts the font back whatever was selected.
    const ScopedDCState state(dc);
    ListBoxObject& list = List();
    // A column font of 0 means the list's font. If no font is found, the one already selected in
    // the device context is used.
    const std::int16_t fontId = m_fontId != 0 ? m_fontId : list.FontId();
    const FontObject* font = fontId != 0 ? list.OwnerScreen().FontOf(fontId) : nullptr;
    if (font != nullptr && font->Font() != nullptr) SelectObject(dc, font->Font());
    // This must follow the font selection, because the width is measured with the selected font.
    // Only text is shortened; a number or date with its end replaced by dots would mislead.
    if (m_kind == FieldKind::Text) FitTextToWidth(dc, text, RectWidth(cell));
    // DT_NOPREFIX shows an ampersand in the data as itself instead of underlining the next
    // character.
    DrawText(dc, text, -1, &area, DT_SINGLELINE | DT_NOPREFIX | ColumnTextFormat(m_alignment));
}
