// Inside the run of every list in one reading: each list's lane (its
// converter, phase and output) and the rows handed to the lanes, in turn
// or in pieces. Owned by RunAllLists for one run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "convert/AllListsRun.h"
#include "convert/IifInput.h"
#include "convert/KeyCheck.h"
#include "convert/ListConverter.h"
#include "convert/converters.h"
#include "convert/OutputLine.h"
#include "convert/TextOutput.h"
#include "support/memory.h"

// Where a list's run stands: before its fixed row, searching for its
// header row, converting the rows after it, or ended with its result.
enum class Phase : std::uint8_t { Fixed, Searching, Converting, Ended };

// What a list's rows depend on from the rows above them.
struct LaneState {
    Phase phase = Phase::Fixed;
    RowState rows;

    bool operator==(const LaneState&) const = default;
};

struct Lane {
    ListRun* run = nullptr;
    ListKind kind = ListKind::Accounts;
    std::unique_ptr<ListConverter> converter;
    Phase phase = Phase::Fixed;
    int fixedRow = 0;  // the row its header row stands at, from 1
    // What its run alone had found when it began to search.
    ConversionResult before = ConversionResult::ListMissing;
    ZeroedPtr<char[]> outputBuffer;
    std::optional<TextOutput> output;
    ZeroedPtr<CutLog> cutLog;
    // The check of its written lines' keys, as its run alone checks them.
    std::optional<KeyCheck> keys;

    // True while its lines' keys are checked: a piece logs them.
    bool ChecksKeys() const { return keys && !keys->Stopped(); }
    LaneState State() const { return {phase, converter->state.rows}; }
};

class Lanes {
public:
    Lanes(ListRun (&runs)[ListKindCount], ProgressSink& runSink, const RunTuning& tuning,
          const AccountNumbers* itemAccounts);
    ~Lanes();
    Lanes(const Lanes&) = delete;
    Lanes& operator=(const Lanes&) = delete;

    void Run(const ExportFile& file);

    // For the run in pieces.
    Lane& At(int index) { return m_lanes[index]; }
    // What the list's converters are made from, for the run's and the
    // helpers' alike.
    ConverterRecipe Recipe(const Lane& lane) const { return {lane.kind, &lane.run->request, m_itemAccounts}; }
    const RunTuning& Tuning() const { return m_tuning; }
    [[nodiscard]] bool CancelAsked() const;
    unsigned ActiveMask() const;
    void Report(std::int64_t offset);
    [[nodiscard]] bool OpenLaneOutput(Lane& lane);
    void EndLane(Lane& lane, ConversionResult result);
    void EndLanes(ConversionResult result, unsigned mask);
    [[nodiscard]] ConversionResult ReadInTurn(IifInput& input, unsigned mask);

private:
    [[nodiscard]] bool Prepare();
    void FailAll(FailureCause cause);
    void Start(IifInput& input);
    void TakeHeaderRows(ConversionResult header);
    [[nodiscard]] bool TakeFixedRow(Lane& lane, const IifInput& input, const char* tag);
    void EndFixedRows(ConversionResult result, int rowsRead);
    [[nodiscard]] bool Decide(Lane& lane, ConversionResult result);
    void Replay(unsigned mask, int rows);
    [[nodiscard]] bool ReadStart(char* bytes, std::int64_t count) const;
    void ReadRest(IifInput& input);
    void Found(Lane& lane);
    void FeedLane(Lane& lane, const IifInput& input, char* line, const char* tag);
    void FeedRow(const IifInput& input, char* line, const char* tag, unsigned mask);
    void NoteLongLines(const IifInput& input, unsigned mask);
    unsigned FixedMask() const;
    unsigned SearchingMask() const;

    ListRun (&m_runs)[ListKindCount];
    ProgressSink& m_runSink;
    const RunTuning& m_tuning;
    // The accounts' numbers for items on their own accounts, else null.
    const AccountNumbers* m_itemAccounts;
    Lane m_lanes[ListKindCount];
    // The key tables of all lists together stay within it.
    KeyBudget m_keyBudget;
    const ExportFile* m_file = nullptr;
    IifInput* m_input = nullptr;
    ZeroedPtr<char[]> m_inputBuffer;
    std::size_t m_inputBytes = 0;
    char m_line[LineBufferSize];
};

// The rows after the lists' fixed rows in pieces on helper threads, as
// ReadInTurn and the ends of the lists would give them. False, touching
// nothing, where that does not pay or cannot be had.
[[nodiscard]] bool ConvertAllInPieces(Lanes& lanes, IifInput& input);
