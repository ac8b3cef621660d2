// Fuzz target: ScrLoadScreen's reader over arbitrary bytes, headless. The
// input is the SCRS record of one extra resource beside the program's own,
// so that its font and picture ids resolve; a screen that loads is shown,
// painted and closed, and each run must leave nothing behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/require.h"
#include "objects/ScreenObject.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/script.h"
#include "platform/window.h"
#include "resources/embedded.h"
#include "screen/frame.h"
#include "screen/framework.h"
#include "screen/modal.h"
#include "screen/screens.h"
#include "support/memory.h"
#include "support/ticks.h"

namespace {

// An id no program screen has; fonts and pictures are looked up below 150.
constexpr int FuzzScreenId = 300;

// The program's table with one more entry, whose bytes each run replaces.
std::vector<ResourceEntry>& Table() {
    static std::vector<ResourceEntry> table;
    return table;
}

// At exit, before LeakSanitizer looks: the fonts, pictures and frame.
void ShutDown() {
    static_cast<void>(ScrShutdown());
    StopPlatform();
    RegisterResources(nullptr, 0);
}

// A clock that moves a tenth of a second at every look, so that a button's
// pressed look (a busy wait of a tenth) costs nothing.
std::uint32_t FastTicks() {
    static std::uint32_t ticks = 0;
    ticks += 100;
    return ticks;
}

// A field that refuses its text on leaving says so in a message box, which
// waits for input: answer it with Enter.
void AnswerWithEnter(const char*) { ScriptKey(VK_RETURN); }

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    static_cast<void>(SetTickSource(&FastTicks));
    SetScriptExhaustedHandler(&AnswerWithEnter);
    Require(StartPlatformWith(BackendKind::Headless, 800, 600) != 0, "the headless platform starts");
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    Table().assign(entries, entries + count);
    Table().push_back(ResourceEntry{0, "SCRS", FuzzScreenId, nullptr, 0});
    RegisterResources(Table().data(), static_cast<int>(Table().size()));
    ScrSetInstance(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT);
    Require(ScrStartup() != 0, "the framework starts with the program's resources");
    std::atexit(ShutDown);
    // Whatever the platform keeps for good after a first screen is made now.
    for (const int id : {2, 5, 6, 7, 128, 129, 130}) {
        Screen* screen = ScrLoadScreen(id, 16);
        Require(screen != nullptr, "every program screen loads");
        ScrShowScreen(screen, 1);
        UpdateWindow(screen->WindowHandle());
        static_cast<void>(ScrCloseAll(0));
    }
    static_cast<void>(ScrPumpMessages());
}

int CountWindows() {
    int count = 0;
    static constexpr auto countOne = [](HWND, LPARAM data) -> BOOL {
        ++*reinterpret_cast<int*>(data);
        return TRUE;
    };
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            countOne(window, data);
            EnumChildWindows(window, countOne, data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

void CheckWhole(Screen* screen) {
    Require(ScrIsScreen(screen) == 1, "a loaded screen is registered");
    Require(ScreenRegistry().Count() == 1, "only the loaded screen is registered");
    Require(screen->WindowHandle() != nullptr && IsWindow(screen->WindowHandle()), "a loaded screen has its window");
    for (std::int16_t i = 0; i < screen->ObjectCount(); ++i) {
        const ScreenObject* object = screen->ObjectAt(i);
        Require(object != nullptr, "every object of a loaded screen is there");
        Require(object->WindowHandle() != nullptr, "every object of a loaded screen has its window");
        Require(GetParent(object->WindowHandle()) == screen->WindowHandle(), "object windows are the screen's children");
    }
}

// The keys a user would press: focus to every object, round the tab stops
// both ways, the arrows, Enter and Escape. No handler is set, so the
// screen stays open.
void PressKeys(Screen* screen) {
    for (std::int16_t i = 0; i < screen->ObjectCount(); ++i) {
        static_cast<void>(ScrSetFocusObject(screen, screen->ObjectAt(i)->Id(), SelectAll));
    }
    ScrEvent tab{};
    tab.character = 9;
    for (std::int16_t i = 0; i <= screen->ObjectCount(); ++i) static_cast<void>(screen->Key(tab));
    tab.modifiers = EvShift;
    static_cast<void>(screen->Key(tab));
    for (const std::uint8_t arrow : {std::uint8_t{37}, std::uint8_t{38}, std::uint8_t{39}, std::uint8_t{40}}) {
        ScrEvent key{};
        key.character = arrow;
        key.arrowKey = 1;
        static_cast<void>(screen->Key(key));
    }
    for (const std::uint8_t character : {std::uint8_t{13}, std::uint8_t{27}, std::uint8_t{'a'}}) {
        ScrEvent key{};
        key.character = character;
        static_cast<void>(screen->Key(key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    // The record is copied when loaded, so the fuzzer's bytes may be borrowed;
    // the platform keeps a copy of the table, so it is installed again.
    ResourceEntry& entry = Table().back();
    entry.data = data;
    entry.size = static_cast<std::uint32_t>(size);
    RegisterResources(Table().data(), static_cast<int>(Table().size()));
    const std::int64_t liveBefore = MemLiveBlocks();
    const int windowsBefore = CountWindows();
    Screen* screen = ScrLoadScreen(FuzzScreenId, 16);
    if (screen != nullptr) {
        CheckWhole(screen);
        ScrShowScreen(screen, 1);
        UpdateWindow(screen->WindowHandle());
        static_cast<void>(ScrPumpMessages());
        PressKeys(screen);
        static_cast<void>(ScrPumpMessages());
        Require(ScrIsScreen(screen) == 1, "keys without handlers leave the screen open");
    }
    static_cast<void>(ScrCloseAll(0));
    ScriptClear();
    Require(ScreenRegistry().Count() == 0, "no screen stays registered");
    Require(ModalStack().Count() == 0, "no screen stays on the modal stack");
    Require(MemLiveBlocks() == liveBefore, "every block of the screen is given back");
    Require(CountWindows() == windowsBefore, "every window of the screen is destroyed");
    return 0;
}
