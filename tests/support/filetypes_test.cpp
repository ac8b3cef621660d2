/*
 * Checks how file types are stored and turned into a file dialog filter: pairs of zero-terminated
 * strings, with one more zero ending the list. Since zeros occur inside the filter, results are
 * compared by explicit length, not as C strings. A filter built without a caller's buffer is
 * allocated and goes back through FreeFileFilter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/filetypes.h"
#include "support/memory.h"

namespace {

std::string Bytes(const char* data, int count) { return std::string(data, static_cast<std::size_t>(count)); }

void AddType(FileTypeList& list, const char* extension, const char* description) {
    char buffer[FileTypeExtensionSize];
    SetFileTypeExtension(buffer, extension);
    // Index -1 adds at the end, so types keep the order in which they were added.
    ASSERT_GE(AddFileType(list, -1, buffer, description), 0);
}

TEST(FileTypes, ExtensionLosesOneDotAndIsUpperCaseOfAtMostThree) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } const cases[] = {
        {"dotted", ".iif", "IIF"}, {"plain", "iif", "IIF"},   {"long", "html", "HTM"},
        {"two dots", "..x", ".X"}, {"empty", "", ""},         {"null", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without a terminator, so the comparison also depends on the function writing one,
        // even for empty or null text.
        char buffer[FileTypeExtensionSize] = {'z', 'z', 'z', 'z'};
        SetFileTypeExtension(buffer, c.text);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(FileTypes, DescriptionIsBoundedAndNullIsEmpty) {
    FileTypeList list;
    AddType(list, "iif", "0123456789012345678901234567890123456789");
    AddType(list, "txt", nullptr);
    FileType type{};
    ASSERT_EQ(list.Get(0, &type, sizeof type), 1);
    // The 40 characters given are cut to 31.
    EXPECT_STREQ(type.description, "0123456789012345678901234567890");
    EXPECT_STREQ(type.extension, "IIF");
    ASSERT_EQ(list.Get(1, &type, sizeof type), 1);
    EXPECT_STREQ(type.description, "");
}

TEST(FileTypes, FilterOfTheExportTypeWithAllFiles) {
    FileTypeList list;
    AddType(list, "iif", "QuickBooks Export File");
    // One byte for the final zero, 22 for the description and 15 for the rest of the pair: "
    // (*.iif)" is 8, "*.iif" is 5, and each string has a terminator. The all-files pair is not
    // included; its 20 bytes bring the full filter to 58.
    EXPECT_EQ(FileFilterSize(list), 1 + 22 + 15);
    char* filter = BuildFileFilter(list, 1, nullptr, 0);
    ASSERT_NE(filter, nullptr);
    const std::string expected("QuickBooks Export File (*.iif)\0*.iif\0All Files (*.*)\0*.*\0\0", 58);
    EXPECT_EQ(Bytes(filter, 58), expected);
    FreeFileFilter(filter);
    EXPECT_EQ(Bytes(AllFilesFilter, AllFilesPairSize + 1), std::string("All Files (*.*)\0*.*\0\0", 21));
}

TEST(FileTypes, EmptyListWithoutAllFilesIsAnEmptyFilter) {
    FileTypeList list;
    char* filter = BuildFileFilter(list, 0, nullptr, 0);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter[0], '\0');
    FreeFileFilter(filter);
}

TEST(FileTypes, SmallBufferStopsAfterTheFirstPairAndStillEndsTheList) {
    FileTypeList list;
    AddType(list, "iif", "Export");
    AddType(list, "txt", "Text");
    // "Export (*.iif)" 15, "*.iif" 6, then room for the end only.
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    // The first pair takes 21 bytes and the final zero 1, so 22 of the 23 are written. The second
    // type would need 19 more, so it is left out whole rather than cut, and so is the all-files
    // pair.
    ASSERT_EQ(BuildFileFilter(list, 1, buffer, 23), buffer);
    EXPECT_EQ(Bytes(buffer, 23), std::string("Export (*.iif)\0*.iif\0\0x", 23));
    EXPECT_EQ(buffer[23], 'x');
}

TEST(FileTypes, NoMemoryForTheFilterGivesNull) {
    FileTypeList list;
    AddType(list, "iif", "QuickBooks Export File");
    // Set after the type is added, so the refusal falls on the filter's own allocation.
    MemSetFaultPlan(MemFaultPlan{1, -1, 0});
    EXPECT_EQ(BuildFileFilter(list, 1, nullptr, 0), nullptr);
    // These tests have no fixture to clear the plan, so it would otherwise stay in force for later
    // tests.
    MemClearFaults();
}

}  // namespace
