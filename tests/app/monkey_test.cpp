// A monkey run: the whole program, headless, driven by seeded random
// clicks, wheel turns, keys and typed text, with now and then a step that
// answers the window on top as a user would. It works in a folder of its
// own: exports and outputs under the "root", the dialogs kept inside it.
// Every conversion is run again by listxfr-convert with the choices the
// program handed to the engine, and the bytes must agree.
//
// LISTXFR_MONKEY_EVENTS (default 100000) and LISTXFR_MONKEY_SEED (default
// 1) choose the run; ctest runs a short one. For a long one under the
// sanitizers, build with scripts/sanitize.sh and run
// build-asan/tests/app/test_monkey with a large LISTXFR_MONKEY_EVENTS.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

struct Figures {
    long events = 0;
    long typedCharacters = 0;
    long answers = 0;  // steps that answered the window on top
    long steers = 0;   // a file dialog brought back inside the root
    long shellRuns = 0;
    long conversions = 0;
    long comparedWhole = 0;     // outputs equal to the CLI's
    long comparedPrefix = 0;    // stopped runs: whole lines of the CLI's output
    long comparedRefusals = 0;  // the CLI refused with the same status
    long comparedNoOutput = 0;  // neither wrote a file
    std::map<std::string, long> results;
    std::vector<std::string> findings;
};

class Monkey final {
public:
    Monkey(std::uint64_t seed, long events) : m_random(seed), m_left(events) {}

    bool Prepare();
    void Cleanup();
    void Run();
    const Figures& Result() const { return m_figures; }
    const std::string& Guard() const { return m_guard; }

    static void Step();
    static void MoreInput(const char* reason);
    static void OnConversion(ListKind kind, const ConversionRequest& choices, ConversionResult result);

private:
    int Below(int limit) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(limit)); }
    bool Chance(int perThousand) { return Below(1000) < perThousand; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))]; }

    void PlayOne();
    void RestoreExports();
    bool Confine();
    void WindDown();
    void Answer(HWND top);
    void RandomKey();
    POINT PointIn(HWND window);
    std::string RandomText();
    std::vector<std::string> NamesHere(const std::string& folder, bool folders) const;
    void Compare(ListKind kind, const ConversionRequest& choices, ConversionResult result);
    void Find(const std::string& what) {
        if (m_figures.findings.size() < 50) m_figures.findings.push_back(what);
    }

    std::mt19937_64 m_random;
    long m_left;
    bool m_closing = false;
    long m_windDownSteps = 0;
    std::string m_guard;  // private parent: nothing may appear in it but the root and the runtime folder
    std::string m_root;
    std::string m_cli;    // the CLI's scratch folder, outside the guard
    Figures m_figures;
};

Monkey* g_monkey = nullptr;

constexpr const char* Exports[] = {"accounts.iif", "customers.iif", "customers_many.iif", "employees.iif",
                                   "items.iif",    "othernames.iif", "vendors.iif",       "empty.iif",
                                   "notes.txt"};

std::string Environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : otherwise;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

// The topmost visible and enabled top-level window: the one a user deals with.
HWND TopWindow() {
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) return window;
    }
    return nullptr;
}

std::vector<HWND> Children(HWND parent, const char* className) {
    struct Search {
        const char* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(child) && IsWindowEnabled(child) && ClassOf(child) == s->className) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsInside(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string CopyBytes(const std::string& from, const std::string& to) {
    const std::string bytes = ReadFile(from);
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

// The names directly in folder, each with its kind.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// The exports as they came, also where a press saved over one.
void Monkey::RestoreExports() {
    for (const char* name : Exports) CopyBytes(Fixture(name), m_root + "/" + name);
    CopyBytes(Fixture("vendors.iif"), m_root + "/sub/vendors copy.iif");
    CopyBytes(Fixture("items.iif"), m_root + "/sub/items.iif");
}

bool Monkey::Prepare() {
    char guard[] = "/tmp/lxm-XXXXXX";
    char cli[] = "/tmp/lxm-cli-XXXXXX";
    if (mkdtemp(guard) == nullptr || mkdtemp(cli) == nullptr) return false;
    m_guard = guard;
    m_cli = cli;
    m_root = m_guard + "/r";
    if (mkdir(m_root.c_str(), 0755) != 0 || mkdir((m_root + "/sub").c_str(), 0755) != 0) return false;
    if (mkdir((m_guard + "/run").c_str(), 0700) != 0) return false;
    RestoreExports();
    // The lock and socket of the single copy stay inside the guard.
    setenv("XDG_RUNTIME_DIR", (m_guard + "/run").c_str(), 1);
    return chdir(m_root.c_str()) == 0;
}

// The program's own services, each run compared with the CLI's as soon as
// it ends.
class ComparingServices final : public PressServices {
public:
    ConversionRun Convert(ListKind kind, const ConversionRequest& choices) override {
        ConversionRun run = m_program.Convert(kind, choices);
        Monkey::OnConversion(kind, choices, run.result);
        return run;
    }
    int TellOutcome(std::uint16_t flags, const char* text) override { return m_program.TellOutcome(flags, text); }

private:
    ProgramPressServices m_program;
};

void Monkey::Cleanup() {
    const std::string command = "rm -rf '" + m_guard + "' '" + m_cli + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

void Monkey::Run() {
    while (m_left > 0) {
        ++m_figures.shellRuns;
        m_closing = false;
        m_windDownSteps = 0;
        ScriptWaitVisible(MainTitle);
        ScriptCall(&Monkey::Step);
        ComparingServices services;
        // Each run of the program starts from a framework of its own.
        std::optional<FreshContext> context;
        context.emplace();
        const ShellOutcome outcome = RunShell(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT, services);
        if (outcome != ShellOutcome::Finished) Find("the shell ended with outcome " + std::to_string(static_cast<int>(outcome)));
        ScriptClear();
        context.reset();
        StopPlatform();
        if (!StartPlatformWith(BackendKind::Headless, 1024, 768)) {
            Find("the platform did not start again");
            return;
        }
        RegisterListxfrResources();
        RestoreExports();
        // Outside the root nothing may have appeared.
        const std::vector<std::string> guardNames = Listing(m_guard);
        if (guardNames != std::vector<std::string>{"r", "run"}) Find("the guard folder changed: " + std::to_string(guardNames.size()) + " names");
        if (m_figures.findings.size() >= 50) return;
    }
}

void Monkey::Step() {
    Monkey& m = *g_monkey;
    if (m.m_left <= 0) {
        m.WindDown();
    } else if (!m.Confine()) {
        m.PlayOne();
        --m.m_left;
        ++m.m_figures.events;
    }
    // A pump plays steps for as long as there are any: half the time the
    // script runs dry, and the next wait for input asks for more.
    if (m.Chance(500)) ScriptCall(&Monkey::Step);
}

// The wait that found the script dry gets a message to look at, so it
// waits again and plays the next step instead of ending the program.
void Monkey::MoreInput(const char*) {
    ScriptCall(&Monkey::Step);
    PostMessage(nullptr, WM_NULL, 0, 0);
}

// A file dialog on top whose folder is outside the root is taken back
// before anything else happens in it: one step can leave the folder by one
// level at most, so nothing is chosen outside.
bool Monkey::Confine() {
    HWND top = TopWindow();
    if (top == nullptr || ClassOf(top) != FileDialogClassName) return false;
    HWND folderLine = GetDlgItem(top, 106);
    if (folderLine == nullptr || IsInside(TextOf(folderLine), m_root)) return false;
    ++m_figures.steers;
    HWND name = GetDlgItem(top, 101);
    const std::string root = m_root;
    ScriptCall([name, root] {
        if (!IsWindow(name)) return;
        SetWindowText(name, root.c_str());
        SetFocus(name);
    });
    ScriptKey(VK_RETURN);
    return true;
}

// After the last event: the program is asked to end, and whatever comes
// up is answered until it has.
void Monkey::WindDown() {
    if (++m_windDownSteps > 20000) {
        Find("the program did not end after the close request");
        ScriptTerminate();
        return;
    }
    HWND top = TopWindow();
    const std::string kind = top != nullptr ? ClassOf(top) : std::string();
    if (!m_closing) {
        m_closing = true;
        ScriptCloseRequest();
    } else if (kind == MessageBoxClassName) {
        ScriptKey(VK_RETURN);
    } else if (kind == FileDialogClassName) {
        ScriptKey(VK_ESCAPE);
    } else if (top != nullptr && TextOf(top) == MainTitle) {
        ScriptAltKey('Q');
    } else if (top != nullptr && TextOf(top) == WaitTitle) {
        ScriptMouseMove(PointIn(top));
    } else {
        ScriptCloseRequest();
    }
}

POINT Monkey::PointIn(HWND window) {
    RECT rect{};
    if (window == nullptr || !GetWindowRect(window, &rect) || rect.right <= rect.left || rect.bottom <= rect.top)
        return POINT{Below(1024), Below(768)};
    return POINT{rect.left + Below(rect.right - rect.left), rect.top + Below(rect.bottom - rect.top)};
}

void Monkey::RandomKey() {
    static const int keys[] = {VK_TAB,  VK_TAB,  VK_RETURN, VK_ESCAPE, VK_UP,     VK_DOWN,  VK_LEFT, VK_RIGHT,
                               VK_HOME, VK_END,  VK_PRIOR,  VK_NEXT,   VK_SPACE,  VK_BACK,  VK_DELETE,
                               VK_INSERT, VK_F1, VK_F10,    'A',       'C',       'V',      'X',     'Z'};
    const int key = keys[Below(static_cast<int>(std::size(keys)))];
    int modifiers = 0;
    if (Chance(150)) modifiers |= ScriptShift;
    if (Chance(80)) modifiers |= ScriptControl;
    ScriptKey(key, modifiers);
}

std::vector<std::string> Monkey::NamesHere(const std::string& folder, bool folders) const {
    std::vector<std::string> names;
    for (const std::string& name : Listing(folder)) {
        struct stat info {};
        if (name[0] == '.' || stat((folder + "/" + name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) == folders) names.push_back(name);
    }
    return names;
}

// Text a user might type: names that are there, names that are not, a
// name too long for the buffer, patterns and a step up. Never a "/" or a
// "~", which could reach past the root in one step.
std::string Monkey::RandomText() {
    switch (Below(12)) {
    case 0: return Exports[Below(static_cast<int>(std::size(Exports)))];
    case 1: return "out" + std::to_string(Below(6)) + ".txt";
    case 2: return "out" + std::to_string(Below(6));
    case 3: return std::string(static_cast<std::size_t>(250 + Below(12)), 'n');
    case 4: return "*.iif";
    case 5: return Below(2) == 0 ? ".." : "sub";
    case 6: return std::to_string(Below(20000) - 100);
    case 7: return "1200";
    default: {
        std::string text;
        const int length = 1 + Below(12);
        for (int i = 0; i < length; ++i) {
            static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-_*?&\xe9\xfc";
            text.push_back(alphabet[Below(static_cast<int>(sizeof alphabet - 1))]);
        }
        return text;
    }
    }
}

void Monkey::PlayOne() {
    HWND top = TopWindow();
    const int roll = Below(1000);
    if (roll < 230) {
        ScriptClickAt(Chance(50) ? POINT{Below(1024), Below(768)} : PointIn(top));
    } else if (roll < 270) {
        ScriptDoubleClickAt(PointIn(top));
    } else if (roll < 280) {
        ScriptRightClickAt(PointIn(top));
    } else if (roll < 300) {
        ScriptWheel(PointIn(top), Below(7) - 3);
    } else if (roll < 310) {
        ScriptMouseMove(PointIn(top));
    } else if (roll < 560) {
        RandomKey();
    } else if (roll < 600) {
        static const char letters[] = "QNTDROCYEFXAIS";
        ScriptAltKey(letters[Below(static_cast<int>(sizeof letters - 1))]);
    } else if (roll < 720) {
        const std::string text = RandomText();
        m_figures.typedCharacters += static_cast<long>(text.size());
        ScriptType(text.c_str());
    } else if (roll < 721) {
        ScriptResizeDesktop(640 + Below(385), 480 + Below(289));
    } else if (roll < 722) {
        ScriptKey(VK_F4, ScriptAlt);
    } else {
        ++m_figures.answers;
        Answer(top);
    }
}

// What a user would do with the window on top, so that presses get through
// the dialogs to conversions often.
void Monkey::Answer(HWND top) {
    if (top == nullptr) {
        ScriptMouseMove(POINT{Below(1024), Below(768)});
        return;
    }
    const std::string kind = ClassOf(top);
    const std::string title = TextOf(top);
    const std::vector<HWND> buttons = Children(top, "BUTTON");
    if (kind == MessageBoxClassName) {
        if (Chance(500) || buttons.empty()) ScriptKey(Chance(700) ? VK_RETURN : VK_ESCAPE);
        else ScriptClickAt(WindowCentre(Pick(buttons)));
        return;
    }
    if (kind == FileDialogClassName) {
        HWND folderLine = GetDlgItem(top, 106);
        const std::string folder = folderLine != nullptr ? TextOf(folderLine) : m_root;
        const int roll = Below(100);
        std::string typed;
        if (roll < 45) {
            const bool save = title == SaveTitle;
            const std::vector<std::string> files = NamesHere(folder, false);
            std::vector<std::string> exports;
            for (const std::string& file : files) {
                if (file.size() > 4 && file.compare(file.size() - 4, 4, ".iif") == 0) exports.push_back(file);
            }
            if (save && Chance(800)) typed = "out" + std::to_string(Below(6)) + ".txt";
            else if (!save && !exports.empty() && Chance(700)) typed = Pick(exports);
            else if (!files.empty() && Chance(850)) typed = Pick(files);
            else typed = RandomText();
            // Select what is there, so the name replaces it.
            ScriptAltKey('N');
            m_figures.typedCharacters += static_cast<long>(typed.size());
            ScriptType(typed.c_str());
            ScriptKey(VK_RETURN);
        } else if (roll < 60) {
            ScriptKey(VK_RETURN);
        } else if (roll < 75) {
            const std::vector<HWND> lists = Children(top, "LISTBOX");
            if (!lists.empty()) ScriptDoubleClickAt(PointIn(Pick(lists)));
        } else if (roll < 90) {
            ScriptKey(VK_ESCAPE);
        } else if (!buttons.empty()) {
            ScriptClickAt(WindowCentre(Pick(buttons)));
        }
        return;
    }
    if (title == MainTitle) {
        Screen* main = FindScreen(MainScreenId);
        ScreenObject* button = main != nullptr ? ScrFindObject(main, static_cast<std::int16_t>(2 + Below(6))) : nullptr;
        if (button != nullptr && !Chance(20)) ScriptClickAt(WindowCentre(button->WindowHandle()));
        else ScriptAltKey('Q');
        return;
    }
    if (title == WaitTitle) {
        if (Chance(100) && !buttons.empty()) ScriptClickAt(WindowCentre(buttons.front()));
        else ScriptMouseMove(PointIn(top));
        return;
    }
    // An option screen: its buttons, Enter, or digits in a field.
    if (Chance(300)) {
        ScriptKey(VK_RETURN);
    } else if (Chance(200)) {
        ScriptType(std::to_string(Below(10000)).c_str());
    } else if (!buttons.empty()) {
        ScriptClickAt(WindowCentre(Pick(buttons)));
    } else {
        ScriptKey(VK_ESCAPE);
    }
}

const char* CliListName(ListKind kind) {
    switch (kind) {
    case ListKind::Accounts: return "accounts";
    case ListKind::Customers: return "customers";
    case ListKind::Vendors: return "vendors";
    case ListKind::Employees: return "employees";
    case ListKind::OtherNames: return "other-names";
    case ListKind::Items: return "items";
    }
    return "?";
}

int CliStatusOf(ConversionResult result) {
    switch (result) {
    case ConversionResult::Converted:
    case ConversionResult::EndOfInput:
    case ConversionResult::Canceled: return 0;
    case ConversionResult::ListMissing: return 4;
    case ConversionResult::NotExportFile: return 5;
    case ConversionResult::OpenFailed: return 7;
    default: return 1;
    }
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void Monkey::OnConversion(ListKind kind, const ConversionRequest& choices, ConversionResult result) {
    g_monkey->Compare(kind, choices, result);
}

// The same choices through listxfr-convert, right away: a later press may
// replace the output or the input.
void Monkey::Compare(ListKind kind, const ConversionRequest& choices, ConversionResult result) {
    ++m_figures.conversions;
    ++m_figures.results[std::string(CliListName(kind)) + ", result " + std::to_string(static_cast<int>(result))];
    const std::string input = choices.inputPath;
    const std::string output = choices.outputPath;
    if (!IsInside(output, m_root)) Find("an output outside the root: " + output);
    const std::string cliOutput = m_cli + "/out.txt";
    std::remove(cliOutput.c_str());
    std::string command = std::string(LISTXFR_CONVERT) + " -q --force";
    if (kind == ListKind::Customers && choices.jobCards == JobCardsCreate) command += " --job-cards";
    if (kind == ListKind::Items) {
        command += std::string(" --asset-account ") + choices.assetAccount + " --income-account " + choices.incomeAccount +
                   " --cost-account " + choices.costAccount;
        if (choices.ownItemAccounts != 0) command += " --item-accounts own";
    }
    command += std::string(" ") + CliListName(kind) + " " + Quoted(input) + " " + Quoted(cliOutput) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string what = std::string(CliListName(kind)) + " " + input + " -> " + output;
    if (exitStatus != CliStatusOf(result)) {
        Find(what + ": the CLI ended with " + std::to_string(exitStatus) + ", the program with result " +
             std::to_string(static_cast<int>(result)));
        return;
    }
    if (exitStatus != 0) {
        ++m_figures.comparedRefusals;
        return;
    }
    const bool cliWrote = Exists(cliOutput);
    if (!cliWrote) {
        // An export with no list rows writes no file (an output left by an
        // earlier press may be there).
        ++m_figures.comparedNoOutput;
        return;
    }
    const std::string expected = ReadFile(cliOutput);
    const std::string actual = ReadFile(output);
    if (result == ConversionResult::Canceled) {
        const bool wholeLines = actual.empty() || (actual.size() >= 2 && actual.compare(actual.size() - 2, 2, "\r\n") == 0);
        if (expected.compare(0, actual.size(), actual) != 0 || !wholeLines) Find(what + ": the stopped output is not a start of the CLI's");
        else ++m_figures.comparedPrefix;
        return;
    }
    if (actual != expected) Find(what + ": the output differs from the CLI's");
    else ++m_figures.comparedWhole;
}

TEST(MonkeyTest, RandomInputEndsCleanlyAndEveryOutputEqualsTheCommandLines) {
    const std::uint64_t seed = std::strtoull(Environment("LISTXFR_MONKEY_SEED", "1").c_str(), nullptr, 10);
    const long events = std::strtol(Environment("LISTXFR_MONKEY_EVENTS", "100000").c_str(), nullptr, 10);
    char here[4096] = {};
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string previousRuntime = runtime != nullptr ? runtime : "";
    Monkey monkey(seed, events);
    g_monkey = &monkey;
    ASSERT_TRUE(monkey.Prepare());
    SetScriptExhaustedHandler(&Monkey::MoreInput);
    ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
    RegisterListxfrResources();
    const auto start = std::chrono::steady_clock::now();
    monkey.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ScriptClear();
    StopPlatform();
    RegisterResources(nullptr, 0);
    SetScriptExhaustedHandler(nullptr);
    g_monkey = nullptr;
    EXPECT_EQ(chdir(here), 0);
    if (previousRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
    monkey.Cleanup();

    const Figures& f = monkey.Result();
    std::printf("monkey: seed %llu, %ld events (%ld typed characters, %ld answers, %ld steers back) in %.1f s, %ld runs of the program\n",
                static_cast<unsigned long long>(seed), f.events, f.typedCharacters, f.answers, f.steers, seconds, f.shellRuns);
    std::printf("monkey: %ld conversions: %ld outputs equal to the CLI's, %ld stopped ones a start of it, %ld refused alike, %ld with no file\n",
                f.conversions, f.comparedWhole, f.comparedPrefix, f.comparedRefusals, f.comparedNoOutput);
    for (const auto& [result, count] : f.results) std::printf("monkey: %s: %ld\n", result.c_str(), count);
    for (const std::string& finding : f.findings) ADD_FAILURE() << finding;
    EXPECT_EQ(f.events, events);
    EXPECT_EQ(f.conversions, f.comparedWhole + f.comparedPrefix + f.comparedRefusals + f.comparedNoOutput);
}

}  // namespace
