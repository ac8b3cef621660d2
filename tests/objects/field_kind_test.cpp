// The edit field's kinds and the converter's field text share one program
// (the application includes both), so their names must not collide.
#include "convert/FieldText.h"
#include "objects/EditFieldObject.h"

#include <gtest/gtest.h>

TEST(FieldKindTest, LivesBesideTheConvertersFieldText) {
    const FieldText text = TerminatedText("abc", false);
    EXPECT_EQ(text.length, 3);
    EXPECT_EQ(static_cast<int>(FieldKind::Text), 1);
}
