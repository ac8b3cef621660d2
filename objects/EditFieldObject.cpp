#include "objects/EditFieldObject.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "screen/ResourceStream.h"

int EditFieldObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    ok &= stream.ReadUInt8(m_kind);
    ok &= stream.ReadUInt8(m_decimals);
    ok &= stream.ReadInt16(m_maxLength);
    ok &= stream.ReadUInt8(m_border);
    ok &= stream.ReadUInt8(m_alignment);
    if (ScreenVersion() >= 2) {
        std::uint8_t pad = 0;
        ok &= stream.ReadUInt8(m_style);
        ok &= stream.ReadUInt8(pad);
    }
    return ok;
}

int EditFieldObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteUInt8(m_kind) || !stream.WriteUInt8(m_decimals)) return 0;
    if (!stream.WriteInt16(m_maxLength)) return 0;
    if (!stream.WriteUInt8(m_border) || !stream.WriteUInt8(m_alignment)) return 0;
    if (!stream.WriteUInt8(m_style)) return 0;
    return stream.WriteUInt8(0);
}

// A disabled multi-line field stays scrollable as a read-only one, and a
// read-only single-line field is shown as a static text.
void EditFieldObject::AdjustFlagsForCreation() {
    if (HasFlag(FieldMultiLine) && HasFlag(ObjDisabled)) {
        SetFlag(ObjDisabled, false);
        SetFlag(FieldReadOnly, true);
    }
    if (HasFlag(FieldReadOnly) && !HasFlag(FieldMultiLine)) SetFlag(FieldDisplayOnly, true);
}

DWORD EditFieldObject::EditStyle() const {
    DWORD style = 0;
    if (m_alignment == AlignRight) {
        style |= ES_RIGHT | ES_MULTILINE;
    } else if (m_alignment != AlignLeft) {
        style |= ES_CENTER | ES_MULTILINE;
    }
    style |= HasFlag(FieldMultiLine) ? (ES_MULTILINE | ES_WANTRETURN) : ES_AUTOHSCROLL;
    if (HasFlag(FieldVScroll)) style |= ES_AUTOVSCROLL | WS_VSCROLL;
    if (HasFlag(FieldUpperCase)) {
        style |= ES_UPPERCASE;
    } else if (HasFlag(FieldLowerCase)) {
        style |= ES_LOWERCASE;
    }
    if (HasFlag(FieldReadOnly)) style |= ES_READONLY;
    return style;
}

int EditFieldObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    AdjustFlagsForCreation();
    const bool displayOnly = HasFlag(FieldDisplayOnly);
    ControlSpec spec = StandardSpec("EDIT", EditStyle());
    if (displayOnly) {
        spec.className = "STATIC";
        spec.style = m_alignment == AlignLeft ? SS_LEFT : m_alignment == AlignRight ? SS_RIGHT : SS_CENTER;
    }
    // The record's caption is not shown, and an edit control gets its 3D
    // look from the frame the field draws itself.
    spec.text = nullptr;
    spec.subclass3D = displayOnly ? Subclass3D::Standard : Subclass3D::Never;
    if (!CreateWindowed(spec)) return 0;
    if (m_kind == FieldText) {
        m_text = OwnedText::Allocate(m_maxLength < 0 ? 0 : m_maxLength);
        if (m_text.IsNull()) return 0;
    }
    if (!displayOnly) SendMessage(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(m_maxLength < 0 ? 0 : m_maxLength), 0);
    return 1;
}

void EditFieldObject::SelectText(SelectionMode mode) {
    if (WindowHandle() == nullptr) return;
    switch (mode) {
    case CaretToStart: SendMessage(WindowHandle(), EM_SETSEL, 0, 0); break;
    case CaretToEnd: SendMessage(WindowHandle(), EM_SETSEL, 32767, 32767); break;
    case SelectAll: SendMessage(WindowHandle(), EM_SETSEL, 0, -1); break;
    case SelectNone: break;
    }
}
