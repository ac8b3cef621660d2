// Bad inputs through the program, headless: bad files, paths the dialogs or
// the conversion must refuse, and option screens that cannot open. Each
// ends with its message, the input's bytes unchanged and no output that
// claims to be complete.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_fixture.h"
#include "screen/messagebox.h"

namespace {

// Every box the run showed, with its flags.
struct ShownBox {
    std::uint16_t flags;
    std::string text;
};
// File-wide because the hook is a plain function and cannot reach the fixture. SetUp and each case
// clear it, so counts refer to one run.
std::vector<ShownBox> g_boxes;

// The text is copied into a std::string, so the record does not depend on how long the caller's
// buffer lives.
void RecordBox(std::uint16_t flags, const char* text) { g_boxes.push_back({flags, text}); }

std::uint64_t HashOf(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    // Byte order counts as well as byte values, since each step multiplies the result so far. The
    // cast keeps bytes above 127 from being sign-extended over the upper bits.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Works on its own copy, so the vendors text that a caller passes stays usable for other cases.
std::string Replaced(std::string text, char from, char to) {
    for (char& c : text) c = c == from ? to : c;
    return text;
}

class GuiBadInputTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_boxes.clear();
        m_context.Listen(&RecordBox);
    }


    void Restart() {
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }

    // The texts of the boxes shown, without the result message.
    std::vector<std::string> OtherBoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : g_boxes) {
            // The last result is the message the test checks by itself. When there are no results,
            // every recorded box counts as another one.
            if (g_seen.results.empty() || box.text != g_seen.results.back()) texts.push_back(box.text);
        }
        return texts;
    }
};

constexpr const char* Unable = "The Utility was unable to convert the export file.";
constexpr const char* WindowFailed = "Errors occurred opening the window.";

// Each file's message is the one listxfr-convert prints for it. Input that
// ends before the list's own header row is refused: no file is written, so
// none may be reported as converted.
TEST_F(GuiBadInputTest, BadFilesShowTheirMessageAndLeaveTheInputAlone) {
    std::string everyByte;
    for (int round = 0; round < 16; ++round) {
        for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    }
    const std::string vendors = ReadFile(Fixture("vendors.iif"));
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
        bool writesOutput;
        // The second line of a failure, its paths left out.
        const char* cause = "";
    } const cases[] = {
        {"a megabyte of NUL bytes", std::string(1 << 20, '\0'), Unable, false,
         " holds 1048576 characters; a line may hold 8191 at most; nothing was written to "},
        {"CR-only line ends, as classic Mac exports write", Replaced(vendors, '\n', '\r'), Converted, true},
        {"the header rows and the list's column row", LinesThrough(vendors, "!VEND"), Converted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        g_boxes.clear();
        const std::string input = WriteIn("bad.iif", c.bytes);
        const std::uint64_t before = HashOf(ReadFile(input));
        const std::string output = m_folder + "/out.txt";
        RunPresses({Press{4, input, "out.txt", Press::Option::None, false}});
        ASSERT_EQ(g_seen.results.size(), 1u);
        const std::string cause = c.cause[0] != '\0' ? "\nLine 1 of " + input + c.cause + output + "." : "";
        EXPECT_EQ(g_seen.results[0], c.message + cause);
        EXPECT_TRUE(OtherBoxTexts().empty());
        EXPECT_EQ(HashOf(ReadFile(input)), before);
        EXPECT_EQ(Exists(output), c.writesOutput);
        if (c.writesOutput) {
            EXPECT_EQ(ReadFile(output), ConvertWithCli("vendors", input, m_folder, ""));
        }
        std::remove(output.c_str());
        Restart();
    }
}

// Steps typed into the dialogs after the Vendors button, up to the end of
// the press; the checks come after the run.
struct PathCase {
    const char* name;
    const char* typedInput;   // relative to the test's folder
    const char* typedOutput;  // likewise; null: the dialog is canceled before
    bool replaceQuestion;     // the save dialog asks, and Yes is answered
    bool complaint;           // the save dialog complains in a box of its own
    const char* result;       // the result message, else null
};

TEST_F(GuiBadInputTest, PathsThatCannotBeUsedConvertNothing) {
    const std::string vendors = ReadFile(Fixture("vendors.iif"));
    ASSERT_EQ(mkdir((m_folder + "/folder.iif").c_str(), 0755), 0);
    static const PathCase cases[] = {
        // The open dialog goes into the folder and waits; Escape ends it.
        {"a directory as the input", "folder.iif", nullptr, false, false, nullptr},
        {"a missing output folder", "vendors.iif", "missing/out.txt", false, true, nullptr},
        {"the input as the output", "vendors.iif", "vendors.iif", false, true, nullptr},
    };
    static std::string folder;
    folder = m_folder;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        g_boxes.clear();
        const std::string input = WriteIn("vendors.iif", vendors);
        const std::uint64_t before = HashOf(ReadFile(input));
        static const PathCase* current;
        current = &c;
        static int openDialogsLeft;
        openDialogsLeft = -1;
        static int complaints;
        complaints = 0;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptClickMainButton(4);
            ScriptType((folder + "/" + current->typedInput).c_str());
            ScriptKey(VK_RETURN);
            if (current->typedOutput == nullptr) {
                ScriptCall([] { openDialogsLeft = FindWindow(nullptr, OpenTitle) != nullptr ? 1 : 0; });
                ScriptKey(VK_ESCAPE);
            } else {
                ScriptWaitVisible(SaveTitle);
                ScriptType((folder + "/" + current->typedOutput).c_str());
                ScriptKey(VK_RETURN);
                if (current->replaceQuestion) ScriptClickWindow("BUTTON", "&Yes");
                if (current->complaint) {
                    ScriptCall([] { complaints += FindWindow(MessageBoxClassName, SaveTitle) != nullptr ? 1 : 0; });
                    ScriptKey(VK_RETURN);
                    ScriptKey(VK_ESCAPE);
                }
                if (current->result != nullptr) {
                    ScriptWaitVisible("Note");
                    ScriptKey(VK_RETURN);
                }
            }
            ScriptAltKey('Q');
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        if (c.typedOutput == nullptr) {
            EXPECT_EQ(openDialogsLeft, 1);
        }
        EXPECT_EQ(complaints, c.complaint ? 1 : 0);
        if (c.result != nullptr) {
            ASSERT_EQ(g_seen.results.size(), 1u);
            EXPECT_EQ(g_seen.results[0], c.result);
        } else {
            EXPECT_TRUE(g_seen.results.empty());
        }
        EXPECT_TRUE(OtherBoxTexts().empty());
        EXPECT_EQ(HashOf(ReadFile(input)), before);
        EXPECT_FALSE(Exists(m_folder + "/missing"));
        EXPECT_FALSE(Exists(m_folder + "/out.txt"));
        Restart();
    }
}

// The program's resources without one screen.
std::vector<ResourceEntry> ResourcesWithout(int screenId) {
    int count = 0;
    const ResourceEntry* all = ListxfrResources(&count);
    std::vector<ResourceEntry> kept;
    for (int i = 0; i < count; ++i) {
        // Both kind and id must match, so an entry of another kind with the same id is kept. The
        // null test comes first because strcasecmp needs a valid text; the kind is compared
        // without regard to case.
        const bool drop = all[i].kind != nullptr && strcasecmp(all[i].kind, "SCRS") == 0 && all[i].id == screenId;
        if (!drop) kept.push_back(all[i]);
    }
    return kept;
}

TEST_F(GuiBadInputTest, AnOptionScreenThatCannotOpenIsReportedAndConvertsNothing) {
    struct Case {
        const char* name;
        std::int16_t button;
        const char* fixture;
        int screenId;
    } const cases[] = {
        {"job cards", 3, "customers.iif", JobCardsScreenId},
        {"item accounts", 7, "items.iif", ItemAccountsScreenId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        g_boxes.clear();
        static std::vector<ResourceEntry> table;
        table = ResourcesWithout(c.screenId);
        RegisterResources(table.data(), static_cast<int>(table.size()));
        const std::string input = CopyIn(c.fixture);
        const std::uint64_t before = HashOf(ReadFile(input));
        static std::string typed;
        typed = input;
        static std::int16_t button;
        button = c.button;
        static int noteBoxes;
        noteBoxes = 0;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptClickMainButton(button);
            ScriptType(typed.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible(SaveTitle);
            ScriptType("out.txt");
            ScriptKey(VK_RETURN);
            ScriptWaitVisible("Note");
            ScriptCall([] { noteBoxes += FindWindow(MessageBoxClassName, "Note") != nullptr ? 1 : 0; });
            ScriptKey(VK_RETURN);
            ScriptAltKey('Q');
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_EQ(noteBoxes, 1);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].flags, MsgNote);
        EXPECT_EQ(g_boxes[0].text, WindowFailed);
        EXPECT_TRUE(g_seen.results.empty());
        EXPECT_FALSE(Exists(m_folder + "/out.txt"));
        EXPECT_EQ(HashOf(ReadFile(input)), before);
        Restart();
        RegisterListxfrResources();
    }
}

}  // namespace
