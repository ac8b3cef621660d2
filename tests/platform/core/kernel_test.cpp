/*
 * Checks clipboard text, the reported version and global memory calls, then the handshake by which
 * a second copy of a program finds the first and raises its window. The instance tests use real
 * processes, made by fork and in one case by starting this same binary again. SingleInstance
 * points XDG_RUNTIME_DIR at a folder of its own, where the tests look for the lock and the socket.
 * A test that waits for the first copy's answer must keep pumping messages meanwhile.
 */
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CoreFixture.h"
#include "platform/kernel.h"
#include "support/memory.h"

namespace {

using Kernel = CoreTest;

// The program's side holds text as single bytes with CR LF, the display's side as UTF-8 with LF.
// Both directions are checked, so byte E9 must become C3 A9 on the way out.
TEST_F(Kernel, ClipboardTextRoundTrips) {
    HWND frame = Frame();
    ASSERT_TRUE(OpenClipboard(frame));
    EXPECT_FALSE(OpenClipboard(frame)) << "one opener at a time";
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    const char text[] = "Line one\r\nCaf\xE9";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
    std::memcpy(GlobalLock(block), text, sizeof(text));
    GlobalUnlock(block);
    EXPECT_EQ(block, SetClipboardData(CF_TEXT, block));
    EXPECT_TRUE(CloseClipboard());

    // The display sees UTF-8 with LF line ends.
    std::string shown;
    ASSERT_EQ(1, GetBackend()->GetClipboardText(&shown));
    EXPECT_EQ("Line one\nCaf\xC3\xA9", shown);

    ASSERT_TRUE(OpenClipboard(frame));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HGLOBAL got = GetClipboardData(CF_TEXT);
    ASSERT_NE(0u, got);
    EXPECT_STREQ(text, static_cast<const char*>(GlobalLock(got)));
    GlobalUnlock(got);
    CloseClipboard();

    // Another program copies: our side reads it back converted.
    ASSERT_EQ(1, GetBackend()->SetClipboardText("a\nb \xE2\x82\xAC"));
    char buffer[32];
    // The LF grows to CR LF and the euro sign becomes one question mark: a, CR, LF, b, space and ?
    // make 6, with the closing null not counted.
    EXPECT_EQ(6, GetClipboardText(buffer, sizeof(buffer)));
    EXPECT_STREQ("a\r\nb ?", buffer);
    EXPECT_TRUE(SetClipboardText("plain"));
    EXPECT_EQ(5, GetClipboardTextLength());
}

TEST(KernelServices, VersionReportsThreeDimensionalControls) {
    // The low byte is the major number and the next one the minor, so 3.10 reads as 0x0A03. The
    // last call sets the platform's own version again for the tests that follow.
    const DWORD version = GetVersion();
    EXPECT_EQ(3u, version & 0xFF);
    EXPECT_EQ(95u, (version >> 8) & 0xFF);
    SetReportedVersion(3, 10);
    EXPECT_EQ(0x0A03u, GetVersion() & 0xFFFF);
    SetReportedVersion(PlatformVersionMajor, PlatformVersionMinor);
}

TEST(KernelServices, GlobalBlocksLockGrowAndFree) {
    // Taken before the first allocation, so the comparison at the end shows that no block was left
    // behind.
    const std::int64_t live = MemLiveBlocks();
    HGLOBAL block = GlobalAlloc(GHND, 10);
    ASSERT_NE(0u, block);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(0, bytes[9]);
    bytes[0] = 7;
    EXPECT_FALSE(GlobalUnlock(block));
    block = GlobalReAlloc(block, 100, GMEM_MOVEABLE);
    ASSERT_NE(0u, block);
    EXPECT_EQ(100u, GlobalSize(block));
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(7, bytes[0]);
    // The bytes added by growing from 10 to 100 must be zero too, though the GlobalReAlloc call
    // does not pass GMEM_ZEROINIT.
    EXPECT_EQ(0, bytes[99]);
    GlobalUnlock(block);
    EXPECT_EQ(0u, GlobalFree(block));
    EXPECT_EQ(live, MemLiveBlocks());
}

// The second copy's side runs in a fresh process: this test program started
// again with only the helper test selected.
TEST(SingleInstanceHelper, AskFirstCopy) {
    // Without the role in the environment, a normal run of the whole program skips this test. With
    // it, each way out is an _Exit, so the parent reads a plain code instead of the test
    // framework's result.
    const char* role = std::getenv("LISTXFR_INSTANCE_ROLE");
    if (role == nullptr || std::strcmp(role, "second") != 0) GTEST_SKIP() << "runs only as the second copy";
    HINSTANCE previous = nullptr;
    InitInstance("Instance Test", &previous);
    if (previous == nullptr) std::_Exit(10);
    HWND other = FindWindow("INSTANCEFRAME", nullptr);
    if (other == nullptr) std::_Exit(11);
    if (IsIconic(other)) std::_Exit(12);
    if (SetForegroundWindow(other) == FALSE) std::_Exit(13);
    std::_Exit(0);
}

class SingleInstance : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        char folder[] = "/tmp/listxfr-instance-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
        chmod(folder, 0700);
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = previous != nullptr;
        // Kept as a copy, because setenv below may invalidate the pointer getenv returned.
        if (m_hadRuntime) m_previousRuntime = previous;
        setenv("XDG_RUNTIME_DIR", folder, 1);
    }
    void TearDown() override {
        // The instance is given up before its folder goes. rmdir removes only an empty folder, so
        // the lock file is unlinked first.
        ReleaseInstance();
        unlink((m_folder + "/instance_test.lock").c_str());
        rmdir(m_folder.c_str());
        if (m_hadRuntime) {
            setenv("XDG_RUNTIME_DIR", m_previousRuntime.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        CoreTest::TearDown();
    }
    std::string m_folder;
    std::string m_previousRuntime;
    bool m_hadRuntime = false;
};

TEST_F(SingleInstance, SecondCopyFindsAndRaisesTheFirst) {
    // Starts as a non-null value, so the null check shows that InitInstance wrote the answer.
    HINSTANCE previous = reinterpret_cast<HINSTANCE>(1);
    ASSERT_NE(nullptr, InitInstance("Instance Test", &previous));
    EXPECT_EQ(nullptr, previous);
    WNDCLASS frameClass{};
    frameClass.lpfnWndProc = RecordingProcedure;
    frameClass.lpszClassName = "INSTANCEFRAME";
    ASSERT_NE(0, RegisterClass(&frameClass));
    HWND frame = CreateWindowEx(0, "INSTANCEFRAME", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZEBOX, 0, 0,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LISTXFR_INSTANCE_ROLE", "second", 1);
        // Starting the binary afresh drops the windows and instance state that fork copied from
        // this process. Code 20 is reached only when execl fails.
        execl("/proc/self/exe", "helper", "--gtest_filter=SingleInstanceHelper.AskFirstCopy", static_cast<char*>(nullptr));
        std::_Exit(20);
    }
    // The first copy answers when its queue runs, as in its message loop.
    int status = 0;
    // WNOHANG keeps the loop turning: a blocking wait would stop the queue while the child waits
    // for its answer.
    while (waitpid(child, &status, WNOHANG) == 0) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    ASSERT_TRUE(WIFEXITED(status));
    // Two more codes can show up: 12 when the found window reports itself iconic, 20 when the
    // helper could not be started.
    EXPECT_EQ(0, WEXITSTATUS(status)) << "10: no previous instance, 11: no window, 13: no answer";
    EXPECT_FALSE(IsIconic(frame)) << "the first copy restored its frame";
    struct stat info {};
    ASSERT_EQ(0, stat((m_folder + "/instance_test.sock").c_str(), &info));
    EXPECT_EQ(0u, info.st_mode & 077) << "the socket is private";
}

// A raw request on the first copy's socket, answered while its queue runs.
std::string Ask(const std::string& socketPath, const std::string& request) {
    // The reply comes back with its newline. A text in brackets means no connection was made, an
    // empty string that no byte was answered.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "(no socket)";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "(no connection)";
    }
    [[maybe_unused]] const ssize_t sent = write(fd, request.data(), request.size());
    std::string reply;
    // Each round pumps the queue, waits up to 5 ms and takes at most one byte, so 400 silent
    // rounds give up after about two seconds.
    for (int round = 0; round < 400 && reply.find('\n') == std::string::npos; ++round) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, 5) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        reply.push_back(c);
    }
    close(fd);
    return reply;
}

// A copy killed outright leaves its lock file and socket behind; the next
// copy is the first one all the same, and answers on a socket of its own.
TEST_F(SingleInstance, ALockLeftByAKilledCopyIsTakenOver) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no cleanup runs and both files stay. The child needs no
        // exec: this test has not called InitInstance before the fork, so it hands down no
        // instance of its own.
        HINSTANCE previous = nullptr;
        InitInstance("Instance Test", &previous);
        if (previous != nullptr) std::_Exit(10);
        std::raise(SIGKILL);
        std::_Exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status) << " (10: the lock was taken)";
    struct stat info {};
    ASSERT_EQ(0, stat((m_folder + "/instance_test.lock").c_str(), &info)) << "the killed copy left its lock file";
    ASSERT_EQ(0, stat((m_folder + "/instance_test.sock").c_str(), &info)) << "the killed copy left its socket";

    HINSTANCE previous = reinterpret_cast<HINSTANCE>(1);
    ASSERT_NE(nullptr, InitInstance("Instance Test", &previous));
    EXPECT_EQ(nullptr, previous);
    // No window has this class, so NO is the right reply; getting it shows that the leftover
    // socket path now leads to this process.
    EXPECT_EQ(Ask(m_folder + "/instance_test.sock", "RAISE NOSUCHCLASS\n"), "NO\n") << "this copy answers";
}

// A second copy's file travels with its raise request, bounded and checked:
// one line of printable bytes; anything else is refused and not kept.
TEST_F(SingleInstance, HandedOverTextIsBoundedAndChecked) {
    HINSTANCE previous = nullptr;
    ASSERT_NE(nullptr, InitInstance("Instance Test", &previous));
    WNDCLASS frameClass{};
    frameClass.lpfnWndProc = RecordingProcedure;
    frameClass.lpszClassName = "INSTANCEFRAME";
    ASSERT_NE(0, RegisterClass(&frameClass));
    ASSERT_NE(nullptr, CreateWindowEx(0, "INSTANCEFRAME", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr));
    const std::string socketPath = m_folder + "/instance_test.sock";
    struct Case {
        const char* name;
        std::string request;
        const char* reply;
        const char* kept;  // null: nothing kept
    } const cases[] = {
        {"a path", "RAISE INSTANCEFRAME\t/home/ann/lists/Caf\xE9 customers.iif\n", "OK\n",
         "/home/ann/lists/Caf\xE9 customers.iif"},
        {"no text", "RAISE INSTANCEFRAME\n", "OK\n", nullptr},
        {"a control character", "RAISE INSTANCEFRAME\t/tmp/a\x01.iif\n", "NO\n", nullptr},
        {"a text longer than its bound", "RAISE INSTANCEFRAME\t/" + std::string(InstanceTextSize, 'a') + "\n", "NO\n",
         nullptr},
        {"a request longer than its bound: not read to its end",
         "RAISE INSTANCEFRAME\t/" + std::string(std::size_t{2} * InstanceTextSize, 'a') + "\n", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(socketPath, c.request), c.reply);
        char kept[InstanceTextSize] = {};
        // Taken after each case, so nothing carries over: "no text" follows a kept path and must
        // find nothing.
        EXPECT_EQ(TakeInstanceHandOver(kept, sizeof kept), c.kept != nullptr ? 1 : 0);
        if (c.kept != nullptr) {
            EXPECT_STREQ(kept, c.kept);
        }
    }
    // The sending side checks the text too. A newline would end the request line early and let the
    // rest pass as a request of its own.
    EXPECT_EQ(SetInstanceHandOver("/tmp/a.iif"), 1);
    EXPECT_EQ(SetInstanceHandOver("/tmp/a\nRAISE OTHER"), 0);
    EXPECT_EQ(SetInstanceHandOver(("/" + std::string(InstanceTextSize, 'a')).c_str()), 0);
}

}  // namespace
