// PictureButtonObject: an owner-drawn push button showing an SCRB picture.
#pragma once

#include <cstdint>

#include "objects/PushButtonObject.h"

class PictureButtonObject : public PushButtonObject {
public:
    explicit PictureButtonObject(Screen& screen) : PushButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::PictureButton; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    std::int16_t PictureId() const { return m_pictureId; }

private:
    std::int16_t m_pictureId = 0;
};
