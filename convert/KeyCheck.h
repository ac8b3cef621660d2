// The check of a file's keys: every written line's key against the keys
// of the lines above it, in file order, on the run's own thread. A repeat
// is counted and told to the notes; with unique names asked for, the line
// gets the first key free among all written so far. Owned by the driver
// for one conversion; the rows converted apart log their keys in a
// KeyLog, which the check takes in order with their piece.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/ConversionTypes.h"
#include "convert/FieldText.h"
#include "convert/KeyTable.h"
#include "convert/ListConverter.h"
#include "convert/ListKinds.h"
#include "convert/ProgressSink.h"
#include "convert/keys.h"


// One written line of a piece: its key in the piece's output, and its
// record's name as read where notes are wanted.
struct LoggedKey {
    std::uint64_t hash;
    std::uint32_t line;        // the input row, counted within the piece
    std::uint32_t offset;      // of the key in the piece's output
    std::uint32_t nameOffset;  // in the log's names
    std::uint16_t nameLength;
    std::uint8_t length;
    std::uint8_t firstLength;
};

// The keys a piece's lines logged, in their order, in room the run gave.
struct KeyLog {
    LoggedKey* entries = nullptr;
    int capacity = 0;
    int count = 0;
    char* names = nullptr;  // null: no notes wanted
    std::size_t nameCapacity = 0;
    std::size_t nameUsed = 0;

    void Clear() {
        count = 0;
        nameUsed = 0;
    }
    // Room for the key and the name of one more line.
    bool HasRoom() const {
        return count < capacity && (names == nullptr || nameCapacity - nameUsed >= static_cast<std::size_t>(FieldBufferSize));
    }
    // Logs the key of line, written at offset of the piece's output.
    void Add(const ListKindInfo& info, const char* line, int length, std::size_t offset, std::int64_t lineNumber,
             FieldText name);
};

// What the check decided for one line.
struct KeyDecision {
    KeyNote note = KeyNote::None;
    std::int64_t firstLine = 0;
    char first[MostKeyLength];  // the new first key column, when renamed
    int firstLength = 0;
};

class KeyCheck {
public:
    explicit KeyCheck(ListConverter& converter);
    KeyCheck(const KeyCheck&) = delete;
    KeyCheck& operator=(const KeyCheck&) = delete;

    // The decision for the key of the line that stands at line (its
    // record on input row lineNumber); mayRename false keeps the line as
    // it is. Failed when the memory service refused.
    [[nodiscard]] ConversionResult Decide(const char* line, const LineKey& key, std::int64_t lineNumber,
                                          bool mayRename, KeyDecision& decision);
    // Row by row: decides on the line just made (length -1: terminated,
    // and it stays so), renaming it in its buffer of size bytes; the note
    // waits for NoteLast.
    [[nodiscard]] ConversionResult TakeLine(char* line, int& length, int size, std::int64_t lineNumber);
    // True when the line TakeLine took last has a note to give.
    bool HasNote() const { return m_last.note != KeyNote::None; }
    // The note of the line TakeLine took last, after its record's other notes.
    void NoteLast(FieldText name);
    // The note of a logged line, as NoteLast tells it.
    void NoteLogged(const KeyDecision& decision, const char* key, const LoggedKey& logged, std::int64_t lineNumber,
                    FieldText name);
    // True once the check holds no more keys: nothing is checked after.
    bool Stopped() const { return m_stopped; }
    void Prefetch(std::uint64_t hash) const { m_table.Prefetch(hash); }
    // The table grows only while budget, shared with other checks, has room.
    void ShareBudget(KeyBudget* budget) { m_table.ShareBudget(budget); }

private:
    [[nodiscard]] ConversionResult Rename(const char* key, const LineKey& line, std::int64_t lineNumber,
                                          const KeyTable::Found& found, KeyDecision& decision);
    void Stop(std::int64_t lineNumber, KeyDecision& decision);
    void Note(const KeyDecision& decision, std::int64_t lineNumber, FieldText first, FieldText second, FieldText name);

    ProgressSink& m_sink;
    const ListKindInfo& m_info;
    bool m_rename;
    bool m_stopped = false;
    KeyTable m_table;
    // TakeLine's last line: its decision and its key as written.
    // The key columns' names for a note: the first, and both.
    char m_column[32] = {};
    char m_columns[72] = {};
    KeyDecision m_last;
    std::int64_t m_lastLine = 0;
    char m_lastKey[MostKeyLength] = {};
    int m_lastFirstLength = 0;
    int m_lastLength = 0;
};
