/*
 * Runs a conversion from text in memory to a file on disk for a test. The framework calls SetUp
 * first, so m_folder exists before Convert writes its input there, points a request at the input
 * and output paths, and passes it with the caller's sink to CreateAndRunConverter. The sink counts
 * the reports it gets and can ask for a stop through cancelRequested. The output has to be read
 * back before TearDown deletes the folder.
 */
#include "convert_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <fstream>
#include <sstream>

#include "convert/engine.h"
#include "support/text.h"

void RecordingSink::ReportProgress(const ProgressStatusInfo& report) {
    ++reports;
    if (!report.IsA("ConversionStatusLine")) allWereStatusLines = false;
    // Equality sets the request at that one report: with cancelAtReport 3, at the third call.
    if (cancelAtReport != 0 && reports == cancelAtReport) cancelRequested = 1;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing or empty file inserts nothing, so both read as an empty string.
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string DataFile(const char* name) { return std::string(LISTXFR_TEST_DATA_DIR) + "/" + name; }

void ScratchTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = std::filesystem::temp_directory_path() /
               ("listxfr-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                info->name());
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
}

void ScratchTest::TearDown() {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

ConversionResult ScratchTest::Convert(ListKind kind, const std::string& input, RecordingSink& sink,
                                      std::int16_t jobCards, bool positional) {
    WriteWholeFile(Path("in.iif"), input);
    ConversionRequest request;
    if (SetRequestPaths(request, Path("in.iif").c_str(), Path("out.txt").c_str()) !=
        ConversionResult::Converted) {
        return ConversionResult::OpenFailed;
    }
    request.jobCards = jobCards;
    request.readByPosition = positional ? 1 : 0;
    CopyText(request.assetAccount, RequestAccountSize, "1-4100");
    CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
    CopyText(request.costAccount, RequestAccountSize, "5-5100");
    return CreateAndRunConverter(kind, request, sink);
}

std::string ExportHeader(const char* product, const char* version) {
    return std::string("!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\n") + "HDR\t" + product + "\t" +
           version + "\tRelease R1\t1\t1/1/99\t0\n";
}
