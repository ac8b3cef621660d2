// The module instance and the single-instance rule: a per-user lock file
// and a local socket in the user's private runtime folder. The first copy
// holds the lock and listens; a later copy finds the lock taken, and may ask
// the first copy (one request kind only) to bring a window of a class up.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/detail/services.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "support/text.h"

namespace {

// One record serves both roles. The first copy holds lockFd and listens on listenFd; a later copy
// leaves both at -1, has previousExists set and uses proxyClass and handOver for its request.
struct InstanceState {
    bool initialised = false;
    std::string folder;
    std::string lockPath;
    std::string socketPath;
    int lockFd = -1;
    int listenFd = -1;
    bool previousExists = false;
    std::string proxyClass;
    std::string handOver;  // sent with the raise (second copy)
    std::string received;  // taken from a raise (first copy)
    bool hasReceived = false;
};
InstanceState g_instance;

// The handles are markers only: nothing behind them is ever read.
ModuleInstance* const ThisInstance = reinterpret_cast<ModuleInstance*>(std::uintptr_t{0x1000});
ModuleInstance* const PreviousInstance = reinterpret_cast<ModuleInstance*>(std::uintptr_t{0x2000});
Window* const ProxyWindow = reinterpret_cast<Window*>(std::uintptr_t{0x8});

constexpr const char* RequestWord = "RAISE ";
// The word, a class name of up to 64 bytes, a tab and the handed-over text.
constexpr std::size_t MaxRequest = 80 + InstanceTextSize;
// The asker waits longer because the first copy replies only when it next runs
// ServiceInstanceRequests; the answering side waits less because reading holds up its caller.
constexpr int ReplyTimeoutMs = 2000;
constexpr int RequestTimeoutMs = 200;

// A folder we own, not a link, private to us (no group or other access).
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
    return (info.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
    const char* temp = std::getenv("TMPDIR");
    std::string base = (temp != nullptr && temp[0] == '/') ? temp : "/tmp";
    std::string folder = base + "/listxfr-" + std::to_string(getuid());
    // A folder left from an earlier run is fine, but it must pass the same check as a fresh one.
    // An empty result makes InitInstance run without a lock.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    return IsPrivateFolder(folder) ? folder : std::string();
}

// Makes a file name part: "My App 2" becomes "my_app_2", so no slash can get into the path. Null
// or empty gives "app", and names that differ only in case or punctuation share one lock.
std::string SafeName(const char* appName) {
    std::string name;
    for (const char* p = appName; p != nullptr && *p != '\0' && name.size() < 64; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        name.push_back(std::isalnum(c) != 0 ? static_cast<char>(std::tolower(c)) : '_');
    }
    return name.empty() ? std::string("app") : name;
}

// The display's name in the lock's: letters and digits kept, any other
// byte as two hex digits, so that ":1" and "_1" stay apart.
std::string DisplayKey(const std::string& display) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string key;
    for (const char c : display.substr(0, 64)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            key.push_back(c);
        } else {
            // The high half goes first: ":1" becomes "3a1" and "_1" becomes "5f1".
            key.push_back(Hex[byte >> 4]);
            key.push_back(Hex[byte & 0x0F]);
        }
    }
    return key;
}

int StartListening() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (g_instance.socketPath.size() >= sizeof(address.sun_path)) return 0;
    std::memcpy(address.sun_path, g_instance.socketPath.c_str(), g_instance.socketPath.size() + 1);
    // We hold the lock, so a socket file left behind is a dead copy's.
    unlink(g_instance.socketPath.c_str());
    // Non-blocking, so that accept4 in ServiceInstanceRequests returns at once when nobody is
    // waiting.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return 0;
    }
    chmod(g_instance.socketPath.c_str(), 0600);
    g_instance.listenFd = fd;
    return 1;
}

// Asks the kernel which user is at the other end, so the answer does not rest on anything the peer
// sends.
bool PeerIsUs(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
}

// Reads one line of at most MaxRequest bytes, waiting briefly.
bool ReadLine(int fd, std::string* line, int timeoutMs) {
    line->clear();
    // A line counts only once its newline arrives: a timeout, an error, a closed connection or
    // MaxRequest bytes without one give false. Reading single bytes leaves whatever follows the
    // newline unread.
    while (line->size() < MaxRequest) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, timeoutMs) <= 0) return false;
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0) return false;
        if (c == '\n') return true;
        line->push_back(c);
    }
    return false;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

struct PopupSearch {
    HWND owner;
    HWND found;
};

BOOL FindEnabledPopup(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<PopupSearch*>(data);
    // Returning FALSE ends the enumeration, so the first visible and enabled window owned by the
    // frame wins.
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int RaiseLocalWindow(const std::string& className) {
    HWND window = FindWindow(className.c_str(), nullptr);
    if (window == nullptr) return 0;
    if (Backend* backend = GetBackend(); backend != nullptr) backend->Raise();
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
        return 1;
    }
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
    // A frame disabled under a modal window hands the activation to it.
    PopupSearch search{window, nullptr};
    if (!IsWindowEnabled(window)) EnumWindows(FindEnabledPopup, reinterpret_cast<LPARAM>(&search));
    SetActiveWindow(search.found != nullptr ? search.found : window);
    return 1;
}

// Printable bytes only (8-bit ones included), and short enough.
bool IsHandOverText(const std::string& text) {
    if (text.size() >= static_cast<std::size_t>(InstanceTextSize)) return false;
    for (const char c : text) {
        // Refusing control bytes also keeps out tab and newline, the separators of a request. Both
        // the sending and the receiving copy apply this check.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Handles one request such as "RAISE Frame", a tab and "notes.txt": the class is "Frame", the rest
// the handed-over text. A peer of another user, an unfinished line or a different word gets no
// reply; refused text gets NO.
void AnswerOne(int fd) {
    std::string line;
    if (!PeerIsUs(fd) || !ReadLine(fd, &line, RequestTimeoutMs)) return;
    const std::size_t word = std::strlen(RequestWord);
    if (line.compare(0, word, RequestWord) != 0) return;
    std::string className = line.substr(word);
    std::string text;
    const std::size_t tab = className.find('\t');
    if (tab != std::string::npos) {
        text = className.substr(tab + 1);
        className.erase(tab);
        if (!IsHandOverText(text)) {
            WriteAll(fd, "NO\n");
            return;
        }
    }
    const int done = RaiseLocalWindow(className);
    // Text is kept only when a window came up, and it replaces any text not yet taken. A request
    // without a tab leaves the earlier text alone.
    if (done != 0 && tab != std::string::npos) {
        g_instance.received = text;
        g_instance.hasReceived = true;
    }
    WriteAll(fd, done != 0 ? "OK\n" : "NO\n");
}

}  // namespace

// Takes the lock without waiting; a copy that fails to get it counts as a later one. The backend
// must exist by then, or the name lacks its display part.
HINSTANCE InitInstance(const char* appName, HINSTANCE* previous) {
    if (previous != nullptr) *previous = nullptr;
    if (g_instance.initialised) {
        if (previous != nullptr && g_instance.previousExists) *previous = PreviousInstance;
        return ThisInstance;
    }
    // Set before anything can fail, so later calls repeat the first answer without trying again.
    g_instance.initialised = true;
    g_instance.folder = RuntimeFolder();
    if (g_instance.folder.empty()) return ThisInstance;  // no private folder: run alone
    // One copy per display: a copy on another display runs as well.
    std::string name = SafeName(appName);
    if (const Backend* backend = GetBackend(); backend != nullptr && !backend->DisplayName().empty()) {
        name.push_back('-');
        name.append(DisplayKey(backend->DisplayName()));
    }
    g_instance.lockPath = g_instance.folder + "/" + name + ".lock";
    g_instance.socketPath = g_instance.folder + "/" + name + ".sock";
    // O_CLOEXEC keeps the descriptor out of programs started with exec, which could otherwise hold
    // the lock after this copy ends. The file may stay behind: the lock, not the file, tells that
    // a copy runs.
    const int fd = open(g_instance.lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return ThisInstance;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        g_instance.previousExists = true;
        if (previous != nullptr) *previous = PreviousInstance;
        return ThisInstance;
    }
    // The descriptor must stay open to keep the lock. The copy runs on even if listening fails;
    // others then find the lock taken but cannot raise its window.
    g_instance.lockFd = fd;
    (void)StartListening();
    return ThisInstance;
}

HINSTANCE GetModuleInstance() { return ThisInstance; }

void ReleaseInstance() {
    // The socket file goes before the lock is given up. In the other order a new copy could take
    // the lock and lose its fresh socket file to this unlink.
    if (g_instance.listenFd >= 0) {
        close(g_instance.listenFd);
        unlink(g_instance.socketPath.c_str());
    }
    if (g_instance.lockFd >= 0) close(g_instance.lockFd);
    g_instance = InstanceState{};
}

DWORD GetModuleFileName(HINSTANCE, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    char path[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        CopyText(buffer, static_cast<int>(size), "");
        return 0;
    }
    path[length] = '\0';
    CopyText(buffer, static_cast<int>(size), path);
    return static_cast<DWORD>(std::strlen(buffer));
}

void ServiceInstanceRequests() {
    if (g_instance.listenFd < 0) return;
    // At most four requests a call, so a run of them cannot hold the caller; the rest wait for the
    // next call.
    for (int handled = 0; handled < 4; ++handled) {
        const int fd = accept4(g_instance.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        AnswerOne(fd);
        close(fd);
    }
}

int InstanceListenDescriptor() { return g_instance.listenFd; }

// Null or empty text passes and clears what was set; refused text leaves the earlier one in place.
int SetInstanceHandOver(const char* text) {
    const std::string wanted = text != nullptr ? text : "";
    if (!IsHandOverText(wanted)) return 0;
    g_instance.handOver = wanted;
    return 1;
}

int TakeInstanceHandOver(char* buffer, int size) {
    // A bad buffer is turned down before the text is forgotten; after a copy it is gone, even if
    // buffer was too small for all of it.
    if (!g_instance.hasReceived || buffer == nullptr || size <= 0) return 0;
    CopyText(buffer, size, g_instance.received.c_str());
    g_instance.received.clear();
    g_instance.hasReceived = false;
    return 1;
}

// Stands for the first copy's window. The same marker is returned each time, so only the class
// name given last is raised.
HWND MakeInstanceProxy(const char* className) {
    if (!g_instance.previousExists || className == nullptr) return nullptr;
    g_instance.proxyClass = className;
    return ProxyWindow;
}

bool IsInstanceProxy(HWND window) { return window != nullptr && window == ProxyWindow; }

int RaiseInstanceProxy(HWND proxy) {
    if (!IsInstanceProxy(proxy) || !g_instance.previousExists) return 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (g_instance.socketPath.size() >= sizeof(address.sun_path)) return 0;
    std::memcpy(address.sun_path, g_instance.socketPath.c_str(), g_instance.socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return 0;
    }
    // This is the form AnswerOne takes apart. The tab goes out only with a text, so a plain raise
    // does not wipe one the first copy still holds.
    std::string request = std::string(RequestWord) + g_instance.proxyClass;
    if (!g_instance.handOver.empty()) request += "\t" + g_instance.handOver;
    WriteAll(fd, request + "\n");
    std::string reply;
    const bool answered = ReadLine(fd, &reply, ReplyTimeoutMs);
    close(fd);
    return answered && reply == "OK" ? 1 : 0;
}
