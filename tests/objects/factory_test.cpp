// The one list of object types against the classes it names.
#include "objects/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "objects/ScreenObject.h"
#include "objects/object_types.h"
#include "screen/Screen.h"

// The type list is expanded with a local checker, so that each listed row becomes a block that
// asks the factory for an object by code and compares its type and window class with the row; a
// few codes outside the list must yield no object.
TEST(ObjectFactoryTest, EveryListedCodeMakesAnObjectOfThatType) {
    Screen screen;
    // Counts the expanded rows, since an empty list would otherwise pass without checking a single
    // type.
    int made = 0;
#define LISTXFR_CHECK_TYPE(name, code, word, windowClass, type)                         \
    {                                                                                   \
        SCOPED_TRACE(#name);                                                            \
        const std::unique_ptr<ScreenObject> object = MakeObjectOfType(code, screen);   \
        ASSERT_NE(object, nullptr);                                                     \
        EXPECT_EQ(object->TypeCode(), ObjectType::name);                                \
        EXPECT_STREQ(WindowClassOfType(code), windowClass);                             \
        ++made;                                                                         \
    }
    LISTXFR_OBJECT_TYPES(LISTXFR_CHECK_TYPE)
#undef LISTXFR_CHECK_TYPE
    EXPECT_GT(made, 0);
    // The window class of an unlisted code is an empty string, not a null pointer.
    for (const std::int16_t code : {std::int16_t{-1}, std::int16_t{2}, std::int16_t{10}}) {
        EXPECT_EQ(MakeObjectOfType(code, screen), nullptr) << code;
        EXPECT_STREQ(WindowClassOfType(code), "") << code;
    }
}
