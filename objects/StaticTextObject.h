// StaticTextObject: a left-aligned "STATIC" text.
#pragma once

#include "objects/ScreenObject.h"

class StaticTextObject : public ScreenObject {
public:
    explicit StaticTextObject(Screen& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::StaticText; }
    [[nodiscard]] int CreateControl() override;
};
