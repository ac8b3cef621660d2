// The one list of object types: the 16-bit type code of the record, the
// word that the readable screen sources use (null: not written from
// sources), the window class, and the class. The enum, the factory, the
// window classes and the resource generator all expand this list, so a
// new type is its class and one line here. Code 2 has no type.
#pragma once

#include <cstdint>

// X(enumerator, code, source word, window class, class)
#define LISTXFR_OBJECT_TYPES(X)                                              \
    X(EditField, 0, "edit", "EDIT", EditFieldObject)                         \
    X(PushButton, 1, "push", "BUTTON", PushButtonObject)                     \
    X(RadioButton, 3, "radio", "BUTTON", RadioButtonObject)                  \
    X(CheckBox, 4, "check", "BUTTON", CheckBoxObject)                        \
    X(ListBox, 5, nullptr, "LISTBOX", ListBoxObject)                         \
    X(ComboBox, 6, nullptr, "COMBOBOX", ComboBoxObject)                      \
    X(StaticText, 7, "static", "STATIC", StaticTextObject)                   \
    X(GroupBox, 8, "group", "BUTTON", GroupBoxObject)                        \
    X(PictureButton, 9, "picture", "BUTTON", PictureButtonObject)

#define LISTXFR_OBJECT_ENUMERATOR(name, code, word, windowClass, type) name = (code),
enum class ObjectType : std::int16_t { LISTXFR_OBJECT_TYPES(LISTXFR_OBJECT_ENUMERATOR) };
#undef LISTXFR_OBJECT_ENUMERATOR
