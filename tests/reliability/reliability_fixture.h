// Helpers of the reliability tests: a scratch folder per test, small
// exports of each list, file hashes, and the check that an import file is
// whole (every line ended, every line with the list's columns).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "convert/ConversionTypes.h"
#include "convert/PieceRun.h"
#include "convert/ProgressSink.h"

struct ListSample {
    const char* name;     // as listxfr-convert spells the list
    ListKind kind;
    std::int16_t jobCards;
};

// The six lists, customers twice (jobs skipped, and job cards).
extern const ListSample ListSamples[7];

// A valid export of the list: header rows, the list's row (after the extra
// rows of a version-5 export where the list has them) and count records.
std::string SampleExport(ListKind kind, int count);
// The two header rows and the list's row, no records.
std::string ExportHead(ListKind kind);

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
// FNV-1a over the file's bytes; 0 for a file that cannot be read.
std::uint64_t HashFile(const std::filesystem::path& path);

// Empty when every line ends in CR LF and has as many columns as the first;
// otherwise what is wrong. lines receives the count of lines.
std::string ImportFileProblem(const std::string& bytes, std::int64_t& lines);

// Root reads and writes every file, so permission checks are made as the
// unprivileged user "nobody" while this lives: on Linux the file-system
// user of the thread changes, and with it the file capabilities.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool m_switched = false;
};
constexpr unsigned UnprivilegedUser = 65534;

class QuietSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo&) override {}
};

// Converts input into output with the sample's options.
ConversionResult ConvertFile(const ListSample& sample, const std::filesystem::path& input,
                             const std::filesystem::path& output, ProgressSink& sink,
                             const RunTuning& tuning = RunTuning{});

// The bytes of each half of a stream buffer of the given size (0: the
// run's default): where the input is refilled and the output handed to
// its writer thread.
std::size_t StreamHalfBytes(std::size_t bufferBytes = 0);

// A fresh folder per test, removed afterwards (permissions restored first).
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path Path(const std::string& name) const { return m_folder / name; }

    std::filesystem::path m_folder;
};
