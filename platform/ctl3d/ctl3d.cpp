// Our 3D-controls library: registration, the grey control colours and the
// subclass that frames a single control with a sunken edge.
#include <cstring>

#include "platform/controls/look.h"
#include "platform/ctl3d.h"

namespace {

// This window property holds the control's former procedure and also marks the control as
// subclassed.
constexpr const char* PreviousProcedureProperty = "#Ctl3dPrevious";

// One per process. While registered is set, faceBrush holds a brush in the button face colour;
// unregistering empties it.
struct Library {
    bool registered = false;
    bool refuse = false;
    UniqueGdiObject faceBrush;
};

Library& State() {
    static Library library;
    return library;
}

bool ClassIs(HWND window, const char* name) {
    char className[32] = {};
    GetClassName(window, className, sizeof className);
    return std::strcmp(className, name) == 0;
}

// Frames a list, edit or combo control on its parent, just outside it.
void FrameOnParent(HWND control) {
    HWND parent = GetParent(control);
    // A hidden control must leave no frame behind on its parent.
    if (parent == nullptr || !IsWindowVisible(control)) return;
    RECT frame{};
    GetWindowRect(control, &frame);
    POINT corner{frame.left, frame.top};
    ScreenToClient(parent, &corner);
    // Two pixels are added on each side. A 100 by 50 control at (10, 20) in the parent gives (8,
    // 18, 112, 72).
    const RECT outside{corner.x - 2, corner.y - 2, corner.x + (frame.right - frame.left) + 2, corner.y + (frame.bottom - frame.top) + 2};
    const WindowDC dc(parent);
    if (!dc) return;
    ui::DrawSunkenEdge(dc.Get(), outside);
}

LRESULT SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetProp(window, PreviousProcedureProperty));
    if (previous == nullptr) return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the former procedure and the property
        // are put back here. The local copy in previous still lets the message go on afterwards.
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(previous));
        RemoveProp(window, PreviousProcedureProperty);
        return CallWindowProc(previous, window, message, wParam, lParam);
    }
    // The control paints itself first and the frame follows. Subclassed controls stay subclassed
    // after Ctl3dUnregister, so the registered test is what stops their frames.
    const LRESULT result = CallWindowProc(previous, window, message, wParam, lParam);
    if (message == WM_PAINT && State().registered &&
        (ClassIs(window, "EDIT") || ClassIs(window, "LISTBOX") || ClassIs(window, "COMBOBOX")))
        FrameOnParent(window);
    return result;
}

}  // namespace

BOOL Ctl3dRegister(HINSTANCE) {
    Library& library = State();
    if (library.refuse) return FALSE;
    library.registered = true;
    library.faceBrush.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    Library& library = State();
    // Registrations are not counted: one call here ends any number of earlier Ctl3dRegister calls.
    if (!library.registered) return FALSE;
    library.registered = false;
    library.faceBrush.Reset();
    return TRUE;
}

BOOL Ctl3dIsRegistered() { return State().registered ? TRUE : FALSE; }

BOOL Ctl3dColorChange() {
    Library& library = State();
    if (!library.registered) return FALSE;
    // A solid brush keeps the colour it was made with, so a new system colour needs a new brush.
    library.faceBrush.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    return TRUE;
}

HBRUSH Ctl3dCtlColorEx(UINT message, WPARAM wParam, LPARAM lParam) {
    Library& library = State();
    if (!library.registered || message != WM_CTLCOLOR) return nullptr;
    HDC dc = reinterpret_cast<HDC>(wParam);
    const int kind = GetCtlColorKind(reinterpret_cast<HWND>(lParam));
    // Edit fields, list boxes and other kinds keep their default colours.
    if (kind != CTLCOLOR_BTN && kind != CTLCOLOR_STATIC && kind != CTLCOLOR_DLG && kind != CTLCOLOR_MSGBOX) return nullptr;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // The library keeps the brush, so the caller must not delete it.
    return static_cast<HBRUSH>(library.faceBrush.Get());
}

BOOL Ctl3dSubclassCtl(HWND control) {
    if (!State().registered || !IsWindow(control)) return FALSE;
    // Subclassing twice would store SubclassProcedure as its own predecessor and make it call
    // itself without end.
    if (GetProp(control, PreviousProcedureProperty) != 0) return TRUE;
    WNDPROC previous = GetWindowProc(control);
    if (previous == nullptr) return FALSE;
    // The property goes in before the procedure is swapped, because SubclassProcedure looks it up
    // on every message.
    if (!SetProp(control, PreviousProcedureProperty, reinterpret_cast<std::uintptr_t>(previous))) return FALSE;
    SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<std::intptr_t>(SubclassProcedure));
    InvalidateRect(control, nullptr, TRUE);
    return TRUE;
}

void Ctl3dRefuseRegistration(BOOL refuse) { State().refuse = refuse != 0; }
