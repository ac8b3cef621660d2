// ButtonObject: the base of push buttons, radio buttons and check boxes;
// adds the check mark, which lives in the control.
#pragma once

#include "objects/ScreenObject.h"

class ButtonObject : public ScreenObject {
public:
    explicit ButtonObject(Screen& screen) : ScreenObject(screen) {}

    virtual int GetCheck();
    virtual void SetCheck(int checked);
};
