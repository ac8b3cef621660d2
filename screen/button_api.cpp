/*
 * Calls that name a button by screen and object id are resolved to the object and passed on to it.
 * The screen is checked for being live before anything is read from it, and the object is then
 * narrowed to the button type the call needs. Radio group state is not stored here:
 * MarkedRadioOfGroup finds it by walking the screen's objects.
 */
#include "screen/button_api.h"

#include "objects/ButtonObject.h"
#include "objects/RadioButtonObject.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "screen/screens.h"

namespace {

// The order matters: the pointer may belong to a screen already gone, so it is looked up before it
// is used.
ScreenObject* FindLiveObject(Screen* screen, int objectId) {
    if (!ScrIsScreen(screen)) return nullptr;
    return ScrFindObject(screen, objectId);
}

}  // namespace

int ScrSetDefaultButton(Screen* screen, int objectId, int isDefault) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    // An object without a window skips the style change but can still become the default.
    if (const HWND window = object->WindowHandle()) {
        const LONG style = GetWindowLong(window, GWL_STYLE);
        const LONG bit = static_cast<LONG>(BS_DEFPUSHBUTTON);
        SetWindowLong(window, GWL_STYLE, isDefault != 0 ? (style | bit) : (style & ~bit));
    }
    // The screen keeps the id in a signed byte; a larger id would wrap to
    // another object's.
    if (isDefault != 0 && objectId >= 0 && objectId <= 127) {
        screen->SetDefaultButtonId(static_cast<std::int8_t>(objectId));
    } else if (screen->DefaultButtonId() == objectId) {
        // Also reached for an id above 127 with isDefault set. Another button's default status is
        // left alone; -1 means that Enter finds no default button.
        screen->SetDefaultButtonId(-1);
    }
    // Changing the style bits does not redraw a control by itself.
    object->Invalidate();
    return 1;
}

int ScrGetRadioGroup(Screen* screen, int objectId) {
    RadioButtonObject* radio = AsRadioButton(FindLiveObject(screen, objectId));
    return radio != nullptr ? radio->Group() : -1;
}

RadioButtonObject* MarkedRadioOfGroup(const Screen& screen, int group) {
    for (std::int16_t i = 0; i < screen.ObjectCount(); ++i) {
        RadioButtonObject* radio = AsRadioButton(screen.ObjectAt(i));
        // If several buttons of a group are marked, list order decides.
        if (radio != nullptr && radio->Group() == group && radio->GetCheck() != 0) return radio;
    }
    return nullptr;
}

int ScrGetRadioSelection(Screen* screen, int group) {
    if (!ScrIsScreen(screen)) return 0;
    const RadioButtonObject* radio = MarkedRadioOfGroup(*screen, group);
    return radio != nullptr ? radio->Id() : 0;
}

int ScrSelectRadio(Screen* screen, int objectId) {
    RadioButtonObject* chosen = AsRadioButton(FindLiveObject(screen, objectId));
    if (chosen == nullptr) return 0;
    // Clearing the rest of the group is left to the object; ScrSetCheck goes through SetCheck
    // instead.
    chosen->MarkWithinGroup();
    return 1;
}

int ScrGetCheck(Screen* screen, int objectId) {
    ButtonObject* button = AsButton(FindLiveObject(screen, objectId));
    return button != nullptr ? button->GetCheck() : 0;
}

int ScrSetCheck(Screen* screen, int objectId, int checked) {
    ButtonObject* button = AsButton(FindLiveObject(screen, objectId));
    if (button == nullptr) return 0;
    button->SetCheck(checked);
    return 1;
}
