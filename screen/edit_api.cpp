/*
 * Edit field calls are resolved from screen and object id, then forwarded to the field, which does
 * the storing and showing itself.
 */
#include "screen/edit_api.h"

#include <cstdint>

#include "objects/EditFieldObject.h"
#include "screen/screens.h"

namespace {

// Another object type under the id has none of the edit field's values, so
// it is left alone.
EditFieldObject* FindLiveField(Screen* screen, int objectId) {
    // Checked first, because the search needs a live screen.
    if (!ScrIsScreen(screen)) return nullptr;
    return AsEditField(ScrFindObject(screen, objectId));
}

}  // namespace

int ScrSetObjectText(Screen* screen, int objectId, const void* data, int size) {
    // The result is 0 whether or not a field was found.
    if (EditFieldObject* field = FindLiveField(screen, objectId)) field->SetValue(data, size);
    return 0;
}

int ScrGetObjectText(Screen* screen, int objectId, void* out, int size) {
    EditFieldObject* field = FindLiveField(screen, objectId);
    // The caller's buffer stays untouched in this case.
    if (field == nullptr) return 0;
    field->GetValue(out, size);
    return 1;
}

int ScrClearObjectText(Screen* screen, int objectId) {
    if (EditFieldObject* field = FindLiveField(screen, objectId)) field->ClearValue();
    return 0;
}

int ScrSetFieldBorder(Screen* screen, int objectId, int border) {
    EditFieldObject* field = FindLiveField(screen, objectId);
    if (field == nullptr) return 0;
    // Only the low byte is kept: 257 would arrive as 1.
    field->SetBorder(static_cast<std::uint8_t>(border));
    return 1;
}
