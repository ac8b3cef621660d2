#include "objects/StaticTextObject.h"

#include "platform/controls.h"

int StaticTextObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("STATIC", SS_LEFT));
}
