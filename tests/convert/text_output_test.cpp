// The output by itself: "\n" reaches the file as CR LF whichever way a
// line is written, the bytes come out exact across many halves of a small
// buffer, a write that fails (at once or behind the run, on the writer
// thread) fails Close, and the memory form fails past its room.
#include "convert/TextOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/TransferThread.h"
#include "convert_fixture.h"

namespace {

// Large enough to be split, small enough that a test crosses many halves.
constexpr std::size_t SmallBuffer = std::size_t{16} * 1024;
std::size_t HalfBytes(std::size_t size) {
    std::vector<char> buffer(size);
    return SplitInHalves(buffer.data(), size).capacity;
}
const std::size_t SmallHalf = HalfBytes(SmallBuffer);

std::string AsFileText(const std::string& text) {
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Lines of lengths from 0 to a few halves, so that they end on, before
// and after every kind of edge.
std::vector<std::string> VariedLines(std::size_t count) {
    std::vector<std::string> lines;
    unsigned state = 7;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const std::size_t length = (state >> 8) % 7 == 0 ? (state >> 4) % (3 * SmallHalf) : (state >> 8) % 90;
        lines.push_back(std::string(length, static_cast<char>('a' + i % 26)) + "\n");
    }
    return lines;
}

enum class Way { Write, WriteLine, WriteLineUnknownLength, Converted };

void WriteIn(TextOutput& output, Way way, const std::string& line) {
    switch (way) {
        case Way::Write: output.Write(line.c_str()); break;
        case Way::WriteLine: output.WriteLine(line.c_str(), static_cast<int>(line.size())); break;
        case Way::WriteLineUnknownLength: output.WriteLine(line.c_str(), -1); break;
        case Way::Converted: {
            const std::string bytes = AsFileText(line);
            output.WriteConverted(bytes.data(), bytes.size(), 1);
            break;
        }
    }
}

class TextOutputTest : public ScratchTest {
protected:
    std::vector<char> m_buffer = std::vector<char>(SmallBuffer);
};

TEST_F(TextOutputTest, EveryLineEndBecomesCrLf) {
    const struct {
        const char* name;
        const char* text;
        const char* bytes;
        std::int64_t lines;
    } cases[] = {
        {"one line", "a\tb\n", "a\tb\r\n", 1},
        {"no line end", "a", "a", 0},
        {"empty lines", "\n\n", "\r\n\r\n", 2},
        {"a CR before the line end stays", "a\r\n", "a\r\r\n", 1},
        {"a lone CR stays", "a\rb\n", "a\rb\r\n", 1},
        {"nothing", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextOutput output(m_buffer.data(), m_buffer.size());
        ASSERT_EQ(output.Open(Path("out.txt").c_str(), FileIdentity{}), 1);
        output.Write(c.text);
        EXPECT_EQ(output.LinesWritten(), c.lines);
        ASSERT_EQ(output.Close(), 1);
        EXPECT_EQ(ReadWholeFile(Path("out.txt")), c.bytes);
    }
}

// WriteLine copies a line that fits at once and hands any other to Write:
// none at the end, no room left in the half. (A converted line holds no
// line end but its last, which WriteLine does not look for.)
TEST_F(TextOutputTest, EveryWayOfWritingGivesTheSameBytes) {
    const std::vector<std::string> lines = VariedLines(3000);
    std::string expected;
    for (const std::string& line : lines) expected += AsFileText(line);
    ASSERT_GT(expected.size(), 20 * SmallHalf);
    for (const Way way : {Way::Write, Way::WriteLine, Way::WriteLineUnknownLength, Way::Converted}) {
        SCOPED_TRACE(static_cast<int>(way));
        TextOutput output(m_buffer.data(), m_buffer.size());
        ASSERT_EQ(output.Open(Path("out.txt").c_str(), FileIdentity{}), 1);
        for (const std::string& line : lines) WriteIn(output, way, line);
        EXPECT_EQ(output.LinesWritten(), static_cast<std::int64_t>(lines.size()));
        ASSERT_EQ(output.Close(), 1);
        EXPECT_TRUE(ReadWholeFile(Path("out.txt")) == expected) << "the bytes differ";
    }
}

TEST_F(TextOutputTest, WriteLineTakesTextThatIsNoSingleLineAsWriteDoes) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a CR before the line end", "ab\r\n"},
        {"no line end", "ab"},
        {"a line end first", "\nab"},
        {"a line longer than a half", std::string(SmallHalf + 5, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextOutput output(m_buffer.data(), m_buffer.size());
        ASSERT_EQ(output.Open(Path("out.txt").c_str(), FileIdentity{}), 1);
        output.Write("head\n");
        output.WriteLine(c.text.c_str(), static_cast<int>(c.text.size()));
        ASSERT_EQ(output.Close(), 1);
        EXPECT_EQ(ReadWholeFile(Path("out.txt")), AsFileText("head\n" + c.text));
    }
}

// One text far longer than the buffer is split across many halves, each
// handed to the writer thread in turn.
TEST_F(TextOutputTest, OneWriteAcrossManyHalvesKeepsEveryByte) {
    std::string text;
    for (int i = 0; text.size() < 9 * SmallHalf + 17; ++i) text += std::to_string(i) + (i % 50 == 0 ? "\n" : ",");
    TextOutput output(m_buffer.data(), m_buffer.size());
    ASSERT_EQ(output.Open(Path("out.txt").c_str(), FileIdentity{}), 1);
    output.Write(text.c_str());
    ASSERT_EQ(output.Close(), 1);
    EXPECT_TRUE(ReadWholeFile(Path("out.txt")) == AsFileText(text)) << "the bytes differ";
}

// Points standard output at a pipe whose reader is gone, with SIGPIPE
// ignored: every write fails with EPIPE. Nothing may be printed meanwhile.
class BrokenStandardOutput {
public:
    BrokenStandardOutput() {
        std::fflush(stdout);
        m_oldHandler = std::signal(SIGPIPE, SIG_IGN);
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) return;
        ::close(ends[0]);
        m_saved = ::dup(STDOUT_FILENO);
        m_applied = m_saved >= 0 && ::dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO;
        ::close(ends[1]);
    }
    ~BrokenStandardOutput() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
        }
        std::signal(SIGPIPE, m_oldHandler);
    }
    BrokenStandardOutput(const BrokenStandardOutput&) = delete;
    BrokenStandardOutput& operator=(const BrokenStandardOutput&) = delete;
    bool Applied() const { return m_applied; }

private:
    int m_saved = -1;
    void (*m_oldHandler)(int) = nullptr;
    bool m_applied = false;
};

TEST_F(TextOutputTest, AWriteThatFailsFailsClose) {
    const struct {
        const char* name;
        std::size_t bytes;
    } cases[] = {
        {"the last part, written by Close", 10},
        {"a half behind the run, on the writer thread", 5 * SmallHalf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.bytes, 'x');
        bool applied = false;
        int closed = -1;
        bool failed = false;
        FailureCause cause = FailureCause::None;
        int error = 0;
        {
            const BrokenStandardOutput broken;
            applied = broken.Applied();
            TextOutput output(m_buffer.data(), m_buffer.size());
            output.OpenStandardOutput();
            output.Write(text.c_str());
            closed = output.Close();
            failed = output.HasFailed();
            cause = output.Cause();
            error = output.Error();
        }
        ASSERT_TRUE(applied);
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(failed);
        EXPECT_EQ(cause, FailureCause::OutputWrite);
        EXPECT_EQ(error, EPIPE);
    }
}

TEST_F(TextOutputTest, AFileThatCannotGrowFailsClose) {
    TextOutput output(m_buffer.data(), m_buffer.size());
    ASSERT_EQ(output.Open(Path("out.txt").c_str(), FileIdentity{}), 1);
    const std::string text(5 * SmallHalf, 'x');
    int closed = -1;
    {
        FileSizeLimit limit(2 * SmallHalf + 3);
        ASSERT_TRUE(limit.Applied());
        output.Write(text.c_str());
        closed = output.Close();
    }
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(output.HasFailed());
    EXPECT_EQ(output.Cause(), FailureCause::OutputWrite);
    EXPECT_EQ(output.Error(), EFBIG);
}

// Rows converted apart go into the whole buffer, both halves, and never
// to a file: what does not fit fails the output.
TEST_F(TextOutputTest, MemoryHoldsTheWholeBufferAndFailsPastIt) {
    TextOutput output(m_buffer.data(), m_buffer.size());
    output.OpenMemory();
    EXPECT_EQ(output.Room(), SmallBuffer);
    output.Write("a\tb\n");
    output.WriteConverted("c\r\n", 3, 1);
    EXPECT_EQ(output.Used(), 8u);
    EXPECT_EQ(output.Room(), SmallBuffer - 8);
    EXPECT_EQ(output.LinesWritten(), 2);
    EXPECT_EQ(std::string(m_buffer.data(), output.Used()), "a\tb\r\nc\r\n");

    const std::string fills(output.Room(), 'f');
    output.Write(fills.c_str());
    EXPECT_FALSE(output.HasFailed()) << "the last byte of room is room";
    EXPECT_EQ(output.Room(), 0u);
    output.Write("g");
    EXPECT_TRUE(output.HasFailed());
    EXPECT_EQ(output.Cause(), FailureCause::OutputWrite);
}

TEST_F(TextOutputTest, AnOutputInAMissingFolderIsNotOpened) {
    TextOutput output(m_buffer.data(), m_buffer.size());
    EXPECT_EQ(output.Open(Path("missing/out.txt").c_str(), FileIdentity{}), 0);
    EXPECT_EQ(output.Cause(), FailureCause::OutputOpen);
    EXPECT_EQ(output.Error(), ENOENT);
}

}  // namespace
