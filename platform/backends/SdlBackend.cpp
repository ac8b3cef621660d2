// The backend on a real display: one SDL2 window shows the virtual desktop
// through a streaming texture, scaled by a whole factor.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/backends/backends.h"
#include "platform/backends/windowplan.h"
#include "platform/backends/x11link.h"
#include "platform/detail/services.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "support/codepage.h"

namespace {

// Maps an SDL key to its virtual-key code, or 0 when there is none; OnKey then drops the press,
// while text the key types can still arrive as a Text event. The ranges work because both sides
// number these keys in sequence: SDLK_c becomes 'C'. Keypad 0 stands apart because SDL numbers it
// after keypad 9.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int>(key - SDLK_a) + 'A';
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key - SDLK_0) + '0';
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int>(key - SDLK_F1) + VK_F1;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<int>(key - SDLK_KP_1) + VK_NUMPAD1;
    switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: break;
    }
    return 0;
}

// Latin-1 codes equal Unicode code points, so two bytes are enough for the upper half: 0xE9
// becomes 0xC3 0xA9.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Without a sound card or a sound server, trying the audio drivers only
// fills the terminal with their complaints.
bool SoundServiceLikely() {
    // Checks for the sound device folder first, then for the sockets of PulseAudio and PipeWire in
    // the user's runtime folder.
    if (access("/dev/snd", F_OK) == 0) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return false;
    const std::string folder = runtime;
    return access((folder + "/pulse/native").c_str(), F_OK) == 0 || access((folder + "/pipewire-0").c_str(), F_OK) == 0;
}

bool IsRealDriver(const char* driver) {
    if (driver == nullptr) return false;
    const std::string name = driver;
    return name == "x11" || name == "wayland";
}

std::string NoDisplayReason() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string reason = "no X server or Wayland compositor answers";
    if (x != nullptr && x[0] != '\0') reason += std::string(" (DISPLAY=") + x + ")";
    if (wayland != nullptr && wayland[0] != '\0') reason += std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
    return reason;
}

// Waits for any of the descriptors (those below 0 are left out).
void WaitForDescriptors(const int* descriptors, int count, int timeoutMs) {
    // Room for four descriptors; more would be ignored. With none left to watch, poll still sleeps
    // for the timeout.
    pollfd watch[4];
    int used = 0;
    for (int i = 0; i < count && used < 4; ++i) {
        if (descriptors[i] >= 0) watch[used++] = pollfd{descriptors[i], POLLIN, 0};
    }
    // The result is not needed: callers look at their own sources afterwards, whether poll ended
    // by data, by timeout or by a signal.
    static_cast<void>(poll(watch, static_cast<nfds_t>(used), timeoutMs));
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        // A dead connection is not taken down: every call would fail in the
        // display library, and the process is ending.
        if (X11ConnectionLost()) return;
        for (SDL_Cursor* cursor : m_cursors) {
            if (cursor != nullptr) SDL_FreeCursor(cursor);
        }
        if (m_audio != 0) SDL_CloseAudioDevice(m_audio);
        if (m_audioTried) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
        if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
        if (m_window != nullptr) SDL_DestroyWindow(m_window);
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int Start(std::string* error) {
        // Software rendering: the default loads a software OpenGL stack that
        // costs about 100 MB and a dozen threads for nothing.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // Signals are the message loop's (CatchTerminationSignals), not a
        // quit event that cannot tell SIGINT from SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Only drivers that show a window; a driver the user names still wins.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = NoDisplayReason();
            return 0;
        }
        // When no display answers, the library falls back to drivers that
        // show nothing: the program would run unseen and hold the lock.
        if (!IsRealDriver(SDL_GetCurrentVideoDriver())) {
            *error = NoDisplayReason();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_videoStarted = false;
            return 0;
        }
        m_videoStarted = true;
        return 1;
    }

    int Open(int width, int height) override {
        SDL_Rect usable{0, 0, 0, 0};
        const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
        const SIZE screen = known ? SIZE{usable.w, usable.h} : SIZE{0, 0};
        const char* scale = std::getenv("LISTXFR_SCALE");
        // First at the size a framed window gets, so that the display can be
        // asked whether a window manager runs.
        WindowPlan plan = PlanWindow(scale, screen, SIZE{FrameRoomX, FrameRoomY}, SIZE{width, height});
        m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, plan.desktop.cx * plan.scale,
                                    plan.desktop.cy * plan.scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (m_window == nullptr) return 0;
        static_cast<void>(AttachX11(m_window));
        X11KeepScreenOnMap(m_window);
        if (known) plan = Maximize(usable, scale, SIZE{width, height}, plan);
        if (!plan.note.empty()) std::fprintf(stderr, "%s\n", plan.note.c_str());
        m_scale = plan.scale;
        m_size = plan.desktop;
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (m_renderer == nullptr) return 0;
        // Smaller than this, the main screen would no longer fit.
        SDL_SetWindowMinimumSize(m_window, std::min<int>(m_size.cx, SmallestDesktopWidth) * m_scale,
                                 std::min<int>(m_size.cy, SmallestDesktopHeight) * m_scale);
        if (!MakeTexture()) return 0;
        SDL_StartTextInput();
        return 1;
    }

    SIZE DesktopSize() const override { return m_size; }

    void Present(const Framebuffer& desktop, const RECT& area) override {
        if (X11ConnectionLost()) return;
        if (m_texture == nullptr || desktop.width != m_size.cx || desktop.height != m_size.cy) return;
        const RECT r{std::max(0, static_cast<int>(area.left)), std::max(0, static_cast<int>(area.top)),
                     std::min(desktop.width, static_cast<int>(area.right)),
                     std::min(desktop.height, static_cast<int>(area.bottom))};
        if (r.right > r.left && r.bottom > r.top) {
            const SDL_Rect part{r.left, r.top, r.right - r.left, r.bottom - r.top};
            SDL_UpdateTexture(m_texture, &part, desktop.Row(r.top) + r.left,
                              desktop.width * static_cast<int>(sizeof(std::uint32_t)));
        }
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect target = TargetRect();
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        SDL_RenderPresent(m_renderer);
    }

    // The window is mapped the first time the program waits for input:
    // by then every window has painted, so the first frame seen is whole.
    int Wait(InputLoop& loop) override {
        if (!m_shown && !X11ConnectionLost()) {
            loop.PresentDrawn();
            if (const Framebuffer* desktop = GetDesktopFramebuffer(); desktop != nullptr) ShowFirstTime(*desktop);
        }
        return Backend::Wait(loop);
    }

    // One SDL event can become several input events or none, so translated events wait in
    // m_pending and are handed out before SDL is asked again. The loop goes on past SDL events
    // that translate to nothing.
    int PollEvent(InputEvent* event) override {
        if (TakePending(event)) return 1;
        if (TakeLoss(event)) return 1;
        SDL_Event raw;
        while (!X11ConnectionLost() && SDL_PollEvent(&raw) != 0) {
            Translate(raw);
            if (TakePending(event)) return 1;
        }
        // The connection can be found dead during the polling itself, so the loss is looked for
        // once more.
        return TakeLoss(event) ? 1 : 0;
    }

    // On X the wait watches the connection, the signal pipe and the
    // single-instance socket together, so each wakes it at once; a lost
    // connection only sleeps out the timeout, never spins.
    int WaitEvent(InputEvent* event, int timeoutMs) override {
        // Events already waiting must be taken before any sleep, or they would be held up until
        // something else happened.
        if (PollEvent(event) != 0) return 1;
        // A negative timeout becomes 250 and so does 1000, while 40 stays 40. A return of 0
        // therefore means only that this slice of the wait brought nothing.
        const int limit = timeoutMs < 0 ? LongestWaitMs : std::min(timeoutMs, LongestWaitMs);
        const int signals = TerminationSignalDescriptor();
        if (X11ConnectionLost()) {
            // Only the signal pipe is still watched: a dead connection would read as ready at once
            // and turn the wait into a busy loop.
            WaitForDescriptors(&signals, 1, limit);
            return 0;
        }
        if (X11Descriptor() < 0) {
            SDL_Event raw;
            if (SDL_WaitEventTimeout(&raw, limit) == 0) return TakeLoss(event) ? 1 : 0;
            Translate(raw);
            // The event that ended the wait may translate to nothing; then the rest of SDL's queue
            // is tried without waiting.
            return TakePending(event) ? 1 : PollEvent(event);
        }
        // Events the X library has already read from the socket no longer make the descriptor
        // readable, so sleeping is right only when none are queued there.
        if (X11EventsQueued() == 0) {
            const int watched[] = {X11Descriptor(), signals, InstanceListenDescriptor()};
            WaitForDescriptors(watched, 3, limit);
        }
        return PollEvent(event);
    }

    void SetTitle(const char* title) override {
        if (X11ConnectionLost()) return;
        // SDL wants UTF-8, while the program's titles are Latin-1. A null title clears the text.
        if (m_window != nullptr) SDL_SetWindowTitle(m_window, Latin1ToUtf8(title != nullptr ? title : "").c_str());
    }

    // A short square-wave tone, queued so the caller never waits for it.
    void Beep() override {
        if (!m_audioTried) {
            // Set before the attempt, so a machine without working sound is tried once and later
            // beeps return at once.
            m_audioTried = true;
            if (SoundServiceLikely() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
                // Zeroed, so there is no callback; that is what lets SDL take the sound through
                // SDL_QueueAudio.
                SDL_AudioSpec wanted{};
                wanted.freq = BeepRate;
                wanted.format = AUDIO_S16SYS;
                wanted.channels = 1;
                wanted.samples = 512;
                m_audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            }
        }
        // A beep asked for while one is still queued is dropped, so a burst of them does not pile
        // up into a long tone.
        if (m_audio == 0 || SDL_GetQueuedAudioSize(m_audio) > 0) return;
        // 22050 / 12 gives 1837 samples, about a twelfth of a second. The period of 22050 / 880 is
        // 25 samples, 12 high and 13 low, which sounds at 882 Hz.
        std::vector<std::int16_t> tone(BeepRate / 12);
        const int period = BeepRate / 880;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<std::int16_t>((static_cast<int>(i) % period) < period / 2 ? 3000 : -3000);
        }
        SDL_QueueAudio(m_audio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
        // SDL opens an audio device paused; without this the queued tone would never play.
        SDL_PauseAudioDevice(m_audio, 0);
    }

    // Ids not listed show the arrow. Each shape is created once, at its first use, and kept until
    // the destructor, so changing back and forth costs nothing. If creation fails, the cursor
    // stays as it was.
    void ShowCursorShape(int cursorId) override {
        if (X11ConnectionLost()) return;
        SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
        switch (cursorId) {
        case IDC_IBEAM: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
        case IDC_WAIT: shape = SDL_SYSTEM_CURSOR_WAIT; break;
        case IDC_CROSS: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case IDC_SIZENWSE: shape = SDL_SYSTEM_CURSOR_SIZENWSE; break;
        case IDC_SIZENESW: shape = SDL_SYSTEM_CURSOR_SIZENESW; break;
        case IDC_SIZEWE: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case IDC_SIZENS: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
        case IDC_SIZEALL: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
        default: break;
        }
        if (m_cursors[shape] == nullptr) m_cursors[shape] = SDL_CreateSystemCursor(shape);
        if (m_cursors[shape] != nullptr) SDL_SetCursor(m_cursors[shape]);
    }

    void Raise() override {
        if (m_window == nullptr || X11ConnectionLost()) return;
        // Raising alone would not bring back a minimised window.
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
        // On a bare X server nobody else gives the keyboard back.
        if (!X11HasWindowManager(m_window)) X11TakeFocus(m_window);
    }

    std::string DisplayName() const override {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::string(driver) == "wayland") {
            const char* socket = std::getenv("WAYLAND_DISPLAY");
            return std::string("wayland-") + (socket != nullptr && socket[0] != '\0' ? socket : "wayland-0");
        }
        return std::string("x-") + X11ServerName();
    }

    int DisplayFramesWindow() override {
        if (m_window == nullptr || X11ConnectionLost()) return 0;
        return X11HasWindowManager(m_window);
    }

    int SetClipboardText(const std::string& text) override {
        if (X11ConnectionLost()) return 0;
        return SDL_SetClipboardText(text.c_str()) == 0 ? 1 : 0;
    }

    int GetClipboardText(std::string* text) override {
        if (X11ConnectionLost()) return 0;
        // An empty clipboard is a success with empty text, which the caller can tell from a failed
        // read by the result.
        if (SDL_HasClipboardText() == SDL_FALSE) {
            text->clear();
            return 1;
        }
        char* raw = SDL_GetClipboardText();
        if (raw == nullptr) return 0;
        *text = raw;
        // The buffer SDL returns belongs to the caller and must be released with SDL_free, after
        // its text was copied.
        SDL_free(raw);
        return 1;
    }

private:
    // The desktop goes up at once after mapping, so the window never shows
    // black first.
    void ShowFirstTime(const Framebuffer& desktop) {
        m_shown = true;
        SDL_ShowWindow(m_window);
        const SDL_Rect all{0, 0, m_size.cx, m_size.cy};
        if (desktop.width == m_size.cx && desktop.height == m_size.cy) {
            SDL_UpdateTexture(m_texture, &all, desktop.Row(0), desktop.width * static_cast<int>(sizeof(std::uint32_t)));
        }
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect target = TargetRect();
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        SDL_RenderPresent(m_renderer);
        // Without a window manager (a bare X server) nothing else gives the
        // new window the keyboard.
        SDL_RaiseWindow(m_window);
        if (!X11HasWindowManager(m_window)) X11TakeFocus(m_window);
    }

    // Nobody maximizes on a bare server: the window takes the screen. A
    // window manager is asked first how much its frame takes, so that the
    // window is mapped at the size it keeps, with nothing to redraw; one
    // that does not announce itself cannot be asked, and gets the window
    // at the size that leaves room for a frame.
    WindowPlan Maximize(const SDL_Rect& usable, const char* scale, SIZE fallback, const WindowPlan& framed) {
        const SIZE screen{usable.w, usable.h};
        const int manager = X11ManagerKind();
        if (manager == X11ManagerSilent) return framed;
        if (manager == X11NoManager) {
            const WindowPlan plan = PlanWindow(scale, screen, SIZE{0, 0}, fallback);
            SDL_SetWindowPosition(m_window, usable.x, usable.y);
            SDL_SetWindowSize(m_window, plan.desktop.cx * plan.scale, plan.desktop.cy * plan.scale);
            return plan;
        }
        // Maximized first: a manager may draw less frame around such a window.
        SDL_MaximizeWindow(m_window);
        WindowPlan plan = framed;
        int horizontal = 0;
        int vertical = 0;
        if (X11FrameExtents(m_window, &horizontal, &vertical) != 0) {
            plan = PlanWindow(scale, screen, SIZE{horizontal, vertical}, fallback);
            SDL_SetWindowSize(m_window, plan.desktop.cx * plan.scale, plan.desktop.cy * plan.scale);
        }
        return plan;
    }

    // Gives the DisplayLost event once. Later calls return false, so the loop is told a single
    // time however often it polls.
    bool TakeLoss(InputEvent* event) {
        if (!X11ConnectionLost() || m_lossReported) return false;
        m_lossReported = true;
        *event = InputEvent{};
        event->kind = InputEvent::Kind::DisplayLost;
        event->time = GetTickCount();
        return true;
    }

    bool MakeTexture() {
        if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
        // A new texture starts without defined contents. If this fails m_texture is null, and
        // Present then does nothing.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_size.cx,
                                      m_size.cy);
        // Pixels are copied as they are; with blending, a zero alpha byte in the framebuffer would
        // make them vanish.
        if (m_texture != nullptr) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        return m_texture != nullptr;
    }

    // Centres the scaled desktop in the window. At scale 4 a window 1030 wide holds 257 desktop
    // pixels, 1028 window pixels, which leaves a border of one on either side.
    SDL_Rect TargetRect() const {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        const int w = m_size.cx * m_scale;
        const int h = m_size.cy * m_scale;
        return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
    }

    // Window points to desktop pixels; points in the letterbox border are
    // clamped onto the desktop's edge.
    POINT ToDesktop(int x, int y) const {
        const SDL_Rect target = TargetRect();
        // Whole-number division sends each pixel of a scaled square to the same desktop pixel: at
        // scale 2 with the target at 0, x values 300 and 301 both give 150.
        const int dx = (x - target.x) / m_scale;
        const int dy = (y - target.y) / m_scale;
        return POINT{std::clamp(dx, 0, static_cast<int>(m_size.cx) - 1), std::clamp(dy, 0, static_cast<int>(m_size.cy) - 1)};
    }

    void Push(const InputEvent& event) { m_pending.push_back(event); }

    // Hands events out in the order they were pushed; false leaves *event untouched.
    bool TakePending(InputEvent* event) {
        if (m_pending.empty()) return false;
        *event = m_pending.front();
        m_pending.pop_front();
        return true;
    }

    // Takes the window's size in pixels. A change too small to add or remove a desktop pixel gives
    // no Resize event. Otherwise the texture is remade at once, and Present waits for a
    // framebuffer of the same size.
    void Resized(int width, int height) {
        const SIZE size{std::max(1, width / m_scale), std::max(1, height / m_scale)};
        if (size.cx == m_size.cx && size.cy == m_size.cy) return;
        m_size = size;
        MakeTexture();
        InputEvent event;
        event.kind = InputEvent::Kind::Resize;
        event.size = size;
        Push(event);
    }

    // Numbers the buttons as InputEvent does. Extra buttons give 0, which OnMouseButton drops.
    static int Button(std::uint8_t button) {
        if (button == SDL_BUTTON_RIGHT) return 2;
        if (button == SDL_BUTTON_MIDDLE) return 3;
        return button == SDL_BUTTON_LEFT ? 1 : 0;
    }

    void Translate(const SDL_Event& raw) {
        InputEvent event;
        event.time = GetTickCount();
        switch (raw.type) {
        case SDL_QUIT:
            // The window's close button, and SIGINT or SIGTERM through SDL's
            // own signal handlers.
            event.kind = InputEvent::Kind::Quit;
            Push(event);
            break;
        case SDL_WINDOWEVENT: OnWindowEvent(raw.window, event); break;
        case SDL_MOUSEMOTION:
            event.kind = InputEvent::Kind::MouseMove;
            event.point = ToDesktop(raw.motion.x, raw.motion.y);
            Push(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(raw.button, event); break;
        case SDL_MOUSEWHEEL: OnMouseWheel(raw.wheel, event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(raw.key, event); break;
        case SDL_TEXTINPUT: TranslateText(raw.text.text); break;
        case SDL_SYSWMEVENT:
            // A window manager's shortcut (Alt+F4, Alt+Tab) took keys that
            // were pressed here; a destroyed window shows up as the loss.
            if (X11ReadMessage(raw.syswm.msg) == X11KeyboardTaken) {
                event.kind = InputEvent::Kind::KeyboardTaken;
                Push(event);
            }
            break;
        default: break;
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& window, InputEvent& event) {
        if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int width = 0;
            int height = 0;
            SDL_GetRendererOutputSize(m_renderer, &width, &height);
            // Must run before the Expose below is pushed, so the loop gets the new size first and
            // only then redraws.
            Resized(width, height);
        }
        if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED || window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            event.kind = window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::FocusGained
                                                                      : InputEvent::Kind::FocusLost;
            Push(event);
        }
        // A size change asks for a redraw even when the desktop keeps its size, because the border
        // around it has moved.
        if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            event.kind = InputEvent::Kind::Expose;
            Push(event);
        }
    }

    void OnMouseButton(const SDL_MouseButtonEvent& button, InputEvent& event) {
        event.kind = button.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        event.button = Button(button.button);
        event.point = ToDesktop(button.x, button.y);
        if (event.button != 0) Push(event);
    }

    void OnMouseWheel(const SDL_MouseWheelEvent& wheel, InputEvent& event) {
        int x = 0;
        int y = 0;
        // The wheel event is placed at the current pointer position, which is asked for
        // separately.
        SDL_GetMouseState(&x, &y);
        event.kind = InputEvent::Kind::MouseWheel;
        // With reversed scrolling SDL flips the sign, so it is turned back to keep positive away
        // from the user. A purely sideways turn has y 0 and is dropped below.
        event.wheel = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        event.point = ToDesktop(x, y);
        if (event.wheel != 0) Push(event);
    }

    void OnKey(const SDL_KeyboardEvent& key, InputEvent& event) {
        event.kind = key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        event.virtualKey = VirtualKey(key.keysym.sym);
        event.repeat = key.repeat;
        if (event.virtualKey == 0) return;
        // Comes before Push because AttachTypedText borrows the end of m_pending for decoding, and
        // because the copy pushed must already hold the character.
        if (key.type == SDL_KEYDOWN) AttachTypedText(&event);
        Push(event);
    }

    // The text a key press types follows it in SDL's queue: it travels with
    // the key, so that only TranslateMessage makes a character of it.
    void AttachTypedText(InputEvent* press) {
        const int key = press->virtualKey;
        // These keys type nothing themselves, so text that follows is left in the queue.
        if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL) return;
        // Only text that comes next belongs to this key.
        SDL_Event text;
        // Peeks at the next event of whatever type without removing it. Asking for text straight
        // away would skip over other events and could take the text of a later key.
        if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || text.type != SDL_TEXTINPUT) return;
        if (SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return;
        const std::size_t before = m_pending.size();
        // Decodes through the common path, which appends to m_pending; the first new entry gives
        // its character to the key and is then removed. For the A key, the Text event 'a'
        // disappears and the press carries 'a'. If nothing was added, as with Control held, the
        // text is used up and the key goes without a character.
        TranslateText(text.text.text);
        if (m_pending.size() == before) return;
        press->character = m_pending[before].character;
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(before));
    }

    // Alt+Q also arrives as the text "q": with Alt or Control held the key
    // alone counts.
    void TranslateText(const char* utf8) {
        if ((SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) != 0) return;
        // Typed in the platform's code page; a character it lacks is dropped.
        for (const char c : CodePageFromUtf8(utf8, '\0')) {
            const auto code = static_cast<unsigned char>(c);
            if (code < 0x20) continue;
            InputEvent event;
            event.kind = InputEvent::Kind::Text;
            event.character = code;
            event.time = GetTickCount();
            Push(event);
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SIZE m_size{};
    int m_scale = 1;
    std::deque<InputEvent> m_pending;
    static constexpr int BeepRate = 22050;
    static constexpr int FrameRoomX = 16;
    static constexpr int FrameRoomY = 48;
    SDL_AudioDeviceID m_audio = 0;
    SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
    bool m_audioTried = false;
    bool m_shown = false;
    bool m_lossReported = false;
    bool m_videoStarted = false;
    static constexpr int LongestWaitMs = 250;
};

}  // namespace

// Starts video only; the window comes with Open. When the start fails, the half-made backend is
// destroyed, null is returned and *error holds the reason.
std::unique_ptr<Backend> MakeSdlBackend(std::string* error) {
    auto backend = std::make_unique<SdlBackend>();
    if (backend->Start(error) == 0) return nullptr;
    return backend;
}
