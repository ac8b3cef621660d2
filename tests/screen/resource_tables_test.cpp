/*
 * Loads the font and picture tables from records built in each test and checks what ends up in
 * them. Records go into m_resources, Install hands them to the program, and LoadFonts or
 * LoadPictures then reads them, so Install has to follow the last Add and precede the load. Font
 * requests are read back from GDI, which checks what was really asked for and not just what the
 * FontObject remembers. The fixture supplies the frame window that fonts are measured on and frees
 * both tables after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "objects/FontObject.h"
#include "objects/PictureObject.h"
#include "platform/gdi.h"
#include "screen_fixture.h"
#include "support/ItemArray.h"

namespace {

// Style and height take one byte each after the counted face. "MS Sans Serif" has 13 characters,
// so its record is 1 + 13 + 2 = 16 bytes with no pad.
RecordBuilder FontRecord(const std::string& face, int style, int height) {
    RecordBuilder record;
    record.Str(face).U8(style).U8(height);
    return record;
}

RecordBuilder PictureRecord(const std::string& name, const std::string& fileName) {
    RecordBuilder record;
    record.Str(name).Str(fileName);
    return record;
}

// Empty slots are skipped, so the result tells which fonts are present, in table order.
std::vector<int> FontIds() {
    std::vector<int> ids;
    for (std::int16_t i = 0; i < FontTable().Count(); ++i) {
        if (const FontObject* font = FontTable().At(i)) ids.push_back(font->Id());
    }
    return ids;
}

// A failed GetObject marks the test as failed but does not stop it; the caller then compares
// against the zeroed structure.
LOGFONT RequestOf(const FontObject& font) {
    LOGFONT request{};
    EXPECT_GT(GetObject(font.Font(), sizeof request, &request), 0);
    return request;
}

using FontTableTest = FrameworkTest;

TEST_F(FontTableTest, OnlyPresentRecordsLoadAfterTheSystemFont) {
    m_resources.Add("SCRF", 1, FontRecord("MS Sans Serif", 0, 11));
    m_resources.Add("SCRF", 3, FontRecord("MS Sans Serif", 0, 13));
    m_resources.Install();
    ASSERT_TRUE(LoadFonts());
    // No record was added for id 0, so the load makes that font itself. The gap at id 2 does not
    // end the load.
    EXPECT_EQ(FontIds(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(FindFont(2), nullptr);
    ASSERT_NE(FindFont(3), nullptr);
    EXPECT_EQ(FindFont(3)->Size(), 13);
    const FontObject* system = FindFont(0);
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->Face(), "System");
    EXPECT_NE(system->Font(), nullptr);
}

TEST_F(FontTableTest, FontsAreRequestedByCharacterHeightAndMeasured) {
    m_resources.Add("SCRF", 4, FontRecord("MS Sans Serif", 1, 13));
    m_resources.Add("SCRF", 5, FontRecord("Times New Roman", 0, 48));
    m_resources.Add("SCRF", 7, FontRecord("", 6, 12));
    m_resources.Install();
    ASSERT_TRUE(LoadFonts());

    const FontObject* heading = FindFont(5);
    ASSERT_NE(heading, nullptr);
    const LOGFONT headingRequest = RequestOf(*heading);
    // GDI takes a negative lfHeight as a character height and a positive one as a cell height, so
    // a record height of 48 has to be requested as -48.
    EXPECT_EQ(headingRequest.lfHeight, -48);
    EXPECT_EQ(headingRequest.lfWeight, 400);
    EXPECT_EQ(headingRequest.lfQuality, DRAFT_QUALITY);
    EXPECT_STREQ(headingRequest.lfFaceName, "Times New Roman");
    // The cell is taller than the character height it was asked for.
    EXPECT_GT(heading->Height(), 48);
    EXPECT_GT(heading->AverageWidth(), 0);

    const LOGFONT boldRequest = RequestOf(*FindFont(4));
    EXPECT_EQ(boldRequest.lfHeight, -13);
    // Style 1 turns the weight from 400 into 700.
    EXPECT_EQ(boldRequest.lfWeight, 700);

    // An empty face asks for the default face, keeping height and style.
    const FontObject* plain = FindFont(7);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Face(), nullptr);
    const LOGFONT plainRequest = RequestOf(*plain);
    EXPECT_EQ(plainRequest.lfHeight, -12);
    // Style 6 is 2 + 4, and those two bits bring out italic and underline.
    EXPECT_EQ(plainRequest.lfItalic, 1);
    EXPECT_EQ(plainRequest.lfUnderline, 1);
    EXPECT_NE(plain->Font(), nullptr);
}

TEST_F(FontTableTest, TruncatedRecordFailsTheLoadAndKeepsEarlierFonts) {
    m_resources.Add("SCRF", 1, FontRecord("MS Sans Serif", 0, 11));
    RecordBuilder truncated;
    truncated.Str("MS Sans Serif").U8(0);  // the height byte is missing
    m_resources.Add("SCRF", 2, truncated);
    m_resources.Add("SCRF", 3, FontRecord("MS Sans Serif", 0, 13));
    m_resources.Install();
    EXPECT_FALSE(LoadFonts());
    // Font 3 has a whole record but is missing too: the load stops at the first record it cannot
    // read.
    EXPECT_EQ(FontIds(), (std::vector<int>{0, 1}));
}

TEST_F(FontTableTest, WithoutAFrameTheFontIsCreatedButNotMeasured) {
    ScrSetFrameWindows(nullptr, nullptr);
    FontObject font;
    ASSERT_TRUE(font.Define("MS Sans Serif", 0, 11));
    // Create reports failure because measuring failed, yet the font handle and the id are already
    // set and stay so.
    EXPECT_FALSE(font.Create(9, ScrFrameWindow()));
    EXPECT_NE(font.Font(), nullptr);
    EXPECT_EQ(font.Id(), 9);
    EXPECT_EQ(font.Height(), 0);
    // Nothing to measure on, so the whole load fails at font 0.
    EXPECT_FALSE(LoadFonts());
    EXPECT_EQ(FontTable().Count(), 0);
}

TEST_F(FontTableTest, EveryLoadStartsFromAnEmptyTable) {
    m_resources.Add("SCRF", 1, FontRecord("MS Sans Serif", 0, 11));
    m_resources.Install();
    ASSERT_TRUE(LoadFonts());
    ASSERT_TRUE(LoadFonts());
    // The second load gives the same two ids and adds nothing to the first load's.
    EXPECT_EQ(FontIds(), (std::vector<int>{0, 1}));
    FreeFonts();
    EXPECT_EQ(FontTable().Count(), 0);
    EXPECT_EQ(FindFont(0), nullptr);
}

TEST_F(FontTableTest, PicturesKeepTheirNamesAndResourceIds) {
    m_resources.Add("SCRB", 1, PictureRecord("Accounts", "account.bmp"));
    m_resources.Add("SCRB", 6, PictureRecord("Customers", "customer.bmp"));
    m_resources.Install();
    ASSERT_TRUE(LoadPictures());
    // The count follows the records and not the highest id.
    EXPECT_EQ(PictureTable().Count(), 2);
    const PictureObject* customers = FindPicture(6);
    ASSERT_NE(customers, nullptr);
    EXPECT_STREQ(customers->Name(), "Customers");
    EXPECT_STREQ(customers->FileName(), "customer.bmp");
    // Loading stores only the two strings; no image exists yet.
    EXPECT_EQ(customers->Image(), nullptr);
    EXPECT_EQ(FindPicture(2), nullptr);
}

TEST_F(FontTableTest, BadPictureRecordEndsTheLoad) {
    m_resources.Add("SCRB", 1, PictureRecord("Accounts", "account.bmp"));
    RecordBuilder truncated;
    // The record ends after the name, where the file name should start.
    truncated.Str("Items");
    m_resources.Add("SCRB", 2, truncated);
    m_resources.Add("SCRB", 3, PictureRecord("Other Names", "othname.bmp"));
    m_resources.Install();
    EXPECT_FALSE(LoadPictures());
    EXPECT_EQ(PictureTable().Count(), 1);
}

TEST_F(FontTableTest, IdsAbove149AreNeverLookedAt) {
    m_resources.Add("SCRF", 149, FontRecord("MS Sans Serif", 0, 11));
    m_resources.Add("SCRF", 150, FontRecord("MS Sans Serif", 0, 13));
    m_resources.Install();
    ASSERT_TRUE(LoadFonts());
    // 149 is the last id tried. The record at 150 is passed over without failing the load.
    EXPECT_EQ(FontIds(), (std::vector<int>{0, 149}));
}

}  // namespace
