/*
 * Runs the open and save dialogs with scripted keys, clicks and callbacks, and checks the lists,
 * the message boxes and the path returned. A dialog call does not return until the dialog closes,
 * so the input is queued beforehand and played while it is up. Callbacks queued with ScriptCall
 * run at their place among the keys, which lets them look at the dialog between two steps; the
 * locals they refer to must live until the dialog call returns. Each test gets its own temporary
 * folder, and the fixture restores the current directory, which a successful choice changes for
 * the whole process.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/detail/nonclient.h"
#include "platform/dialogs.h"

namespace {

namespace fs = std::filesystem;

// Pairs of label and pattern, each ended by a zero, with an empty string closing the list. The
// literal's own terminator supplies that last zero.
const char Filter[] = "QuickBooks Export File (*.iif)\0*.iif\0All Files (*.*)\0*.*\0";

// Holds the request and the storage it points to. The file buffer and the initial folder are
// members because the request keeps plain pointers to them that must stay valid during the dialog
// call.
class FileDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previous = fs::current_path();
        char pattern[] = "listxfr-dialog-XXXXXX";
        const fs::path base = fs::temp_directory_path();
        const std::string templ = (base / pattern).string();
        // mkdtemp replaces the X characters in place, so it needs a writable copy ending in a
        // zero.
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        m_folder = fs::path(name.data());
        // One name has its extension in capitals, one does not match the filter, one is hidden by
        // a leading dot and one contains spaces. The list is expected to match extensions without
        // regard to case and to leave out the hidden one.
        for (const char* file : {"accounts.IIF", "notes.txt", ".hidden.iif", "A long file name with spaces.iif"})
            std::ofstream(m_folder / file) << "x";
        fs::create_directory(m_folder / "sub");
        fs::create_directory(m_folder / ".secret");
        std::ofstream(m_folder / "sub" / "inner.iif") << "x";
        std::memset(m_file, 0, sizeof m_file);
        m_request.hwndOwner = m_parent;
        m_request.lpstrFilter = Filter;
        // Filter numbers start at 1, so this selects the *.iif pair.
        m_request.nFilterIndex = 1;
        m_request.lpstrFile = m_file;
        m_request.nMaxFile = sizeof m_file;
        m_initial = m_folder.string();
        m_request.lpstrInitialDir = m_initial.c_str();
        m_request.lpstrTitle = "Choose";
    }
    void TearDown() override {
        // Leaves the test folder before removing it. Passing an error code keeps a failed removal
        // from throwing.
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        UiTest::TearDown();
    }
    static HWND DialogWindow() { return FindWindow(FileDialogClassName, nullptr); }
    // The texts of every list box of the dialog, in creation order.
    static std::vector<std::vector<std::string>> Lists() {
        std::vector<std::vector<std::string>> lists;
        // Goes through the control identifiers in order and keeps the list boxes, so that the
        // files come out as element 0 and the folders as element 1.
        for (int id = 100; id < 120; ++id) {
            HWND control = GetDlgItem(DialogWindow(), id);
            char name[32] = {};
            if (control == nullptr || GetClassName(control, name, sizeof name) == 0 || std::string(name) != "LISTBOX") continue;
            std::vector<std::string> texts;
            const int count = static_cast<int>(SendMessage(control, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[256] = {};
                SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                texts.emplace_back(text);
            }
            lists.push_back(texts);
        }
        return lists;
    }
    // Home followed by Shift+End selects the whole field, so the typed text replaces what was
    // there; Return then confirms. The name field must have the focus.
    static void Retype(const char* text) {
        ScriptKey(VK_HOME);
        ScriptKey(VK_END, ScriptShift);
        ScriptType(text);
        ScriptKey(VK_RETURN);
    }

    fs::path m_previous;
    fs::path m_folder;
    std::string m_initial;
    char m_file[1024];
    OPENFILENAME m_request{};
};

// The missing name brings up a message box over the dialog. The next Return answers the box, not
// the dialog, which must still be there for the second name.
TEST_F(FileDialogTest, OpenListsByTypeAndNeedsAnExistingFile) {
    m_request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ScriptCall([&] {
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(lists[0], (std::vector<std::string>{"A long file name with spaces.iif", "accounts.IIF"}));
        EXPECT_EQ(lists[1], (std::vector<std::string>{"[..]", "[sub]"}));
        // The owner is disabled while the dialog is up and must be enabled again after it closes.
        EXPECT_FALSE(IsWindowEnabled(m_parent));
    });
    ScriptType("missing.iif");
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(FindWindow(MessageBoxClassName, nullptr), nullptr); });
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(DialogWindow(), nullptr); });
    Retype("A long file name with spaces.iif");
    ASSERT_TRUE(GetOpenFileName(&m_request));
    const fs::path chosen = m_folder / "A long file name with spaces.iif";
    EXPECT_EQ(std::string(m_file), chosen.string());
    // nFileOffset is the index in the returned path at which the bare file name begins.
    EXPECT_EQ(std::string(m_file + m_request.nFileOffset), "A long file name with spaces.iif");
    EXPECT_EQ(fs::current_path(), m_folder);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
    EXPECT_EQ(DialogWindow(), nullptr);
}

// A name is typed before Escape, so the test shows that neither the caller's buffer nor the
// current directory picks up anything from an abandoned dialog.
TEST_F(FileDialogTest, CancelChangesNothing) {
    std::strcpy(m_file, "keep");
    const fs::path before = fs::current_path();
    ScriptType("accounts.IIF");
    ScriptKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&m_request));
    EXPECT_STREQ(m_file, "keep");
    EXPECT_EQ(fs::current_path(), before);
}

// A typed folder name opens that folder and does not end the dialog. "../notes.txt" is then taken
// relative to the folder shown, "sub", and comes back without the "..". It is accepted although
// the *.iif filter does not list it.
TEST_F(FileDialogTest, TypedFoldersAndPathsMove) {
    m_request.Flags = OFN_FILEMUSTEXIST;
    ScriptType("sub");
    ScriptKey(VK_RETURN);
    ScriptCall([&] {
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(lists[0], std::vector<std::string>{"inner.iif"});
        // The folder line shows the end of the path when it is long.
        char line[1024] = {};
        GetWindowText(GetDlgItem(DialogWindow(), 106), line, sizeof line);
        const std::string shown = line;
        ASSERT_GE(shown.size(), 4u);
        const std::string full = (m_folder / "sub").string();
        // A shortened line such as ".../x/sub" loses its three dots, and what is left must be the
        // end of the full path.
        const std::string tail = shown.rfind("...", 0) == 0 ? shown.substr(3) : shown;
        EXPECT_EQ(full.substr(full.size() - tail.size()), tail);
        EXPECT_NE(tail.find("/sub"), std::string::npos);
    });
    ScriptType("../notes.txt");
    ScriptKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&m_request));
    EXPECT_EQ(std::string(m_file), (m_folder / "notes.txt").string());
}

TEST_F(FileDialogTest, DoubleClickOpensAFolderAndTheTypeListFilters) {
    ScriptCall([&] {
        HWND folders = GetDlgItem(DialogWindow(), 107);
        RECT row{};
        // Row 1 is "[sub]", as row 0 is "[..]". The rectangle is relative to the list box, hence
        // the conversion to screen coordinates before the click.
        SendMessage(folders, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        POINT point{row.left + 10, (row.top + row.bottom) / 2};
        ClientToScreen(folders, &point);
        ScriptDoubleClickAt(point);
        // Queued from inside a running callback, after the double click, so it sees the lists of
        // the folder just opened.
        ScriptCall([&] { EXPECT_EQ(Lists()[0], std::vector<std::string>{"inner.iif"}); });
        ScriptAltKey('T');
        ScriptKey(VK_DOWN);  // All Files
        ScriptCall([&] { EXPECT_EQ(Lists()[0], std::vector<std::string>{"inner.iif"}); });
        // Moves the focus to the folder list, where Home selects the first row.
        ScriptAltKey('D');
        ScriptKey(VK_HOME);
        ScriptKey(VK_RETURN);  // [..]
        ScriptCall([&] {
            // With all files shown "notes.txt" appears, but the name with a leading dot stays out.
            EXPECT_EQ(Lists()[0], (std::vector<std::string>{"A long file name with spaces.iif", "accounts.IIF", "notes.txt"}));
        });
        ScriptKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&m_request));
}

TEST_F(FileDialogTest, SaveProposesTheNameAndAsksBeforeReplacing) {
    m_request.lpstrFilter = "All Files (*.*)\0*.*\0";
    m_request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    std::strcpy(m_file, "notes.txt");
    // The focus starts in the name field, which already holds the name from the caller's buffer.
    ScriptCall([&] {
        char name[64] = {};
        GetWindowText(GetFocus(), name, sizeof name);
        EXPECT_STREQ(name, "notes.txt");
    });
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(FindWindow(MessageBoxClassName, nullptr), nullptr); });
    // Answering No returns to the dialog without a result, so the name has to be confirmed again
    // and the question comes a second time.
    ScriptType("n");  // No: the dialog stays
    ScriptCall([&] { EXPECT_NE(DialogWindow(), nullptr); });
    Retype("notes.txt");
    ScriptType("y");  // Yes: replace
    ASSERT_TRUE(GetSaveFileName(&m_request));
    EXPECT_EQ(std::string(m_file), (m_folder / "notes.txt").string());
    EXPECT_EQ(fs::current_path(), m_folder);
}

// A path through a folder that does not exist is refused with a message. The plain name then gets
// the default extension, "out" becoming "out.txt".
TEST_F(FileDialogTest, SaveNeedsAnExistingFolder) {
    m_request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    m_request.lpstrDefExt = "txt";
    ScriptType("nowhere/out");
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(FindWindow(MessageBoxClassName, nullptr), nullptr); });
    ScriptKey(VK_RETURN);
    Retype("out");
    ASSERT_TRUE(GetSaveFileName(&m_request));
    EXPECT_EQ(std::string(m_file), (m_folder / "out.txt").string());
    // The dialog only returns a path; creating the file is left to the caller.
    EXPECT_FALSE(fs::exists(m_folder / "out.txt"));
}

// Without an initial folder the dialog starts in the current directory, "sub" at first. Choosing a
// file one level up moves the current directory there, and the second dialog must list that
// folder.
TEST_F(FileDialogTest, NextDialogOpensInTheChosenFolder) {
    m_request.lpstrInitialDir = nullptr;
    fs::current_path(m_folder / "sub");
    ScriptType("../accounts.IIF");
    ScriptKey(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&m_request));
    EXPECT_EQ(fs::current_path(), m_folder);
    ScriptCall([&] { EXPECT_EQ(Lists()[1], (std::vector<std::string>{"[..]", "[sub]"})); });
    ScriptKey(VK_ESCAPE);
    EXPECT_FALSE(GetSaveFileName(&m_request));
}

TEST_F(FileDialogTest, ReadOnlyBoxShowsUnlessHidden) {
    struct Case {
        const char* name;
        DWORD flags;
        bool shown;
    };
    const Case cases[] = {{"hidden", OFN_HIDEREADONLY, false}, {"shown", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_request.Flags = c.flags;
        bool found = false;
        ScriptCall([&] { found = FindWindow(FileDialogClassName, nullptr) != nullptr && GetDlgItem(DialogWindow(), 108) != nullptr; });
        if (c.shown) {
            // Alt+R ticks the box and Alt+N brings the focus back to the name field; without the
            // second key the file name would be typed elsewhere.
            ScriptAltKey('R');
            ScriptAltKey('N');
        }
        ScriptType("accounts.IIF");
        ScriptKey(VK_RETURN);
        ASSERT_TRUE(GetOpenFileName(&m_request));
        EXPECT_EQ(found, c.shown);
        // The state of the box is written back into the request's flags.
        EXPECT_EQ((m_request.Flags & OFN_READONLY) != 0, c.shown);
        Pump();
    }
}

// File names are UTF-8; the dialog shows and takes them in the platform's
// code page (Windows-1252), and a name it cannot show is still chosen.
TEST_F(FileDialogTest, NamesBeyondAsciiAreShownInTheCodePageAndReturnedAsTheyAre) {
    const std::string umlaut = "M\xC3\xBCller.iif";            // shown as M, 0xFC, ller.iif
    const std::string euro = "\xE2\x82\xAC 5.iif";             // shown as 0x80, " 5.iif"
    const std::string omega = "\xCE\xA9.iif";                  // no 8-bit form: shown as ?.iif
    for (const std::string& name : {umlaut, euro, omega}) std::ofstream(m_folder / name) << "x";
    ScriptCall([&] {
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), 2u);
        for (const char* shown : {"M\xFCller.iif", "\x80 5.iif", "?.iif"})
            EXPECT_NE(std::find(lists[0].begin(), lists[0].end(), shown), lists[0].end()) << shown;
    });
    // Each name is typed as it is shown. For "?.iif" the question mark has lost the real letter,
    // so the dialog has to find the file behind the shown name instead of converting the text
    // back.
    struct Case {
        const char* typed;
        const std::string& chosen;
    } const cases[] = {{"M\xFCller.iif", umlaut}, {"\x80 5.iif", euro}, {"?.iif", omega}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptType(c.typed);
        ScriptKey(VK_RETURN);
        ASSERT_TRUE(GetOpenFileName(&m_request));
        EXPECT_EQ(std::string(m_file), (m_folder / c.chosen).string());
    }
}

// A path that would be cut names another file: it is refused in the
// dialog, which stays for another choice.
TEST_F(FileDialogTest, APathThatDoesNotFitIsRefusedInTheDialog) {
    std::vector<std::string> boxes;
    char small[8] = {};
    // Eight bytes cannot hold the full path of any file in the test folder.
    m_request.lpstrFile = small;
    m_request.nMaxFile = sizeof small;
    // One message whether the file exists or not.
    ScriptType("accounts.IIF");
    ScriptKey(VK_RETURN);
    ScriptCall([&] { boxes.push_back(ShownBoxText()); });
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(DialogWindow(), nullptr); });
    Retype("missing.iif");
    ScriptCall([&] { boxes.push_back(ShownBoxText()); });
    ScriptKey(VK_RETURN);
    ScriptCall([&] { EXPECT_NE(DialogWindow(), nullptr); });
    ScriptKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&m_request));
    EXPECT_EQ(ScriptExhaustedCount(), 0) << "a box the script did not answer";
    EXPECT_EQ(boxes, (std::vector<std::string>{"The path is too long.", "The path is too long."}));
    // A refused path is not a dialog failure: after the cancel the extended error is 0 and the
    // small buffer is still empty.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(small, "");
}

// A folder the user may not read says so and the dialog stays where it
// was. Rights bind a user, not root: as root the dialog runs as nobody.
TEST_F(FileDialogTest, AFolderThatCannotBeReadSaysSo) {
    fs::create_directory(m_folder / "locked");
    fs::permissions(m_folder / "locked", fs::perms::none);
    // mkdtemp makes a folder that only its owner may enter. It is opened for reading to others so
    // that the dialog can list it when running as another user.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    const bool asNobody = geteuid() == 0;
    if (asNobody) {
        // Changes only the effective user; the real one stays root, which is what allows the
        // switch back below.
        ASSERT_EQ(seteuid(65534), 0);
    }
    std::vector<std::string> boxes;
    std::vector<std::vector<std::string>> before;
    ScriptCall([&] { before = Lists(); });
    ScriptType("locked");
    ScriptKey(VK_RETURN);
    ScriptCall([&] { boxes.push_back(ShownBoxText()); });
    ScriptKey(VK_RETURN);
    ScriptCall([&] {
        ASSERT_NE(DialogWindow(), nullptr);
        EXPECT_EQ(Lists(), before) << "still the first folder's lists";
    });
    ScriptKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&m_request));
    EXPECT_EQ(ScriptExhaustedCount(), 0) << "a box the script did not answer";
    if (asNobody) {
        // Comes before the permissions are restored, because only the owner of a folder or root
        // may change them.
        EXPECT_EQ(seteuid(0), 0);
    }
    // Gives the rights back so that TearDown can remove the folder. The assertion on the boxes
    // stands after this, since a failure there leaves the test at once.
    fs::permissions(m_folder / "locked", fs::perms::owner_all);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The folder cannot be read.\nYou may not read this folder."), std::string::npos) << boxes[0];
}

// The caller's check comes after the dialog's own and before the question
// to replace a file: a refused file is not offered for replacing.
TEST_F(FileDialogTest, TheCallersCheckRefusesWithItsReasonBeforeTheReplaceQuestion) {
    std::vector<std::string> boxes;
    // Static so that the check below can use it without a capture; a lambda with captures would
    // not convert to a plain function pointer. It outlives the test and is therefore cleared
    // first.
    static std::vector<std::string> asked;
    asked.clear();
    m_request.lpstrFilter = "All Files (*.*)\0*.*\0";
    m_request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // Returning 1 accepts the path. Returning 0 refuses it, and the text written to the message
    // buffer is what the box shows.
    m_request.lpfnCheck = [](const char* path, char* message, int size, LPARAM) {
        asked.emplace_back(path);
        if (std::strstr(path, "accounts") == nullptr) return 1;
        std::snprintf(message, static_cast<std::size_t>(size), "%s is taken", path);
        return 0;
    };
    ScriptType("accounts.IIF");
    ScriptKey(VK_RETURN);
    ScriptCall([&] { boxes.push_back(ShownBoxText()); });
    ScriptKey(VK_RETURN);  // OK in the box
    Retype("notes.txt");
    ScriptCall([&] { boxes.push_back(ShownBoxText()); });
    ScriptType("y");  // Yes: replace
    ASSERT_TRUE(GetSaveFileName(&m_request));
    EXPECT_EQ(ScriptExhaustedCount(), 0) << "a box the script did not answer";
    const std::string refused = (m_folder / "accounts.IIF").string();
    const std::string taken = (m_folder / "notes.txt").string();
    EXPECT_EQ(asked, (std::vector<std::string>{refused, taken}));
    // "accounts.IIF" exists as well, yet it gets only the refusal and no question about replacing
    // it.
    EXPECT_EQ(boxes, (std::vector<std::string>{refused + " is taken", taken + " already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(std::string(m_file), taken);
}

// Both calls return false, so the extended error has to tell them apart: a missing request sets a
// code, and a later cancel must reset it to 0.
TEST_F(FileDialogTest, TheLastErrorTellsACancelFromADialogThatCouldNotBeShown) {
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    ScriptKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&m_request));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Going into a folder of 2,000 files: both lists' bars show a thumb, drawn
// as a full repaint would draw them, and the wheel scrolls the list under
// the pointer.
TEST_F(FileDialogTest, ScrollBarsFollowTheFolderAndTheWheelScrolls) {
    const fs::path many = m_folder / "many";
    fs::create_directory(many);
    for (int i = 0; i < 2000; ++i) std::ofstream(many / ("file" + std::to_string(i) + ".iif")) << "x";
    // Enough folders that the second list overflows too and needs its own scroll bar.
    for (int i = 0; i < 30; ++i) fs::create_directory(many / ("folder" + std::to_string(i)));
    static const auto barPixels = [](HWND list) {
        // The bar's rectangle is relative to the window's top left corner, so the window's screen
        // position is added to reach its pixels on the desktop.
        const RECT bar = NonClientScrollBarRect(list, 1);
        RECT frame{};
        GetWindowRect(list, &frame);
        std::vector<std::uint32_t> pixels;
        for (int y = frame.top + bar.top; y < frame.top + bar.bottom; ++y)
            for (int x = frame.left + bar.left; x < frame.left + bar.right; ++x) pixels.push_back(GetDesktopFramebuffer()->Row(y)[x]);
        return pixels;
    };
    ScriptType("many");
    ScriptKey(VK_RETURN);
    ScriptCall([&] {
        for (int id : {102, 107}) {
            SCOPED_TRACE(id);
            HWND list = GetDlgItem(DialogWindow(), id);
            int maximum = 0;
            GetScrollRange(list, SB_VERT, nullptr, &maximum);
            EXPECT_GT(maximum, 0);
            // The pixels are taken before the forced repaint. Taken after it, the comparison would
            // set two full repaints side by side and miss a bar left out of date.
            const std::vector<std::uint32_t> shown = barPixels(list);
            RedrawNonClient(list);
            EXPECT_EQ(shown, barPixels(list));
        }
        ScriptWheel(WindowCentre(GetDlgItem(DialogWindow(), 102)), -2);
        ScriptCall([&] {
            // Two notches down move the list by 6 rows, three per notch, while the folder list,
            // which is not under the pointer, stays at the top.
            EXPECT_EQ(SendMessage(GetDlgItem(DialogWindow(), 102), LB_GETTOPINDEX, 0, 0), 6);
            EXPECT_EQ(SendMessage(GetDlgItem(DialogWindow(), 107), LB_GETTOPINDEX, 0, 0), 0);
        });
        ScriptKey(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileName(&m_request));
}

}  // namespace

