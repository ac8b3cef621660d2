#include "screen/wait.h"

#include "objects/ScreenObject.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "screen/Screen.h"
#include "screen/edit_api.h"
#include "screen/messagebox.h"
#include "screen/modal.h"
#include "screen/object_api.h"
#include "screen/screens.h"

namespace {

constexpr int WaitScreenId = 7;
constexpr int MessageFieldId = 1;
constexpr int FirstDotId = 2;
constexpr std::int16_t DotCount = 12;
constexpr int StopButtonId = 14;
constexpr int StringPleaseWait = 13;
constexpr int TextSize = 256;
// Sooner than this after the window came up, no one answers it.
constexpr DWORD WaitTypeAheadMs = 250;

enum class DotInk { Draw, Erase };

// The state of a live wait window, or null.
WaitState* StateOf(Screen* wait) {
    if (!ScrIsScreen(wait)) return nullptr;
    return static_cast<WaitState*>(ScrGetUserData(wait));
}

// Only records the request; the window stays open and the work decides when to stop.
std::int16_t StopRule(Screen* screen, std::int16_t id, ScrWord, ScrWord, ScrWord, ScrWord) {
    WaitState* state = StateOf(screen);
    if (id == StopButtonId && state != nullptr) state->stopRequested = 1;
    return 1;
}

// Refuses the closes that may be refused (the system menu's Close, Alt+F4)
// until ScrWaitClose allows them; where Stop is offered, such a close is
// taken as a press of Stop.
std::int16_t CloseRule(Screen* screen, std::int16_t, ScrWord mayRefuse, ScrWord, ScrWord, ScrWord) {
    WaitState* state = StateOf(screen);
    if (state == nullptr) return 1;
    // ScrCloseScreen passes 1 here, so even the work's own close is refused until closeAllowed is
    // set. ScrCloseAll(0) passes 0 and gets through.
    if (mayRefuse != 0 && state->closeAllowed == 0) {
        if (state->canStop != 0) state->stopRequested = 1;
        return 0;
    }
    if (screen->HasFlag(ScreenRunning)) ScrHideModeless(screen);
    return 1;
}

// Dots go straight onto the window, over the empty statics that mark
// their places; nothing repaints them.
void PaintDots(Screen* wait, int first, int count, DotInk ink) {
    const HWND window = wait->WindowHandle();
    if (window == nullptr) return;
    const WindowDC context(window);
    if (!context) return;
    const HDC dc = context.Get();
    const bool draw = ink == DotInk::Draw;
    // Ellipse outlines with the pen and fills with the brush, so both must change; erasing is
    // painting the same shape in white.
    const ScopedSelect pen(dc, GetStockObject(draw ? BLACK_PEN : WHITE_PEN));
    const ScopedSelect brush(dc, GetStockObject(draw ? BLACK_BRUSH : WHITE_BRUSH));
    for (int dot = first; dot < first + count; ++dot) {
        ScrRect place{};
        if (!ScrGetObjectRect(wait, FirstDotId + dot, &place)) continue;
        Ellipse(dc, place.left, place.top, place.right, place.bottom);
    }
}

// A full cycle takes 13 steps: twelve draw dots 0 to 11 and the next one erases them all. At 200
// ms or more a step, that is at least 2.6 seconds.
void AdvanceDots(Screen* wait, WaitState& state) {
    if (state.dot >= DotCount) {
        PaintDots(wait, 0, DotCount, DotInk::Erase);
        state.dot = 0;
        return;
    }
    PaintDots(wait, state.dot, 1, DotInk::Draw);
    ++state.dot;
}

}  // namespace

Screen* ScrWaitOpen(const char* message, int canStop) {
    Screen* wait = ScrLoadScreen(WaitScreenId, static_cast<int>(sizeof(WaitState)));
    WaitState* state = StateOf(wait);
    if (state == nullptr) return nullptr;
    ScrSetScreenHandler(wait, HandlerClose, &CloseRule);
    static_cast<void>(ScrSetObjectHandler(wait, StopButtonId, HandlerActivate, &StopRule));

    char text[TextSize] = {};
    if (message == nullptr) message = ScrLoadText(StringPleaseWait, text, TextSize);
    static_cast<void>(ScrSetObjectText(wait, MessageFieldId, message, TextSize));

    static_cast<void>(ScrShowObject(wait, StopButtonId, canStop != 0 ? 1 : 0));
    if (canStop != 0) static_cast<void>(ScrSetFocusObject(wait, StopButtonId, SelectNone));
    state->canStop = static_cast<std::int16_t>(canStop != 0 ? 1 : 0);

    ScrShowModeless(wait);
    // A second Enter typed in the dialog before is not a Stop.
    DiscardTypedKeys(wait->WindowHandle(), WaitTypeAheadMs);
    // Drawn at once, before the work starts.
    ScrPumpMessages();
    return wait;
}

int ScrWaitStep(Screen* wait, const char* message) {
    WaitState* state = StateOf(wait);
    if (state == nullptr) return 0;
    if (message != nullptr) static_cast<void>(ScrSetObjectText(wait, MessageFieldId, message, TextSize));
    // The difference is taken modulo 2^32, so the dots go on when the tick
    // count wraps.
    const std::uint32_t now = GetTickCount();
    // With lastTick 0xFFFFFFF0 and now 0x000000C0 the difference is 208, so a step is due despite
    // the wrap.
    if (now - state->lastTick >= WaitDotIntervalMs) {
        state->lastTick = now;
        AdvanceDots(wait, *state);
    }
    // A Stop press is seen here.
    ScrPumpMessages();
    // The pump may have closed and swept the screen, so the earlier state pointer must not be used
    // again.
    state = StateOf(wait);
    return state != nullptr ? state->stopRequested : 0;
}

int ScrWaitRequestStop() {
    const OwningArray<Screen>& registry = ScreenRegistry();
    for (std::int16_t i = static_cast<std::int16_t>(registry.Count() - 1); i >= 0; --i) {
        Screen* screen = registry.At(i);
        if (screen == nullptr || screen->ResourceId() != WaitScreenId || !screen->HasFlag(ScreenRunning)) continue;
        if (screen->HasFlag(ScreenClosed)) continue;
        WaitState* state = StateOf(screen);
        if (state == nullptr || state->canStop == 0) continue;
        state->stopRequested = 1;
        return 1;
    }
    return 0;
}

// Makes the same test as ScrWaitStep but leaves lastTick alone, so asking does not delay the dots.
int ScrWaitStepIsDue(Screen* wait) {
    const WaitState* state = StateOf(wait);
    if (state == nullptr) return 0;
    const std::uint32_t lastTick = state->lastTick;
    return GetTickCount() - lastTick >= WaitDotIntervalMs ? 1 : 0;
}

void ScrWaitResetStop(Screen* wait) {
    // Until this is called, every further step on the window goes on returning the old request.
    if (WaitState* state = StateOf(wait)) state->stopRequested = 0;
}

void ScrWaitClose(Screen* wait) {
    WaitState* state = StateOf(wait);
    if (state == nullptr) return;
    // Must come before the close, or CloseRule would refuse it and might record it as a press of
    // Stop.
    state->closeAllowed = 1;
    static_cast<void>(ScrCloseScreen(wait));
}
