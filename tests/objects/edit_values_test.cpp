// Edit field values: what each kind shows, the sizes SetValue and GetValue
// take, the silent commit of reading, clearing, the functions by id and the
// record tail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "support/MemoryBlock.h"
#include "support/MemoryStream.h"

namespace {

// Checks how an edit field turns raw bytes into shown text and back. BytesOf copies a value's
// memory into a byte vector, so the C++ type a case names also fixes the size handed to
// ScrSetObjectText. The tests open screens, fill fields through the functions by id or put text in
// the window with SetText, then compare the window text, the bytes read back or the stored value.
// Order matters, because ScrGetObjectText first takes over what the window shows, so a read can
// change both value and text. The last test builds whole records to check loading and writing.
template <typename T>
std::vector<unsigned char> BytesOf(T value) {
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class EditValueTest : public EditFieldTest {};

TEST_F(EditValueTest, EachKindShowsItsValueInItsStyle) {
    struct Case {
        const char* name;
        FieldSpec field;
        std::vector<unsigned char> data;
        const char* shown;
    };
    // Integers, dates and times go in as 32-bit values, numbers as float or double. Padding counts
    // the sign and the decimal point: -5 in 4 places gives "-005", and 3.14159 in 8 places gives
    // "00003.14". Times count seconds from midnight: 75900 is 21 * 3600 + 5 * 60, hence "09:05
    // PM". A date of 0 is still a shown date unless FieldBlankZero is set, while a time of -1
    // shows nothing without that flag.
    const Case cases[] = {
        {"whole number", {.kind = FieldKind::Integer}, BytesOf<std::int32_t>(-42), "-42"},
        {"zero", {.kind = FieldKind::Integer}, BytesOf<std::int32_t>(0), "0"},
        {"blank zero", {.kind = FieldKind::Integer, .flags = FieldBlankZero}, BytesOf<std::int32_t>(0), ""},
        {"zero padded to maxLength", {.kind = FieldKind::Integer, .flags = FieldZeroPad, .maxLength = 4},
         BytesOf<std::int32_t>(-5), "-005"},
        {"date style 0", {.kind = FieldKind::Date}, BytesOf<std::int32_t>(729422), "03/05/97"},
        {"date style 3", {.kind = FieldKind::Date, .maxLength = 20, .style = 3}, BytesOf<std::int32_t>(729422),
         "Mar. 5, 1997"},
        {"date 0", {.kind = FieldKind::Date}, BytesOf<std::int32_t>(0), "02/01/00"},
        {"blank date 0", {.kind = FieldKind::Date, .flags = FieldBlankZero}, BytesOf<std::int32_t>(0), ""},
        {"number", {.kind = FieldKind::Number, .decimals = 2}, BytesOf(3.14159), "3.14"},
        {"number zero padded", {.kind = FieldKind::Number, .flags = FieldZeroPad, .maxLength = 8, .decimals = 2},
         BytesOf(3.14159), "00003.14"},
        {"percent from a float", {.kind = FieldKind::Number, .style = 1}, BytesOf(0.25f), "25%"},
        {"currency", {.kind = FieldKind::Number, .maxLength = 12, .style = 2, .decimals = 2}, BytesOf(1234.5),
         "$1,234.50"},
        {"blank number", {.kind = FieldKind::Number, .flags = FieldBlankZero}, BytesOf(0.0), ""},
        {"time", {.kind = FieldKind::Time, .style = 1}, BytesOf<std::int32_t>(75900), "09:05 PM"},
        {"no time", {.kind = FieldKind::Time, .style = 5}, BytesOf<std::int32_t>(-1), ""},
        {"text", {.kind = FieldKind::Text}, {'h', 'i', 0}, "hi"},
        {"text cut at maxLength", {.kind = FieldKind::Text, .maxLength = 3}, {'a', 'b', 'c', 'd', 'e', 0}, "abc"},
        {"unknown kind", {.kind = static_cast<FieldKind>(6)}, BytesOf<std::int32_t>(1), ""},
    };
    std::vector<FieldSpec> fields;
    for (const Case& c : cases) {
        FieldSpec field = c.field;
        // Ids start at 1 and follow the order of the cases, so the field of cases[i] has id i + 1.
        // The size is read before the push, which is why 1 is added.
        field.id = static_cast<int>(fields.size()) + 1;
        fields.push_back(field);
    }
    Screen* screen = OpenFields(fields);
    ASSERT_NE(screen, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The 0 returned here does not tell success from failure, since calls with a missing
        // screen return 0 as well. The proof that the value arrived is the text compared next.
        EXPECT_EQ(ScrSetObjectText(screen, fields[i].id, c.data.data(), static_cast<int>(c.data.size())), 0);
        EXPECT_EQ(TextOf(screen, fields[i].id), c.shown);
    }
    // Id 17 is the case with "abcde" cut to 3 characters. The stored buffer must be cut as well,
    // not just the window text. A case inserted ahead of it shifts the id, and this check would
    // then look at another field.
    EXPECT_STREQ(Field(screen, 17)->TextBuffer(), "abc");
}

TEST_F(EditValueTest, SetAndGetTakeTheSizesOfTheKind) {
    struct Case {
        const char* name;
        FieldKind kind;
        std::vector<unsigned char> data;  // set after the field holds 1 (1.0)
        int getSize;
        std::vector<unsigned char> expected;  // of the getSize bytes read back
    };
    // A filler pattern for the output buffer. Where a size does not fit the kind, the expected
    // bytes are this filler, which shows that nothing was written, not even a zero.
    const std::vector<unsigned char> untouched(8, 0xAB);
    // A 16-bit read keeps the low half of the value: 70000 - 65536 = 4464. Narrow integers are
    // widened with their sign on the way in, so a 16-bit -1 reads back as a 32-bit -1. Dates
    // accept more than 4 bytes when set and use the first 4, but write nothing into 2. Text is cut
    // to leave room for its terminator, so "abcd" read into 3 bytes gives "ab" and a 0.
    const Case cases[] = {
        {"16-bit -1 is sign-extended", FieldKind::Integer, BytesOf<std::int16_t>(-1), 4, BytesOf<std::int32_t>(-1)},
        {"8-bit -128", FieldKind::Integer, BytesOf<std::int8_t>(-128), 4, BytesOf<std::int32_t>(-128)},
        {"32-bit", FieldKind::Integer, BytesOf<std::int32_t>(70000), 4, BytesOf<std::int32_t>(70000)},
        {"read as 16 bits", FieldKind::Integer, BytesOf<std::int32_t>(70000), 2, BytesOf<std::int16_t>(4464)},
        {"read as 8 bits", FieldKind::Integer, BytesOf<std::int32_t>(-2), 1, BytesOf<std::int8_t>(-2)},
        {"size 3 sets nothing", FieldKind::Integer, {9, 9, 9}, 4, BytesOf<std::int32_t>(1)},
        {"size 8 reads nothing", FieldKind::Integer, BytesOf<std::int32_t>(5), 8, untouched},
        {"float widened", FieldKind::Number, BytesOf(1.5f), 8, BytesOf(1.5)},
        {"double narrowed", FieldKind::Number, BytesOf(2.25), 4, BytesOf(2.25f)},
        {"number size 2 sets nothing", FieldKind::Number, {1, 2}, 8, BytesOf(1.0)},
        {"date", FieldKind::Date, BytesOf<std::int32_t>(729422), 4, BytesOf<std::int32_t>(729422)},
        {"date from 8 bytes takes 4", FieldKind::Date, BytesOf<std::int64_t>(730454), 4, BytesOf<std::int32_t>(730454)},
        {"date into 2 bytes writes nothing", FieldKind::Date, BytesOf<std::int32_t>(729422), 2, {0xAB, 0xAB}},
        {"time", FieldKind::Time, BytesOf<std::int32_t>(45930), 4, BytesOf<std::int32_t>(45930)},
        {"text into a smaller buffer", FieldKind::Text, {'a', 'b', 'c', 'd', 0}, 3, {'a', 'b', 0}},
    };
    std::vector<FieldSpec> fields;
    for (const Case& c : cases) {
        // Styles that parse what they show.
        fields.push_back({.id = static_cast<int>(fields.size()) + 1, .kind = c.kind, .maxLength = 10,
                          .style = c.kind == FieldKind::Time ? 5 : 0, .decimals = 2});
    }
    Screen* screen = OpenFields(fields);
    ASSERT_NE(screen, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const int id = fields[i].id;
        const std::int32_t one = 1;
        const double oneDouble = 1.0;
        // Every field gets a known value first, so that a set with a wrong size can be told from
        // one that stored something: after the 3-byte set, the integer must still read 1. Numbers
        // need their own branch because the 4 bytes of an integer would be taken as a float.
        if (c.kind == FieldKind::Number) {
            ScrSetObjectText(screen, id, &oneDouble, 8);
        } else {
            ScrSetObjectText(screen, id, &one, 4);
        }
        ScrSetObjectText(screen, id, c.data.data(), static_cast<int>(c.data.size()));
        // The buffer is exactly getSize bytes long and starts as filler. The call returns 1 even
        // when the size does not suit the kind, as with 8 bytes for an integer, so the result says
        // nothing about whether bytes were written; the comparison of the contents does.
        std::vector<unsigned char> out(untouched.begin(), untouched.begin() + c.getSize);
        EXPECT_EQ(ScrGetObjectText(screen, id, out.data(), c.getSize), 1);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(EditValueTest, ReadingTextThatDoesNotParseGivesZerosSilently) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer},
                                 {.id = 2, .kind = FieldKind::Date},
                                 {.id = 3, .kind = FieldKind::Number},
                                 {.id = 4, .kind = FieldKind::Time}});
    ASSERT_NE(screen, nullptr);
    const struct {
        int id;
        const char* text;
        int size;
    } cases[] = {{1, "12a", 4}, {2, "13/40/97", 4}, {3, "1,5", 8}, {4, "25:00", 4}};
    // Counted before the reads and compared after Pump, so that a beep raised during the reads or
    // by messages still waiting would show up.
    const int beeps = BeepCount();
    // A message box would wait here for an answer that never comes.
    ScriptCall(&AnswerMessageBox);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(screen, c.id, c.text);
        // Filled with 0xFF so that the zeros expected below must have been written by the call.
        // For a time this means a failed parse reads as 0, unlike clearing, which stores NoTime.
        std::vector<unsigned char> out(static_cast<std::size_t>(c.size), 0xFF);
        EXPECT_EQ(ScrGetObjectText(screen, c.id, out.data(), c.size), 1);
        EXPECT_EQ(out, std::vector<unsigned char>(static_cast<std::size_t>(c.size), 0));
        // Text that fails to parse stays in the window as typed, so the user can still correct it.
        // Text that does parse is rewritten in the field's style, as "007" becomes "7".
        EXPECT_EQ(TextOf(screen, c.id), c.text);
    }
    Pump();
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_EQ(MessageBoxesSeen(), 0);
}

TEST_F(EditValueTest, ReadingCommitsTheTypedText) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer, .flags = FieldBlankZero}, {.id = 2, .kind = FieldKind::Text}});
    ASSERT_NE(screen, nullptr);
    SetText(screen, 1, "007");
    std::int32_t value = 0;
    ScrGetObjectText(screen, 1, &value, 4);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(TextOf(screen, 1), "7");
    // Empty text counts as 0 for an integer. The variable still holds 7 from the read before, so
    // the 0 must come from this call.
    SetText(screen, 1, "");
    ScrGetObjectText(screen, 1, &value, 4);
    EXPECT_EQ(value, 0);

    SetText(screen, 2, "typed");
    char text[16] = {'x'};
    ScrGetObjectText(screen, 2, text, sizeof text);
    EXPECT_STREQ(text, "typed");
    // Until it is read, the typed text is in the window. The read must copy it into the field's
    // own buffer as well as into the caller's.
    EXPECT_STREQ(Field(screen, 2)->TextBuffer(), "typed");
}

TEST_F(EditValueTest, ClearingStoresTheEmptyValueOfEachKind) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer},
                                 {.id = 2, .kind = FieldKind::Date, .flags = FieldBlankZero},
                                 {.id = 3, .kind = FieldKind::Number},
                                 {.id = 4, .kind = FieldKind::Time},
                                 {.id = 5, .kind = FieldKind::Text}});
    ASSERT_NE(screen, nullptr);
    const std::int32_t number = 729422;
    const double decimal = 2.5;
    // Fields are filled before clearing, because a new field that is already empty would pass most
    // of the checks below without ScrClearObjectText doing anything.
    for (int id : {1, 2, 4}) ScrSetObjectText(screen, id, &number, 4);
    ScrSetObjectText(screen, 3, &decimal, 8);
    ScrSetObjectText(screen, 5, "text", 0);
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(ScrClearObjectText(screen, id), 0);
    EXPECT_EQ(Field(screen, 1)->IntegerValue(), 0);
    EXPECT_EQ(TextOf(screen, 1), "0");
    EXPECT_EQ(Field(screen, 2)->IntegerValue(), 0);
    // The date shows nothing because its field has FieldBlankZero; without that flag a stored 0
    // would be shown as a date. The integer above lacks the flag and so shows "0".
    EXPECT_EQ(TextOf(screen, 2), "");
    EXPECT_EQ(Field(screen, 3)->NumberValue(), 0.0);
    EXPECT_EQ(Field(screen, 4)->IntegerValue(), NoTime);
    EXPECT_EQ(TextOf(screen, 4), "");
    // Compares 11 bytes instead of using a string comparison, which would stop at the first 0 and
    // miss leftovers of "text" behind it. The temporary string lives until the whole expression is
    // done, so its data pointer is valid during memcmp.
    EXPECT_EQ(std::memcmp(Field(screen, 5)->TextBuffer(), std::string(11, '\0').data(), 11), 0);
    EXPECT_EQ(TextOf(screen, 5), "");
}

TEST_F(EditValueTest, FunctionsByIdIgnoreMissingScreensObjectsAndOtherTypes) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer}});
    ASSERT_NE(screen, nullptr);
    const std::int32_t value = 3;
    std::int32_t out = 99;
    // A non-null address that belongs to no open screen. For the calls to return 0 they must
    // recognise the pointer as unknown before reading through it; a null check alone would let it
    // pass.
    Screen* stale = reinterpret_cast<Screen*>(std::uintptr_t{0x1000});
    for (Screen* target : {static_cast<Screen*>(nullptr), stale}) {
        EXPECT_EQ(ScrSetObjectText(target, 1, &value, 4), 0);
        EXPECT_EQ(ScrGetObjectText(target, 1, &out, 4), 0);
        EXPECT_EQ(ScrClearObjectText(target, 1), 0);
        EXPECT_EQ(ScrSetFieldBorder(target, 1, BorderGrey), 0);
    }
    EXPECT_EQ(ScrGetObjectText(screen, 42, &out, 4), 0);
    // The default button is no edit field: nothing of it changes.
    EXPECT_EQ(ScrGetObjectText(screen, DefaultButtonId, &out, 4), 0);
    EXPECT_EQ(ScrSetObjectText(screen, DefaultButtonId, "x", 0), 0);
    EXPECT_EQ(ScrSetFieldBorder(screen, DefaultButtonId, BorderGrey), 0);
    // One check covers all the failed reads above: each was given this variable, and none may have
    // touched the 99.
    EXPECT_EQ(out, 99);
    char caption[8] = {};
    GetWindowText(ScrFindObject(screen, DefaultButtonId)->WindowHandle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "OK");

    EXPECT_EQ(ScrSetFieldBorder(screen, 1, BorderGrey), 1);
    EXPECT_EQ(Field(screen, 1)->Border(), BorderGrey);
}

TEST_F(EditValueTest, HandlerKindsAndNewFieldDefaults) {
    Screen* screen = OpenFields({{.id = 1, .kind = FieldKind::Integer}});
    ASSERT_NE(screen, nullptr);
    EditFieldObject* field = Field(screen, 1);
    ASSERT_EQ(ScrSetObjectHandler(screen, 1, HandlerFocusGain, &RecordFire), 1);
    ASSERT_EQ(ScrSetObjectHandler(screen, 1, HandlerFocusLoss, &RecordFire), 1);
    // Kind 2 is accepted with a result of 1, yet the activation handler of an edit field must stay
    // null. The result therefore does not show that the handler was stored as an activation
    // handler.
    ASSERT_EQ(ScrSetObjectHandler(screen, 1, 2, &RecordFire), 1);
    EXPECT_EQ(field->FocusGainHandler(), &RecordFire);
    EXPECT_EQ(field->FocusLossHandler(), &RecordFire);
    EXPECT_EQ(field->ActivationHandler(), nullptr);

    EditFieldObject made(*screen);
    // InitNew takes one corner and adds a default size: 5 + 16 = 21 and 7 + 70 = 77.
    ASSERT_EQ(made.InitNew(5, 7), 1);
    EXPECT_EQ(made.Rect(), (ScrRect{5, 7, 21, 77}));
    EXPECT_EQ(made.Kind(), FieldKind::Text);
    EXPECT_EQ(made.MaxLength(), 25);
    EXPECT_EQ(made.Border(), BorderNormal);
    EXPECT_EQ(made.Alignment(), AlignLeft);
}

// A screen record of one version holding an edit field and, after it, a
// push button that is only found when the field's tail was read right.
RecordBuilder FieldRecordOfVersion(int version) {
    RecordBuilder record;
    record.I16(version).Rect(40, 40, 200, 300);
    // The version decides which parts are present: the second rectangle from 5 on, and the two
    // bytes that end the field's tail from 2 on. Reading a part that is absent, or skipping one
    // that is present, would shift everything after it.
    if (version >= 5) record.Rect(160, 260, 160, 260);
    record.I16(KindPopupCaption).I16(3).U8(-1).U8(-1).U32(EveryScreenBit).Str("Old").I16(2);
    record.Object(0, 1, 10, 10, 27, 90).U8(static_cast<std::uint8_t>(FieldKind::Date)).U8(0).I16(8).U8(BorderNormal).U8(AlignLeft);
    if (version >= 2) record.U8(6).U8(0);
    record.Object(1, 2, 50, 10, 74, 90, 0, 0, 0, 0, "Next");
    return record;
}

TEST_F(EditValueTest, StyleByteIsInTheRecordFromVersionTwoAndAlwaysWritten) {
    const struct {
        int version;
        int style;
    } cases[] = {{1, 0}, {2, 6}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Screen* screen = Open(FieldRecordOfVersion(c.version));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(Field(screen, 1), nullptr);
        // A version 1 record has no style byte, so the field must fall back to 0; the later ones
        // carry 6.
        EXPECT_EQ(Field(screen, 1)->Style(), c.style);
        EXPECT_EQ(Field(screen, 1)->MaxLength(), 8);
        ASSERT_NE(ScrFindObject(screen, 2), nullptr);
        EXPECT_STREQ(ScrFindObject(screen, 2)->Caption(), "Next");

        MemoryBlock block;
        MemoryStream stream(block, MemoryStream::DefaultGrowStep);
        ASSERT_EQ(Field(screen, 1)->Write(stream), 1);
        RecordBuilder expected;
        expected.Object(0, 1, 10, 10, 27, 90).U8(static_cast<std::uint8_t>(FieldKind::Date)).U8(0).I16(8).U8(BorderNormal).U8(AlignLeft);
        // The style is expected in the output for version 1 too, as 0. Write thus produces the
        // newer layout whatever version the field was loaded from.
        expected.U8(c.style).U8(0);
        // Drops the first two bytes that the builder puts in front of an object, because the
        // field's Write does not emit them.
        const std::vector<unsigned char> tail(expected.Bytes().begin() + 2, expected.Bytes().end());
        ASSERT_EQ(stream.Size(), static_cast<int>(tail.size()));
        std::vector<unsigned char> written(tail.size());
        // Writing left the position at the end of the data, so the stream is wound back before the
        // bytes are read. The size was asserted first, which keeps the read within what was
        // written.
        ASSERT_EQ(stream.Seek(0), 0);
        ASSERT_EQ(stream.ReadBytes(written.data(), static_cast<int>(written.size())), 1);
        EXPECT_EQ(written, tail);
    }
}

}  // namespace
