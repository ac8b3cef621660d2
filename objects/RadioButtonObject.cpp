#include "objects/RadioButtonObject.h"

#include "platform/controls.h"
#include "screen/ResourceStream.h"

int RadioButtonObject::Read(ResourceStream& stream) {
    if (!ScreenObject::Read(stream)) return 0;
    if (ScreenVersion() < 3) return 1;
    std::uint8_t pad = 0;
    int ok = stream.ReadInt8(m_group);
    ok &= stream.ReadUInt8(pad);
    return ok;
}

int RadioButtonObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteInt8(m_group)) return 0;
    return stream.WriteUInt8(0);
}

int RadioButtonObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("BUTTON", BS_RADIOBUTTON));
}
