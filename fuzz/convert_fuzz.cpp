// Fuzz target: the IIF reader and the six converters, one whole run of
// RunConverter per list (customers with and without job cards) over the
// fuzz input, with checks of what the run leaves behind; and the same run
// in tiny pieces on helper threads, which must give the same.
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
#include "fuzz/require.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

class CountingSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo& report) override {
        Require(report.IsA("ConversionStatusLine"), "every report is a status line");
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
    ::unlink((std::string(g_folder) + "/mac.iif").c_str());
    ::unlink((std::string(g_folder) + "/read.iif").c_str());
    ::unlink((std::string(g_folder) + "/out.txt").c_str());
    ::rmdir(g_folder);
}

const char* ScratchFolder() {
    if (g_folder[0] != '\0') return g_folder;
    const char* base = std::getenv("TMPDIR");
    std::snprintf(g_folder, sizeof g_folder, "%s/listxfr-fuzz-XXXXXX",
                  base != nullptr && base[0] != '\0' ? base : "/tmp");
    Require(::mkdtemp(g_folder) != nullptr, "a scratch folder can be made");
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
        Require(end != std::string::npos, "every output line ends in CR LF");
        const std::string line = output.substr(start, end - start);
        Require(line.find_first_of("\r\n") == std::string::npos, "no CR or LF inside an output line");
        const long tabs = static_cast<long>(std::count(line.begin(), line.end(), '\t'));
        if (headerTabs < 0) headerTabs = tabs;
        Require(tabs == headerTabs, "every output line has the columns of the header line");
        ++lines;
        start = end + 2;
    }
    Require(lines == linesWritten, "the file holds the lines the run counted");
}

struct Outcome {
    ConversionResult result;
    std::string output;  // empty when no output was created
    bool created;
    std::int64_t changed;  // records whose row the reader changed
};

// Tiny pieces on two helpers, so that a piece ends after nearly every line.
RunTuning InPieces(std::size_t size) {
    RunTuning tuning;
    tuning.helpers = 2;
    tuning.pieceBytes = 1 + size % 13;
    tuning.smallestInput = 0;
    return tuning;
}

Outcome RunOne(ListKind kind, std::int16_t jobCards, bool positional, const std::string& input,
               const std::string& output, const RunTuning& tuning = RunTuning{}) {
    ::unlink(output.c_str());
    ConversionRequest request;
    Require(SetRequestPaths(request, input.c_str(), output.c_str()) == ConversionResult::Converted,
            "the scratch paths fit the request");
    request.jobCards = jobCards;
    request.readByPosition = positional ? 1 : 0;
    CopyText(request.assetAccount, RequestAccountSize, "1-4100");
    CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
    CopyText(request.costAccount, RequestAccountSize, "5-5100");

    const std::int64_t liveBefore = MemLiveBlocks();
    CountingSink sink;
    const ConversionResult result = CreateAndRunConverter(kind, request, sink, tuning);
    Require(MemLiveBlocks() == liveBefore, "every work buffer is given back");
    switch (result) {
        case ConversionResult::Failed:
        case ConversionResult::ListMissing:
        case ConversionResult::NotExportFile:
        case ConversionResult::EndOfInput: break;
        default: Require(false, "a run over a readable file ends with Failed, ListMissing, NotExportFile or EndOfInput");
    }
    const bool exists = ::access(output.c_str(), F_OK) == 0;
    Require(exists == (sink.progress.outputOpened == 1 && result != ConversionResult::Failed),
            "an output exists exactly when the run created it and did not fail");
    Require(exists || result != ConversionResult::EndOfInput, "a run that ends as converted has written its file");
    const std::int64_t changed = sink.progress.bytesChanged.records;
    Require(changed == 0 || !positional, "the fixed rules change no row");
    if (!exists) return {result, {}, false, changed};
    Require(result != ConversionResult::ListMissing && result != ConversionResult::NotExportFile,
            "header failures come before the output is created");
    std::string bytes = ReadFile(output);
    CheckOutput(bytes, sink.progress.linesWritten);
    // A cut value sits on a record line that was written.
    const ConversionProgress& progress = sink.progress;
    Require(progress.valuesCut >= 0 && (progress.valuesCut == 0) == (progress.firstCutLine == 0),
            "the first cut line is known exactly when values were cut");
    Require(progress.valuesCut == 0 || (progress.firstCutLine > 1 && progress.firstCutLine <= progress.linesWritten),
            "the first cut line is a record line of the file");
    return {result, std::move(bytes), true, changed};
}

constexpr struct {
    ListKind kind;
    std::int16_t jobCards;
} Runs[] = {
    {ListKind::Accounts, 0},  {ListKind::Customers, 0},  {ListKind::Customers, 1}, {ListKind::Vendors, 0},
    {ListKind::Employees, 0}, {ListKind::OtherNames, 0}, {ListKind::Items, 0},
};
constexpr std::size_t RunCount = sizeof Runs / sizeof Runs[0];

// By the fixed rules the reader drops every CR and stops at the first
// Ctrl-Z, so the input without them must convert to the very same bytes.
std::string WithoutCarriageReturnsAndAfterControlZ(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && data[i] != 26; ++i) {
        if (data[i] != '\r') text += static_cast<char>(data[i]);
    }
    return text;
}

bool EndsText(char c) { return c == '\n' || c == '\r' || c == 26; }

// Read by names, the input as the reader sees it: no byte-order mark,
// cut at the Ctrl-Z that only line ends and Ctrl-Z bytes follow, no
// other Ctrl-Z, NUL as a space, and every line end (CR LF, LF, a lone
// CR) a LF; that must convert to the very same bytes.
std::string AsReadByNames(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::size_t end = text.size();
    for (std::size_t i = text.size(); i > 0 && EndsText(text[i - 1]); --i) {
        if (text[i - 1] == 26) end = i - 1;
    }
    std::string read;
    for (std::size_t i = 0; i < end; ++i) {
        char c = text[i];
        if (c == 26) continue;
        if (c == '\0') c = ' ';
        if (c == '\r') {
            std::size_t next = i + 1;
            while (next < end && text[next] == 26) ++next;
            if (next < end && text[next] == '\n') i = next;
            c = '\n';
        }
        read += c;
    }
    return read;
}

// A file without CR bytes, its LF bytes made CR, as classic Mac exports
// are written; empty when the file holds a CR or no LF.
std::string WithCarriageReturnLines(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\r') != std::string::npos || text.find('\n') == std::string::npos) return {};
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

// The inputs of one case, written into the scratch folder.
struct ScratchFiles {
    std::string input = std::string(ScratchFolder()) + "/in.iif";
    std::string plain = std::string(ScratchFolder()) + "/plain.iif";
    std::string read = std::string(ScratchFolder()) + "/read.iif";
    std::string mac = std::string(ScratchFolder()) + "/mac.iif";
    std::string output = std::string(ScratchFolder()) + "/out.txt";
    bool hasMac = false;
};

bool WriteText(const std::string& path, const std::string& text) {
    return WriteFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// By the fixed rules: whole, in pieces, and without CR bytes.
void RunPositional(const ScratchFiles& files, std::size_t size, Outcome* outcomes) {
    for (std::size_t i = 0; i < RunCount; ++i) {
        outcomes[i] = RunOne(Runs[i].kind, Runs[i].jobCards, true, files.input, files.output);
        const Outcome pieces = RunOne(Runs[i].kind, Runs[i].jobCards, true, files.input, files.output, InPieces(size));
        Require(pieces.result == outcomes[i].result && pieces.output == outcomes[i].output,
                "converted in pieces, the input converts the same");
        const Outcome same = RunOne(Runs[i].kind, Runs[i].jobCards, true, files.plain, files.output);
        Require(same.result == outcomes[i].result && same.output == outcomes[i].output,
                "the input without CR bytes and cut at Ctrl-Z converts the same");
    }
}

// Read by names, as a run without --positional does: whole, in pieces, as
// the reader sees it and with CR line ends.
void RunByNames(const ScratchFiles& files, std::size_t size, Outcome* byNames) {
    for (std::size_t i = 0; i < RunCount; ++i) {
        byNames[i] = RunOne(Runs[i].kind, Runs[i].jobCards, false, files.input, files.output);
        const Outcome pieces = RunOne(Runs[i].kind, Runs[i].jobCards, false, files.input, files.output, InPieces(size));
        Require(pieces.result == byNames[i].result && pieces.output == byNames[i].output &&
                    pieces.changed == byNames[i].changed,
                "read by names and converted in pieces, the input converts the same");
        const Outcome same = RunOne(Runs[i].kind, Runs[i].jobCards, false, files.read, files.output);
        Require(same.result == byNames[i].result && same.output == byNames[i].output,
                "read by names, the input as the reader sees it converts the same");
        Require(same.changed == 0, "the input as the reader sees it needs no change");
        if (files.hasMac) {
            const Outcome same = RunOne(Runs[i].kind, Runs[i].jobCards, false, files.mac, files.output);
            Require(same.result == byNames[i].result && same.output == byNames[i].output,
                    "read by names, CR line ends convert as LF line ends do");
        }
    }
}

void CheckAcrossLists(const Outcome* outcomes, const Outcome* byNames) {
    Require(byNames[2].result != ConversionResult::EndOfInput ||
                byNames[2].output.size() >= byNames[1].output.size(),
            "job cards only add cards, read by names too");
    // The header rows are the same for every list.
    const bool notExport = outcomes[0].result == ConversionResult::NotExportFile;
    for (std::size_t i = 0; i < RunCount; ++i) {
        Require((outcomes[i].result == ConversionResult::NotExportFile) == notExport,
                "every list agrees on the header rows");
    }
    // Job cards only ever add cards.
    Require(outcomes[2].result != ConversionResult::EndOfInput ||
                outcomes[2].output.size() >= outcomes[1].output.size(),
            "job cards only add cards");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFiles files;
    Require(WriteFile(files.input, data, size), "the input can be written");
    Require(WriteText(files.plain, WithoutCarriageReturnsAndAfterControlZ(data, size)),
            "the plain input can be written");
    Outcome outcomes[RunCount];
    RunPositional(files, size, outcomes);
    Require(WriteText(files.read, AsReadByNames(data, size)), "the input as read can be written");
    const std::string macBytes = WithCarriageReturnLines(data, size);
    files.hasMac = !macBytes.empty();
    if (files.hasMac) Require(WriteText(files.mac, macBytes), "the CR input can be written");
    Outcome byNames[RunCount];
    RunByNames(files, size, byNames);
    CheckAcrossLists(outcomes, byNames);
    // The input is only ever read.
    Require(ReadFile(files.input) == std::string(reinterpret_cast<const char*>(data), size),
            "the input is only ever read");
    return 0;
}
