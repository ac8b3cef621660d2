// Helpers of the engine tests: a scratch folder, whole-file reads and
// writes, and a sink that records reports and can cancel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"
#include "tests/corpus_folder.h"
#include "tests/file_size_limit.h"

class RecordingSink : public ProgressSink {
public:
    int reports = 0;
    int cancelAtReport = 0;  // 0: never
    bool allWereStatusLines = true;

    void ReportProgress(const ProgressStatusInfo& report) override;
};

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
std::string DataFile(const char* name);

// A fresh folder per test, removed afterwards.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path Path(const char* name) const { return m_folder / name; }
    // Writes input, converts it with kind into "out.txt".
    // positional: the fixed rows and positions only.
    ConversionResult Convert(ListKind kind, const std::string& input, RecordingSink& sink,
                             std::int16_t jobCards = 0, bool positional = false);

    std::filesystem::path m_folder;
};

// The two header rows of an export of the given product and version.
std::string ExportHeader(const char* product, const char* version);
