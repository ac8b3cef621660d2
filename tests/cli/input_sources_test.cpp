// listxfr-convert reading its input from a pipe on standard input ("-"
// and /dev/stdin) and from a FIFO: the same status, messages and output
// bytes as from the file, for one list and for all of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tests/corpus_folder.h"

namespace {

namespace fs = std::filesystem;

enum class Source { File, Dash, DevStdin, Fifo };

struct SourceName {
    Source source;
    const char* name;
};
const SourceName PipedSources[] = {
    {Source::Dash, "a pipe as -"},
    {Source::DevStdin, "a pipe as /dev/stdin"},
    {Source::Fifo, "a FIFO"},
};

// What a run gave: its status, what it printed and every file it wrote.
struct SourcedOutcome : Outcome {
    std::vector<std::pair<std::string, std::string>> files;
};

// Writes bytes into descriptor, then closes it; a converter that stops
// reading early makes the write fail, which is fine.
void WriteAndClose(int descriptor, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    ::close(descriptor);
}

class InputSourcesTest : public CliTest {
protected:
    static void SetUpTestSuite() { ::signal(SIGPIPE, SIG_IGN); }

    // Converts input, read as source, with the arguments before INPUT and
    // "out" as OUTPUT (a folder for all, else a file in it).
    SourcedOutcome Convert(Source source, const fs::path& input, const std::vector<std::string>& before) {
        fs::remove_all(Path("out"));
        fs::create_directories(Path("out"));
        const bool all = before.back() == "all";
        const std::string output = all ? Path("out") : Path("out") + "/list.txt";
        std::vector<std::string> arguments = {LISTXFR_CONVERT_PATH};
        arguments.insert(arguments.end(), before.begin(), before.end());
        arguments.push_back(InputArgument(source, input));
        arguments.push_back(output);
        const std::string bytes = source == Source::File ? std::string() : ReadWholeFile(input);
        SourcedOutcome outcome;
        static_cast<Outcome&>(outcome) = Finish(Start(source, arguments, bytes));
        for (const auto& entry : fs::directory_iterator(Path("out"))) {
            outcome.files.emplace_back(entry.path().filename().string(), ReadWholeFile(entry.path()));
        }
        std::sort(outcome.files.begin(), outcome.files.end());
        return outcome;
    }

    std::string InputArgument(Source source, const fs::path& input) {
        switch (source) {
            case Source::File: return input.string();
            case Source::Dash: return "-";
            case Source::DevStdin: return "/dev/stdin";
            case Source::Fifo: return Path("in.fifo");
        }
        return {};
    }

    // Starts the converter; standard input is /dev/null, or a pipe that a
    // thread fills with bytes; a FIFO is filled once the converter opens it.
    pid_t Start(Source source, const std::vector<std::string>& arguments, const std::string& bytes) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int ends[2] = {-1, -1};
        const bool piped = source == Source::Dash || source == Source::DevStdin;
        if (piped) {
            EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (source == Source::Fifo) {
            fs::remove(Path("in.fifo"));
            EXPECT_EQ(::mkfifo(Path("in.fifo").c_str(), 0600), 0);
        }
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (piped) {
            ::close(ends[0]);
            WriteAndClose(ends[1], bytes);
        } else if (source == Source::Fifo) {
            // Opening blocks until the converter opens its end.
            WriteAndClose(::open(Path("in.fifo").c_str(), O_WRONLY), bytes);
        }
        return child;
    }

    void ExpectSameAsFromTheFile(const fs::path& input, const std::vector<std::string>& before) {
        const SourcedOutcome expected = Convert(Source::File, input, before);
        for (const SourceName& source : PipedSources) {
            SCOPED_TRACE(source.name);
            const SourcedOutcome got = Convert(source.source, input, before);
            EXPECT_EQ(got.status, expected.status);
            EXPECT_EQ(got.out, expected.out);
            EXPECT_EQ(got.err, expected.err);
            ASSERT_EQ(got.files.size(), expected.files.size());
            for (std::size_t i = 0; i < got.files.size(); ++i) {
                SCOPED_TRACE(got.files[i].first);
                EXPECT_EQ(got.files[i].first, expected.files[i].first);
                // Not EXPECT_EQ: a megabyte of difference helps no one.
                EXPECT_TRUE(got.files[i].second == expected.files[i].second);
            }
        }
    }
};

const char* const AllListsExport = LISTXFR_CORPUS_DIR "/qbent34_all_lists_export.iif";

// One list, every list, and lists that fail: the same from every source.
TEST_F(InputSourcesTest, RealExportGivesTheSameFromEverySource) {
    if (CorpusIsMissing()) GTEST_SKIP() << "no corpus export here";
    const std::vector<std::string> runs[] = {
        {"all"},
        {"customers"},
        {"--job-cards", "--report", (m_folder / "out" / "report.txt").string(), "customers"},
        {"items"},
        // Two passes over one copy of the input.
        {"--item-accounts", "own", "items"},
        {"--item-accounts", "own", "all"},
        {"accounts"},
        // Not at its fixed row: missing by the old rules, from a pipe too.
        {"--positional", "vendors"},
    };
    for (const auto& before : runs) {
        SCOPED_TRACE(before.back());
        ExpectSameAsFromTheFile(AllListsExport, before);
    }
}

// An export large enough to be converted in pieces, all six lists of it
// from a pipe and a FIFO that are read once.
TEST_F(InputSourcesTest, LargeExportGivesTheSameFromEverySource) {
#ifndef LISTXFR_GENERATE_PATH
    GTEST_SKIP() << "no generator in this build";
#else
    const std::string generate = std::string(LISTXFR_GENERATE_PATH) + " --modern all 4 " + Path("big.iif");
    ASSERT_EQ(std::system(generate.c_str()), 0);
    ExpectSameAsFromTheFile(Path("big.iif"), {"all"});
    ExpectSameAsFromTheFile(Path("big.iif"), {"-q", "customers"});
    ExpectSameAsFromTheFile(Path("big.iif"), {"-q", "--item-accounts", "own", "items"});
#endif
}

// OUTPUT may not be INPUT when INPUT is standard input redirected from
// that file either; the file is left as it was.
TEST_F(InputSourcesTest, OutputIsNeverTheInputGivenAsStandardInput) {
    if (CorpusIsMissing()) GTEST_SKIP() << "no corpus export here";
    fs::copy_file(AllListsExport, Path("in.iif"));
    const std::vector<std::string> arguments = {LISTXFR_CONVERT_PATH, "--force", "customers", "-",
                                                Path("in.iif")};
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, Path("in.iif").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(ReadWholeFile(Path("in.iif")), ReadWholeFile(AllListsExport));
}

}  // namespace
