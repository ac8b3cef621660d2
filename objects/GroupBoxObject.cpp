/*
 * Builds a standard BUTTON window with the BS_GROUPBOX style once the base class succeeds, and
 * captions new boxes "Untitled".
 */
#include "objects/GroupBoxObject.h"

#include "platform/controls.h"

int GroupBoxObject::InitNew(int y, int x) {
    ScreenObject::InitNew(y, x);
    return SetCaption("Untitled");
}

int GroupBoxObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("BUTTON", BS_GROUPBOX));
}
