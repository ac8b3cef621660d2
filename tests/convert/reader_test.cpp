// The IIF reader: lines, fields, name parts and the export's header rows.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/AccountsConverter.h"
#include "convert/IifInput.h"
#include "convert/iif_reader.h"
#include "convert_fixture.h"

namespace {

class NullSink : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo&) override {}
};

// The outcome of one ReadIifLine call. The text is a copy, because the next call reuses the same
// buffer.
struct ReadStep {
    ConversionResult result;
    std::string line;
};

class ReaderTest : public ScratchTest {
protected:
    // Every read until the first that is not Converted.
    std::vector<ReadStep> ReadAll(const std::string& bytes, std::size_t bufferSize) {
        WriteWholeFile(Path("in.iif"), bytes);
        std::vector<char> readBuffer(bufferSize);
        // Works in the storage of readBuffer, so it is declared after it and is destroyed first.
        IifInput input(readBuffer.data(), readBuffer.size());
        // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which does
        // not compile in a function that returns a vector.
        EXPECT_EQ(input.Open(Path("in.iif").c_str()), 1);
        std::vector<ReadStep> steps;
        std::vector<char> buffer(LineBufferSize);
        for (;;) {
            const ConversionResult result = ReadIifLine(converter, input, buffer.data(), LineBufferSize);
            steps.push_back({result, buffer.data()});
            // The step that ends the reading is kept too, so a file read as two lines gives three
            // steps.
            if (result != ConversionResult::Converted) return steps;
        }
    }

    // Must stand before converter: members are initialised in declaration order, and converter is
    // built from the sink.
    NullSink sink;
    AccountsConverter converter{sink};
};

constexpr auto Line = ConversionResult::Converted;
constexpr auto End = ConversionResult::EndOfInput;

TEST_F(ReaderTest, ReadsLinesUnderTheTextRules) {
    const std::string longest(8191, 'x');
    std::string blocks;
    // 1000 rows of 100 bytes with the LF, 100000 bytes in all. That exceeds the largest read
    // buffer of 65536 bytes, so every buffer size needs refills.
    for (int i = 0; i < 1000; ++i) blocks += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
    // The expected steps list every call in order, the closing End or Failed included. An LF
    // directly after a row's LF is swallowed with it: of the five LFs between a and b, the first
    // two end a, the next two end one empty line, and the fifth ends another.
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
    };
    // Tiny read buffers put every rule across a refill; from 8 KB on the
    // buffer is read in halves, the next one ahead by the reader thread.
    for (std::size_t bufferSize :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8 * 1024}, std::size_t{64 * 1024}}) {
        SCOPED_TRACE(bufferSize);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<ReadStep> steps = ReadAll(c.bytes, bufferSize);
            // Fatal, since the loop below indexes both vectors with the same i.
            ASSERT_EQ(steps.size(), c.expected.size());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i].result, c.expected[i].result) << "read " << i;
                // After End or Failed the buffer's text is not compared, so those steps check the
                // result alone.
                if (steps[i].result == Line) {
                    EXPECT_EQ(steps[i].line, c.expected[i].line) << "read " << i;
                }
            }
        }
        SCOPED_TRACE("rows across many buffer fills");
        const std::vector<ReadStep> steps = ReadAll(blocks, bufferSize);
        // 1000 rows plus the End step; fatal because steps[999] is read next.
        ASSERT_EQ(steps.size(), 1001u);
        EXPECT_EQ(steps[999].line, std::string(99, static_cast<char>('a' + 999 % 26)));
    }
}

// A second reading from the start, after the reader thread has read ahead:
// the same rows again, from line 1, and the position counts from 0.
TEST_F(ReaderTest, RewindAfterReadingAhead) {
    std::string bytes;
    // Rows are 47 to 50 bytes with their CRLF, 248890 bytes in all, which is about fifteen fills
    // of the 16 KB buffer. The number in each row shows exactly where reading continues.
    for (int i = 0; i < 5000; ++i) bytes += "row " + std::to_string(i) + std::string(40, 'x') + "\r\n";
    WriteWholeFile(Path("in.iif"), bytes);
    std::vector<char> readBuffer(16 * 1024);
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
            ASSERT_EQ(input.LineNumber(), i + 1);
        }
        if (pass == 0) {
            ASSERT_TRUE(input.Rewind());
            EXPECT_EQ(input.Position(), 0);
        }
    }
    EXPECT_EQ(ReadIifLine(converter, input, buffer, LineBufferSize), End);
    // The position counts file bytes, including the CRs that never reach the buffer, so it ends at
    // the file's full size.
    EXPECT_EQ(input.Position(), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(ReaderTest, ReadErrorFails) {
    WriteWholeFile(Path("in.iif"), "a\n");
    char readBuffer[64];
    IifInput input(readBuffer, sizeof readBuffer);
    // A write-only descriptor makes read() fail although the file holds a row. That has to come
    // out as Failed; EndOfInput would make a broken read look like a complete file.
    input.Attach(::open(Path("in.iif").c_str(), O_WRONLY));
    char buffer[LineBufferSize];
    EXPECT_EQ(ReadIifLine(converter, input, buffer, LineBufferSize), ConversionResult::Failed);
}

TEST_F(ReaderTest, FolderIsNoInput) {
    char readBuffer[64];
    IifInput input(readBuffer, sizeof readBuffer);
    // Opening a folder for reading can succeed under POSIX, with the error coming only from
    // read(). Open has to refuse it by itself, with 0 where a file gives 1.
    EXPECT_EQ(input.Open(m_folder.c_str()), 0);
}

TEST_F(ReaderTest, SplitsFields) {
    const std::string huge(6000, 'x');
    // The size counts the terminator: with 4, "abcdef" yields "abc", and the following call still
    // starts at "g". Calls past the end of the row give empty fields and still report Converted,
    // as the extra empty entries in the first case show.
    struct Case {
        const char* name;
        std::string line;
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
        const char* cursor = c.line.c_str();
        std::vector<char> field(static_cast<std::size_t>(c.size));
        for (const std::string& expected : c.fields) {
            ASSERT_EQ(NextIifField(converter, field.data(), c.size, cursor), ConversionResult::Converted);
            EXPECT_EQ(std::string(field.data()), expected);
        }
    }
}

// NextIifField serves as the reference: walking the row with it gives the expected text of each
// field, and FieldReader has to agree although it is asked for positions directly.
TEST_F(ReaderTest, FieldReaderMatchesNextIifField) {
    std::string many = "f1";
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
    // Has to ascend, because the reference cursor cannot go back. 101 and 150 lie past the last
    // field of every row here and must read as empty.
    const int positions[] = {1, 2, 3, 4, 7, 14, 31, 32, 33, 34, 35, 41, 42, 47, 48, 49, 50, 60, 61, 62, 63, 99, 100, 101, 150};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        // Every subset that skips fields is a prefix walk: check each start.
        for (int from : {1, 3, 33, 49}) {
            FieldReader reader(converter, line.c_str());
            FieldReader narrowReader(converter, line.c_str());
            const char* cursor = line.c_str();
            int next = 1;
            for (int position : positions) {
                // Makes the first request land directly on field 1, 3, 33 or 49, with nothing
                // taken before it.
                if (position < from) continue;
                char expected[FieldBufferSize];
                // A null destination of size 0 skips one field.
                for (; next < position; ++next) ASSERT_EQ(NextIifField(converter, nullptr, 0, cursor), Line);
                ASSERT_EQ(NextIifField(converter, expected, FieldBufferSize, cursor), Line);
                ++next;
                char actual[FieldBufferSize];
                const bool cut = reader.Take(position, actual, FieldBufferSize);
                EXPECT_STREQ(actual, expected) << "field " << position << " from " << from;
                // Only the over-long fields lose characters at the field's limit.
                EXPECT_EQ(cut, std::strlen(expected) == FieldBufferSize - 1) << "field " << position;
                // At most 3 characters as a pointer and a length, so the string is built from both
                // rather than up to a terminator. "f100" gives "f10" with cut set; "f10" fits and
                // leaves it clear.
                const FieldText narrow = narrowReader.Text(position, 3);
                EXPECT_EQ(std::string(narrow.text, static_cast<std::size_t>(narrow.length)),
                          std::string(expected).substr(0, 3))
                    << "field " << position;
                EXPECT_EQ(narrow.cut, std::strlen(expected) > 3) << "field " << position << " from " << from;
            }
            // Reading past the last field is no error, so the status is still Converted.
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
        // The value starts at offset before + 6, after "CUST", the filler and two TABs. That is 61
        // to 76, so its first byte falls on both sides of offset 64; before = 58 puts it exactly
        // there.
        for (int before = 55; before <= 70; ++before) {
            const std::string row = "CUST\t" + std::string(static_cast<std::size_t>(before), 'p') + "\t" + value +
                                    "\tlast\tq";
            SCOPED_TRACE(row.substr(static_cast<std::size_t>(before)));
            std::vector<char> expected(row.begin(), row.end());
            expected.push_back('\0');
            // Rewrites this copy in place and gets only a pointer, hence the added terminator. The
            // reader works on a copy of its own.
            ApplyValueRules(expected.data());
            std::vector<char> line(row.begin(), row.end());
            line.push_back('\0');
            FieldReader reader(converter, line.data());
            const char* cursor = expected.data();
            // A value with a TAB that still ends a field, such as the lone quote's, makes six
            // fields. Rows with five must give an empty sixth.
            for (int position = 1; position <= 6; ++position) {
                char field[FieldBufferSize];
                ASSERT_EQ(NextIifField(converter, field, FieldBufferSize, cursor), Line);
                const FieldText text = reader.Text(position, FieldBufferSize - 1);
                EXPECT_EQ(std::string(text.text, static_cast<std::size_t>(text.length)), field) << position;
            }
        }
    }
}

// The result is the text after the last colon: "A:B:C" gives "C". A name with no colon gives an
// empty text and not the name itself.
TEST_F(ReaderTest, LastNameComponent) {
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
        // Preset so that a skipped name, which must leave the destination alone, differs from one
        // that writes an empty text.
        char destination[32] = "unchanged";
        EXPECT_EQ(LastNameComponent(converter, c.name, destination, sizeof destination), c.result);
        EXPECT_STREQ(destination, c.expected);
    }
}

// The second row decides: its tag must be exactly HDR, while the first row's text is not judged,
// as "x" shows. The version flag looks at the first digit of the version field's second word, so
// "Release 50" counts as 5 and "Version 18.0" does not.
TEST_F(ReaderTest, ChecksTheExportHeader) {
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
        // A new converter per case, because the flags live in it and could carry over from one
        // case to the next.
        AccountsConverter fresh(sink);
        EXPECT_EQ(CheckExportHeader(fresh, input), c.result);
        EXPECT_EQ(fresh.isPro, c.isPro);
        EXPECT_EQ(fresh.isVersion5, c.isVersion5);
        // Set only when the whole check succeeds; a wrong file or one that ends early leaves it 0.
        EXPECT_EQ(fresh.headerChecked, c.result == Line ? 1 : 0);
    }
}

// The comparison ignores case. ConversionStatusLine does not answer to the name
// ProgressStatusInfo, so a receiver must ask for the exact class. A null name is answered with
// false.
TEST(ProgressReports, AnswerToTheirOwnClassNameOnly) {
    const ProgressStatusInfo base;
    const ConversionStatusLine line;
    EXPECT_TRUE(base.IsA("ProgressStatusInfo"));
    EXPECT_TRUE(base.IsA("progressstatusinfo"));
    EXPECT_FALSE(base.IsA("ConversionStatusLine"));
    EXPECT_TRUE(line.IsA("CONVERSIONSTATUSLINE"));
    EXPECT_FALSE(line.IsA("ProgressStatusInfo"));
    EXPECT_FALSE(line.IsA(nullptr));
}

}  // namespace
