#include "convert/engine.h"

#include <cstring>

#include "convert/AccountsConverter.h"
#include "convert/CustomersConverter.h"
#include "convert/EmployeesConverter.h"
#include "convert/IifInput.h"
#include "convert/ItemsConverter.h"
#include "convert/OtherNamesConverter.h"
#include "convert/OutputLine.h"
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

void NoteProgress(ProgressSink& sink, const IifInput& input, const TextOutput& output) {
    sink.progress.inputOffset = input.Position();
    sink.progress.linesWritten = output.LinesWritten();
}

// Steps 5 to 7 of a run: the column header, then every line after the
// list's header row, with a report whenever the count of converted lines
// stands at a multiple of the interval.
ConversionResult ConvertLines(ListConverter& converter, IifInput& input, TextOutput& output) {
    ProgressSink& sink = converter.sink;
    converter.WriteColumnHeader(output);
    if (output.HasFailed()) return ConversionResult::Failed;
    ConversionResult result = ConvertNextLine(converter, input, output);
    if (result == ConversionResult::Converted) ++sink.progress.recordsWritten;
    int counter = 0;
    while (result == ConversionResult::Converted || result == ConversionResult::Skipped) {
        if (counter % ReportInterval == 0) {
            NoteProgress(sink, input, output);
            const ConversionStatusLine report;
            sink.ReportProgress(report);
            if (sink.cancelRequested != 0) return ConversionResult::Canceled;
        }
        result = ConvertNextLine(converter, input, output);
        if (result == ConversionResult::Converted) {
            ++counter;
            ++sink.progress.recordsWritten;
        }
    }
    return result;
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
    return result;
}

}  // namespace

ConversionResult RunConverter(ListConverter& converter, const char* inputPath,
                              const char* outputPath) {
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
    input.AllowCarriageReturnLines(byNames);
    sink.progress.inputSize = input.Size();

    ConversionResult result = FindList(converter, input);
    if (result != ConversionResult::Converted) {
        sink.progress.inputOffset = input.Position();
        return result;
    }

    TextOutput output(buffers.output, StreamBufferSize);
    if (output.Open(outputPath, input.Identity()) != 1) return ConversionResult::OpenFailed;
    sink.progress.outputOpened = 1;
    result = ConvertLines(converter, input, output);
    // A run whose output did not reach the disk has not converted anything.
    if (output.Close() != 1) result = ConversionResult::Failed;
    NoteProgress(sink, input, output);
    return result;
}

namespace {

// The request's own settings, then the run. The cut values are kept only
// while someone takes notes.
ConversionResult RunRequest(ListConverter& converter, const ConversionRequest& request, const char* input,
                            const char* output) {
    converter.readByPosition = request.readByPosition != 0 ? 1 : 0;
    if (converter.sink.notes == nullptr) return RunConverter(converter, input, output);
    auto* log = static_cast<CutLog*>(AllocZeroed(static_cast<std::int32_t>(sizeof(CutLog))));
    if (log == nullptr) return ConversionResult::Failed;
    converter.cutLog = log;
    const ConversionResult result = RunConverter(converter, input, output);
    converter.cutLog = nullptr;
    FreeZeroed(log);
    return result;
}

}  // namespace

ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request,
                                       ProgressSink& sink) {
    const char* input = request.inputPath;
    const char* output = request.outputPath;
    switch (kind) {
        case ListKind::Accounts: {
            AccountsConverter converter(sink);
            return RunRequest(converter, request, input, output);
        }
        case ListKind::Customers: {
            CustomersConverter converter(sink, request.jobCards);
            return RunRequest(converter, request, input, output);
        }
        case ListKind::Vendors: {
            VendorsConverter converter(sink);
            return RunRequest(converter, request, input, output);
        }
        case ListKind::Employees: {
            EmployeesConverter converter(sink);
            return RunRequest(converter, request, input, output);
        }
        case ListKind::OtherNames: {
            OtherNamesConverter converter(sink);
            return RunRequest(converter, request, input, output);
        }
        case ListKind::Items: {
            ItemsConverter converter(sink, request);
            return RunRequest(converter, request, input, output);
        }
    }
    return ConversionResult::ListNotConverted;
}
