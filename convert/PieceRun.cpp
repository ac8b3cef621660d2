/*
 * Converts the rows of a large input in pieces on helper threads and joins the results in file
 * order. Pieces go round a ring of slots: the run's thread fills a slot with bytes and the row
 * state it expects there, a helper converts it into the slot's own memory, and the run's thread
 * takes the result into the run's output, counts and notes. A piece whose expected state proves
 * wrong is converted again on the run's thread. Only that thread changes the run's converter, sink
 * and output. Prepare must succeed before Run, which starts the helpers and stops them.
 */
#include "convert/PieceRun.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/ListConverter.h"
#include "convert/OutputLine.h"
#include "convert/ProgressSink.h"
#include "convert/TextOutput.h"
#include "convert/converters.h"
#include "convert/iif_reader.h"
#include "convert/pieces.h"
#include "support/memory.h"

namespace {


struct Piece : PieceRoom {
    // Filled by the run's thread.
    RowState assumed;
    // Left by the helper.
    bool logKeys = false;  // the run's check goes on
    ConversionResult result = ConversionResult::EndOfInput;
    std::size_t used = 0;        // output bytes
    std::int64_t lines = 0;      // output lines
    std::int64_t records = 0;
    std::int64_t lineEnds = 0;   // of the bytes converted
    std::size_t stoppedAt = 0;   // bytes converted, count unless out of room
    ConversionProgress progress;
    RowState end;
    bool mergeable = false;
};


class PieceRun {
public:
    PieceRun(ListConverter& converter, IifInput& input, TextOutput& output)
        : m_converter(converter), m_input(input), m_output(output), m_reader(input) {}
    PieceRun(const PieceRun&) = delete;
    PieceRun& operator=(const PieceRun&) = delete;
    ~PieceRun();

    [[nodiscard]] bool Prepare(const ConverterRecipe& helpers, int helperCount, const RunTuning& tuning);
    [[nodiscard]] ConversionResult Run();

private:
    // Members are destroyed in reverse order, so the converter goes before the sink it was made
    // with.
    struct Helper {
        PieceRun* run = nullptr;
        HelperSink sink;
        std::unique_ptr<ListConverter> converter;
        ZeroedPtr<CutLog> cutLog;
        pthread_t thread{};
        bool started = false;
    };

    [[nodiscard]] bool PrepareHelpers(const ConverterRecipe& helpers, int helperCount);
    static void* HelperMain(void* self);
    void ConvertPiece(Helper& helper, Piece& piece);
    void QueueFreePieces(std::int64_t taken);
    [[nodiscard]] ConversionResult Take(Piece& piece);
    [[nodiscard]] ConversionResult ConvertHere(const Piece& piece, std::size_t from, bool afterLineEnd);
    [[nodiscard]] bool Report();
    void StopHelpers();

    ListConverter& m_converter;
    IifInput& m_input;
    TextOutput& m_output;
    Helper m_helpers[MostHelpers];
    int m_helperCount = 0;
    int m_running = 0;
    Piece m_pieces[MostPieces];
    int m_pieceCount = 0;
    PieceBlock m_block;  // every piece's bytes, output and notes
    PieceReader m_reader;
    std::int64_t m_lineEnds = 0;  // before the next piece to be taken

    PieceQueue m_queue;
};

// The helpers stop before the members give back what they use.
PieceRun::~PieceRun() { StopHelpers(); }

// Everything the helpers use is taken here, on the run's thread: the
// memory service serves one thread.
bool PieceRun::Prepare(const ConverterRecipe& helpers, int helperCount, const RunTuning& tuning) {
    m_reader.Start(tuning.pieceBytes > 0 ? tuning.pieceBytes : DefaultPieceBytes);
    // Two slots more than helpers: 4 helpers get 6, so that two pieces can be read, wait or be
    // merged while every helper has one.
    m_pieceCount = helperCount + 2;
    m_queue.SetSlots(m_pieceCount);
    if (!m_block.Make(m_pieceCount, m_reader.Capacity(), tuning, m_converter.keyCheck != nullptr,
                      m_converter.sink.notes != nullptr)) {
        return false;
    }
    for (int i = 0; i < m_pieceCount; ++i) m_block.Attach(m_pieces[i], i);
    if (!PrepareHelpers(helpers, helperCount)) return false;
    m_helperCount = helperCount;
    // The input may already stand below the first rows, so the count starts from its line ends and
    // rows keep their numbers in the file.
    m_lineEnds = m_input.LineEnds();
    return true;
}

bool PieceRun::PrepareHelpers(const ConverterRecipe& helpers, int helperCount) {
    for (int i = 0; i < helperCount; ++i) {
        Helper& helper = m_helpers[i];
        helper.run = this;
        helper.converter = MakeConverter(helpers, helper.sink);
        if (helper.converter == nullptr || helper.converter->Buffers() == nullptr) return false;
        // The rows above the pieces have already shaped this state; ConvertPiece replaces only its
        // rows part for each piece.
        helper.converter->state = m_converter.state;
        if (m_converter.sink.notes != nullptr) {
            helper.cutLog = MakeZeroed<CutLog>();
            if (helper.cutLog == nullptr) return false;
            helper.converter->cutLog = helper.cutLog.get();
        }
    }
    return true;
}

void* PieceRun::HelperMain(void* self) {
    Helper& helper = *static_cast<Helper*>(self);
    PieceRun& run = *helper.run;
    run.m_queue.Serve([&run, &helper](int slot) { run.ConvertPiece(helper, run.m_pieces[slot]); });
    return nullptr;
}

// A piece's rows from the row state the piece assumes, into its own
// output; it stops early, between two lines, when the room left might
// not hold one more.
void PieceRun::ConvertPiece(Helper& helper, Piece& piece) {
    ListConverter& converter = *helper.converter;
    // Helpers and slots serve many pieces in turn, so counts, notes and keys start empty for each.
    helper.sink.progress = ConversionProgress{};
    piece.notes.Clear();
    piece.keys.Clear();
    helper.sink.notes = m_converter.sink.notes != nullptr ? &piece.notes : nullptr;
    const bool keys = piece.logKeys;
    converter.keyLog = keys ? &piece.keys : nullptr;
    converter.state.rows = piece.assumed;
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes, piece.count, piece.start);
    TextOutput output(piece.output, piece.outputCapacity);
    output.OpenMemory();
    const bool notes = helper.sink.notes != nullptr;
    // Skipped lets the loop start. It also remains the result when there is no room for even a
    // first line, and Take then converts the piece from where it stopped.
    ConversionResult result = ConversionResult::Skipped;
    piece.records = 0;
    while (result == ConversionResult::Converted || result == ConversionResult::Skipped) {
        if (output.Room() < OutputRoomPerLine || (notes && piece.notes.Room() < NoteRoomPerLine)) break;
        if (keys && !piece.keys.HasRoom()) break;
        result = ConvertNextLine(converter, input, output);
        if (result == ConversionResult::Converted) ++piece.records;
    }
    piece.result = result;
    piece.stoppedAt = static_cast<std::size_t>(input.Position());
    piece.used = output.Used();
    piece.lines = output.LinesWritten();
    piece.lineEnds = input.LineEnds();
    piece.progress = helper.sink.progress;
    piece.end = converter.state.rows;
    // Only complete results can be merged: a failed output lacks bytes, full notes may lack some,
    // and skipped types counted as others have lost their names.
    piece.mergeable = !output.HasFailed() && !piece.notes.Full() && !piece.progress.skipped.HasOthers();
}


// A piece converted here, in turn, straight into the run's output and
// sink, from byte from on.
ConversionResult PieceRun::ConvertHere(const Piece& piece, std::size_t from, bool afterLineEnd) {
    IifInput::Piece start = piece.start;
    // A piece at file offset 1000000 that stopped at byte 4000 goes on at offset 1004000.
    start.offset = piece.fileOffset + static_cast<std::int64_t>(from);
    start.lineEnds = m_lineEnds;
    start.afterLineEnd = afterLineEnd;
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes + from, piece.count - from, start);
    const ConversionResult result = ConvertRows(m_converter, input, m_output);
    // The input started from m_lineEnds, so its count is the new total and is not added.
    m_lineEnds = input.LineEnds();
    return result;
}

// A helper's piece taken into the run, when it started from the row state
// the rows above it left; else converted again here.
ConversionResult PieceRun::Take(Piece& piece) {
    // Nothing of the piece has been merged yet, so converting it again counts no row twice.
    if (!piece.mergeable || !(piece.assumed == m_converter.state.rows)) {
        return ConvertHere(piece, 0, piece.start.afterLineEnd);
    }
    // A piece that failed fails again here, where the failure's line and
    // cause reach the run's own sink.
    if (piece.result == ConversionResult::Failed) return ConvertHere(piece, 0, piece.start.afterLineEnd);
    ConversionProgress& progress = m_converter.sink.progress;
    if (progress.valuesCut == 0 && piece.progress.valuesCut > 0) {
        progress.firstCutLine = m_output.LinesWritten() + piece.progress.firstCutLine;
    }
    progress.valuesCut += piece.progress.valuesCut;
    progress.skipped.Merge(piece.progress.skipped);
    progress.bytesChanged.records += piece.progress.bytesChanged.records;
    progress.bytesChanged.nulAsSpace += piece.progress.bytesChanged.nulAsSpace;
    progress.bytesChanged.controlZDropped += piece.progress.bytesChanged.controlZDropped;
    if (piece.progress.movedByName != 0) progress.movedByName = 1;
    progress.recordsWritten += piece.records;
    // A helper sees only its own piece, so a key repeated across pieces can be matched only here,
    // in file order, from the keys the piece logged. Once the check has stopped, the bytes go out
    // as they are.
    if (m_converter.keyCheck != nullptr && !m_converter.keyCheck->Stopped()) {
        const CheckedPiece checked{piece.output, piece.used, piece.lines, &piece.notes, &piece.keys};
        if (!MergeChecked(*m_converter.keyCheck, m_converter.sink.notes, checked, m_lineEnds, m_output)) {
            return ConversionResult::Failed;
        }
    } else {
        if (m_converter.sink.notes != nullptr) (void)piece.notes.Replay(*m_converter.sink.notes, m_lineEnds);
        m_output.WriteConverted(piece.output, piece.used, piece.lines);
    }
    // Both are set before the rest of an unfinished piece is converted, and after the notes, which
    // needed the line ends above the piece.
    m_converter.state.rows = piece.end;
    m_lineEnds += piece.lineEnds;
    if (m_output.HasFailed()) return ConversionResult::Failed;
    // Converted or Skipped here means that the helper stopped between two lines for lack of room;
    // any other result is the piece's final one.
    if (piece.result != ConversionResult::Converted && piece.result != ConversionResult::Skipped) return piece.result;
    // Out of room: the rest of the piece is converted here.
    if (piece.stoppedAt < piece.count) return ConvertHere(piece, piece.stoppedAt, false);
    return ConversionResult::EndOfInput;
}

bool PieceRun::Report() {
    ProgressSink& sink = m_converter.sink;
    sink.progress.inputOffset = m_reader.Offset();
    sink.progress.linesWritten = m_output.LinesWritten();
    const ConversionStatusLine report;
    sink.ReportProgress(report);
    // The sink may ask to cancel while it handles the report, so the request is looked at
    // afterwards.
    return sink.cancelRequested == 0;
}

// Every free piece is read ahead of the helpers.
void PieceRun::QueueFreePieces(std::int64_t taken) {
    // Pieces filled but not yet taken occupy their slots. With 6 slots, 8 filled and 3 taken, 5
    // are in use, and the next goes into slot 8 % 6 = 2, which the third piece has left.
    while (!m_reader.Done() && m_queue.Filled() - taken < m_pieceCount) {
        Piece& piece = m_pieces[m_queue.Filled() % m_pieceCount];
        // Nearly every cut falls outside an item group, even where the
        // rows taken last ended inside one.
        piece.assumed = m_converter.state.rows;
        // A wrong guess costs time but changes no output: Take compares it with the real state.
        piece.assumed.groupOpen = 0;
        piece.logKeys = m_converter.keyCheck != nullptr && !m_converter.keyCheck->Stopped();
        if (!m_reader.Fill(piece, m_queue.Filled() == 0)) return;
        m_queue.Queue();
    }
}

ConversionResult PieceRun::Run() {
    for (int i = 0; i < m_helperCount; ++i) {
        Helper& helper = m_helpers[i];
        helper.started = pthread_create(&helper.thread, nullptr, HelperMain, &helper) == 0;
        if (helper.started) ++m_running;
    }
    ConversionResult result = ConversionResult::EndOfInput;
    for (std::int64_t taken = 0;; ++taken) {
        QueueFreePieces(taken);
        if (taken == m_queue.Filled()) break;
        Piece& piece = m_pieces[taken % m_pieceCount];
        // With no helper, no piece would ever be done, and waiting for one would not end.
        if (m_running == 0) {
            result = ConvertHere(piece, 0, piece.start.afterLineEnd);
        } else {
            m_queue.WaitDone(taken);
            result = Take(piece);
        }
        if (result != ConversionResult::EndOfInput) break;
        if (!Report()) {
            result = ConversionResult::Canceled;
            break;
        }
    }
    StopHelpers();
    return result;
}

// The queue is stopped first, or a join would wait for a helper that itself waits for work. Run
// and the destructor both call this, and clearing started keeps a thread from being joined twice.
void PieceRun::StopHelpers() {
    m_queue.Stop();
    for (Helper& helper : m_helpers) {
        if (helper.started) pthread_join(helper.thread, nullptr);
        helper.started = false;
    }
    m_running = 0;
}

}  // namespace

bool ConvertInPieces(ListConverter& converter, const ConverterRecipe* helpers, const RunTuning& tuning, IifInput& input,
                     TextOutput& output, ConversionResult& result) {
    if (helpers == nullptr || !converter.info.rowsStandAlone) return false;
    const int helperCount = HelpersFor(tuning, input);
    if (helperCount == 0) return false;
    PieceRun run(converter, input, output);
    if (!run.Prepare(*helpers, helperCount, tuning)) return false;
    result = run.Run();
    return true;
}
