// The save dialog's checks of an output, on real files: what can be
// written is taken untouched, and each refusal names the file and why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/outputcheck.h"
#include "resources/embedded.h"

namespace {

constexpr uid_t Nobody = 65534;

struct Checked {
    int taken;
    std::string message;
};

// Runs one check and hands back its answer with its message. The buffer starts as "unset", so a
// call that writes no message still yields a readable string.
Checked Check(const std::string& output, const std::string& input) {
    char message[2048] = "unset";
    const int taken = CheckOutputFile(output.c_str(), input.c_str(), message, sizeof message);
    return {taken, message};
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OutputCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterListxfrResources();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/listxfr-outputcheck-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        m_export = m_folder + "/vendors.iif";
        std::ofstream(m_export, std::ios::binary) << "!HDR\n";
    }
    void TearDown() override {
        // The mount goes first, since rm cannot remove a folder that is still a mount point.
        // MNT_DETACH takes it out of the tree even while something holds it open.
        if (m_mounted) static_cast<void>(umount2(m_readOnly.c_str(), MNT_DETACH));
        // A test may leave a folder at mode 0555, and an ordinary user cannot delete entries from
        // it until the write bit is back.
        EXPECT_EQ(std::system(("chmod -R u+w '" + m_folder + "'; rm -rf '" + m_folder + "'").c_str()), 0);
        RegisterResources(nullptr, 0);
    }

    // A read-only file system holding one file, when this process may
    // mount one; in a mount namespace of its own, so no other process
    // sees it.
    bool MountReadOnly() {
        m_readOnly = m_folder + "/ro";
        if (mkdir(m_readOnly.c_str(), 0755) != 0) return false;
        // Making every mount private after unshare stops the later mounts from propagating back to
        // the namespace this process came from.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        if (mount("listxfr-test", m_readOnly.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        // Set before the remount is tried, so that TearDown still unmounts the file system when
        // only the last step fails.
        m_mounted = true;
        // The file has to be written while the mount is still writable; the remount below then
        // closes it to writes.
        std::ofstream(m_readOnly + "/old.txt") << "old";
        return mount(nullptr, m_readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    std::string m_folder;
    std::string m_export;
    std::string m_readOnly;
    bool m_mounted = false;
};

TEST_F(OutputCheckTest, WritableNewAndExistingFilesAreTakenUntouched) {
    const std::string existing = m_folder + "/old.txt";
    std::ofstream(existing) << "old";
    struct stat before {};
    ASSERT_EQ(stat(existing.c_str(), &before), 0);
    EXPECT_EQ(Check(m_folder + "/new.txt", m_export).taken, 1);
    EXPECT_EQ(Check(existing, m_export).taken, 1);
    // The check may not leave behind a file that it made to try the folder.
    EXPECT_NE(access((m_folder + "/new.txt").c_str(), F_OK), 0);
    struct stat after {};
    ASSERT_EQ(stat(existing.c_str(), &after), 0);
    EXPECT_EQ(Slurp(existing), "old");
    // Equal text would not reveal a rewrite with the same bytes, so both parts of the modification
    // time are compared as well.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(OutputCheckTest, RefusalsNameTheFileAndTheReason) {
    // Both links have paths unlike the export's but lead to the same file, so comparing names
    // alone would miss them.
    ASSERT_EQ(link(m_export.c_str(), (m_folder + "/hard.txt").c_str()), 0);
    ASSERT_EQ(symlink(m_export.c_str(), (m_folder + "/soft.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((m_folder + "/pipe.txt").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::string output;
        std::string message;
    } const cases[] = {
        {"the export itself", m_export, m_export + " is the export being converted; choose another name."},
        {"a hard link to the export", m_folder + "/hard.txt",
         m_folder + "/hard.txt is the export being converted; choose another name."},
        {"a symbolic link to the export", m_folder + "/soft.txt",
         m_folder + "/soft.txt is the export being converted; choose another name."},
        {"a missing folder", m_folder + "/missing/out.txt",
         m_folder + "/missing/out.txt cannot be created: its folder does not exist."},
        {"a pipe, which would hold the program", m_folder + "/pipe.txt",
         m_folder + "/pipe.txt cannot be replaced: it is not a plain file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = Check(c.output, m_export);
        EXPECT_EQ(checked.taken, 0);
        EXPECT_EQ(checked.message, c.message);
    }
}

TEST_F(OutputCheckTest, AReadOnlyFileSystemIsRefusedForNewAndExistingFiles) {
    if (!MountReadOnly()) GTEST_SKIP() << "no read-only mount here (needs root and a mount namespace)";
    const Checked created = Check(m_readOnly + "/new.txt", m_export);
    EXPECT_EQ(created.taken, 0);
    EXPECT_EQ(created.message, m_readOnly + "/new.txt cannot be created: its folder is on a read-only file system.");
    const Checked replaced = Check(m_readOnly + "/old.txt", m_export);
    EXPECT_EQ(replaced.taken, 0);
    EXPECT_EQ(replaced.message, m_readOnly + "/old.txt cannot be replaced: it is on a read-only file system.");
}

// Permissions bind a user but not root: as root the check runs in a child
// that has become another user.
TEST_F(OutputCheckTest, FoldersAndFilesWithoutWriteRightsAreRefused) {
    const std::string locked = m_folder + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string kept = m_folder + "/kept.txt";
    std::ofstream(kept) << "kept";
    ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    // Writable itself, but its replacement is made in a folder that is not.
    const std::string inLocked = locked + "/old.txt";
    std::ofstream(inLocked) << "old";
    ASSERT_EQ(chmod(inLocked.c_str(), 0666), 0);
    if (geteuid() == 0) {
        // mkdtemp makes the folder with mode 0700, which would stop the child before it reached
        // any file. The locked folder stays at 0755 and belongs to root, so the child can enter it
        // but not write there.
        ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    } else {
        // Without root the test owns the folder, so its own write bit has to go.
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    }
    const std::string expectedFolder = locked + "/out.txt cannot be created: you may not write in its folder.";
    const std::string expectedFile = kept + " cannot be replaced: you may not write to it.";
    // The three checks fold into one bool because a failure recorded in a forked child would not
    // reach the parent; the exit status carries it instead.
    const auto checks = [&] {
        const Checked folder = Check(locked + "/out.txt", m_export);
        const Checked file = Check(kept, m_export);
        const Checked old = Check(inLocked, m_export);
        return folder.taken == 0 && folder.message == expectedFolder && file.taken == 0 && file.message == expectedFile &&
               old.taken == 0 && old.message == inLocked + " cannot be created: you may not write in its folder.";
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(checks());
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group changes first, because after setuid the process no longer has the right to
        // change it.
        const bool dropped = setgid(Nobody) == 0 && setuid(Nobody) == 0;
        // _exit skips the exit handlers and buffers copied from the parent, so no pending output
        // is printed twice. A failed change of user gives 2, three expected refusals give 0, and
        // anything else gives 1.
        _exit(!dropped ? 2 : checks() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a check did not refuse as expected; 2: the user could not be changed";
}

}  // namespace
