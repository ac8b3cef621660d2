#include "convert/AllListsRun.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "convert/AccountNumbers.h"
#include "convert/OutputLine.h"
#include "convert/all_lists_lanes.h"
#include "convert/engine.h"
#include "convert/iif_reader.h"
#include "convert/run_steps.h"
#include "support/memory.h"
#include "support/stop.h"

namespace {

// Each list's output is written behind in halves of this buffer.
constexpr std::size_t LaneOutputBytes = std::size_t{256} * 1024;
// What the key tables of every list may take together beyond each one's
// first 320 KB (its first 6,553 keys of the widest, 8,192 at most): six
// tables as large as one list's run allows would put the run past its
// memory bound.
constexpr std::size_t KeyTablesBytes = std::size_t{1024} * 1024;

bool Active(Phase phase) { return phase == Phase::Searching || phase == Phase::Converting; }

}  // namespace

Lanes::Lanes(ListRun (&runs)[ListKindCount], ProgressSink& runSink, const RunTuning& tuning,
             const AccountNumbers* itemAccounts)
    : m_runs(runs), m_runSink(runSink), m_tuning(tuning), m_itemAccounts(itemAccounts) {
    m_keyBudget.left = KeyTablesBytes;
}

Lanes::~Lanes() {
    for (Lane& lane : m_lanes) {
        lane.output.reset();
        lane.outputBuffer.reset();
        if (lane.converter != nullptr) {
            lane.converter->cutLog = nullptr;
            lane.converter->keyCheck = nullptr;
        }
        lane.cutLog.reset();
    }
}

// Every list's converter, buffers and settings; false when memory cannot
// be had, which fails every list.
bool Lanes::Prepare() {
    for (int k = 0; k < ListKindCount; ++k) {
        Lane& lane = m_lanes[k];
        ListRun& run = m_runs[k];
        lane.run = &run;
        lane.kind = static_cast<ListKind>(k);
        lane.converter = MakeConverter(Recipe(lane), *run.sink);
        if (!run.run) {
            lane.phase = Phase::Ended;
            continue;
        }
        run.sink->progress = ConversionProgress{};
        // A path cut to fit would name another file: that list alone is refused.
        if (!FitsRequestPath(run.request.inputPath) || !FitsRequestPath(run.request.outputPath)) {
            lane.phase = Phase::Ended;
            run.result = ConversionResult::OpenFailed;
            continue;
        }
        lane.converter->state.readByPosition = run.request.readByPosition != 0 ? 1 : 0;
        lane.converter->uniqueNames = run.request.uniqueNames != 0 ? 1 : 0;
        lane.keys.emplace(*lane.converter);
        lane.keys->ShareBudget(&m_keyBudget);
        lane.converter->keyCheck = &*lane.keys;
        if (lane.converter->Buffers() == nullptr) return false;
        if (run.sink->notes != nullptr) {
            lane.cutLog = MakeZeroed<CutLog>();
            if (lane.cutLog == nullptr) return false;
            lane.converter->cutLog = lane.cutLog.get();
        }
    }
    const std::size_t wanted = m_tuning.streamBufferBytes;
    m_inputBytes = wanted != 0 && wanted <= MostStreamBufferBytes ? wanted : StreamBufferSize;
    m_inputBuffer = MakeZeroed<char[]>(m_inputBytes);
    return m_inputBuffer != nullptr;
}

void Lanes::FailAll(FailureCause cause) {
    for (Lane& lane : m_lanes) {
        if (lane.phase == Phase::Ended) continue;
        lane.run->sink->progress.failure.Set(cause);
        lane.phase = Phase::Ended;
        lane.run->result = ConversionResult::Failed;
    }
}

bool Lanes::CancelAsked() const {
    if (StopRequested() || m_runSink.cancelRequested != 0) return true;
    for (const ListRun& run : m_runs) {
        if (run.sink->cancelRequested != 0) return true;
    }
    return false;
}

unsigned Lanes::ActiveMask() const {
    unsigned mask = 0;
    for (int k = 0; k < ListKindCount; ++k) {
        if (Active(m_lanes[k].phase)) mask |= 1U << k;
    }
    return mask;
}

// How far the reading is, to the run's sink and every list's.
void Lanes::Report(std::int64_t offset) {
    std::int64_t lines = 0;
    for (Lane& lane : m_lanes) {
        ConversionProgress& progress = lane.run->sink->progress;
        // An ended list keeps what its end set.
        if (!Active(lane.phase)) {
            lines += progress.linesWritten;
            continue;
        }
        progress.inputOffset = offset;
        if (lane.output) progress.linesWritten = lane.output->LinesWritten();
        lines += progress.linesWritten;
        lane.run->sink->ReportProgress(ConversionStatusLine{});
    }
    m_runSink.progress.inputSize = m_input->Size();
    m_runSink.progress.inputOffset = offset;
    m_runSink.progress.linesWritten = lines;
    m_runSink.ReportProgress(ConversionStatusLine{});
}

// The list's header row is taken: its output opened, the column header
// written, its rows converted from here on.
void Lanes::Found(Lane& lane) {
    if (!OpenLaneOutput(lane)) return;
    lane.converter->WriteColumnHeader(*lane.output);
    if (lane.output->HasFailed()) EndLane(lane, ConversionResult::Failed);
}

bool Lanes::OpenLaneOutput(Lane& lane) {
    ListRun& run = *lane.run;
    lane.phase = Phase::Converting;
    const std::size_t wanted = m_tuning.streamBufferBytes;
    const std::size_t size = wanted != 0 && wanted <= MostStreamBufferBytes ? wanted : LaneOutputBytes;
    lane.outputBuffer = MakeZeroed<char[]>(size);
    if (lane.outputBuffer == nullptr) {
        run.sink->progress.failure.Set(FailureCause::NoMemory);
        EndLane(lane, ConversionResult::Failed);
        return false;
    }
    lane.output.emplace(lane.outputBuffer.get(), size);
    ConversionProgress& progress = run.sink->progress;
    if (!OpenOutput(*lane.output, run.request.outputPath, m_input->Identity(), progress.failure,
                    OutputChoiceOf(run.request))) {
        // As a run alone: nothing more is noted of the input.
        lane.phase = Phase::Ended;
        run.result = ConversionResult::OpenFailed;
        return false;
    }
    progress.outputOpened = 1;
    return true;
}

// The end of one list's run with result, as a run alone ends.
void Lanes::EndLane(Lane& lane, ConversionResult result) {
    if (lane.phase == Phase::Ended) return;
    ProgressSink& sink = *lane.run->sink;
    if (lane.phase == Phase::Searching && result == ConversionResult::EndOfInput) {
        result = SearchEnded(lane.before, sink);
    }
    NoteInputFault(*m_input, sink);
    sink.progress.inputOffset = m_input->Position();
    if (lane.phase == Phase::Converting) result = FinishOutput(*lane.output, result, sink.progress);
    lane.phase = Phase::Ended;
    lane.run->result = result;
}

void Lanes::EndLanes(ConversionResult result, unsigned mask) {
    for (int k = 0; k < ListKindCount; ++k) {
        if ((mask & (1U << k)) != 0) EndLane(m_lanes[k], result);
    }
}

// One row for one list still reading.
void Lanes::FeedLane(Lane& lane, const IifInput& input, char* line, const char* tag) {
    ListConverter& converter = *lane.converter;
    if (lane.phase == Phase::Searching) {
        if (SearchReadRow(converter, input, line, tag) != ConversionResult::Converted) return;
        converter.sink.progress.foundBySearch = 1;
        Found(lane);
        return;
    }
    const ConversionResult result = ConvertReadRow(converter, input, line, tag, *lane.output);
    if (result == ConversionResult::Converted) {
        ++converter.sink.progress.recordsWritten;
    } else if (result != ConversionResult::Skipped) {
        EndLane(lane, result);
    }
}

void Lanes::FeedRow(const IifInput& input, char* line, const char* tag, unsigned mask) {
    for (int k = 0; k < ListKindCount; ++k) {
        Lane& lane = m_lanes[k];
        if ((mask & (1U << k)) != 0 && Active(lane.phase)) FeedLane(lane, input, line, tag);
    }
}

// Rows in turn to the lists of mask until the input ends: EndOfInput, or
// the read's failure (told to each list), or Canceled.
ConversionResult Lanes::ReadInTurn(IifInput& input, unsigned mask) {
    ListConverter& reader = *m_lanes[0].converter;
    for (int row = 1;; ++row) {
        if ((ActiveMask() & mask) == 0) return ConversionResult::EndOfInput;
        if (row % ReportInterval == 0) Report(input.Position());
        if (CancelAsked()) return ConversionResult::Canceled;
        ConversionResult result = input.ReadLine(m_line, LineBufferSize);
        if (result == ConversionResult::Failed) NoteLongLines(input, mask);
        if (result != ConversionResult::Converted) return result;
        char tag[RowTagSize];
        result = ReadRowTag(reader, m_line, tag);
        if (result != ConversionResult::Converted) return result;
        FeedRow(input, m_line, tag, mask);
    }
}

void Lanes::NoteLongLines(const IifInput& input, unsigned mask) {
    for (int k = 0; k < ListKindCount; ++k) {
        if ((mask & (1U << k)) != 0 && m_lanes[k].phase != Phase::Ended) NoteLongLine(*m_lanes[k].converter, input);
    }
}

// Lists that search from the file's first row read the rows already read
// once more (rows of them, or up to the end): the bytes before where the
// input stands, read again without moving it.
void Lanes::Replay(unsigned mask, int rows) {
    if (mask == 0) return;
    const std::int64_t count = m_input->Position();
    // The byte past them keeps a read of the last row inside the block.
    const ZeroedPtr<char[]> bytes = MakeZeroed<char[]>(static_cast<std::size_t>(count + 1));
    if (bytes == nullptr || !ReadStart(bytes.get(), count)) {
        for (int k = 0; k < ListKindCount; ++k) {
            if ((mask & (1U << k)) == 0) continue;
            m_runs[k].sink->progress.failure.Set(bytes == nullptr ? FailureCause::NoMemory : FailureCause::InputRead,
                                                 errno);
        }
        EndLanes(ConversionResult::Failed, mask);
        return;
    }
    {
        IifInput replay(nullptr, 0);
        IifInput::Piece start;
        start.rules = m_input->Rules();
        start.textAfter = m_input->TextFollowsAt(count);
        replay.ReadFromMemory(bytes.get(), static_cast<std::size_t>(count), start);
        for (int row = 0; row < rows; ++row) {
            if (replay.ReadLine(m_line, LineBufferSize) != ConversionResult::Converted) break;
            char tag[RowTagSize];
            if (ReadRowTag(*m_lanes[0].converter, m_line, tag) != ConversionResult::Converted) break;
            FeedRow(replay, m_line, tag, mask);
        }
    }
}

bool Lanes::ReadStart(char* bytes, std::int64_t count) const {
    for (std::int64_t done = 0; done < count;) {
        const ssize_t got = ::pread(m_file->Descriptor(), bytes + done, static_cast<std::size_t>(count - done), done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

// After the export's header rows or the list's fixed row: what the run
// alone does with result (FindList): by names, a list not found there is
// searched for from the first row.
bool Lanes::Decide(Lane& lane, ConversionResult result) {
    ListConverter& converter = *lane.converter;
    converter.sink.progress.exportHeaderRow = converter.state.exportHeaderRow;
    const bool searched = result == ConversionResult::ListMissing ||
                          (result == ConversionResult::NotExportFile && converter.state.exportHeaderRow == 0);
    if (converter.state.readByPosition != 0 || !searched) {
        EndLane(lane, result);
        return false;
    }
    if (converter.state.headerChecked != 1) {
        converter.state.isPro = 0;
        converter.state.isVersion5 = 0;
        converter.state.headerChecked = 1;
    }
    lane.before = result;
    lane.phase = Phase::Searching;
    return true;
}

// The list's fixed row, row (from 3): its header row or not.
bool Lanes::TakeFixedRow(Lane& lane, const IifInput& input, const char* tag) {
    ListConverter& converter = *lane.converter;
    const char* header = converter.info.headerTag;
    const bool found = converter.state.readByPosition != 0 ? std::strncmp(tag, header, std::strlen(header)) == 0
                                                     : std::strcmp(tag, header) == 0;
    if (!found) return Decide(lane, ConversionResult::ListMissing);
    converter.sink.progress.exportHeaderRow = converter.state.exportHeaderRow;
    if (converter.state.readByPosition == 0) {
        converter.sink.progress.listLine = input.LineNumber();
        UseHeaderRow(converter, m_line);
    }
    Found(lane);
    return false;
}

void Lanes::TakeHeaderRows(ConversionResult header) {
    ListConverter& first = *m_lanes[0].converter;
    for (Lane& lane : m_lanes) {
        if (lane.phase == Phase::Ended) continue;
        ListConverter& converter = *lane.converter;
        // The flags that the header rows settled and the reading mode.
        converter.state = first.state;
        if (&converter != &first) converter.sink.progress.failure = first.sink.progress.failure;
        lane.phase = Phase::Fixed;
        if (header == ConversionResult::Converted) {
            lane.fixedRow = 3 + (converter.state.isVersion5 == 1 ? converter.info.extraRows : 0);
        } else {
            (void)Decide(lane, header == ConversionResult::EndOfInput ? ConversionResult::NotExportFile : header);
        }
    }
}

// The rows up to the last list's fixed row, each list as its run alone
// reads them.
void Lanes::Start(IifInput& input) {
    const ConversionResult header = CheckExportHeader(*m_lanes[0].converter, input);
    TakeHeaderRows(header);
    const int headerRows = header == ConversionResult::EndOfInput ? INT_MAX : 2;
    Replay(SearchingMask(), headerRows);
    for (int row = 3; FixedMask() != 0; ++row) {
        const unsigned reading = ActiveMask();
        const ConversionResult result = input.ReadLine(m_line, LineBufferSize);
        if (result == ConversionResult::Failed) NoteLongLines(input, reading | FixedMask());
        if (result != ConversionResult::Converted) {
            EndFixedRows(result, row - 1);
            return;
        }
        char tag[RowTagSize];
        if (ReadRowTag(*m_lanes[0].converter, m_line, tag) != ConversionResult::Converted) {
            EndLanes(ConversionResult::Failed, reading | FixedMask());
            return;
        }
        FeedRow(input, m_line, tag, reading);
        unsigned searching = 0;
        for (int k = 0; k < ListKindCount; ++k) {
            Lane& lane = m_lanes[k];
            if (lane.phase == Phase::Fixed && lane.fixedRow == row && TakeFixedRow(lane, input, tag)) {
                searching |= 1U << k;
            }
        }
        Replay(searching, row);
    }
}

// The input ended (or failed) before the fixed rows of some lists.
void Lanes::EndFixedRows(ConversionResult result, int rowsRead) {
    unsigned searching = 0;
    for (int k = 0; k < ListKindCount; ++k) {
        Lane& lane = m_lanes[k];
        if (lane.phase != Phase::Fixed) continue;
        if (result != ConversionResult::EndOfInput) {
            EndLane(lane, result);
        } else if (Decide(lane, ConversionResult::ListMissing)) {
            searching |= 1U << k;
        }
    }
    Replay(searching, rowsRead);
    EndLanes(result, ActiveMask());
}

unsigned Lanes::FixedMask() const {
    unsigned mask = 0;
    for (int k = 0; k < ListKindCount; ++k) {
        if (m_lanes[k].phase == Phase::Fixed) mask |= 1U << k;
    }
    return mask;
}

unsigned Lanes::SearchingMask() const {
    unsigned mask = 0;
    for (int k = 0; k < ListKindCount; ++k) {
        if (m_lanes[k].phase == Phase::Searching) mask |= 1U << k;
    }
    return mask;
}

void Lanes::Run(const ExportFile& file) {
    m_file = &file;
    const bool prepared = Prepare();
    if (file.OpenResult() != ConversionResult::Converted) {
        for (Lane& lane : m_lanes) {
            if (lane.phase == Phase::Ended) continue;
            lane.run->sink->progress.failure = file.OpenFailure();
            lane.phase = Phase::Ended;
            lane.run->result = file.OpenResult();
        }
        return;
    }
    if (!prepared) {
        FailAll(FailureCause::NoMemory);
        return;
    }
    IifInput input(m_inputBuffer.get(), m_inputBytes);
    m_input = &input;
    if (input.Use(file.Descriptor(), file.Facts()) != 1) {
        EndLanes(ConversionResult::Failed, ~0U);
        return;
    }
    const bool byNames = m_lanes[0].converter->state.readByPosition == 0;
    input.SetTextRules(byNames ? TextRules::Tolerant : TextRules::Fixed);
    for (ListRun& run : m_runs) run.sink->progress.inputSize = input.Size();
    Start(input);
    ReadRest(input);
    m_input = nullptr;
}

void Lanes::ReadRest(IifInput& input) {
    if (ActiveMask() == 0) return;
    if (ConvertAllInPieces(*this, input)) return;
    const ConversionResult result = ReadInTurn(input, ActiveMask());
    EndLanes(result, ActiveMask());
}

// Items on their own accounts take the accounts' numbers from a first
// pass, the one the items run alone makes; the file is then read twice.
void RunAllLists(ListRun (&runs)[ListKindCount], const ExportFile& input, ProgressSink& runSink,
                 const RunTuning& tuning) {
    ListRun& items = runs[static_cast<int>(ListKind::Items)];
    AccountNumbers numbers;
    const AccountNumbers* itemAccounts = nullptr;
    if (items.run && items.request.ownItemAccounts != 0) {
        const ConversionResult numbered = NumberExportAccounts(items.request, input, *items.sink, tuning, numbers);
        if (numbered == ConversionResult::Converted) {
            itemAccounts = &numbers;
        } else {
            items.run = false;
            items.result = numbered;
        }
    }
    Lanes lanes(runs, runSink, tuning, itemAccounts);
    lanes.Run(input);
}
