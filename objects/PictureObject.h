// PictureObject: one picture definition (an SCRB record) with the bitmaps
// made from it when a picture button first draws it. Owned by the
// PictureTable; buttons only borrow it.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/OwnedText.h"

class ResourceStream;

class PictureObject final {
public:
    PictureObject() = default;
    ~PictureObject();
    PictureObject(const PictureObject&) = delete;
    PictureObject& operator=(const PictureObject&) = delete;

    // Name, then file name; 1 only when both read.
    [[nodiscard]] int Read(ResourceStream& stream);
    [[nodiscard]] int Write(ResourceStream& stream) const;

    void SetId(std::int16_t id) { m_id = id; }
    std::int16_t Id() const { return m_id; }
    const char* Name() const { return m_name.Get(); }
    const char* FileName() const { return m_fileName.Get(); }

    // The loaded bitmap and its greyed form; null until made. The picture
    // owns whatever is stored here and deletes it with itself.
    HBITMAP Image() const { return m_image; }
    HBITMAP DisabledImageHandle() const { return m_disabledImage; }
    void SetImage(HBITMAP image) { m_image = image; }
    void SetDisabledImageHandle(HBITMAP image) { m_disabledImage = image; }

private:
    std::int16_t m_id = 0;
    OwnedText m_name;
    OwnedText m_fileName;
    HBITMAP m_image = nullptr;
    HBITMAP m_disabledImage = nullptr;
};
