// Large files are converted in pieces on helper threads. Whatever the
// pieces' sizes, the helpers' count and the room they have, a run must
// give what converting every row in turn gives: the same bytes, result,
// counts and report notes, in the same order. Each case runs once in turn
// and then in pieces under several tunings.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/engine.h"
#include "convert_fixture.h"
#include "messy_export.h"
#include "run_record.h"
#include "support/memory.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

// What two runs must agree on. The counts are held as one text, so a difference shows in the
// failure message.
struct Outcome {
    ConversionResult result = ConversionResult::Failed;
    std::string output;
    std::string counts;
    std::vector<std::string> notes;
};

// The tests fill this by position, so Options{0, false, true, true} means read by names, with
// notes, on own accounts. Moving or inserting a member would change what those lists mean without
// a compile error.
struct Options {
    std::int16_t jobCards = 0;
    bool positional = false;
    bool notes = true;
    bool ownAccounts = false;
    bool uniqueNames = false;
};

// The name goes into the failure message, to tell which tuning gave the difference.
struct Tuned {
    const char* name;
    RunTuning tuning;
};

// Tiny pieces put a boundary after nearly every line; little room makes
// the helpers stop inside their pieces.
const Tuned Tunings[] = {
    {"one helper, a line a piece", {1, 1, 0, 0, 0}},
    {"three helpers, odd pieces", {3, 37, 0, 0, 0}},
    {"four helpers, larger pieces", {4, 5000, 0, 0, 0}},
    {"one piece", {2, 1 << 20, 0, 0, 0}},
    {"little room", {2, 6000, 0, 8192 + 1000, std::size_t{33} * 1024}},
    {"keys of three lines a piece", {3, 4000, 0, 0, 0, 3}},
};

class PiecesTest : public ScratchTest {
protected:
    // One conversion from the same request each time; only the options and the tuning differ
    // between calls, so a difference in the outcome comes from one of them.
    Outcome Run(ListKind kind, const fs::path& input, const Options& options, const RunTuning& tuning) {
        RecordingSink sink;
        NoteList notes;
        // Without notes the sink keeps its default, which runs the conversion with nobody to tell
        // rows to.
        if (options.notes) sink.notes = &notes;
        ConversionRequest request;
        EXPECT_EQ(SetRequestPaths(request, input.c_str(), Path("out.txt").c_str()), ConversionResult::Converted);
        request.jobCards = options.jobCards;
        request.readByPosition = options.positional ? 1 : 0;
        request.ownItemAccounts = options.ownAccounts ? 1 : 0;
        request.uniqueNames = options.uniqueNames ? 1 : 0;
        CopyText(request.assetAccount, RequestAccountSize, "1-4100");
        CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
        CopyText(request.costAccount, RequestAccountSize, "5-5100");
        Outcome outcome;
        // Counted right before the call and again right after it, so that blocks which the test
        // itself holds do not enter the comparison.
        const std::int64_t liveBefore = MemLiveBlocks();
        outcome.result = CreateAndRunConverter(kind, request, sink, tuning);
        // Every buffer of the run, in turn or in pieces, is given back.
        EXPECT_EQ(MemLiveBlocks(), liveBefore);
        outcome.output = ReadWholeFile(Path("out.txt"));
        outcome.counts = Counts(sink.progress);
        outcome.notes = notes.notes;
        // The next run writes to the same path. A file left here could pass for the output of a
        // run that wrote none.
        fs::remove(Path("out.txt"));
        return outcome;
    }

    // Makes one run in turn and then one for each tuning against it, so every tuning is held to
    // the same expected outcome and not to the tuning before it.
    void ExpectSameInPieces(ListKind kind, const fs::path& input, const Options& options) {
        RunTuning inTurn;
        // No helpers means that the rows are converted in turn.
        inTurn.helpers = 0;
        const Outcome expected = Run(kind, input, options, inTurn);
        for (const Tuned& tuned : Tunings) {
            RunTuning tuning = tuned.tuning;
            // Lets even the shortest test input be cut into pieces.
            tuning.smallestInput = 0;
            const Outcome got = Run(kind, input, options, tuning);
            const std::string where = input.filename().string() + ", list " + std::to_string(static_cast<int>(kind)) +
                                      ", " + tuned.name + (options.positional ? ", positional" : "") +
                                      (options.jobCards != 0 ? ", job cards" : "") +
                                      (options.ownAccounts ? ", own accounts" : "") +
                                      (options.uniqueNames ? ", unique names" : "");
            EXPECT_EQ(got.result, expected.result) << where;
            // Compared inside EXPECT_TRUE so that a failure does not print two whole output files.
            EXPECT_TRUE(got.output == expected.output) << where << ": output differs";
            EXPECT_EQ(got.counts, expected.counts) << where;
            EXPECT_EQ(got.notes, expected.notes) << where;
        }
    }

    void ExpectSameForEveryList(const fs::path& input) {
        // Walks the kinds by their numbers from 0 to Items; a kind numbered above Items would not
        // be run here.
        for (int kind = 0; kind <= static_cast<int>(ListKind::Items); ++kind) {
            ExpectSameInPieces(static_cast<ListKind>(kind), input, Options{});
        }
        // Beyond the plain run of each list, these cover job cards, reading by position, own
        // accounts, no notes, and unique names with job cards, with notes and without them.
        ExpectSameInPieces(ListKind::Customers, input, Options{1, false, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, true, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, false, true, true});
        ExpectSameInPieces(ListKind::Customers, input, Options{0, false, false});
        ExpectSameInPieces(ListKind::Customers, input, Options{1, false, true, false, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, false, true, false, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, false, false, false, true});
    }

    fs::path Write(const char* name, const std::string& bytes) {
        WriteWholeFile(Path(name), bytes);
        return Path(name);
    }
};

// Items that name accounts of the list, sub-accounts, accounts the list
// lacks and quoted names, with accounts before the items and after them.
std::string OwnAccountsExport(int items) {
    Messy messy;
    std::string text = "!HDR\tPROD\tVER\nHDR\tQuickBooks Pro\tVersion 6.0D\n!ACCNT\tNAME\tACCNTTYPE\n";
    const char* types[] = {"OCASSET", "INC", "COGS", "EXP", "NONPOSTING"};
    // Accounts 20 to 39 repeat the first twenty names with :Sub added. As 20 is a multiple of the
    // five types, a sub-account has its parent's type: Account 3 and Account 3:Sub are both EXP.
    // Every fifth account is NONPOSTING.
    for (int i = 0; i < 40; ++i) {
        text += "ACCNT\tAccount " + std::to_string(i % 20) + (i >= 20 ? ":Sub" : "") + "\t" + types[i % 5] + "\n";
    }
    text += "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tACCNT\tASSETACCNT\tCOGSACCNT\tPRICE\n";
    auto name = [&messy]() -> std::string {
        // Picks 0 to 44 give a plain name, with :Sub when divisible by 3, and those from 20 up are
        // not in the list: 3 gives Account 3:Sub, which is found, and 25 gives Account 25, which
        // is not. Picks 46 and 48 give an empty field; 45, 47 and 49 give quoted names, such as
        // Account 5 for 45.
        const unsigned pick = messy.Next() % 50;
        if (pick >= 45) return pick % 2 == 0 ? "" : "\"Account " + std::to_string(pick % 20) + "\"";
        return "Account " + std::to_string(pick) + (pick % 3 == 0 ? ":Sub" : "");
    };
    for (int i = 0; i < items; ++i) {
        text += "INVITEM\tItem " + std::to_string(i) + "\tINVENTORY\t" + messy.Value() + "\t" + name() + "\t" +
                name() + "\t" + name() + "\t1.00\n";
    }
    return text + "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tAccount 45\tINC\n";
}

TEST_F(PiecesTest, ItemsOnTheirOwnAccountsGiveTheSame) {
    const fs::path input = Write("own.iif", OwnAccountsExport(300));
    ExpectSameInPieces(ListKind::Items, input, Options{0, false, true, true});
    // Once more without notes, so that the lookups are also compared when no fallback is told.
    ExpectSameInPieces(ListKind::Items, input, Options{0, false, false, true});
}

TEST_F(PiecesTest, EveryFixtureGivesTheSame) {
    for (const fs::path& file : IifFilesIn(LISTXFR_TEST_DATA_DIR)) ExpectSameForEveryList(file);
}

TEST_F(PiecesTest, EveryRealExportGivesTheSame) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    // An absent folder skips the test, while one that is there but holds no IIF files fails it at
    // the count below.
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int files = 0;
    for (const fs::path& file : IifFilesIn(corpus)) {
        ExpectSameForEveryList(file);
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(PiecesTest, MessyRowsGiveTheSameWithEveryLineEnd) {
    const std::string text = MessyExport(60);
    std::string carriageReturns = text;
    // Swaps byte for byte, so both files have the same length and their rows start at the same
    // places.
    for (char& c : carriageReturns) {
        if (c == '\n') c = '\r';
    }
    ExpectSameForEveryList(Write("lf.iif", text));
    ExpectSameForEveryList(Write("cr.iif", carriageReturns));
}

// Runs that end early end where converting in turn ends them.
TEST_F(PiecesTest, RowsThatEndTheRunEndItAlike) {
    const std::string text = MessyExport(20);
    // A place 2000 bytes past the start of the items header, among the rows that the items runs
    // convert. The text must hold that header and at least that much after it.
    const std::size_t middle = text.find("!INVITEM") + 2000;
    const std::string longLine = "INVITEM\tLong\t" + std::string(8192, 'y') + "\n";
    // The text up to the second TAB is 13 characters, so this row comes to 8191, the longest that
    // is read. The one above has 13 + 8192 = 8205 and fails the run.
    const std::string justFits = "INVITEM\tFits\t" + std::string(8191 - 13, 'y') + "\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"control_z.iif", text.substr(0, middle) + "\x1a" + text.substr(middle)},
        {"long_line.iif", text.substr(0, middle) + "\n" + longLine + text.substr(middle)},
        {"line_that_fits.iif", text.substr(0, middle) + "\n" + justFits + text.substr(middle)},
        {"dropped_bytes.iif", text.substr(0, middle) + "\n" + std::string(40000, '\r') + text.substr(middle)},
        {"many_blank_lines.iif", text.substr(0, middle) + std::string(20000, '\n') + text.substr(middle)},
        {"no_last_line_end.iif", text + "INVITEM\tLast\t1\t2\tSERV"},
    };
    // The same bytes follow different rules in the two runs: read by position, a Ctrl-Z ends the
    // input and CR bytes vanish; read by names, the Ctrl-Z is dropped and every CR is a line end.
    for (const auto& c : cases) {
        ExpectSameInPieces(ListKind::Items, Write(c.name, c.bytes), Options{});
        ExpectSameInPieces(ListKind::Items, Write(c.name, c.bytes), Options{0, true, true});
    }
}

// Read by names, NUL and Ctrl-Z bytes are told per record and every line
// end ends a row, wherever the pieces are cut: Ctrl-Z bytes at a piece's
// end, before a line end or text, and a run of line ends and Ctrl-Z bytes
// longer than a piece.
TEST_F(PiecesTest, ChangedBytesGiveTheSame) {
    const std::string text = MessyExport(30);
    std::string changed = "\xEF\xBB\xBF";
    // The NUL is built by count, because a string made from a literal holding only a NUL would be
    // empty.
    const std::string inserts[] = {std::string(1, '\0'), "\x1a", "\r", "\r\x1a\n", "\x1a\x1a\n", "\n\x1a"};
    for (std::size_t at = 0; at < text.size(); ++at) {
        changed += text[at];
        // An insert follows every 97th byte, taking the six in rotation: after byte 0 the NUL,
        // after 97 the Ctrl-Z, and after 582 the NUL again.
        if (at % 97 == 0) changed += inserts[at / 97 % 6];
    }
    const std::size_t middle = changed.size() / 2;
    const std::string longRun = changed.substr(0, middle) + "\x1a" + std::string(30000, '\n') + changed.substr(middle);
    // The first text closes with line ends and Ctrl-Z bytes that no text follows, which must go
    // untold; the second puts its long run in the middle, with text behind it.
    for (const std::string& bytes : {changed + "\r\n\x1a\n\x1a", longRun}) {
        const fs::path input = Write("changed.iif", bytes);
        ExpectSameInPieces(ListKind::Customers, input, Options{});
        ExpectSameInPieces(ListKind::Items, input, Options{});
        ExpectSameInPieces(ListKind::Items, input, Options{0, true, true});
    }
}

TEST_F(PiecesTest, CancelStopsARunInPieces) {
    const fs::path input = Write("in.iif", MessyExport(400));
    RecordingSink sink;
    // The stop comes at the third report, when work in pieces is under way, and no fourth may
    // follow while the run winds up.
    sink.cancelAtReport = 3;
    ConversionRequest request;
    ASSERT_EQ(SetRequestPaths(request, input.c_str(), Path("out.txt").c_str()), ConversionResult::Converted);
    RunTuning tuning;
    tuning.helpers = 2;
    tuning.pieceBytes = 100;
    tuning.smallestInput = 0;
    EXPECT_EQ(CreateAndRunConverter(ListKind::Customers, request, sink, tuning), ConversionResult::Canceled);
    EXPECT_EQ(sink.reports, 3);
}

}  // namespace
