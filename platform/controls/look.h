// Drawing and plumbing shared by the standard controls, the menus and the
// dialogs: the raised and sunken 3D edges in the system palette, etched
// text, the per-window state pointer and parent notification. Internal to
// the ui platform library.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"

namespace ui {

// The underlined letter after "&" in a menu item's or a control's text,
// upper-cased ("&&" is a plain "&"); 0 for none.
char Mnemonic(const std::string& text);

// A push button's face: black frame with cut corners, two-pixel highlight
// and shadow; pushed shows one pixel of shadow inside the frame. A default
// button gets one more black frame outside.
void DrawButtonFace(HDC dc, RECT rect, bool pushed, bool isDefault);
// Two-pixel sunken edge just inside rect (shadow and black at the top and
// left, highlight and face at the bottom and right).
void DrawSunkenEdge(HDC dc, RECT rect);
// One-pixel raised edge inside rect (highlight top-left, shadow bottom-right).
void DrawRaisedEdge(HDC dc, RECT rect);
void FillSolid(HDC dc, RECT rect, COLORREF colour);
void DrawHorizontal(HDC dc, int left, int right, int y, COLORREF colour);
void DrawVertical(HDC dc, int x, int top, int bottom, COLORREF colour);
// A small solid triangle pointing down (the combo and scroll arrows),
// centred in rect; up when pointUp.
void DrawArrow(HDC dc, RECT rect, bool pointUp, COLORREF colour);

// Text drawn greyed: highlight one pixel down-right, then shadow.
void DrawEtchedText(HDC dc, const char* text, RECT rect, UINT format);
// Text in the context's colours, or etched when disabled.
void DrawControlText(HDC dc, const char* text, RECT rect, UINT format, bool disabled);

// The font a control draws with: the one set by WM_SETFONT, else the
// default dialog font.
HFONT DefaultControlFont();
int FontCellHeight(HFONT font);

// Window text as a string.
std::string WindowText(HWND window);

// WM_COMMAND to the parent with the control's id and a code.
void NotifyParent(HWND control, WORD code);

// The state object of a control lives behind the first pointer of its
// window data; made on first use and deleted at WM_NCDESTROY.
template <class State>
State* StateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtr(window, 0));
}
template <class State>
State* AttachState(HWND window) {
    auto state = std::make_unique<State>(window);
    SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(state.get()));
    return state.release();
}
template <class State>
void DetachState(HWND window) {
    std::unique_ptr<State> owned(StateOf<State>(window));
    SetWindowLongPtr(window, 0, 0);
}

// Runs a control procedure on its state: makes the state on the first
// message and deletes it after WM_NCDESTROY.
template <class State>
LRESULT DispatchToState(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = StateOf<State>(window);
    if (state == nullptr) {
        if (message == WM_NCDESTROY) return DefWindowProc(window, message, wParam, lParam);
        state = AttachState<State>(window);
    }
    if (message == WM_NCDESTROY) {
        DetachState<State>(window);
        return DefWindowProc(window, message, wParam, lParam);
    }
    return state->Handle(message, wParam, lParam);
}

// Sets a bar's range (0 to maximum) and position, and repaints the bar when
// either moved or when force (a window whose drawing was off meanwhile), so
// the thumb always follows the content. Nothing is drawn unless redraw.
void SetScrollState(HWND window, int bar, int maximum, int position, bool redraw, bool force = false);
// Rows or lines to scroll for a WM_MOUSEWHEEL: three a notch, positive
// towards the start.
int WheelLines(WPARAM wParam);

// Registers a control class with room for the state pointer.
BOOL RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int cursor);

}  // namespace ui
