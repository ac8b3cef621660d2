/*
 * Deletes the two bitmaps stored in a picture and carries its two strings through a stream, where
 * Read and Write must keep the same order.
 */
#include "objects/PictureObject.h"

#include "platform/gdi.h"
#include "support/ResourceStream.h"

PictureObject::~PictureObject() {
    if (m_disabledImage != nullptr) DeleteObject(m_disabledImage);
    if (m_image != nullptr) DeleteObject(m_image);
}

int PictureObject::Read(ResourceStream& stream) {
    int ok = stream.ReadString(m_name);
    ok &= stream.ReadString(m_fileName);
    return ok;
}

int PictureObject::Write(ResourceStream& stream) const {
    if (!stream.WriteString(m_name.Get())) return 0;
    return stream.WriteString(m_fileName.Get());
}
