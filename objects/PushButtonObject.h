// PushButtonObject: a "BUTTON" control that runs an action; the default
// style when it is its screen's default button at creation.
#pragma once

#include "objects/ButtonObject.h"

class PushButtonObject : public ButtonObject {
public:
    explicit PushButtonObject(ObjectHost& screen) : ButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::PushButton; }
    [[nodiscard]] int CreateControl() override;
    // Fired where the focus is, with the pushed look; the focus stays.
    void ActivateByMnemonic() override;
    // With the pushed look first.
    void FireAsKeyButton() override;

protected:
    // The "BUTTON" control in that style at the record's place.
    [[nodiscard]] int CreateButton(DWORD style, Subclass3D subclass3D);
};
