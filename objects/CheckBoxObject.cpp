#include "objects/CheckBoxObject.h"

#include "platform/controls.h"

int CheckBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("BUTTON", BS_CHECKBOX));
}
