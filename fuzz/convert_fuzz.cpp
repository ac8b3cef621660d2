// Fuzz target: the IIF reader and the six converters, one whole run of
// RunConverter per list (customers with and without job cards) over the
// fuzz input, with checks of what the run leaves behind.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/ConversionTypes.h"
#include "convert/ProgressSink.h"
#include "convert/engine.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

class CountingSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo& report) override {
        if (!report.IsA("ConversionStatusLine")) std::abort();
        ++reports;
    }
    long reports = 0;
};

// A private folder per process: parallel fuzzing jobs must not share files.
// Plain characters, so that it outlives every destructor for the clean-up.
char g_folder[4096];

void RemoveScratchFolder() {
    ::unlink((std::string(g_folder) + "/in.iif").c_str());
    ::unlink((std::string(g_folder) + "/plain.iif").c_str());
    ::unlink((std::string(g_folder) + "/out.txt").c_str());
    ::rmdir(g_folder);
}

const char* ScratchFolder() {
    if (g_folder[0] != '\0') return g_folder;
    const char* base = std::getenv("TMPDIR");
    std::snprintf(g_folder, sizeof g_folder, "%s/listxfr-fuzz-XXXXXX",
                  base != nullptr && base[0] != '\0' ? base : "/tmp");
    if (::mkdtemp(g_folder) == nullptr) std::abort();
    std::atexit(RemoveScratchFolder);
    return g_folder;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// Every line of an import file ends in CR LF, holds no other CR or LF, and
// has as many columns as the column header line.
void CheckOutput(const std::string& output, std::int64_t linesWritten) {
    std::int64_t lines = 0;
    long headerTabs = -1;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find("\r\n", start);
        if (end == std::string::npos) std::abort();  // a line without its end
        const std::string line = output.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        const long tabs = static_cast<long>(std::count(line.begin(), line.end(), '\t'));
        if (headerTabs < 0) headerTabs = tabs;
        if (tabs != headerTabs) std::abort();  // a value moved into another column
        ++lines;
        start = end + 2;
    }
    if (lines != linesWritten) std::abort();
}

struct Outcome {
    ConversionResult result;
    std::string output;  // empty when no output was created
    bool created;
};

Outcome RunOne(ListKind kind, std::int16_t jobCards, const std::string& input,
               const std::string& output) {
    ::unlink(output.c_str());
    ConversionRequest request;
    if (SetRequestPaths(request, input.c_str(), output.c_str()) != ConversionResult::Converted) {
        std::abort();
    }
    request.jobCards = jobCards;
    CopyText(request.assetAccount, RequestAccountSize, "1-4100");
    CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
    CopyText(request.costAccount, RequestAccountSize, "5-5100");

    const std::int64_t liveBefore = MemLiveBlocks();
    CountingSink sink;
    const ConversionResult result = CreateAndRunConverter(kind, request, sink);
    if (MemLiveBlocks() != liveBefore) std::abort();  // a work buffer not given back
    switch (result) {
        case ConversionResult::Failed:
        case ConversionResult::ListMissing:
        case ConversionResult::NotExportFile:
        case ConversionResult::EndOfInput: break;
        default: std::abort();  // nothing else may end a run over a readable file
    }
    const bool exists = ::access(output.c_str(), F_OK) == 0;
    if (exists != (sink.progress.outputOpened == 1)) std::abort();
    if (!exists) return {result, {}, false};
    if (result == ConversionResult::ListMissing || result == ConversionResult::NotExportFile) {
        std::abort();  // header failures come before the output is created
    }
    std::string bytes = ReadFile(output);
    CheckOutput(bytes, sink.progress.linesWritten);
    return {result, std::move(bytes), true};
}

constexpr struct {
    ListKind kind;
    std::int16_t jobCards;
} Runs[] = {
    {ListKind::Accounts, 0},  {ListKind::Customers, 0},  {ListKind::Customers, 1}, {ListKind::Vendors, 0},
    {ListKind::Employees, 0}, {ListKind::OtherNames, 0}, {ListKind::Items, 0},
};
constexpr std::size_t RunCount = sizeof Runs / sizeof Runs[0];

// The reader drops every CR and stops at the first Ctrl-Z, so the input
// without them must convert to the very same bytes.
std::string WithoutCarriageReturnsAndAfterControlZ(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && data[i] != 26; ++i) {
        if (data[i] != '\r') text += static_cast<char>(data[i]);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = std::string(ScratchFolder()) + "/in.iif";
    const std::string plain = std::string(ScratchFolder()) + "/plain.iif";
    const std::string output = std::string(ScratchFolder()) + "/out.txt";
    if (!WriteFile(input, data, size)) std::abort();
    const std::string plainBytes = WithoutCarriageReturnsAndAfterControlZ(data, size);
    if (!WriteFile(plain, reinterpret_cast<const std::uint8_t*>(plainBytes.data()), plainBytes.size())) {
        std::abort();
    }
    Outcome outcomes[RunCount];
    for (std::size_t i = 0; i < RunCount; ++i) {
        outcomes[i] = RunOne(Runs[i].kind, Runs[i].jobCards, input, output);
        const Outcome same = RunOne(Runs[i].kind, Runs[i].jobCards, plain, output);
        if (same.result != outcomes[i].result || same.output != outcomes[i].output) std::abort();
    }
    // The header rows are the same for every list.
    const bool notExport = outcomes[0].result == ConversionResult::NotExportFile;
    for (const Outcome& outcome : outcomes) {
        if ((outcome.result == ConversionResult::NotExportFile) != notExport) std::abort();
    }
    // Job cards only ever add cards.
    if (outcomes[2].output.size() < outcomes[1].output.size() &&
        outcomes[2].result == ConversionResult::EndOfInput) {
        std::abort();
    }
    // The input is only ever read.
    if (ReadFile(input) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}
