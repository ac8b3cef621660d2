// CheckBoxObject: a manual "BUTTON" check box; firing it toggles its mark.
#pragma once

#include "objects/ButtonObject.h"

class CheckBoxObject : public ButtonObject {
public:
    explicit CheckBoxObject(ObjectHost& screen) : ButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::CheckBox; }
    [[nodiscard]] int CreateControl() override;
    // Toggles the mark (a third state counts as checked), then calls the
    // handler.
    std::int16_t Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d) override;
};
