// Runs of listxfr-convert from the outside: a scratch folder per test, the
// program started with stdout and stderr into files, and its outcome.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

struct Outcome {
    int status = -1;  // the exit status, or 1000 and the signal that ended it
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

inline const std::string Header = "!HDR\tPROD\tVER\nHDR\tQuickBooks\tVersion 4.0\n";

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("listxfr-cli-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const char* name) const { return (m_folder / name).string(); }

    // Starts the converter with stdout and stderr into files; stdin is
    // input when given, else /dev/null.
    pid_t Start(const std::vector<std::string>& arguments, const char* input = "/dev/null") {
        std::vector<std::string> all = {LISTXFR_CONVERT_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    Outcome Finish(pid_t child) {
        Outcome run;
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        run.out = ReadWholeFile(Path("stdout"));
        run.err = ReadWholeFile(Path("stderr"));
        return run;
    }

    Outcome Convert(const std::vector<std::string>& arguments) { return Finish(Start(arguments)); }

    // The converter under a file size limit, which fails its writes past
    // bytes as a full file system does (SIGXFSZ is ignored in the child).
    Outcome ConvertLimited(const std::vector<std::string>& arguments, rlim_t bytes) {
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const pid_t child = Start(arguments);
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
        return Finish(child);
    }

    std::filesystem::path m_folder;
};
