// The reader fills one half of its buffer at a time while a reader thread
// fills the other: line ends, CR bytes, empty rows, Ctrl-Z and the longest
// rows must read the same wherever a refill falls among them. Skipped rows
// of another list shift the tricky rows across a refill one byte at a
// time; the output must not change. The run's own buffer puts them at its
// first refill; a small one at its third, after halves were handed over.
#include <filesystem>
#include <string>

#include "reliability_fixture.h"

namespace {

// Rows of another list, bytes long in all (at least 6), each well under
// the row limit.
std::string SkippedRows(std::size_t bytes) {
    std::string rows;
    while (bytes > 0) {
        std::size_t row = bytes > 4006 ? 4000 : bytes;
        rows += "VEND\t" + std::string(row - 6, 'x') + "\n";
        bytes -= row;
    }
    return rows;
}

struct Buffer {
    const char* name;
    std::size_t bytes;  // 0: the run's own
    int refill;         // the refill the tricky rows are moved across
};
const Buffer Buffers[] = {
    {"the run's buffer", 0, 1},
    {"a 64 KB buffer", std::size_t{64} * 1024, 3},
};

struct Reading {
    const char* name;
    int helpers;  // 0: every row in turn; else in pieces, forced
};
const Reading Readings[] = {{"rows in turn", 0}, {"in pieces", 2}};

RunTuning Tuning(const Buffer& buffer, const Reading& reading) {
    RunTuning tuning;
    tuning.streamBufferBytes = buffer.bytes;
    tuning.helpers = reading.helpers;
    if (reading.helpers > 0) tuning.smallestInput = 0;
    return tuning;
}

class BufferEdgeTest : public ScratchFolderTest {};

TEST_F(BufferEdgeTest, RowsReadTheSameAcrossARefill) {
    const std::string shortRows =
        "CUST\tA\r\n\r\nCUST\tB\n\nCUST\tC\r\r\n\n\nCUST\tD\n\r\r\nCUST\tE\r";
    struct Case {
        const char* name;
        std::string tail;
        ConversionResult result;
    } cases[] = {
        {"short rows, then a row of 8191 characters and a Ctrl-Z",
         shortRows + "\nCUST\t" + std::string(8186, 'y') + "\r\nCUST\tF\x1a" + "CUST\tG\n",
         ConversionResult::EndOfInput},
        {"short rows, then a row of 8192 characters", shortRows + "\nCUST\t" + std::string(8187, 'z') + "\n",
         ConversionResult::Failed},
        {"a last row without a line end", shortRows + "\nCUST\tLast", ConversionResult::EndOfInput},
    };
    const ListSample& customers = ListSamples[1];
    const std::string head = ExportHead(ListKind::Customers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(Path("in.iif"), head + SkippedRows(6) + c.tail);
        std::filesystem::remove(Path("expected.txt"));
        QuietSink reference;
        ASSERT_EQ(ConvertFile(customers, Path("in.iif"), Path("expected.txt"), reference), c.result);
        const std::string expected = ReadWholeFile(Path("expected.txt"));

        for (const Buffer& buffer : Buffers) {
            SCOPED_TRACE(buffer.name);
            // The refill falls on every byte of the short rows in turn.
            const std::size_t edge = StreamHalfBytes(buffer.bytes) * static_cast<std::size_t>(buffer.refill);
            const std::size_t first = edge - head.size() - shortRows.size() - 8;
            for (std::size_t padding = first; padding < first + shortRows.size() + 16; ++padding) {
                SCOPED_TRACE("padding " + std::to_string(padding));
                WriteWholeFile(Path("in.iif"), head + SkippedRows(padding) + c.tail);
                for (const Reading& reading : Readings) {
                    SCOPED_TRACE(reading.name);
                    std::filesystem::remove(Path("out.txt"));
                    QuietSink sink;
                    EXPECT_EQ(ConvertFile(customers, Path("in.iif"), Path("out.txt"), sink, Tuning(buffer, reading)),
                              c.result);
                    EXPECT_EQ(ReadWholeFile(Path("out.txt")), expected);
                }
            }
        }
    }
}

}  // namespace
