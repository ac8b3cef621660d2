// "BUTTON": push buttons (the default one with a heavier frame), check
// boxes and radio buttons (manual forms: only BM_SETCHECK changes the mark),
// group boxes and owner-drawn buttons.
#include <string>

#include "platform/controls.h"
#include "platform/controls/look.h"

namespace {

// The outer size of a check box. PaintCheck takes 2 pixels on each side for the sunken edge, which
// leaves 9 by 9, and sets the 7 by 7 mark 1 pixel inside that.
constexpr int CheckSize = 13;
constexpr int TextGap = 4;

// Radio button, 12 by 12: S shadow, K frame, W window, F face, H highlight.
constexpr const char* RadioPicture[12] = {
    "....SSSS....", "..SSKKKKSS..", ".SKKWWWWKKH.", ".SKWWWWWWFH.",
    "SKWWWWWWWWFH", "SKWWWWWWWWFH", "SKWWWWWWWWFH", "SKWWWWWWWWFH",
    ".SKWWWWWWFH.", ".HFFWWWWFFH.", "..HHFFFFHH..", "....HHHH....",
};
// X is the ink. PaintCheck puts these 4 rows 4 pixels into the 12 by 12 circle, so 4 pixels remain
// on either side.
constexpr const char* RadioDot[4] = {".XX.", "XXXX", "XXXX", ".XX."};
constexpr const char* CheckMark[7] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

// One button's state and behaviour. Mouse, space key and BM_SETSTATE meet in SetPushed, which
// redraws on a change; a completed mouse or space press ends in Click, which updates an automatic
// mark and then tells the parent. Kind reads the window style afresh rather than keeping a copy,
// so BM_SETSTYLE needs no further bookkeeping. The caption stays with the window, font and mark
// stay in the object.
class Button {
public:
    explicit Button(HWND window) : m_window(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Kind() const { return static_cast<DWORD>(GetWindowLong(m_window, GWL_STYLE)) & BS_TYPEMASK; }
    bool IsPush() const {
        const DWORD kind = Kind();
        return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
    }
    bool Disabled() const { return !IsWindowEnabled(m_window); }
    HFONT Font() const { return m_font != nullptr ? m_font : ui::DefaultControlFont(); }

    void OnPaint();
    void Paint(HDC dc);
    void PaintPush(HDC dc, RECT client, const std::string& text);
    void PaintCheck(HDC dc, RECT client, const std::string& text, bool radio);
    void PaintGroup(HDC dc, RECT client, HBRUSH background, const std::string& text);
    void PaintOwnerDraw(HDC dc, UINT action);
    void DrawCaptionFocus(HDC dc, RECT textRect, const std::string& text, UINT format);

    void SetPushed(bool pushed);
    void RedrawNow(UINT ownerAction);
    LRESULT OnButtonMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCaptureChanged(HWND taker);
    bool OnKeyDown(WPARAM key);
    bool OnKeyUp(WPARAM key);
    void OnFocus(bool focused);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnSetFont(WPARAM font, LPARAM redraw);
    void OnSetCheck(WPARAM check);
    void OnSetStyle(WPARAM style, LPARAM redraw);
    void OnButtonDown();
    void OnMouseMove(LPARAM lParam);
    void OnButtonUp(LPARAM lParam);
    void CancelPress();
    void Click();
    bool Inside(LPARAM lParam) const;

    HWND m_window;
    HFONT m_font = nullptr;
    // The raw value from BM_SETCHECK, so BST_INDETERMINATE can stand here as well.
    WPARAM m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_focused = false;
    // True from a mouse press until its release or cancellation; the mouse capture goes with it.
    bool m_tracking = false;
    // True while a space press that began here waits for its key-up.
    bool m_spaceDown = false;
};

// Draws a character picture pixel by pixel. A row ends at its terminating zero, and a character
// without a case, such as '.', leaves the pixel beneath as it is. With disabled set, W turns into
// the face colour and X into the shadow colour.
void DrawPicture(HDC dc, int left, int top, const char* const* rows, int count, bool disabled) {
    for (int y = 0; y < count; ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            int index = -1;
            switch (rows[y][x]) {
                case 'S': index = COLOR_BTNSHADOW; break;
                case 'K': index = COLOR_WINDOWFRAME; break;
                case 'W': index = disabled ? COLOR_BTNFACE : COLOR_WINDOW; break;
                case 'F': index = COLOR_BTNFACE; break;
                case 'H': index = COLOR_BTNHIGHLIGHT; break;
                case 'X': index = disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT; break;
                default: break;
            }
            if (index >= 0) SetPixel(dc, left + x, top + y, GetSysColor(index));
        }
    }
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(); return 0;
        // Claims the erase as done, because Paint fills the background itself; a separate erase
        // first would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_NCHITTEST:
            // A group box lets the mouse through to the windows beneath it, such as the controls
            // it surrounds.
            if (Kind() == BS_GROUPBOX) return HTTRANSPARENT;
            break;
        case WM_LBUTTONDOWN:
        // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click;
        // treated as a plain press, it still counts as a click of its own.
        case WM_LBUTTONDBLCLK: OnButtonDown(); return 0;
        case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
        case WM_LBUTTONUP: OnButtonUp(lParam); return 0;
        case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam)) return 0;
            break;
        case WM_KEYUP:
            if (OnKeyUp(wParam)) return 0;
            break;
        case WM_CHAR:
            // The space bar has already done its work through WM_KEYDOWN and WM_KEYUP.
            if (wParam == ' ') return 0;
            break;
        case WM_SETFOCUS: OnFocus(true); return 0;
        case WM_KILLFOCUS: OnFocus(false); return 0;
        case WM_ENABLE: InvalidateRect(m_window, nullptr, TRUE); return 0;
        case WM_SETTEXT: return OnSetText(wParam, lParam);
        case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
        // Null until a WM_SETFONT, even though painting then uses the default control font.
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        case WM_GETDLGCODE: return 0;
        default: return OnButtonMessage(message, wParam, lParam);
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

// The BM_ messages.
LRESULT Button::OnButtonMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_GETCHECK: return static_cast<LRESULT>(m_check);
        case BM_SETCHECK: OnSetCheck(wParam); return 0;
        case BM_GETSTATE:
            // The flags occupy separate bits: a checked button (1) that is pressed (4) and has the
            // focus (8) answers 13.
            return static_cast<LRESULT>(m_check) | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
        case BM_SETSTATE: SetPushed(wParam != 0); return 0;
        case BM_SETSTYLE: OnSetStyle(wParam, lParam); return 0;
        case BM_CLICK: Click(); return 0;
        default: return DefWindowProc(m_window, message, wParam, lParam);
    }
}

void Button::OnCaptureChanged(HWND taker) {
    // When OnButtonUp or CancelPress releases the capture, m_tracking is already false and nothing
    // happens here; a press is cancelled when the capture is lost in another way.
    if (m_tracking && taker != m_window) CancelPress();
}

bool Button::OnKeyDown(WPARAM key) {
    if (key != static_cast<WPARAM>(VK_SPACE) || Kind() == BS_GROUPBOX) return false;
    // A held key repeats WM_KEYDOWN; the flag lets the first one press the button and swallows the
    // rest.
    if (!m_spaceDown) {
        m_spaceDown = true;
        SetPushed(true);
    }
    return true;
}

bool Button::OnKeyUp(WPARAM key) {
    // A key-up without its key-down here is left to the default procedure. That happens when space
    // was pressed in another window, or when CancelPress has dropped the press since.
    if (key != static_cast<WPARAM>(VK_SPACE) || !m_spaceDown) return false;
    // Cleared before Click, since the parent's handler may move the focus and so bring CancelPress
    // in while Click is still running.
    m_spaceDown = false;
    SetPushed(false);
    Click();
    return true;
}

void Button::OnFocus(bool focused) {
    m_focused = focused;
    // Losing the focus ends a press of either kind without a click. It comes before the redraw so
    // that the button is painted raised.
    if (!focused) CancelPress();
    RedrawNow(ODA_FOCUS);
}

LRESULT Button::OnSetText(WPARAM wParam, LPARAM lParam) {
    // The default procedure stores the caption, and Paint fetches it again from the window, so the
    // repaint has to follow the store.
    const LRESULT result = DefWindowProc(m_window, WM_SETTEXT, wParam, lParam);
    InvalidateRect(m_window, nullptr, TRUE);
    return result;
}

void Button::OnSetFont(WPARAM font, LPARAM redraw) {
    m_font = reinterpret_cast<HFONT>(font);
    if (redraw != 0) InvalidateRect(m_window, nullptr, TRUE);
}

void Button::OnSetCheck(WPARAM check) {
    // Setting the same mark again costs no redraw. The parent gets no notification from here;
    // BN_CLICKED comes from Click.
    if (m_check == check) return;
    m_check = check;
    RedrawNow(ODA_DRAWENTIRE);
}

void Button::OnSetStyle(WPARAM style, LPARAM redraw) {
    const LONG current = GetWindowLong(m_window, GWL_STYLE);
    // The low 16 bits hold the button's own styles and are replaced whole; the general window
    // styles above them survive. For example, 0x50010000 with style 1 (BS_DEFPUSHBUTTON) becomes
    // 0x50010001.
    SetWindowLong(m_window, GWL_STYLE, static_cast<LONG>((current & ~0xFFFF) | (style & 0xFFFF)));
    if (redraw != 0) RedrawNow(ODA_DRAWENTIRE);
}

bool Button::Inside(LPARAM lParam) const {
    RECT client{};
    GetClientRect(m_window, &client);
    // With the mouse captured, points left of or above the button arrive too, as negative 16-bit
    // values: 0xFFFB has to be read as -5. The right and bottom edges lie outside, so in a button
    // 80 wide x = 79 counts and x = 80 does not.
    const int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void Button::OnButtonDown() {
    if (Kind() == BS_GROUPBOX) return;
    if (GetFocus() != m_window) SetFocus(m_window);
    // The capture keeps moves and the release coming here after the mouse has left the button,
    // which OnMouseMove and OnButtonUp depend on.
    SetCapture(m_window);
    m_tracking = true;
    SetPushed(true);
}

void Button::OnMouseMove(LPARAM lParam) {
    // While the mouse is held, the button rises when the pointer leaves it and sinks again when it
    // returns.
    if (m_tracking) SetPushed(Inside(lParam));
}

void Button::OnButtonUp(LPARAM lParam) {
    if (!m_tracking) return;
    // ReleaseCapture sends WM_CAPTURECHANGED back to this window before it returns. With
    // m_tracking still set, that would run CancelPress in the middle of a valid click.
    m_tracking = false;
    // Kept now because SetPushed(false) below clears it. The button is raised before Click, so it
    // does not look pressed while the parent's handler runs.
    const bool wasPushed = m_pushed;
    ReleaseCapture();
    SetPushed(false);
    // A release outside the button cancels the click.
    if (wasPushed && Inside(lParam)) Click();
}

void Button::CancelPress() {
    // Remembered and cleared first, so that the WM_CAPTURECHANGED caused by ReleaseCapture does
    // not start a second cancellation.
    const bool tracking = m_tracking;
    m_tracking = false;
    m_spaceDown = false;
    // Another window may hold the capture by now, and that one must keep it.
    if (tracking && GetCapture() == m_window) ReleaseCapture();
    SetPushed(false);
}

// Completes a click from the mouse, the space bar or BM_CLICK. The mark changes before BN_CLICKED
// goes out, so a parent that asks for BM_GETCHECK in its handler reads the new state.
void Button::Click() {
    const DWORD kind = Kind();
    // Sent as a message rather than called directly, so a window procedure placed in front of this
    // one sees the change as well. An indeterminate mark goes to checked, like an empty one.
    if (kind == BS_AUTOCHECKBOX) SendMessage(m_window, BM_SETCHECK, m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    if (kind == BS_AUTORADIOBUTTON) SendMessage(m_window, BM_SETCHECK, BST_CHECKED, 0);
    ui::NotifyParent(m_window, BN_CLICKED);
}

void Button::SetPushed(bool pushed) {
    // OnMouseMove comes here for every move of a held mouse; without this test each of them would
    // repaint the button.
    if (m_pushed == pushed) return;
    m_pushed = pushed;
    RedrawNow(ODA_SELECT);
}

// Paints at once instead of waiting for WM_PAINT, so a press shows before any further message is
// handled. A hidden window is skipped because it gets a WM_PAINT when it is shown. ownerAction
// matters to owner-drawn buttons alone.
void Button::RedrawNow(UINT ownerAction) {
    if (!IsWindowVisible(m_window)) return;
    const WindowDC dc(m_window);
    if (!dc) return;
    if (Kind() == BS_OWNERDRAW)
        PaintOwnerDraw(dc.Get(), ownerAction);
    else
        Paint(dc.Get());
}

void Button::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    if (dc != nullptr) {
        if (Kind() == BS_OWNERDRAW)
            PaintOwnerDraw(dc, ODA_DRAWENTIRE);
        else
            Paint(dc);
    }
    // Called even when BeginPaint gave no device context, to keep the pair matched.
    EndPaint(m_window, &paint);
}

void Button::Paint(HDC dc) {
    ScopedDCState state(dc);
    // The font has to be selected before the painters run, since PaintCheck and PaintGroup measure
    // text with it.
    SelectObject(dc, Font());
    RECT client{};
    GetClientRect(m_window, &client);
    // Requested before anything is drawn: the brush fills the background, and PaintCheck later
    // reads the background colour left in dc.
    HBRUSH background = SendCtlColor(m_window, dc);
    const std::string text = ui::WindowText(m_window);
    switch (Kind()) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            if (background != nullptr) FillRect(dc, &client, background);
            PaintCheck(dc, client, text, false);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            if (background != nullptr) FillRect(dc, &client, background);
            PaintCheck(dc, client, text, true);
            break;
        case BS_GROUPBOX: PaintGroup(dc, client, background, text); break;
        // Kinds without a case of their own are painted as push buttons.
        default:
            if (background != nullptr) FillRect(dc, &client, background);
            PaintPush(dc, client, text);
            break;
    }
}

void Button::PaintPush(HDC dc, RECT client, const std::string& text) {
    const bool isDefault = Kind() == BS_DEFPUSHBUTTON;
    ui::DrawButtonFace(dc, client, m_pushed, isDefault);
    RECT textRect = client;
    // The caption moves one pixel right and down with the pressed face, and the focus rectangle
    // follows because it is derived from textRect.
    if (m_pushed) {
        textRect.left += 1;
        textRect.top += 1;
        textRect.right += 1;
        textRect.bottom += 1;
    }
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ui::DrawControlText(dc, text.c_str(), textRect, format, Disabled());
    if (m_focused) {
        const int inset = isDefault ? 5 : 4;
        RECT focus{textRect.left + inset, textRect.top + inset, textRect.right - inset, textRect.bottom - inset};
        // In a very small button the insets can meet or cross; then there is no room for a focus
        // rectangle.
        if (focus.right > focus.left && focus.bottom > focus.top) DrawFocusRect(dc, &focus);
    }
}

void Button::PaintCheck(HDC dc, RECT client, const std::string& text, bool radio) {
    const int size = radio ? 12 : CheckSize;
    // Centred in the height: a box of 13 in a client area 20 high starts at (20 - 13) / 2 = 3.
    const int top = client.top + (client.bottom - client.top - size) / 2;
    const int left = client.left;
    // The box turns grey while it is pressed as well as when disabled; the mark itself keeps its
    // normal ink during a press.
    const bool greyBox = Disabled() || m_pushed;
    if (radio) {
        DrawPicture(dc, left, top, RadioPicture, 12, greyBox);
        if (m_check != BST_UNCHECKED) DrawPicture(dc, left + 4, top + 4, RadioDot, 4, Disabled());
    } else {
        ui::DrawSunkenEdge(dc, RECT{left, top, left + size, top + size});
        ui::FillSolid(dc, RECT{left + 2, top + 2, left + size - 2, top + size - 2},
                      GetSysColor(greyBox ? COLOR_BTNFACE : COLOR_WINDOW));
        // The third state shows the same mark in the shadow colour, as a disabled box does.
        if (m_check != BST_UNCHECKED) DrawPicture(dc, left + 3, top + 3, CheckMark, 7, Disabled() || m_check == BST_INDETERMINATE);
    }
    RECT textRect{left + size + TextGap, client.top, client.right, client.bottom};
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    // On a background other than the button face, disabled text is drawn in the plain grey colour
    // and the disabled flag is withheld from DrawControlText.
    const bool faceBackground = GetBkColor(dc) == GetSysColor(COLOR_BTNFACE);
    if (Disabled() && !faceBackground) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        ui::DrawControlText(dc, text.c_str(), textRect, format, false);
    } else {
        ui::DrawControlText(dc, text.c_str(), textRect, format, Disabled());
    }
    if (m_focused) DrawCaptionFocus(dc, textRect, text, format);
}

void Button::DrawCaptionFocus(HDC dc, RECT textRect, const std::string& text, UINT format) {
    if (text.empty()) return;
    RECT measured = textRect;
    // DT_CALCRECT draws nothing and sets right and bottom to fit the text. The centring flags are
    // removed so that measured keeps its top at that of textRect; the centring is repeated by hand
    // below.
    DrawText(dc, text.c_str(), -1, &measured, (format & ~(DT_VCENTER | DT_CENTER)) | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    const int top = textRect.top + (textRect.bottom - textRect.top - height) / 2;
    RECT focus{textRect.left - 1, top - 1, measured.right + 1, top + height + 1};
    if (focus.right > textRect.right) focus.right = textRect.right;
    DrawFocusRect(dc, &focus);
}

// The inside of a group box is left alone: the controls it holds are often
// created before it, so they paint first and must not be covered.
void Button::PaintGroup(HDC dc, RECT client, HBRUSH background, const std::string& text) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The top line of the frame runs through the middle of the caption: with a text height of 16
    // it lies 8 pixels down.
    const int top = client.top + static_cast<int>(metrics.tmHeight) / 2;
    // An etched frame: shadow, then highlight one pixel inside and below.
    UniqueGdiObject shadow(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
    UniqueGdiObject light(CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT)));
    RECT outer{client.left, top, client.right - 1, client.bottom - 1};
    RECT inner{client.left + 1, top + 1, client.right, client.bottom};
    // The highlight goes first, so where the two frames cross the shadow stays on top.
    FrameRect(dc, &inner, static_cast<HBRUSH>(light.Get()));
    FrameRect(dc, &outer, static_cast<HBRUSH>(shadow.Get()));
    if (text.empty()) return;
    RECT textRect{client.left + 8, client.top, client.right - 8, client.top + static_cast<int>(metrics.tmHeight)};
    RECT measured = textRect;
    DrawText(dc, text.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The caption interrupts the frame. This strip, 2 pixels wider than the text on both sides, is
    // wiped after the frame is drawn and before the text; a long caption stops 2 pixels short of
    // the right edge.
    RECT gap{textRect.left - 2, textRect.top, measured.right + 2, textRect.bottom};
    if (gap.right > client.right - 2) gap.right = client.right - 2;
    if (background != nullptr) FillRect(dc, &gap, background);
    ui::DrawControlText(dc, text.c_str(), textRect, DT_LEFT | DT_SINGLELINE, Disabled());
}

// Describes the button's state to the parent, which does the drawing in WM_DRAWITEM. The structure
// lives on this stack frame, which is enough because SendMessage returns after the parent has
// finished.
void Button::PaintOwnerDraw(HDC dc, UINT action) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(m_window));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = (m_pushed ? ODS_SELECTED : 0) | (Disabled() ? ODS_DISABLED : 0) | (m_focused ? ODS_FOCUS : 0);
    item.hwndItem = m_window;
    item.hDC = dc;
    GetClientRect(m_window, &item.rcItem);
    HWND parent = GetParent(m_window);
    if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ui::DispatchToState<Button>(window, message, wParam, lParam);
}

}  // namespace

namespace ui {
BOOL RegisterButtonClass() {
    return RegisterControlClass("BUTTON", ButtonProcedure, CS_DBLCLKS, IDC_ARROW);
}
}  // namespace ui
