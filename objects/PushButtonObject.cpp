/*
 * Creates a push button's window and fires its action from the keyboard, with the press animation
 * ahead of the handler.
 */
#include "objects/PushButtonObject.h"

#include "platform/controls.h"

int PushButtonObject::CreateControl() {
    const bool isDefault = OwnerScreen().DefaultButtonId() == Id();
    return CreateButton(isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, Subclass3D::Standard);
}

int PushButtonObject::CreateButton(DWORD style, Subclass3D subclass3D) {
    if (!ScreenObject::CreateControl()) return 0;
    ControlSpec spec = StandardSpec("BUTTON", style);
    spec.subclass3D = subclass3D;
    return CreateWindowed(spec);
}

void PushButtonObject::ActivateByMnemonic() {
    PressAnimation();
    // Fire stays last because its handler may delete this button, after which no member may be
    // touched.
    static_cast<void>(Fire(0, 0, 0, 0));
}

void PushButtonObject::FireAsKeyButton() {
    PressAnimation();
    static_cast<void>(Fire(0, 0, 0, 0));
}
