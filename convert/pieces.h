// The parts that runs in pieces share: the run's thread reading the file
// raw into pieces of whole lines, the notes a piece keeps until it is
// taken, and the sink a helper counts into. Owned by a piece run.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/ListConverter.h"
#include "convert/PieceRun.h"
#include "convert/ProgressSink.h"
#include "convert/TextOutput.h"

constexpr std::size_t DefaultPieceBytes = std::size_t{256} * 1024;
// Smaller files gain less from helpers than starting them costs.
constexpr std::int64_t DefaultSmallestInput = 2 * static_cast<std::int64_t>(DefaultPieceBytes);
// Room that one more line needs: a converted line with its CR LF, and
// the notes of one record (its name once, every cut value of it).
constexpr std::size_t OutputRoomPerLine = OutputBufferSize + 1;
constexpr std::size_t NoteRoomPerLine = std::size_t{32} * 1024;
constexpr std::size_t NoteBytes = std::size_t{128} * 1024;
// Keys of the written lines of a piece: pieces of 256 KB hold a
// thousand or two; the names beside them only where notes are wanted.
constexpr int KeyLines = 4096;
constexpr std::size_t KeyNameBytes = std::size_t{64} * 1024;

// The processors this process may run on.
int ProcessorsAvailable();

// The helpers a run in pieces of input takes: 0 when it is better done in
// turn (a small file, one that cannot be read on in pieces, too few
// processors).
[[nodiscard]] int HelpersFor(const RunTuning& tuning, IifInput& input);

// Pieces in flight: one being filled, one being taken, one per helper.
constexpr int MostPieces = MostHelpers + 2;

// The hand-over of pieces between the run's thread, which fills them in
// turn into slots and takes them in the same order, and its helper
// threads, which convert them as they were queued. Slots are numbered
// from 0 to the count set; piece n of the run lies in slot n % count.
class PieceQueue {
public:
    PieceQueue() = default;
    ~PieceQueue();
    PieceQueue(const PieceQueue&) = delete;
    PieceQueue& operator=(const PieceQueue&) = delete;

    void SetSlots(int count) { m_slots = count; }
    int Slots() const { return m_slots; }
    // Pieces queued so far; only the run's thread changes it.
    std::int64_t Filled() const { return m_filled; }
    // The run's thread: the piece in slot Filled() % Slots() is filled.
    void Queue();
    // The run's thread: waits until a helper has converted piece number.
    void WaitDone(std::int64_t number);
    // A helper thread: converts each piece queued, convert(slot), until Stop.
    template <class Convert>
    void Serve(Convert convert);
    // Lets every helper leave Serve; the caller joins them.
    void Stop();

private:
    pthread_mutex_t m_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_queued = PTHREAD_COND_INITIALIZER;
    pthread_cond_t m_done = PTHREAD_COND_INITIALIZER;
    int m_slots = 1;
    std::int64_t m_filled = 0;   // pieces queued so far
    std::int64_t m_started = 0;  // pieces a helper has taken
    bool m_stopping = false;
    bool m_converted[MostPieces] = {};  // by a helper, not yet taken
};

template <class Convert>
void PieceQueue::Serve(Convert convert) {
    pthread_mutex_lock(&m_lock);
    for (;;) {
        while (m_started == m_filled && !m_stopping) pthread_cond_wait(&m_queued, &m_lock);
        if (m_stopping) break;
        const int slot = static_cast<int>(m_started % m_slots);
        ++m_started;
        pthread_mutex_unlock(&m_lock);
        convert(slot);
        pthread_mutex_lock(&m_lock);
        m_converted[slot] = true;
        pthread_cond_broadcast(&m_done);
    }
    pthread_mutex_unlock(&m_lock);
}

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
        head.valueNote = note.valueNote;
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
            note.valueNote = head.valueNote;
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
        ValueNote valueNote;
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

// A piece's bytes as the run's thread read them.
struct PieceBytes {
    char* bytes = nullptr;
    std::size_t count = 0;
    std::int64_t fileOffset = 0;  // of bytes[0]
    IifInput::Piece start;        // lines counted from the piece's start
};

// Reads the rest of an input raw into pieces, each cut after its last
// line end, so that each begins a line.
class PieceReader {
public:
    explicit PieceReader(IifInput& input) : m_input(input) {}
    // From where input stands; pieces of about goal bytes.
    void Start(std::size_t goal);
    // The bytes each piece must have room for.
    std::size_t Capacity() const { return m_capacity; }
    // The next piece; false when nothing is left to convert.
    [[nodiscard]] bool Fill(PieceBytes& piece, bool first);
    bool Done() const { return m_inputDone; }
    std::int64_t Offset() const { return m_offset; }
    TextRules Rules() const { return m_rules; }

private:
    [[nodiscard]] bool ReadInto(PieceBytes& piece, std::size_t& used, std::size_t want);
    [[nodiscard]] bool DropDroppedBytes(PieceBytes& piece, std::size_t& used) const;
    [[nodiscard]] const char* LastCut(const PieceBytes& piece, std::size_t from, std::size_t used) const;
    [[nodiscard]] bool TextAfterCut(const PieceBytes& piece, std::size_t used) const;

    IifInput& m_input;
    std::size_t m_goal = 0;      // bytes read per piece
    std::size_t m_capacity = 0;  // of each piece's bytes
    TextRules m_rules = TextRules::Fixed;
    // The bytes after the last piece's last line end, read on with the next.
    const char* m_tail = nullptr;
    std::size_t m_tailCount = 0;
    std::int64_t m_offset = 0;   // file offset of the next byte to be read
    bool m_inputDone = false;
    bool m_readFailed = false;
};

// The room of a piece's key log: its lines (tuned, or the default) and,
// where notes are wanted, their names. Nothing when no key is checked.
struct KeyLogRoom {
    int lines = 0;
    std::size_t nameBytes = 0;

    KeyLogRoom(bool keys, bool notes, int tunedLines)
        : lines(!keys ? 0 : tunedLines > 0 ? tunedLines : KeyLines), nameBytes(keys && notes ? KeyNameBytes : 0) {}
    // Its bytes, a multiple of 8, so that what follows stays aligned.
    std::size_t Bytes() const {
        return (static_cast<std::size_t>(lines) * sizeof(LoggedKey) + nameBytes + 7) / 8 * 8;
    }
    // Gives log its room at at, the start of a piece's 8-aligned block.
    void Attach(KeyLog& log, char* at) const;
};

// A piece of either run: its rows, and the room a helper converts them
// into (the output, the notes, the keys of its lines).
struct PieceRoom : PieceBytes {
    char* output = nullptr;
    std::size_t outputCapacity = 0;
    PieceNotes notes;
    KeyLog keys;
};

// The rooms of a run's pieces in one block: each piece's keys first, where
// their 8-byte words stay aligned, then its rows, its output, its notes.
class PieceBlock {
public:
    // Room for count pieces of rows of capacity bytes; false when it cannot
    // be had.
    [[nodiscard]] bool Make(int count, std::size_t capacity, const RunTuning& tuning, bool keys, bool notes);
    // Gives piece number index its room.
    void Attach(PieceRoom& piece, int index) const;

private:
    ZeroedPtr<char[]> m_block;
    KeyLogRoom m_keyRoom{false, false, 0};
    std::size_t m_capacity = 0;
    std::size_t m_outputCapacity = 0;
    std::size_t m_noteCapacity = 0;
    std::size_t m_each = 0;
};

// What a helper left of a piece for one list: its output and notes, and
// its lines' keys.
struct CheckedPiece {
    const char* output = nullptr;
    std::size_t used = 0;
    std::int64_t lines = 0;
    const PieceNotes* notes = nullptr;
    const KeyLog* keys = nullptr;
};

// A piece's output and notes taken into a run's output with its lines'
// keys, each checked in turn: its note after the other notes of its
// record, a renamed key written in place of the one the helper wrote.
// False when the check failed (no memory).
[[nodiscard]] bool MergeChecked(KeyCheck& check, RecordNotes* notes, const CheckedPiece& piece, std::int64_t lineBase,
                                TextOutput& into);
