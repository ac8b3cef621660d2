/*
 * Gives the button types their shared behaviour. A click reported by the control and a mnemonic
 * that obtains the focus both end in the virtual Fire, so a derived type changes what pressing
 * does by overriding it. The check state is held by the window, so without one it reads as 0 and
 * setting it does nothing.
 */
#include "objects/ButtonObject.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "support/ticks.h"

int ButtonObject::InitNew(int y, int x) {
    ScreenObject::InitNew(y, x);
    return SetCaption("Untitled");
}

int ButtonObject::CanFocus() { return HasFlag(ObjHidden | ObjDisabled) ? 0 : 1; }

void ButtonObject::Notify(HWND, int code) {
    if (code == BN_CLICKED) static_cast<void>(Fire(0, 0, 0, 0));
}

int ButtonObject::GetCheck() {
    if (WindowHandle() == nullptr) return 0;
    return static_cast<int>(SendMessage(WindowHandle(), BM_GETCHECK, 0, 0));
}

void ButtonObject::SetCheck(int checked) {
    if (WindowHandle() == nullptr) return;
    SendMessage(WindowHandle(), BM_SETCHECK, checked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ButtonObject::PressAnimation() {
    const HWND window = WindowHandle();
    if (window == nullptr) return;
    // BM_SETSTATE changes only the highlight and sends no BN_CLICKED, so the animation does not
    // fire the button.
    SendMessage(window, BM_SETSTATE, 1, 0);
    // The pushed look must be on the display during the busy wait.
    FlushDisplay();
    WaitTenths(1);
    SendMessage(window, BM_SETSTATE, 0, 0);
    FlushDisplay();
}

// The type code decides the downcast, so a further button type needs its own case here.
ButtonObject* AsButton(ScreenObject* object) {
    if (object == nullptr) return nullptr;
    switch (object->TypeCode()) {
    case ObjectType::PushButton:
    case ObjectType::RadioButton:
    case ObjectType::CheckBox:
    case ObjectType::PictureButton: return static_cast<ButtonObject*>(object);
    default: return nullptr;
    }
}

void ButtonObject::ActivateByMnemonic() {
    if (OwnerScreen().SetFocusObject(this, SelectNone)) static_cast<void>(Fire(0, 0, 0, 0));
}
