// Conversions under refused allocations and failing files: each run ends
// with its failure result, gives back every block, and never leaves an
// output that looks complete while the result says it is not.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "convert/engine.h"
#include "tests/file_size_limit.h"
#include "reliability_fixture.h"
#include "support/memory.h"

namespace {

namespace fs = std::filesystem;

// Enough records for several progress reports.
constexpr int SampleRecords = 60;

class FaultInjectionTest : public ScratchFolderTest {};

// Refuses the 1st, 2nd, 3rd... allocation attempt until a run needs no
// refusal. A refused run must end with Failed, leaving no output or a
// partial one, unless the refusal was absorbed and the run completed.
TEST_F(FaultInjectionTest, EveryRefusedAllocationEndsCleanly) {
    for (const ListSample& sample : ListSamples) {
        SCOPED_TRACE(std::string(sample.name) + (sample.jobCards != 0 ? " with job cards" : ""));
        WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, SampleRecords));
        const std::uint64_t inputHash = HashFile(Path("in.iif"));
        QuietSink reference;
        ASSERT_EQ(ConvertFile(sample, Path("in.iif"), Path("expected.txt"), reference),
                  ConversionResult::EndOfInput);
        const std::string expected = ReadWholeFile(Path("expected.txt"));

        for (std::int64_t attempt = 1;; ++attempt) {
            SCOPED_TRACE("refusing attempt " + std::to_string(attempt));
            fs::remove(Path("out.txt"));
            const std::int64_t liveBefore = MemLiveBlocks();
            MemFaultPlan plan;
            plan.refuseAttempt = attempt;
            MemSetFaultPlan(plan);
            QuietSink sink;
            const ConversionResult result = ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink);
            const std::int64_t refused = MemRefusedCount();
            MemClearFaults();

            EXPECT_EQ(MemLiveBlocks(), liveBefore);
            EXPECT_EQ(HashFile(Path("in.iif")), inputHash);
            const bool exists = fs::exists(Path("out.txt"));
            const std::string output = exists ? ReadWholeFile(Path("out.txt")) : std::string();
            if (refused == 0) {
                EXPECT_EQ(result, ConversionResult::EndOfInput);
                EXPECT_EQ(output, expected);
                EXPECT_GT(attempt, 1) << "the engine allocates nothing through the memory service";
                break;
            }
            if (result == ConversionResult::EndOfInput) {
                EXPECT_EQ(output, expected) << "a refusal absorbed by a retry must not lose lines";
                continue;
            }
            EXPECT_EQ(result, ConversionResult::Failed);
            if (exists) {
                EXPECT_NE(output, expected) << "a failed run left an output that looks complete";
                EXPECT_EQ(expected.compare(0, output.size(), output), 0)
                    << "a failed run's output must be a start of the full output";
            }
            ASSERT_LT(attempt, 10000) << "the runs never stop allocating";
        }
    }
}

// Every allocation from the first on refused: no run can start at all.
TEST_F(FaultInjectionTest, NoMemoryAtAllFailsBeforeTheOutput) {
    for (const ListSample& sample : ListSamples) {
        SCOPED_TRACE(sample.name);
        WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, 3));
        const std::int64_t liveBefore = MemLiveBlocks();
        MemFaultPlan plan;
        plan.refuseFrom = 1;
        MemSetFaultPlan(plan);
        QuietSink sink;
        const ConversionResult result = ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink);
        MemClearFaults();
        EXPECT_EQ(result, ConversionResult::Failed);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
        EXPECT_EQ(MemLiveBlocks(), liveBefore);
    }
}

// Output buffers of the run's size and small ones, and customers enough
// that each run hands several halves to the writer thread.
struct OutputBuffer {
    const char* name;
    std::size_t bytes;  // 0: the run's own
};
const OutputBuffer OutputBuffers[] = {{"the run's buffers", 0}, {"16 KB buffers", std::size_t{16} * 1024}};

RunTuning WithBuffers(const OutputBuffer& buffer) {
    RunTuning tuning;
    tuning.streamBufferBytes = buffer.bytes;
    return tuning;
}

// Customers whose output fills more than four halves of the buffer.
int CustomersForHalves(std::size_t half) { return static_cast<int>(half / 8); }

// A disk that fills after n bytes: the run ends with Failed wherever the
// write breaks off (in the column header, at a hand-over to the writer,
// inside a half the writer writes, in the very last byte), and succeeds
// when the file fits exactly.
TEST_F(FaultInjectionTest, OutputThatCannotGrowEndsWithFailed) {
    const ListSample& sample = ListSamples[1];
    for (const OutputBuffer& buffer : OutputBuffers) {
        SCOPED_TRACE(buffer.name);
        const std::size_t half = StreamHalfBytes(buffer.bytes);
        const int records = CustomersForHalves(half);
        WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, records));
        QuietSink reference;
        ASSERT_EQ(ConvertFile(sample, Path("in.iif"), Path("expected.txt"), reference, WithBuffers(buffer)),
                  ConversionResult::EndOfInput);
        const std::string expected = ReadWholeFile(Path("expected.txt"));
        ASSERT_GT(expected.size(), 4 * half);
        // Whole lines across the halves' edges: the column header and
        // every customer that is no job.
        std::int64_t lines = 0;
        EXPECT_EQ(ImportFileProblem(expected, lines), "");
        EXPECT_EQ(lines, 1 + records - records / 4);

        struct Case {
            const char* name;
            std::size_t limit;
            ConversionResult result;
        } cases[] = {
            {"nothing fits", 0, ConversionResult::Failed},
            {"inside the column header", 10, ConversionResult::Failed},
            {"one half exactly", half, ConversionResult::Failed},
            {"one byte past a half", half + 1, ConversionResult::Failed},
            {"inside the third half", 2 * half + half / 2, ConversionResult::Failed},
            {"all but the last byte", expected.size() - 1, ConversionResult::Failed},
            {"exactly the whole file", expected.size(), ConversionResult::EndOfInput},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            fs::remove(Path("out.txt"));
            ConversionResult result = ConversionResult::Converted;
            QuietSink sink;
            {
                FileSizeLimit limit(c.limit);
                ASSERT_TRUE(limit.Applied());
                result = ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink, WithBuffers(buffer));
            }
            EXPECT_EQ(result, c.result);
            const std::string output = ReadWholeFile(Path("out.txt"));
            EXPECT_LE(output.size(), c.limit);
            if (c.result == ConversionResult::Failed) {
                EXPECT_EQ(sink.progress.failure.cause, FailureCause::OutputWrite);
                EXPECT_EQ(sink.progress.failure.error, EFBIG);
                EXPECT_NE(output, expected);
            } else {
                EXPECT_EQ(output, expected);
            }
        }
    }
}

// A disk that is full for a moment: the one write that passes the limit
// fails (the kernel sends SIGXFSZ to the thread that made it), and the
// handler lifts the limit at once, so every later write succeeds. A run
// that missed the failure would end as converted with bytes missing from
// the middle of its file.
class FullForAMoment {
public:
    explicit FullForAMoment(rlim_t bytes) {
        s_failures = 0;
        s_failedElsewhere = false;
        s_runThread = ::gettid();
        ::getrlimit(RLIMIT_FSIZE, &s_lifted);
        struct sigaction action {};
        action.sa_handler = &Lift;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGXFSZ, &action, &m_oldAction);
        rlimit limited = s_lifted;
        limited.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FullForAMoment() {
        ::setrlimit(RLIMIT_FSIZE, &s_lifted);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FullForAMoment(const FullForAMoment&) = delete;
    FullForAMoment& operator=(const FullForAMoment&) = delete;
    bool Applied() const { return m_applied; }
    static int Failures() { return s_failures.load(); }
    // The failed write was made by another thread than the run's: the writer.
    static bool FailedElsewhere() { return s_failedElsewhere.load(); }

private:
    static void Lift(int) {
        ++s_failures;
        if (::gettid() != s_runThread) s_failedElsewhere = true;
        ::setrlimit(RLIMIT_FSIZE, &s_lifted);
    }

    // Read by the handler, which takes no arguments.
    static inline rlimit s_lifted{};
    static inline pid_t s_runThread = 0;
    static inline std::atomic<int> s_failures{0};
    static inline std::atomic<bool> s_failedElsewhere{false};
    struct sigaction m_oldAction {};
    bool m_applied = false;
};

TEST_F(FaultInjectionTest, AWriteBehindThatFailsOnceFailsTheRun) {
    const ListSample& sample = ListSamples[1];
    for (const OutputBuffer& buffer : OutputBuffers) {
        SCOPED_TRACE(buffer.name);
        const std::size_t half = StreamHalfBytes(buffer.bytes);
        WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, CustomersForHalves(half)));
        struct Case {
            const char* name;
            std::size_t limit;
        } cases[] = {
            {"inside the second half", half + half / 2},
            {"at the start of the fourth half", 3 * half},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QuietSink sink;
            ConversionResult result = ConversionResult::Converted;
            {
                FullForAMoment full(c.limit);
                ASSERT_TRUE(full.Applied());
                result = ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink, WithBuffers(buffer));
            }
            ASSERT_EQ(FullForAMoment::Failures(), 1) << "the disk was never full";
            EXPECT_TRUE(FullForAMoment::FailedElsewhere()) << "the failed write was not the writer thread's";
            EXPECT_EQ(result, ConversionResult::Failed);
            EXPECT_EQ(sink.progress.failure.cause, FailureCause::OutputWrite);
            EXPECT_EQ(sink.progress.failure.error, EFBIG);
        }
    }
}

// A real full file system, a tmpfs of 1 MB (mounting it needs root), and
// an output of several MB: the room runs out in a half that the writer
// thread writes, two halves of the run's buffers in or more.
class SmallFileSystemTest : public FaultInjectionTest {
protected:
    static constexpr std::size_t Room = std::size_t{1024} * 1024;
    void SetUp() override {
        FaultInjectionTest::SetUp();
        fs::create_directory(Path("small"));
        const std::string options = "size=" + std::to_string(Room);
        m_mounted = ::mount("tmpfs", Path("small").c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    void TearDown() override {
        if (m_mounted) ::umount2(Path("small").c_str(), MNT_DETACH);
        FaultInjectionTest::TearDown();
    }
    bool m_mounted = false;
};

TEST_F(SmallFileSystemTest, AFullFileSystemFailsTheRunAtAHandOver) {
    if (!m_mounted) GTEST_SKIP() << "no tmpfs could be mounted here (needs root)";
    const ListSample& sample = ListSamples[1];
    WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, CustomersForHalves(StreamHalfBytes())));
    for (const OutputBuffer& buffer : OutputBuffers) {
        SCOPED_TRACE(buffer.name);
        QuietSink sink;
        EXPECT_EQ(ConvertFile(sample, Path("in.iif"), Path("small") / "out.txt", sink, WithBuffers(buffer)),
                  ConversionResult::Failed);
        EXPECT_EQ(sink.progress.failure.cause, FailureCause::OutputWrite);
        EXPECT_EQ(sink.progress.failure.error, ENOSPC);
    }
}

// A full disk under the column header already: no list leaves a file.
TEST_F(FaultInjectionTest, FullDiskEndsWithFailedForEveryList) {
    for (const ListSample& sample : ListSamples) {
        SCOPED_TRACE(sample.name);
        WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, 5));
        QuietSink sink;
        {
            FileSizeLimit limit(40);
            ASSERT_TRUE(limit.Applied());
            EXPECT_EQ(ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink), ConversionResult::Failed);
        }
        EXPECT_EQ(sink.progress.failure.cause, FailureCause::OutputWrite);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

// Inputs that cannot be read end with OpenFailed and create no output.
TEST_F(FaultInjectionTest, UnreadableInputsEndWithOpenFailed) {
    fs::create_directory(Path("folder"));
    WriteWholeFile(Path("locked.iif"), SampleExport(ListKind::Vendors, 2));
    fs::permissions(Path("locked.iif"), fs::perms::none);
    fs::create_symlink(Path("nowhere.iif"), Path("dangling.iif"));
    fs::permissions(m_folder, fs::perms::all);
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"a folder", Path("folder")},
        {"a missing file", Path("missing.iif")},
        {"a dangling link", Path("dangling.iif")},
        {"no read permission", Path("locked.iif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionResult result = ConversionResult::Converted;
        {
            const AsUnprivilegedUser user;
            QuietSink sink;
            result = ConvertFile(ListSamples[3], c.input, Path("out.txt"), sink);
        }
        EXPECT_EQ(result, ConversionResult::OpenFailed);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

// A file that opens but cannot be read (reading the process's own memory
// at offset 0 fails with EIO) ends with Failed, not as an empty export.
TEST_F(FaultInjectionTest, ReadErrorEndsWithFailed) {
    const char* unreadable = "/proc/self/mem";
    if (!fs::exists(unreadable)) GTEST_SKIP() << "no /proc on this machine";
    for (const ListSample& sample : ListSamples) {
        SCOPED_TRACE(sample.name);
        QuietSink sink;
        EXPECT_EQ(ConvertFile(sample, unreadable, Path("out.txt"), sink), ConversionResult::Failed);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

}  // namespace
