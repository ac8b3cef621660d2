#include "screen/control_attach.h"

#include <cstdint>

#include "objects/ScreenObject.h"
#include "platform/window.h"
#include "screen/Screen.h"
#include "screen/framework.h"
#include "screen/screenproc.h"

namespace {

// Native values are kept as two 32-bit halves, low half first.
constexpr int HalfBits = 32;

std::uintptr_t LowHalf(std::uintptr_t value) { return value & 0xFFFFFFFFu; }
std::uintptr_t HighHalf(std::uintptr_t value) {
    // Widening to 64 bits keeps the shift defined where pointers have 32 bits; the high half is 0
    // there. For example, 0x123456789 splits into low 0x23456789 and high 0x1.
    return sizeof(std::uintptr_t) > 4 ? (static_cast<std::uint64_t>(value) >> HalfBits) : 0;
}
std::uintptr_t Join(std::uintptr_t low, std::uintptr_t high) {
    return static_cast<std::uintptr_t>(LowHalf(low) | (static_cast<std::uint64_t>(high) << HalfBits));
}

// Stores a value in a pair of properties, the first removed again when the
// second cannot be stored.
int StorePair(HWND window, PropertyAtom lowAtom, PropertyAtom highAtom, std::uintptr_t value) {
    if (!SetProp(window, ScrPropertyAtom(lowAtom), LowHalf(value))) return 0;
    if (!SetProp(window, ScrPropertyAtom(highAtom), HighHalf(value))) {
        RemoveProp(window, ScrPropertyAtom(lowAtom));
        return 0;
    }
    return 1;
}

// One half alone already counts as taken, so an incomplete pair is not overwritten.
bool HasEither(HWND window, PropertyAtom lowAtom, PropertyAtom highAtom) {
    return HasProp(window, ScrPropertyAtom(lowAtom)) || HasProp(window, ScrPropertyAtom(highAtom));
}

std::uintptr_t ReadPair(HWND window, PropertyAtom lowAtom, PropertyAtom highAtom) {
    // Presence is tested separately because GetProp returns 0 both for a missing property and for
    // a stored zero, and a high half is often zero.
    if (!HasProp(window, ScrPropertyAtom(lowAtom)) || !HasProp(window, ScrPropertyAtom(highAtom))) return 0;
    return Join(GetProp(window, ScrPropertyAtom(lowAtom)), GetProp(window, ScrPropertyAtom(highAtom)));
}

int SubclassControl(HWND window) {
    // A second subclassing would save SCRBUTTONPROC as its own predecessor and lose the control's
    // real procedure.
    if (HasEither(window, PropertyAtom::ProcedureLow, PropertyAtom::ProcedureHigh)) return 0;
    const WNDPROC previous = GetWindowProc(window);
    if (previous == nullptr) return 0;
    if (!StorePair(window, PropertyAtom::ProcedureLow, PropertyAtom::ProcedureHigh,
                   reinterpret_cast<std::uintptr_t>(previous))) {
        return 0;
    }
    // Installed only after the old procedure is stored, so the first message to arrive can already
    // be passed on.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(&SCRBUTTONPROC));
    return 1;
}

// Puts the previous procedure back and removes its properties.
WNDPROC RestoreProcedure(HWND window) {
    // Read before the properties are removed, as they are its only record. When it is missing, the
    // installed procedure stays.
    const WNDPROC previous = PreviousProcedureOf(window);
    if (previous != nullptr) SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(previous));
    RemoveProp(window, ScrPropertyAtom(PropertyAtom::ProcedureLow));
    RemoveProp(window, ScrPropertyAtom(PropertyAtom::ProcedureHigh));
    return GetWindowProc(window);
}

}  // namespace

int AttachControl(ScreenObject& object) {
    const HWND window = object.WindowHandle();
    if (window == nullptr) return 0;
    // Until the object is recorded below, SCRBUTTONPROC finds none and passes messages straight
    // through.
    if (!SubclassControl(window)) return 0;
    if (HasEither(window, PropertyAtom::ObjectLow, PropertyAtom::ObjectHigh) ||
        !StorePair(window, PropertyAtom::ObjectLow, PropertyAtom::ObjectHigh,
                   reinterpret_cast<std::uintptr_t>(&object))) {
        // Undoes the subclassing, so a failed attachment does not leave the control with a
        // procedure but no object.
        RestoreProcedure(window);
        return 0;
    }
    return 1;
}

WNDPROC DetachControl(ScreenObject& object) {
    const HWND window = object.WindowHandle();
    if (window == nullptr) return nullptr;
    RemoveProp(window, ScrPropertyAtom(PropertyAtom::ObjectLow));
    RemoveProp(window, ScrPropertyAtom(PropertyAtom::ObjectHigh));
    return RestoreProcedure(window);
}

ScreenObject* ObjectOfWindow(HWND window) {
    return reinterpret_cast<ScreenObject*>(ReadPair(window, PropertyAtom::ObjectLow, PropertyAtom::ObjectHigh));
}

WNDPROC PreviousProcedureOf(HWND window) {
    return reinterpret_cast<WNDPROC>(ReadPair(window, PropertyAtom::ProcedureLow, PropertyAtom::ProcedureHigh));
}

namespace {

LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler run by the screen may have destroyed the control meanwhile.
    if (!IsWindow(window)) return 0;
    const WNDPROC previous = PreviousProcedureOf(window);
    // Calling SCRBUTTONPROC as its own predecessor would recurse without end, so the default
    // procedure answers instead.
    if (previous == nullptr || previous == &SCRBUTTONPROC) return DefWindowProc(window, message, wParam, lParam);
    return CallWindowProc(previous, window, message, wParam, lParam);
}

// Keys and clicks reach the screen before the control sees them.
LRESULT OnControlInput(ScreenObject& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Screen& screen = *object.OwnerScreen().HandlerScreen();
    if (IsScreenKeyMessage(message, wParam)) {
        // A nonzero result means the screen used the key, and the control does not see it. The
        // handlers may have destroyed the object, so nothing after this call touches it;
        // CallPrevious works from the window handle.
        if (screen.Key(KeyEventOf(message, wParam)) != 0) return message == WM_SYSCHAR ? 1 : 0;
        return CallPrevious(window, message, wParam, lParam);
    }
    // The signed casts keep coordinates left of or above the control negative: 0xFFFB becomes -5,
    // not 65531.
    POINT point{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    // Screen events use the screen's client coordinates: a click at (5, 5) in a control placed at
    // (40, 10) becomes (45, 15).
    MapWindowPoints(window, screen.WindowHandle(), &point, 1);
    if (screen.Click(&object, ClickEventOf(message, wParam, point)) != 0) return 0;
    return CallPrevious(window, message, wParam, lParam);
}

}  // namespace

LRESULT SCRBUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ScreenObject* object = ObjectOfWindow(window);
    if (object == nullptr) return CallPrevious(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: {
        // Detaching removes the saved procedure, so the message has to go to the returned one
        // rather than through CallPrevious.
        const WNDPROC restored = DetachControl(*object);
        if (restored != nullptr && restored != &SCRBUTTONPROC) {
            return CallWindowProc(restored, window, message, wParam, lParam);
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
        // OnControlInput treats whatever is not a screen key as a click and would read this key's
        // lParam as a point, so other keys must leave here.
        if (!IsScreenKeyMessage(message, wParam)) break;
        return OnControlInput(*object, window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnControlInput(*object, window, message, wParam, lParam);
    default: break;
    }
    return CallPrevious(window, message, wParam, lParam);
}
