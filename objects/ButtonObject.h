// ButtonObject: the base of push buttons, radio buttons and check boxes.
// The check mark lives in the control and is changed only by the framework
// (the controls are created in their manual styles).
#pragma once

#include "objects/ScreenObject.h"

class ButtonObject : public ScreenObject {
public:
    explicit ButtonObject(ObjectHost& screen) : ScreenObject(screen) {}

    int InitNew(int y, int x) override;
    // Hidden or disabled buttons are skipped by the keyboard.
    int CanFocus() override;
    // A click (or the space bar) on the control fires the button.
    void Notify(HWND control, int code) override;
    // Takes the focus, then fires; a field that keeps the focus swallows it.
    void ActivateByMnemonic() override;

    // BM_GETCHECK of the control; 0 before it exists.
    virtual int GetCheck();
    virtual void SetCheck(int checked);

    // Shows the button pushed in for 100 ms, then released. No message is
    // processed meanwhile, so nothing can close the screen under it.
    void PressAnimation();
};

// The button base of an object of a button type (push, radio, check box,
// picture button), or null for any other object.
ButtonObject* AsButton(ScreenObject* object);
