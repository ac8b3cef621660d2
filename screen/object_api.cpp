/*
 * Finds an object from a screen and an id on every call, then forwards the request to it.
 * FindLiveObject is the shared gate, so callers keep no object pointer between calls and may pass
 * a screen that is already gone. What comes back is either a plain 1 or whatever the object
 * answered.
 */
#include "screen/object_api.h"

#include "objects/ScreenObject.h"
#include "screen/screens.h"

namespace {

// The live check has to come first: the pointer may belong to a deleted screen, and only a
// registered one is handed on to ScrFindObject.
ScreenObject* FindLiveObject(Screen* screen, int objectId) {
    if (!ScrIsScreen(screen)) return nullptr;
    return ScrFindObject(screen, objectId);
}

}  // namespace

int ScrSetObjectHandler(Screen* screen, int objectId, int kind, ScrHandler handler) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    object->SetHandler(kind, handler);
    return 1;
}

int ScrEnableObject(Screen* screen, int objectId, int enable) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    object->Enable(enable);
    return 1;
}

int ScrShowObject(Screen* screen, int objectId, int show) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    object->Show(show);
    return 1;
}

int ScrGetObjectRect(Screen* screen, int objectId, ScrRect* rect) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr || rect == nullptr) return 0;
    *rect = object->Rect();
    return 1;
}

int ScrSetObjectCaption(Screen* screen, int objectId, const char* text) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    // The object's own result goes back here, not the fixed 1 of ScrShowObject.
    return object->SetCaption(text);
}

int ScrSetObjectTooltip(Screen* screen, int objectId, const char* text) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    return object->SetTooltip(text);
}

int ScrSetObjectMnemonic(Screen* screen, int objectId, int character) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    // The cast keeps the low eight bits, so 0x141 is passed on as 0x41. Reading the mnemonic back
    // tells the caller what was kept.
    object->SetMnemonic(static_cast<std::uint8_t>(character));
    return object->Mnemonic();
}

int ScrInvalidateObject(Screen* screen, int objectId) {
    ScreenObject* object = FindLiveObject(screen, objectId);
    if (object == nullptr) return 0;
    object->Invalidate();
    return 1;
}
