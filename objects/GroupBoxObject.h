// GroupBoxObject: a "BUTTON" group frame around other objects. It never
// takes the focus.
#pragma once

#include "objects/ScreenObject.h"

class GroupBoxObject : public ScreenObject {
public:
    explicit GroupBoxObject(ObjectHost& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::GroupBox; }
    int InitNew(int y, int x) override;
    [[nodiscard]] int CreateControl() override;
};
