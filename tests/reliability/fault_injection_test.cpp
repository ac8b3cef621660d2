// Conversions under refused allocations and failing files: each run ends
// with its failure result, gives back every block, and never leaves an
// output that looks complete while the result says it is not.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "convert/engine.h"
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

// Lets the output file grow to at most a number of bytes, like a file
// system that fills up: writes past it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Applied() const { return m_applied; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_applied = false;
};

// A disk that fills after n bytes: the run ends with Failed wherever the
// write breaks off (in the column header, at a buffer's edge, in the very
// last byte), and succeeds when the file fits exactly.
TEST_F(FaultInjectionTest, OutputThatCannotGrowEndsWithFailed) {
    const ListSample& sample = ListSamples[1];
    // More than one 64 KB output buffer, so that writes fail mid-run too.
    WriteWholeFile(Path("in.iif"), SampleExport(sample.kind, 5000));
    QuietSink reference;
    ASSERT_EQ(ConvertFile(sample, Path("in.iif"), Path("expected.txt"), reference),
              ConversionResult::EndOfInput);
    const std::string expected = ReadWholeFile(Path("expected.txt"));
    ASSERT_GT(expected.size(), 2u * 65536u);
    // Whole lines across the output buffer's edges: the column header and
    // every customer that is no job.
    std::int64_t lines = 0;
    EXPECT_EQ(ImportFileProblem(expected, lines), "");
    EXPECT_EQ(lines, 1 + 5000 - 5000 / 4);

    struct Case {
        const char* name;
        std::size_t limit;
        ConversionResult result;
    } cases[] = {
        {"nothing fits", 0, ConversionResult::Failed},
        {"inside the column header", 10, ConversionResult::Failed},
        {"one buffer exactly", 65536, ConversionResult::Failed},
        {"one byte past a buffer", 65537, ConversionResult::Failed},
        {"all but the last byte", expected.size() - 1, ConversionResult::Failed},
        {"exactly the whole file", expected.size(), ConversionResult::EndOfInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("out.txt"));
        ConversionResult result = ConversionResult::Converted;
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Applied());
            QuietSink sink;
            result = ConvertFile(sample, Path("in.iif"), Path("out.txt"), sink);
        }
        EXPECT_EQ(result, c.result);
        const std::string output = ReadWholeFile(Path("out.txt"));
        EXPECT_LE(output.size(), c.limit);
        if (c.result == ConversionResult::Failed) {
            EXPECT_NE(output, expected);
        } else {
            EXPECT_EQ(output, expected);
        }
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
