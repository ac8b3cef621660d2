/*
 * Turns a type code into a new object by expanding the type table into a chain of comparisons, of
 * which the first match returns.
 */
#include "objects/ObjectFactory.h"

#include "objects/CheckBoxObject.h"
#include "objects/ComboBoxObject.h"
#include "objects/EditFieldObject.h"
#include "objects/GroupBoxObject.h"
#include "objects/ListBoxObject.h"
#include "objects/PictureButtonObject.h"
#include "objects/PushButtonObject.h"
#include "objects/RadioButtonObject.h"
#include "objects/StaticTextObject.h"
#include "objects/object_types.h"

std::unique_ptr<ScreenObject> MakeObjectOfType(std::int16_t typeCode, ObjectHost& screen) {
#define LISTXFR_MAKE_OBJECT(name, code, word, windowClass, type) \
    if (typeCode == (code)) return std::make_unique<type>(screen);
    // Each table entry becomes one if statement that uses just its code and type.
    LISTXFR_OBJECT_TYPES(LISTXFR_MAKE_OBJECT)
#undef LISTXFR_MAKE_OBJECT
    return nullptr;
}
