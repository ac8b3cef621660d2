// The string table, the frame menu and the accelerator table hold exactly
// the system's texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "table_test.h"

namespace {

// Compares the text resources with literal copies kept here: strings by id, then the menu and the
// accelerator table as whole scripts. Each test finds its entry through FindEntry and reads it
// through EntryText, so the comparison covers the full stored length. A text changed in the
// resources has to be changed here too.
TEST(StringTable, EveryStringHasItsExactText) {
    struct Case {
        int id;
        const char* text;
    };
    // The ids have gaps, for example from 21 to 2049, so each row carries its own id and its
    // position means nothing. Placeholders such as %s and %lld are compared as plain characters;
    // nothing is formatted here.
    const Case cases[] = {
        {1, "LISTXFR"},
        {2, "Talvero/QuickBooks Conversion Utility"},
        {3, "Version 1.0.1"},
        {4, "The report has successfully printed."},
        {5, "The report has been canceled by the user."},
        {6, "Errors occurred printing the report."},
        {7, "Errors were returned from the printer. Please check it and try again."},
        {8, "Are you sure you wish to cancel this report?"},
        {9, "Bad Date Format. (MM/DD/YY)"},
        {10, "Bad Date Format. (MM/YY)"},
        {11, "Bad Time Format. (HH:MMA)"},
        {12, "Bad Time Format. (HH:MM:SSA)"},
        {13, "Please wait..."},
        {14, "Do you wish to save your changes?"},
        {15, "Are you sure you wish to delete this record?"},
        {16, "Errors occurred opening the window."},
        {17, "Errors occurred building the list."},
        {18, "Errors occurred saving the record."},
        {19, "Errors occurred deleting the record."},
        {20, "The search has been canceled."},
        {21, "No records were found."},
        {2049, "The export file has been converted.  Click OK to continue."},
        {2050, "The Utility was unable to convert the export file."},
        {2051, "The file you have chosen does not contain QuickBooks %s list information."},
        {2052, "There was a problem opening one fo the files."},
        {2053, "That list is not converted by this utiliy."},
        {2054, "Conversion has been canceled."},
        {2055, "Unknown return code from conversion routines."},
        {2056, "The file you have chosen is not a QuickBooks export file."},
        {2057, "Some values did not fit their columns in the import file and were cut: %lld in all, the first on "
               "line %lld."},
        {2081, "Invalid Account Number."},
        {2082, "The file name is too long."},
        {2083, "The path is too long."},
        {2084, "%s is the export being converted; choose another name."},
        {2085, "%s cannot be created: its folder is on a read-only file system."},
        {2086, "%s cannot be created: you may not write in its folder."},
        {2087, "%s cannot be created: its folder does not exist."},
        {2088, "%s cannot be created: %s."},
        {2089, "%s cannot be replaced: it is on a read-only file system."},
        {2090, "%s cannot be replaced: you may not write to it."},
        {2091, "%s cannot be replaced: it is not a plain file."},
        {2092, "%s cannot be replaced: %s."},
        {2093, "There is not enough memory to show the file dialog."},
        {32769, "The export file has not been converted yet. \n\nClick OK to return to Main Window. \n"
                "Click Cancel to resume converting."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ResourceEntry* entry = FindEntry(RT_STRING, nullptr, c.id);
        // EntryText turns a missing entry into an empty string, so without this stop a missing id
        // would show up as a wrong text.
        ASSERT_NE(entry, nullptr);
        // Held without a terminator: the size is the text's length.
        EXPECT_EQ(EntryText(entry), c.text);
    }
}

TEST(StringTable, LineFeedsAreSingleCharacters) {
    // This is the one text in the table above with line breaks: two in a row after the first
    // sentence and one after the second, which makes the three counted below.
    const std::string text = EntryText(FindEntry(RT_STRING, nullptr, 32769));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // A backslash here would mean that an escape was stored as two characters instead of one line
    // feed.
    EXPECT_EQ(text.find('\\'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(FrameMenu, ListsTheEightItemsWithTheirIds) {
    // The menu is held as script text. The doubled backslash in these literals means that the
    // entry contains a backslash and a t before the shortcut, not a tab character. Spaces, line
    // ends and the final END line count as well. The separator is one of the eight items and has
    // no id.
    const std::string expected =
        "POPUP \"&File\"\n"
        "    MENUITEM \"E&xit\", 1032\n"
        "END\n"
        "POPUP \"&Edit\"\n"
        "    MENUITEM \"&Undo\\tCtrl+Z\", 1033\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"Cu&t\\tCtrl+X\", 1034\n"
        "    MENUITEM \"&Copy\\tCtrl+C\", 1035\n"
        "    MENUITEM \"&Paste\\tCtrl+V\", 1036\n"
        "    MENUITEM \"C&lear\\tDelete\", 1037\n"
        "    MENUITEM \"Select &All\", 1038\n"
        "END\n";
    // If the menu entry is missing, EntryText gives an empty string and the comparison fails
    // without reading through a null pointer.
    EXPECT_EQ(EntryText(FindEntry(RT_MENU, nullptr, 1)), expected);
}

TEST(AcceleratorTable, ThreeVirtualKeyEntries) {
    // The command ids are those of menu items: 1034 is Cut, 1035 Copy and 1036 Paste. These keys
    // are a second way to commands whose Ctrl shortcuts the menu shows, so renumbering an item
    // affects both tables.
    const std::string expected =
        "VK_DELETE, 1034, VIRTKEY, SHIFT\n"
        "VK_INSERT, 1035, VIRTKEY, CONTROL\n"
        "VK_INSERT, 1036, VIRTKEY, SHIFT\n";
    EXPECT_EQ(EntryText(FindEntry(RT_ACCELERATOR, nullptr, 1)), expected);
}

}  // namespace
