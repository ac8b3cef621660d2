// The IIF reader: lines, fields, name parts and the export's header rows.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "convert/AccountsConverter.h"
#include "convert/ConversionReport.h"
#include "convert/IifInput.h"
#include "convert/engine.h"
#include "convert/iif_reader.h"
#include "convert/kernels.h"
#include "convert_fixture.h"
#include "support/text.h"

namespace {

// Drops the progress reports, for tests that call the reader's functions directly and look only at
// what these return.
class NullSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo&) override {}
};

struct ReadStep {
    // Lets the tables leave out the changes, so a row written without them expects none.
    ReadStep(ConversionResult stepResult, std::string stepLine, std::string stepChanges = "")
        : result(stepResult), line(std::move(stepLine)), changes(std::move(stepChanges)) {}
    ConversionResult result;
    std::string line;
    // What the tolerant rules told of the line: N a NUL, Z a Ctrl-Z.
    std::string changes;
};

// Gives N before Z when a line has both.
std::string ChangesText(const LineChanges& changes) {
    return std::string(changes.nulRead ? "N" : "") + (changes.controlZDropped ? "Z" : "");
}

class ReaderTest : public ScratchTest {
protected:
    // Every read until the first that is not Converted.
    std::vector<ReadStep> ReadAll(const std::string& bytes, std::size_t bufferSize,
                                  TextRules rules = TextRules::Fixed) {
        WriteWholeFile(Path("in.iif"), bytes);
        // Declared before the input, which reads into it, so that the buffer is still there when
        // the input is destroyed.
        std::vector<char> readBuffer(bufferSize);
        IifInput input(readBuffer.data(), readBuffer.size());
        input.SetTextRules(rules);
        EXPECT_EQ(input.Open(Path("in.iif").c_str()), 1);
        std::vector<ReadStep> steps;
        std::vector<char> buffer(LineBufferSize);
        for (;;) {
            const ConversionResult result = ReadIifLine(converter, input, buffer.data(), LineBufferSize);
            // The step that ends the reading is stored too, so a list of steps is one longer than
            // its lines and shows how the reading ended.
            steps.push_back({result, buffer.data(), ChangesText(input.Changes())});
            if (result != ConversionResult::Converted) return steps;
        }
    }

    // The same bytes out of memory, as a piece of a file that text
    // follows or not.
    std::vector<ReadStep> ReadPiece(const std::string& bytes, bool textAfter) {
        // No read buffer is needed, since the bytes are read where they lie; they must stay in
        // place until the last read.
        IifInput input(nullptr, 0);
        IifInput::Piece start;
        start.rules = TextRules::Tolerant;
        // A piece cannot see past its own end, so it is told here whether text comes later in the
        // file.
        start.textAfter = textAfter;
        input.ReadFromMemory(bytes.data(), bytes.size(), start);
        std::vector<ReadStep> steps;
        std::vector<char> buffer(LineBufferSize);
        for (;;) {
            const ConversionResult result = ReadIifLine(converter, input, buffer.data(), LineBufferSize);
            steps.push_back({result, buffer.data(), ChangesText(input.Changes())});
            if (result != ConversionResult::Converted) return steps;
        }
    }

    // Members are built in this order, and the converter is given the sink, so the sink has to
    // come first.
    NullSink sink;
    AccountsConverter converter{sink};
};

// Short names that keep the tables of expected steps readable.
constexpr auto Line = ConversionResult::Converted;
constexpr auto End = ConversionResult::EndOfInput;

TEST_F(ReaderTest, ReadsLinesUnderTheTextRules) {
    const std::string longest(8191, 'x');
    std::string blocks;
    // 1000 rows of 100 bytes make 100,000 bytes, more than the largest buffer of 64 KB, so this
    // text needs refills at every size tried.
    for (int i = 0; i < 1000; ++i) blocks += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
    // Of five LFs after a, the first two end its row, the next two end an empty one, and the fifth
    // ends another: a, two empty lines, b. Literals are split after \x1a where a hex digit
    // follows, as the c would otherwise be read as part of the escape.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadStep> expected;
    } cases[] = {
        {"empty file", "", {{End, ""}}},
        {"CR bytes vanish wherever they stand", "a\rb\r\nc\r\n", {{Line, "ab"}, {Line, "c"}, {End, ""}}},
        {"second of two LFs goes with the first", "a\n\nb\n", {{Line, "a"}, {Line, "b"}, {End, ""}}},
        {"four empty rows give two empty lines", "a\n\n\n\n\nb\n",
         {{Line, "a"}, {Line, ""}, {Line, ""}, {Line, "b"}, {End, ""}}},
        {"last row without a line end is a line", "a\nb", {{Line, "a"}, {Line, "b"}, {End, ""}}},
        {"Ctrl-Z ends the input mid-row", "a\nb\x1a" "c\nd\n", {{Line, "a"}, {Line, "b"}, {End, ""}}},
        {"Ctrl-Z right after a line end", "a\n\x1a" "b\n", {{Line, "a"}, {End, ""}}},
        {"trailing CR alone is no row", "a\n\r", {{Line, "a"}, {End, ""}}},
        {"8191 characters fit", longest + "\n", {{Line, longest}, {End, ""}}},
        {"8192 characters fail", longest + "y\n", {{ConversionResult::Failed, ""}}},
        {"8192 without its CR fit", longest.substr(0, 4000) + "\r" + longest.substr(4000) + "\r\n",
         {{Line, longest}, {End, ""}}},
        {"NUL ends the line's text", std::string("a\0b\nc\n", 6), {{Line, "a"}, {Line, "c"}, {End, ""}}},
        {"byte-order mark is text", "\xEF\xBB\xBF!ACCNT\n", {{Line, "\xEF\xBB\xBF!ACCNT"}, {End, ""}}},
        {"lone CR in a LF file vanishes", "a\rb\nc\n", {{Line, "ab"}, {Line, "c"}, {End, ""}}},
    };
    // Tiny read buffers put every rule across a refill; from 8 KB on the
    // buffer is read in halves, the next one ahead by the reader thread.
    for (std::size_t bufferSize :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8} * 1024, std::size_t{64} * 1024}) {
        SCOPED_TRACE(bufferSize);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<ReadStep> steps = ReadAll(c.bytes, bufferSize);
            ASSERT_EQ(steps.size(), c.expected.size());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i].result, c.expected[i].result) << "read " << i;
                // After a step that is not a line, the buffer's text has no meaning and is not
                // compared.
                if (steps[i].result == Line) {
                    EXPECT_EQ(steps[i].line, c.expected[i].line) << "read " << i;
                }
            }
        }
        SCOPED_TRACE("rows across many buffer fills");
        const std::vector<ReadStep> steps = ReadAll(blocks, bufferSize);
        // The 1000 rows and the end of the input. Row 999 is made of the letter at 999 % 26 = 11,
        // an l, so a row lost or read twice on the way would show.
        ASSERT_EQ(steps.size(), 1001u);
        EXPECT_EQ(steps[999].line, std::string(99, static_cast<char>('a' + 999 % 26)));
    }
}

// The ASSERT leaves only this function, so a wrong number of steps does not stop the caller from
// going on to its next case.
void ExpectSteps(const std::vector<ReadStep>& steps, const std::vector<ReadStep>& expected) {
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].result, expected[i].result) << "read " << i;
        if (steps[i].result != Line) continue;
        EXPECT_EQ(steps[i].line, expected[i].line) << "read " << i;
        EXPECT_EQ(steps[i].changes, expected[i].changes) << "read " << i;
    }
}

// Read by names: every line end ends a row, a NUL is a space, a Ctrl-Z is
// dropped (and told where text follows it), a byte-order mark that opens
// the file is passed over. Of two successive line ends the second still
// goes with the first, whatever kinds they are.
TEST_F(ReaderTest, ReadsLinesUnderTheTolerantRules) {
    const std::string longest(8191, 'x');
    const std::string nul(1, '\0');
    // In the mixed case a ends with two CR LFs, b with CR and CR LF, c with LF and CR, and d with
    // a single CR LF: a CR LF counts as one line end, and up to two line ends close a row. The
    // dropped Ctrl-Z bytes take no room in the line, so 8191 characters still fit around them,
    // while a NUL becomes a space and counts as the 8192nd.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadStep> expected;
    } cases[] = {
        {"CR LF, LF and a lone CR in any mix", "a\r\nb\nc\rd\n",
         {{Line, "a"}, {Line, "b"}, {Line, "c"}, {Line, "d"}, {End, ""}}},
        {"LF file with one lone CR", "a\nb\rc\nd\n", {{Line, "a"}, {Line, "b"}, {Line, "c"}, {Line, "d"}, {End, ""}}},
        {"CR file with one LF", "a\rb\nc\rd\r", {{Line, "a"}, {Line, "b"}, {Line, "c"}, {Line, "d"}, {End, ""}}},
        {"second line end goes with the first, any kinds", "a\r\n\r\nb\r\r\nc\n\rd\r\ne",
         {{Line, "a"}, {Line, "b"}, {Line, "c"}, {Line, "d"}, {Line, "e"}, {End, ""}}},
        {"four empty CR rows give two empty lines", "a\r\r\r\r\rb\r",
         {{Line, "a"}, {Line, ""}, {Line, ""}, {Line, "b"}, {End, ""}}},
        {"CR LF with a Ctrl-Z between is one line end", "a\r\x1a\nb\n", {{Line, "a"}, {Line, "b"}, {End, ""}}},
        {"NUL read as a space", "a" + nul + "b\nc\n", {{Line, "a b", "N"}, {Line, "c"}, {End, ""}}},
        {"Ctrl-Z inside a row dropped", "a\x1a" "b\nc\n", {{Line, "ab", "Z"}, {Line, "c"}, {End, ""}}},
        {"Ctrl-Z at a row's end with text later", "a\x1a\nb\n", {{Line, "a", "Z"}, {Line, "b"}, {End, ""}}},
        {"Ctrl-Z opening a row", "a\n\x1a" "b\n", {{Line, "a"}, {Line, "b", "Z"}, {End, ""}}},
        {"Ctrl-Z in the line ends between rows", "a\n\x1a\n\x1a\nb\n", {{Line, "a"}, {Line, "", "Z"}, {Line, "b"}, {End, ""}}},
        {"Ctrl-Z and line ends to the end end the input", "a\nb\x1a\r\n\x1a\n\x1a",
         {{Line, "a"}, {Line, "b"}, {End, ""}}},
        {"Ctrl-Z as the last byte", "a\x1a", {{Line, "a"}, {End, ""}}},
        {"byte-order mark passed over", "\xEF\xBB\xBF!ACCNT\n", {{Line, "!ACCNT"}, {End, ""}}},
        {"the start of a byte-order mark is text", "\xEF\xBBx\n", {{Line, "\xEF\xBBx"}, {End, ""}}},
        {"a byte-order mark later is text", "a\n\xEF\xBB\xBF" "b\n", {{Line, "a"}, {Line, "\xEF\xBB\xBF" "b"}, {End, ""}}},
        {"8191 characters and Ctrl-Z bytes fit", longest.substr(0, 9) + "\x1a\x1a" + longest.substr(9) + "\n",
         {{Line, longest, "Z"}, {End, ""}}},
        {"a NUL is a character of the 8192", longest + nul + "\n", {{ConversionResult::Failed, ""}}},
    };
    for (std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8} * 1024}) {
        SCOPED_TRACE(bufferSize);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectSteps(ReadAll(c.bytes, bufferSize, TextRules::Tolerant), c.expected);
        }
    }
}

// A piece out of memory tells a Ctrl-Z at its end by what follows it in
// the file, which the piece is told.
TEST_F(ReaderTest, PieceTellsItsLastControlZByWhatFollows) {
    // The same bytes twice: with text after the piece, the Ctrl-Z stands before text and is told
    // with b; without it, the Ctrl-Z belongs to the end of the file and is not.
    ExpectSteps(ReadPiece("a\nb\x1a\n", true), {{Line, "a"}, {Line, "b", "Z"}, {End, ""}});
    ExpectSteps(ReadPiece("a\nb\x1a\n", false), {{Line, "a"}, {Line, "b"}, {End, ""}});
    // A Ctrl-Z alone behind the last line end makes no line in this piece, and it is not told with
    // the row before it.
    ExpectSteps(ReadPiece("a\n\x1a", true), {{Line, "a"}, {End, ""}});
}

// Writes each note as line number, name, and change or reason, so that a run's notes can be
// compared as one text, their order included.
class NoteLines final : public RecordNotes {
public:
    std::string text;
    void Note(const RecordNote& note) override {
        // The name is taken by its length, without relying on a NUL behind it. A note carries a
        // change or else a skip reason, and None for the change selects the reason.
        text += std::to_string(note.line) + "|" + std::string(note.name, static_cast<std::size_t>(note.nameLength)) + "|" +
                (note.change != ByteChange::None ? ByteChangeText(note.change) : SkipReasonText(note.reason)) + "\n";
    }
};

// Whole runs over files that carry those bytes, and lists whose tag only
// begins another row's: read by names as the rules say, by position as
// before. The header row of customers_bytes.iif holds a Ctrl-Z, which by
// position ends the input there.
TEST_F(ReaderTest, RunsOverTheBytesRealFilesCarry) {
    struct Case {
        const char* name;
        const char* input;
        ListKind kind;
        bool positional;
        ConversionResult result;
        const char* expected;  // the output file, or null for none or a header only
        std::int64_t records;
        std::int64_t listLine;
        std::string notes;
        std::int64_t nulRecords;
        std::int64_t controlZRecords;
    } cases[] = {
        {"NUL, Ctrl-Z, a lone CR, !CUSTNAMEDICT at row 3", "customers_bytes.iif", ListKind::Customers, false,
         ConversionResult::EndOfInput, "customers_bytes.expected", 4, 7,
         "8|Ann Lee|changed: NUL read as a space\n9|Bob Ray|changed: Ctrl-Z dropped\n", 1, 1},
        {"by position the header row's Ctrl-Z ends the input", "customers_bytes.iif", ListKind::Customers, true,
         ConversionResult::EndOfInput, nullptr, 0, 0, "", 0, 0},
        {"byte-order mark before a list without HDR rows", "accounts_bom.iif", ListKind::Accounts, false,
         ConversionResult::EndOfInput, "accounts_bom.expected", 2, 1, "", 0, 0},
        {"by position the mark hides the list", "accounts_bom.iif", ListKind::Accounts, true,
         ConversionResult::NotExportFile, nullptr, 0, 0, "", 0, 0},
        {"!CUSTITEMDICT at row 3 is no customers list", "items_custitemdict.iif", ListKind::Customers, false,
         ConversionResult::ListMissing, nullptr, 0, 0, "", 0, 0},
        {"by position it is one", "items_custitemdict.iif", ListKind::Customers, true, ConversionResult::EndOfInput,
         nullptr, 0, 0, "", 0, 0},
        {"the items list after it", "items_custitemdict.iif", ListKind::Items, false, ConversionResult::EndOfInput,
         "items_custitemdict.expected", 2, 8, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one output path, so a file from the case before must not be there to be
        // compared.
        std::filesystem::remove(Path("out.txt"));
        RecordingSink run;
        NoteLines notes;
        run.notes = &notes;
        EXPECT_EQ(Convert(c.kind, ReadWholeFile(DataFile(c.input)), run, 0, c.positional), c.result);
        const ConversionProgress& progress = run.progress;
        // Cases with null are judged by their result, counts and notes alone.
        if (c.expected != nullptr) {
            EXPECT_EQ(ReadWholeFile(Path("out.txt")), ReadWholeFile(DataFile(c.expected)));
        }
        EXPECT_EQ(progress.recordsWritten, c.records);
        EXPECT_EQ(progress.listLine, c.listLine);
        EXPECT_EQ(notes.text, c.notes);
        // The sum holds because none of these rows has both a NUL and a Ctrl-Z; such a row would
        // be one record but count under both kinds.
        EXPECT_EQ(progress.bytesChanged.records, c.nulRecords + c.controlZRecords);
        EXPECT_EQ(progress.bytesChanged.nulAsSpace, c.nulRecords);
        EXPECT_EQ(progress.bytesChanged.controlZDropped, c.controlZRecords);
    }
}

// A row the reader changed is told when it is a record of the list, also
// one that is skipped; other rows are not.
TEST_F(ReaderTest, TellsChangedRowsOfRecordsOnly) {
    const std::string nul(1, '\0');
    const std::string input = ExportHeader("QuickBooks", "Version 6.0") + "!CLASS\tNAME\nCLASS\tA" + nul +
                              "B\nCUST\tAbove" + nul + "\n!CUST\tNAME\nCUST\t\x1a\tempty name\nCUST\tJob:Sub" + nul +
                              "\nCUST\tKept\n";
    RecordingSink run;
    NoteLines notes;
    run.notes = &notes;
    ASSERT_EQ(Convert(ListKind::Customers, input, run), ConversionResult::EndOfInput);
    EXPECT_EQ(notes.text,
              "5|Above |skipped: above the list's header row\n5|Above |changed: NUL read as a space\n"
              "7||skipped: empty name\n7||changed: Ctrl-Z dropped\n"
              "8|Job:Sub |skipped: job\n8|Job:Sub |changed: NUL read as a space\n");
    EXPECT_EQ(run.progress.bytesChanged.records, 3);
    EXPECT_EQ(run.progress.recordsWritten, 1);
}

// The narrow kernels are asked for through the environment; a second
// ctest run of this suite sets it.
TEST(Kernels, NarrowWhenAskedFor) {
    const char* asked = std::getenv("LISTXFR_KERNELS");
    // Skips, and does not pass, when the variable is unset or holds another word, so that the
    // output shows whether the check took place.
    if (asked == nullptr || std::strcmp(asked, "narrow") != 0) GTEST_SKIP() << "LISTXFR_KERNELS=narrow not set";
    EXPECT_EQ(ChosenKernels(), KernelWidth::Narrow);
}

// A second reading from the start, after the reader thread has read ahead:
// the same rows again, from line 1, and the position counts from 0.
TEST_F(ReaderTest, RewindAfterReadingAhead) {
    std::string bytes;
    // A row is 46 bytes plus the digits of its number, which makes 248,890 bytes for the 5000
    // rows. A buffer of 16 KB is thus refilled many times before the rewind.
    for (int i = 0; i < 5000; ++i) bytes += "row " + std::to_string(i) + std::string(40, 'x') + "\r\n";
    WriteWholeFile(Path("in.iif"), bytes);
    std::vector<char> readBuffer(std::size_t{16} * 1024);
    IifInput input(readBuffer.data(), readBuffer.size());
    ASSERT_EQ(input.Open(Path("in.iif").c_str()), 1);
    char buffer[LineBufferSize];
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The first pass stops in the middle, the second reads to the end.
        const int rows = pass == 0 ? 3000 : 5000;
        for (int i = 0; i < rows; ++i) {
            ASSERT_EQ(ReadIifLine(converter, input, buffer, LineBufferSize), Line);
            ASSERT_EQ(std::string(buffer), "row " + std::to_string(i) + std::string(40, 'x'));
            // The count starts over with the rewind, so it is checked in both passes.
            ASSERT_EQ(input.LineNumber(), i + 1);
        }
        if (pass == 0) {
            ASSERT_TRUE(input.Rewind());
            EXPECT_EQ(input.Position(), 0);
        }
    }
    EXPECT_EQ(ReadIifLine(converter, input, buffer, LineBufferSize), End);
    // The position counts bytes of the file, with the CRs that the lines no longer hold, so at the
    // end it equals the file's size.
    EXPECT_EQ(input.Position(), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(ReaderTest, ReadErrorFails) {
    WriteWholeFile(Path("in.iif"), "a\n");
    char readBuffer[64];
    IifInput input(readBuffer, sizeof readBuffer);
    // A descriptor opened only for writing makes the first read fail, although the file exists and
    // has a row. The result must be Failed: EndOfInput would pass a broken read off as a short
    // file.
    input.Attach(::open(Path("in.iif").c_str(), O_WRONLY));
    char buffer[LineBufferSize];
    EXPECT_EQ(ReadIifLine(converter, input, buffer, LineBufferSize), ConversionResult::Failed);
}

TEST_F(ReaderTest, FolderIsNoInput) {
    char readBuffer[64];
    IifInput input(readBuffer, sizeof readBuffer);
    // POSIX systems let a folder be opened for reading and fail only when it is read, so the
    // answer here has to come from Open and not from the first line.
    EXPECT_EQ(input.Open(m_folder.c_str()), 0);
}

TEST_F(ReaderTest, SplitsFields) {
    const std::string huge(6000, 'x');
    struct Case {
        const char* name;
        std::string line;
        // The size counts the closing NUL. With 4, abcdef gives abc, its rest is passed over, and
        // the next field is still g.
        int size;
        std::vector<std::string> fields;
    } cases[] = {
        {"plain", "CUST\tSmith\t\tAcme", 64, {"CUST", "Smith", "", "Acme", "", ""}},
        {"enclosing quotes removed", "\"Andres, Cristina\"\t\"\"", 64, {"Andres, Cristina", ""}},
        {"inner quote removed", "say \"hi\" now\tx", 64, {"say hi now", "x"}},
        {"TAB inside quotes still ends the field", "\"Version 18.0\t\"\tR", 64, {"Version 18.0", "", "R"}},
        {"bounded to the destination", "abcdef\tg", 4, {"abc", "g"}},
        {"over-long field keeps 5115 and skips its rest", huge + "\tnext", FieldBufferSize,
         {huge.substr(0, 5115), "next", ""}},
        {"5115 characters exactly", huge.substr(0, 5115) + "\tnext", FieldBufferSize,
         {huge.substr(0, 5115), "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NextIifField moves the cursor past the field it read. At the end of the line it stays
        // there and gives empty fields, which is why the plain case can ask for six fields of a
        // line that has four.
        const char* cursor = c.line.c_str();
        std::vector<char> field(static_cast<std::size_t>(c.size));
        for (const std::string& expected : c.fields) {
            ASSERT_EQ(NextIifField(converter, field.data(), c.size, cursor), ConversionResult::Converted);
            EXPECT_EQ(std::string(field.data()), expected);
        }
    }
}

TEST_F(ReaderTest, FieldReaderMatchesNextIifField) {
    std::string many = "f1";
    // Fields 7, 14, 21 and so on are quoted and begin with q, so a field taken from the wrong
    // place differs in its text.
    for (int i = 2; i <= 100; ++i) many += (i % 7 == 0 ? "\t\"q" : "\tf") + std::to_string(i) + (i % 7 == 0 ? "\"" : "");
    const std::string huge(6000, 'h');
    const std::string lines[] = {
        many,
        "A\t\"B\"\t\tC",
        "A\tB\nC\tD\"E\"",
        "CUST\t" + huge + "\t\"x\"" + std::string(40, '\t') + "last",
        std::string(40, '\t') + "\"" + std::string(20, '\t') + "z",
        "",
        // Too long to index: read field by field.
        "CUST\t" + std::string(9000, 'u') + "\t\"ab\"\"c\"\tabcd" + std::string(40, '\t') + "last",
    };
    // In ascending order, because the cursor they are checked with only moves forward. Positions
    // 101 and 150 lie past the last field of every line here and must read as empty.
    const int positions[] = {1, 2, 3, 4, 7, 14, 31, 32, 33, 34, 35, 41, 42, 47, 48, 49, 50, 60, 61, 62, 63, 99, 100, 101, 150};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        // Every subset that skips fields is a prefix walk: check each start.
        for (int from : {1, 3, 33, 49}) {
            FieldReader reader(converter, line.c_str());
            // A second reader asks for the same positions with a limit of 3, so each reader sees a
            // position once.
            FieldReader narrowReader(converter, line.c_str());
            const char* cursor = line.c_str();
            int next = 1;
            for (int position : positions) {
                if (position < from) continue;
                char expected[FieldBufferSize];
                // A null destination of size 0 passes over a field without storing it.
                for (; next < position; ++next) ASSERT_EQ(NextIifField(converter, nullptr, 0, cursor), Line);
                ASSERT_EQ(NextIifField(converter, expected, FieldBufferSize, cursor), Line);
                ++next;
                char actual[FieldBufferSize];
                const bool cut = reader.Take(position, actual, FieldBufferSize);
                EXPECT_STREQ(actual, expected) << "field " << position << " from " << from;
                // Only the over-long fields lose characters at the field's limit.
                EXPECT_EQ(cut, std::strlen(expected) == FieldBufferSize - 1) << "field " << position;
                // A short limit must cut the text and tell it without disturbing the fields after
                // it: f100 gives f10 and cut, f99 is whole. The text is compared by its length,
                // not up to a NUL.
                const FieldText narrow = narrowReader.Text(position, 3);
                EXPECT_EQ(std::string(narrow.text, static_cast<std::size_t>(narrow.length)),
                          std::string(expected).substr(0, 3))
                    << "field " << position;
                EXPECT_EQ(narrow.cut, std::strlen(expected) > 3) << "field " << position << " from " << from;
            }
            // Neither cut fields nor positions past the end of the line count as errors.
            EXPECT_EQ(reader.Status(), Line);
        }
    }
}

// The field reader applies the value rules only to rows they change; the
// rows it leaves alone and those it rewrites must read as if the rules ran
// on every row. The field that starts the rule stands at each place around
// the 64-byte blocks that the row is indexed in.
TEST_F(ReaderTest, FieldReaderAppliesValueRulesWhereTheyChangeTheRow) {
    const std::string values[] = {
        "\"a, b\"",            // quoted, no TAB: unchanged
        "\"a\tb\"",            // quoted TAB: one field with a space
        "\"a\"\"\tb\"\tc",      // doubled quote, then the closing one
        "\"lone\tz",           // a lone quote ends at the TAB
        "x\\ny",              // \n becomes a space
        "\"n\\n\tm\"",          // both in one field
    };
    for (const std::string& value : values) {
        // The value starts at byte 5 + before + 1, so this range moves it from byte 61 to byte 76,
        // across the block boundary at 64. At 58 it starts exactly on it.
        for (int before = 55; before <= 70; ++before) {
            const std::string row = "CUST\t" + std::string(static_cast<std::size_t>(before), 'p') + "\t" + value +
                                    "\tlast\tq";
            SCOPED_TRACE(row.substr(static_cast<std::size_t>(before)));
            // Two separate copies, since the rules rewrite a row in place. This one is rewritten
            // before it is split, to give the expected fields; the other goes to the reader
            // unchanged. Both need a NUL, which the row's characters do not include.
            std::vector<char> expected(row.begin(), row.end());
            expected.push_back('\0');
            ApplyValueRules(expected.data());
            std::vector<char> line(row.begin(), row.end());
            line.push_back('\0');
            FieldReader reader(converter, line.data());
            const char* cursor = expected.data();
            // Two of the values have a TAB that does end the field, which makes six fields; in the
            // other rows the sixth is past the end and must be empty.
            for (int position = 1; position <= 6; ++position) {
                char field[FieldBufferSize];
                ASSERT_EQ(NextIifField(converter, field, FieldBufferSize, cursor), Line);
                // One below the buffer size, which is as much text as NextIifField can store next
                // to its NUL.
                const FieldText text = reader.Text(position, FieldBufferSize - 1);
                EXPECT_EQ(std::string(text.text, static_cast<std::size_t>(text.length)), field) << position;
            }
        }
    }
}

TEST_F(ReaderTest, LastNameComponent) {
    // A name without a colon, or with nothing after its last one, gives an empty component and
    // still counts as converted. An empty name is skipped, and the destination keeps what it held.
    struct Case {
        const char* name;
        ConversionResult result;
        const char* expected;
    } cases[] = {
        {"Smith:Kitchen", ConversionResult::Converted, "Kitchen"},
        {"Smith", ConversionResult::Converted, ""},
        {"Smith:", ConversionResult::Converted, ""},
        {"A:B:C", ConversionResult::Converted, "C"},
        {"", ConversionResult::Skipped, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case, to tell a destination that was left alone from one that was
        // set to empty.
        char destination[32] = "unchanged";
        EXPECT_EQ(LastNameComponent(converter, c.name, destination, sizeof destination), c.result);
        EXPECT_STREQ(destination, c.expected);
    }
}

TEST_F(ReaderTest, ChecksTheExportHeader) {
    // The first row may hold anything, as x shows; the second has to be an HDR row that names the
    // product. The version is judged by the first digit of its second word, so 50 counts as
    // version 5 and 18.0 does not. The quoted version with a TAB inside is judged the same way.
    struct Case {
        const char* name;
        std::string bytes;
        ConversionResult result;
        int isPro;
        int isVersion5;
    } cases[] = {
        {"Pro version 5", "x\nHDR\tQuickBooks Pro\tVersion 5.0D\tR\n", Line, 1, 1},
        {"plain version 4", "!HDR\nHDR\tQuickBooks\tVersion 4.0\n", Line, 0, 0},
        {"Pro needs its space", "!HDR\nHDR\tQuickBooksPro\tVersion 5\n", Line, 0, 1},
        {"only the second word's first digit", "!HDR\nHDR\tQuickBooks\tRelease 50\n", Line, 0, 1},
        {"no second word", "!HDR\nHDR\tQuickBooks\tVersion\n", Line, 0, 0},
        {"quoted version with a TAB", "!HDR\nHDR\tQuickBooks 2019\t\"Version 18.0\t\"\n", Line, 0, 0},
        {"empty row goes with the first row's end", "!HDR\n\nHDR\tQuickBooks\tVersion 5.0\n", Line, 0, 1},
        {"lower-case tag", "!HDR\nhdr\tQuickBooks\tVersion 5.0\n", ConversionResult::NotExportFile, 0, 0},
        {"another product", "!HDR\nHDR\tQuicken\tVersion 5.0\n", ConversionResult::NotExportFile, 0, 0},
        {"list rows without header", "!ACCNT\tNAME\nACCNT\tBank\n", ConversionResult::NotExportFile, 0, 0},
        {"ends inside the header rows", "!HDR\n", End, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(Path("in.iif"), c.bytes);
        char readBuffer[64];
        IifInput input(readBuffer, sizeof readBuffer);
        ASSERT_EQ(input.Open(Path("in.iif").c_str()), 1);
        // The findings are kept in the converter's state, so each case needs its own; a shared one
        // would carry isPro or isVersion5 over to the next.
        AccountsConverter fresh(sink);
        EXPECT_EQ(CheckExportHeader(fresh, input), c.result);
        EXPECT_EQ(fresh.state.isPro, c.isPro);
        EXPECT_EQ(fresh.state.isVersion5, c.isVersion5);
        // Set only by a check that succeeded: neither a file of another kind nor one that ends too
        // early marks the header as checked.
        EXPECT_EQ(fresh.state.headerChecked, c.result == Line ? 1 : 0);
    }
}

TEST(ProgressReports, AnswerToTheirOwnClassNameOnly) {
    const ProgressStatusInfo base;
    const ConversionStatusLine line;
    // Upper and lower case do not matter to the name, and a null name is answered with false. A
    // ConversionStatusLine does not answer to ProgressStatusInfo, so a receiver has to ask for the
    // exact class it wants.
    EXPECT_TRUE(base.IsA("ProgressStatusInfo"));
    EXPECT_TRUE(base.IsA("progressstatusinfo"));
    EXPECT_FALSE(base.IsA("ConversionStatusLine"));
    EXPECT_TRUE(line.IsA("CONVERSIONSTATUSLINE"));
    EXPECT_FALSE(line.IsA("ProgressStatusInfo"));
    EXPECT_FALSE(line.IsA(nullptr));
}

}  // namespace
