#include "convert/engine.h"

#include <cstring>
#include <optional>

#include "convert/AccountsConverter.h"
#include "convert/CustomersConverter.h"
#include "convert/EmployeesConverter.h"
#include "convert/IifInput.h"
#include "convert/ItemsConverter.h"
#include "convert/OtherNamesConverter.h"
#include "convert/OutputLine.h"
#include "convert/PieceRun.h"
#include "convert/TextOutput.h"
#include "convert/VendorsConverter.h"
#include "convert/iif_reader.h"
#include "support/memory.h"

namespace {

// Large reads and writes keep the system calls few, and the hand-overs to
// the reader and writer threads, each a wait and a wake-up, rare: each
// buffer is read or written in halves of 512 KB. Both buffers come from
// the memory service, so a refusal ends the run with Failed. Fuzzing builds
// make them small, so that short inputs cross buffer refills too.
#ifndef LISTXFR_STREAM_BUFFER_SIZE
#define LISTXFR_STREAM_BUFFER_SIZE (1024 * 1024)
#endif
constexpr std::size_t StreamBufferSize = LISTXFR_STREAM_BUFFER_SIZE;
static_assert(StreamBufferSize >= 1 && StreamBufferSize <= 1024 * 1024);

struct StreamBuffers {
    char* block = static_cast<char*>(AllocZeroed(static_cast<std::int32_t>(2 * StreamBufferSize)));
    char* input = block;
    char* output = block != nullptr ? block + StreamBufferSize : nullptr;

    StreamBuffers() = default;
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;
    ~StreamBuffers() { FreeZeroed(block); }
};

bool FitsRequestPath(const char* path) {
    return path != nullptr && std::memchr(path, '\0', RequestPathSize) != nullptr;
}

// Steps 5 to 7 of a run: the column header, then every line after the
// list's header row, in pieces where that pays.
ConversionResult ConvertLines(ListConverter& converter, HelperConverters* helpers, const RunTuning& tuning,
                              IifInput& input, TextOutput& output) {
    converter.WriteColumnHeader(output);
    if (output.HasFailed()) return ConversionResult::Failed;
    ConversionResult result = ConversionResult::Failed;
    if (ConvertInPieces(converter, helpers, tuning, input, output, result)) return result;
    return ConvertRows(converter, input, output);
}

// The export's header rows and the list's header row at their fixed rows;
// failing those, unless only the fixed rules are wanted, the search
// through the whole file. An input that ends before its header rows, or
// before the list's own header row, holds no list: calling that converted
// would promise a file that is never written.
ConversionResult FindList(ListConverter& converter, IifInput& input) {
    ConversionResult result = CheckExportHeader(converter, input);
    if (result == ConversionResult::EndOfInput) result = ConversionResult::NotExportFile;
    if (result == ConversionResult::Converted) {
        result = converter.FindListSection(input);
        if (result == ConversionResult::EndOfInput) result = ConversionResult::ListMissing;
    }
    ProgressSink& sink = converter.sink;
    sink.progress.exportHeaderRow = converter.exportHeaderRow;
    if (converter.readByPosition != 0) return result;
    if (result == ConversionResult::Converted) {
        sink.progress.listLine = input.LineNumber();
        UseHeaderRow(converter, converter.Buffers()->line);
        return result;
    }
    // Another product's HDR row still refuses the file.
    const bool searched = result == ConversionResult::ListMissing ||
                          (result == ConversionResult::NotExportFile && converter.exportHeaderRow == 0);
    if (!searched || !input.Rewind()) return result;
    if (converter.headerChecked != 1) {
        // Files without HDR rows (the import kit's, other programs') carry
        // no product flags.
        converter.isPro = 0;
        converter.isVersion5 = 0;
        converter.headerChecked = 1;
    }
    const ConversionResult found = SearchListSection(converter, input);
    if (found == ConversionResult::Converted) {
        sink.progress.foundBySearch = 1;
        return found;
    }
    if (found != ConversionResult::EndOfInput) return found;
    // Nothing was converted: what the search counted goes too.
    sink.progress.skipped = SkipCounts{};
    sink.progress.bytesChanged = BytesChanged{};
    return result;
}

}  // namespace

namespace {

ConversionResult RunWithHelpers(ListConverter& converter, HelperConverters* helpers, const RunTuning& tuning,
                                const char* inputPath, const char* outputPath) {
    // A path cut to fit would name another file.
    if (!FitsRequestPath(inputPath) || !FitsRequestPath(outputPath)) {
        return ConversionResult::OpenFailed;
    }
    ProgressSink& sink = converter.sink;
    sink.progress = ConversionProgress{};
    StreamBuffers buffers;
    if (buffers.input == nullptr) return ConversionResult::Failed;
    IifInput input(buffers.input, StreamBufferSize);
    if (input.Open(inputPath) != 1) return ConversionResult::OpenFailed;
    const bool byNames = converter.readByPosition == 0;
    input.SetTextRules(byNames ? TextRules::Tolerant : TextRules::Fixed);
    sink.progress.inputSize = input.Size();

    ConversionResult result = FindList(converter, input);
    if (result != ConversionResult::Converted) {
        sink.progress.inputOffset = input.Position();
        return result;
    }

    TextOutput output(buffers.output, StreamBufferSize);
    if (output.Open(outputPath, input.Identity()) != 1) return ConversionResult::OpenFailed;
    sink.progress.outputOpened = 1;
    result = ConvertLines(converter, helpers, tuning, input, output);
    // A run whose output did not reach the disk has not converted anything.
    if (output.Close() != 1) result = ConversionResult::Failed;
    sink.progress.inputOffset = input.Position();
    sink.progress.linesWritten = output.LinesWritten();
    return result;
}

// The request's own settings, then the run. The cut values are kept only
// while someone takes notes.
ConversionResult RunRequest(ListConverter& converter, HelperConverters* helpers, const RunTuning& tuning,
                            const ConversionRequest& request) {
    converter.readByPosition = request.readByPosition != 0 ? 1 : 0;
    const char* input = request.inputPath;
    const char* output = request.outputPath;
    if (converter.sink.notes == nullptr) return RunWithHelpers(converter, helpers, tuning, input, output);
    auto* log = static_cast<CutLog*>(AllocZeroed(static_cast<std::int32_t>(sizeof(CutLog))));
    if (log == nullptr) return ConversionResult::Failed;
    converter.cutLog = log;
    const ConversionResult result = RunWithHelpers(converter, helpers, tuning, input, output);
    converter.cutLog = nullptr;
    FreeZeroed(log);
    return result;
}

// The run's converter, and helpers of the same class and options.
template <class Converter, class... Options>
ConversionResult RunKind(ProgressSink& sink, const ConversionRequest& request, const RunTuning& tuning,
                         const Options&... options) {
    Converter converter(sink, options...);
    auto build = [&](std::optional<Converter>& slot, ProgressSink& helperSink) { slot.emplace(helperSink, options...); };
    MadeConverters<Converter, decltype(build)> helpers(build);
    return RunRequest(converter, &helpers, tuning, request);
}

}  // namespace

ConversionResult RunConverter(ListConverter& converter, const char* inputPath, const char* outputPath) {
    return RunWithHelpers(converter, nullptr, RunTuning{}, inputPath, outputPath);
}

ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request, ProgressSink& sink,
                                       const RunTuning& tuning) {
    switch (kind) {
        case ListKind::Accounts:
            return RunKind<AccountsConverter>(sink, request, tuning);
        case ListKind::Customers:
            return RunKind<CustomersConverter>(sink, request, tuning, request.jobCards);
        case ListKind::Vendors:
            return RunKind<VendorsConverter>(sink, request, tuning);
        case ListKind::Employees:
            return RunKind<EmployeesConverter>(sink, request, tuning);
        case ListKind::OtherNames:
            return RunKind<OtherNamesConverter>(sink, request, tuning);
        case ListKind::Items:
            return RunKind<ItemsConverter>(sink, request, tuning, request);
    }
    return ConversionResult::ListNotConverted;
}
