/*
 * Creates a check box in the manual style, where Fire sets the new mark before the base's handling
 * runs.
 */
#include "objects/CheckBoxObject.h"

#include "platform/controls.h"

int CheckBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("BUTTON", BS_CHECKBOX));
}

std::int16_t CheckBoxObject::Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    SetCheck(GetCheck() == 0 ? 1 : 0);
    return ButtonObject::Fire(a, b, c, d);
}
