// Inputs that can be read only once, that fail while they are read, or
// that change under the run: each converts as the same bytes in a file
// would, or ends with its result and cause, never as an export that lacks
// the list.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "convert/NameListConverter.h"
#include "convert/ExportFile.h"
#include "convert/IifInput.h"
#include "convert/engine.h"
#include "convert/iif_reader.h"
#include "reliability_fixture.h"
#include "support/stop.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

class InputFaultsTest : public ScratchFolderTest {
protected:
    ConversionRequest Request(const ListSample& sample, const fs::path& input, const fs::path& output) {
        ConversionRequest request;
        EXPECT_EQ(SetRequestPaths(request, input.c_str(), output.c_str()), ConversionResult::Converted);
        request.jobCards = sample.jobCards;
        CopyText(request.assetAccount, RequestAccountSize, "1-4100");
        CopyText(request.incomeAccount, RequestAccountSize, "4-1100");
        CopyText(request.costAccount, RequestAccountSize, "5-5100");
        return request;
    }
};

// Writes bytes into the FIFO at path once a reader opens it.
std::thread FeedFifo(const fs::path& path, const std::string& bytes) {
    return std::thread([path, bytes] {
        const int fifo = ::open(path.c_str(), O_WRONLY);
        if (fifo < 0) return;
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t wrote = ::write(fifo, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(fifo);
    });
}

// Converted in pieces from the copy of a FIFO, every list gives what the
// file gives when converted in turn: the same bytes, result and counts.
TEST_F(InputFaultsTest, FifoConvertsInPiecesAsTheFileDoes) {
    RunTuning inTurn;
    inTurn.helpers = 0;
    RunTuning inPieces;
    inPieces.helpers = 2;
    inPieces.pieceBytes = 4096;
    inPieces.smallestInput = 0;
    ASSERT_EQ(::mkfifo(Path("in.fifo").c_str(), 0600), 0);
    for (const ListSample& sample : ListSamples) {
        SCOPED_TRACE(std::string(sample.name) + (sample.jobCards != 0 ? " with job cards" : ""));
        // Accounts run out of numbers at a thousand of a type.
        const std::string bytes = SampleExport(sample.kind, sample.kind == ListKind::Accounts ? 900 : 5000);
        WriteWholeFile(Path("in.iif"), bytes);
        QuietSink fileSink;
        const ConversionResult expected = CreateAndRunConverter(
            sample.kind, Request(sample, Path("in.iif"), Path("expected.txt")), fileSink, inTurn);
        ASSERT_EQ(expected, ConversionResult::EndOfInput);

        std::thread writer = FeedFifo(Path("in.fifo"), bytes);
        ExportFile input;
        const ConversionResult opened = input.Open(Path("in.fifo").c_str());
        writer.join();
        ASSERT_EQ(opened, ConversionResult::Converted);
        EXPECT_EQ(input.Facts().size, static_cast<std::int64_t>(bytes.size()));
        QuietSink sink;
        EXPECT_EQ(CreateAndRunConverter(sample.kind, Request(sample, "-", Path("out.txt")), input, sink, inPieces),
                  expected);
        EXPECT_EQ(ReadWholeFile(Path("out.txt")), ReadWholeFile(Path("expected.txt")));
        EXPECT_EQ(sink.progress.recordsWritten, fileSink.progress.recordsWritten);
        EXPECT_EQ(sink.progress.skipped.total, fileSink.progress.skipped.total);
        EXPECT_EQ(sink.progress.inputSize, static_cast<std::int64_t>(bytes.size()));
    }
}

// Changes the file once, at the run's first progress report.
class ChangingSink final : public ProgressSink {
public:
    std::function<void()> change;
    void ReportProgress(const ProgressStatusInfo& /*report*/) override {
        if (!change) return;
        change();
        change = nullptr;
    }
};

// An export cut short, written on or rewritten while it is read fails:
// what was read is not the export that was opened. In turn and in pieces.
TEST_F(InputFaultsTest, ExportChangedWhileReadFails) {
    // Far more than a run reads ahead of its first report.
    const std::string bytes = SampleExport(ListKind::Customers, 100000);
    const std::string path = Path("in.iif").string();
    struct Case {
        const char* name;
        std::function<void()> change;
        ConversionResult result;
        FailureCause cause;
    } cases[] = {
        {"left alone", [] {}, ConversionResult::EndOfInput, FailureCause::None},
        {"cut short", [&] { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() / 2)), 0); },
         ConversionResult::Failed, FailureCause::InputChanged},
        {"written on",
         [&] {
             const int file = ::open(path.c_str(), O_WRONLY | O_APPEND);
             ASSERT_EQ(::write(file, "CUST\tLate\n", 10), 10);
             ::close(file);
         },
         ConversionResult::Failed, FailureCause::InputChanged},
        {"rewritten in place, same size",
         [&] {
             const int file = ::open(path.c_str(), O_WRONLY);
             ASSERT_EQ(::pwrite(file, "!", 1, 0), 1);
             ::close(file);
         },
         ConversionResult::Failed, FailureCause::InputChanged},
    };
    RunTuning inTurn;
    inTurn.helpers = 0;
    RunTuning inPieces;
    inPieces.helpers = 2;
    inPieces.pieceBytes = std::size_t{64} * 1024;
    inPieces.smallestInput = 0;
    for (const RunTuning& tuning : {inTurn, inPieces}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tuning.helpers == 0 ? ", in turn" : ", in pieces"));
            WriteWholeFile(path, bytes);
            // An old time, so that a rewrite within the clock's tick still shows.
            const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
            ChangingSink sink;
            sink.change = c.change;
            EXPECT_EQ(CreateAndRunConverter(ListKind::Customers, Request(ListSamples[1], path, Path("out.txt")), sink,
                                            tuning),
                      c.result);
            EXPECT_EQ(sink.progress.failure.cause, c.cause);
            fs::remove(Path("out.txt"));
        }
    }
}

// The search for a list that is not at its fixed row reads the whole
// file: one cut short while it is searched fails, rather than lacking the
// list.
TEST_F(InputFaultsTest, ExportCutShortWhileSearchedFails) {
    std::string bytes = ExportHead(ListKind::Accounts);
    while (bytes.size() < std::size_t{64} * 1024) bytes += "TRNS\tGENERAL JOURNAL\t1/1/99\tChecking\n";
    WriteWholeFile(Path("in.iif"), bytes);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "whole");
        QuietSink sink;
        NameListConverter converter(sink, ListKind::Customers);
        char readBuffer[256];
        IifInput input(readBuffer, sizeof readBuffer);
        ASSERT_EQ(input.Open(Path("in.iif").c_str()), 1);
        ASSERT_EQ(CheckExportHeader(converter, input), ConversionResult::Converted);
        if (cut) {
            ASSERT_EQ(::truncate(Path("in.iif").c_str(), static_cast<off_t>(bytes.size() / 2)), 0);
        }
        EXPECT_EQ(SearchListSection(converter, input), cut ? ConversionResult::Failed : ConversionResult::EndOfInput);
        EXPECT_EQ(input.Changed(), cut);
        WriteWholeFile(Path("in.iif"), bytes);
    }
}

// Reading the process's own memory through /proc fails with EIO where
// nothing is mapped: the search reads the rows in front of the hole, then
// meets the error, which is no end of the file.
TEST_F(InputFaultsTest, ReadErrorDuringTheSearchIsNoMissingList) {
    const long page = ::sysconf(_SC_PAGESIZE);
    void* pages = ::mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* hole = static_cast<char*>(pages) + page;
    ASSERT_EQ(::munmap(hole, static_cast<std::size_t>(page)), 0);
    std::string bytes = ExportHead(ListKind::Vendors);
    while (bytes.size() + 40 < static_cast<std::size_t>(page)) bytes += "VEND\tAbove the list\n";
    char* text = hole - bytes.size();
    // No terminator: the export ends where the readable memory does.
    std::memcpy(text, bytes.data(), bytes.size());  // NOLINT(bugprone-not-null-terminated-result)
    const int memory = ::open("/proc/self/mem", O_RDONLY);
    if (memory < 0) GTEST_SKIP() << "no /proc on this machine";
    ASSERT_EQ(::lseek(memory, reinterpret_cast<off_t>(text), SEEK_SET), reinterpret_cast<off_t>(text));
    QuietSink sink;
    NameListConverter converter(sink, ListKind::Customers);
    char readBuffer[256];
    IifInput input(readBuffer, sizeof readBuffer);
    input.Attach(memory);
    ASSERT_EQ(CheckExportHeader(converter, input), ConversionResult::Converted);
    EXPECT_EQ(SearchListSection(converter, input), ConversionResult::Failed);
    EXPECT_TRUE(input.ReadFailed());
    EXPECT_EQ(input.ReadError(), EIO);
    EXPECT_FALSE(input.Changed());
    input.Close();
    ::munmap(pages, static_cast<std::size_t>(page));
}

// Going back to the first byte of something that cannot be read again is
// a read error with its cause.
TEST_F(InputFaultsTest, SeekErrorIsAReadError) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes = ExportHead(ListKind::Vendors);
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    QuietSink sink;
    NameListConverter converter(sink, ListKind::Customers);
    char readBuffer[256];
    IifInput input(readBuffer, sizeof readBuffer);
    input.Attach(ends[0]);
    ASSERT_EQ(CheckExportHeader(converter, input), ConversionResult::Converted);
    EXPECT_FALSE(input.Rewind());
    EXPECT_TRUE(input.ReadFailed());
    EXPECT_EQ(input.ReadError(), ESPIPE);
}

// Files that open but cannot be read: the run ends Failed with the read's
// error, whether the file is read where it lies or copied first.
TEST_F(InputFaultsTest, ReadErrorNamesItsCause) {
    struct Case {
        const char* name;
        const char* path;
        int error;
    } cases[] = {
        // A file of no size, copied: the process's memory at address 0.
        {"copied", "/proc/self/mem", EIO},
        // A file with a size, read where it lies; a loopback device has no speed.
        {"read where it lies", "/sys/class/net/lo/speed", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!fs::exists(c.path)) continue;
        QuietSink sink;
        EXPECT_EQ(CreateAndRunConverter(ListKind::Vendors, Request(ListSamples[3], c.path, Path("out.txt")), sink),
                  ConversionResult::Failed);
        EXPECT_EQ(sink.progress.failure.cause, FailureCause::InputRead);
        EXPECT_EQ(sink.progress.failure.error, c.error);
        EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
}

// Runs body in a child process, which the stop flag and the mounts it
// makes then leave; its exit status, -1 when it did not exit.
int StatusOfChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // A child that waits on for good is ended, and fails the test.
        ::alarm(30);
        std::_Exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void OnStopSignal(int signalNumber) { RequestStop(signalNumber); }

// A real signal from another thread, whose handler asks for a stop.
void StopSoon() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    std::thread([] { ::kill(::getpid(), SIGTERM); }).detach();
}

// A stop is seen while a FIFO waits for its writer and while a pipe that
// stays open is silent: neither waits on.
TEST_F(InputFaultsTest, StopEndsTheWaitForInput) {
    ASSERT_EQ(::mkfifo(Path("in.fifo").c_str(), 0600), 0);
    const std::string fifo = Path("in.fifo").string();
    const int canceled = static_cast<int>(ConversionResult::Canceled);
    EXPECT_EQ(StatusOfChild([&] {
                  StopSoon();
                  ExportFile input;
                  return static_cast<int>(input.Open(fifo.c_str()));
              }),
              canceled);
    EXPECT_EQ(StatusOfChild([&] {
                  int ends[2];
                  if (::pipe(ends) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) return 100;
                  if (::write(ends[1], "!HDR\n", 5) != 5) return 100;
                  StopSoon();
                  ExportFile input;
                  return static_cast<int>(input.OpenStandardInput());
              }),
              canceled);
}

// A copy that finds no room in the temporary folder (a small tmpfs, in a
// mount namespace of the child's own) fails with the write's error.
TEST_F(InputFaultsTest, CopyWithoutRoomFails) {
    fs::create_directory(Path("small"));
    const std::string small = Path("small").string();
    const std::string fifo = Path("in.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = SampleExport(ListKind::Items, 4000);
    const int status = StatusOfChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("listxfr-test", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 100;
        }
        ::setenv("TMPDIR", small.c_str(), 1);
        ::signal(SIGPIPE, SIG_IGN);
        std::thread writer = FeedFifo(fifo, bytes);
        ExportFile input;
        const ConversionResult result = input.Open(fifo.c_str());
        writer.join();
        const FailureDetail& failure = input.OpenFailure();
        if (failure.cause != FailureCause::InputRead || failure.error != ENOSPC) return 101;
        return static_cast<int>(result);
    });
    if (status == 100) GTEST_SKIP() << "no tmpfs here (needs root and a mount namespace)";
    EXPECT_EQ(status, static_cast<int>(ConversionResult::Failed));
}

}  // namespace
