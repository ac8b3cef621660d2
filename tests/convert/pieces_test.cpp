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
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

class NoteList final : public RecordNotes {
public:
    std::vector<std::string> notes;
    void Note(const RecordNote& note) override {
        notes.push_back(std::to_string(note.line) + "|" + std::string(note.name, note.nameLength) + "|" +
                        std::to_string(static_cast<int>(note.reason)) + "|" +
                        std::to_string(static_cast<int>(note.change)) + "|" +
                        std::string(note.column, note.columnLength) + "|" + std::string(note.value, note.valueLength) +
                        "|" + std::to_string(static_cast<int>(note.key)) + "|" + std::to_string(note.firstLine));
    }
};

struct Outcome {
    ConversionResult result = ConversionResult::Failed;
    std::string output;
    std::string counts;
    std::vector<std::string> notes;
};

std::string Counts(const ConversionProgress& progress) {
    std::ostringstream text;
    text << "records " << progress.recordsWritten << " lines " << progress.linesWritten << " cut "
         << progress.valuesCut << " first " << progress.firstCutLine << " skipped " << progress.skipped.total
         << " list " << progress.listLine << " search " << progress.foundBySearch << " moved "
         << progress.movedByName << " changed " << progress.bytesChanged.records << ' '
         << progress.bytesChanged.nulAsSpace << ' ' << progress.bytesChanged.controlZDropped << " reasons";
    for (const std::int64_t count : progress.skipped.byReason) text << ' ' << count;
    text << " keys " << progress.keys.repeated << ' ' << progress.keys.renamed << ' ' << progress.keys.uncheckedFrom;
    for (int i = 0; i < progress.skipped.typeCount; ++i) {
        const SkippedType& type = progress.skipped.types[i];
        text << ' ' << type.text << (type.others ? "+" : "") << '=' << type.count;
    }
    return text.str();
}

struct Options {
    std::int16_t jobCards = 0;
    bool positional = false;
    bool notes = true;
    bool uniqueNames = false;
};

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
    {"little room", {2, 6000, 0, 8192 + 1000, 33 * 1024}},
    {"keys of three lines a piece", {3, 4000, 0, 0, 0, 3}},
};

class PiecesTest : public ScratchTest {
protected:
    Outcome Run(ListKind kind, const fs::path& input, const Options& options, const RunTuning& tuning) {
        RecordingSink sink;
        NoteList notes;
        if (options.notes) sink.notes = &notes;
        ConversionRequest request;
        EXPECT_EQ(SetRequestPaths(request, input.c_str(), Path("out.txt").c_str()), ConversionResult::Converted);
        request.jobCards = options.jobCards;
        request.readByPosition = options.positional ? 1 : 0;
        request.uniqueNames = options.uniqueNames ? 1 : 0;
        CopyText(request.assetAccount, RequestAccountSize, "1-4100");
        CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
        CopyText(request.costAccount, RequestAccountSize, "5-5100");
        Outcome outcome;
        outcome.result = CreateAndRunConverter(kind, request, sink, tuning);
        outcome.output = ReadWholeFile(Path("out.txt"));
        outcome.counts = Counts(sink.progress);
        outcome.notes = notes.notes;
        fs::remove(Path("out.txt"));
        return outcome;
    }

    void ExpectSameInPieces(ListKind kind, const fs::path& input, const Options& options) {
        RunTuning inTurn;
        inTurn.helpers = 0;
        const Outcome expected = Run(kind, input, options, inTurn);
        for (const Tuned& tuned : Tunings) {
            RunTuning tuning = tuned.tuning;
            tuning.smallestInput = 0;
            const Outcome got = Run(kind, input, options, tuning);
            const std::string where = input.filename().string() + ", list " + std::to_string(static_cast<int>(kind)) +
                                      ", " + tuned.name + (options.positional ? ", positional" : "") +
                                      (options.jobCards != 0 ? ", job cards" : "") +
                                      (options.uniqueNames ? ", unique names" : "");
            EXPECT_EQ(got.result, expected.result) << where;
            EXPECT_TRUE(got.output == expected.output) << where << ": output differs";
            EXPECT_EQ(got.counts, expected.counts) << where;
            EXPECT_EQ(got.notes, expected.notes) << where;
        }
    }

    void ExpectSameForEveryList(const fs::path& input) {
        for (int kind = 0; kind <= static_cast<int>(ListKind::Items); ++kind) {
            ExpectSameInPieces(static_cast<ListKind>(kind), input, Options{});
        }
        ExpectSameInPieces(ListKind::Customers, input, Options{1, false, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, true, true});
        ExpectSameInPieces(ListKind::Customers, input, Options{0, false, false});
        ExpectSameInPieces(ListKind::Customers, input, Options{1, false, true, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, false, true, true});
        ExpectSameInPieces(ListKind::Items, input, Options{0, false, false, true});
    }

    fs::path Write(const char* name, const std::string& bytes) {
        WriteWholeFile(Path(name), bytes);
        return Path(name);
    }
};

// A small deterministic source of messy values: quotes around commas and
// TABs, literal \n, bytes above 127, long and empty values.
class Messy {
public:
    unsigned Next() {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) & 0xffffu;
    }
    std::string Value() {
        switch (Next() % 9) {
            case 0: return "";
            case 1: return "\"Smith, J\xe9r\xf4me\"";
            case 2: return "\"a\tquoted TAB\"";
            case 3: return "first\\nsecond";
            case 4: return std::string(40 + Next() % 60, 'x');
            case 5: return "\"lone quote";
            default: return std::string("v").append(std::to_string(Next()));
        }
    }
    std::string Row(const char* tag, int fields) {
        std::string row = tag;
        row += '\t';
        if (Next() % 13 != 0) {
            row += "Name ";
            row += std::to_string(Next());
            if (Next() % 4 == 0) row += ":Job";
        }
        for (int i = 2; i < fields; ++i) {
            row += '\t';
            row += Value();
        }
        return row;
    }

private:
    unsigned m_state = 7;
};

// Every list, with what changes the row state on the way: a header row
// with another layout halfway, rows above the header row, item groups,
// more skipped item types than the counts keep apart; blank lines, CR LF
// and stray CR bytes.
std::string MessyExport(int records) {
    Messy messy;
    std::string text = "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\nHDR\tQuickBooks Pro\tVersion 6.0D\tRelease R1\t1\t1/1/99\t0\n";
    const char* lists[][3] = {{"!ACCNT", "ACCNT", "NAME\tREFNUM\tACCNTTYPE\tTIMESTAMP\tOBAMOUNT"},
                              {"!CUST", "CUST", "NAME\tREFNUM\tTIMESTAMP\tBADDR1\tBADDR2\tPHONE1\tCONT1\tNOTEPAD"},
                              {"!VEND", "VEND", "NAME\tREFNUM\tTIMESTAMP\tADDR1\tCONT1\tPHONE1\tNOTEPAD"},
                              {"!EMP", "EMP", "NAME\tREFNUM\tTIMESTAMP\tADDR1\tPHONE1\tFIRSTNAME\tLASTNAME"},
                              {"!OTHERNAME", "OTHERNAME", "NAME\tREFNUM\tTIMESTAMP\tBADDR1\tPHONE1\tNOTEPAD"},
                              {"!INVITEM", "INVITEM", "NAME\tREFNUM\tTIMESTAMP\tINVITEMTYPE\tDESC\tACCNT\tPRICE"}};
    const char* types[] = {"SERV", "PART", "INVENTORY", "NONINV", "GRP",  "T1", "T2", "T3", "T4", "T5", "T6",
                           "T7",   "T8",   "T9",        "T10",    "T11", "T12", "T13", "T14", "T15", "T16"};
    const char* accountTypes[] = {"BANK", "AR", "INC", "EXP", "NONPOSTING", "EQUITY"};
    text += "!ENDGRP\n";
    for (const auto& list : lists) {
        text += messy.Row(list[1], 10) + "\n";  // above its header row
        for (int half = 0; half < 2; ++half) {
            // The first header row names nothing; the second moves values.
            text += list[0];
            if (half == 1) text += std::string("\t") + list[2];
            text += "\n";
            for (int i = 0; i < records; ++i) {
                std::string row = messy.Row(list[1], 30);
                if (list[1] == std::string("INVITEM")) {
                    row = std::string("INVITEM\tItem ") + std::to_string(i) + "\t1\t2\t" +
                          types[messy.Next() % (sizeof types / sizeof types[0])] + "\t" + messy.Value() + "\t\tIncome\t" +
                          "\"1,234.50\"";
                } else if (list[1] == std::string("ACCNT")) {
                    row = std::string("ACCNT\tAccount ") + std::to_string(i) + "\t1\t2\t" +
                          accountTypes[messy.Next() % 6] + "\t-12.50";
                }
                text += row;
                const unsigned end = messy.Next() % 11;
                text += end == 0 ? "\r\n" : end == 1 ? "\n\n" : end == 2 ? "\r\r\n" : "\n";
                if (list[1] == std::string("INVITEM") && messy.Next() % 9 == 0) text += "ENDGRP\n";
            }
        }
    }
    return text;
}

TEST_F(PiecesTest, EveryFixtureGivesTheSame) {
    for (const auto& entry : fs::directory_iterator(LISTXFR_TEST_DATA_DIR)) {
        if (entry.path().extension() == ".iif") ExpectSameForEveryList(entry.path());
    }
}

TEST_F(PiecesTest, EveryRealExportGivesTheSame) {
    const fs::path corpus = LISTXFR_CORPUS_DIR;
    if (CorpusIsMissing()) GTEST_SKIP() << "corpus folder " << corpus << " is absent";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".iif") continue;
        ExpectSameForEveryList(entry.path());
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(PiecesTest, MessyRowsGiveTheSameWithEveryLineEnd) {
    const std::string text = MessyExport(60);
    std::string carriageReturns = text;
    for (char& c : carriageReturns) {
        if (c == '\n') c = '\r';
    }
    ExpectSameForEveryList(Write("lf.iif", text));
    ExpectSameForEveryList(Write("cr.iif", carriageReturns));
}

// Runs that end early end where converting in turn ends them.
TEST_F(PiecesTest, RowsThatEndTheRunEndItAlike) {
    const std::string text = MessyExport(20);
    const std::size_t middle = text.find("!INVITEM") + 2000;
    const std::string longLine = "INVITEM\tLong\t" + std::string(8192, 'y') + "\n";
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
    const std::string inserts[] = {std::string(1, '\0'), "\x1a", "\r", "\r\x1a\n", "\x1a\x1a\n", "\n\x1a"};
    for (std::size_t at = 0; at < text.size(); ++at) {
        changed += text[at];
        if (at % 97 == 0) changed += inserts[at / 97 % 6];
    }
    const std::size_t middle = changed.size() / 2;
    const std::string longRun = changed.substr(0, middle) + "\x1a" + std::string(30000, '\n') + changed.substr(middle);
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
