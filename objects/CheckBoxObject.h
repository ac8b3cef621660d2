// CheckBoxObject: a manual "BUTTON" check box.
#pragma once

#include "objects/ButtonObject.h"

class CheckBoxObject : public ButtonObject {
public:
    explicit CheckBoxObject(Screen& screen) : ButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::CheckBox; }
    [[nodiscard]] int CreateControl() override;
};
