// The report of what a conversion did not convert is whole or not claimed:
// kept in $TMPDIR when that takes it, else beside the output, every write
// checked, and the note says why there is none. The output is the same
// whatever becomes of the report.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

const std::string Counts = "The export file has been converted.\n\nRecords not converted: 2 (" +
                           KeptTogether("with an empty name: 1") + ", " + KeptTogether("accounts of type NONPOSTING: 1") +
                           ").\nValues cut to fit their columns: 1, the first on line 6 of the output file.";

class ReportTest : public ConversionTest {
protected:
    void TearDown() override {
        for (const std::string& mount : m_mounts) static_cast<void>(umount2(mount.c_str(), MNT_DETACH));
        ConversionTest::TearDown();
    }

    // A small tmpfs in this process's own mount namespace; empty when none
    // can be mounted here (it needs root).
    std::string MountTmpfs(const char* name, unsigned long flags) {
        const std::string folder = m_folder + "/" + name;
        if (mkdir(folder.c_str(), 0755) != 0) return {};
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return {};
        if (mount("listxfr-test", folder.c_str(), "tmpfs", flags, "size=64k") != 0) return {};
        m_mounts.push_back(folder);
        return folder;
    }

    std::string Export() {
        const std::string input = m_folder + "/long.iif";
        std::ofstream(input) << "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 4.0\n!ACCNT\tNAME\n"
                                "ACCNT\tChecking\t\t\tBANK\nACCNT\tAnderson Construction Company Northwest\t\t\tEXP\n"
                                "ACCNT\tMemo\t\t\tNONPOSTING\nACCNT\t\t\t\tBANK\n";
        return input;
    }

    // The report listxfr-convert writes for the same export.
    std::string CliReport(const std::string& input) {
        const std::string report = m_folder + "/cli-report.txt";
        const std::string command = std::string("'") + LISTXFR_CONVERT + "' -q --force --report '" + report +
                                    "' accounts '" + input + "' '" + m_folder + "/cli-out.txt' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string text = ReadFile(report);
        std::remove(report.c_str());
        return text;
    }

    // The names in the test's folder that hold "-report", the CLI's aside.
    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        DIR* folder = opendir(m_folder.c_str());
        if (folder == nullptr) return names;
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.find("-report") != std::string::npos && name.rfind("cli-", 0) != 0) names.push_back(name);
        }
        closedir(folder);
        return names;
    }

    std::vector<std::string> m_mounts;
};

TEST_F(ReportTest, AFullTemporaryFolderGivesNoReportAndSaysWhy) {
    const std::string full = MountTmpfs("full", 0);
    if (full.empty()) GTEST_SKIP() << "no tmpfs could be mounted here (needs root)";
    {
        std::ofstream filler(full + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const ScopedEnvironment temporary("TMPDIR", full);
    const std::string input = Export();
    // The note has OK alone: Enter ends it.
    RunPresses({Press{2, input, "out.txt", Press::Option::None, false}});
    ASSERT_EQ(g_seen.results.size(), 1u);
    EXPECT_EQ(g_seen.results[0],
              std::string(Counts) + "\n\nNo report of them could be kept in " + full + ": there is no room left on its disk.");
    EXPECT_EQ(ReadFile(m_folder + "/out.txt"), ConvertWithCli("accounts", input, m_folder, ""));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ReportTest, AReadOnlyTemporaryFolderKeepsTheReportBesideTheOutput) {
    const std::string readOnly = MountTmpfs("ro", MS_RDONLY);
    if (readOnly.empty()) GTEST_SKIP() << "no tmpfs could be mounted here (needs root)";
    const ScopedEnvironment temporary("TMPDIR", readOnly);
    const std::string input = Export();
    RunPresses({Press{2, input, "saved.txt", Press::Option::None, false, Press::Stop::None, true}});
    ASSERT_EQ(g_seen.results.size(), 2u);
    EXPECT_EQ(g_seen.results[0], std::string(Counts) + "\n\nSave a report of them beside the output file?");
    EXPECT_EQ(g_seen.results[1], "The report was saved as " + m_folder + "/saved-report.txt.");
    EXPECT_EQ(ReadFile(m_folder + "/saved-report.txt"), CliReport(input));
    EXPECT_EQ(Reports(), std::vector<std::string>{"saved-report.txt"});
}

// The report's name gives way where the output's name leaves no room, and
// the note shortens the path around "...".
TEST_F(ReportTest, AnOutputNameOfTheLongestLengthStillGetsItsReport) {
    const std::string input = Export();
    const std::string name = std::string(251, 'w') + ".txt";
    RunPresses({Press{2, input, name, Press::Option::None, false, Press::Stop::None, true}});
    ASSERT_EQ(g_seen.results.size(), 2u);
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::string(244, 'w') + "-report.txt");
    EXPECT_EQ(ReadFile(m_folder + "/" + reports[0]), CliReport(input));
    const std::string& saved = g_seen.results[1];
    EXPECT_EQ(saved.rfind("The report was saved as " + m_folder.substr(0, 20), 0), 0u) << saved;
    EXPECT_NE(saved.find("...w"), std::string::npos) << saved;
    EXPECT_EQ(saved.substr(saved.size() - 16), "wwww-report.txt.");
    EXPECT_LT(saved.size(), 256u);
}

}  // namespace
