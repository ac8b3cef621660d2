// The export checked where it is chosen: the open dialog refuses, with its
// reason, a file that cannot be converted for the pressed list, and the
// user stays in it and chooses again; only then comes the save dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

std::vector<std::string> g_events;

void RecordPlatformBox() { g_events.push_back(ShownBox()); }

// Effective ids of an ordinary user for a scope, so that a file's rights
// count for a test run as root.
class ScopedUser {
public:
    explicit ScopedUser(bool wanted) : m_changed(wanted && geteuid() == 0 && seteuid(65534) == 0) {}
    ScopedUser(const ScopedUser&) = delete;
    ScopedUser& operator=(const ScopedUser&) = delete;
    ~ScopedUser() {
        if (m_changed) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool m_changed;
};

class OpenDialogTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_events.clear();
    }
};

constexpr const char* NotExport = "The file you have chosen is not a QuickBooks export file.";

TEST_F(OpenDialogTest, WhatCannotBeConvertedIsRefusedInTheOpenDialogAndAnotherChoiceConverts) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const std::string vendors = ReadFile(Fixture("vendors.iif"));
    const std::string unreadable = WriteIn("unreadable.iif", vendors);
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    ASSERT_EQ(mkfifo((m_folder + "/pipe.iif").c_str(), 0644), 0);
    // The ordinary user of the unreadable case writes the output too.
    ASSERT_EQ(chmod(m_folder.c_str(), 0777), 0);
    struct Case {
        const char* name;
        std::int16_t button;
        std::string path;      // typed into the open dialog first
        std::string message;   // the box that refuses it
        const char* retyped;   // the export then taken, of the button's list
        const char* list;      // as listxfr-convert names it
        bool asUser = false;   // chosen with an ordinary user's rights
    } const cases[] = {
        {"an empty file", 5, CopyIn("empty.iif"),
         m_folder + "/empty.iif is empty; it holds no list to convert.", "employees.iif", "employees"},
        {"a file the user may not read", 4, unreadable,
         unreadable + " cannot be read: you may not read it.", "vendors.iif", "vendors", true},
        {"a named pipe", 4, m_folder + "/pipe.iif",
         m_folder + "/pipe.iif cannot be read: it is not a plain file.", "vendors.iif", "vendors"},
        {"a text file", 4, CopyIn("notes.txt"), NotExport, "vendors.iif", "vendors"},
        {"every byte value", 4, WriteIn("binary.iif", everyByte), NotExport, "vendors.iif", "vendors"},
        {"a few NUL bytes", 4, WriteIn("nul.iif", std::string(64, '\0')), NotExport, "vendors.iif", "vendors"},
        {"another list's export", 2, CopyIn("vendors.iif"),
         "The file you have chosen does not contain QuickBooks Accounts list information.", "accounts.iif", "accounts"},
        {"only the header rows", 6, WriteIn("headers.iif", LinesThrough(vendors, "HDR")),
         "The file you have chosen does not contain QuickBooks Other Names list information.", "othernames.iif",
         "other-names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        g_events.clear();
        static const Case* current;
        current = &c;
        static std::string retyped;
        retyped = CopyIn(c.retyped);
        struct stat info {};
        const bool plain = !c.asUser && stat(c.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        const std::string before = plain ? ReadFile(c.path) : std::string();
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptClickMainButton(current->button);
            ScriptType(current->path.c_str());
            ScriptKey(VK_RETURN);
            ScriptCall(&RecordPlatformBox);
            ScriptKey(VK_RETURN);  // OK in the box
            ScriptCall([] {
                g_events.emplace_back(FindWindow(nullptr, OpenTitle) != nullptr ? "still opening" : "gone");
                g_events.emplace_back(FindWindow(nullptr, SaveTitle) != nullptr ? "saving" : "not saving");
            });
            ScriptType(retyped.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible(SaveTitle);
            ScriptType("out.txt");
            ScriptKey(VK_RETURN);
            ScriptWaitVisible("Note");
            ScriptCall(&RecordPlatformBox);
            ScriptKey(VK_RETURN);
            ScriptAltKey('Q');
        });
        {
            const ScopedUser user(c.asUser);
            EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        }
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        ASSERT_GE(g_events.size(), 3u);
        EXPECT_EQ(g_events[0], std::string(OpenTitle) + ": " + c.message);
        EXPECT_EQ(g_events[1], "still opening");
        EXPECT_EQ(g_events[2], "not saving");
        ASSERT_EQ(g_seen.results.size(), 1u);
        EXPECT_EQ(g_seen.results[0], Converted);
        const std::string output = m_folder + "/out.txt";
        EXPECT_EQ(ReadFile(output), ConvertWithCli(c.list, retyped, m_folder, ""));
        if (plain) {
            EXPECT_EQ(ReadFile(c.path), before);
        }
        std::remove(output.c_str());
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

}  // namespace
