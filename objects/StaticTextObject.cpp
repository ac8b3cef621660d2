/*
 * Gives a new text a height of 16 instead of the common 20 and a first caption, whose failed copy
 * makes InitNew return 0.
 */
#include "objects/StaticTextObject.h"

#include "platform/controls.h"

int StaticTextObject::InitNew(int y, int x) {
    ScreenObject::InitNew(y, x);
    ScrRect rect = Rect();
    rect.bottom = static_cast<std::int16_t>(rect.top + 16);
    SetBounds(rect);
    return SetCaption("Untitled");
}

int StaticTextObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    return CreateWindowed(StandardSpec("STATIC", SS_LEFT));
}
