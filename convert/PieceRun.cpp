#include "convert/PieceRun.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>

#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/ListConverter.h"
#include "convert/OutputLine.h"
#include "convert/ProgressSink.h"
#include "convert/TextOutput.h"
#include "convert/iif_reader.h"
#include "support/memory.h"

namespace {

constexpr char ControlZ = 26;
constexpr std::size_t DefaultPieceBytes = 256 * 1024;
// Smaller files gain less from helpers than starting them costs.
constexpr std::int64_t DefaultSmallestInput = 2 * static_cast<std::int64_t>(DefaultPieceBytes);
// Room that one more line needs: a converted line with its CR LF, and
// the notes of one record (its name once, every cut value of it).
constexpr std::size_t OutputRoomPerLine = OutputBufferSize + 1;
constexpr std::size_t NoteRoomPerLine = 32 * 1024;
constexpr std::size_t NoteBytes = 128 * 1024;
// Keys of the written lines of a piece: pieces of 256 KB hold a
// thousand or two; the names beside them only where notes are wanted.
constexpr int KeyLines = 4096;
constexpr std::size_t KeyNameBytes = 64 * 1024;

// The notes of a piece kept until the piece is taken, then handed on in
// order with the lines counted from the file's start. Full, it says so,
// and the piece is converted again in turn.
class PieceNotes final : public RecordNotes {
public:
    void Attach(char* bytes, std::size_t capacity) {
        m_bytes = bytes;
        m_capacity = capacity;
    }
    void Clear() {
        m_used = 0;
        m_full = false;
        m_lastName = nullptr;
    }
    std::size_t Room() const { return m_capacity - m_used; }
    bool Full() const { return m_full; }

    void Note(const RecordNote& note) override {
        Head head;
        head.line = note.line;
        head.reason = note.reason;
        head.change = note.change;
        head.nameLength = note.nameLength;
        head.columnLength = note.columnLength;
        head.valueLength = note.valueLength;
        // The cut values of one record share its name.
        head.sameName = m_lastName != nullptr && note.line == m_lastLine && note.nameLength == m_lastNameLength &&
                        std::memcmp(m_lastName, note.name, static_cast<std::size_t>(note.nameLength)) == 0;
        const std::size_t nameBytes = head.sameName ? 0 : static_cast<std::size_t>(note.nameLength);
        const std::size_t needed = sizeof head + nameBytes + static_cast<std::size_t>(note.columnLength) +
                                   static_cast<std::size_t>(note.valueLength);
        if (m_full || needed > Room()) {
            m_full = true;
            return;
        }
        char* at = m_bytes + m_used;
        std::memcpy(at, &head, sizeof head);
        at += sizeof head;
        if (!head.sameName) {
            std::memcpy(at, note.name, nameBytes);
            m_lastName = at;
            m_lastNameLength = note.nameLength;
            m_lastLine = note.line;
            at += nameBytes;
        }
        std::memcpy(at, note.column, static_cast<std::size_t>(note.columnLength));
        at += note.columnLength;
        std::memcpy(at, note.value, static_cast<std::size_t>(note.valueLength));
        m_used += needed;
    }

    // Hands on the notes from offset from on, as far as those of input
    // row through (counted within the piece; -1: all); returns where it
    // stopped. A record's notes share one row, so a stop never falls
    // between two notes that share a name.
    std::size_t Replay(RecordNotes& receiver, std::int64_t lineBase, std::size_t from = 0,
                       std::int64_t through = -1) const {
        const char* name = "";
        std::size_t offset = from;
        while (offset < m_used) {
            Head head;
            std::memcpy(&head, m_bytes + offset, sizeof head);
            if (through >= 0 && head.line > through) break;
            const char* at = m_bytes + offset + sizeof head;
            if (!head.sameName) {
                name = at;
                at += head.nameLength;
            }
            RecordNote note;
            note.line = lineBase + head.line;
            note.name = name;
            note.nameLength = head.nameLength;
            note.reason = head.reason;
            note.change = head.change;
            note.column = at;
            note.columnLength = head.columnLength;
            note.value = at + head.columnLength;
            note.valueLength = head.valueLength;
            receiver.Note(note);
            offset = static_cast<std::size_t>(note.value + note.valueLength - m_bytes);
        }
        return offset;
    }

private:
    struct Head {
        std::int64_t line;
        SkipReason reason;
        ByteChange change;
        bool sameName;
        int nameLength;
        int columnLength;
        int valueLength;
    };

    char* m_bytes = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    bool m_full = false;
    const char* m_lastName = nullptr;
    int m_lastNameLength = 0;
    std::int64_t m_lastLine = 0;
};

// What a helper counts while it converts a piece; it reports to no one.
class HelperSink final : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo& /*report*/) override {}
};

struct Piece {
    // Filled by the run's thread.
    char* bytes = nullptr;
    std::size_t count = 0;
    std::int64_t fileOffset = 0;  // of bytes[0]
    IifInput::Piece start;        // lines counted from the piece's start
    RowState assumed;
    // Left by the helper.
    char* output = nullptr;
    std::size_t outputCapacity = 0;
    PieceNotes notes;
    KeyLog keys;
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
    bool done = false;  // converted by a helper, not yet taken
};

constexpr int MostPieces = MostHelpers + 2;

// Under the tolerant rules, the last whole line end in bytes: a LF, or a
// CR whose next byte other than Ctrl-Z is known and no LF. Null when
// there is none.
const char* LastWholeLineEnd(const char* bytes, std::size_t count) {
    bool known = false;
    char after = 0;  // the first byte other than Ctrl-Z after the one looked at
    for (std::size_t at = count; at > 0; --at) {
        const char c = bytes[at - 1];
        if (c == '\n' || (c == '\r' && known && after != '\n')) return bytes + at - 1;
        if (c != ControlZ) {
            after = c;
            known = true;
        }
    }
    return nullptr;
}

int ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

class PieceRun {
public:
    PieceRun(ListConverter& converter, IifInput& input, TextOutput& output)
        : m_converter(converter), m_input(input), m_output(output) {}
    PieceRun(const PieceRun&) = delete;
    PieceRun& operator=(const PieceRun&) = delete;
    ~PieceRun();

    [[nodiscard]] bool Prepare(HelperConverters& helpers, int helperCount, const RunTuning& tuning);
    [[nodiscard]] ConversionResult Run();

private:
    struct Helper {
        PieceRun* run = nullptr;
        HelperSink sink;
        ListConverter* converter = nullptr;
        CutLog* cutLog = nullptr;
        pthread_t thread{};
        bool started = false;
    };

    [[nodiscard]] bool PrepareHelpers(HelperConverters& helpers, int helperCount);
    static void* HelperMain(void* self);
    void ConvertPiece(Helper& helper, Piece& piece);
    [[nodiscard]] bool Fill(Piece& piece, bool first);
    [[nodiscard]] bool ReadInto(Piece& piece, std::size_t& used, std::size_t want);
    [[nodiscard]] bool DropDroppedBytes(Piece& piece, std::size_t& used) const;
    [[nodiscard]] const char* LastCut(const Piece& piece, std::size_t from, std::size_t used) const;
    [[nodiscard]] bool TextAfterCut(const Piece& piece, std::size_t used) const;
    void QueueFreePieces(std::int64_t taken);
    [[nodiscard]] ConversionResult Take(Piece& piece);
    [[nodiscard]] bool MergeChecked(const Piece& piece);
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
    void* m_block = nullptr;
    std::size_t m_goal = 0;      // bytes read per piece
    std::size_t m_capacity = 0;  // of each piece's bytes
    TextRules m_rules = TextRules::Fixed;
    // The bytes after the last piece's last line end, read on with the next.
    const char* m_tail = nullptr;
    std::size_t m_tailCount = 0;
    std::int64_t m_offset = 0;   // file offset of the next byte to be read
    bool m_inputDone = false;
    bool m_readFailed = false;
    std::int64_t m_lineEnds = 0;  // before the next piece to be taken

    // Shared with the helpers, under m_lock.
    pthread_mutex_t m_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_queued = PTHREAD_COND_INITIALIZER;
    pthread_cond_t m_done = PTHREAD_COND_INITIALIZER;
    std::int64_t m_filled = 0;   // pieces queued so far
    std::int64_t m_started = 0;  // pieces a helper has taken
    bool m_stopping = false;
};

PieceRun::~PieceRun() {
    StopHelpers();
    for (Helper& helper : m_helpers) FreeZeroed(helper.cutLog);
    FreeZeroed(m_block);
    pthread_cond_destroy(&m_queued);
    pthread_cond_destroy(&m_done);
    pthread_mutex_destroy(&m_lock);
}

// Everything the helpers use is taken here, on the run's thread: the
// memory service serves one thread.
bool PieceRun::Prepare(HelperConverters& helpers, int helperCount, const RunTuning& tuning) {
    const bool notes = m_converter.sink.notes != nullptr;
    m_goal = tuning.pieceBytes > 0 ? tuning.pieceBytes : DefaultPieceBytes;
    // A line that fits a line buffer always fits beside a piece's bytes.
    m_capacity = m_goal + 2 * LineBufferSize;
    const std::size_t outputCapacity = tuning.outputBytes > 0 ? tuning.outputBytes : 2 * m_capacity;
    const std::size_t noteCapacity = !notes ? 0 : tuning.noteBytes > 0 ? tuning.noteBytes : NoteBytes;
    const bool keys = m_converter.keyCheck != nullptr;
    const int keyLines = !keys ? 0 : tuning.keyLines > 0 ? tuning.keyLines : KeyLines;
    // The keys first, where their 8-byte words stay aligned.
    const std::size_t keyBytes = static_cast<std::size_t>(keyLines) * sizeof(LoggedKey);
    const std::size_t keyNameBytes = keys && notes ? KeyNameBytes : 0;
    const std::size_t each = (keyBytes + keyNameBytes + m_capacity + outputCapacity + noteCapacity + 7) / 8 * 8;
    m_pieceCount = helperCount + 2;
    const std::size_t total = each * static_cast<std::size_t>(m_pieceCount);
    if (total > 0x7fffffff) return false;
    m_block = AllocZeroed(static_cast<std::int32_t>(total));
    if (m_block == nullptr) return false;
    for (int i = 0; i < m_pieceCount; ++i) {
        Piece& piece = m_pieces[i];
        char* at = static_cast<char*>(m_block) + each * static_cast<std::size_t>(i);
        piece.keys.entries = reinterpret_cast<LoggedKey*>(at);
        piece.keys.capacity = keyLines;
        piece.keys.names = keyNameBytes > 0 ? at + keyBytes : nullptr;
        piece.keys.nameCapacity = keyNameBytes;
        at += keyBytes + keyNameBytes;
        piece.bytes = at;
        piece.output = at + m_capacity;
        piece.outputCapacity = outputCapacity;
        piece.notes.Attach(at + m_capacity + outputCapacity, noteCapacity);
    }
    if (!PrepareHelpers(helpers, helperCount)) return false;
    m_helperCount = helperCount;
    m_rules = m_input.Rules();
    m_offset = m_input.Position();
    m_lineEnds = m_input.LineEnds();
    return true;
}

bool PieceRun::PrepareHelpers(HelperConverters& helpers, int helperCount) {
    for (int i = 0; i < helperCount; ++i) {
        Helper& helper = m_helpers[i];
        helper.run = this;
        helper.converter = helpers.Make(i, helper.sink);
        if (helper.converter == nullptr || helper.converter->Buffers() == nullptr) return false;
        helper.converter->TakeRunSettings(m_converter);
        if (m_converter.sink.notes != nullptr) {
            helper.cutLog = static_cast<CutLog*>(AllocZeroed(static_cast<std::int32_t>(sizeof(CutLog))));
            if (helper.cutLog == nullptr) return false;
            helper.converter->cutLog = helper.cutLog;
        }
    }
    return true;
}

void* PieceRun::HelperMain(void* self) {
    Helper& helper = *static_cast<Helper*>(self);
    PieceRun& run = *helper.run;
    pthread_mutex_lock(&run.m_lock);
    for (;;) {
        while (run.m_started == run.m_filled && !run.m_stopping) pthread_cond_wait(&run.m_queued, &run.m_lock);
        if (run.m_stopping) break;
        Piece& piece = run.m_pieces[run.m_started % run.m_pieceCount];
        ++run.m_started;
        pthread_mutex_unlock(&run.m_lock);
        run.ConvertPiece(helper, piece);
        pthread_mutex_lock(&run.m_lock);
        piece.done = true;
        pthread_cond_broadcast(&run.m_done);
    }
    pthread_mutex_unlock(&run.m_lock);
    return nullptr;
}

// A piece's rows from the row state the piece assumes, into its own
// output; it stops early, between two lines, when the room left might
// not hold one more.
void PieceRun::ConvertPiece(Helper& helper, Piece& piece) {
    ListConverter& converter = *helper.converter;
    helper.sink.progress = ConversionProgress{};
    piece.notes.Clear();
    piece.keys.Clear();
    helper.sink.notes = m_converter.sink.notes != nullptr ? &piece.notes : nullptr;
    const bool keys = piece.logKeys;
    converter.keyLog = keys ? &piece.keys : nullptr;
    converter.LoadRowState(piece.assumed);
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes, piece.count, piece.start);
    TextOutput output(piece.output, piece.outputCapacity);
    output.OpenMemory();
    const bool notes = helper.sink.notes != nullptr;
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
    piece.end = converter.SaveRowState();
    piece.mergeable = !output.HasFailed() && !piece.notes.Full() && !piece.progress.skipped.HasOthers();
}

// Reads up to want more bytes; false once the input is done. Under the
// fixed rules a Ctrl-Z ends the input where it stands.
bool PieceRun::ReadInto(Piece& piece, std::size_t& used, std::size_t want) {
    const ssize_t got = m_input.ReadOn(piece.bytes + used, want);
    if (got <= 0) {
        m_readFailed = got < 0;
        m_inputDone = true;
        return false;
    }
    const auto* stop = m_rules != TextRules::Fixed ? nullptr
                       : static_cast<const char*>(std::memchr(piece.bytes + used, ControlZ, static_cast<std::size_t>(got)));
    m_offset += got;
    if (stop != nullptr) {
        used = static_cast<std::size_t>(stop - piece.bytes);
        m_inputDone = true;
        return false;
    }
    used += static_cast<std::size_t>(got);
    return true;
}

// A whole piece without a line end holds a line too long to read (false),
// unless its bytes are mostly ones that reading drops; then only those
// go, and the line is read on. Of the Ctrl-Z bytes that the tolerant
// rules drop, the first after each line end stays, which tells the line
// as all of them would.
bool PieceRun::DropDroppedBytes(Piece& piece, std::size_t& used) const {
    const bool fixed = m_rules == TextRules::Fixed;
    std::size_t kept = 0;
    std::size_t stored = 0;
    bool controlZKept = false;
    for (std::size_t i = 0; i < used; ++i) {
        const char c = piece.bytes[i];
        if (fixed ? c == '\r' : c == ControlZ && controlZKept) continue;
        if (c == ControlZ) {
            controlZKept = true;
        } else {
            ++stored;
            controlZKept = controlZKept && c != '\n' && c != '\r';
        }
        piece.bytes[kept++] = c;
    }
    used = kept;
    return stored < static_cast<std::size_t>(LineBufferSize);
}

// Where a piece may end in the bytes from from on: after the last LF
// (the fixed rules); under the tolerant rules, after the last line end
// that text follows, so that no line end is split, every Ctrl-Z of the
// piece is known to be dropped, and the next piece begins a line. Null
// when there is none.
const char* PieceRun::LastCut(const Piece& piece, std::size_t from, std::size_t used) const {
    const char* bytes = piece.bytes;
    if (m_rules == TextRules::Fixed) return static_cast<const char*>(memrchr(bytes + from, '\n', used - from));
    for (std::size_t at = used; at > from && at > 1; --at) {
        const char c = bytes[at - 1];
        if (c != '\n' && c != '\r' && c != ControlZ && (bytes[at - 2] == '\n' || bytes[at - 2] == '\r')) {
            return bytes + at - 2;
        }
    }
    return nullptr;
}

// Text follows a tolerant piece that ends at a cut: a byte other than a
// line end or Ctrl-Z, in what was read after it or in the file.
bool PieceRun::TextAfterCut(const Piece& piece, std::size_t used) const {
    for (std::size_t at = piece.count; at < used; ++at) {
        const char c = piece.bytes[at];
        if (c != '\n' && c != '\r' && c != ControlZ) return true;
    }
    return m_input.TextFollowsAt(m_offset);
}

// The next piece: what the last one left after its last line end, then
// the goal's bytes and on to a line end. A piece holds whole lines, but
// the last one, which holds the rest of the file. False when nothing is
// left to convert.
bool PieceRun::Fill(Piece& piece, bool first) {
    std::size_t used = m_tailCount;
    if (m_tailCount > 0) std::memmove(piece.bytes, m_tail, m_tailCount);
    piece.fileOffset = m_offset - static_cast<std::int64_t>(m_tailCount);
    m_tail = nullptr;
    m_tailCount = 0;
    piece.start = IifInput::Piece{};
    piece.start.rules = m_rules;
    piece.start.afterLineEnd = !first;
    const char* lastEnd = nullptr;
    std::size_t searched = 0;
    while (!m_inputDone) {
        const std::size_t want = used < m_goal ? m_goal - used : m_goal;
        const std::size_t room = m_capacity - used;
        const bool more = ReadInto(piece, used, want < room ? want : room);
        const char* end = LastCut(piece, searched, used);
        if (end != nullptr) lastEnd = end;
        searched = used;
        if (!more) break;
        if (lastEnd != nullptr && used >= m_goal) break;
        if (used < m_capacity) continue;
        if (lastEnd != nullptr) break;
        // Full of line ends that no text follows yet: cut after the last.
        if (m_rules == TextRules::Tolerant && (lastEnd = LastWholeLineEnd(piece.bytes, used)) != nullptr) break;
        if (!DropDroppedBytes(piece, used)) {
            m_inputDone = true;  // the piece ends the run there
            break;
        }
        searched = used;
    }
    if (m_inputDone) {
        piece.count = used;
        piece.start.failsAtEnd = m_readFailed;
        return used > 0 || m_readFailed;
    }
    piece.count = static_cast<std::size_t>(lastEnd - piece.bytes) + 1;
    if (m_rules == TextRules::Tolerant) piece.start.textAfter = TextAfterCut(piece, used);
    m_tail = piece.bytes + piece.count;
    m_tailCount = used - piece.count;
    return true;
}

// A piece converted here, in turn, straight into the run's output and
// sink, from byte from on.
ConversionResult PieceRun::ConvertHere(const Piece& piece, std::size_t from, bool afterLineEnd) {
    IifInput::Piece start = piece.start;
    start.offset = piece.fileOffset + static_cast<std::int64_t>(from);
    start.lineEnds = m_lineEnds;
    start.afterLineEnd = afterLineEnd;
    IifInput input(nullptr, 0);
    input.ReadFromMemory(piece.bytes + from, piece.count - from, start);
    const ConversionResult result = ConvertRows(m_converter, input, m_output);
    m_lineEnds = input.LineEnds();
    return result;
}

// A helper's piece taken into the run, when it started from the row state
// the rows above it left; else converted again here.
ConversionResult PieceRun::Take(Piece& piece) {
    if (!piece.mergeable || !(piece.assumed == m_converter.SaveRowState())) {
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
    if (m_converter.keyCheck != nullptr && !m_converter.keyCheck->Stopped()) {
        if (!MergeChecked(piece)) return ConversionResult::Failed;
    } else {
        if (m_converter.sink.notes != nullptr) (void)piece.notes.Replay(*m_converter.sink.notes, m_lineEnds);
        m_output.WriteConverted(piece.output, piece.used, piece.lines);
    }
    m_converter.LoadRowState(piece.end);
    m_lineEnds += piece.lineEnds;
    if (m_output.HasFailed()) return ConversionResult::Failed;
    if (piece.result != ConversionResult::Converted && piece.result != ConversionResult::Skipped) return piece.result;
    // Out of room: the rest of the piece is converted here.
    if (piece.stoppedAt < piece.count) return ConvertHere(piece, piece.stoppedAt, false);
    return ConversionResult::EndOfInput;
}

// Line ends in text: those of a piece's output up to a renamed key.
std::int64_t LineEndsIn(const char* text, std::size_t count) {
    std::int64_t ends = 0;
    const char* end = text + count;
    for (const char* at = text; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
        ++ends;
    }
    return ends;
}

// A piece's output and notes taken into the run with its lines' keys,
// each checked in turn: its note after the other notes of its record,
// a renamed key written in place of the one the helper wrote. False when
// the check failed (no memory).
bool PieceRun::MergeChecked(const Piece& piece) {
    KeyCheck& check = *m_converter.keyCheck;
    RecordNotes* notes = m_converter.sink.notes;
    std::size_t noted = 0;
    std::size_t written = 0;
    std::int64_t lines = 0;
    // The slots of the keys a few lines on are fetched while these are checked.
    constexpr int Ahead = 8;
    for (int i = 0; i < piece.keys.count && i < Ahead; ++i) check.Prefetch(piece.keys.entries[i].hash);
    for (int i = 0; i < piece.keys.count; ++i) {
        if (i + Ahead < piece.keys.count) check.Prefetch(piece.keys.entries[i + Ahead].hash);
        const LoggedKey& logged = piece.keys.entries[i];
        const std::int64_t line = m_lineEnds + logged.line;
        if (notes != nullptr) noted = piece.notes.Replay(*notes, m_lineEnds, noted, logged.line);
        const char* key = piece.output + logged.offset;
        const LineKey found{0, logged.length, logged.firstLength, logged.hash};
        KeyDecision decision;
        if (check.Decide(key, found, line, true, decision) != ConversionResult::Converted) return false;
        if (decision.note == KeyNote::Renamed) {
            const std::size_t count = logged.offset - written;
            const std::int64_t ends = LineEndsIn(piece.output + written, count);
            m_output.WriteConverted(piece.output + written, count, ends);
            m_output.WriteConverted(decision.first, static_cast<std::size_t>(decision.firstLength), 0);
            lines += ends;
            written = logged.offset + logged.firstLength;
        }
        const char* name = piece.keys.names != nullptr ? piece.keys.names + logged.nameOffset : "";
        check.NoteLogged(decision, key, logged, line, FieldText{name, logged.nameLength, 0});
    }
    if (notes != nullptr) (void)piece.notes.Replay(*notes, m_lineEnds, noted);
    m_output.WriteConverted(piece.output + written, piece.used - written, piece.lines - lines);
    return true;
}

bool PieceRun::Report() {
    ProgressSink& sink = m_converter.sink;
    sink.progress.inputOffset = m_offset;
    sink.progress.linesWritten = m_output.LinesWritten();
    const ConversionStatusLine report;
    sink.ReportProgress(report);
    return sink.cancelRequested == 0;
}

// Every free piece is read ahead of the helpers.
void PieceRun::QueueFreePieces(std::int64_t taken) {
    while (!m_inputDone && m_filled - taken < m_pieceCount) {
        Piece& piece = m_pieces[m_filled % m_pieceCount];
        // Nearly every cut falls outside an item group, even where the
        // rows taken last ended inside one.
        piece.assumed = m_converter.SaveRowState();
        piece.assumed.groupOpen = 0;
        piece.logKeys = m_converter.keyCheck != nullptr && !m_converter.keyCheck->Stopped();
        if (!Fill(piece, m_filled == 0)) return;
        pthread_mutex_lock(&m_lock);
        piece.done = false;
        ++m_filled;
        pthread_cond_signal(&m_queued);
        pthread_mutex_unlock(&m_lock);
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
        if (taken == m_filled) break;
        Piece& piece = m_pieces[taken % m_pieceCount];
        if (m_running == 0) {
            result = ConvertHere(piece, 0, piece.start.afterLineEnd);
        } else {
            pthread_mutex_lock(&m_lock);
            while (!piece.done) pthread_cond_wait(&m_done, &m_lock);
            pthread_mutex_unlock(&m_lock);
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

void PieceRun::StopHelpers() {
    pthread_mutex_lock(&m_lock);
    m_stopping = true;
    pthread_cond_broadcast(&m_queued);
    pthread_mutex_unlock(&m_lock);
    for (Helper& helper : m_helpers) {
        if (helper.started) pthread_join(helper.thread, nullptr);
        helper.started = false;
    }
    m_running = 0;
}

}  // namespace

bool ConvertInPieces(ListConverter& converter, HelperConverters* helpers, const RunTuning& tuning, IifInput& input,
                     TextOutput& output, ConversionResult& result) {
    if (helpers == nullptr || !converter.rowsStandAlone || !input.CanReadOn()) return false;
    const std::int64_t smallest = tuning.smallestInput >= 0 ? tuning.smallestInput : DefaultSmallestInput;
    if (input.Size() < smallest) return false;
    int helperCount = tuning.helpers;
    if (helperCount < 0) {
        // One processor stays with the run's thread; fewer than two
        // helpers gain nothing over converting in turn.
        helperCount = ProcessorsAvailable() - 1;
        if (helperCount < 2) return false;
    }
    if (helperCount > MostHelpers) helperCount = MostHelpers;
    if (helperCount < 1) return false;
    PieceRun run(converter, input, output);
    if (!run.Prepare(*helpers, helperCount, tuning)) return false;
    result = run.Run();
    return true;
}
