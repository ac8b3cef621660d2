// The files of a run as a user meets them: a report or output that names
// the export, devices and pipes in their place, two runs at once, a full
// disk, signals. The export must stay byte for byte, and no run may leave a
// partial file under the output's name.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each account becomes one line of output: three of them give the 7 lines that the standard output
// test expects, four of those not being accounts.
std::string Accounts(int count) {
    std::string rows = Header + "!ACCNT\tNAME\tACCNTTYPE\tOBAMOUNT\n";
    for (int i = 0; i < count; ++i) rows += "ACCNT\tChecking " + std::to_string(i) + "\tBANK\t10.00\n";
    return rows;
}

// Customers enough that a run takes a while: about bytes of rows.
std::string ManyCustomers(std::size_t bytes) {
    std::string rows = Header + "!CUST\tNAME\tBADDR1\tPHONE1\n";
    // The size is tested before each row, so the text reaches at least bytes and passes it by less
    // than one row. The number in each name keeps the customers distinct.
    for (int i = 0; rows.size() < bytes; ++i) {
        rows += "CUST\tCustomer number " + std::to_string(i) + "\t12 Long Street Name, Suite " + std::to_string(i) +
                "\t555-0100\n";
    }
    return rows;
}

// Directory order is not fixed, so the names are sorted to be compared with a literal list. Any
// leftover temporary file would show up as an extra name.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class RunFilesTest : public CliTest {};

TEST_F(RunFilesTest, AReportOrOutputThatIsTheExportIsRefusedAndTheExportStays) {
    const std::string input = Accounts(3);
    WriteWholeFile(Path("in.iif"), input);
    fs::create_symlink(Path("in.iif"), Path("soft.iif"));
    fs::create_hard_link(Path("in.iif"), Path("hard.iif"));
    fs::create_directory(Path("sub"));
    // The same file under a path that differs as text, so comparing the arguments as strings would
    // not find it.
    const std::string otherSpelling = Path("sub") + "/../in.iif";
    // Most cases pass --force, so that the refusal cannot come from the target merely existing.
    // The hard link is the hardest to tell: its path resolves to itself, and only the identity of
    // the file shows that it is the export.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string named;  // the path the message names besides the export
    } cases[] = {
        {"the report is the export", {"--force", "--report", Path("in.iif"), "customers", Path("in.iif"), Path("out.txt")},
         Path("in.iif")},
        {"the report is a symbolic link to it", {"--force", "--report", Path("soft.iif"), "accounts", Path("in.iif"), Path("out.txt")},
         Path("soft.iif")},
        {"the report is a hard link to it", {"--force", "--report", Path("hard.iif"), "accounts", Path("in.iif"), Path("out.txt")},
         Path("hard.iif")},
        {"the report is another spelling of it", {"--force", "--report", otherSpelling, "accounts", Path("in.iif"), Path("out.txt")},
         otherSpelling},
        {"the report is the output", {"--report", Path("out.txt"), "accounts", Path("in.iif"), Path("out.txt")},
         Path("out.txt")},
        {"the output is another spelling of the export", {"--force", "accounts", Path("in.iif"), otherSpelling},
         otherSpelling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.status, 7);
        EXPECT_NE(run.err.find("There was a problem opening one fo the files.\n"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.named + " is the same file as"), std::string::npos) << run.err;
        // Checked after each case, since all of them share the one export and damage would
        // otherwise be blamed on a later case.
        EXPECT_EQ(ReadWholeFile(Path("in.iif")), input);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
        EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"hard.iif", "in.iif", "soft.iif", "stderr", "stdout", "sub"}));
    }
}

TEST_F(RunFilesTest, WhatIsNoRegularFileIsNotWrittenInto) {
    WriteWholeFile(Path("in.iif"), Accounts(3));
    // No one reads this pipe, so a run that simply opened it for writing would wait for a reader
    // instead of answering.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"a FIFO as output", {"--force", "accounts", Path("in.iif"), Path("pipe")}, "the output " + Path("pipe") + " is not a regular file"},
        {"a device as output", {"--force", "accounts", Path("in.iif"), "/dev/null"}, "the output /dev/null is not a regular file"},
        {"a folder as report", {"--force", "--report", Path("folder"), "accounts", Path("in.iif"), Path("out.txt")},
         "the report " + Path("folder") + " is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // --force permits replacing a file, but must not extend to pipes, devices or folders.
        const Outcome run = Convert(c.arguments);
        EXPECT_EQ(run.status, 7);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

TEST_F(RunFilesTest, ADashWritesStandardOutputAndKeepsMessagesApart) {
    WriteWholeFile(Path("in.iif"), Accounts(3));
    ASSERT_EQ(Convert({"accounts", Path("in.iif"), Path("out.txt")}).status, 0);
    const Outcome run = Convert({"accounts", Path("in.iif"), "-"});
    EXPECT_EQ(run.status, 0);
    // Equal to the last byte, so no message may reach standard output, not even the usual success
    // text, which has to appear on standard error instead.
    EXPECT_EQ(run.out, ReadWholeFile(Path("out.txt")));
    EXPECT_EQ(run.err.rfind("The export file has been converted.\n", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\n7 lines written to standard output"), std::string::npos) << run.err;
}

// Two runs for one new output: one whole file, and the other refused,
// at the start or when it would put its file in place.
TEST_F(RunFilesTest, TwoRunsForOneNewOutputLeaveOneWholeFile) {
    // 8 MiB of rows, so that the first run is still busy when the second one starts.
    WriteWholeFile(Path("in.iif"), ManyCustomers(8 << 20));
    ASSERT_EQ(Convert({"customers", Path("in.iif"), Path("alone.txt")}).status, 0);
    const std::string whole = ReadWholeFile(Path("alone.txt"));
    // Which run wins, and where the other is refused, depends on timing, so the race is run three
    // times, each from a missing output.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        fs::remove(Path("out.txt"));
        const pid_t first = Start({"-q", "customers", Path("in.iif"), Path("out.txt")});
        const pid_t second = Start({"-q", "customers", Path("in.iif"), Path("out.txt")});
        const Outcome a = Finish(first);
        const Outcome b = Finish(second);
        // Each comparison counts as 0 or 1, so the sum must be 1: neither two winners nor two
        // losers will do.
        const int succeeded = (a.status == 0) + (b.status == 0);
        EXPECT_EQ(succeeded, 1) << a.status << " " << b.status;
        for (const Outcome* run : {&a, &b}) {
            EXPECT_TRUE(run->status == 0 || run->status == 1 || run->status == 64) << run->status;
        }
        EXPECT_EQ(ReadWholeFile(Path("out.txt")), whole);
        // The refused run must also leave nothing of its own behind, under any name.
        EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"alone.txt", "in.iif", "out.txt", "stderr", "stdout"}));
    }
}

// A real full file system: a small tmpfs, which needs root to mount.
class FullDiskTest : public RunFilesTest {
protected:
    void SetUp() override {
        RunFilesTest::SetUp();
        fs::create_directory(Path("small"));
        // Without the right to mount, the test is skipped instead of failing. The folder has to
        // exist first, as mount needs a target.
        m_mounted = ::mount("tmpfs", Path("small").c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    void TearDown() override {
        // A folder with a file system mounted on it cannot be removed, so the unmount comes before
        // the base class has its turn.
        if (m_mounted) ::umount(Path("small").c_str());
        RunFilesTest::TearDown();
    }
    bool m_mounted = false;
};

TEST_F(FullDiskTest, AFullDiskLeavesNothingAndAnEarlierFileAsItWas) {
    if (!m_mounted) GTEST_SKIP() << "no tmpfs could be mounted here (needs root)";
    // 1 MiB of rows against a disk of 256 KiB. The export itself lies outside the small disk, so
    // only the output can fill it.
    WriteWholeFile(Path("in.iif"), ManyCustomers(1 << 20));
    const std::string output = Path("small") + "/customer.txt";
    // The order matters: the new file case needs an empty disk, while the second round leaves
    // customer.txt there.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
        if (earlier) WriteWholeFile(output, "earlier\r\n");
        const Outcome run = Convert({"--force", "customers", Path("in.iif"), output});
        EXPECT_EQ(run.status, 1);
        const std::string left = earlier ? output + " was left as it was." : "nothing was written to " + output + ".";
        EXPECT_NE(run.err.find("The Utility was unable to convert the export file.\nlistxfr-convert: Cannot write " + output +
                               ": No space left on device; " + left + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("lines written"), std::string::npos) << run.err;
        // Unfinished data must be gone as well, not only absent from the output's name.
        EXPECT_EQ(FolderNames(Path("small")), earlier ? std::vector<std::string>{"customer.txt"} : std::vector<std::string>{});
        if (earlier) {
            EXPECT_EQ(ReadWholeFile(output), "earlier\r\n");
        }
    }
}

// The state letter of /proc/PID/stat: S while it sleeps in a blocked call.
char ProcessState(pid_t pid) {
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses before the state and may itself hold spaces or a ')',
    // so the last one is searched for. In "42 (a) b) S 1" the letter two places after it is S.
    // Text without such a field gives '?'.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// How many files of folder the process holds open that have no name.
int UnnamedFilesHeld(pid_t pid, const fs::path& folder) {
    // The process may end, or close a descriptor, between listing and reading. With an error code
    // the failed read of a link gives an empty path, which is not counted, instead of an
    // exception.
    std::error_code error;
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        // Linux shows an open file without a name as a path ending in "(deleted)". The slash after
        // the folder keeps "out" from matching "out2", and the export, open but still named, is
        // not counted.
        if (target.rfind(folder.string() + "/", 0) == 0 && target.find("(deleted)") != std::string::npos) ++count;
    }
    return count;
}

// The tests below take this as the sign that a run has begun its output: the data has no name in
// the folder until the run puts it in place.
bool HoldsUnnamedFile(pid_t pid, const fs::path& folder) { return UnnamedFilesHeld(pid, folder) > 0; }

TEST_F(RunFilesTest, SigtermEndsABlockedOpenAsCtrlCDoes) {
    ASSERT_EQ(::mkfifo(Path("in.iif").c_str(), 0600), 0);
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const pid_t child = Start({"customers", Path("in.iif"), Path("out.txt")});
        // Opening a FIFO that no one writes blocks; the handlers are in place by then.
        while (ProcessState(child) != 'S') ::sched_yield();
        ASSERT_EQ(::kill(child, signalNumber), 0);
        const Outcome run = Finish(child);
        // By the shell's convention 128 plus the signal number: 128 + 15 for SIGTERM and 128 + 2
        // for SIGINT.
        EXPECT_EQ(run.status, signalNumber == SIGTERM ? 143 : 130);
        EXPECT_NE(run.err.find("Conversion has been canceled."), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

// Signalled while its output is being written, a run puts in place the
// whole lines converted so far, a start of what the whole run writes.
TEST_F(RunFilesTest, CtrlCAndSigtermKeepTheWholeLinesConverted) {
    // 64 MiB of rows give the signal time to arrive while lines are still being converted.
    WriteWholeFile(Path("in.iif"), ManyCustomers(64 << 20));
    ASSERT_EQ(Convert({"-q", "customers", Path("in.iif"), Path("whole.txt")}).status, 0);
    const std::string whole = ReadWholeFile(Path("whole.txt"));
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        // Removes what the previous signal's round put in place, so that the file read below can
        // only come from this run.
        fs::remove(Path("out.txt"));
        const pid_t child = Start({"customers", Path("in.iif"), Path("out.txt")});
        while (!HoldsUnnamedFile(child, m_folder) && ProcessState(child) != 'Z') ::sched_yield();
        ::kill(child, signalNumber);
        const Outcome run = Finish(child);
        // A fast machine may finish first. Only this round is passed over, so the other signal
        // still gets its try.
        if (run.status == 0) {
            std::cout << "skipped: the run ended before the signal came\n";
            continue;
        }
        EXPECT_EQ(run.status, signalNumber == SIGTERM ? 143 : 130);
        EXPECT_NE(run.err.find("Conversion has been canceled.\n"), std::string::npos) << run.err;
        const std::string output = ReadWholeFile(Path("out.txt"));
        // Stops here on an output too short for the size - 2 below, which would wrap around to a
        // huge position.
        ASSERT_GE(output.size(), 2u);
        EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
        // Compares the output with as many leading bytes of the whole one. If the whole is
        // "ab\r\ncd\r\n", then "ab\r\n" passes, while "ab\r\nc" already fails the line end check
        // above.
        EXPECT_EQ(whole.compare(0, output.size(), output), 0) << "a start of the whole output";
        // A canceled run that wrote everything would have had nothing to cancel.
        EXPECT_LT(output.size(), whole.size());
    }
}

// Signalled while all converts, every list still being read stops at the
// same row: each keeps the whole lines converted so far and tells it.
TEST_F(RunFilesTest, CtrlCDuringAllKeepsEachListsWholeLines) {
    std::string rows = ManyCustomers(64 << 20);
    // Goes in right after the header rows, ahead of the customers, so both lists have been found
    // early and the long run of customers is what the signal interrupts.
    rows.insert(Header.size(), "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tChecking\tBANK\n");
    WriteWholeFile(Path("in.iif"), rows);
    fs::create_directory(Path("whole"));
    ASSERT_EQ(Convert({"-q", "all", Path("in.iif"), Path("whole")}).status, 0);
    fs::create_directory(Path("out"));
    // Started without -q, as the line told for each list is checked below.
    const pid_t child = Start({"all", Path("in.iif"), Path("out")});
    // Both outputs are being written.
    while (UnnamedFilesHeld(child, Path("out")) < 2 && ProcessState(child) != 'Z') ::sched_yield();
    ::kill(child, SIGINT);
    const Outcome run = Finish(child);
    if (run.status == 0) GTEST_SKIP() << "the run ended before the signal came";
    EXPECT_EQ(run.status, 130);
    for (const char* name : {"accounts.txt", "customer.txt"}) {
        SCOPED_TRACE(name);
        const std::string list = std::string(name) == "accounts.txt" ? "Accounts" : "Customers";
        EXPECT_NE(run.out.find(list + ": canceled; "), std::string::npos) << run.out;
        const std::string whole = ReadWholeFile(fs::path(Path("whole")) / name);
        const std::string output = ReadWholeFile(fs::path(Path("out")) / name);
        ASSERT_GE(output.size(), 2u);
        EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
        // No check here that the output is shorter: the only account comes before the customers,
        // so accounts.txt may well be complete when the signal arrives.
        EXPECT_EQ(whole.compare(0, output.size(), output), 0) << "a start of the whole output";
    }
    EXPECT_EQ(run.out.find("Vendors"), std::string::npos) << "a list never found tells nothing";
}

// Bytes the process has read so far, from /proc/PID/io.
long long BytesRead(pid_t pid) {
    // rchar counts the bytes that went through read calls, whether or not they came from the disk.
    // The number starts 7 characters after the match, past "rchar: ", and stoll stops at the end
    // of the line. A missing entry gives -1, which is below any amount waited for.
    const std::string io = ReadWholeFile("/proc/" + std::to_string(pid) + "/io");
    const std::size_t at = io.find("rchar: ");
    return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// The search through a large file reports no progress, and still sees
// the signal: nothing is written.
TEST_F(RunFilesTest, SigtermEndsTheSearchThroughALargeFile) {
    // Only vendors, so a search for customers goes on to the last row and never opens a list.
    // Waiting for 4 of the 64 MiB to be read shows that it is under way.
    std::string rows = Header + "!VEND\tNAME\n";
    while (rows.size() < (64u << 20)) rows += "VEND\tA vendor with a long enough name\t\t\t\n";
    WriteWholeFile(Path("in.iif"), rows);
    const pid_t child = Start({"customers", Path("in.iif"), Path("out.txt")});
    while (BytesRead(child) < (4 << 20) && ProcessState(child) != 'Z') ::sched_yield();
    ::kill(child, SIGTERM);
    const Outcome run = Finish(child);
    // Status 4 says that the list is not in the file, so the search had already reached the end.
    if (run.status == 4) GTEST_SKIP() << "the search ended before the signal came";
    EXPECT_EQ(run.status, 143);
    EXPECT_NE(run.err.find("Conversion has been canceled."), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Path("out.txt")));
}

// A file without HDR rows that holds other lists lacks this one; the run
// of one list and of all say so alike.
TEST_F(RunFilesTest, OneListAndAllAnswerAlikeForAFileOfOtherLists) {
    WriteWholeFile(Path("in.iif"), "!CUST\tNAME\nCUST\tAnn\n");
    const Outcome one = Convert({"accounts", Path("in.iif"), Path("out.txt")});
    // One list that is missing fails the run with 4, while all only tells it and succeeds, as
    // another list was there to convert.
    EXPECT_EQ(one.status, 4);
    EXPECT_NE(one.err.find("does not contain QuickBooks Accounts list information"), std::string::npos) << one.err;
    fs::create_directory(Path("out"));
    const Outcome all = Convert({"all", Path("in.iif"), Path("out")});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("Accounts: not in the file.\n"), std::string::npos) << all.out;
    WriteWholeFile(Path("plain.txt"), "hello\n");
    // Text that holds no list at all gets 5 instead of 4, and here one list and all agree on the
    // status.
    EXPECT_EQ(Convert({"accounts", Path("plain.txt"), Path("out.txt")}).status, 5);
    fs::create_directory(Path("none"));
    EXPECT_EQ(Convert({"all", Path("plain.txt"), Path("none")}).status, 5);
}

TEST_F(RunFilesTest, AKilledRunLeavesNoFileUnderTheOutputsName) {
    WriteWholeFile(Path("in.iif"), ManyCustomers(64 << 20));
    const pid_t child = Start({"-q", "customers", Path("in.iif"), Path("out.txt")});
    // '?' ends the wait too, for a process whose state can no longer be read.
    while (!HoldsUnnamedFile(child, m_folder) && ProcessState(child) != 'Z' && ProcessState(child) != '?') {
        ::sched_yield();
    }
    ::kill(child, SIGKILL);
    const Outcome run = Finish(child);
    if (run.status == 0) GTEST_SKIP() << "the run ended before it could be killed";
    // SIGKILL cannot be caught, so the run sets no status of its own. Death by a signal is
    // expected as 1000 plus its number, 1009 here, which keeps it apart from the 143 and 130 of a
    // run that ended itself.
    EXPECT_EQ(run.status, 1000 + SIGKILL);
    // No handler could tidy up, but a file without a name is freed by the system when its last
    // descriptor closes, so nothing stays in the folder.
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"in.iif", "stderr", "stdout"}));
}

}  // namespace
