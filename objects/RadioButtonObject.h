// RadioButtonObject: a manual "BUTTON" radio control in a numbered group;
// the group comes from the record from format version 3 on.
#pragma once

#include <cstdint>

#include "objects/ButtonObject.h"

class RadioButtonObject : public ButtonObject {
public:
    explicit RadioButtonObject(Screen& screen) : ButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::RadioButton; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    std::int8_t Group() const { return m_group; }

private:
    std::int8_t m_group = 0;
};
