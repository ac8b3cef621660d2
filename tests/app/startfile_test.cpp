// The file the program is started with: offered by the first open dialog
// only, and handed to a running first copy by a second one.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "conversion_fixture.h"
#include "screen/frame.h"
#include "screen/framework.h"

// Handed to posix_spawn, so the child copy inherits the variables that this process has set.
extern char** environ;

namespace {

// Gives an empty string when the path cannot be resolved. Symbolic links are followed, so a
// temporary folder reached through a link still compares equal to an already resolved path.
std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

// A name survives when its folder exists, even if the file does not: "lists/missing.iif" resolves,
// "nowhere/customers.iif" gives an empty string. A folder by itself comes back with a trailing
// slash, which marks the name as empty.
TEST_F(ConversionTest, StartFileIsResolvedAgainstTheCurrentFolder) {
    ASSERT_EQ(mkdir((m_folder + "/lists").c_str(), 0700), 0);
    static_cast<void>(CopyIn("customers.iif"));
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    const std::string here = RealPath(m_folder);
    struct Case {
        const char* name;
        const char* argument;
        std::string expected;
    } const cases[] = {
        {"a relative file", "customers.iif", here + "/customers.iif"},
        {"a file through a folder", "lists/../customers.iif", here + "/customers.iif"},
        {"a folder: no name", "lists", here + "/lists/"},
        {"a missing file in a folder that exists", "lists/missing.iif", here + "/lists/missing.iif"},
        {"a missing folder: ignored", "nowhere/customers.iif", ""},
        {"an empty argument: ignored", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveStartFile(c.argument), c.expected);
    }
}

// The first press opens in the file's folder with its name; a later press
// starts empty again.
TEST_F(ConversionTest, StartFileIsOfferedByTheFirstOpenDialogOnly) {
    ASSERT_EQ(mkdir((m_folder + "/lists").c_str(), 0700), 0);
    const std::string input = m_folder + "/lists/customers.iif";
    std::ofstream(input, std::ios::binary) << ReadFile(Fixture("customers.iif"));
    // The current folder is the parent of the one with the file, so the bare name "customers.iif"
    // can be opened only if the dialog starts in the file's own folder.
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    ASSERT_EQ(SetStartFile(input.c_str()), 1);
    static std::vector<std::string> names;
    names.clear();
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        ScriptClickMainButton(3);
        // Nested so that it plays after the click, when the open dialog is up and its edit field
        // can be read.
        ScriptCall([] { names.push_back(DialogChildText("EDIT")); });
        // Accepted as offered: the file is found in its own folder.
        ScriptKey(VK_RETURN);
        ScriptWaitVisible(SaveTitle);
        // A name without a folder; the last check finds the output beside the input in lists, not
        // in the current folder.
        ScriptType("offered.txt");
        ScriptKey(VK_RETURN);
        ScriptOption(Press::Option::JobCardsDefault);
        ScriptWaitVisible("Note");
        ScriptKey(VK_RETURN);
        ScriptClickMainButton(3);
        ScriptCall([] { names.push_back(DialogChildText("EDIT")); });
        ScriptKey(VK_ESCAPE);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    // The first entry is the offered name, the second the empty field of the later press.
    EXPECT_EQ(names, (std::vector<std::string>{"customers.iif", ""}));
    ASSERT_EQ(g_seen.results.size(), 1u);
    EXPECT_EQ(g_seen.results[0], ConvertedJobsSkipped);
    EXPECT_EQ(ReadFile(m_folder + "/lists/offered.txt"), ConvertWithCli("customers", input, m_folder, ""));
}

// "listxfr FILE" started while this copy runs raises this copy and hands
// FILE over; the next press offers it.
TEST_F(ConversionTest, SecondCopyHandsItsFileToTheFirst) {
    ASSERT_EQ(chmod(m_folder.c_str(), 0700), 0);
    // Keeps the lookup of running copies within the test's folder, so a copy running elsewhere on
    // the machine is not met. It is declared before InitInstance and so lasts until after
    // ReleaseInstance; the child inherits the same value.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", m_folder);
    HINSTANCE previous = nullptr;
    const HINSTANCE instance = InitInstance("LISTXFR", &previous);
    ASSERT_EQ(previous, nullptr);
    static std::string input;
    input = CopyIn("vendors.iif");
    static std::string name;
    // Tells a callback that never ran from a dialog whose name field was empty.
    name = "(not seen)";
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        char program[] = LISTXFR_PROGRAM;
        std::string argument = input;
        // The argument list of posix_spawn takes pointers to writable characters and must end with
        // null, hence the local copies.
        char* arguments[] = {program, argument.data(), nullptr};
        setenv("LISTXFR_BACKEND", "headless", 1);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);
        int status = -1;
        // The wait polls and pumps messages for at most ten seconds. A blocking waitpid would keep
        // this copy from handling what the second one sends it, and both could stall.
        const DWORD deadline = GetTickCount() + 10000;
        while (waitpid(child, &status, WNOHANG) == 0 && GetTickCount() < deadline) static_cast<void>(ScrPumpMessages());
        // A child that did not exit normally gives -1, which cannot be taken for its success
        // status 0.
        g_seen.secondCopyStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ScriptClickMainButton(4);
        ScriptCall([] { name = DialogChildText("EDIT"); });
        ScriptKey(VK_ESCAPE);
        ScriptAltKey('Q');
    });
    EXPECT_EQ(RunRecordedShell(instance), ShellOutcome::Finished);
    // Given up only after the run, so that this copy stays findable as the first one while the
    // child looks for it.
    ReleaseInstance();
    EXPECT_EQ(g_seen.secondCopyStatus, 0);
    EXPECT_EQ(name, "vendors.iif");
}

}  // namespace
