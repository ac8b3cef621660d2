// The message queue: sent messages call the procedure at once; posted ones,
// input, paints and timers are taken in that order. WM_PAINT and WM_TIMER
// are generated when nothing else is waiting, never posted.
#include <algorithm>
#include <csignal>

#include "platform/detail/services.h"
#include "platform/window/internal.h"
#include "support/ticks.h"

namespace {

// The display is asked for new events at most this often from PeekMessage.
constexpr DWORD PollIntervalMs = 4;
// The longest sleep of a wait, so requests of a second copy are answered.
constexpr int LongestWaitMs = 250;

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

void Stamp(MSG* msg) {
    WindowManager& manager = Manager();
    msg->time = GetTickCount();
    msg->pt = manager.cursor;
}

bool TakePosted(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    auto& posted = Manager().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    return false;
}

// Turns waiting input into queued messages, one event at a time, so that
// capture and focus are those in force when the event is taken.
bool ConvertInput() {
    WindowManager& manager = Manager();
    while (!manager.input.empty()) {
        const InputEvent event = manager.input.front();
        manager.input.pop_front();
        MSG msg{};
        bool produced = false;
        ProcessInputEvent(event, &msg, &produced);
        if (produced) {
            manager.posted.push_back(msg);
            return true;
        }
        if (!manager.posted.empty()) return true;
    }
    return false;
}

bool TakePaint(MSG* msg, HWND window) {
    WindowData* target = NextWindowToPaint();
    if (target == nullptr) return false;
    if (window != nullptr && target->handle != window && !IsChild(window, target->handle)) return false;
    *msg = MSG{target->handle, WM_PAINT, 0, 0, 0, {}};
    Stamp(msg);
    return true;
}

bool TakeTimer(MSG* msg, HWND window, bool remove) {
    WindowManager& manager = Manager();
    const DWORD now = GetTickCount();
    for (TimerEntry& timer : manager.timers) {
        if (static_cast<std::int32_t>(now - timer.due) < 0) continue;
        if (window != nullptr && timer.window != window) continue;
        *msg = MSG{timer.window, WM_TIMER, timer.id, 0, 0, {}};
        Stamp(msg);
        if (remove) timer.due = now + timer.period;
        return true;
    }
    return false;
}

int MillisecondsToNextTimer() {
    WindowManager& manager = Manager();
    if (manager.timers.empty()) return LongestWaitMs;
    const DWORD now = GetTickCount();
    int wait = LongestWaitMs;
    for (const TimerEntry& timer : manager.timers) {
        const std::int32_t left = static_cast<std::int32_t>(timer.due - now);
        wait = std::min(wait, std::max(0, static_cast<int>(left)));
    }
    return wait;
}

bool Fetch(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    WindowManager& manager = Manager();
    for (;;) {
        if (TakePosted(msg, window, filterMin, filterMax, remove)) return true;
        if (!ConvertInput()) break;
    }
    const bool wantsAll = filterMin == 0 && filterMax == 0;
    // The quit message passes every filter, so a filtered loop ends too.
    if (manager.quitPosted) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(manager.quitCode), 0, 0, {}};
        Stamp(msg);
        if (remove) manager.quitPosted = false;
        return true;
    }
    if ((wantsAll || (WM_PAINT >= filterMin && WM_PAINT <= filterMax)) && TakePaint(msg, window)) return true;
    if ((wantsAll || (WM_TIMER >= filterMin && WM_TIMER <= filterMax)) && TakeTimer(msg, window, remove)) return true;
    return false;
}

void Remember(const MSG& msg) { Manager().current = msg; }

}  // namespace

void CollectGraveyard() {
    WindowManager& manager = Manager();
    if (manager.sendDepth == 0 && manager.dispatchDepth == 0) manager.graveyard.clear();
}

namespace {

// A signal noted by its handler becomes input like the display's own.
bool QueueTerminationSignal() {
    const int number = TakeTerminationSignal();
    if (number == 0) return false;
    InputEvent event;
    event.kind = number == SIGTERM ? InputEvent::Kind::Terminate : InputEvent::Kind::Quit;
    event.time = GetTickCount();
    Manager().input.push_back(event);
    return true;
}

}  // namespace

namespace {

// The window manager's input list as the backend fills it.
class ManagerInput final : public InputLoop {
public:
    bool ReadDue(bool force) override {
        WindowManager& manager = Manager();
        const DWORD now = GetTickCount();
        if (!force && now - manager.lastPoll < PollIntervalMs) return false;
        manager.lastPoll = now;
        return true;
    }
    void BeforeRead() override { ServiceInstanceRequests(); }
    void Take(const InputEvent& event) override {
        NoteAsyncInput(event);
        Manager().input.push_back(event);
    }
    void PresentDrawn() override { PresentDirty(); }
    int ReadAgain() override { return PollBackend(true); }
    int MillisecondsToNextTimer() override { return ::MillisecondsToNextTimer(); }
};

}  // namespace

// Moves new display events into the input list; 1 when any arrived. The
// headless backend plays one script step per call.
int PollBackend(bool force) {
    WindowManager& manager = Manager();
    if (manager.backend == nullptr) return 0;
    if (QueueTerminationSignal()) return 1;
    if (manager.displayLost) return 0;
    ManagerInput loop;
    return manager.backend->Read(loop, force);
}

void DiscardTypedKeys(HWND window, DWORD milliseconds) {
    WindowManager& manager = Manager();
    if (!manager.started || manager.backend == nullptr) return;
    if (!manager.displayLost) {
        ManagerInput loop;
        manager.backend->TakeWaiting(loop);
    }
    // Releases stay, so that no key is left down.
    auto typed = [](const InputEvent& event) {
        return event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::Text;
    };
    manager.input.erase(std::remove_if(manager.input.begin(), manager.input.end(), typed), manager.input.end());
    auto typedMessage = [](const MSG& msg) {
        return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR ||
               msg.message == WM_SYSCHAR;
    };
    manager.posted.erase(std::remove_if(manager.posted.begin(), manager.posted.end(), typedMessage),
                         manager.posted.end());
    manager.typeAheadWindow = window;
    manager.typeAheadStart = GetTickCount();
    manager.typeAheadMs = milliseconds;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* data = FindWindowData(window);
    if (data == nullptr) return 0;
    WNDPROC procedure = data->procedure != nullptr ? data->procedure : DefWindowProc;
    WindowManager& manager = Manager();
    ++manager.sendDepth;
    const LRESULT result = procedure(window, message, wParam, lParam);
    --manager.sendDepth;
    return result;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && FindWindowData(window) == nullptr) return FALSE;
    MSG msg{window, message, wParam, lParam, 0, {}};
    Stamp(&msg);
    Manager().posted.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    WindowManager& manager = Manager();
    manager.quitPosted = true;
    manager.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (msg == nullptr || !Manager().started) return FALSE;
    CollectGraveyard();
    const bool removing = (remove & PM_REMOVE) != 0;
    if (Fetch(msg, window, filterMin, filterMax, removing)) {
        if (removing) Remember(*msg);
        return TRUE;
    }
    // Events that make no message (a click on a disabled window) must not
    // end the peek while more input is waiting.
    while (PollBackend(false) != 0) {
        if (Fetch(msg, window, filterMin, filterMax, removing)) {
            if (removing) Remember(*msg);
            return TRUE;
        }
        // Messages the filter passes over are waiting: the queue has not
        // run dry, so a filtered peek takes no more input (nor script steps).
        if (!Manager().posted.empty()) break;
    }
    // The queue has run dry: what was painted is shown now, not at the next
    // poll (a pump during long work may not come back for a while).
    PresentDirty();
    return FALSE;
}

namespace {

// Waits for the display (or plays the headless script) until something new
// arrives, whatever is already queued. 0 when the headless script has run
// dry and nothing will come.
int WaitForEvents() {
    WindowManager& manager = Manager();
    if (QueueTerminationSignal()) return 1;
    PresentDirty();
    ServiceInstanceRequests();
    ManagerInput loop;
    return manager.backend->Wait(loop);
}

}  // namespace

BOOL WaitMessage() {
    WindowManager& manager = Manager();
    if (!manager.started) return FALSE;
    MSG msg{};
    for (;;) {
        if (Fetch(&msg, nullptr, 0, 0, false)) return TRUE;
        if (WaitForEvents() != 0) continue;
        if (Fetch(&msg, nullptr, 0, 0, false)) return TRUE;
        // Nothing will ever come: let the caller see the quit message.
        if (!manager.quitPosted && manager.posted.empty()) PostQuitMessage(0);
        return TRUE;
    }
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    WindowManager& manager = Manager();
    if (msg == nullptr || !manager.started) return FALSE;
    CollectGraveyard();
    for (;;) {
        if (Fetch(msg, window, filterMin, filterMax, true)) {
            Remember(*msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Messages that do not pass the filter must not make this spin.
        if (WaitForEvents() == 0 && !manager.quitPosted && manager.posted.empty()) PostQuitMessage(0);
    }
}

namespace {

// Keys that type a control character of their own.
int ControlCharacter(int key, bool control) {
    switch (key) {
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    default: break;
    }
    return control && key >= 'A' && key <= 'Z' ? key - 'A' + 1 : 0;
}

// With Alt the display gives no text; the key says which character.
int SystemCharacter(int key, bool shift) {
    if (key >= 'A' && key <= 'Z') return shift ? key : key - 'A' + 'a';
    if (key >= '0' && key <= '9') return key;
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_PERIOD: return '.';
    default: break;
    }
    return 0;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    const int key = static_cast<int>(msg->wParam);
    // A key press that typed a character carries it in its scan-code byte.
    int character = msg->message == WM_KEYDOWN ? static_cast<int>((msg->lParam >> 16) & 0xFF) : 0;
    if (character == 0) character = ControlCharacter(key, GetKeyState(VK_CONTROL) < 0);
    if (character == 0 && msg->message == WM_SYSKEYDOWN) character = SystemCharacter(key, GetKeyState(VK_SHIFT) < 0);
    if (character == 0) return FALSE;
    const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Ahead of anything posted later, as the character belongs to this key.
    MSG typed{msg->hwnd, message, static_cast<WPARAM>(character), msg->lParam, msg->time, msg->pt};
    Manager().posted.push_front(typed);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    WindowData* data = FindWindowData(msg->hwnd);
    if (data == nullptr) return 0;
    WindowManager& manager = Manager();
    Remember(*msg);
    ++manager.dispatchDepth;
    const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    --manager.dispatchDepth;
    if (msg->message == WM_PAINT) {
        // A procedure that ignored WM_PAINT would otherwise get it forever.
        if (WindowData* after = FindWindowData(msg->hwnd); after != nullptr) {
            after->update.clear();
            after->erase = false;
            after->frameDirty = false;
        }
    }
    return result;
}

BOOL InSendMessage() { return FALSE; }

DWORD GetMessageTime() { return Manager().current.time; }

DWORD GetMessagePos() {
    const POINT pt = Manager().current.pt;
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

UINT SetTimer(HWND window, UINT id, UINT elapseMs, void*) {
    if (window == nullptr || FindWindowData(window) == nullptr) return 0;
    WindowManager& manager = Manager();
    const UINT period = std::max(1u, elapseMs);
    for (TimerEntry& timer : manager.timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = period;
            timer.due = GetTickCount() + period;
            return id != 0 ? id : 1;
        }
    }
    manager.timers.push_back(TimerEntry{window, id, period, GetTickCount() + period});
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& timers = Manager().timers;
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const TimerEntry& t) { return t.window == window && t.id == id; }),
                 timers.end());
    return timers.size() != before ? TRUE : FALSE;
}
