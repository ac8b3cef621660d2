// GroupBoxObject: a "BUTTON" group frame around other objects.
#pragma once

#include "objects/ScreenObject.h"

class GroupBoxObject : public ScreenObject {
public:
    explicit GroupBoxObject(Screen& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::GroupBox; }
    [[nodiscard]] int CreateControl() override;
};
