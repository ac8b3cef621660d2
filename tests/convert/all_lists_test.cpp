// Every list in one reading of the export must give, list by list, what
// six runs of one list each give: the same result, bytes, counts, notes
// and failure, read in turn or in pieces; and the file is read once.
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/AllListsRun.h"
#include "convert/engine.h"
#include "convert_fixture.h"
#include "messy_export.h"
#include "run_record.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

// All that is compared between a run of one list and the same list in a run of all. written is
// needed besides output, which is empty both for a file that is absent and for one without bytes.
struct Outcome {
    ConversionResult result = ConversionResult::Failed;
    bool written = false;
    std::string output;
    std::string counts;
    std::vector<std::string> notes;
};

// The tests fill this by position, as in Options{1, false, true, true}, so a new field belongs at
// the end. Fields left out keep the defaults here.
struct Options {
    std::int16_t jobCards = 0;
    bool positional = false;
    bool notes = true;
    bool uniqueNames = false;
};

// The name only goes into the failure messages, to tell which way of reading went wrong.
struct Tuned {
    const char* name;
    RunTuning tuning;
};

// In turn; pieces down to a line each; helpers stopped inside their
// pieces by little room.
const Tuned Tunings[] = {
    {"in turn", {0, 0, 0, 0, 0}},
    {"one helper, a line a piece", {1, 1, 0, 0, 0}},
    {"three helpers, odd pieces", {3, 37, 0, 0, 0}},
    {"four helpers, larger pieces", {4, 5000, 0, 0, 0}},
    {"little room", {2, 6000, 0, 8192 + 1000, std::size_t{33} * 1024}},
};

// The measure in most tests is RunOne, one list read in turn. RunAll does all lists in one go, and
// Collect brings both results into the same form to compare.
class AllListsTest : public ScratchTest {
protected:
    // Both kinds of run get their request from here, so that they differ only in the output path.
    // The three accounts are set for every list, which spares the callers a case for the items.
    void Request(ConversionRequest& request, const fs::path& input, const fs::path& output, const Options& options) {
        EXPECT_EQ(SetRequestPaths(request, input.c_str(), output.c_str()), ConversionResult::Converted);
        request.jobCards = options.jobCards;
        request.readByPosition = options.positional ? 1 : 0;
        request.uniqueNames = options.uniqueNames ? 1 : 0;
        CopyText(request.assetAccount, RequestAccountSize, "1-4100");
        CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
        CopyText(request.costAccount, RequestAccountSize, "5-5100");
    }

    // Must be called after the run has ended. The output is removed once it is read, because the
    // next run uses the same path and a file left over would count as written by it.
    Outcome Collect(ConversionResult result, const fs::path& output, const RecordingSink& sink,
                    const NoteList& notes) {
        Outcome outcome;
        outcome.result = result;
        outcome.written = fs::exists(output);
        if (outcome.written) outcome.output = ReadWholeFile(output);
        outcome.counts = Counts(sink.progress);
        outcome.notes = notes.notes;
        fs::remove(output);
        return outcome;
    }

    Outcome RunOne(ListKind kind, const fs::path& input, const Options& options) {
        RecordingSink sink;
        NoteList notes;
        if (options.notes) sink.notes = &notes;
        ConversionRequest request;
        Request(request, input, Path("one.txt"), options);
        RunTuning inTurn;
        // Without helpers the list is read in turn, so the expected outcome doesn't depend on the
        // reading in pieces that it is there to check.
        inTurn.helpers = 0;
        const ConversionResult result = CreateAndRunConverter(kind, request, sink, inTurn);
        return Collect(result, Path("one.txt"), sink, notes);
    }

    // The index k is the value of the ListKind throughout: for the run, its sink, its notes and
    // its output all<k>.txt. The outcomes come back in that order, so callers may index them by
    // kind.
    std::vector<Outcome> RunAll(const fs::path& input, const Options& options, const RunTuning& tuning) {
        RecordingSink sinks[ListKindCount];
        NoteList notes[ListKindCount];
        ListRun runs[ListKindCount];
        for (int k = 0; k < ListKindCount; ++k) {
            // The run holds only pointers to the sinks and notes, so these arrays must live until
            // RunAllLists is back.
            if (options.notes) sinks[k].notes = &notes[k];
            runs[k].sink = &sinks[k];
            Request(runs[k].request, input, Path(("all" + std::to_string(k) + ".txt").c_str()), options);
        }
        ExportFile file;
        (void)file.Open(input.c_str());
        // This sink belongs to the run as a whole; what concerns one list is read from that list's
        // own sink.
        RecordingSink runSink;
        // Counted after the file is opened and while it stays open, so blocks that Open took and
        // still holds are in both counts and do not look like a leak.
        const std::int64_t liveBefore = MemLiveBlocks();
        RunAllLists(runs, file, runSink, tuning);
        // Every buffer of the run, in turn or in pieces, is given back.
        EXPECT_EQ(MemLiveBlocks(), liveBefore);
        std::vector<Outcome> outcomes;
        for (int k = 0; k < ListKindCount; ++k) {
            outcomes.push_back(Collect(runs[k].result, Path(("all" + std::to_string(k) + ".txt").c_str()),
                                       sinks[k], notes[k]));
        }
        return outcomes;
    }

    void ExpectSameAsSingleRuns(const fs::path& input, const Options& options) {
        std::vector<Outcome> expected;
        // The single runs are made once per call and serve as the measure for all five tunings.
        for (int k = 0; k < ListKindCount; ++k) expected.push_back(RunOne(static_cast<ListKind>(k), input, options));
        for (const Tuned& tuned : Tunings) {
            RunTuning tuning = tuned.tuning;
            // Most inputs here are small, and no limit on their size may keep a tuning with
            // helpers from being put to use.
            tuning.smallestInput = 0;
            const std::vector<Outcome> got = RunAll(input, options, tuning);
            for (int k = 0; k < ListKindCount; ++k) {
                const std::string where = input.filename().string() + ", list " + std::to_string(k) + ", " +
                                          tuned.name + (options.positional ? ", positional" : "") +
                                          (options.jobCards != 0 ? ", job cards" : "") +
                                          (options.notes ? "" : ", no notes") +
                                          (options.uniqueNames ? ", unique names" : "");
                EXPECT_EQ(got[k].result, expected[k].result) << where;
                EXPECT_EQ(got[k].written, expected[k].written) << where;
                // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, doesn't print both outputs in
                // full when they differ.
                EXPECT_TRUE(got[k].output == expected[k].output) << where << ": output differs";
                EXPECT_EQ(got[k].counts, expected[k].counts) << where;
                EXPECT_EQ(got[k].notes, expected[k].notes) << where;
            }
        }
    }

    // The defaults come first, then job cards, reading by position and no notes, each alone, and
    // last unique names together with job cards and with reading by position. Every mode costs one
    // single run per list and five runs of all lists.
    void ExpectSameInEveryMode(const fs::path& input) {
        ExpectSameAsSingleRuns(input, Options{});
        ExpectSameAsSingleRuns(input, Options{1, false, true});
        ExpectSameAsSingleRuns(input, Options{0, true, true});
        ExpectSameAsSingleRuns(input, Options{0, false, false});
        ExpectSameAsSingleRuns(input, Options{1, false, true, true});
        ExpectSameAsSingleRuns(input, Options{0, true, true, true});
    }

    // Returns the path, so that a case can be written and run in one expression.
    fs::path Write(const char* name, const std::string& bytes) {
        WriteWholeFile(Path(name), bytes);
        return Path(name);
    }
};

TEST_F(AllListsTest, EveryFixtureGivesWhatSingleRunsGive) {
    for (const fs::path& file : IifFilesIn(LISTXFR_TEST_DATA_DIR)) ExpectSameInEveryMode(file);
}

TEST_F(AllListsTest, EveryRealExportGivesWhatSingleRunsGive) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int files = 0;
    for (const fs::path& file : IifFilesIn(corpus)) {
        ExpectSameInEveryMode(file);
        ++files;
    }
    // A corpus folder that is there but holds no export would otherwise pass without a single
    // comparison.
    EXPECT_GT(files, 0);
}

// Lists in sections with header rows, rows above them, item groups and
// every line end; then the cases that make lists end apart or alike.
TEST_F(AllListsTest, GeneratedExportsGiveWhatSingleRunsGive) {
    const std::string text = MessyExport(60);
    // The same text with each line feed turned into a carriage return. The length stays the same,
    // so only the line ends differ from the first case.
    std::string carriageReturns = text;
    for (char& c : carriageReturns) {
        if (c == '\n') c = '\r';
    }
    // This place is counted in bytes and may fall within a row. The case with the long line
    // therefore puts a line feed first, which ends the row that is cut; the rest of that row
    // becomes a line of its own.
    const std::size_t items = text.find("!INVITEM") + 2000;
    const std::size_t start = text.find("!ACCNT");
    // With its first two columns and the line feed the line has 8,203 bytes. It is a customer row,
    // also where it is put among the items.
    const std::string longLine = "CUST\tLong\t" + std::string(8192, 'y') + "\n";
    // More expense accounts than their numbers: the accounts fail alone.
    std::string expenses;
    for (int i = 0; i < 150; ++i) expenses += "ACCNT\tExpense " + std::to_string(i) + "\t1\t2\tEXP\t1.00\n";
    // Seven is the length of the text searched for, line feed included, so the added rows begin at
    // the start of the line after it.
    const std::size_t accounts = text.find("!ACCNT\n") + 7;
    // The cases disturb the text in one place each: a long line or a Control-Z within a list,
    // header rows left out, another version, lists dropped so that !CUST follows where !ACCNT
    // stood, or nothing left but the first line. The version is replaced by one of the same 12
    // characters, so no other byte moves.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"lf.iif", text},
        {"cr.iif", carriageReturns},
        {"long_line_in_items.iif", text.substr(0, items) + "\n" + longLine + text.substr(items)},
        {"long_line_first.iif", text.substr(0, start) + longLine + text.substr(start)},
        {"control_z.iif", text.substr(0, items) + "\x1a" + text.substr(items)},
        {"accounts_run_out.iif", text.substr(0, accounts) + expenses + text.substr(accounts)},
        {"no_header_rows.iif", text.substr(start)},
        {"version5.iif", std::string(text).replace(text.find("Version 6.0D"), 12, "Version 5.0D")},
        {"list_at_its_row.iif", text.substr(0, start) + text.substr(text.find("!CUST"))},
        {"ends_in_header_rows.iif", text.substr(0, text.find('\n') + 1)},
    };
    for (const auto& c : cases) {
        ExpectSameAsSingleRuns(Write(c.name, c.bytes), Options{});
        ExpectSameAsSingleRuns(Write(c.name, c.bytes), Options{0, true, true});
    }
}

// The key tables of all lists share one budget beyond each one's own
// first keys: a huge list stops its check earlier than its run alone, a
// list after it still checks its first 8,192 keys, and each stop is told
// as a run alone tells its own, alike in turn and in pieces.
TEST_F(AllListsTest, KeyTablesShareOneBudget) {
    std::string text = "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 6.0D\n!CUST\tNAME\n";
    for (int i = 0; i < 40000; ++i) text += "CUST\tCustomer " + std::to_string(i) + "\n";
    text += "!VEND\tNAME\n";
    for (int i = 0; i < 20000; ++i) text += "VEND\tVendor " + std::to_string(i) + "\n";
    const fs::path input = Write("many.iif", text);
    const int customers = static_cast<int>(ListKind::Customers);
    const int vendors = static_cast<int>(ListKind::Vendors);
    RecordingSink alone;
    ConversionRequest request;
    Request(request, input, Path("one.txt"), Options{});
    EXPECT_EQ(CreateAndRunConverter(ListKind::Customers, request, alone), ConversionResult::EndOfInput);
    // Zero means that no line went unchecked. Alone the customers' 40,000 names all fit, so a stop
    // in the runs below comes from sharing the budget.
    EXPECT_EQ(alone.progress.keys.uncheckedFrom, 0);

    const std::vector<Outcome> inTurn = RunAll(input, Options{}, Tunings[0].tuning);
    // Three helpers with pieces of 37 bytes cut the lists into very many pieces, and still the
    // stop must fall on the same line as in turn.
    RunTuning pieces = Tunings[2].tuning;
    pieces.smallestInput = 0;
    const std::vector<Outcome> inPieces = RunAll(input, Options{}, pieces);
    for (const int k : {customers, vendors}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(inPieces[k].counts, inTurn[k].counts);
        EXPECT_EQ(inPieces[k].notes, inTurn[k].notes);
        ASSERT_FALSE(inTurn[k].notes.empty());
        // The stop must be the last note of its list.
        EXPECT_NE(inTurn[k].notes.back().find("names held|3|0"), std::string::npos) << inTurn[k].notes.back();
    }
    // Each list past its own first keys and short of all of them, the
    // stop on the line after the last key held.
    const struct {
        int kind;
        std::int64_t headerLine;
        std::int64_t records;
    } lists[] = {{customers, 3, 40000}, {vendors, 40004, 20000}};
    for (const auto& list : lists) {
        // After the word keys, which with its spaces is 6 characters, the counts hold four
        // numbers: names repeated, names renamed, the first line not checked and the keys held.
        std::istringstream counts(inTurn[list.kind].counts.substr(inTurn[list.kind].counts.find(" keys ") + 6));
        std::int64_t repeated = -1, renamed = -1, from = -1, held = -1;
        counts >> repeated >> renamed >> from >> held;
        EXPECT_EQ(repeated, 0);
        EXPECT_GE(held, 8192) << list.kind;
        EXPECT_LT(held, list.records) << list.kind;
        EXPECT_EQ(from, list.headerLine + held + 1) << list.kind;
    }
}

// The bytes this process has read through the kernel.
std::int64_t BytesRead() {
    // On Linux rchar counts what read calls returned for the whole process, also when it came from
    // the page cache, so a second reading of a cached file still shows.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    // Reached when the file can't be opened or has no such row; the test takes it as a reason to
    // skip.
    return -1;
}

TEST_F(AllListsTest, TheFileIsReadOnce) {
    // The upper bound below tells one reading from two only while this text is longer than the 64
    // KiB of slack, so the export must not be made much smaller.
    std::string text = MessyExport(2000);
    const fs::path input = Write("big.iif", text);
    if (BytesRead() < 0) GTEST_SKIP() << "no /proc/self/io";
    for (const Tuned& tuned : {Tunings[0], Tunings[3]}) {
        SCOPED_TRACE(tuned.name);
        RunTuning tuning = tuned.tuning;
        tuning.smallestInput = 0;
        const std::int64_t before = BytesRead();
        const std::vector<Outcome> got = RunAll(input, Options{}, tuning);
        // What RunAll reads back of the outputs, besides the export.
        std::int64_t outputs = 0;
        // Collect reads every output back within RunAll, and those bytes are in the count of the
        // process too.
        for (const Outcome& outcome : got) outputs += static_cast<std::int64_t>(outcome.output.size());
        const std::int64_t read = BytesRead() - before - outputs;
        EXPECT_GE(read, static_cast<std::int64_t>(text.size()));
        // The first rows again for the lists searched from the top.
        EXPECT_LT(read, static_cast<std::int64_t>(text.size()) + std::int64_t{64} * 1024);
        // A run that gave up early would also read little, so the customers must have come to the
        // end of the input.
        EXPECT_EQ(got[static_cast<int>(ListKind::Customers)].result, ConversionResult::EndOfInput);
    }
}

// The cancel comes from the sink of the whole run alone. The sinks of the lists never ask for one,
// and still each list must end as canceled.
TEST_F(AllListsTest, CancelStopsEveryList) {
    const fs::path input = Write("in.iif", MessyExport(400));
    RecordingSink sinks[ListKindCount];
    ListRun runs[ListKindCount];
    for (int k = 0; k < ListKindCount; ++k) {
        runs[k].sink = &sinks[k];
        Request(runs[k].request, input, Path(("all" + std::to_string(k) + ".txt").c_str()), Options{});
    }
    ExportFile file;
    ASSERT_EQ(file.Open(input.c_str()), ConversionResult::Converted);
    RecordingSink runSink;
    runSink.cancelAtReport = 3;
    RunTuning tuning;
    tuning.helpers = 2;
    // Small pieces leave much of the work undone when the third report comes.
    tuning.pieceBytes = 100;
    tuning.smallestInput = 0;
    RunAllLists(runs, file, runSink, tuning);
    for (int k = 0; k < ListKindCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(runs[k].result, ConversionResult::Canceled);
    }
    // The report that cancels is the last one: none may follow it, from a helper's piece or
    // otherwise.
    EXPECT_EQ(runSink.reports, 3);
}

}  // namespace
