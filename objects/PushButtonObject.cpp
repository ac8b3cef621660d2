/*
 * Creates the button window with a style fixed by the screen's default button id at that moment,
 * and plays the press before firing with four zero arguments.
 */
#include "objects/PushButtonObject.h"

#include "platform/controls.h"

int PushButtonObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    const bool isDefault = OwnerScreen().DefaultButtonId() == Id();
    return CreateWindowed(StandardSpec("BUTTON", isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
}

void PushButtonObject::ActivateByMnemonic() {
    PressAnimation();
    static_cast<void>(Fire(0, 0, 0, 0));
}

void PushButtonObject::FireAsKeyButton() {
    PressAnimation();
    static_cast<void>(Fire(0, 0, 0, 0));
}
