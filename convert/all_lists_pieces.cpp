// The rows of every list in pieces. A helper converts a piece for the one
// list whose rows (records or header rows) it holds, from the state that
// list was in when the piece was read, and stops before a row of a second
// list; the rest of the piece is then converted in turn. The other lists
// take from the piece only what the rows of other lists do to them (a
// header row or group end closes a group, !ENDGRP declares group ends, a
// header row of a list tells a search that the file holds lists). Where
// the list's state proved wrong, or its rows depend on all above them (the
// accounts' numbers), its part is converted again in turn.
#include <pthread.h>

#include <cstring>
#include <memory>

#include "convert/all_lists_lanes.h"
#include "convert/iif_reader.h"
#include "convert/pieces.h"
#include "support/memory.h"

namespace {

bool Active(Phase phase) { return phase == Phase::Searching || phase == Phase::Converting; }

// What a piece's rows do to the lists that have no row among them.
struct RowKinds {
    bool closesGroup = false;
    bool declaresGroupEnds = false;
    bool namesList = false;
};

void NoteRowKind(RowKinds& kinds, const char* tag) {
    if (tag[0] == '!') {
        kinds.closesGroup = true;
        if (std::strcmp(tag, "!ENDGRP") == 0) kinds.declaresGroupEnds = true;
        if (FindListKindByHeaderTag(tag) != nullptr) kinds.namesList = true;
    } else if (std::strcmp(tag, "ENDGRP") == 0 || std::strcmp(tag, "ENDTAX") == 0) {
        kinds.closesGroup = true;
    }
}

// As ConvertReadRow and SearchReadRow treat rows that are not the list's.
void ApplyRowKinds(ListConverter& converter, Phase phase, const RowKinds& kinds) {
    if (phase == Phase::Searching) {
        if (kinds.namesList) converter.sink.progress.listHeaderSeen = 1;
        return;
    }
    if (phase != Phase::Converting || converter.state.readByPosition != 0 || converter.state.headerChecked != 1) return;
    if (kinds.closesGroup) converter.state.rows.groupOpen = 0;
    if (kinds.declaresGroupEnds) converter.state.rows.groupEndsDeclared = 1;
}

// True when a byte other than a line end or Ctrl-Z is among count bytes.
bool HoldsText(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != 26) return true;
    }
    return false;
}

struct AllPiece : PieceRoom {
    // Filled by the run's thread.
    LaneState assumed[ListKindCount];
    // Left by the helper.
    unsigned logKeys = 0;  // the lists whose keys the run checks
    int lane = -1;  // the list whose rows it holds, -1 for none
    RowKinds kinds;
    ConversionResult result = ConversionResult::EndOfInput;
    bool readFailed = false;
    std::size_t used = 0;
    std::int64_t lines = 0;
    std::int64_t records = 0;
    std::size_t stoppedAt = 0;      // bytes converted
    std::int64_t lineEndsAtStop = 0;
    ConversionProgress progress;
    LaneState end;
    bool mergeable = false;
};

class AllPieces;

struct PieceHelper {
    AllPieces* run = nullptr;
    HelperSink sinks[ListKindCount];
    std::unique_ptr<ListConverter> converters[ListKindCount];
    ZeroedPtr<CutLog> cutLogs[ListKindCount];
    pthread_t thread{};
    bool started = false;
    // The owner of the last tag looked up.
    char lastTag[RowTagSize] = {};
    int lastOwner = -1;
    char line[LineBufferSize];
};

class AllPieces {
public:
    AllPieces(Lanes& lanes, IifInput& input) : m_lanes(lanes), m_input(input), m_reader(input) {}
    AllPieces(const AllPieces&) = delete;
    AllPieces& operator=(const AllPieces&) = delete;
    ~AllPieces();

    [[nodiscard]] bool Prepare(int helperCount);
    void Run();

private:
    [[nodiscard]] bool PrepareHelpers(int helperCount);
    static void* HelperMain(void* self);
    void ConvertPiece(PieceHelper& helper, AllPiece& piece);
    [[nodiscard]] std::int64_t ReadRows(PieceHelper& helper, AllPiece& piece, IifInput& input, TextOutput& output,
                                        Phase& phase);
    [[nodiscard]] int OwnerOf(PieceHelper& helper, const AllPiece& piece, const char* tag) const;
    void StartLane(PieceHelper& helper, AllPiece& piece, int lane) const;
    [[nodiscard]] ConversionResult FeedLane(PieceHelper& helper, AllPiece& piece, Phase& phase,
                                            const IifInput& input, const char* tag, TextOutput& output);
    void QueueFreePieces(std::int64_t taken);
    void Take(AllPiece& piece);
    [[nodiscard]] bool Mergeable(const AllPiece& piece, const Lane& lane) const;
    void Merge(Lane& lane, const AllPiece& piece);
    [[nodiscard]] bool TakeOutput(Lane& lane, const AllPiece& piece);
    void RedoLane(int lane, const AllPiece& piece);
    void InTurn(const AllPiece& piece, std::size_t from, bool afterLineEnd);
    void Ended(ConversionResult result, unsigned mask);
    void StopHelpers();

    Lanes& m_lanes;
    IifInput& m_input;
    PieceReader m_reader;
    PieceHelper m_helpers[MostHelpers];
    int m_helperCount = 0;
    int m_running = 0;
    AllPiece m_pieces[MostPieces];
    int m_pieceCount = 0;
    PieceBlock m_block;  // every piece's bytes, output and notes
    bool m_notes = false;
    bool m_canceled = false;
    std::int64_t m_lineEnds = 0;  // before the next piece to be taken

    PieceQueue m_queue;
};

// The helpers stop before the members give back what they use.
AllPieces::~AllPieces() { StopHelpers(); }

// Everything the helpers use is taken here, on the run's thread.
bool AllPieces::Prepare(int helperCount) {
    const RunTuning& tuning = m_lanes.Tuning();
    for (int k = 0; k < ListKindCount; ++k) m_notes = m_notes || m_lanes.At(k).run->sink->notes != nullptr;
    m_reader.Start(tuning.pieceBytes > 0 ? tuning.pieceBytes : DefaultPieceBytes);
    bool keys = false;
    for (int k = 0; k < ListKindCount; ++k) keys = keys || m_lanes.At(k).keys.has_value();
    m_pieceCount = helperCount + 2;
    m_queue.SetSlots(m_pieceCount);
    if (!m_block.Make(m_pieceCount, m_reader.Capacity(), tuning, keys, m_notes)) return false;
    for (int i = 0; i < m_pieceCount; ++i) m_block.Attach(m_pieces[i], i);
    if (!PrepareHelpers(helperCount)) return false;
    m_helperCount = helperCount;
    m_lineEnds = m_input.LineEnds();
    return true;
}

// Each helper's six converters, with the run's settings.
bool AllPieces::PrepareHelpers(int helperCount) {
    for (int i = 0; i < helperCount; ++i) {
        PieceHelper& helper = m_helpers[i];
        helper.run = this;
        for (int k = 0; k < ListKindCount; ++k) {
            const Lane& lane = m_lanes.At(k);
            helper.converters[k] = MakeConverter(m_lanes.Recipe(lane), helper.sinks[k]);
            ListConverter* converter = helper.converters[k].get();
            if (converter == nullptr || converter->Buffers() == nullptr) return false;
            converter->state = lane.converter->state;
            if (lane.run->sink->notes == nullptr) continue;
            helper.cutLogs[k] = MakeZeroed<CutLog>();
            if (helper.cutLogs[k] == nullptr) return false;
            converter->cutLog = helper.cutLogs[k].get();
        }
    }
    return true;
}

void* AllPieces::HelperMain(void* self) {
    PieceHelper& helper = *static_cast<PieceHelper*>(self);
    AllPieces& run = *helper.run;
    run.m_queue.Serve([&run, &helper](int slot) { run.ConvertPiece(helper, run.m_pieces[slot]); });
    return nullptr;
}

// The list that a row with tag belongs to, among those reading: its
// record or header rows. Rows come in runs of one tag.
int AllPieces::OwnerOf(PieceHelper& helper, const AllPiece& piece, const char* tag) const {
    if (std::strcmp(tag, helper.lastTag) == 0) return helper.lastOwner;
    int owner = -1;
    for (int k = 0; k < ListKindCount && owner < 0; ++k) {
        if (!Active(piece.assumed[k].phase)) continue;
        const ListConverter& converter = *helper.converters[k];
        if (converter.IsRecordTag(tag) || std::strcmp(tag, converter.info.headerTag) == 0) owner = k;
    }
    std::memcpy(helper.lastTag, tag, RowTagSize);
    helper.lastOwner = owner;
    return owner;
}

// The piece's list from the state it assumes, and what the rows before
// its first row did to it.
void AllPieces::StartLane(PieceHelper& helper, AllPiece& piece, int lane) const {
    piece.lane = lane;
    ListConverter& converter = *helper.converters[lane];
    helper.sinks[lane].progress = ConversionProgress{};
    helper.sinks[lane].notes = m_lanes.At(lane).run->sink->notes != nullptr ? &piece.notes : nullptr;
    converter.keyLog = (piece.logKeys & (1U << lane)) != 0 ? &piece.keys : nullptr;
    converter.state.rows = piece.assumed[lane].rows;
    ApplyRowKinds(converter, piece.assumed[lane].phase, piece.kinds);
}

ConversionResult AllPieces::FeedLane(PieceHelper& helper, AllPiece& piece, Phase& phase, const IifInput& input,
                                     const char* tag, TextOutput& output) {
    ListConverter& converter = *helper.converters[piece.lane];
    if (phase == Phase::Searching) {
        if (SearchReadRow(converter, input, helper.line, tag) != ConversionResult::Converted) {
            return ConversionResult::Skipped;
        }
        converter.sink.progress.foundBySearch = 1;
        phase = Phase::Converting;
        converter.WriteColumnHeader(output);
        return output.HasFailed() ? ConversionResult::Failed : ConversionResult::Skipped;
    }
    const ConversionResult result = ConvertReadRow(converter, input, helper.line, tag, output);
    if (result == ConversionResult::Converted) ++piece.records;
    return result;
}

// A piece's rows for its one list, into its own output, until the piece
// ends or stops: early, between two rows, before a row of another list
// (its offset is returned, else -1) or when the room left might not hold
// one more line.
std::int64_t AllPieces::ReadRows(PieceHelper& helper, AllPiece& piece, IifInput& input, TextOutput& output,
                                 Phase& phase) {
    for (;;) {
        if (output.Room() < OutputRoomPerLine || (m_notes && piece.notes.Room() < NoteRoomPerLine)) return -1;
        if (piece.logKeys != 0 && !piece.keys.HasRoom()) return -1;
        const std::int64_t at = input.Position();
        const std::int64_t lineEnds = input.LineEnds();
        ConversionResult result = input.ReadLine(helper.line, LineBufferSize);
        char tag[RowTagSize];
        if (result == ConversionResult::Converted) result = ReadRowTag(*helper.converters[0], helper.line, tag);
        if (result != ConversionResult::Converted) {
            piece.readFailed = result != ConversionResult::EndOfInput;
            return -1;
        }
        const int owner = OwnerOf(helper, piece, tag);
        if (owner >= 0 && piece.lane >= 0 && owner != piece.lane) {
            piece.lineEndsAtStop = lineEnds;
            return at;
        }
        if (owner >= 0 && piece.lane < 0) {
            StartLane(helper, piece, owner);
            phase = piece.assumed[owner].phase;
        }
        NoteRowKind(piece.kinds, tag);
        if (piece.lane < 0) continue;
        result = FeedLane(helper, piece, phase, input, tag, output);
        if (result != ConversionResult::Converted && result != ConversionResult::Skipped) {
            piece.result = result;
            return -1;
        }
    }
}

void AllPieces::ConvertPiece(PieceHelper& helper, AllPiece& piece) {
    piece.lane = -1;
    piece.kinds = RowKinds{};
    piece.readFailed = false;
    piece.result = ConversionResult::EndOfInput;
    piece.records = 0;
    piece.notes.Clear();
    piece.keys.Clear();
    helper.lastTag[0] = '\x7f';
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes, piece.count, piece.start);
    TextOutput output(piece.output, piece.outputCapacity);
    output.OpenMemory();
    Phase phase = Phase::Ended;
    std::int64_t stoppedAt = ReadRows(helper, piece, input, output, phase);
    if (stoppedAt < 0) {
        stoppedAt = input.Position();
        piece.lineEndsAtStop = input.LineEnds();
    }
    piece.stoppedAt = static_cast<std::size_t>(stoppedAt - piece.fileOffset);
    piece.used = output.Used();
    piece.lines = output.LinesWritten();
    if (piece.lane >= 0) {
        piece.progress = helper.sinks[piece.lane].progress;
        piece.end = {phase, helper.converters[piece.lane]->state.rows};
    }
    piece.mergeable = !output.HasFailed() && !piece.notes.Full() && !piece.progress.skipped.HasOthers();
}

// Every free piece is read ahead of the helpers, from the lists' states
// as far as the pieces were taken.
void AllPieces::QueueFreePieces(std::int64_t taken) {
    while (!m_reader.Done() && m_queue.Filled() - taken < m_pieceCount) {
        AllPiece& piece = m_pieces[m_queue.Filled() % m_pieceCount];
        piece.logKeys = 0;
        for (int k = 0; k < ListKindCount; ++k) {
            const Lane& lane = m_lanes.At(k);
            if (Active(lane.phase) && lane.ChecksKeys()) piece.logKeys |= 1U << k;
            piece.assumed[k] = lane.phase == Phase::Ended ? LaneState{Phase::Ended, {}} : lane.State();
            // Nearly every cut falls outside an item group.
            piece.assumed[k].rows.groupOpen = 0;
        }
        if (!m_reader.Fill(piece, m_queue.Filled() == 0)) return;
        // Lines are counted from the piece's start, offsets from the file's.
        piece.start.offset = piece.fileOffset;
        m_queue.Queue();
    }
}

bool AllPieces::Mergeable(const AllPiece& piece, const Lane& lane) const {
    const bool ended = piece.result != ConversionResult::Converted && piece.result != ConversionResult::Skipped &&
                       piece.result != ConversionResult::EndOfInput;
    return piece.mergeable && !ended && lane.converter->info.rowsStandAlone && piece.assumed[piece.lane] == lane.State();
}

void AllPieces::Merge(Lane& lane, const AllPiece& piece) {
    ProgressSink& sink = *lane.run->sink;
    ConversionProgress& progress = sink.progress;
    const ConversionProgress& got = piece.progress;
    if (lane.phase == Phase::Searching && piece.end.phase == Phase::Converting) {
        progress.listLine = m_lineEnds + got.listLine;
        progress.foundBySearch = 1;
        if (!m_lanes.OpenLaneOutput(lane)) return;
    }
    if (got.listHeaderSeen != 0) progress.listHeaderSeen = 1;
    if (progress.valuesCut == 0 && got.valuesCut > 0 && lane.output) {
        progress.firstCutLine = lane.output->LinesWritten() + got.firstCutLine;
    }
    progress.valuesCut += got.valuesCut;
    progress.skipped.Merge(got.skipped);
    progress.bytesChanged.records += got.bytesChanged.records;
    progress.bytesChanged.nulAsSpace += got.bytesChanged.nulAsSpace;
    progress.bytesChanged.controlZDropped += got.bytesChanged.controlZDropped;
    if (got.movedByName != 0) progress.movedByName = 1;
    progress.recordsWritten += piece.records;
    if (!TakeOutput(lane, piece)) {
        m_lanes.EndLane(lane, ConversionResult::Failed);
        return;
    }
    lane.converter->state.rows = piece.end.rows;
    lane.phase = piece.end.phase;
    if (lane.output && lane.output->HasFailed()) m_lanes.EndLane(lane, ConversionResult::Failed);
}

// The piece's output and notes into its list's, its lines' keys checked
// where the list's check goes on; false when the check failed.
bool AllPieces::TakeOutput(Lane& lane, const AllPiece& piece) {
    RecordNotes* notes = lane.run->sink->notes;
    if (!lane.output) {
        if (notes != nullptr) (void)piece.notes.Replay(*notes, m_lineEnds);
        return true;
    }
    if (lane.ChecksKeys()) {
        const CheckedPiece checked{piece.output, piece.used, piece.lines, &piece.notes, &piece.keys};
        return MergeChecked(*lane.keys, notes, checked, m_lineEnds, *lane.output);
    }
    if (notes != nullptr) (void)piece.notes.Replay(*notes, m_lineEnds);
    lane.output->WriteConverted(piece.output, piece.used, piece.lines);
    return true;
}

// The piece's list converted again in turn over the rows the helper took.
void AllPieces::RedoLane(int index, const AllPiece& piece) {
    IifInput::Piece start = piece.start;
    start.lineEnds = m_lineEnds;
    if (piece.stoppedAt < piece.count) {
        const std::size_t rest = piece.count - piece.stoppedAt;
        start.textAfter = HoldsText(piece.bytes + piece.stoppedAt, rest) || piece.start.textAfter;
        start.failsAtEnd = false;
    }
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes, piece.stoppedAt, start);
    const ConversionResult result = m_lanes.ReadInTurn(input, 1U << index);
    Ended(result, 1U << index);
}

// The rows from byte from on, in turn, for every list still reading.
void AllPieces::InTurn(const AllPiece& piece, std::size_t from, bool afterLineEnd) {
    IifInput::Piece start = piece.start;
    start.offset = piece.fileOffset + static_cast<std::int64_t>(from);
    start.lineEnds = m_lineEnds;
    start.afterLineEnd = afterLineEnd;
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes + from, piece.count - from, start);
    const unsigned mask = m_lanes.ActiveMask();
    const ConversionResult result = m_lanes.ReadInTurn(input, mask);
    m_lineEnds = input.LineEnds();
    Ended(result, mask);
}

// What ends rows read in turn ends the lists; the end of a piece does not.
void AllPieces::Ended(ConversionResult result, unsigned mask) {
    if (result == ConversionResult::EndOfInput) return;
    if (result == ConversionResult::Canceled) {
        m_canceled = true;
        return;
    }
    m_lanes.EndLanes(result, mask);
}

void AllPieces::Take(AllPiece& piece) {
    if (piece.readFailed) {
        InTurn(piece, 0, piece.start.afterLineEnd);
        return;
    }
    for (int k = 0; k < ListKindCount; ++k) {
        Lane& lane = m_lanes.At(k);
        if (k != piece.lane && Active(lane.phase)) ApplyRowKinds(*lane.converter, lane.phase, piece.kinds);
    }
    const std::int64_t base = m_lineEnds;
    if (piece.lane >= 0 && Active(m_lanes.At(piece.lane).phase)) {
        Lane& lane = m_lanes.At(piece.lane);
        if (Mergeable(piece, lane)) {
            Merge(lane, piece);
        } else {
            RedoLane(piece.lane, piece);
        }
    }
    m_lineEnds = base + piece.lineEndsAtStop;
    if (m_canceled) return;
    if (piece.stoppedAt < piece.count) InTurn(piece, piece.stoppedAt, false);
}

void AllPieces::Run() {
    for (int i = 0; i < m_helperCount; ++i) {
        PieceHelper& helper = m_helpers[i];
        helper.started = pthread_create(&helper.thread, nullptr, HelperMain, &helper) == 0;
        if (helper.started) ++m_running;
    }
    for (std::int64_t taken = 0; m_lanes.ActiveMask() != 0 && !m_canceled; ++taken) {
        QueueFreePieces(taken);
        if (taken == m_queue.Filled()) break;
        AllPiece& piece = m_pieces[taken % m_pieceCount];
        if (m_running == 0) {
            InTurn(piece, 0, piece.start.afterLineEnd);
        } else {
            m_queue.WaitDone(taken);
            Take(piece);
        }
        m_lanes.Report(m_reader.Offset());
        if (m_lanes.CancelAsked()) m_canceled = true;
    }
    StopHelpers();
    m_lanes.EndLanes(m_canceled ? ConversionResult::Canceled : ConversionResult::EndOfInput, m_lanes.ActiveMask());
}

void AllPieces::StopHelpers() {
    m_queue.Stop();
    for (PieceHelper& helper : m_helpers) {
        if (helper.started) pthread_join(helper.thread, nullptr);
        helper.started = false;
    }
    m_running = 0;
}

}  // namespace

bool ConvertAllInPieces(Lanes& lanes, IifInput& input) {
    const int helperCount = HelpersFor(lanes.Tuning(), input);
    if (helperCount == 0) return false;
    // Large: six converters for each helper.
    auto run = std::make_unique<AllPieces>(lanes, input);
    if (!run->Prepare(helperCount)) return false;
    run->Run();
    return true;
}
