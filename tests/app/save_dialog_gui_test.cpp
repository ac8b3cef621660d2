// The file dialogs through the program: what cannot be used is refused in
// the dialog with a message, the user stays and chooses again, and only
// then come the option screen and the conversion.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

// What the run showed, in order: each box of the platform, read where the
// script answers it, and the steps the script noted.
std::vector<std::string> g_events;

void RecordPlatformBox() { g_events.push_back(ShownBox()); }

class SaveDialogTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_events.clear();
    }
    void TearDown() override {
        if (m_mounted) static_cast<void>(umount2(m_readOnly.c_str(), MNT_DETACH));
        ConversionTest::TearDown();
    }

    // A folder of nested folders whose path, with a file name, does not
    // fit the path buffers.
    std::string DeepFolder() {
        std::string folder = m_folder;
        for (int level = 0; level < 5; ++level) {
            folder += "/" + std::string(200, static_cast<char>('a' + level));
            EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
        }
        return folder;
    }

    // A read-only file system, in this process's own mount namespace.
    bool MountReadOnly() {
        m_readOnly = m_folder + "/ro";
        if (mkdir(m_readOnly.c_str(), 0755) != 0) return false;
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        if (mount("listxfr-test", m_readOnly.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return false;
        m_mounted = true;
        return true;
    }

    std::string m_readOnly;
    bool m_mounted = false;
};

TEST_F(SaveDialogTest, WhatCannotBeWrittenIsRefusedInTheDialogBeforeTheOptionScreen) {
    const std::string input = CopyIn("customers.iif");
    const std::string deep = DeepFolder();
    ASSERT_EQ(symlink(input.c_str(), (m_folder + "/link.txt").c_str()), 0);
    const bool readOnly = MountReadOnly();
    const std::string longest(255, 'n');
    struct Case {
        const char* name;
        std::string typed;    // into the save dialog first
        std::string message;  // the box that refuses it
        std::string retyped;  // the name then taken
    } const cases[] = {
        {"a name of 256 characters", std::string(256, 'n'), "The file name is too long.", longest},
        {"a path too long to join again", deep + "/out.txt", "The path is too long.", "out.txt"},
        {"the export through a symbolic link", "link.txt",
         m_folder + "/link.txt is the export being converted; choose another name.", "out.txt"},
        {"a folder on a read-only file system", m_readOnly + "/out.txt",
         m_readOnly + "/out.txt cannot be created: its folder is on a read-only file system.", "out.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!readOnly && c.typed.rfind(m_folder + "/ro/", 0) == 0) {
            std::cout << "skipped \"" << c.name << "\": no read-only mount here (needs root)\n";
            continue;
        }
        g_seen = Seen{};
        g_events.clear();
        static const Case* current;
        current = &c;
        static std::string typedInput;
        typedInput = input;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            ScriptClickMainButton(3);
            ScriptType(typedInput.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible(SaveTitle);
            ScriptType(current->typed.c_str());
            ScriptKey(VK_RETURN);
            ScriptCall(&RecordPlatformBox);
            ScriptKey(VK_RETURN);  // OK in the box
            ScriptCall([] { g_events.emplace_back(FindWindow(nullptr, SaveTitle) != nullptr ? "still saving" : "gone"); });
            ScriptType(current->retyped.c_str());
            ScriptKey(VK_RETURN);
            ScriptWaitVisible("Conversion Utility");
            ScriptCall([] { g_events.emplace_back("job cards"); });
            ScriptClickWindow("BUTTON", "&OK");
            ScriptWaitVisible("Note");
            ScriptCall(&RecordPlatformBox);
            ScriptKey(VK_RETURN);
            ScriptAltKey('Q');
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
        EXPECT_EQ(g_events, (std::vector<std::string>{std::string(SaveTitle) + ": " + c.message, "still saving", "job cards",
                                                      std::string("Note: ") + ConvertedJobsSkipped}));
        ASSERT_EQ(g_seen.results.size(), 1u);
        EXPECT_EQ(g_seen.results[0], ConvertedJobsSkipped);
        const std::string output = m_folder + "/" + c.retyped;
        EXPECT_EQ(ReadFile(output), ConvertWithCli("customers", input, m_folder, ""));
        std::remove(output.c_str());
        m_context.Renew();
        StopPlatform();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    }
}

// An export whose path would be cut is refused in the open dialog too.
TEST_F(SaveDialogTest, AnExportPathTooLongIsRefusedInTheOpenDialog) {
    static std::string input;
    input = DeepFolder() + "/vendors.iif";
    std::ofstream(input, std::ios::binary) << ReadFile(Fixture("vendors.iif"));
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(4);
        ScriptType(input.c_str());
        ScriptKey(VK_RETURN);
        ScriptCall(&RecordPlatformBox);
        ScriptKey(VK_RETURN);
        ScriptCall([] { g_events.emplace_back(FindWindow(nullptr, OpenTitle) != nullptr ? "still opening" : "gone"); });
        ScriptKey(VK_ESCAPE);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{std::string(OpenTitle) + ": The path is too long.", "still opening"}));
    EXPECT_TRUE(g_seen.results.empty());
}

// A box that would do nothing is not shown: nothing makes the output read-only.
TEST_F(SaveDialogTest, TheSaveDialogHasNoReadOnlyBox) {
    static std::string input;
    input = CopyIn("vendors.iif");
    static int readOnlyBoxes;
    readOnlyBoxes = -1;
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(4);
        ScriptType(input.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptCall([] {
            readOnlyBoxes = 0;
            EnumChildWindows(
                FindWindow(FileDialogClassName, nullptr),
                [](HWND child, LPARAM) -> BOOL {
                    char text[64] = {};
                    GetWindowText(child, text, sizeof text);
                    if (std::string(text) == "&Read only") ++readOnlyBoxes;
                    return TRUE;
                },
                0);
        });
        ScriptKey(VK_ESCAPE);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_EQ(readOnlyBoxes, 0);
}

// The job-card screen closed by its close box was not answered: the
// press ends as Cancel ends it, and nothing is converted.
TEST_F(SaveDialogTest, ClosingTheJobCardScreenConvertsNothing) {
    static std::string input;
    input = CopyIn("customers.iif");
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(3);
        ScriptType(input.c_str());
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        ScriptType("out.txt");
        ScriptKey(VK_RETURN);
        ScriptWaitVisible("Conversion Utility");
        ScriptCall([] { PostMessage(FindWindow(nullptr, "Conversion Utility"), WM_SYSCOMMAND, SC_CLOSE, 0); });
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    EXPECT_TRUE(g_seen.results.empty());
    EXPECT_FALSE(Exists(m_folder + "/out.txt"));
}

}  // namespace
