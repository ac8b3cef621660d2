// The abstract base of the list converters: the list's rules (its table
// row, and ConvertRecord for what is its own), the run's state, and the
// conversion's work buffers, taken from the memory service once, on first
// use. Made by MakeConverter (convert/converters.h) and owned by the run
// that converts with it, for one conversion.
#pragma once

#include <cstdint>
#include <cstring>

#include "convert/ConversionTypes.h"
#include "convert/FieldText.h"
#include "convert/ListKinds.h"
#include "convert/ProgressSink.h"
#include "support/memory.h"

class IifInput;
class KeyCheck;
class TextOutput;
struct CutLog;
struct KeyLog;

// Where a converter's values stand in the rows under one header row: from
// the fixed field position that the converters address (from 1) to the
// row's own field, 0 for a value the row does not hold. Built once per
// header row; without names every position maps to itself.
struct ColumnMap {
    static constexpr int Size = 32;
    std::uint16_t fields[Size] = {};
    // The flags it was built for, -1 before it is built.
    std::int16_t builtPro = -1;
    std::int16_t builtVersion5 = -1;
    bool fromHeaderRow = false;
    // A named value stands elsewhere than its fixed position.
    bool moved = false;

    bool operator==(const ColumnMap&) const = default;
};

// What one row leaves for the rows after it: the column map and the item
// group state. Rows converted apart from the ones above them start from a
// copy, and their result counts only when the copy was right.
struct RowState {
    ColumnMap columns;
    // Inside an item group, whose member rows are not converted again;
    // groups are told only in files that declare their end rows (a
    // !ENDGRP header row), so that a group without one swallows nothing.
    std::int16_t groupOpen = 0;
    std::int16_t groupEndsDeclared = 0;

    bool operator==(const RowState&) const = default;
};

// The run's state as the converter carries it from row to row: the
// settings that the request and the export's header rows settle, then the
// row state. The runs in pieces copy it whole into their helpers'
// converters; a piece proves that it started right by its row state
// alone, since the settings stay as they are once the rows are read.
struct RunState {
    std::int16_t isPro = 0;
    std::int16_t headerChecked = 0;
    std::int16_t isVersion5 = 0;
    // 1: the fixed rules only, no names, no search, no quote or group rules.
    std::int16_t readByPosition = 0;
    // Row 2 was an HDR row, whatever product it names.
    std::int16_t exportHeaderRow = 0;
    RowState rows;

    bool operator==(const RunState&) const = default;
};

constexpr int LineBufferSize = 8192;    // a line holds at most 8191 characters
constexpr int OutputBufferSize = 8192;  // one converted line
constexpr int FieldBufferSize = 5116;   // at most 5115 characters of a field

// Two whole fields and a space.
constexpr int JoinedAsReadSize = 2 * FieldBufferSize;

// Room for every field of one line without its quotes, each terminated.
constexpr int UnquotedBufferSize = 2 * LineBufferSize;

// Where the fields of the row being converted start, and where its quotes
// stand: field k begins at starts[k - 1], and starts[k] - 1 is its
// separator, or the end of the row for the last field. QuotedField marks a
// start whose field holds a quote.
constexpr int QuotedField = 0x8000;
struct FieldIndex {
    // Room for eight entries past the last, which the indexer writes ahead.
    std::uint16_t starts[LineBufferSize + 1 + 8];
    std::uint64_t quotes[LineBufferSize / 64];
};

struct WorkBuffers {
    char line[LineBufferSize];
    char output[OutputBufferSize];
    char field[FieldBufferSize];
    char unquoted[UnquotedBufferSize];
    FieldIndex index;
    // Two address lines whole and joined, for the report of a cut.
    char joined[JoinedAsReadSize];
};

class ListConverter {
public:
    ProgressSink& sink;
    // The list's rules.
    const ListKindInfo& info;
    RunState state;
    // Values of the record just converted that did not fit their columns.
    std::int32_t valuesCut = 0;
    // Length of the line ConvertRecord wrote, -1 when it did not say.
    std::int32_t outputLength = -1;
    // Set by ConvertRecord before it answers Skipped: why, and the text
    // that decided it (a type), valid until the next record.
    SkipReason skipReason = SkipReason::None;
    FieldText skipValue;
    // Set while a report is wanted.
    CutLog* cutLog = nullptr;
    // Where the keys of the written lines go: the run's check, or the log
    // of a piece converted apart; neither for rows that write nothing.
    KeyCheck* keyCheck = nullptr;
    KeyLog* keyLog = nullptr;
    // 1: lines whose key an earlier line has are renamed.
    std::int16_t uniqueNames = 0;

    ListConverter(ProgressSink& progressSink, ListKind kind)
        : sink(progressSink), info(*FindListKind(kind)) {}
    ListConverter(const ListConverter&) = delete;
    ListConverter& operator=(const ListConverter&) = delete;
    virtual ~ListConverter() = default;

    // The list's column header; the accounts add their fixed lines.
    virtual void WriteColumnHeader(TextOutput& output);
    [[nodiscard]] virtual ConversionResult ConvertRecord(const char* line, char* output,
                                                         int size) = 0;
    // The list's section row where the fixed rules expect it.
    [[nodiscard]] ConversionResult FindListSection(IifInput& input);
    [[nodiscard]] bool IsRecordTag(const char* text) const { return std::strcmp(text, info.recordTag) == 0; }
    // Where the list's value (an index into its columns) reads under the
    // current flags, before the column map.
    [[nodiscard]] int Position(int value) const {
        return ColumnPosition(info.columns[value], state.isPro == 1, state.isVersion5 == 1);
    }
    [[nodiscard]] int Position(AccountValue value) const { return Position(static_cast<int>(value)); }
    [[nodiscard]] int Position(ItemValue value) const { return Position(static_cast<int>(value)); }

    // The work buffers, or null when memory cannot be had.
    [[nodiscard]] WorkBuffers* Buffers();

    // The column map for the rows to come; until a header row built one,
    // the fixed positions under the current flags.
    const std::uint16_t* ColumnFields() {
        const ColumnMap& columns = state.rows.columns;
        if (!columns.fromHeaderRow && (columns.builtPro != state.isPro || columns.builtVersion5 != state.isVersion5)) {
            MapFixedPositions();
        }
        return columns.fields;
    }
    void MapFixedPositions();
    // Builds the map from a header row of the list: by the names it holds,
    // or the fixed positions when it holds none of the list's names.
    void MapHeaderRow(const char* row);
    // Answers Skipped for reason, keeping the deciding text.
    ConversionResult Skip(SkipReason reason, FieldText value = {}) {
        skipReason = reason;
        skipValue = value;
        return ConversionResult::Skipped;
    }

private:
    ZeroedPtr<WorkBuffers> m_buffers;
};
