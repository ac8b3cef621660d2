// The backend without a display. Input comes from a script of steps, one
// step played each time the message queue runs dry.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/backends/backends.h"
#include "platform/kernel.h"
#include "platform/script.h"
#include "platform/window.h"

namespace {

// Queues scripted input and hands it to the message loop one event at a time, standing in for a
// person at a display. The Script functions build events or deferred steps and append them through
// AddStep to one global queue. Read and Wait reach Step, which works on the front entry until it
// yields an event, runs a callback or finds it must wait. Clicks on windows and waits for titles
// look their window up only when their turn comes. Report handles a click without a target, a wait
// that is not met and an empty queue.
struct ScriptStep {
    enum class Kind { Events, ClickWindow, WaitVisible, Call };
    // The kind decides which fields count: Events uses events, ClickWindow uses className and text
    // with their any flags, WaitVisible uses text alone, and Call uses call.
    Kind kind = Kind::Events;
    std::deque<InputEvent> events;
    std::string className;
    bool anyClass = true;
    std::string text;
    bool anyText = true;
    std::function<void()> call;
};

// The script functions fill this queue without needing a backend object. A step stays at the front
// until its last event is taken.
std::deque<ScriptStep> g_script;
// Reports since the last step was added or the script was reset.
int g_exhausted = 0;
// Counts Present calls; ResetScript leaves it alone, so compare two readings rather than expecting
// a start from zero.
int g_presents = 0;
ScriptExhaustedHandler g_handler = nullptr;
// After this many reports a test would only spin: stop it.
constexpr int ExhaustedLimit = 3;

// The time set here is that of queueing; TakeEvent stamps the event again when it is played.
InputEvent Event(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    event.time = GetTickCount();
    return event;
}

InputEvent Mouse(InputEvent::Kind kind, POINT point, int button) {
    InputEvent event = Event(kind);
    event.point = point;
    event.button = button;
    return event;
}

InputEvent Key(InputEvent::Kind kind, int virtualKey) {
    InputEvent event = Event(kind);
    event.virtualKey = virtualKey;
    return event;
}

// Every step enters the queue here, so a handler that adds input from within Report also clears
// the count before Report tests it against the limit.
void AddStep(ScriptStep step) {
    // New input means the program is no longer stuck.
    g_exhausted = 0;
    g_script.push_back(std::move(step));
}

void AddEvents(std::deque<InputEvent> events) {
    ScriptStep step;
    step.events = std::move(events);
    AddStep(std::move(step));
}

// Gives one move, then a press and a release for each time: two times make five events. The move
// carries button 0 and puts the pointer in place before the first press.
void AddClick(std::deque<InputEvent>& events, POINT point, int button, int times) {
    events.push_back(Mouse(InputEvent::Kind::MouseMove, point, 0));
    for (int i = 0; i < times; ++i) {
        events.push_back(Mouse(InputEvent::Kind::MouseDown, point, button));
        events.push_back(Mouse(InputEvent::Kind::MouseUp, point, button));
    }
}

// The order is Shift, Control, Alt for presses and releases alike. The caller passes KeyDown
// before the main key and KeyUp after it.
void AddModifiers(std::deque<InputEvent>& events, int modifiers, InputEvent::Kind kind) {
    if ((modifiers & ScriptShift) != 0) events.push_back(Key(kind, VK_SHIFT));
    if ((modifiers & ScriptControl) != 0) events.push_back(Key(kind, VK_CONTROL));
    if ((modifiers & ScriptAlt) != 0) events.push_back(Key(kind, VK_MENU));
}

// US keyboard: which key (and whether Shift) types a character.
bool KeyForCharacter(unsigned char c, int* key, bool* shift) {
    static const char* const Shifted = ")!@#$%^&*(";
    *shift = false;
    // Letter keys use the capital's code, so 'c' gives key 'C' without Shift and 'C' gives the
    // same key with it.
    if (c >= 'a' && c <= 'z') { *key = c - 'a' + 'A'; return true; }
    if (c >= 'A' && c <= 'Z') { *key = c; *shift = true; return true; }
    if (c >= '0' && c <= '9') { *key = c; return true; }
    // The position in Shifted is the digit on the same key: '%' stands at index 5, so it becomes
    // Shift and '5'.
    for (int i = 0; i < 10; ++i) {
        if (Shifted[i] == static_cast<char>(c)) { *key = '0' + i; *shift = true; return true; }
    }
    struct Pair { char plain; char shifted; int key; };
    static const Pair Pairs[] = {
        {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS}, {'[', '{', VK_OEM_4}, {']', '}', VK_OEM_6},
        {'\\', '|', VK_OEM_5}, {';', ':', VK_OEM_1}, {'\'', '"', VK_OEM_7}, {',', '<', VK_OEM_COMMA},
        {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3}, {' ', ' ', VK_SPACE},
    };
    for (const Pair& pair : Pairs) {
        // The plain form is tested first, so a space, which is the same in both columns, needs no
        // Shift.
        if (pair.plain == static_cast<char>(c)) { *key = pair.key; return true; }
        if (pair.shifted == static_cast<char>(c)) { *key = pair.key; *shift = true; return true; }
    }
    return false;
}

void AddTyped(std::deque<InputEvent>& events, unsigned char c) {
    int key = 0;
    bool shift = false;
    // These characters become bare key presses that carry no character. Both '\r' and '\n' give
    // VK_RETURN, so a "\r\n" pair presses Enter twice.
    if (c == '\r' || c == '\n' || c == '\t' || c == '\b' || c == 27) {
        key = c == '\t' ? VK_TAB : c == '\b' ? VK_BACK : c == 27 ? VK_ESCAPE : VK_RETURN;
        events.push_back(Key(InputEvent::Kind::KeyDown, key));
        events.push_back(Key(InputEvent::Kind::KeyUp, key));
        return;
    }
    // A character without a key in the tables, such as 0xE9, arrives as Text, with no key events
    // around it.
    if (!KeyForCharacter(c, &key, &shift)) {
        InputEvent text = Event(InputEvent::Kind::Text);
        text.character = c;
        events.push_back(text);
        return;
    }
    // Shift must enclose the key: 'A' gives Shift down, A down, A up, Shift up, while 'a' gives
    // only the middle two. The character travels on the press alone.
    if (shift) events.push_back(Key(InputEvent::Kind::KeyDown, VK_SHIFT));
    InputEvent press = Key(InputEvent::Kind::KeyDown, key);
    press.character = c;
    events.push_back(press);
    events.push_back(Key(InputEvent::Kind::KeyUp, key));
    if (shift) events.push_back(Key(InputEvent::Kind::KeyUp, VK_SHIFT));
}

struct WindowQuery {
    const ScriptStep* step;
    HWND found;
};

// A hidden window never matches. The class is compared without regard to case, the title exactly,
// and a criterion whose any flag is set is skipped.
bool Matches(HWND window, const ScriptStep& step) {
    if (!IsWindowVisible(window)) return false;
    char buffer[256];
    if (!step.anyClass) {
        GetClassName(window, buffer, sizeof(buffer));
        if (strcasecmp(buffer, step.className.c_str()) != 0) return false;
    }
    if (!step.anyText) {
        GetWindowText(window, buffer, sizeof(buffer));
        if (step.text != buffer) return false;
    }
    return true;
}

// Enumeration callback: FALSE stops the enumeration at the first match, which keeps a later window
// from replacing it.
BOOL FindChild(HWND window, LPARAM data) {
    auto* query = reinterpret_cast<WindowQuery*>(data);
    if (Matches(window, *query->step)) {
        query->found = window;
        return FALSE;
    }
    return TRUE;
}

// Tries the top-level window itself, then its children. A match among the children ends only the
// inner enumeration, so found is tested to end the outer one too.
BOOL FindTop(HWND window, LPARAM data) {
    auto* query = reinterpret_cast<WindowQuery*>(data);
    if (FindChild(window, data) == FALSE) return FALSE;
    EnumChildWindows(window, FindChild, data);
    return query->found == nullptr ? TRUE : FALSE;
}

// The query lives on this stack frame and its address goes through LPARAM; the callbacks finish
// before EnumWindows returns. Null when nothing matches.
HWND FindScriptWindow(const ScriptStep& step) {
    WindowQuery query{&step, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// Tells the handler, or without one prints the reason and posts a quit so that the loop can end.
void Report(const std::string& reason) {
    ++g_exhausted;
    if (g_handler != nullptr) {
        g_handler(reason.c_str());
    } else {
        std::fprintf(stderr, "headless input script: %s\n", reason.c_str());
        PostQuitMessage(0);
    }
    // Tested after the handler has run: if it added a step the count is 0 again and the program
    // goes on. Otherwise the third report in a row aborts.
    if (g_exhausted >= ExhaustedLimit) {
        std::fprintf(stderr, "headless input script: still waiting after %d reports, stopping\n", g_exhausted);
        std::abort();
    }
}

class HeadlessBackend final : public Backend {
public:
    int Open(int width, int height) override {
        m_size = SIZE{width, height};
        return 1;
    }
    SIZE DesktopSize() const override { return m_size; }
    void Present(const Framebuffer&, const RECT&) override { ++g_presents; }
    int PollEvent(InputEvent* event) override { return Step(event); }
    // The timeout is ignored, since with no display nothing can arrive by waiting. The result is 0
    // even when the handler has just queued input; the next read plays it.
    int WaitEvent(InputEvent* event, int) override {
        if (Step(event) != 0) return 1;
        // Step leaves a WaitVisible at the front when its window is not there. It is reported and
        // then dropped, so that the steps behind it get their turn.
        if (!g_script.empty() && g_script.front().kind == ScriptStep::Kind::WaitVisible) {
            Report("waiting for a window titled \"" + g_script.front().text + "\" that is not visible");
            g_script.pop_front();
        } else {
            Report("the script has run out while the program waits for input");
        }
        return 0;
    }
    void SetTitle(const char*) override {}
    int DisplayFramesWindow() override { return m_framed; }
    int SetClipboardText(const std::string& text) override {
        m_clipboard = text;
        return 1;
    }
    int GetClipboardText(std::string* text) override {
        *text = m_clipboard;
        return 1;
    }
    // The script plays one step for each read, at once.
    int Read(InputLoop& loop, bool) override {
        (void)loop.ReadDue(true);
        loop.BeforeRead();
        InputEvent event;
        // A step that ran without input gives an event of Kind::None, which still counts as
        // something that came.
        if (PollEvent(&event) == 0) return 0;
        loop.Take(event);
        return 1;
    }
    // What a display holds between reads; the script plays only when asked.
    void TakeWaiting(InputLoop&) override {}
    // Plays what the script can; reports when it has run dry.
    int Wait(InputLoop& loop) override {
        // The loop's own read comes first; only when it brings nothing may WaitEvent report.
        if (loop.ReadAgain() != 0) return 1;
        InputEvent event;
        if (WaitEvent(&event, 0) == 0) return 0;
        loop.Take(event);
        return 1;
    }

private:
    // Removes the event, and the step with its last one. The step reference is dead after that, so
    // the pop comes last.
    void TakeEvent(ScriptStep& step, InputEvent* event) {
        *event = step.events.front();
        event->time = GetTickCount();
        step.events.pop_front();
        // The backend's own state changes as the event is handed out, so DesktopSize and
        // DisplayFramesWindow already agree with it when the loop handles it.
        if (event->kind == InputEvent::Kind::Resize) m_size = event->size;
        if (event->kind == InputEvent::Kind::Framing) m_framed = event->framed;
        if (step.events.empty()) g_script.pop_front();
    }

    // The click on a window becomes the events of a click at its centre;
    // false (the step gone, the script failed) when there is no such window.
    static bool TurnIntoClick(ScriptStep& step) {
        HWND window = FindScriptWindow(step);
        if (window == nullptr) {
            // The message is built before the pop, because step refers to the entry that the pop
            // destroys.
            const std::string what = "no visible window of class \"" + (step.anyClass ? "*" : step.className) +
                                     "\" with text \"" + (step.anyText ? "*" : step.text) + "\" to click";
            g_script.pop_front();
            Report(what);
            return false;
        }
        std::deque<InputEvent> events;
        AddClick(events, WindowCentre(window), 1, 1);
        // The step is rewritten in place, keeping its turn ahead of later steps. Step then finds
        // it as Events and plays move, press and release in three calls.
        step.kind = ScriptStep::Kind::Events;
        step.events = std::move(events);
        return true;
    }

    // 1 with an event, or with Kind::None when a step ran without one.
    int Step(InputEvent* event) {
        while (!g_script.empty()) {
            ScriptStep& step = g_script.front();
            switch (step.kind) {
            case ScriptStep::Kind::Events:
                // An empty step, as ScriptType makes from text without characters, is skipped
                // without using up a read.
                if (step.events.empty()) {
                    g_script.pop_front();
                    continue;
                }
                TakeEvent(step, event);
                return 1;
            case ScriptStep::Kind::ClickWindow:
                if (TurnIntoClick(step)) continue;
                *event = InputEvent{};
                return 1;
            case ScriptStep::Kind::WaitVisible: {
                HWND window = FindWindow(nullptr, step.text.c_str());
                // The step stays queued, so the title is looked for again at the next read.
                if (window == nullptr || !IsWindowVisible(window)) return 0;
                g_script.pop_front();
                *event = InputEvent{};
                return 1;
            }
            case ScriptStep::Kind::Call: {
                // The function is moved out and its step popped before the call, so the callback
                // may add steps or clear the script without destroying itself while it runs.
                std::function<void()> call = std::move(step.call);
                g_script.pop_front();
                if (call) call();
                *event = InputEvent{};
                return 1;
            }
            }
        }
        return 0;
    }

    SIZE m_size{};
    int m_framed = 0;
    std::string m_clipboard;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

// Empties the queue and the report count; the handler and the present count stay.
void ResetScript() {
    g_script.clear();
    g_exhausted = 0;
}

void ScriptClickAt(POINT point) {
    std::deque<InputEvent> events;
    AddClick(events, point, 1, 1);
    AddEvents(std::move(events));
}

// Nothing marks the second press as a double click; it is only a second press at the same point.
void ScriptDoubleClickAt(POINT point) {
    std::deque<InputEvent> events;
    AddClick(events, point, 1, 2);
    AddEvents(std::move(events));
}

void ScriptRightClickAt(POINT point) {
    std::deque<InputEvent> events;
    AddClick(events, point, 2, 1);
    AddEvents(std::move(events));
}

// A null class or text matches any window. The lookup waits until the step is played, so the
// window need not exist yet.
void ScriptClickWindow(const char* className, const char* text) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::ClickWindow;
    step.anyClass = className == nullptr;
    step.className = className != nullptr ? className : "";
    step.anyText = text == nullptr;
    step.text = text != nullptr ? text : "";
    AddStep(std::move(step));
}

// A drag is this, then ScriptMouseMove, then ScriptMouseUp, each a step of its own.
void ScriptMouseDown(POINT point) {
    AddEvents({Mouse(InputEvent::Kind::MouseMove, point, 0), Mouse(InputEvent::Kind::MouseDown, point, 1)});
}

void ScriptMouseUp(POINT point) {
    AddEvents({Mouse(InputEvent::Kind::MouseMove, point, 0), Mouse(InputEvent::Kind::MouseUp, point, 1)});
}

void ScriptMouseMove(POINT point) { AddEvents({Mouse(InputEvent::Kind::MouseMove, point, 0)}); }

void ScriptWheel(POINT point, int notches) {
    InputEvent wheel = Mouse(InputEvent::Kind::MouseWheel, point, 0);
    wheel.wheel = notches;
    AddEvents({Mouse(InputEvent::Kind::MouseMove, point, 0), wheel});
}

void ScriptKey(int virtualKey, int modifiers) {
    std::deque<InputEvent> events;
    AddModifiers(events, modifiers, InputEvent::Kind::KeyDown);
    InputEvent press = Key(InputEvent::Kind::KeyDown, virtualKey);
    // A plain key that types a character carries it, as a keyboard's would.
    if ((modifiers & (ScriptControl | ScriptAlt)) == 0) {
        const bool shift = (modifiers & ScriptShift) != 0;
        // Key 'A' (65) carries 'a' (97) without Shift and 'A' with it. A digit with Shift carries
        // no character here; ScriptType supplies the shifted signs.
        if (virtualKey >= 'A' && virtualKey <= 'Z') press.character = static_cast<unsigned char>(shift ? virtualKey : virtualKey + 32);
        else if (virtualKey >= '0' && virtualKey <= '9' && !shift) press.character = static_cast<unsigned char>(virtualKey);
        else if (virtualKey == VK_SPACE) press.character = ' ';
    }
    events.push_back(press);
    events.push_back(Key(InputEvent::Kind::KeyUp, virtualKey));
    AddModifiers(events, modifiers, InputEvent::Kind::KeyUp);
    AddEvents(std::move(events));
}

// Carries no character, unlike ScriptKey, even for a letter key.
void ScriptKeyDown(int virtualKey) { AddEvents({Key(InputEvent::Kind::KeyDown, virtualKey)}); }

void ScriptKeyUp(int virtualKey) { AddEvents({Key(InputEvent::Kind::KeyUp, virtualKey)}); }

void ScriptAltKey(int virtualKey) { ScriptKey(virtualKey, ScriptAlt); }

// The whole text is one step, so "ab" adds one step of four events.
void ScriptType(const char* text) {
    if (text == nullptr) return;
    std::deque<InputEvent> events;
    for (const char* p = text; *p != '\0'; ++p) AddTyped(events, static_cast<unsigned char>(*p));
    AddEvents(std::move(events));
}

void ScriptCloseRequest() { AddEvents({Event(InputEvent::Kind::Quit)}); }

void ScriptKeyboardTaken() { AddEvents({Event(InputEvent::Kind::KeyboardTaken)}); }

void ScriptTerminate() { AddEvents({Event(InputEvent::Kind::Terminate)}); }

void ScriptLoseDisplay() { AddEvents({Event(InputEvent::Kind::DisplayLost)}); }

void ScriptDisplayFramed(int framed) {
    InputEvent event = Event(InputEvent::Kind::Framing);
    event.framed = framed;
    AddEvents({event});
}

void ScriptResizeDesktop(int width, int height) {
    InputEvent event = Event(InputEvent::Kind::Resize);
    event.size = SIZE{width, height};
    AddEvents({event});
}

// Holds back the steps behind it until a visible window has this title, or until a wait reports it
// and gives up.
void ScriptWaitVisible(const char* title) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::WaitVisible;
    step.text = title != nullptr ? title : "";
    AddStep(std::move(step));
}

void ScriptCall(std::function<void()> call) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Call;
    step.call = std::move(call);
    AddStep(std::move(step));
}

// Unlike ResetScript, keeps the report count.
void ScriptClear() { g_script.clear(); }

// Counts steps, not events: a click counts as one until its release has been taken.
int ScriptRemaining() { return static_cast<int>(g_script.size()); }

void SetScriptExhaustedHandler(ScriptExhaustedHandler handler) { g_handler = handler; }

int ScriptExhaustedCount() { return g_exhausted; }

int HeadlessPresentCount() { return g_presents; }
