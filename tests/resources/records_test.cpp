// The embedded table holds exactly the system's resources, and the screen,
// font and picture records have the exact bytes of their formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "table_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both lists are sorted before they are compared, so the order of the table does not matter, but a
// missing, extra or doubled entry does. The loops and single lines add 102 entries in all; a
// resource added to the program must be added here as well.
TEST(ResourceTable, HoldsExactlyTheSystemsResources) {
    std::vector<std::tuple<int, std::string, int>> expected;
    for (int id = 1; id <= 6; ++id) expected.emplace_back(0, "SCRB", id);
    for (int id = 1; id <= 6; ++id) expected.emplace_back(0, "SCRF", id);
    for (const int id : {2, 5, 6, 7, 128, 129, 130}) expected.emplace_back(0, "SCRS", id);
    for (int id = 1; id <= 6; ++id) expected.emplace_back(RT_BITMAP, "", id);
    expected.emplace_back(RT_ICON, "", 1);
    expected.emplace_back(RT_MENU, "", 1);
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 2049, 2050,
                         2051, 2052, 2053, 2054, 2055, 2056, 2057, 2081, 2100, 32769}) {
        expected.emplace_back(RT_STRING, "", id);
    }
    for (int id = 2082; id <= 2093; ++id) expected.emplace_back(RT_STRING, "", id);
    for (int id = 2060; id <= 2075; ++id) expected.emplace_back(RT_STRING, "", id);
    for (int id = 2120; id <= 2130; ++id) expected.emplace_back(RT_STRING, "", id);
    for (int id = 2101; id <= 2102; ++id) expected.emplace_back(RT_STRING, "", id);
    expected.emplace_back(RT_ACCELERATOR, "", 1);

    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    std::vector<std::tuple<int, std::string, int>> actual;
    for (int i = 0; i < count; ++i) {
        const ResourceEntry& entry = entries[i];
        // Type 0 marks an entry that is known by a kind name such as SCRB; an entry with a numeric
        // type must have a null name.
        EXPECT_EQ(entry.type == 0, entry.kind != nullptr) << "entry " << i;
        EXPECT_GT(entry.size, 0u) << "entry " << i;
        actual.emplace_back(entry.type, entry.kind ? entry.kind : "", entry.id);
    }
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
}

TEST(FontRecord, Font1ByteForByte) {
    // The first byte is the length of "MS Sans Serif", 13, an odd number, so style 0 and height 11
    // follow the text directly and the record has 16 bytes.
    const Bytes expected = {0x0D, 'M', 'S', ' ', 'S', 'a', 'n', 's', ' ', 'S', 'e', 'r', 'i', 'f', 0x00, 0x0B};
    EXPECT_EQ(EntryBytes(FindEntry(0, "SCRF", 1)), expected);
}

TEST(FontRecord, EveryFontFaceStyleAndHeight) {
    struct Case {
        int id;
        const char* face;
        int style;
        int height;
    };
    const Case cases[] = {
        {1, "MS Sans Serif", 0, 11},   {2, "MS Sans Serif", 1, 11},   {3, "MS Sans Serif", 0, 13},
        {4, "MS Sans Serif", 1, 13},   {5, "Times New Roman", 0, 48}, {6, "Times New Roman", 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Bytes bytes = EntryBytes(FindEntry(0, "SCRF", c.id));
        ASSERT_FALSE(bytes.empty());
        const std::size_t length = bytes[0];
        // Odd lengths carry no pad byte, so the record is length byte, face, style, height.
        ASSERT_EQ(bytes.size(), 1 + length + (length % 2 == 0 ? 1 : 0) + 2);
        // The size assertion above keeps this range inside the record: "Times New Roman" has 15
        // letters, which makes 1 + 15 + 0 + 2 = 18 bytes.
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + length), c.face);
        EXPECT_EQ(bytes[bytes.size() - 2], c.style);
        EXPECT_EQ(bytes[bytes.size() - 1], c.height);
    }
}

TEST(PictureRecord, Picture1ByteForByte) {
    // "Accounts" has an even length, so a pad byte follows it; "account.bmp" has none.
    const Bytes expected = {0x08, 'A', 'c', 'c', 'o', 'u', 'n', 't', 's', 0x00,
                            0x0B, 'a', 'c', 'c', 'o', 'u', 'n', 't', '.', 'b', 'm', 'p'};
    EXPECT_EQ(EntryBytes(FindEntry(0, "SCRB", 1)), expected);
}

TEST(PictureRecord, EveryNameAndFileName) {
    struct Case {
        int id;
        const char* name;
        const char* fileName;
    };
    const Case cases[] = {
        {1, "Accounts", "account.bmp"},      {2, "Items", "items.bmp"},         {3, "Other Names", "othname.bmp"},
        {4, "Employees", "employee.bmp"},    {5, "Vendors", "vendor.bmp"},      {6, "Customers", "customer.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Bytes bytes = EntryBytes(FindEntry(0, "SCRB", c.id));
        ASSERT_FALSE(bytes.empty());
        const std::size_t nameLength = bytes[0];
        // The name's length byte, text and pad fill an even number of bytes. "Accounts" puts the
        // file name at 1 + 8 + 1 = 10, "Items" at 1 + 5 = 6.
        const std::size_t fileAt = 1 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
        ASSERT_LT(fileAt, bytes.size());
        const std::size_t fileLength = bytes[fileAt];
        // For "Vendors" and "vendor.bmp" this is 8 + 1 + 10 + 1 = 20 bytes, as a pad byte also
        // follows an even file name at the end of the record.
        EXPECT_EQ(bytes.size(), fileAt + 1 + fileLength + (fileLength % 2 == 0 ? 1 : 0));
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + nameLength), c.name);
        EXPECT_EQ(std::string(bytes.begin() + fileAt + 1, bytes.begin() + fileAt + 1 + fileLength), c.fileName);
    }
}

TEST(ScreenRecord, MainScreenHeaderByteForByte) {
    const Bytes bytes = EntryBytes(FindEntry(0, "SCRS", 128));
    ASSERT_GE(bytes.size(), 58u);
    // Numbers are little-endian, and rectangles run top, left, bottom, right. The fixed fields
    // take 28 bytes; the title length is at offset 28, the title at 29 to 54, its pad byte at 55
    // and the object count at 56, which gives the 58 bytes compared.
    Bytes expected = {
        0x05, 0x00,                                      // version 5
        0x31, 0x00, 0x43, 0x00, 0x9C, 0x01, 0x3D, 0x02,  // rect 49, 67, 412, 573
        0x6B, 0x01, 0xFA, 0x01, 0x6B, 0x01, 0xFA, 0x01,  // limits 363, 506, 363, 506
        0x03, 0x00,                                      // kind PopupCaption
        0x14, 0x00,                                      // next object id 20
        0xFF, 0xFF,                                      // no default, no cancel button
        0xE6, 0x00, 0x00, 0x00,                          // flags
        0x1A,                                            // title length 26, even: a pad byte follows
    };
    const std::string title = "Talvero Conversion Utility";
    expected.insert(expected.end(), title.begin(), title.end());
    expected.push_back(0x00);
    expected.push_back(0x13);  // 19 objects
    expected.push_back(0x00);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 58), expected);
    // The first object, static 8, begins right after the count.
    const Bytes firstObject = {0x07, 0x00, 0x08, 0x00, 0x28, 0x00, 0x1C, 0x00, 0x60, 0x00, 0xD5, 0x01,
                               0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12};
    EXPECT_EQ(Bytes(bytes.begin() + 58, bytes.begin() + 58 + firstObject.size()), firstObject);
}

// Finds the object record of a screen by walking from its start; the
// walker itself is checked by RecordsEndWhereTheirBytesEnd.
struct ObjectSpan {
    int type = -1;
    int id = -1;
    // begin and end form a half-open range of offsets, tail bytes included, so a record can be cut
    // out or addressed from its end.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Steps over a length byte, its text and the pad byte that follows an even length: the 26-letter
// title at offset 28 ends at 28 + 1 + 26 + 1 = 56. An empty text still takes two bytes. A length
// byte outside the record gives one past the size, and a length that is too large gives an offset
// beyond the size, so callers must compare the result with the size before they read there.
std::size_t CountedEnd(const Bytes& bytes, std::size_t at) {
    if (at >= bytes.size()) return bytes.size() + 1;
    const std::size_t length = bytes[at];
    return at + 1 + length + (length % 2 == 0 ? 1 : 0);
}

// The record's objects in list order; an empty list and false when the
// walk runs past the end or stops short of it.
bool WalkScreen(const Bytes& bytes, std::vector<ObjectSpan>* objects) {
    objects->clear();
    // The title's length byte follows 28 bytes of fixed header fields.
    std::size_t at = CountedEnd(bytes, 28);
    if (at + 2 > bytes.size()) return false;
    const int count = Read16(bytes, at);
    at += 2;
    for (int i = 0; i < count; ++i) {
        // An object needs at least 20 fixed bytes and two for an empty caption, so this check
        // covers the reads of the type, the id and the caption's length byte.
        if (at + 22 > bytes.size()) return false;
        ObjectSpan span;
        span.begin = at;
        span.type = Read16(bytes, at);
        span.id = Read16(bytes, at + 2);
        at = CountedEnd(bytes, at + 20);
        switch (span.type) {
            case 0: at += 8; break;  // kind, decimals, length, border, alignment, style, pad
            case 3:  // group, pad
            case 9:  // picture id
                at += 2;
                break;
            case 1: case 4: case 7: case 8: break;
            // The tail length depends on the type, so after an unknown one the start of the next
            // object cannot be known.
            default: return false;
        }
        if (at > bytes.size()) return false;
        span.end = at;
        objects->push_back(span);
    }
    // Bytes left over after the last object fail the record just as running out does.
    return at == bytes.size();
}

TEST(ScreenRecord, RecordsEndWhereTheirBytesEnd) {
    struct Case {
        int id;
        std::vector<std::pair<int, int>> objects;  // (type, id) in list order
    };
    const Case cases[] = {
        {128, {{7, 8}, {7, 9}, {1, 1}, {7, 10}, {7, 11}, {8, 12}, {8, 13}, {7, 14}, {7, 15}, {7, 16},
               {9, 2}, {0, 17}, {9, 7}, {9, 6}, {9, 5}, {9, 4}, {9, 3}, {7, 18}, {7, 19}}},
        {129, {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {1, 7}, {1, 8}, {3, 9}, {3, 10}}},
        {130, {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {0, 7}, {0, 8}, {0, 9}, {7, 10}, {7, 11},
               {7, 12}, {1, 13}, {1, 14}, {4, 15}}},
        {7, {{0, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11},
             {7, 12}, {7, 13}, {1, 14}}},
        {6, {{0, 1}, {0, 2}, {1, 3}}},
        {5, {{7, 1}, {8, 2}, {3, 3}, {3, 4}, {3, 5}, {1, 6}, {1, 7}}},
        {2, {{1, 1}, {0, 2}, {7, 3}, {0, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11},
             {7, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Bytes bytes = EntryBytes(FindEntry(0, "SCRS", c.id));
        // 28 header bytes and an empty title take 30 bytes, so the version word can be read.
        ASSERT_GE(bytes.size(), 30u);
        EXPECT_EQ(Read16(bytes, 0), 5);
        std::vector<ObjectSpan> objects;
        ASSERT_TRUE(WalkScreen(bytes, &objects));
        std::vector<std::pair<int, int>> actual;
        for (const ObjectSpan& span : objects) actual.emplace_back(span.type, span.id);
        // Unlike the resource table, the objects are compared in record order; screen 128, for
        // instance, holds picture buttons 7 down to 3 after edit field 17.
        EXPECT_EQ(actual, c.objects);
    }
}

// The pointer leads into the caller's vector, so it is good only until that vector is filled again
// by another walk. Null means that no object has the id.
const ObjectSpan* FindObject(const std::vector<ObjectSpan>& objects, int id) {
    for (const ObjectSpan& span : objects) {
        if (span.id == id) return &span;
    }
    return nullptr;
}

TEST(ScreenRecord, MainScreenObjectsByteForByte) {
    struct Case {
        const char* name;
        int id;
        Bytes expected;
    };
    const Case cases[] = {
        {"picture button 2 with picture 1", 2,
         {0x09, 0x00, 0x02, 0x00, 0xE1, 0x00, 0x0F, 0x00, 0x2B, 0x01, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x08, 'U', 'n', 't', 'i', 't', 'l', 'e', 'd', 0x00, 0x01, 0x00}},
        {"hidden edit field 17 above the client area", 17,
         {0x00, 0x00, 0x11, 0x00, 0x86, 0xFF, 0x0A, 0x00, 0x96, 0xFF, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x19, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {"registered sign in the single-byte code page", 14,
         {0x07, 0x00, 0x0E, 0x00, 0x2F, 0x00, 0xA8, 0x00, 0x3C, 0x00, 0xB2, 0x00, 0x04, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x01, 0xAE}},
        {"Quit with its mnemonic", 1,
         {0x01, 0x00, 0x01, 0x00, 0x42, 0x01, 0xA5, 0x01, 0x5C, 0x01, 0xEB, 0x01, 0x04, 0x00, 0x00, 0x00,
          0x00, 0x00, 'Q', 0x00, 0x05, '&', 'Q', 'u', 'i', 't'}},
    };
    const Bytes bytes = EntryBytes(FindEntry(0, "SCRS", 128));
    std::vector<ObjectSpan> objects;
    ASSERT_TRUE(WalkScreen(bytes, &objects));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectSpan* span = FindObject(objects, c.id);
        ASSERT_NE(span, nullptr);
        // The whole span is compared, so captions, pad bytes and type-specific tails count as
        // well. Field 17's words 0xFF86 and 0xFF96 are the signed top and bottom, -122 and -106.
        EXPECT_EQ(Bytes(bytes.begin() + span->begin, bytes.begin() + span->end), c.expected);
    }
}

TEST(ScreenRecord, OptionScreenTailsAndFlags) {
    // Item accounts: edit 7 has flags bits 2 and 18, integer kind, length 4, border 1.
    const Bytes items = EntryBytes(FindEntry(0, "SCRS", 130));
    std::vector<ObjectSpan> objects;
    ASSERT_TRUE(WalkScreen(items, &objects));
    const ObjectSpan* edit = FindObject(objects, 7);
    ASSERT_NE(edit, nullptr);
    // Type, id, rectangle and font take 2 + 2 + 8 + 2 = 14 bytes, which puts the flags at offset
    // 14.
    EXPECT_EQ(Read32(items, edit->begin + 14), 0x00040004u);
    // The tail is addressed from the end because the caption before it varies in length.
    const Bytes editTail(items.data() + edit->end - 8, items.data() + edit->end);
    EXPECT_EQ(editTail, (Bytes{0x00, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(items[22], 14);  // default button
    EXPECT_EQ(items[23], 13);  // cancel button

    // Job cards: radio 9 marks the screen modified (flag 4), group 0 and a pad byte.
    const Bytes jobs = EntryBytes(FindEntry(0, "SCRS", 129));
    // This walk refills the vector, so edit is no longer valid from here on.
    ASSERT_TRUE(WalkScreen(jobs, &objects));
    const ObjectSpan* radio = FindObject(objects, 9);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(Read32(jobs, radio->begin + 14), 4u);
    EXPECT_EQ(Bytes(jobs.begin() + radio->end - 2, jobs.begin() + radio->end), (Bytes{0x00, 0x00}));

    // Wait Known: read-only and display-only fields, lengths 256 and 26.
    const Bytes known = EntryBytes(FindEntry(0, "SCRS", 6));
    ASSERT_TRUE(WalkScreen(known, &objects));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(Read32(known, objects[0].begin + 14), 0x80400000u);
    // The length word starts at the third byte of the eight-byte tail, hence six bytes before the
    // end; 256 would not fit a single byte.
    EXPECT_EQ(Read16(known, objects[0].end - 6), 256);
    EXPECT_EQ(Read16(known, objects[1].end - 6), 26);
}

// The notices are one line each in their 14-pixel-high statics, so they must
// fit the width: a longer QuickBooks notice lost its last word on screen.
TEST(ScreenRecord, MainScreenTrademarkNoticesNameOnlyTheProducts) {
    const Bytes bytes = EntryBytes(FindEntry(0, "SCRS", 128));
    std::vector<ObjectSpan> objects;
    ASSERT_TRUE(WalkScreen(bytes, &objects));
    // A missing object gives an empty string, so the comparison fails with a message rather than
    // reading through a null pointer. The length byte bounds the text, which leaves the pad byte
    // out.
    const auto caption = [&](int id) {
        const ObjectSpan* span = FindObject(objects, id);
        if (span == nullptr) return std::string();
        const std::size_t length = bytes[span->begin + 20];
        return std::string(bytes.data() + span->begin + 21, bytes.data() + span->begin + 21 + length);
    };
    EXPECT_EQ(caption(18), "Talvero is a registered trademark.");
    EXPECT_EQ(caption(19), "QuickBooks is a registered trademark.");
}

}  // namespace
