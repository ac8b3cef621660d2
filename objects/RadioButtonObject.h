// RadioButtonObject: a manual "BUTTON" radio control in a numbered group;
// the group comes from the record from format version 3 on. The framework
// keeps each group exclusive.
#pragma once

#include <cstdint>

#include "objects/ButtonObject.h"

class RadioButtonObject : public ButtonObject {
public:
    explicit RadioButtonObject(ObjectHost& screen) : ButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::RadioButton; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;
    // Marks this button and clears the rest of its group, then calls the
    // handler.
    std::int16_t Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d) override;

    std::int8_t Group() const { return m_group; }
    // Marks this button and clears every other of its group.
    void MarkWithinGroup();

private:
    std::int8_t m_group = 0;
};

// The radio button of an object, or null when it is of another type.
RadioButtonObject* AsRadioButton(ScreenObject* object);
