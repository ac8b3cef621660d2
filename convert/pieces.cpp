#include "convert/pieces.h"

#include <sched.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr char ControlZ = 26;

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

}  // namespace

void KeyLogRoom::Attach(KeyLog& log, char* at) const {
    log.entries = reinterpret_cast<LoggedKey*>(at);
    log.capacity = lines;
    log.names = nameBytes > 0 ? at + static_cast<std::size_t>(lines) * sizeof(LoggedKey) : nullptr;
    log.nameCapacity = nameBytes;
    log.Clear();
}

int HelpersFor(const RunTuning& tuning, IifInput& input) {
    if (!input.CanReadOn()) return 0;
    const std::int64_t smallest = tuning.smallestInput >= 0 ? tuning.smallestInput : DefaultSmallestInput;
    if (input.Size() < smallest) return 0;
    int helperCount = tuning.helpers;
    if (helperCount < 0) {
        // One processor stays with the run's thread; fewer than two
        // helpers gain nothing over converting in turn.
        helperCount = ProcessorsAvailable() - 1;
        if (helperCount < 2) return 0;
    }
    return helperCount < 1 ? 0 : helperCount > MostHelpers ? MostHelpers : helperCount;
}

bool PieceBlock::Make(int count, std::size_t capacity, const RunTuning& tuning, bool keys, bool notes) {
    m_capacity = capacity;
    m_outputCapacity = tuning.outputBytes > 0 ? tuning.outputBytes : 2 * capacity;
    m_noteCapacity = !notes ? 0 : tuning.noteBytes > 0 ? tuning.noteBytes : NoteBytes;
    m_keyRoom = KeyLogRoom(keys, notes, tuning.keyLines);
    m_each = (m_keyRoom.Bytes() + capacity + m_outputCapacity + m_noteCapacity + 7) / 8 * 8;
    const std::size_t total = m_each * static_cast<std::size_t>(count);
    if (total > 0x7fffffff) return false;
    m_block = MakeZeroed<char[]>(total);
    return m_block != nullptr;
}

void PieceBlock::Attach(PieceRoom& piece, int index) const {
    char* at = m_block.get() + m_each * static_cast<std::size_t>(index);
    m_keyRoom.Attach(piece.keys, at);
    at += m_keyRoom.Bytes();
    piece.bytes = at;
    piece.output = at + m_capacity;
    piece.outputCapacity = m_outputCapacity;
    piece.notes.Attach(at + m_capacity + m_outputCapacity, m_noteCapacity);
}

bool MergeChecked(KeyCheck& check, RecordNotes* notes, const CheckedPiece& piece, std::int64_t lineBase,
                  TextOutput& into) {
    const KeyLog& keys = *piece.keys;
    std::size_t noted = 0;
    std::size_t written = 0;
    std::int64_t lines = 0;
    // The slots of the keys a few lines on are fetched while these are checked.
    constexpr int Ahead = 8;
    for (int i = 0; i < keys.count && i < Ahead; ++i) check.Prefetch(keys.entries[i].hash);
    for (int i = 0; i < keys.count; ++i) {
        if (i + Ahead < keys.count) check.Prefetch(keys.entries[i + Ahead].hash);
        const LoggedKey& logged = keys.entries[i];
        const std::int64_t line = lineBase + logged.line;
        if (notes != nullptr) noted = piece.notes->Replay(*notes, lineBase, noted, logged.line);
        const char* key = piece.output + logged.offset;
        const LineKey found{0, logged.length, logged.firstLength, logged.hash};
        KeyDecision decision;
        if (check.Decide(key, found, line, true, decision) != ConversionResult::Converted) return false;
        if (decision.note == KeyNote::Renamed) {
            const std::size_t count = logged.offset - written;
            const std::int64_t ends = LineEndsIn(piece.output + written, count);
            into.WriteConverted(piece.output + written, count, ends);
            into.WriteConverted(decision.first, static_cast<std::size_t>(decision.firstLength), 0);
            lines += ends;
            written = logged.offset + logged.firstLength;
        }
        const char* name = keys.names != nullptr ? keys.names + logged.nameOffset : "";
        check.NoteLogged(decision, key, logged, line, FieldText{name, logged.nameLength, 0});
    }
    if (notes != nullptr) (void)piece.notes->Replay(*notes, lineBase, noted);
    into.WriteConverted(piece.output + written, piece.used - written, piece.lines - lines);
    return true;
}

int ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void PieceReader::Start(std::size_t goal) {
    m_goal = goal;
    // A line that fits a line buffer always fits beside a piece's bytes.
    m_capacity = m_goal + 2 * static_cast<std::size_t>(LineBufferSize);
    m_rules = m_input.Rules();
    m_offset = m_input.Position();
}

// Reads up to want more bytes; false once the input is done. Under the
// fixed rules a Ctrl-Z ends the input where it stands.
bool PieceReader::ReadInto(PieceBytes& piece, std::size_t& used, std::size_t want) {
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
bool PieceReader::DropDroppedBytes(PieceBytes& piece, std::size_t& used) const {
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
const char* PieceReader::LastCut(const PieceBytes& piece, std::size_t from, std::size_t used) const {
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
bool PieceReader::TextAfterCut(const PieceBytes& piece, std::size_t used) const {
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
bool PieceReader::Fill(PieceBytes& piece, bool first) {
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

PieceQueue::~PieceQueue() {
    pthread_cond_destroy(&m_queued);
    pthread_cond_destroy(&m_done);
    pthread_mutex_destroy(&m_lock);
}

void PieceQueue::Queue() {
    pthread_mutex_lock(&m_lock);
    m_converted[m_filled % m_slots] = false;
    ++m_filled;
    pthread_cond_signal(&m_queued);
    pthread_mutex_unlock(&m_lock);
}

void PieceQueue::WaitDone(std::int64_t number) {
    const int slot = static_cast<int>(number % m_slots);
    pthread_mutex_lock(&m_lock);
    while (!m_converted[slot]) pthread_cond_wait(&m_done, &m_lock);
    pthread_mutex_unlock(&m_lock);
}

void PieceQueue::Stop() {
    pthread_mutex_lock(&m_lock);
    m_stopping = true;
    pthread_cond_broadcast(&m_queued);
    pthread_mutex_unlock(&m_lock);
}
