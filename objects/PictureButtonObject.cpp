#include "objects/PictureButtonObject.h"

#include "platform/controls.h"
#include "screen/ResourceStream.h"

int PictureButtonObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    ok &= stream.ReadInt16(m_pictureId);
    return ok;
}

int PictureButtonObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    return stream.WriteInt16(m_pictureId);
}

int PictureButtonObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    // The framework draws the bevel itself; the 3D library stays away.
    ControlSpec spec = StandardSpec("BUTTON", BS_OWNERDRAW);
    spec.subclass3D = Subclass3D::Never;
    return CreateWindowed(spec);
}
