#include "convert/engine.h"

#include <cstring>
#include <memory>

#include "convert/AccountNumbers.h"
#include "convert/AccountsConverter.h"
#include "convert/ExportFile.h"
#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/OutputLine.h"
#include "convert/PieceRun.h"
#include "convert/TextOutput.h"
#include "convert/converters.h"
#include "convert/iif_reader.h"
#include "convert/run_steps.h"
#include "support/memory.h"

namespace {

// Both buffers come from the memory service, so a refusal ends the run
// with Failed.
struct StreamBuffers {
    explicit StreamBuffers(const RunTuning& tuning)
        : size(tuning.streamBufferBytes != 0 && tuning.streamBufferBytes <= MostStreamBufferBytes
                   ? tuning.streamBufferBytes
                   : StreamBufferSize) {}
    std::size_t size;
    ZeroedPtr<char[]> block = MakeZeroed<char[]>(2 * size);
    char* input = block.get();
    char* output = block != nullptr ? block.get() + size : nullptr;
};


// Steps 5 to 7 of a run: the column header, then every line after the
// list's header row, in pieces where that pays, each checked for a key
// that an earlier line has.
ConversionResult ConvertLines(ListConverter& converter, const ConverterRecipe* helpers, const RunTuning& tuning,
                              IifInput& input, TextOutput& output) {
    converter.WriteColumnHeader(output);
    if (output.HasFailed()) return ConversionResult::Failed;
    KeyCheck keys(converter);
    converter.keyCheck = &keys;
    ConversionResult result = ConversionResult::Failed;
    if (!ConvertInPieces(converter, helpers, tuning, input, output, result)) {
        result = ConvertRows(converter, input, output);
    }
    converter.keyCheck = nullptr;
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
    sink.progress.exportHeaderRow = converter.state.exportHeaderRow;
    if (converter.state.readByPosition != 0) return result;
    if (result == ConversionResult::Converted) {
        sink.progress.listLine = input.LineNumber();
        UseHeaderRow(converter, converter.Buffers()->line);
        return result;
    }
    // Another product's HDR row still refuses the file.
    const bool searched = result == ConversionResult::ListMissing ||
                          (result == ConversionResult::NotExportFile && converter.state.exportHeaderRow == 0);
    if (!searched) return result;
    // A file that cannot be read again holds nothing we know of.
    if (!input.Rewind()) return ConversionResult::Failed;
    if (converter.state.headerChecked != 1) {
        // Files without HDR rows (the import kit's, other programs') carry
        // no product flags.
        converter.state.isPro = 0;
        converter.state.isVersion5 = 0;
        converter.state.headerChecked = 1;
    }
    const ConversionResult found = SearchListSection(converter, input);
    if (found == ConversionResult::Converted) {
        sink.progress.foundBySearch = 1;
        return found;
    }
    if (found != ConversionResult::EndOfInput) return found;
    return SearchEnded(result, sink);
}

// The run's input from the export's first byte; a failed open gives its
// result and cause to every run over it.
[[nodiscard]] ConversionResult StartInput(IifInput& input, const ExportFile& file, ProgressSink& sink) {
    if (file.OpenResult() != ConversionResult::Converted) {
        sink.progress.failure = file.OpenFailure();
        return file.OpenResult();
    }
    if (input.Use(file.Descriptor(), file.Facts()) == 1) return ConversionResult::Converted;
    NoteInputFault(input, sink);
    return ConversionResult::Failed;
}

}  // namespace

bool FitsRequestPath(const char* path) {
    return path != nullptr && std::memchr(path, '\0', RequestPathSize) != nullptr;
}

ConversionResult SearchEnded(ConversionResult before, ProgressSink& sink) {
    // Nothing was converted: what the search counted goes too.
    sink.progress.skipped = SkipCounts{};
    sink.progress.bytesChanged = BytesChanged{};
    // A file of other lists lacks this one, as `all` tells it.
    if (before == ConversionResult::NotExportFile && sink.progress.listHeaderSeen != 0) {
        return ConversionResult::ListMissing;
    }
    return before;
}

void NoteInputFault(const IifInput& input, ProgressSink& sink) {
    if (input.Changed()) {
        sink.progress.failure.Set(FailureCause::InputChanged);
    } else if (input.ReadFailed()) {
        sink.progress.failure.Set(FailureCause::InputRead, input.ReadError());
    }
}

OutputChoice OutputChoiceOf(const ConversionRequest& request) {
    OutputChoice choice;
    choice.placing = request.keepExisting != 0 ? Placing::KeepExisting : Placing::ReplaceExisting;
    choice.standardOutput = request.toStandardOutput != 0;
    choice.findListOnly = request.findListOnly != 0;
    return choice;
}

bool OpenOutput(TextOutput& output, const char* path, const FileIdentity& input, FailureDetail& failure,
                const OutputChoice& choice) {
    if (choice.standardOutput) {
        output.OpenStandardOutput();
        return true;
    }
    if (choice.nowhere) {
        output.OpenNowhere();
        return true;
    }
    if (output.Open(path, input, choice.placing) == 1) return true;
    failure.Set(output.Cause(), output.Error());
    return false;
}

// A run that failed leaves no file; one converted or canceled puts its
// file in place whole, and only then counts its lines as written.
ConversionResult FinishOutput(TextOutput& output, ConversionResult result, ConversionProgress& progress) {
    if (result == ConversionResult::Failed) {
        if (output.HasFailed()) progress.failure.Set(output.Cause(), output.Error());
        output.Abandon();
        progress.linesWritten = 0;
        progress.recordsWritten = 0;
        return result;
    }
    if (output.Close() != 1) {
        progress.failure.Set(output.Cause(), output.Error());
        progress.linesWritten = 0;
        progress.recordsWritten = 0;
        return ConversionResult::Failed;
    }
    progress.linesWritten = output.LinesWritten();
    return result;
}

namespace {

// Over shared when it is given, else over inputPath opened for this run.
ConversionResult RunWithHelpers(ListConverter& converter, const ConverterRecipe* helpers, const RunTuning& tuning,
                                const char* inputPath, const char* outputPath, const OutputChoice& choice,
                                const ExportFile* shared) {
    // A path cut to fit would name another file.
    if (!FitsRequestPath(inputPath) || !FitsRequestPath(outputPath)) {
        return ConversionResult::OpenFailed;
    }
    ExportFile own;
    if (shared == nullptr) (void)own.Open(inputPath);
    ProgressSink& sink = converter.sink;
    sink.progress = ConversionProgress{};
    StreamBuffers buffers(tuning);
    if (buffers.input == nullptr) {
        sink.progress.failure.Set(FailureCause::NoMemory);
        return ConversionResult::Failed;
    }
    IifInput input(buffers.input, buffers.size);
    const ConversionResult started = StartInput(input, shared != nullptr ? *shared : own, sink);
    if (started != ConversionResult::Converted) return started;
    const bool byNames = converter.state.readByPosition == 0;
    input.SetTextRules(byNames ? TextRules::Tolerant : TextRules::Fixed);
    sink.progress.inputSize = input.Size();

    ConversionResult result = FindList(converter, input);
    if (result != ConversionResult::Converted) {
        NoteInputFault(input, sink);
        sink.progress.inputOffset = input.Position();
        return result;
    }
    if (choice.findListOnly) return result;

    TextOutput output(buffers.output, buffers.size);
    if (!OpenOutput(output, outputPath, input.Identity(), sink.progress.failure, choice)) return ConversionResult::OpenFailed;
    sink.progress.outputOpened = 1;
    result = ConvertLines(converter, helpers, tuning, input, output);
    NoteInputFault(input, sink);
    sink.progress.inputOffset = input.Position();
    result = FinishOutput(output, result, sink.progress);
    return result;
}

// The request's own settings, then the run. The cut values are kept only
// while someone takes notes.
ConversionResult RunRequest(ListConverter& converter, const ConverterRecipe* helpers, const RunTuning& tuning,
                            const ConversionRequest& request, const ExportFile* shared) {
    converter.state.readByPosition = request.readByPosition != 0 ? 1 : 0;
    converter.uniqueNames = request.uniqueNames != 0 ? 1 : 0;
    const char* input = request.inputPath;
    const char* output = request.outputPath;
    const OutputChoice choice = OutputChoiceOf(request);
    if (converter.sink.notes == nullptr) return RunWithHelpers(converter, helpers, tuning, input, output, choice, shared);
    const ZeroedPtr<CutLog> log = MakeZeroed<CutLog>();
    if (log == nullptr) {
        converter.sink.progress.failure.Set(FailureCause::NoMemory);
        return ConversionResult::Failed;
    }
    converter.cutLog = log.get();
    const ConversionResult result = RunWithHelpers(converter, helpers, tuning, input, output, choice, shared);
    converter.cutLog = nullptr;
    return result;
}

// The run's converter, and its helpers' made the same way.
ConversionResult RunKind(const ConverterRecipe& recipe, ProgressSink& sink, const ExportFile* shared,
                         const RunTuning& tuning) {
    const std::unique_ptr<ListConverter> converter = MakeConverter(recipe, sink);
    if (converter == nullptr) return ConversionResult::ListNotConverted;
    return RunRequest(*converter, &recipe, tuning, *recipe.request, shared);
}

// The accounts pass of items on their own accounts reports through this:
// the user's sink sees how far it is and may stop it, while its counts
// and notes are left out of the items run's.
class AccountsPassSink final : public ProgressSink {
public:
    explicit AccountsPassSink(ProgressSink& user) : m_user(user) {}
    void ReportProgress(const ProgressStatusInfo& report) override {
        m_user.progress.inputSize = progress.inputSize;
        m_user.progress.inputOffset = progress.inputOffset;
        m_user.ReportProgress(report);
        cancelRequested = m_user.cancelRequested;
    }

private:
    ProgressSink& m_user;
};

// The accounts run itself over the same export, writing nowhere, so that
// items get exactly the numbers that the accounts file gives. An export
// without an accounts list leaves numbers empty; a run that fails or is
// stopped ends the items run with its result and cause.
ConversionResult NumberAccounts(const ConversionRequest& request, const ExportFile& input, ProgressSink& sink,
                                const RunTuning& tuning, AccountNumbers& numbers) {
    AccountsPassSink passSink(sink);
    passSink.cancelRequested = sink.cancelRequested;
    AccountsConverter accounts(passSink);
    accounts.numbers = &numbers;
    accounts.state.readByPosition = request.readByPosition != 0 ? 1 : 0;
    OutputChoice nowhere;
    nowhere.nowhere = true;
    const ConversionResult result =
        RunWithHelpers(accounts, nullptr, tuning, request.inputPath, request.outputPath, nowhere, &input);
    numbers.Seal();
    switch (result) {
        case ConversionResult::EndOfInput:
        case ConversionResult::ListMissing:
        case ConversionResult::NotExportFile:
            return ConversionResult::Converted;
        default:
            break;
    }
    sink.progress = ConversionProgress{};
    sink.progress.failure = passSink.progress.failure;
    return result;
}

// Items on their own accounts read the export twice, through one opening
// of it, so that a pipe is read once.
ConversionResult RunItems(const ConversionRequest& request, const ExportFile* shared, ProgressSink& sink,
                          const RunTuning& tuning) {
    if (request.ownItemAccounts == 0) return RunKind({ListKind::Items, &request, nullptr}, sink, shared, tuning);
    ExportFile own;
    if (shared == nullptr && FitsRequestPath(request.inputPath)) (void)own.Open(request.inputPath);
    const ExportFile& input = shared != nullptr ? *shared : own;
    AccountNumbers numbers;
    if (input.OpenResult() == ConversionResult::Converted) {
        const ConversionResult numbered = NumberAccounts(request, input, sink, tuning, numbers);
        if (numbered != ConversionResult::Converted) return numbered;
    }
    return RunKind({ListKind::Items, &request, &numbers}, sink, &input, tuning);
}

ConversionResult RunAnyKind(ListKind kind, const ConversionRequest& request, const ExportFile* shared,
                            ProgressSink& sink, const RunTuning& tuning) {
    if (kind == ListKind::Items) return RunItems(request, shared, sink, tuning);
    return RunKind({kind, &request, nullptr}, sink, shared, tuning);
}

}  // namespace

ConversionResult NumberExportAccounts(const ConversionRequest& request, const ExportFile& input, ProgressSink& sink,
                                      const RunTuning& tuning, AccountNumbers& numbers) {
    return NumberAccounts(request, input, sink, tuning, numbers);
}

ConversionResult RunConverter(ListConverter& converter, const char* inputPath, const char* outputPath) {
    return RunWithHelpers(converter, nullptr, RunTuning{}, inputPath, outputPath, OutputChoice{}, nullptr);
}

ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request, ProgressSink& sink,
                                       const RunTuning& tuning) {
    return RunAnyKind(kind, request, nullptr, sink, tuning);
}

ConversionResult CreateAndRunConverter(ListKind kind, const ConversionRequest& request, const ExportFile& input,
                                       ProgressSink& sink, const RunTuning& tuning) {
    return RunAnyKind(kind, request, &input, sink, tuning);
}

ConversionResult FindExportList(ListKind kind, const char* inputPath, ProgressSink& sink) {
    ConversionRequest request;
    const ConversionResult paths = SetRequestPaths(request, inputPath, "");
    if (paths != ConversionResult::Converted) return paths;
    request.findListOnly = 1;
    return RunAnyKind(kind, request, nullptr, sink, RunTuning{});
}
