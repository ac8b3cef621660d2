// Progress reports and the abstract receiver the engine reports to; the
// caller owns the sink, the driver only borrows it for one conversion.
#pragma once

#include <cstdint>

// Reports carry no data; receivers tell them apart by class name.
class ProgressStatusInfo {
public:
    virtual ~ProgressStatusInfo() = default;
    // True when className is "ProgressStatusInfo", letters in any case.
    [[nodiscard]] virtual bool IsA(const char* className) const;
};

class ConversionStatusLine : public ProgressStatusInfo {
public:
    // True only for "ConversionStatusLine", not for the base's name.
    [[nodiscard]] bool IsA(const char* className) const override;
};

// Why a record row of the list was not converted.
enum class SkipReason : std::int16_t {
    None = 0,         // converted (or a value cut, in a note)
    EmptyName = 1,
    Job = 2,          // a job while cards for jobs are not asked for
    AccountType = 3,  // an account type that has no number
    ItemType = 4,     // an item type that is not converted
    GroupMember = 5,  // an item listed again inside a group
    AboveHeader = 6,  // a record row before any header row of its list
};
constexpr int SkipReasonCount = 7;

// Skipped records counted per type text, for the two reasons that have
// one; types past the table's room are counted under an empty text. A
// type longer than its room keeps its beginning and its whole length, so
// that a message can say it was cut; the report has it whole.
constexpr int SkipTypeTextSize = 64;
constexpr int CountedSkipTypes = 16;
struct SkippedType {
    SkipReason reason = SkipReason::None;
    char text[SkipTypeTextSize] = {};
    bool others = false;  // the types that found no entry of their own
    int length = 0;       // of the type as read
    std::int64_t count = 0;

    bool IsCut() const { return length >= SkipTypeTextSize; }
};

struct SkipCounts {
    std::int64_t total = 0;
    std::int64_t byReason[SkipReasonCount] = {};
    SkippedType types[CountedSkipTypes];
    int typeCount = 0;

    void Add(SkipReason reason, const char* type, int typeLength);
    // True when some types found no entry of their own.
    bool HasOthers() const { return typeCount == CountedSkipTypes && types[CountedSkipTypes - 1].others; }
    // Adds counts taken apart, as if each had been added here in turn;
    // other must have no entry of others, whose types are lost.
    void Merge(const SkipCounts& other);

private:
    void AddToType(SkipReason reason, const char* type, int typeLength, std::int64_t count);
};

// What the reader changed in a record's row, outside the fixed rules.
enum class ByteChange : std::int16_t {
    None = 0,
    NulAsSpace = 1,       // a NUL byte read as a space
    ControlZDropped = 2,  // a Ctrl-Z dropped where text followed it
};

// Records whose row the reader changed: in all, and by change.
struct BytesChanged {
    std::int64_t records = 0;
    std::int64_t nulAsSpace = 0;
    std::int64_t controlZDropped = 0;
};

// What a note on a converted record's value says.
enum class ValueNote : std::int16_t {
    Cut = 0,             // the value did not fit its column
    DefaultAccount = 1,  // an item's account that the accounts list lacks
};

// What the key check tells of a written line.
enum class KeyNote : std::int16_t {
    None = 0,
    Repeated = 1,   // its key is an earlier line's
    Renamed = 2,    // and it was given the first free key, as asked
    Unchecked = 3,  // the check holds no more keys: it stops here
};

// Written lines whose key an earlier line of the file has.
struct KeyCounts {
    std::int64_t repeated = 0;  // the renamed ones too
    std::int64_t renamed = 0;
    // The input row where the check stopped, 0 when it went on to the
    // end, and the keys it held then.
    std::int64_t uncheckedFrom = 0;
    std::int64_t held = 0;
};

// One record that was not converted, one value that was cut, one
// change the reader made to a record's row, or one written line whose key
// an earlier line has, as the driver hands it to a
// RecordNotes receiver. Texts are not terminated and live only during the
// call.
struct RecordNote {
    std::int64_t line = 0;       // the input row, from 1
    const char* name = "";       // the record's name as read
    int nameLength = 0;
    SkipReason reason = SkipReason::None;  // None: a value was cut, or a change
    ByteChange change = ByteChange::None;
    ValueNote valueNote = ValueNote::Cut;  // with reason and change None
    const char* column = "";     // the output column that cut it
    int columnLength = 0;
    const char* value = "";      // the value as read; the key as written
    int valueLength = 0;
    KeyNote key = KeyNote::None;
    std::int64_t firstLine = 0;  // the input row of the first record with the key
};

// Receives every skipped record, every cut value and every change the
// reader made to a record; only when asked for (a report), so plain runs
// pay nothing.
class RecordNotes {
public:
    virtual void Note(const RecordNote& note) = 0;

protected:
    ~RecordNotes() = default;
};

// Why a run failed, or what it could not open: the cause that the line
// after the result's message names. The first cause set is kept.
enum class FailureCause : std::int16_t {
    None = 0,
    NoMemory,
    InputOpen,      // error: errno
    InputRead,      // error: errno
    InputChanged,   // the export's size or time changed while it was read
    OutputOpen,     // error: errno
    OutputIsInput,  // the output names the input, also through a link
    OutputNotFile,  // the output is a folder, a device or a pipe
    OutputWrite,    // error: errno
    OutputAppeared, // a file of the output's name appeared while the run went on
    LineTooLong,    // line and length
    AccountNumbers, // text: the account type that ran out of numbers
    AccountNames,   // too many accounts, or names too long, to match items against
};

struct FailureDetail {
    FailureCause cause = FailureCause::None;
    int error = 0;
    std::int64_t line = 0;
    std::int64_t length = 0;
    char text[64] = {};

    // Keeps the first cause: later ones follow from it.
    void Set(FailureCause why, int errorNumber = 0) {
        if (cause != FailureCause::None) return;
        cause = why;
        error = errorNumber;
    }
};

// Kept current by the driver so that a sink can show how far a run is
// without the reports carrying data. Updated before every report and once
// more when the run ends.
struct ConversionProgress {
    std::int64_t inputSize = 0;     // bytes of the input, 0 when unknown
    std::int64_t inputOffset = 0;   // bytes of the input consumed so far
    std::int64_t recordsWritten = 0;
    std::int64_t linesWritten = 0;  // header lines included
    std::int16_t outputOpened = 0;  // 1 once the output file was created
    // Values longer than their columns (the import format's widths), and
    // the output line of the first of them (from 1, header lines counted).
    std::int64_t valuesCut = 0;
    std::int64_t firstCutLine = 0;
    SkipCounts skipped;
    BytesChanged bytesChanged;
    KeyCounts keys;
    // The input row of the list's first header row used, and how it was
    // found: by the search through the file rather than at its fixed row,
    // and whether a header row moved a value away from its fixed field.
    std::int64_t listLine = 0;
    std::int16_t foundBySearch = 0;
    std::int16_t movedByName = 0;
    // Row 2 was an HDR row (of whatever product).
    std::int16_t exportHeaderRow = 0;
    // The search passed a header row of one of the six lists, so a file
    // without HDR rows is an export all the same.
    std::int16_t listHeaderSeen = 0;
    // Set when the run ends Failed or OpenFailed.
    FailureDetail failure;
};

class ProgressSink {
public:
    std::int16_t cancelRequested = 0;
    ConversionProgress progress;
    // Null unless every skipped record and cut value is wanted.
    RecordNotes* notes = nullptr;

    virtual void ReportProgress(const ProgressStatusInfo& report) = 0;

protected:
    ~ProgressSink() = default;
};
