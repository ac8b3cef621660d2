// Helpers of the end-to-end GUI tests: a scripted press of a list button
// through both file dialogs, the option screen, the wait window and the
// result message, what the run saw, and a fixture with a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/options.h"
#include "app/press_services.h"
#include "app/shell.h"
#include "../screen/fresh_context.h"
#include "objects/ScreenObject.h"
#include "platform/script.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/modal.h"
#include "screen/screens.h"

inline constexpr const char* MainTitle = "Talvero Conversion Utility";
inline constexpr const char* OpenTitle = "Open QuickBooks Export File:";
inline constexpr const char* SaveTitle = "Save Talvero File:";
inline constexpr const char* WaitTitle = "Wait Unknown";
inline constexpr int WaitScreenId = 7;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets an environment variable for a scope and puts back what was there,
// also when an assertion leaves the test early.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
        const char* previous = std::getenv(name);
        m_had = previous != nullptr;
        if (m_had) m_previous = previous;
        setenv(name, value.c_str(), 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (m_had) setenv(m_name, m_previous.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_previous;
};

inline bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

inline std::string Fixture(const char* name) { return std::string(LISTXFR_APP_DATA) + "/" + name; }

// What the command-line converter writes for the same input and options.
inline std::string ConvertWithCli(const std::string& list, const std::string& input, const std::string& folder,
                           const std::string& options) {
    const std::string output = folder + "/cli-" + list + ".txt";
    const std::string command = std::string("'") + LISTXFR_CONVERT + "' -q --force " + options + " " + list + " '" +
                                input + "' '" + output + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(output);
}

// What one run saw, filled by script calls and by the notes that told
// each press's outcome.
struct Seen {
    std::vector<std::string> results;
    std::string openType;
    std::string proposedName;
    int waitWindows = 0;
    bool waitGoneAtResult = true;
    int secondCopyStatus = -1;
    bool firstRaised = false;
    int stopQuestions = 0;
    int waitScreensAtResult = 0;  // closed ones not yet swept included
    std::vector<std::int32_t> proposedAccounts;
};
inline Seen g_seen;

// The program's own services, with each outcome's note written down as
// it is shown.
class RecordingServices final : public PressServices {
public:
    ConversionRun Convert(ListKind kind, const ConversionRequest& choices) override {
        return m_program.Convert(kind, choices);
    }
    int TellOutcome(std::uint16_t flags, const char* text) override {
        g_seen.results.emplace_back(text);
        return m_program.TellOutcome(flags, text);
    }

private:
    ProgramPressServices m_program;
};

// Runs the program until it ends, its outcome notes written down.
inline ShellOutcome RunRecordedShell(HINSTANCE instance = GetModuleInstance()) {
    RecordingServices services;
    return RunShell(instance, nullptr, "", SW_SHOWDEFAULT, services);
}

inline HWND FindChild(HWND parent, const char* className) {
    struct Search {
        const char* className;
        HWND found;
    } search{className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[32] = {};
            GetClassName(child, name, sizeof name);
            if (std::strcmp(name, s->className) != 0) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The lines of text up to and including the line that starts with prefix.
inline std::string LinesThrough(const std::string& text, const std::string& prefix) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(at, prefix.size(), prefix) == 0) return text.substr(0, next);
        at = next;
    }
    return text;
}

// The message box that is up, as "caption: text", read from the box's
// window as a script or a screen reader reads it.
inline std::string ShownBox() {
    const HWND box = FindWindow(MessageBoxClassName, nullptr);
    if (box == nullptr) return "(no box)";
    const auto textOf = [](HWND window) {
        std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
        text.resize(
            static_cast<std::size_t>(std::max(0, GetWindowText(window, text.data(), static_cast<int>(text.size())))));
        return text;
    };
    return textOf(box) + ": " + textOf(GetDlgItem(box, MessageBoxTextId));
}

inline std::string DialogChildText(const char* className) {
    const HWND dialog = FindWindow(FileDialogClassName, nullptr);
    if (dialog == nullptr) return "(no dialog)";
    const HWND child = FindChild(dialog, className);
    if (child == nullptr) return "(no control)";
    char text[256] = {};
    GetWindowText(child, text, sizeof text);
    return text;
}

inline Screen* FindScreen(int resourceId) {
    for (std::int16_t i = 0; i < ScreenRegistry().Count(); ++i) {
        Screen* screen = ScreenRegistry().At(i);
        if (screen == nullptr) continue;
        if (screen->ResourceId() == resourceId && !screen->HasFlag(ScreenClosed)) return screen;
    }
    return nullptr;
}

// A test's own step while the wait window is up.
inline std::function<void()> g_afterWaitWindow;

inline void NoteWaitWindow() {
    Screen* wait = FindScreen(WaitScreenId);
    if (wait != nullptr && IsWindowVisible(wait->WindowHandle()) && ScrActiveScreen() == wait) ++g_seen.waitWindows;
    if (g_afterWaitWindow) g_afterWaitWindow();
}

inline void NoteResultBox() {
    for (std::int16_t i = 0; i < ScreenRegistry().Count(); ++i) {
        const Screen* screen = ScreenRegistry().At(i);
        if (screen != nullptr && screen->ResourceId() == WaitScreenId) {
            ++g_seen.waitScreensAtResult;
        }
    }
    const HWND wait = FindWindow(nullptr, WaitTitle);
    if (FindScreen(WaitScreenId) != nullptr || (wait != nullptr && IsWindowVisible(wait))) {
        g_seen.waitGoneAtResult = false;
    }
}

// One press of a list button, as a user makes it.
struct Press {
    std::int16_t button;
    std::string input;        // typed into the open dialog
    std::string outputName;   // typed into the save dialog; empty accepts the proposal
    enum class Option {
        None,
        JobCardsDefault,
        JobCardsCreate,
        ItemsDefault,
        ItemsIncome1200,
        ItemsOwnByMouse,     // the check box clicked on, then OK
        ItemsOwnByMnemonic,  // Alt+U, then Enter
        ItemsOwnByTab,       // Shift+Tab to the check box, Space, then Enter
        ItemsOwnTwice,       // clicked on and off again, then OK
    } option;
    bool expectWait;
    // Stop pressed in the wait window, then the question answered.
    enum class Stop { None, Resume, Cancel } stop = Stop::None;
    // The result's note counts what was not converted and asks whether to
    // save the report: Yes, then the note that says where it went (Enter
    // answers No).
    bool saveReport = false;
};

inline constexpr const char* OwnAccountsCaption = "&Use each item's own accounts from the export";

inline void ScriptOption(Press::Option option) {
    switch (option) {
    case Press::Option::None: return;
    case Press::Option::JobCardsDefault:
        ScriptWaitVisible("Conversion Utility");
        ScriptClickWindow("BUTTON", "&OK");
        return;
    case Press::Option::JobCardsCreate:
        ScriptWaitVisible("Conversion Utility");
        ScriptClickWindow("BUTTON", "Create Cards for Jobs.");
        ScriptClickWindow("BUTTON", "&OK");
        return;
    case Press::Option::ItemsDefault:
        ScriptWaitVisible("Item Accounts");
        ScriptKey(VK_RETURN);
        return;
    case Press::Option::ItemsIncome1200:
        ScriptWaitVisible("Item Accounts");
        ScriptKey(VK_TAB);
        ScriptType("1200");
        ScriptClickWindow("BUTTON", "&OK");
        return;
    case Press::Option::ItemsOwnByMouse:
        ScriptWaitVisible("Item Accounts");
        ScriptClickWindow("BUTTON", OwnAccountsCaption);
        ScriptClickWindow("BUTTON", "&OK");
        return;
    case Press::Option::ItemsOwnByMnemonic:
        ScriptWaitVisible("Item Accounts");
        ScriptAltKey('U');
        ScriptKey(VK_RETURN);
        return;
    case Press::Option::ItemsOwnByTab:
        ScriptWaitVisible("Item Accounts");
        ScriptKey(VK_TAB, ScriptShift);
        ScriptKey(VK_SPACE);
        ScriptKey(VK_RETURN);
        return;
    case Press::Option::ItemsOwnTwice:
        ScriptWaitVisible("Item Accounts");
        ScriptClickWindow("BUTTON", OwnAccountsCaption);
        ScriptClickWindow("BUTTON", OwnAccountsCaption);
        ScriptClickWindow("BUTTON", "&OK");
        return;
    }
}

// Called while the main screen is up, so the button's place is known.
inline void ScriptClickMainButton(std::int16_t button) {
    Screen* main = FindScreen(MainScreenId);
    ASSERT_NE(main, nullptr);
    ScreenObject* object = ScrFindObject(main, button);
    ASSERT_NE(object, nullptr);
    ScriptClickAt(WindowCentre(object->WindowHandle()));
    ScriptWaitVisible(OpenTitle);
}

// Appends the steps of one press, up to and including the result box's OK;
// called while the main screen is up.
inline void ScriptPress(const Press& press) {
    ScriptClickMainButton(press.button);
    ScriptCall([] { g_seen.openType = DialogChildText("COMBOBOX"); });
    ScriptType(press.input.c_str());
    ScriptKey(VK_RETURN);
    ScriptWaitVisible(SaveTitle);
    ScriptCall([] { g_seen.proposedName = DialogChildText("EDIT"); });
    if (!press.outputName.empty()) ScriptType(press.outputName.c_str());
    ScriptKey(VK_RETURN);
    ScriptOption(press.option);
    if (press.expectWait) {
        ScriptWaitVisible(WaitTitle);
        ScriptCall(&NoteWaitWindow);
    }
    if (press.stop != Press::Stop::None) {
        ScriptClickWindow("BUTTON", "Stop");
        ScriptWaitVisible("Stop");
        ScriptCall([] { g_seen.stopQuestions += FindWindow(MessageBoxClassName, "Stop") != nullptr ? 1 : 0; });
        // OK ends the conversion, Cancel lets it go on.
        ScriptKey(press.stop == Press::Stop::Cancel ? VK_RETURN : VK_ESCAPE);
    }
    ScriptWaitVisible("Note");
    ScriptCall(&NoteResultBox);
    if (press.saveReport) {
        ScriptClickWindow("BUTTON", "&Yes");
        ScriptWaitVisible("Note");
    }
    ScriptKey(VK_RETURN);
}

class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen = Seen{};
        char folder[] = "/tmp/listxfr-conversion-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        char here[4096] = {};
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        m_previousDirectory = here;
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 1024, 768));
        RegisterListxfrResources();
    }
    void TearDown() override {
        ScriptClear();
        m_context.Drop();
        StopPlatform();
        RegisterResources(nullptr, 0);
        EXPECT_EQ(chdir(m_previousDirectory.c_str()), 0);
        const std::string command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Bytes written into a file of the test's folder; its path.
    std::string WriteIn(const char* name, const std::string& bytes) {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A fixture copied into the test's folder, so that the save dialog
    // opens there and a proposed name is written there.
    std::string CopyIn(const char* name) { return WriteIn(name, ReadFile(Fixture(name))); }

    // Runs the program with the presses, then Quit.
    void RunPresses(const std::vector<Press>& presses) {
        static std::vector<Press> planned;
        planned = presses;
        ScriptWaitVisible(MainTitle);
        ScriptCall([] {
            for (const Press& press : planned) ScriptPress(press);
            ScriptAltKey('Q');
        });
        EXPECT_EQ(RunRecordedShell(), ShellOutcome::Finished);
        EXPECT_EQ(ScriptExhaustedCount(), 0);
    }

    std::string m_folder;
    std::string m_previousDirectory;
    RenewableContext m_context;
};

inline constexpr const char* Converted = "The export file has been converted.  Click OK to continue.";
// An entry of a note's counts as shown: its spaces do not break the line.
inline std::string KeptTogether(std::string entry) {
    for (char& c : entry) c = c == ' ' ? '\xa0' : c;
    return entry;
}

// The note after customers.iif converted without cards for its two jobs.
inline const std::string ConvertedJobsSkipped = "The export file has been converted.\n\nRecords not converted: 2 (" +
                                                KeptTogether("jobs, as no cards for jobs were asked for: 2") +
                                                ").\n\nSave a report of them beside the output file?";
