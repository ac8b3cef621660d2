// StaticTextObject: a left-aligned "STATIC" text. It never takes the focus.
#pragma once

#include "objects/ScreenObject.h"

class StaticTextObject : public ScreenObject {
public:
    explicit StaticTextObject(ObjectHost& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::StaticText; }
    int InitNew(int y, int x) override;
    [[nodiscard]] int CreateControl() override;
};
