// "STATIC": text left, centred or right, word-wrapped in its rectangle,
// in the colours its parent gives with WM_CTLCOLOR.
#include <string>

#include "platform/controls.h"
#include "platform/controls/look.h"

namespace {

// One object per window, made by DispatchToState on the window's first message and deleted at
// WM_NCDESTROY.
class Static {
public:
    explicit Static(HWND window) : m_window(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnPaint();
    UINT Format() const;

    HWND m_window;
    // Null means the default control font. The handle belongs to whoever sent WM_SETFONT and is
    // not deleted here.
    HFONT m_font = nullptr;
};

UINT Static::Format() const {
    const DWORD style = static_cast<DWORD>(GetWindowLong(m_window, GWL_STYLE));
    // Unless SS_NOPREFIX is set, DrawText turns "&" into an underline.
    UINT format = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
        // Both of these keep the text on one line; the other types wrap at words.
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_SINGLELINE;
        default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

LRESULT Static::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(); return 0;
        // Claims the erase as done, because OnPaint fills the whole client area itself.
        case WM_ERASEBKGND: return 1;
        // Lets the mouse through to the window beneath, so a label does not take clicks.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_ENABLE: InvalidateRect(m_window, nullptr, TRUE); return 0;
        case WM_SETTEXT: {
            // The default procedure stores the text first, as the repaint reads it back from the
            // window.
            const LRESULT result = DefWindowProc(m_window, message, wParam, lParam);
            InvalidateRect(m_window, nullptr, TRUE);
            return result;
        }
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wParam);
            if (lParam != 0) InvalidateRect(m_window, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        default: break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

void Static::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        ScopedDCState state(dc);
        SelectObject(dc, m_font != nullptr ? m_font : ui::DefaultControlFont());
        RECT client{};
        GetClientRect(m_window, &client);
        // The parent can set text colours on the DC here, so the grey for a disabled window must
        // come afterwards.
        HBRUSH background = SendCtlColor(m_window, dc);
        if (background != nullptr) FillRect(dc, &client, background);
        const std::string text = ui::WindowText(m_window);
        if (!IsWindowEnabled(m_window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // Passes false even when disabled: the text is greyed by colour alone, not etched.
        ui::DrawControlText(dc, text.c_str(), client, Format(), false);
    }
    EndPaint(m_window, &paint);
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<Static>(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
BOOL RegisterStaticClass() { return RegisterControlClass("STATIC", StaticProcedure, 0, IDC_ARROW); }
}  // namespace ui
